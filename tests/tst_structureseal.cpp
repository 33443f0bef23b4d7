/*
 * Tests the sealed wallet format (Format::Sealed, number 3) through WalletDatabase. A new wallet's
 * file must not show names, icons or label names in clear, and every kind of write must leave the
 * structure check Genuine on reopening. Edits made straight to the file without the key must make
 * the check report Changed, open the wallet read-only and leave the file untouched. reencryptAll
 * must convert between all three formats and keep the content. Files missing parts of the seal, or
 * cut short, must be reported Damaged. closedSealedWallet builds the shared sample and closes it,
 * and reopen opens and unlocks the file and returns the check's result.
 */
#include "rollbackguard.h"
#include "structureseal.h"
#include "testenvironment.h"
#include "walletdatabase.h"

#include <QFile>
#include <QSqlQuery>
#include <QtTest>

// The sealed wallet format (version 3): values bound to their place, icons
// and label names enciphered, and the whole structure checked at unlock and
// kept up to date by every write.
class TestStructureSeal : public QObject
{
    Q_OBJECT

private slots:
    void newWalletShowsNothingInClear();
    void everyWriteKeepsTheSeal();
    void changesOutsideAreFound_data();
    void changesOutsideAreFound();
    void conversionBetweenAllFormats_data();
    void conversionBetweenAllFormats();
    void counterStaysAheadThroughConversions();
    void halfConvertedFilesAreRefused_data();
    void halfConvertedFilesAreRefused();
};

namespace {

// Password for every wallet made here; conversions switch to "new password".
const QString Password = QStringLiteral("correct horse");
using Format = WalletProtection::Format;

WalletDatabase* db()
{
    return WalletDatabase::instance();
}

// The whole wallet file as bytes, or an empty array if it cannot be opened; used for clear-text
// searches and before-and-after comparisons.
QByteArray fileBytes()
{
    QFile file(WalletDatabase::databaseFilePath());
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Ids of the rows made by closedSealedWallet, so that tests can aim raw SQL at exactly those rows.
struct Sample
{
    QString folder, item, other, password, otherPassword, web;
};

// A sealed wallet with a folder, two items with passwords and a web page,
// closed.
Sample closedSealedWallet()
{
    freshWallet();
    db()->initialiseWallet(Password, Format::Sealed);
    Sample s;
    s.folder = db()->addItem({}, RootItemId, "Mail", "folder", true).itemId;
    s.item = db()->addItem({}, s.folder, "PayPal", "paypal", false).itemId;
    s.other = db()->addItem({}, RootItemId, "GitHub", "github", false).itemId;
    db()->saveField("PASS", "first secret", s.item, {});
    db()->saveField("LINK", "https://paypal.com", s.item, {});
    db()->saveField("PASS", "second secret", s.other, {});
    // The item has exactly two fields, so the PASS field's id goes to password and the LINK
    // field's id goes to web.
    for (const FieldRecord& field : db()->listFields(s.item))
        (field.type == "PASS" ? s.password : s.web) = field.fieldId;
    // The other item has a single field, its password.
    s.otherPassword = db()->listFields(s.other).first().fieldId;
    // Closed so that the tests can edit the file directly before reopening it.
    db()->close();
    return s;
}

// Opens the wallet file and unlocks it; what the structure check found.
WalletDatabase::Structure reopen()
{
    // Returns Unchecked when opening, the state or the password fails; no test expects that value
    // for a sealed file, so such a failure shows up as a mismatch in the caller's comparison.
    if (!openWalletDatabase() || db()->state() != WalletDatabase::State::Ready ||
        !db()->checkPassword(Password))
        return WalletDatabase::Structure::Unchecked;
    return db()->structure();
}

} // namespace

void TestStructureSeal::newWalletShowsNothingInClear()
{
    closedSealedWallet();
    const QByteArray bytes = fileBytes();
    // Names, icons (which name the services) and label names are enciphered.
    for (const char* clear : {"PayPal", "paypal", "GitHub", "github", "Mail", "folderbanking",
                              "Credit card sample", "Password", "Card number", "Social"})
        QVERIFY2(!bytes.contains(clear), clear);
    QCOMPARE(reopen(), WalletDatabase::Structure::Genuine);
    QVERIFY(db()->protection().isSealed());
    QCOMPARE(db()->getLabel("PASS").labelName, QStringLiteral("Password"));
    QCOMPARE(db()->listChildren(RootItemId).first().icon, QStringLiteral("folderbanking"));
    // Initialisation and the sample's additions are writes, so the counter has moved past 0.
    QVERIFY(db()->writeCounter() > 0);
}

void TestStructureSeal::everyWriteKeepsTheSeal()
{
    const Sample s = closedSealedWallet();
    QCOMPARE(reopen(), WalletDatabase::Structure::Genuine);
    // Each call below is its own transaction and must refresh the seal, or the reopening at the
    // end would report Changed.
    const qint64 counter = db()->writeCounter();
    // Every kind of write the store makes, each its own transaction.
    QVERIFY(!db()->updateItem(s.item, "PayPal, personal", "paypal").itemId.isEmpty());
    QVERIFY(db()->saveField("PASS", "changed secret", s.item, s.password)); // keeps the old one
    QVERIFY(db()->saveField("NOTE", "a note", s.other, {}));
    QVERIFY(db()->deleteField(s.item, s.web));
    QCOMPARE(db()->moveItem(s.other, s.folder), WalletDatabase::MoveResult::Moved);
    const QString code = db()->addCustomLabel("Social security number", "labelempty", "text");
    QVERIFY(!code.isEmpty());
    QVERIFY(db()->updateLabel(code, "SSN", "labelempty"));
    QVERIFY(db()->deleteLabel(code));
    // A lambda that returns true commits the items it adds.
    QVERIFY(db()->writeAll([&] {
        return !db()->addItemWithFields(s.folder, "Imported", "document", false,
                                        {{"USER", "u"}, {"PASS", "p"}})
                    .isEmpty();
    }));
    QVERIFY(db()->deleteItemWithFields(s.other));
    // A write that fails leaves the check as it was.
    QVERIFY(!db()->writeAll([&] {
        db()->addItem({}, RootItemId, "rolled back", "key", false);
        return false;
    }));
    QVERIFY(db()->writeCounter() > counter);
    const qint64 last = db()->writeCounter();
    db()->close();
    // Genuine after a rolled-back write shows that the failed attempt did not change the stored
    // check. The counter read back equals the last one in memory, so the latest increment reached
    // the file.
    QCOMPARE(reopen(), WalletDatabase::Structure::Genuine);
    QCOMPARE(db()->writeCounter(), last);
    QVERIFY(!db()->isReadOnly());
    // The web field was deleted and the password update kept the previous value as a field: two
    // fields in all.
    QCOMPARE(db()->listFields(s.item).size(), 2); // password and previous password
}

void TestStructureSeal::changesOutsideAreFound_data()
{
    // What someone with write access to the file, but not the key, can do.
    QTest::addColumn<QString>("change");
    QTest::newRow("two passwords swapped") << "swap";
    QTest::newRow("a password copied into a web page") << "copy into field";
    QTest::newRow("a password copied into a name") << "copy into name";
    QTest::newRow("an old password put back") << "replay";
    QTest::newRow("a password retyped as a note") << "retype";
    QTest::newRow("an item moved") << "move";
    QTest::newRow("a field deleted") << "delete";
    QTest::newRow("a copied row inserted twice") << "duplicate";
    QTest::newRow("a label's value type changed") << "label type";
    QTest::newRow("the properties row edited") << "properties";
    QTest::newRow("an icon copied from another item") << "icon";
}

void TestStructureSeal::changesOutsideAreFound()
{
    QFETCH(QString, change);
    const Sample s = closedSealedWallet();
    QByteArray oldPassword;
    // Replay: reads the password's ciphertext through a separate connection, then saves a newer
    // password through the store, so that writing the old bytes back restores a value that was
    // genuine once. plain is reset before removeDatabase so that no handle to the "old" connection
    // remains.
    if (change == "replay") {
        QSqlDatabase plain = QSqlDatabase::addDatabase("QSQLITE", "old");
        plain.setDatabaseName(WalletDatabase::databaseFilePath());
        QVERIFY(plain.open());
        QSqlQuery query(plain);
        QVERIFY(query.exec("SELECT value FROM kelvaron_fields WHERE type='PASS' AND item_id='" +
                           s.item + "'"));
        QVERIFY(query.next());
        oldPassword = query.value(0).toByteArray();
        query.finish();
        plain.close();
        plain = QSqlDatabase();
        QSqlDatabase::removeDatabase("old");
        QCOMPARE(reopen(), WalletDatabase::Structure::Genuine);
        QVERIFY(db()->saveField("PASS", "newer secret", s.item, s.password));
        db()->close();
    }
    // A subquery that yields one field's stored ciphertext, identified by both field id and item
    // id.
    const QString pass = "(SELECT value FROM kelvaron_fields WHERE field_id='%1' AND "
                         "item_id='%2')";
    const QString mine = pass.arg(s.password, s.item);
    const QString theirs = pass.arg(s.otherPassword, s.other);
    QStringList sql;
    if (change == "swap")
        sql << "UPDATE kelvaron_fields SET value=CASE item_id WHEN '" + s.item + "' THEN " +
                   theirs + " ELSE " + mine + " END WHERE type='PASS' AND item_id IN ('" + s.item +
                   "','" + s.other + "')";
    else if (change == "copy into field")
        sql << "UPDATE kelvaron_fields SET value=" + mine + " WHERE field_id='" + s.web +
                   "' AND item_id='" + s.item + "'";
    else if (change == "copy into name")
        sql << "UPDATE kelvaron_items SET name=" + mine + " WHERE item_id='" + s.other + "'";
    else if (change == "replay")
        sql << "UPDATE kelvaron_fields SET value=x'" + QString::fromLatin1(oldPassword.toHex()) +
                   "' WHERE type='PASS' AND item_id='" + s.item + "'";
    else if (change == "retype")
        sql << "UPDATE kelvaron_fields SET type='NOTE' WHERE type='PASS' AND item_id='" + s.item +
                   "'";
    else if (change == "move")
        sql << "UPDATE kelvaron_items SET parent_id='__ROOT__' WHERE item_id='" + s.item + "'";
    else if (change == "delete")
        sql << "DELETE FROM kelvaron_fields WHERE field_id='" + s.web + "' AND item_id='" + s.item +
                   "'";
    else if (change == "duplicate")
        sql << "CREATE TABLE copy AS SELECT * FROM kelvaron_fields"
            << "DROP TABLE kelvaron_fields"
            << "ALTER TABLE copy RENAME TO kelvaron_fields"
            << "INSERT INTO kelvaron_fields SELECT * FROM kelvaron_fields WHERE field_id='" +
                   s.web + "'"
            << "INSERT INTO kelvaron_fields SELECT * FROM kelvaron_fields WHERE field_id='" +
                   s.web + "' LIMIT 1";
    else if (change == "label type")
        sql << "UPDATE kelvaron_labels SET value_type='text' WHERE field_type='PASS'";
    else if (change == "properties")
        sql << "UPDATE kelvaron_properties SET lang='xx'";
    else if (change == "icon")
        sql << "UPDATE kelvaron_items SET icon=(SELECT icon FROM kelvaron_items WHERE item_id='" +
                   s.item + "') WHERE item_id='" + s.other + "'";
    // Each statement runs against the closed file, as someone without the key could do.
    for (const QString& statement : sql)
        runOnWalletFile(statement);
    const QByteArray before = fileBytes();

    // The password is right, but the file is open read-only and never
    // written, not even to repair its check.
    QCOMPARE(reopen(), WalletDatabase::Structure::Changed);
    // Every write is refused: addItem returns no id, saveField and reencryptAll return false.
    // touchUpdateTimestamp returns nothing, so only the byte comparison shows it wrote nothing.
    QVERIFY(db()->isReadOnly());
    QVERIFY(db()->addItem({}, RootItemId, "new", "key", false).itemId.isEmpty());
    QVERIFY(!db()->saveField("NOTE", "x", s.item, {}));
    QVERIFY(!db()->reencryptAll("other", Format::Sealed));
    db()->touchUpdateTimestamp(currentTimestamp());
    db()->close();
    QVERIFY(fileBytes() == before);
}

void TestStructureSeal::conversionBetweenAllFormats_data()
{
    QTest::addColumn<int>("from");
    QTest::addColumn<int>("to");
    // All nine pairs of formats 1 to 3, including conversion to the same format.
    for (int from = 1; from <= 3; ++from)
        for (int to = 1; to <= 3; ++to)
            QTest::addRow("%d to %d", from, to) << from << to;
}

void TestStructureSeal::conversionBetweenAllFormats()
{
    QFETCH(int, from);
    QFETCH(int, to);
    freshWallet();
    db()->initialiseWallet(Password, Format(from));
    const QString item = db()->addItem({}, RootItemId, "Bank", "visa", false).itemId;
    // The non-ASCII character checks that text survives encryption and conversion intact.
    QVERIFY(db()->saveField("PASS", "s3cret ✓", item, {}));
    const QString code = db()->addCustomLabel("Licence key", "labelempty", "text");
    QVERIFY(db()->saveField(code, "ABCD", item, {}));
    // Sorted "name|icon" and "label=value" lines, so that a change in row order does not count as
    // a change in content.
    const auto content = [] {
        QStringList shown;
        for (const ItemRecord& record : db()->listLiveItems())
            shown << record.name + "|" + record.icon;
        for (const auto& field : db()->listLiveFields())
            shown << field.second.label.labelName + "=" + field.second.value;
        shown.sort();
        return shown;
    };
    const QStringList before = content();
    QVERIFY(db()->reencryptAll("new password", Format(to)));
    QCOMPARE(content(), before);
    db()->close();
    QVERIFY(openWalletDatabase());
    QCOMPARE(int(db()->protection().format()), to);
    // After conversion only the new password unlocks the wallet.
    QVERIFY(!db()->checkPassword(Password));
    QVERIFY(db()->checkPassword("new password"));
    // Only format 3 has a structure check and its seal columns. Formats 2 and 3 have
    // key-derivation columns, and only format 3 hides the icon "visa" in the file.
    QCOMPARE(db()->structure(),
             to == 3 ? WalletDatabase::Structure::Genuine : WalletDatabase::Structure::Unchecked);
    QCOMPARE(content(), before);
    QCOMPARE(WalletProtection::hasSealColumns(QSqlDatabase::database()), to == 3);
    QCOMPARE(WalletProtection::hasKdfColumns(QSqlDatabase::database()), to != 1);
    QCOMPARE(fileBytes().contains("visa"), to != 3);
}

void TestStructureSeal::counterStaysAheadThroughConversions()
{
    // A wallet this computer saw at some counter, converted to another
    // format and back to version 3, is never taken for an older copy.
    closedSealedWallet();
    QCOMPARE(reopen(), WalletDatabase::Structure::Genuine);
    // Remembers a counter 40 writes ahead of the file. Both conversions must leave the counter
    // beyond that value, before and after reopening, so the wallet is never taken for an older
    // copy.
    const qint64 seen = db()->writeCounter() + 40;
    RollbackGuard::remember(db()->walletId(), seen);
    QVERIFY(db()->reencryptAll(Password, Format::Original));
    QVERIFY(db()->reencryptAll(Password, Format::Sealed));
    QVERIFY(db()->writeCounter() > seen);
    db()->close();
    QCOMPARE(reopen(), WalletDatabase::Structure::Genuine);
    QVERIFY(db()->writeCounter() > seen);
}

void TestStructureSeal::halfConvertedFilesAreRefused_data()
{
    // Each row leaves a sealed file that is inconsistent or incomplete. Opening must report
    // Damaged with a problem text and leave the bytes as they were.
    QTest::addColumn<QString>("sql");
    QTest::newRow("version 3 without its check's columns")
        << "ALTER TABLE kelvaron_properties DROP COLUMN structure_mac";
    QTest::newRow("a check of 31 bytes")
        << "UPDATE kelvaron_properties SET structure_mac=substr(structure_mac, 1, 31)";
    QTest::newRow("no write counter") << "UPDATE kelvaron_properties SET write_counter=NULL";
    QTest::newRow("version 3 without key settings")
        << "ALTER TABLE kelvaron_properties DROP COLUMN kdf_salt";
    QTest::newRow("the file cut to half its length") << "truncate";
}

void TestStructureSeal::halfConvertedFilesAreRefused()
{
    QFETCH(QString, sql);
    closedSealedWallet();
    if (sql == "truncate")
        QVERIFY(QFile::resize(WalletDatabase::databaseFilePath(), fileBytes().size() / 2));
    else
        runOnWalletFile(sql);
    const QByteArray before = fileBytes();
    QVERIFY(openWalletDatabase());
    QCOMPARE(db()->state(), WalletDatabase::State::Damaged);
    QVERIFY(!db()->problem().isEmpty());
    db()->close();
    QVERIFY(fileBytes() == before);
}

KELVARON_TEST_MAIN(TestStructureSeal)
#include "tst_structureseal.moc"
