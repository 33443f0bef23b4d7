/*
 * Tests WalletDatabase against a real SQLite wallet file, with init giving each test a fresh file
 * through freshFile. Tests call the store's methods and then read the file directly through
 * QSqlQuery on the default connection, using scalar, exec and rawValue, so they see exactly what
 * was stored, deleted rows included. The areas covered are the schema and built-in labels, the
 * sample content, password checks and locking, soft deletion, sort weights and the
 * previous-password copy. Other tests cover writes refused without a password, all-or-nothing
 * commits and re-encryption under injected faults, moves, file permissions, item paths, labels,
 * and how dates and times are stored and shown. Many tests first reset change or update timestamps
 * to one old value, so that any write an action makes shows up as a changed timestamp.
 */
#include "formatfieldvalue.h"
#include "testenvironment.h"
#include "valuecipher.h"
#include "walletdatabase.h"
#include "writelimit.h"

#include <QFile>
#include <QSqlQuery>
#include <QtTest>
#include <sys/stat.h>

namespace {

const QString Password = QStringLiteral("correct horse");

WalletDatabase* db()
{
    // The store is used through its single shared instance; the helpers and tests below reach it
    // only through this call.
    return WalletDatabase::instance();
}

// Starts every test on a wallet file of its own.
void freshFile()
{
    freshWallet();
}

QVariant scalar(const QString& sql)
{
    // Returns the first column of the first row, or an invalid QVariant when the query fails or
    // returns no row; on that invalid value, toInt gives 0 and toString gives an empty string.
    QSqlQuery query;
    if (!query.exec(sql) || !query.next())
        return {};
    return query.value(0);
}

void exec(const QString& sql)
{
    QSqlQuery query;
    // The SQL text is the failure message. QVERIFY2 returns from this helper only, so the calling
    // test carries on after a failed statement.
    QVERIFY2(query.exec(sql), qPrintable(sql));
}

// The value of an item's field of the given type, read straight from the
// file (deleted rows included) and deciphered under password.
QString rawValue(const QString& item, const QString& type, const QString& password = Password)
{
    QSqlQuery query;
    // Takes the first row of that type for the item, live or deleted.
    query.prepare(
        QStringLiteral("SELECT value FROM kelvaron_fields WHERE item_id=:item AND type=:type"));
    query.bindValue(QStringLiteral(":item"), item);
    query.bindValue(QStringLiteral(":type"), type);
    // The two markers tell apart a row that is missing from a value that does not decipher under
    // password.
    if (!query.exec() || !query.next())
        return QStringLiteral("<no row>");
    bool ok = false;
    const QString value = decryptValue(query.value(0).toByteArray(), password, &ok);
    return ok ? value : QStringLiteral("<unreadable>");
}

QString updateTimestamp()
{
    // The update time kept in the single properties row.
    return scalar(QStringLiteral("SELECT update_timestamp FROM kelvaron_properties")).toString();
}

// Makes the next commit fail: a deferred foreign key that an insert into
// kelvaron_items or kelvaron_fields violates is only checked at COMMIT.
void makeCommitsFail()
{
    exec(QStringLiteral("PRAGMA foreign_keys=ON"));
    exec(QStringLiteral("CREATE TABLE guard_parent (id INTEGER PRIMARY KEY)"));
    exec(QStringLiteral("CREATE TABLE guard_child (parent INTEGER REFERENCES guard_parent(id) "
                        "DEFERRABLE INITIALLY DEFERRED)"));
    // guard_parent stays empty, so every row these triggers put into guard_child breaks the
    // foreign key. Each statement still succeeds, and only the COMMIT of the store's transaction
    // fails.
    for (const char* table : {"kelvaron_items", "kelvaron_fields", "kelvaron_labels"})
        exec(QStringLiteral("CREATE TRIGGER guard_%1_i AFTER INSERT ON %1 BEGIN INSERT INTO "
                            "guard_child VALUES (42); END")
                 .arg(QLatin1String(table)));
    for (const char* table : {"kelvaron_items", "kelvaron_fields", "kelvaron_labels"})
        exec(QStringLiteral("CREATE TRIGGER guard_%1_u AFTER UPDATE ON %1 BEGIN INSERT INTO "
                            "guard_child VALUES (42); END")
                 .arg(QLatin1String(table)));
}

} // namespace

class TestWalletDatabase : public QObject
{
    Q_OBJECT

private slots:
    // Runs before every test, so no test sees another's wallet file.
    void init() { freshFile(); }

    void newFileHasSchemaPropertiesAndLabels();
    void builtInLabelsInOrder();
    void newWalletHoldsTheSampleContent();
    void checkPassword();
    void rootRecordNeedsNoDatabase();
    void childrenAreListedFoldersFirstByName();
    void softDeletion();
    void sortWeights();
    void previousPasswordRule();
    void saveFieldWritesOnlyTheIntendedRow_data();
    void saveFieldWritesOnlyTheIntendedRow();
    void fieldChangesMoveTheItemsTime();
    void writesWithoutPasswordStoreNothing();
    void reencryptAllIncludesDeletedRows();
    void failedCommitLeavesTablesUnchanged();
    void changeOfPasswordIsAllOrNothing_data();
    void changeOfPasswordIsAllOrNothing();
    void moveItem_data();
    void moveItem();
    void filesArePrivate();
    void itemPathEndsAtMissingAncestor();
    void labelOperations();
    void missingBuiltInLabelsAreAddedOnce();
    void formatFieldValue_data();
    void formatFieldValue();
    void storedDateAndTimeForms();
};

void TestWalletDatabase::newFileHasSchemaPropertiesAndLabels()
{
    QVERIFY(db()->isFreshFile());
    QVERIFY(db()->isUninitialised());
    QVERIFY(QFile::exists(WalletDatabase::databaseFilePath()));
    // Counts only tables whose names start with kelvaron_.
    QCOMPARE(scalar(QStringLiteral("SELECT COUNT(*) FROM sqlite_master WHERE type='table' AND "
                                   "name LIKE 'kelvaron_%'"))
                 .toInt(),
             4);
    // Automatic indexes that SQLite creates have no SQL text, so this finds only the declared
    // index on kelvaron_items.
    QCOMPARE(scalar(QStringLiteral("SELECT name FROM sqlite_master WHERE type='index' AND "
                                   "tbl_name='kelvaron_items' AND sql IS NOT NULL"))
                 .toString(),
             QStringLiteral("tree_idx1"));
    QSqlQuery query(QStringLiteral("SELECT database_id, lang, version, email, sync_timestamp, "
                                   "update_timestamp FROM kelvaron_properties"));
    QVERIFY(query.next());
    // database_id holds 32 characters and is the same id the store reports as walletId.
    QCOMPARE(query.value(0).toString().size(), 32);
    QCOMPARE(query.value(0).toString(), db()->walletId());
    QVERIFY(QStringList({"en", "ru"}).contains(query.value(1).toString()));
    // A new file has no email and no sync time yet, but has a valid update time in the store's
    // timestamp form.
    QCOMPARE(query.value(2).toString(), QStringLiteral("1"));
    QVERIFY(query.value(3).isNull());
    QVERIFY(query.value(4).isNull());
    QVERIFY(QDateTime::fromString(query.value(5).toString(), "yyyy-MM-dd HH:mm:ss").isValid());
    // The properties table holds exactly one row.
    QVERIFY(!query.next());

    // Reopening an existing file is not fresh and keeps the wallet id.
    const QString id = db()->walletId();
    QVERIFY(openWalletDatabase());
    QVERIFY(!db()->isFreshFile());
    QCOMPARE(db()->walletId(), id);
}

void TestWalletDatabase::builtInLabelsInOrder()
{
    const QStringList expected = {"MAIL|E-mail|mail|labelmail2",
                                  "EXPD|Expiration date|date|labelcalendar",
                                  "PASS|Password|pass|labelpass",
                                  "NOTE|Note|text|labeldoc",
                                  "LINK|Web page|link|labelworld",
                                  "ACNT|Account|text|labelmanhead",
                                  "CARD|Card number|text|labelcreditcard",
                                  "NAME|Name|text|labelpencil",
                                  "PHON|Phone|phon|labelphone",
                                  "PINC|PIN code|text|labelasterisk",
                                  "USER|User name|text|labelman",
                                  "OLDP|Previous password|text|labelpass",
                                  "DATE|Date|date|labelcalendar2",
                                  "TIME|Time|time|labelclock",
                                  "SNUM|Serial number|text|labelnumber",
                                  "ADDR|Address|text|labelhome",
                                  "SQUE|Secret question|text|labelquestion",
                                  "SANS|Secret answer|text|labelinfo3",
                                  "TOTP|One-time password|totp|labeltotp",
                                  "CONF|Conflicting value|text|labelwarning",
                                  "ATWN|Auto-type window|text|labeldesktop",
                                  "ATSQ|Auto-type sequence|text|labelkeyboard"};
    QStringList rows;
    // No ORDER BY: the rows come back in the order they were inserted, which has to match
    // expected.
    QSqlQuery query(QStringLiteral("SELECT field_type, label_name, value_type, icon, system, "
                                   "deleted FROM kelvaron_labels"));
    while (query.next()) {
        rows.append(QStringList({query.value(0).toString(), query.value(1).toString(),
                                 query.value(2).toString(), query.value(3).toString()})
                        .join('|'));
        // Every built-in label is system and none is deleted.
        QCOMPARE(query.value(4).toInt(), 1);
        QCOMPARE(query.value(5).toInt(), 0);
    }
    QCOMPARE(rows, expected);
    // Filters 0 and 2 both give the 22 built-in labels here and filter 1 gives none;
    // labelOperations shows a custom label counted under 1 but not under 0.
    QCOMPARE(db()->listLabels(2).size(), 22);
    QCOMPARE(db()->listLabels(0).size(), 22);
    QCOMPARE(db()->listLabels(1).size(), 0);
    // Position 2 is PASS, the same place it has in the table order.
    QCOMPARE(db()->listLabels(0).at(2).fieldType, QStringLiteral("PASS"));
}

void TestWalletDatabase::newWalletHoldsTheSampleContent()
{
    db()->initialiseWallet(Password);
    QVERIFY(!db()->isUninitialised());
    // The root, the Banking folder, the Read me note and the card sample.
    QCOMPARE(scalar(QStringLiteral("SELECT COUNT(*) FROM kelvaron_items")).toInt(), 4);
    // The root's parent is this placeholder rather than NULL.
    QCOMPARE(scalar(QStringLiteral("SELECT parent_id FROM kelvaron_items WHERE "
                                   "item_id='__ROOT__'"))
                 .toString(),
             QStringLiteral("________"));

    // Folders come first, so Banking is at index 0 and Read me at index 1.
    const QList<ItemRecord> top = db()->listChildren(RootItemId);
    QCOMPARE(top.size(), 2);
    QCOMPARE(top[0].name, QStringLiteral("Banking"));
    QVERIFY(top[0].folder);
    QCOMPARE(top[0].icon, QStringLiteral("folderbanking"));
    QCOMPARE(top[1].name, QStringLiteral("Read me"));
    QCOMPARE(top[1].icon, QStringLiteral("document"));
    QCOMPARE(db()->listFields(top[1].itemId).at(0).value, WalletDatabase::readMeText());
    // The note says what matters most: backups and the master password.
    QVERIFY(WalletDatabase::readMeText().contains("cannot be recovered"));
    QVERIFY(WalletDatabase::readMeText().contains("Tools > Backup"));

    const QList<ItemRecord> banking = db()->listChildren(top[0].itemId);
    QCOMPARE(banking.size(), 1);
    QCOMPARE(banking[0].name, QStringLiteral("Credit card sample"));
    // Item ids are 8 characters long.
    QCOMPARE(banking[0].itemId.size(), 8);
    QCOMPARE(db()->itemPath(banking[0].itemId), QStringLiteral("/Banking/Credit card sample"));
    QCOMPARE(db()->itemPath(top[1].itemId), QStringLiteral("/Read me"));
    QCOMPARE(db()->itemPath(RootItemId), QStringLiteral("/"));

    QStringList fields;
    for (const FieldRecord& field : db()->listFields(banking[0].itemId))
        fields.append(field.type + '=' + field.value + '=' + field.label.labelName);
    QCOMPARE(fields, QStringList({"NAME=John Smith=Name", "CARD=1234 5678 9012 3456=Card number",
                                  "PINC=1234=PIN code"}));
    // Sample fields are weighted in steps of 100 in the order they were added.
    QCOMPARE(scalar(QStringLiteral("SELECT group_concat(sort_weight) FROM (SELECT sort_weight "
                                   "FROM kelvaron_fields WHERE item_id='%1' ORDER BY sort_weight)")
                        .arg(banking[0].itemId))
                 .toString(),
             QStringLiteral("100,200,300"));

    // Nothing is stored in clear: names and values decipher only under the password.
    QSqlQuery query(QStringLiteral("SELECT name FROM kelvaron_items WHERE item_id<>'__ROOT__'"));
    while (query.next()) {
        bool ok = false;
        decryptValue(query.value(0).toByteArray(), Password, &ok);
        QVERIFY(ok);
        // Deciphering works under the password, and the raw bytes never contain the plain folder
        // name.
        QVERIFY(!query.value(0).toByteArray().contains("Banking"));
    }

    // A second initialisation changes nothing.
    db()->initialiseWallet(QStringLiteral("other"));
    // The count is unchanged because the wallet already has a root; the other password is not
    // applied.
    QCOMPARE(scalar(QStringLiteral("SELECT COUNT(*) FROM kelvaron_items")).toInt(), 4);
}

void TestWalletDatabase::checkPassword()
{
    // Before initialisation there is no root row to check a password against.
    QVERIFY(!db()->checkPassword(Password)); // no root yet
    db()->initialiseWallet(Password);
    // Reopening drops any password the store held.
    QVERIFY(openWalletDatabase());
    QVERIFY(!db()->hasPassword());
    QVERIFY(!db()->checkPassword(QStringLiteral("wrong")));
    QVERIFY(!db()->hasPassword());
    // With no password held, encrypt returns an empty result.
    QVERIFY(db()->encrypt(QStringLiteral("x"), QByteArray()).isEmpty());
    QVERIFY(db()->checkPassword(Password));
    QVERIFY(!db()->encrypt(QStringLiteral("x"), QByteArray()).isEmpty());
    // A wrong guess after a right one does not replace the password already held.
    QVERIFY(!db()->checkPassword(QStringLiteral("wrong")));
    QVERIFY(db()->hasPassword()); // the right password stays held
    db()->lock();
    QVERIFY(!db()->hasPassword());
    // lock also removes Qt's default SQL connection.
    QVERIFY(!QSqlDatabase::contains(QSqlDatabase::defaultConnection));
    db()->close(); // closing a closed store only forgets the password
}

void TestWalletDatabase::rootRecordNeedsNoDatabase()
{
    db()->close();
    // The store is closed, yet the root's record still comes back, named Kelvaron with no change
    // time.
    const ItemRecord root = db()->getItem(RootItemId);
    QCOMPARE(root.name, QStringLiteral("Kelvaron"));
    QCOMPARE(root.icon, QStringLiteral("root"));
    QVERIFY(root.folder);
    QVERIFY(!root.changeTimestamp.isValid());
}

void TestWalletDatabase::childrenAreListedFoldersFirstByName()
{
    db()->initialiseWallet(Password);
    const QString folder =
        db()->addItem(QString(), RootItemId, QStringLiteral("f"), QStringLiteral("folder"), true)
            .itemId;
    db()->addItem(QString(), folder, QStringLiteral("apple"), QStringLiteral("apple"), false);
    db()->addItem(QString(), folder, QStringLiteral("Zebra"), QStringLiteral("folder"), true);
    db()->addItem(QString(), folder, QStringLiteral("banana"), QStringLiteral("box"), false);
    QStringList names;
    for (const ItemRecord& child : db()->listChildren(folder))
        names.append(child.name);
    // Zebra comes before apple because folders are listed first, whatever the case of the letters;
    // apple and banana then follow by name.
    QCOMPARE(names, QStringList({"Zebra", "apple", "banana"}));
}

void TestWalletDatabase::softDeletion()
{
    db()->initialiseWallet(Password);
    const QString folder =
        db()->addItem(QString(), RootItemId, QStringLiteral("f"), QString(), true).itemId;
    const QString item =
        db()->addItem(QString(), folder, QStringLiteral("site"), QString(), false).itemId;
    QVERIFY(db()->saveField(QStringLiteral("USER"), QStringLiteral("me"), item, QString()));
    QVERIFY(db()->hasChildren(folder));

    // Soft deletion: the item leaves its folder's children and hasChildren turns false, but
    // getItem still returns its name.
    db()->deleteItem(item);
    QVERIFY(!db()->hasChildren(folder));
    QVERIFY(db()->listChildren(folder).isEmpty());
    QCOMPARE(db()->getItem(item).name, QStringLiteral("site"));
    QCOMPARE(db()->listFields(item).size(), 1); // deleteItem leaves the fields live
    // A deleted item reports no parent, and updateItem on it is refused with an empty id and
    // leaves the name as it was.
    QCOMPARE(db()->getParentId(item), QString());
    QVERIFY(db()->updateItem(item, QStringLiteral("new"), QString()).itemId.isEmpty());
    QCOMPARE(db()->getItem(item).name, QStringLiteral("site"));

    const QString other =
        db()->addItem(QString(), folder, QStringLiteral("other"), QString(), false).itemId;
    QVERIFY(db()->saveField(QStringLiteral("USER"), QStringLiteral("a"), other, QString()));
    QVERIFY(db()->saveField(QStringLiteral("NOTE"), QStringLiteral("b"), other, QString()));
    // Unlike deleteItem, this marks every field as well.
    db()->deleteItemWithFields(other);
    QCOMPARE(db()->listFields(other).size(), 0);
    // The item and both its fields carry one and the same change time, so the deletion is written
    // as a single moment.
    QCOMPARE(scalar(QStringLiteral("SELECT COUNT(DISTINCT change_timestamp) FROM (SELECT "
                                   "change_timestamp FROM kelvaron_fields WHERE item_id='%1' UNION "
                                   "ALL SELECT change_timestamp FROM kelvaron_items WHERE "
                                   "item_id='%1')")
                        .arg(other))
                 .toInt(),
             1);
    // Four sample rows plus f, site and other; deleted rows stay in the table.
    QCOMPARE(scalar(QStringLiteral("SELECT COUNT(*) FROM kelvaron_items")).toInt(), 7);
}

void TestWalletDatabase::sortWeights()
{
    db()->initialiseWallet(Password);
    const QString item =
        db()->addItem(QString(), RootItemId, QStringLiteral("i"), QString(), false).itemId;
    // An item with no fields has a maximum weight of 0.
    QCOMPARE(db()->maxSortWeight(item), 0);
    for (const char* value : {"one", "two", "three"})
        QVERIFY(db()->saveField(QStringLiteral("NOTE"), QLatin1String(value), item, QString()));
    QList<FieldRecord> fields = db()->listFields(item);
    QCOMPARE(fields.size(), 3);
    // Weights step by 100, so three fields give 100, 200 and 300.
    QCOMPARE(db()->maxSortWeight(item), 300);
    // The field weighted 300 is deleted, and getField no longer returns it.
    db()->deleteField(item, fields[2].fieldId);
    QVERIFY(db()->getField(item, fields[2].fieldId).fieldId.isEmpty()); // deleted: not returned
    QVERIFY(db()->saveField(QStringLiteral("NOTE"), QStringLiteral("four"), item, QString()));
    QStringList values;
    for (const FieldRecord& field : db()->listFields(item))
        values.append(field.value);
    QCOMPARE(values, QStringList({"one", "two", "four"}));
    // The new field took 300, one step above the 200 that is the largest among live fields, so the
    // deleted field's weight is not counted: had it been, the new field would have had 400.
    QCOMPARE(db()->maxSortWeight(item), 300);
}

void TestWalletDatabase::previousPasswordRule()
{
    db()->initialiseWallet(Password);
    const QString item =
        db()->addItem(QString(), RootItemId, QStringLiteral("i"), QString(), false).itemId;
    const QString plain =
        db()->addItem(QString(), RootItemId, QStringLiteral("j"), QString(), false).itemId;
    QVERIFY(db()->saveField(QStringLiteral("PASS"), QStringLiteral("first"), item, QString()));
    QVERIFY(db()->saveField(QStringLiteral("OLDP"), QString(), item, QString()));
    QVERIFY(db()->saveField(QStringLiteral("PASS"), QStringLiteral("solo"), plain, QString()));
    const QList<FieldRecord> fields = db()->listFields(item);
    const QString pass = fields[0].fieldId;
    const QString oldp = fields[1].fieldId;

    // Every field time is set to an old value, so the save below visibly moves the times it
    // writes.
    exec(QStringLiteral("UPDATE kelvaron_fields SET change_timestamp='2000-01-01 00:00:00'"));
    // Changing PASS from first to second copies first into the item's live OLDP field, and both
    // rows get the same new time.
    QVERIFY(db()->saveField(QString(), QStringLiteral("second"), item, pass));
    QCOMPARE(db()->getField(item, pass).value, QStringLiteral("second"));
    QCOMPARE(db()->getField(item, oldp).value, QStringLiteral("first"));
    QCOMPARE(db()->getField(item, oldp).changeTimestamp,
             db()->getField(item, pass).changeTimestamp);

    // Changing the previous-password field itself never triggers the copy.
    QVERIFY(db()->saveField(QString(), QStringLiteral("typed"), item, oldp));
    QCOMPARE(db()->getField(item, oldp).value, QStringLiteral("typed"));

    // Without a live previous-password field, one is created with the old
    // password, so that a change never loses it; a deleted one is left alone.
    QVERIFY(db()->saveField(QStringLiteral("OLDP"), QStringLiteral("deleted"), plain, QString()));
    // listFields(plain)[1] is the OLDP row holding deleted, which is removed here; after that,
    // plain has no live OLDP field.
    QVERIFY(db()->deleteField(plain, db()->listFields(plain)[1].fieldId));
    QVERIFY(db()->saveField(QString(), QStringLiteral("solo2"), plain,
                            db()->listFields(plain)[0].fieldId));
    // The deleted OLDP row is not listed, so the two live fields are PASS and the newly made OLDP
    // holding solo.
    const QList<FieldRecord> fields2 = db()->listFields(plain);
    QCOMPARE(fields2.size(), 2);
    QCOMPARE(fields2[1].type, QStringLiteral("OLDP"));
    QCOMPARE(fields2[1].value, QStringLiteral("solo"));
    // rawValue reads the file rather than the store's cache-free API, showing the new password is
    // what was stored.
    QCOMPARE(rawValue(plain, QStringLiteral("PASS")), QStringLiteral("solo2"));
    // A second change updates that field instead of adding another.
    QVERIFY(db()->saveField(QString(), QStringLiteral("solo3"), plain, fields2[0].fieldId));
    QCOMPARE(db()->listFields(plain).size(), 2);
    // solo2, the password just replaced, overwrites the existing OLDP value.
    QCOMPARE(db()->listFields(plain)[1].value, QStringLiteral("solo2"));
}

void TestWalletDatabase::saveFieldWritesOnlyTheIntendedRow_data()
{
    // Each row: what happens to the wallet before the save, which field the
    // save names, the value it saves, and what must then be in the file.
    QTest::addColumn<QString>("before");
    // target is "pass" for the seeded PASS field, empty for a new field, or an id that does not
    // exist.
    QTest::addColumn<QString>("target");
    QTest::addColumn<QString>("value");
    // saved is what saveField must return; password and previous are the PASS and OLDP values that
    // must then be in the file; rows is the item's row count in kelvaron_fields.
    QTest::addColumn<bool>("saved");
    QTest::addColumn<QString>("password");
    QTest::addColumn<QString>("previous");
    QTest::addColumn<int>("rows");

    QTest::newRow("changed password keeps the old one") << ""
                                                        << "pass"
                                                        << "second" << true << "second"
                                                        << "first" << 2;
    // Saving the same value returns true, but no copy is made: OLDP stays older.
    QTest::newRow("unchanged password writes nothing") << ""
                                                       << "pass"
                                                       << "first" << true << "first"
                                                       << "older" << 2;
    QTest::newRow("no field under that id") << ""
                                            << "ZZZZ"
                                            << "second" << false << "first"
                                            << "older" << 2;
    // The field, or its item, is deleted first: saving to it is refused and both values stay.
    QTest::newRow("deleted field") << "delete field"
                                   << "pass"
                                   << "second" << false << "first"
                                   << "older" << 2;
    QTest::newRow("field of a deleted item") << "delete item"
                                             << "pass"
                                             << "second" << false << "first"
                                             << "older" << 2;
    QTest::newRow("new field on a deleted item") << "delete item"
                                                 << ""
                                                 << "note" << false << "first"
                                                 << "older" << 2;
    // A trigger refuses the PASS update. In the next row the refused write is the OLDP copy
    // instead, and the PASS update must not be kept either.
    QTest::newRow("update refused: no copy either") << "refuse PASS"
                                                    << "pass"
                                                    << "second" << false << "first"
                                                    << "older" << 2;
    QTest::newRow("copy refused: no update either") << "refuse OLDP"
                                                    << "pass"
                                                    << "second" << false << "first"
                                                    << "older" << 2;
    // A new NOTE field adds a third row and leaves both password values alone.
    QTest::newRow("new field") << ""
                               << ""
                               << "note" << true << "first"
                               << "older" << 3;
}

void TestWalletDatabase::saveFieldWritesOnlyTheIntendedRow()
{
    QFETCH(QString, before);
    QFETCH(QString, target);
    QFETCH(QString, value);
    QFETCH(bool, saved);
    QFETCH(QString, password);
    QFETCH(QString, previous);
    QFETCH(int, rows);

    db()->initialiseWallet(Password);
    const QString item =
        db()->addItem(QString(), RootItemId, QStringLiteral("site"), QString(), false).itemId;
    QVERIFY(db()->saveField(QStringLiteral("PASS"), QStringLiteral("first"), item, QString()));
    QVERIFY(db()->saveField(QStringLiteral("OLDP"), QStringLiteral("older"), item, QString()));
    const QString pass = db()->listFields(item).at(0).fieldId;
    if (before == QLatin1String("delete field"))
        db()->deleteField(item, pass);
    else if (before == QLatin1String("delete item"))
        db()->deleteItem(item); // leaves the fields live
    // Resets every field time after setup, so only this save's writes move a time.
    exec(QStringLiteral("UPDATE kelvaron_fields SET change_timestamp='2000-01-01 00:00:00'"));
    // before.mid(7) is the text after "refuse " (seven characters), so the trigger aborts updates
    // of PASS or of OLDP rows.
    if (before.startsWith(QLatin1String("refuse ")))
        exec(QStringLiteral("CREATE TRIGGER refuse BEFORE UPDATE ON kelvaron_fields WHEN "
                            "OLD.type='%1' BEGIN SELECT RAISE(ABORT, 'refused'); END")
                 .arg(before.mid(7)));

    const QString fieldId = target == QLatin1String("pass") ? pass : target;
    // The type passed is NOTE, yet the edited row is still found as PASS afterwards: for an
    // existing field the type given is not written.
    QCOMPARE(db()->saveField(QStringLiteral("NOTE"), value, item, fieldId), saved);
    QCOMPARE(rawValue(item, QStringLiteral("PASS")), password);
    QCOMPARE(rawValue(item, QStringLiteral("OLDP")), previous);
    QCOMPARE(
        scalar(QStringLiteral("SELECT COUNT(*) FROM kelvaron_fields WHERE item_id='%1'").arg(item))
            .toInt(),
        rows);
    // Only a real change of the password moves its change time.
    const bool moved = saved && target == QLatin1String("pass") && value != QLatin1String("first");
    QCOMPARE(scalar(QStringLiteral("SELECT change_timestamp FROM kelvaron_fields WHERE "
                                   "item_id='%1' AND type='PASS'")
                        .arg(item))
                     .toString() != QLatin1String("2000-01-01 00:00:00"),
             moved);
}

void TestWalletDatabase::fieldChangesMoveTheItemsTime()
{
    db()->initialiseWallet(Password);
    const QString item =
        db()->addItem(QString(), RootItemId, QStringLiteral("site"), QString(), false).itemId;
    // Reads the item's change time straight from the file.
    const auto itemTime = [&] {
        return scalar(QStringLiteral("SELECT change_timestamp FROM kelvaron_items WHERE "
                                     "item_id='%1'")
                          .arg(item))
            .toString();
    };
    // Resets every item time to the old value before each step.
    const auto reset = [&] {
        exec(QStringLiteral("UPDATE kelvaron_items SET change_timestamp='2000-01-01 00:00:00'"));
    };
    const QString old = QStringLiteral("2000-01-01 00:00:00");
    // Added, changed, deleted: each moves the item's time with the field's.
    reset();
    QVERIFY(db()->saveField(QStringLiteral("USER"), QStringLiteral("jane"), item, QString()));
    QVERIFY(itemTime() != old);
    const QString field = db()->listFields(item).first().fieldId;
    reset();
    QVERIFY(db()->saveField(QString(), QStringLiteral("john"), item, field));
    QVERIFY(itemTime() != old);
    reset();
    // Saving the value the field already holds returns true but leaves the item's time at the old
    // value.
    QVERIFY(db()->saveField(QString(), QStringLiteral("john"), item, field)); // nothing changed
    QCOMPARE(itemTime(), old);
    QVERIFY(db()->deleteField(item, field));
    QVERIFY(itemTime() != old);
}

void TestWalletDatabase::writesWithoutPasswordStoreNothing()
{
    db()->initialiseWallet(Password);
    const QString item =
        db()->addItem(QString(), RootItemId, QStringLiteral("kept"), QString(), false).itemId;
    QVERIFY(db()->saveField(QStringLiteral("NOTE"), QStringLiteral("v"), item, QString()));
    const QString field = db()->listFields(item)[0].fieldId;
    // The file is reopened, and no password is held afterwards.
    QVERIFY(openWalletDatabase()); // open, but no password held

    QVERIFY(db()->addItem(QString(), RootItemId, QStringLiteral("x"), QString(), false)
                .itemId.isEmpty());
    QVERIFY(db()->updateItem(item, QStringLiteral("lost"), QString()).itemId.isEmpty());
    QVERIFY(!db()->saveField(QStringLiteral("NOTE"), QStringLiteral("w"), item, QString()));
    QVERIFY(!db()->saveField(QString(), QStringLiteral("w"), item, field));
    // Still the four sample rows plus kept; no row with an empty or NULL name was written either.
    QCOMPARE(scalar(QStringLiteral("SELECT COUNT(*) FROM kelvaron_items")).toInt(), 5);
    QCOMPARE(scalar(QStringLiteral("SELECT COUNT(*) FROM kelvaron_items WHERE length(name)=0 OR "
                                   "name IS NULL"))
                 .toInt(),
             0);
    // Re-encryption is refused as well without a password.
    QVERIFY(!db()->reencryptAll(QStringLiteral("new"), WalletProtection::Format::Original));

    QVERIFY(db()->checkPassword(Password));
    // With the password back, the earlier name and value read unchanged.
    QCOMPARE(db()->getItem(item).name, QStringLiteral("kept"));
    QCOMPARE(db()->getField(item, field).value, QStringLiteral("v"));
}

void TestWalletDatabase::reencryptAllIncludesDeletedRows()
{
    db()->initialiseWallet(Password);
    const QString item =
        db()->addItem(QString(), RootItemId, QStringLiteral("gone"), QString(), false).itemId;
    QVERIFY(db()->saveField(QStringLiteral("PASS"), QStringLiteral("hidden"), item, QString()));
    // The item and its PASS field are now both deleted, but the test expects re-encryption to
    // cover them too.
    db()->deleteItemWithFields(item);
    const QString labelsBefore =
        scalar(QStringLiteral("SELECT group_concat(label_name) FROM kelvaron_labels")).toString();
    // The item change times before re-encryption; they must come out unchanged.
    const QString stampBefore =
        scalar(QStringLiteral("SELECT group_concat(change_timestamp) FROM kelvaron_items"))
            .toString();

    QVERIFY(db()->reencryptAll(QStringLiteral("new password"), WalletProtection::Format::Original));
    // Reopening drops the password, so the checks below test what the file itself now accepts.
    QVERIFY(openWalletDatabase());
    QVERIFY(!db()->checkPassword(Password));
    QVERIFY(db()->checkPassword(QStringLiteral("new password")));
    QCOMPARE(db()->getItem(item).name, QStringLiteral("gone"));
    // The deleted field's value reads back under the new password.
    QCOMPARE(rawValue(item, QStringLiteral("PASS"), QStringLiteral("new password")),
             QStringLiteral("hidden"));
    QCOMPARE(cipherRowsOpenedBy(QStringLiteral("new password")).total, 5 + 5);
    // Every cipher row in the file opens under the new password.
    QCOMPARE(cipherRowsOpenedBy(QStringLiteral("new password")).opened, 5 + 5);
    // Label names and item change times come out unchanged.
    QCOMPARE(
        scalar(QStringLiteral("SELECT group_concat(label_name) FROM kelvaron_labels")).toString(),
        labelsBefore);
    QCOMPARE(scalar(QStringLiteral("SELECT group_concat(change_timestamp) FROM kelvaron_items"))
                 .toString(),
             stampBefore);
}

void TestWalletDatabase::failedCommitLeavesTablesUnchanged()
{
    db()->initialiseWallet(Password);
    // Index 1 of the root's children is Read me, since the Banking folder is listed first.
    const QString item = db()->listChildren(RootItemId)[1].itemId;
    const QString field = db()->listFields(item)[0].fieldId;
    // From here on, every insert or update of items, fields or labels makes the store's commit
    // fail.
    makeCommitsFail();
    // The update time is set to an old value so that any write of it shows.
    exec(QStringLiteral("UPDATE kelvaron_properties SET update_timestamp='2000-01-01 00:00:00'"));

    // Variant A: nothing stored and the update time stays.
    QVERIFY(db()->addItem(QString(), RootItemId, QStringLiteral("new"), QString(), false)
                .itemId.isEmpty());
    QVERIFY(db()->updateItem(item, QStringLiteral("renamed"), QString()).itemId.isEmpty());
    QCOMPARE(db()->getItem(item).name, QStringLiteral("Read me"));
    QCOMPARE(updateTimestamp(), QStringLiteral("2000-01-01 00:00:00"));
    // Variant B: nothing stored, but the update time moves.
    QVERIFY(!db()->saveField(QString(), QStringLiteral("changed"), item, field));
    // The field keeps the note text from initialisation.
    QCOMPARE(db()->getField(item, field).value, WalletDatabase::readMeText());
    QVERIFY(updateTimestamp() != QStringLiteral("2000-01-01 00:00:00"));
    // Still only the four sample items.
    QCOMPARE(scalar(QStringLiteral("SELECT COUNT(*) FROM kelvaron_items")).toInt(), 4);
    QVERIFY(!db()->reencryptAll(QStringLiteral("new"), WalletProtection::Format::Original));
    // The failed re-encryption leaves the old password in force.
    QVERIFY(db()->checkPassword(Password));
}

void TestWalletDatabase::changeOfPasswordIsAllOrNothing_data()
{
    QTest::addColumn<QString>("fault");
    QTest::addColumn<bool>("strong");
    // Each fault is tried on a change that keeps the original format, and some also on a change to
    // the strong Argon2id format.
    QTest::newRow("disk full midway") << "file size limit" << false;
    QTest::newRow("one update refused") << "trigger" << false;
    QTest::newRow("a value that does not decipher") << "damaged value" << false;
    QTest::newRow("a name that does not decipher") << "damaged name" << false;
    // Turning strong adds the key-derivation columns last: a refusal after
    // them must take them away again with the rest.
    QTest::newRow("to strong, disk full midway") << "file size limit" << true;
    QTest::newRow("to strong, one update refused") << "trigger" << true;
    QTest::newRow("to strong, properties refused") << "properties trigger" << true;
}

void TestWalletDatabase::changeOfPasswordIsAllOrNothing()
{
    QFETCH(QString, fault);
    QFETCH(bool, strong);
    db()->initialiseWallet(Password);
    // Enough rows to span several pages, so that a fault can strike midway.
    const QString item =
        db()->addItem(QString(), RootItemId, QStringLiteral("many"), QString(), false).itemId;
    // All 300 rows go in through one transaction, written straight to the table under the old
    // password.
    exec(QStringLiteral("BEGIN"));
    for (int i = 0; i < 300; ++i) {
        bool ok = false;
        QSqlQuery insert;
        insert.prepare(QStringLiteral("INSERT INTO kelvaron_fields (item_id, field_id, type, "
                                      "value, sort_weight) VALUES (:i, :f, 'NOTE', :v, :w)"));
        insert.bindValue(QStringLiteral(":i"), item);
        // Field ids run N000 to N299 and weights 100 to 30000; each value is 100 copies of one
        // letter, cycling a to z by i % 26.
        insert.bindValue(QStringLiteral(":f"), QStringLiteral("N%1").arg(i, 3, 10, QChar('0')));
        insert.bindValue(QStringLiteral(":v"),
                         encryptValue(QString(100, QChar('a' + i % 26)), Password, &ok));
        insert.bindValue(QStringLiteral(":w"), 100 * (i + 1));
        QVERIFY(insert.exec());
    }
    exec(QStringLiteral("COMMIT"));
    const CipherRows all = cipherRowsOpenedBy(Password);
    // Every cipher row must open afterwards under the old password, except the one the damaged
    // faults spoil.
    int expectedOpened = all.total;
    if (fault == QLatin1String("trigger")) {
        // Refuses the update of row N150, about halfway through the 300 rows.
        exec(QStringLiteral("CREATE TRIGGER refuse BEFORE UPDATE ON kelvaron_fields WHEN "
                            "OLD.field_id='N150' BEGIN SELECT RAISE(ABORT, 'refused'); END"));
    } else if (fault == QLatin1String("properties trigger")) {
        // Refuses the update of the properties row, leaving every field update done before it to
        // be undone.
        exec(QStringLiteral("CREATE TRIGGER refuse BEFORE UPDATE ON kelvaron_properties BEGIN "
                            "SELECT RAISE(ABORT, 'refused'); END"));
    } else if (fault.startsWith(QLatin1String("damaged"))) {
        // Replaces either field N200's value or the item's name with bytes that do not decipher.
        exec(fault.endsWith(QLatin1String("value"))
                 ? QStringLiteral("UPDATE kelvaron_fields SET value=x'00112233' WHERE "
                                  "field_id='N200'")
                 : QStringLiteral("UPDATE kelvaron_items SET name=x'00112233' WHERE item_id='%1'")
                       .arg(item));
        expectedOpened -= 1;
    }
    QFile file(WalletDatabase::databaseFilePath());
    QVERIFY(file.open(QIODevice::ReadOnly));
    // The whole file as it was before the attempt, to compare byte for byte afterwards.
    const QByteArray before = file.readAll();
    file.close();

    QStringList unreadable;
    bool changed = true;
    const auto format =
        strong ? WalletProtection::Format::Argon2id : WalletProtection::Format::Original;
    if (fault == QLatin1String("file size limit")) {
        // The rollback journal may grow to three pages: the fourth page that
        // the work touches fails to be written, as on a full disk.
        const WriteLimit limit(3 * 4096 + 4096);
        changed = db()->reencryptAll(QStringLiteral("new"), format, {}, &unreadable);
    } else {
        changed = db()->reencryptAll(QStringLiteral("new"), format, {}, &unreadable);
    }
    // Each fault must make the change fail and leave the wallet not strong.
    QVERIFY(!changed);
    QVERIFY(!db()->protection().isStrong());

    // Wholly under the old password, byte for byte as before.
    QVERIFY(openWalletDatabase());
    QVERIFY(db()->checkPassword(Password));
    QCOMPARE(cipherRowsOpenedBy(Password).opened, expectedOpened);
    QCOMPARE(cipherRowsOpenedBy(QStringLiteral("new")).opened, 0);
    QVERIFY(file.open(QIODevice::ReadOnly));
    // The file bytes are identical to those before the attempt, and no key-derivation columns are
    // left behind.
    QVERIFY(file.readAll() == before);
    QVERIFY(!db()->protection().isStrong());
    QVERIFY(!WalletProtection::hasKdfColumns(QSqlDatabase::database()));
    // unreadable names what did not decipher: the item's path for a damaged value, or the root
    // path with the item id for a damaged name.
    if (fault == QLatin1String("damaged value"))
        QCOMPARE(unreadable, QStringList({QStringLiteral("/many")}));
    else if (fault == QLatin1String("damaged name"))
        QCOMPARE(unreadable,
                 QStringList({QStringLiteral("/ (item %1, name unreadable)").arg(item)}));
    else
        QVERIFY(unreadable.isEmpty());
}

void TestWalletDatabase::moveItem_data()
{
    // The tree: A/B/item1, C/, item2, a deleted folder D and a deleted item3.
    using Result = WalletDatabase::MoveResult;
    // item and target name entries of the tree built in moveItem, or root and none.
    QTest::addColumn<QString>("item");
    QTest::addColumn<QString>("target");
    QTest::addColumn<int>("result");
    QTest::addColumn<QString>("pathAfter");
    // result is the expected MoveResult as an int, and pathAfter is the moved entry's path
    // afterwards.
    QTest::newRow("an item into a folder") << "item1"
                                           << "C" << int(Result::Moved) << "/C/item1";
    QTest::newRow("a folder with what it holds") << "A"
                                                 << "C" << int(Result::Moved) << "/C/A";
    // item1 lies in B, so moving it there again is reported as AlreadyThere rather than a move.
    QTest::newRow("to the root") << "item1"
                                 << "root" << int(Result::Moved) << "/item1";
    QTest::newRow("where it is") << "item1"
                                 << "B" << int(Result::AlreadyThere) << "/A/B/item1";
    QTest::newRow("the root") << "root"
                              << "C" << int(Result::IsRoot) << "/";
    QTest::newRow("into itself") << "A"
                                 << "A" << int(Result::IntoItself) << "/A";
    // B lies inside A, so moving A into B counts as moving A into itself.
    QTest::newRow("below itself") << "A"
                                  << "B" << int(Result::IntoItself) << "/A";
    QTest::newRow("onto an item") << "item1"
                                  << "item2" << int(Result::TargetNotFolder) << "/A/B/item1";
    // A deleted folder, and an id that does not exist, both count as not being a folder.
    QTest::newRow("into a deleted folder") << "item1"
                                           << "D" << int(Result::TargetNotFolder) << "/A/B/item1";
    QTest::newRow("into no folder") << "item1"
                                    << "none" << int(Result::TargetNotFolder) << "/A/B/item1";
    // item3 was deleted from C; its path reads /item3.
    QTest::newRow("a deleted item") << "item3"
                                    << "C" << int(Result::ItemNotFound) << "/item3";
}

void TestWalletDatabase::moveItem()
{
    QFETCH(QString, item);
    QFETCH(QString, target);
    QFETCH(int, result);
    QFETCH(QString, pathAfter);
    db()->initialiseWallet(Password);
    // "none" maps to an id that no row has.
    QHash<QString, QString> ids{{"root", RootItemId}, {"none", "NOSUCHID"}};
    const auto add = [&](const QString& name, const QString& parent, bool folder) {
        // Each addItem result is stored under its name, so later rows can use it as a parent.
        ids.insert(name, db()->addItem({}, ids.value(parent), name, "key", folder).itemId);
    };
    add("A", "root", true);
    add("B", "A", true);
    add("item1", "B", false);
    add("C", "root", true);
    add("item2", "root", false);
    add("D", "root", true);
    add("item3", "C", false);
    QVERIFY(db()->deleteItem(ids["D"]));
    QVERIFY(db()->deleteItem(ids["item3"]));
    // All item times are set to an old value, and the file is copied, before the move.
    exec(QStringLiteral("UPDATE kelvaron_items SET change_timestamp='2001-01-01 00:00:00'"));
    QFile file(WalletDatabase::databaseFilePath());
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray before = file.readAll();
    file.close();

    // Taken before the move. Timestamps are fixed width with the year first, so comparing the
    // strings compares the times.
    const QString movedAt = currentTimestamp();
    QCOMPARE(int(db()->moveItem(ids[item], ids[target])), result);
    QCOMPARE(db()->itemPath(ids[item]), pathAfter);
    if (result == int(WalletDatabase::MoveResult::Moved)) {
        // The change time is the move's, whatever today is.
        QVERIFY(
            scalar("SELECT change_timestamp FROM kelvaron_items WHERE item_id='" + ids[item] + "'")
                .toString() >= movedAt);
        QCOMPARE(db()->getParentId(ids[item]), ids[target]);
        // Whatever moved, item1 keeps its own name at the end of its path; for A moved into C,
        // that path becomes /C/A/B/item1.
        QCOMPARE(db()->itemPath(ids["item1"]).endsWith("/item1"), true);
    } else {
        QVERIFY(file.open(QIODevice::ReadOnly));
        // A refused move writes nothing: the file is byte for byte as before.
        QVERIFY(file.readAll() == before);
    }
}

void TestWalletDatabase::filesArePrivate()
{
    // Whatever the umask, other users never read the wallet or its journal.
    const mode_t oldMask = ::umask(022);
    db()->close();
    const QString folder = WalletDatabase::dataFolderPath();
    QFile::remove(WalletDatabase::databaseFilePath());
    // The data folder is opened up to 0705 before the store opens it.
    QVERIFY(QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                              QFileDevice::ExeOwner | QFileDevice::ReadOther |
                                              QFileDevice::ExeOther));
    QVERIFY(openWalletDatabase());
    db()->initialiseWallet(Password);
    const auto mode = [](const QString& path) {
        struct stat status
        {
        };
        ::stat(QFile::encodeName(path).constData(), &status);
        // Only the permission bits; status starts zeroed, so a failed stat reads as 0.
        return int(status.st_mode & 0777);
    };
    // Opening and initialising narrow the folder to 0700 and the file to 0600.
    QCOMPARE(mode(folder), 0700);
    QCOMPARE(mode(WalletDatabase::databaseFilePath()), 0600);
    // The journal of a write in progress takes the wallet's mode.
    exec(QStringLiteral("BEGIN"));
    exec(QStringLiteral("UPDATE kelvaron_properties SET email='x'"));
    exec(QStringLiteral("PRAGMA cache_spill=1"));
    const QString journal = WalletDatabase::databaseFilePath() + QStringLiteral("-journal");
    QVERIFY(QFile::exists(journal));
    QCOMPARE(mode(journal), 0600);
    exec(QStringLiteral("ROLLBACK"));

    // A wallet left readable by others is made private when it is opened.
    db()->close();
    // Mode 0644: the owner can read and write, the group and others can read.
    QVERIFY(QFile::setPermissions(WalletDatabase::databaseFilePath(),
                                  QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                      QFileDevice::ReadGroup | QFileDevice::ReadOther));
    QVERIFY(openWalletDatabase());
    QCOMPARE(mode(WalletDatabase::databaseFilePath()), 0600);
    ::umask(oldMask);
}

void TestWalletDatabase::itemPathEndsAtMissingAncestor()
{
    db()->initialiseWallet(Password);
    const QString a =
        db()->addItem(QString(), RootItemId, QStringLiteral("a"), QString(), true).itemId;
    const QString b = db()->addItem(QString(), a, QStringLiteral("b"), QString(), true).itemId;
    const QString c = db()->addItem(QString(), b, QStringLiteral("c"), QString(), false).itemId;
    QCOMPARE(db()->itemPath(c), QStringLiteral("/a/b/c"));
    // A deleted top folder has no live row to ask for its parent: the walk
    // ends there instead of running forever.
    db()->deleteItem(a);
    QCOMPARE(db()->itemPath(c), QStringLiteral("/a/b/c"));
    // b's parent becomes c, while c's parent is b, so the walk from c meets a cycle.
    exec(QStringLiteral("UPDATE kelvaron_items SET parent_id='%1' WHERE item_id='%2'").arg(c, b));
    QCOMPARE(db()->itemPath(c), QStringLiteral("/b/c")); // a cycle ends too
    // An empty id gives an empty path.
    QCOMPARE(itemPathOf(QString()), QString());
}

void TestWalletDatabase::labelOperations()
{
    db()->initialiseWallet(Password);
    exec(QStringLiteral("UPDATE kelvaron_labels SET change_timestamp='2000-01-01 00:00:00'"));
    // An update with an empty name and an empty icon writes nothing, so the label's time stays
    // old.
    db()->updateLabel(QStringLiteral("MAIL"), QString(), QString());
    QCOMPARE(scalar(QStringLiteral(
                        "SELECT change_timestamp FROM kelvaron_labels WHERE field_type='MAIL'"))
                 .toString(),
             QStringLiteral("2000-01-01 00:00:00"));
    // Renaming changes the name and the icon only; the value type and the system flag stay.
    db()->updateLabel(QStringLiteral("MAIL"), QStringLiteral("Mailbox"), QStringLiteral("labelat"));
    const LabelRecord mail = db()->getLabel(QStringLiteral("MAIL"));
    QCOMPARE(mail.labelName, QStringLiteral("Mailbox"));
    QCOMPARE(mail.icon, QStringLiteral("labelat"));
    QCOMPARE(mail.valueType, QStringLiteral("mail"));
    QVERIFY(mail.system);

    // Deleting a built-in label leaves the count of system labels at 22.
    db()->deleteLabel(QStringLiteral("PASS"));
    QCOMPARE(db()->listLabels(0).size(), 22);

    const QString code = db()->addCustomLabel(QStringLiteral("Licence key"),
                                              QStringLiteral("labelstar"), QStringLiteral("pass"));
    // A custom label gets a 4-character code, is counted under filter 1 and is not a system label.
    QCOMPARE(code.size(), 4);
    QCOMPARE(db()->listLabels(1).size(), 1);
    QVERIFY(!db()->getLabel(code).system);
    const QString item =
        db()->addItem(QString(), RootItemId, QStringLiteral("app"), QString(), false).itemId;
    QVERIFY(db()->saveField(code, QStringLiteral("AAAA-BBBB"), item, QString()));
    QVERIFY(db()->saveField(code, QStringLiteral("CCCC"), item, QString()));
    // labelUsageCount counts live fields only: 2, then 1 after one field is deleted.
    QCOMPARE(db()->labelUsageCount(code), 2);
    db()->deleteField(item, db()->listFields(item)[0].fieldId);
    QCOMPARE(db()->labelUsageCount(code), 1);

    db()->deleteLabel(code);
    QCOMPARE(db()->listLabels(1).size(), 0);
    QCOMPARE(db()->listLabels(0).size(), 22);
    // After its label is deleted, the remaining field still shows the label's name.
    QCOMPARE(db()->listFields(item)[0].label.labelName, QStringLiteral("Licence key"));
}

void TestWalletDatabase::missingBuiltInLabelsAreAddedOnce()
{
    // A wallet made before the one-time password existed.
    db()->initialiseWallet(Password);
    db()->close();
    // Runs on the closed file, so the store must find the label missing on its next open.
    runOnWalletFile(QStringLiteral("DELETE FROM kelvaron_labels WHERE field_type='TOTP'"));
    QVERIFY(openWalletDatabase());
    QVERIFY(db()->checkPassword(Password));
    QVERIFY(db()->getLabel(QStringLiteral("TOTP")).fieldType.isEmpty());
    QVERIFY(db()->addMissingBuiltInLabels());
    const LabelRecord added = db()->getLabel(QStringLiteral("TOTP"));
    QCOMPARE(added.labelName, QStringLiteral("One-time password"));
    QCOMPARE(added.valueType, QStringLiteral("totp"));
    QVERIFY(added.system);
    // The label comes back with its built-in name, value type and system flag, and the count is
    // again 22.
    QCOMPARE(db()->listLabels(0).size(), 22);
    // Once there, nothing more is written.
    QSqlQuery(QStringLiteral("UPDATE kelvaron_properties SET update_timestamp='2000-01-01 "
                             "00:00:00'"));
    QVERIFY(db()->addMissingBuiltInLabels());
    QCOMPARE(scalar(QStringLiteral("SELECT update_timestamp FROM kelvaron_properties")).toString(),
             QStringLiteral("2000-01-01 00:00:00"));
}

void TestWalletDatabase::formatFieldValue_data()
{
    QTest::addColumn<QString>("valueType");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("shown");
    // Stored dates count the month from zero, so month 11 is the twelfth month and month 00 the
    // first.
    QTest::newRow("date, month counted from zero") << "date"
                                                   << "20261131"
                                                   << "31.12.2026";
    QTest::newRow("date, January") << "date"
                                   << "20260005"
                                   << "05.01.2026";
    // A value that is not a stored date is shown as it is, never as an empty cell.
    QTest::newRow("date of 7 characters") << "date"
                                          << "2026113"
                                          << "2026113";
    QTest::newRow("card expiry as text") << "date"
                                         << "07/2027"
                                         << "07/2027";
    // A stored time is HHmmss; it is shown without its seconds.
    QTest::newRow("time without seconds") << "time"
                                          << "093015"
                                          << "09:30";
    // Passwords are shown in clear, and plain text is returned as it is, line breaks included.
    QTest::newRow("password in clear") << "pass"
                                       << "s3cret"
                                       << "s3cret";
    QTest::newRow("text unchanged") << "text"
                                    << "line 1\nline 2"
                                    << "line 1\nline 2";
}

void TestWalletDatabase::formatFieldValue()
{
    QFETCH(QString, valueType);
    QFETCH(QString, value);
    QFETCH(QString, shown);
    FieldRecord field;
    field.value = value;
    field.label.valueType = valueType;
    // Dates take the short form of the language in use, the year in full.
    QLocale::setDefault(QLocale(QLocale::Russian, QLocale::Russia));
    QCOMPARE(::formatFieldValue(field), shown);
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    // Only the first row is also checked in US English, where the month comes first.
    if (shown == QLatin1String("31.12.2026"))
        QCOMPARE(::formatFieldValue(field), QStringLiteral("12/31/2026"));
    // Restores the C locale, so the locale set here does not reach later tests.
    QLocale::setDefault(QLocale::c());
}

void TestWalletDatabase::storedDateAndTimeForms()
{
    // storedDate writes the month counted from zero: the first month becomes 00 and the twelfth
    // 11.
    QCOMPARE(storedDate(QDate(2026, 1, 5)), QStringLiteral("20260005"));
    QCOMPARE(storedDate(QDate(2026, 12, 31)), QStringLiteral("20261131"));
    // storedTime is HHmmss with leading zeros, and parseStoredTime reads that form back.
    QCOMPARE(storedTime(QTime(9, 5, 7)), QStringLiteral("090507"));
    QCOMPARE(parseStoredTime(QStringLiteral("090507")), QTime(9, 5, 7));
    QCOMPARE(parseStoredDate(QStringLiteral("20261131")), QDate(2026, 12, 31));
    // A year before 1000 is padded to four digits, so the date reads back.
    QCOMPARE(storedDate(QDate(999, 3, 4)), QStringLiteral("09990204"));
    // Year 5 is padded the same way, so it survives a round trip.
    QCOMPARE(parseStoredDate(storedDate(QDate(5, 1, 1))), QDate(5, 1, 1));
}

KELVARON_TEST_MAIN(TestWalletDatabase)
#include "tst_walletdatabase.moc"
