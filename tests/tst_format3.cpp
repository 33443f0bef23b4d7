#include "testenvironment.h"
#include "walletdatabase.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QtTest>

// Version 3 against an independent model of it (tests/data/format3.py, with
// Python's cryptography and the reference Argon2): the program opens the
// model's wallet, the model reads and checks the program's, and every change
// the model makes without the key is refused by the program.
class TestFormat3 : public QObject
{
    Q_OBJECT

private slots:
    void againstTheModel_data();
    void againstTheModel();
};

namespace {

const QString Password = QStringLiteral("correct horse");
const QString Script = QStringLiteral(KELVARON_TEST_DATA "/format3.py");

WalletDatabase* db()
{
    return WalletDatabase::instance();
}

// Runs the model; its exit code, and its output in output.
int runModel(const QStringList& arguments, QByteArray* output = nullptr)
{
    QProcess process;
    process.start(QStringLiteral("/usr/bin/python3"), QStringList{Script} + arguments);
    if (!process.waitForFinished(60000))
        return -1;
    if (output)
        *output = process.readAllStandardOutput();
    if (process.exitCode() != 0 && process.exitCode() != 3)
        qWarning() << process.readAllStandardError();
    return process.exitCode();
}

// A wallet the program wrote: the samples, an item with a password, a web
// page and a field of a custom label, and a second password; closed.
void programWallet()
{
    freshWallet();
    db()->initialiseWallet(Password, WalletProtection::Format::Sealed);
    const QString item = db()->addItem({}, RootItemId, "PayPal", "paypal", false).itemId;
    db()->saveField("PASS", "first secret", item, {});
    db()->saveField("LINK", "https://paypal.com", item, {});
    const QString code = db()->addCustomLabel("Social security number", "labelempty", "text");
    db()->saveField(code, "078-05-1120", item, {});
    const QString other = db()->addItem({}, RootItemId, "GitHub", "github", false).itemId;
    db()->saveField("PASS", "second secret", other, {});
    db()->close();
}

WalletDatabase::Structure unlock()
{
    if (!openWalletDatabase() || db()->state() != WalletDatabase::State::Ready ||
        !db()->checkPassword(Password))
        return WalletDatabase::Structure::Unchecked;
    return db()->structure();
}

// Every item's name and icon, every value and every label's name, as the
// model prints them.
QJsonObject programView()
{
    QJsonObject items;
    QSqlQuery ids(QStringLiteral("SELECT item_id FROM kelvaron_items"));
    while (ids.next()) {
        const QString id = ids.value(0).toString();
        const ItemRecord record = db()->getItem(id);
        QSqlQuery stored;
        stored.prepare(QStringLiteral("SELECT name, icon FROM kelvaron_items WHERE item_id=:id"));
        stored.bindValue(QStringLiteral(":id"), id);
        stored.exec();
        stored.next();
        items[id] =
            QJsonArray{db()->decrypt(stored.value(0).toByteArray(), db()->itemNamePlace(id)),
                       db()->decrypt(stored.value(1).toByteArray(), db()->itemIconPlace(id))};
    }
    QJsonObject values;
    QSqlQuery fields(QStringLiteral("SELECT item_id, field_id, type, value FROM kelvaron_fields"));
    while (fields.next())
        values[fields.value(0).toString() + "/" + fields.value(1).toString()] =
            db()->decrypt(fields.value(3).toByteArray(),
                          db()->fieldPlace(fields.value(0).toString(), fields.value(1).toString(),
                                           fields.value(2).toString()));
    QJsonObject labels;
    for (const LabelRecord& label : db()->listLabels(0))
        labels[label.fieldType] = label.labelName;
    QSqlQuery deleted(QStringLiteral("SELECT field_type FROM kelvaron_labels WHERE deleted<>0"));
    while (deleted.next())
        labels[deleted.value(0).toString()] = db()->getLabel(deleted.value(0).toString()).labelName;
    return {{"items", items}, {"values", values}, {"labels", labels}};
}

} // namespace

void TestFormat3::againstTheModel_data()
{
    QTest::addColumn<QString>("kind");
    QTest::newRow("the model's wallet opens") << "model wallet";
    QTest::newRow("the program's wallet passes the model's check") << "program wallet";
    for (const char* tampering :
         {"swap", "copy-into-field", "copy-into-name", "replay", "retype", "move", "delete-field",
          "insert-twice", "label-type", "properties"})
        QTest::newRow(tampering) << tampering;
}

void TestFormat3::againstTheModel()
{
    QFETCH(QString, kind);
    const QString path = WalletDatabase::databaseFilePath();
    if (kind == "model wallet") {
        if (db())
            db()->close();
        QFile::remove(path);
        QVERIFY(QDir().mkpath(WalletDatabase::dataFolderPath()));
        QCOMPARE(runModel({"write", path, Password}), 0);
        QCOMPARE(unlock(), WalletDatabase::Structure::Genuine);
        QByteArray printed;
        db()->close();
        QCOMPARE(runModel({"read", path, Password}, &printed), 0);
        QCOMPARE(unlock(), WalletDatabase::Structure::Genuine);
        QCOMPARE(programView(), QJsonDocument::fromJson(printed).object());
        QCOMPARE(db()->getItem("I0000001").icon, QStringLiteral("paypal"));
        // It takes writes like any other, and stays genuine for both: the
        // built-in labels the model's wallet lacks are added.
        QVERIFY(db()->saveField("NOTE", "added by the program", "I0000002", {}));
        QVERIFY(db()->getLabel("TOTP").fieldType.isEmpty());
        QVERIFY(db()->addMissingBuiltInLabels());
        QCOMPARE(db()->getLabel("TOTP").labelName, QStringLiteral("One-time password"));
        db()->close();
        QCOMPARE(runModel({"read", path, Password}), 0);
        return;
    }
    programWallet();
    if (kind == "program wallet") {
        QByteArray printed;
        QCOMPARE(runModel({"read", path, Password}, &printed), 0);
        QCOMPARE(unlock(), WalletDatabase::Structure::Genuine);
        QCOMPARE(QJsonDocument::fromJson(printed).object(), programView());
        return;
    }
    QTemporaryDir dir;
    const QString older = dir.filePath("older.dat");
    if (kind == "replay") {
        // A genuine earlier copy, then a change of the password it holds.
        QVERIFY(QFile::copy(path, older));
        QCOMPARE(unlock(), WalletDatabase::Structure::Genuine);
        QSqlQuery first(QStringLiteral("SELECT item_id, field_id FROM kelvaron_fields WHERE "
                                       "type='PASS' AND deleted=0 ORDER BY item_id, field_id"));
        QVERIFY(first.next());
        QVERIFY(db()->saveField("PASS", "newer secret", first.value(0).toString(),
                                first.value(1).toString()));
        db()->close();
    }
    QStringList tamper = {"tamper", path, kind};
    if (kind == "replay")
        tamper << older;
    QCOMPARE(runModel(tamper), 0);
    // The model itself finds the change...
    QCOMPARE(runModel({"read", path, Password}), 3);
    // ...and so does the program, which opens the file read-only and never
    // writes it.
    const QByteArray before = fileBytes(path);
    QCOMPARE(unlock(), WalletDatabase::Structure::Changed);
    QVERIFY(db()->isReadOnly());
    QVERIFY(db()->addItem({}, RootItemId, "new", "key", false).itemId.isEmpty());
    db()->close();
    QVERIFY(fileBytes(path) == before);
}

KELVARON_TEST_MAIN(TestFormat3)
#include "tst_format3.moc"
