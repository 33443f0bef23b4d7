/*
 * Checks the wallet's strong format against vectors and a wallet file made by an independent
 * Python script, and checks that the script can read files this program writes. Key derivation and
 * the GCM cipher are tested on their own first. The remaining tests build a locked, closed wallet,
 * change its file with SQL where needed, reopen it through the test environment and inspect what
 * the store reports. Each database test starts from a fresh or replaced wallet file, so the tests
 * do not depend on each other's order.
 */
#include "gcmcipher.h"
#include "testenvironment.h"
#include "walletdatabase.h"
#include "walletprotection.h"

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QSqlQuery>
#include <QtTest>

namespace {

const QString Password = QStringLiteral("correct horse");
const QString Script = QStringLiteral(KELVARON_TEST_DATA "/format2.py");
const QString ScriptWallet = QStringLiteral(KELVARON_TEST_DATA "/format2_wallet.dat");
using Format = WalletProtection::Format;

WalletDatabase* db()
{
    return WalletDatabase::instance();
}

// The rows of one table of the independent script's vectors.
QList<QList<QByteArray>> vectorRows(const QByteArray& table)
{
    // Each line holds the table name and then tab-separated columns. Only lines whose first column
    // equals table are kept, and that column is dropped. A file that cannot be opened yields no
    // rows, and the callers' row-count checks turn that into a failure.
    QFile file(QStringLiteral(KELVARON_TEST_DATA "/format2_vectors.tsv"));
    QList<QList<QByteArray>> rows;
    if (!file.open(QIODevice::ReadOnly))
        return rows;
    while (!file.atEnd()) {
        // Split on tabs without trimming: an empty plaintext is an empty column.
        const QList<QByteArray> columns = file.readLine().chopped(1).split('\t');
        if (columns.first() == table)
            rows.append(columns.mid(1));
    }
    return rows;
}

QString utf8Hex(const QByteArray& hex)
{
    // The vectors store plaintext as the hex of its UTF-8 bytes, so tabs and non-ASCII text
    // survive the file. Passing the size keeps any zero bytes inside the string.
    const QByteArray utf8 = QByteArray::fromHex(hex);
    return QString::fromUtf8(utf8.constData(), utf8.size());
}

// Runs the independent script; its standard output, or a failure.
QByteArray runScript(const QStringList& arguments)
{
    QProcess process;
    process.start(QStringLiteral("/usr/bin/python3"), QStringList{Script} + arguments);
    // Waits up to 60 seconds. A timeout or a non-zero exit logs the script's error output and
    // returns empty. That empty output parses to an empty JSON object, which fails the caller's
    // check.
    if (!process.waitForFinished(60000) || process.exitCode() != 0) {
        qWarning() << process.readAllStandardError();
        return {};
    }
    return process.readAllStandardOutput();
}

// A strong wallet with one item of two fields, locked and closed.
QString closedStrongWallet()
{
    freshWallet();
    db()->initialiseWallet(Password, Format::Argon2id);
    // The item sits under the root. USER is saved first and PASS second, and tests read them back
    // by that position.
    const QString item = db()->addItem({}, RootItemId, "Bank", "key", false).itemId;
    db()->saveField("USER", "heron", item, {});
    db()->saveField("PASS", "s3cret ✓", item, {});
    // Closing makes the callers' next open read the wallet back from its file.
    db()->close();
    return item;
}

// Every live name and value the store shows, by item path.
QStringList shownContent()
{
    QStringList content;
    // The root item is left out. Each field is shown as its item's path, a colon and a space, then
    // its value.
    for (const ItemRecord& item : db()->listLiveItems())
        if (item.itemId != RootItemId)
            content.append(db()->itemPath(item.itemId));
    for (const auto& field : db()->listLiveFields())
        content.append(db()->itemPath(field.first) + ": " + field.second.value);
    // Sorting makes comparisons independent of the order in which the store lists items and
    // fields.
    content.sort();
    return content;
}

} // namespace

class TestWalletProtection : public QObject
{
    Q_OBJECT

private slots:
    void argon2KnownAnswers_data();
    void argon2KnownAnswers();
    void gcmKnownAnswers_data();
    void gcmKnownAnswers();
    void gcmEachValueHasItsOwnNonce();
    void gcmRefusesDamagedValues_data();
    void gcmRefusesDamagedValues();
    void newStrongWalletIsVersion2();
    void scriptWalletOpens();
    void programWalletIsReadByTheScript();
    void badSettingsAreRefusedUntouched_data();
    void badSettingsAreRefusedUntouched();
    void tamperedValuesShowAsUnreadable_data();
    void tamperedValuesShowAsUnreadable();
    void conversionKeepsEveryValue_data();
    void conversionKeepsEveryValue();
};

// Vectors made with the argon2 command-line tool by tests/data/format2.py.
void TestWalletProtection::argon2KnownAnswers_data()
{
    QTest::addColumn<QByteArray>("password");
    QTest::addColumn<QByteArray>("salt");
    QTest::addColumn<qint64>("memory");
    QTest::addColumn<qint64>("iterations");
    QTest::addColumn<qint64>("parallelism");
    QTest::addColumn<QByteArray>("key");
    const auto rows = vectorRows("argon2");
    // Row layout is name, password hex, salt hex, memory, iterations, parallelism and key hex. At
    // least five rows must load, so an absent or empty vector file fails instead of passing with
    // no data.
    QVERIFY(rows.size() >= 5);
    for (const auto& row : rows)
        QTest::newRow(row[0].constData())
            << QByteArray::fromHex(row[1]) << QByteArray::fromHex(row[2]) << row[3].toLongLong()
            << row[4].toLongLong() << row[5].toLongLong() << QByteArray::fromHex(row[6]);
}

void TestWalletProtection::argon2KnownAnswers()
{
    QFETCH(QByteArray, password);
    QFETCH(QByteArray, salt);
    QFETCH(qint64, memory);
    QFETCH(qint64, iterations);
    QFETCH(qint64, parallelism);
    QFETCH(QByteArray, key);
    // Comparing hex makes a mismatch print readable keys.
    QCOMPARE(WalletProtection::argon2idKey(password, salt, memory, iterations, parallelism).toHex(),
             key.toHex());
}

// Vectors made with Python's cryptography AESGCM by tests/data/format2.py.
void TestWalletProtection::gcmKnownAnswers_data()
{
    QTest::addColumn<QByteArray>("key");
    QTest::addColumn<QString>("plaintext");
    QTest::addColumn<QByteArray>("value");
    const auto rows = vectorRows("gcm");
    // Row layout is name, key hex, plaintext as UTF-8 hex and stored value hex.
    QVERIFY(rows.size() >= 5);
    for (const auto& row : rows)
        QTest::newRow(row[0].constData())
            << QByteArray::fromHex(row[1]) << utf8Hex(row[2]) << QByteArray::fromHex(row[3]);
}

void TestWalletProtection::gcmKnownAnswers()
{
    QFETCH(QByteArray, key);
    QFETCH(QString, plaintext);
    QFETCH(QByteArray, value);
    GcmCipher cipher(key);
    bool ok = false;
    // The value was sealed by another implementation, so this proves the program reads the shared
    // layout.
    QCOMPARE(cipher.decrypt(value, QByteArray(), &ok), plaintext);
    QVERIFY(ok);
    // And back: what the program writes opens again, at the format's length.
    const QByteArray written = cipher.encrypt(plaintext, QByteArray(), &ok);
    QVERIFY(ok);
    // The written bytes cannot equal the vector's because a fresh nonce is drawn each time, so
    // only the length is compared.
    QCOMPARE(written.size(), value.size());
    QCOMPARE(cipher.decrypt(written, QByteArray(), &ok), plaintext);
    QVERIFY(ok);
}

void TestWalletProtection::gcmEachValueHasItsOwnNonce()
{
    GcmCipher cipher(QByteArray(32, 'k'));
    bool ok = false;
    const QByteArray first = cipher.encrypt("same", QByteArray(), &ok);
    const QByteArray second = cipher.encrypt("same", QByteArray(), &ok);
    // The first 12 bytes hold the nonce. Two encryptions of the same text under one key must draw
    // different nonces, so the whole values differ too.
    QVERIFY(first.left(12) != second.left(12));
    QVERIFY(first != second);
}

void TestWalletProtection::gcmRefusesDamagedValues_data()
{
    QTest::addColumn<QByteArray>("value");
    GcmCipher cipher(QByteArray(32, 'k'));
    bool ok = false;
    const QByteArray good = cipher.encrypt("account 4111", QByteArray(), &ok);
    const auto flipped = [&good](int at) {
        QByteArray bytes = good;
        bytes[at] = char(bytes[at] ^ 1);
        return bytes;
    };
    // The good value is nonce, ciphertext, then tag: index 0 is in the nonce, index 12 is the
    // first ciphertext byte and the last index is in the tag. 27 bytes is one short of a 12-byte
    // nonce plus AESGCM's 16-byte tag, the least an empty plaintext needs.
    QTest::newRow("empty") << QByteArray();
    QTest::newRow("27 bytes") << good.left(27);
    QTest::newRow("tag cut off") << good.left(good.size() - 1);
    QTest::newRow("nonce changed") << flipped(0);
    QTest::newRow("ciphertext changed") << flipped(12);
    QTest::newRow("tag changed") << flipped(good.size() - 1);
    // A value sealed under a different key is well formed, so only the tag check can reject it.
    QTest::newRow("another key's value")
        << GcmCipher(QByteArray(32, 'j')).encrypt("x", QByteArray(), &ok);
}

void TestWalletProtection::gcmRefusesDamagedValues()
{
    QFETCH(QByteArray, value);
    GcmCipher cipher(QByteArray(32, 'k'));
    // ok starts true so the test sees decrypt actively report failure, and the result must also be
    // empty.
    bool ok = true;
    QVERIFY(cipher.decrypt(value, QByteArray(), &ok).isEmpty());
    QVERIFY(!ok);
}

void TestWalletProtection::newStrongWalletIsVersion2()
{
    const QString item = closedStrongWallet();
    QVERIFY(openWalletDatabase());
    // Reopened from the file, these are the derivation settings a new strong wallet receives.
    QVERIFY(db()->protection().isStrong());
    QCOMPARE(db()->protection().memoryKiB(), 65536);
    QCOMPARE(db()->protection().iterations(), 3);
    QCOMPARE(db()->protection().parallelism(), 2);
    QCOMPARE(db()->protection().salt().size(), 16);
    // Version and derivation name are read straight from the properties table to confirm the file
    // itself carries them. The salt column must hold 16 bytes.
    QSqlQuery query("SELECT version, kdf, length(kdf_salt) FROM kelvaron_properties");
    QVERIFY(query.next());
    QCOMPARE(query.value(0).toString(), QStringLiteral("2"));
    QCOMPARE(query.value(1).toString(), QStringLiteral("argon2id"));
    QCOMPARE(query.value(2).toInt(), 16);
    // A wrong password leaves the wallet locked: hasPassword stays false until the right one is
    // checked.
    QVERIFY(!db()->checkPassword("wrong"));
    QVERIFY(!db()->hasPassword());
    QVERIFY(db()->checkPassword(Password));
    // Index 1 is the PASS field, the second one saved, and the check mark carries non-ASCII text
    // through encryption.
    QCOMPARE(db()->listFields(item).at(1).value, QStringLiteral("s3cret ✓"));
    // Equal plaintexts no longer give equal stored values.
    QVERIFY(db()->encrypt("same", QByteArray()) != db()->encrypt("same", QByteArray()));
    QVERIFY(db()->protection().description().contains("Argon2id"));
}

void TestWalletProtection::scriptWalletOpens()
{
    db()->close();
    QFile::remove(WalletDatabase::databaseFilePath());
    // The wallet file written by the script replaces the program's own, and the copy gets
    // owner-only read and write permission.
    QVERIFY(QFile::copy(ScriptWallet, WalletDatabase::databaseFilePath()));
    QFile::setPermissions(WalletDatabase::databaseFilePath(),
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    QVERIFY(openWalletDatabase());
    QCOMPARE(db()->state(), WalletDatabase::State::Ready);
    QVERIFY(db()->protection().isStrong());
    // The password without its last character must be refused.
    QVERIFY(!db()->checkPassword("correct hors"));
    QVERIFY(db()->checkPassword(Password));
    // The expected list covers a folder, an empty value, a quoted value with a comma, a multi-line
    // value and Cyrillic names, all written by the script.
    QCOMPARE(shownContent(),
             QStringList({"/Web sites", "/Web sites/Forum", "/Web sites/Forum: heron",
                          "/Web sites/Forum: https://example.org/",
                          "/Web sites/Forum: p@ss, \"quoted\" ✓", "/Заметка",
                          "/Заметка: ", "/Заметка: first line\nsecond line"}));
}

void TestWalletProtection::programWalletIsReadByTheScript()
{
    const QString item = closedStrongWallet();
    // The script prints JSON with names keyed by item id and values keyed by item id, a slash and
    // field id.
    const QByteArray output = runScript({"read", WalletDatabase::databaseFilePath(), Password});
    const QJsonObject read = QJsonDocument::fromJson(output).object();
    QVERIFY2(!read.isEmpty(), output.constData());
    // The file is reopened here only after the script has read it, to get the values the program
    // shows.
    QVERIFY(openWalletDatabase());
    QVERIFY(db()->checkPassword(Password));
    QCOMPARE(read["names"].toObject()[item].toString(), QStringLiteral("Bank"));
    int values = 0;
    for (const auto& field : db()->listLiveFields()) {
        QCOMPARE(read["values"].toObject()[field.first + "/" + field.second.fieldId].toString(),
                 field.second.value);
        ++values;
    }
    QVERIFY(values >= 2);
    // Equal counts mean the script reported no value that the program does not show.
    QCOMPARE(read["values"].toObject().size(), values);
}

void TestWalletProtection::badSettingsAreRefusedUntouched_data()
{
    QTest::addColumn<QString>("sql");
    // Each row breaks one stored setting of a valid strong wallet. A row either removes the
    // columns, names an unknown derivation, or puts a value just past a bound. For example, salts
    // of 15 and 17 bytes sit around the 16 bytes a new wallet gets.
    QTest::newRow("version 2 without the columns")
        << "UPDATE kelvaron_properties SET version='2'; "
           "ALTER TABLE kelvaron_properties DROP COLUMN kdf_salt";
    QTest::newRow("unknown derivation") << "UPDATE kelvaron_properties SET kdf='scrypt'";
    QTest::newRow("memory under 8 MiB") << "UPDATE kelvaron_properties SET kdf_memory=8191";
    QTest::newRow("memory over 1 GiB") << "UPDATE kelvaron_properties SET kdf_memory=1048577";
    QTest::newRow("memory of 4 GiB") << "UPDATE kelvaron_properties SET kdf_memory=4194304";
    QTest::newRow("no memory") << "UPDATE kelvaron_properties SET kdf_memory=NULL";
    QTest::newRow("0 iterations") << "UPDATE kelvaron_properties SET kdf_iterations=0";
    QTest::newRow("11 iterations") << "UPDATE kelvaron_properties SET kdf_iterations=11";
    QTest::newRow("100 iterations") << "UPDATE kelvaron_properties SET kdf_iterations=100";
    QTest::newRow("parallelism 0") << "UPDATE kelvaron_properties SET kdf_parallelism=0";
    QTest::newRow("parallelism 17") << "UPDATE kelvaron_properties SET kdf_parallelism=17";
    QTest::newRow("parallelism 64") << "UPDATE kelvaron_properties SET kdf_parallelism=64";
    QTest::newRow("salt of 15 bytes")
        << "UPDATE kelvaron_properties SET kdf_salt=substr(kdf_salt, 1, 15)";
    QTest::newRow("salt of 17 bytes")
        << "UPDATE kelvaron_properties SET kdf_salt=kdf_salt || x'00'";
}

void TestWalletProtection::badSettingsAreRefusedUntouched()
{
    QFETCH(QString, sql);
    closedStrongWallet();
    // A row may hold several statements separated by "; ", as the first row does. Each statement
    // runs on the closed file.
    for (const QString& statement : sql.split("; "))
        runOnWalletFile(statement);
    // The snapshot is taken after the tampering. The final comparison therefore checks that
    // opening and closing a damaged wallet writes nothing to it.
    const QByteArray before = fileBytes(WalletDatabase::databaseFilePath());
    QVERIFY(openWalletDatabase());
    // openWalletDatabase still succeeds; the refusal shows as the Damaged state with a non-empty
    // problem.
    QCOMPARE(db()->state(), WalletDatabase::State::Damaged);
    QVERIFY(!db()->problem().isEmpty());
    db()->close();
    QVERIFY(fileBytes(WalletDatabase::databaseFilePath()) == before);
}

void TestWalletProtection::tamperedValuesShowAsUnreadable_data()
{
    QTest::addColumn<QString>("sql");
    // SQLite substr counts from 1, so this replaces the value's 14th byte, at index 13. That byte
    // lies in the ciphertext just after the 12-byte nonce.
    QTest::newRow("a changed byte") << "UPDATE kelvaron_fields SET value="
                                       "substr(value, 1, 13) || x'00' || substr(value, 15) "
                                       "WHERE type='PASS'";
    // Cut to 27 bytes, the value is too short to hold both nonce and tag.
    QTest::newRow("27 bytes") << "UPDATE kelvaron_fields SET value=substr(value, 1, 27) "
                                 "WHERE type='PASS'";
    bool ok = false;
    // This value is well formed but sealed under another key, so only its tag check fails.
    const QByteArray foreign = GcmCipher(QByteArray(32, 'x')).encrypt("other", QByteArray(), &ok);
    QTest::newRow("a value under another key") << "UPDATE kelvaron_fields SET value=x'" +
                                                      QString::fromLatin1(foreign.toHex()) +
                                                      "' WHERE type='PASS'";
}

void TestWalletProtection::tamperedValuesShowAsUnreadable()
{
    QFETCH(QString, sql);
    const QString item = closedStrongWallet();
    runOnWalletFile(sql);
    QVERIFY(openWalletDatabase());
    // The password still checks out although one stored field is damaged.
    QVERIFY(db()->checkPassword(Password));
    const QList<FieldRecord> fields = db()->listFields(item);
    QCOMPARE(fields.at(0).value, QStringLiteral("heron"));
    // Damage stays confined to its field: USER still reads, and PASS shows the placeholder text.
    QCOMPARE(fields.at(1).value, QStringLiteral("(unreadable)"));
}

void TestWalletProtection::conversionKeepsEveryValue_data()
{
    QTest::addColumn<bool>("fromStrong");
    QTest::addColumn<bool>("toStrong");
    // The rows cover all four pairs of source and target format.
    QTest::newRow("original to strong") << false << true;
    QTest::newRow("strong to original") << true << false;
    QTest::newRow("strong to strong") << true << true;
    QTest::newRow("original to original") << false << false;
}

void TestWalletProtection::conversionKeepsEveryValue()
{
    QFETCH(bool, fromStrong);
    QFETCH(bool, toStrong);
    freshWallet();
    db()->initialiseWallet(Password, fromStrong ? Format::Argon2id : Format::Original);
    const QString item = db()->addItem({}, RootItemId, "Bank", "key", false).itemId;
    db()->saveField("PASS", "s3cret ✓", item, {});
    // The old salt is kept to show that a strong-to-strong conversion draws a new one.
    const QByteArray oldSalt = db()->protection().salt();
    const QStringList before = shownContent();
    const CipherRows rows = cipherRowsOpenedBy(Password);
    // Every ciphered row must open with the first password before conversion, so the later counts
    // compare against a full total.
    QCOMPARE(rows.opened, rows.total);

    // The wallet is re-encrypted under a new password and possibly a new format. It is then
    // checked both in the live session and after reopening.
    QVERIFY(db()->reencryptAll("new password", toStrong ? Format::Argon2id : Format::Original));
    QCOMPARE(db()->protection().isStrong(), toStrong);
    QCOMPARE(shownContent(), before);

    // As the file says after a restart.
    db()->close();
    QVERIFY(openWalletDatabase());
    QCOMPARE(db()->protection().isStrong(), toStrong);
    // Converting to the original format must remove the derivation columns, not just stop using
    // them, and must write version 1.
    QCOMPARE(WalletProtection::hasKdfColumns(QSqlDatabase::database()), toStrong);
    QSqlQuery query("SELECT version FROM kelvaron_properties");
    QVERIFY(query.next());
    QCOMPARE(query.value(0).toString(), toStrong ? QStringLiteral("2") : QStringLiteral("1"));
    if (fromStrong && toStrong)
        QVERIFY(db()->protection().salt() != oldSalt);
    // Every ciphered row opens with the new password and none with the old one, so no row was left
    // under the old key.
    QCOMPARE(cipherRowsOpenedBy("new password").opened, rows.total);
    QCOMPARE(cipherRowsOpenedBy(Password).opened, 0);
    QVERIFY(!db()->checkPassword(Password));
    QVERIFY(db()->checkPassword("new password"));
    QCOMPARE(shownContent(), before);
}

KELVARON_TEST_MAIN(TestWalletProtection)
#include "tst_walletprotection.moc"
