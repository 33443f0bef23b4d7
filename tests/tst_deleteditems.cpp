/*
 * Checks how deleted wallet entries are kept, restored and purged, both through database calls and
 * through the DeletedItems dialog. init builds a fresh wallet holding a folder Mail with an item
 * Post that has three fields. Each test deletes parts of it and looks at the result through the
 * database's listings, a search index, or direct row counts that include deleted rows. cleanup
 * fails any test that leaves a top-level window open.
 */
#include "deleteditems.h"
#include "modaldriver.h"
#include "searchindex.h"
#include "testenvironment.h"
#include "walletdatabase.h"

#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QSqlQuery>
#include <QTreeWidget>
#include <QtTest>

namespace {

const QString Password = QStringLiteral("deleted items");

WalletDatabase* db()
{
    return WalletDatabase::instance();
}

// Rows of a table for an item, deleted ones included, read from the file.
int rowsOf(const QString& table, const QString& itemId)
{
    // Uses the default database connection and counts every row, deleted or not; -1 means the
    // query failed. The table name is put into the text because it is not bound.
    QSqlQuery query;
    query.prepare(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE item_id=:id").arg(table));
    query.bindValue(QStringLiteral(":id"), itemId);
    return query.exec() && query.next() ? query.value(0).toInt() : -1;
}

// Values of the fields listFields returns, in its order; deleted fields do not appear, as
// restoreBringsBackWhatWasDeletedWithIt shows.
QStringList liveFieldValues(const QString& itemId)
{
    QStringList values;
    for (const FieldRecord& field : db()->listFields(itemId))
        values.append(field.value);
    return values;
}

} // namespace

class TestDeletedItems : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void restoreBringsBackWhatWasDeletedWithIt();
    void restoreIntoTheRootWhenTheFolderIsGone();
    void purgeRemovesOnlyDeletedRows();
    void sealedWalletStaysGenuine();
    void dialogListsRestoresAndPurges();
    void dialogWithNothingDeleted();

private:
    QString m_folder;
    QString m_item;
};

void TestDeletedItems::init()
{
    freshWallet(Password);
    // Folder Mail under the root and item Post inside it, with three fields; the tests rely on
    // NOTE being added last.
    m_folder = db()->addItem({}, RootItemId, "Mail", "folder", true).itemId;
    m_item = db()->addItem({}, m_folder, "Post", "document", false).itemId;
    QVERIFY(db()->saveField("USER", "ann", m_item, {}));
    QVERIFY(db()->saveField("PASS", "kept", m_item, {}));
    QVERIFY(db()->saveField("NOTE", "removed before", m_item, {}));
}

void TestDeletedItems::cleanup()
{
    QVERIFY2(openTopLevelWindows().isEmpty(), qPrintable(openTopLevelWindows().join(',')));
}

void TestDeletedItems::restoreBringsBackWhatWasDeletedWithIt()
{
    // A field deleted on its own earlier stays deleted.
    const QString note = db()->listFields(m_item).last().fieldId;
    QVERIFY(db()->deleteField(m_item, note));
    QTest::qWait(1100); // the item's deletion has a later time than the field's
    // The item and its remaining fields are deleted together, after the NOTE field.
    QVERIFY(db()->deleteItemWithFields(m_item));
    SearchIndex index;
    index.build(db());
    // A deleted item is absent from a freshly built search index.
    QVERIFY(index.find("Post", false).isEmpty());
    const QList<ItemRecord> deleted = db()->listDeletedItems();
    QCOMPARE(deleted.size(), 1);
    QCOMPARE(deleted.first().name, QStringLiteral("Post"));
    QCOMPARE(deleted.first().parentId, m_folder);

    // restoreItem returns the parent it put the item back under: here the original folder, which
    // still exists. The NOTE deleted earlier on its own stays out.
    QCOMPARE(db()->restoreItem(m_item), m_folder);
    QCOMPARE(db()->getParentId(m_item), m_folder);
    QCOMPARE(liveFieldValues(m_item), QStringList({"ann", "kept"}));
    QVERIFY(db()->listDeletedItems().isEmpty());
    index.build(db());
    // The index sees the item again only after a rebuild.
    QCOMPARE(index.find("Post", false).size(), 1);
    // Only a deleted entry comes back.
    QCOMPARE(db()->restoreItem(m_item), QString());
}

void TestDeletedItems::restoreIntoTheRootWhenTheFolderIsGone()
{
    QVERIFY(db()->deleteItemWithFields(m_item));
    QVERIFY(db()->deleteItem(m_folder));
    QCOMPARE(db()->listDeletedItems().size(), 2);
    // With Mail also deleted, the item goes to the root, and all three fields return because none
    // was deleted on its own before the item.
    QCOMPARE(db()->restoreItem(m_item), RootItemId);
    QCOMPARE(db()->getParentId(m_item), RootItemId);
    QCOMPARE(liveFieldValues(m_item), QStringList({"ann", "kept", "removed before"}));
}

void TestDeletedItems::purgeRemovesOnlyDeletedRows()
{
    // A live entry is never purged.
    QVERIFY(!db()->purgeItem(m_item));
    QVERIFY(!db()->purgeItem(m_folder));
    QVERIFY(!db()->purgeItem(RootItemId));
    // All three field rows of the live item are untouched.
    QCOMPARE(rowsOf("kelvaron_fields", m_item), 3);
    // A deleted folder goes with everything deleted below it.
    QVERIFY(db()->deleteItemWithFields(m_item));
    QVERIFY(db()->deleteItem(m_folder));
    QVERIFY(db()->purgeItem(m_folder));
    QCOMPARE(rowsOf("kelvaron_items", m_folder), 0);
    QCOMPARE(rowsOf("kelvaron_items", m_item), 0);
    QCOMPARE(rowsOf("kelvaron_fields", m_item), 0);
    QVERIFY(db()->listDeletedItems().isEmpty());
    // A second purge finds nothing deleted and returns false.
    QVERIFY(!db()->purgeItem(m_folder));
}

void TestDeletedItems::sealedWalletStaysGenuine()
{
    db()->close();
    QFile::remove(WalletDatabase::databaseFilePath());
    QVERIFY(openWalletDatabase());
    // A new wallet in the Sealed format replaces the one init made, and the same restore and purge
    // run on it.
    db()->initialiseWallet(Password, WalletProtection::Format::Sealed);
    const QString folder = db()->addItem({}, RootItemId, "Gone", "folder", true).itemId;
    const QString item = db()->addItem({}, folder, "Post", "document", false).itemId;
    QVERIFY(db()->saveField("PASS", "p", item, {}));
    QVERIFY(db()->deleteItemWithFields(item));
    QVERIFY(db()->deleteItem(folder));
    QCOMPARE(db()->restoreItem(item), RootItemId);
    QVERIFY(db()->purgeItem(folder));
    db()->close();
    QVERIFY(openWalletDatabase());
    QVERIFY(db()->checkPassword(Password));
    // After reopening, the password still checks and structure reports Genuine after the restore
    // and purge.
    QCOMPARE(db()->structure(), WalletDatabase::Structure::Genuine);
    QCOMPARE(liveFieldValues(item), QStringList("p"));
}

void TestDeletedItems::dialogListsRestoresAndPurges()
{
    const QString other = db()->addItem({}, RootItemId, "Other", "document", false).itemId;
    QVERIFY(db()->deleteItemWithFields(m_item));
    QVERIFY(db()->deleteItemWithFields(other));
    DeletedItems dialog(nullptr);
    auto* tree = dialog.findChild<QTreeWidget*>("deletedTree");
    auto* restore = dialog.findChild<QPushButton*>("restoreButton");
    auto* purge = dialog.findChild<QPushButton*>("purgeButton");
    QCOMPARE(tree->topLevelItemCount(), 2);
    // Each row says where the entry was.
    QStringList places{tree->topLevelItem(0)->text(1), tree->topLevelItem(1)->text(1)};
    places.sort();
    // Column 1 holds the former location: / for Other at the root, and Mail's path for Post.
    QCOMPARE(places, QStringList({"/", itemPathOf(m_folder)}));
    // Both buttons stay disabled until a row is selected.
    QVERIFY(!restore->isEnabled());
    QVERIFY(!purge->isEnabled());

    // Restore: the row leaves the list and the window hears of it.
    QSignalSpy restored(&dialog, &DeletedItems::restored);
    const auto rowOf = [&](const QString& name) {
        return tree->findItems(name, Qt::MatchExactly).value(0);
    };
    rowOf("Post")->setSelected(true);
    QVERIFY(restore->isEnabled());
    restore->click();
    // restored carries the id of the item brought back.
    QCOMPARE(restored.size(), 1);
    QCOMPARE(restored.first().first().toString(), m_item);
    QCOMPARE(tree->topLevelItemCount(), 1);
    QCOMPARE(db()->getParentId(m_item), m_folder);

    // Purge asks first: No keeps the entry, Yes removes it.
    ModalDriver driver;
    rowOf("Other")->setSelected(true);
    driver.expectMessage(false);
    purge->click();
    QCOMPARE(tree->topLevelItemCount(), 1);
    QCOMPARE(rowsOf("kelvaron_items", other), 1);
    rowOf("Other")->setSelected(true);
    driver.expectMessage(true);
    purge->click();
    QCOMPARE(tree->topLevelItemCount(), 0);
    QCOMPARE(rowsOf("kelvaron_items", other), 0);
    // Every message the driver expected was answered.
    QVERIFY(driver.allAnswered());
}

void TestDeletedItems::dialogWithNothingDeleted()
{
    DeletedItems dialog(nullptr);
    QCOMPARE(dialog.findChild<QTreeWidget*>("deletedTree")->topLevelItemCount(), 0);
    QVERIFY(!dialog.findChild<QPushButton*>("restoreButton")->isEnabled());
    QVERIFY(!dialog.findChild<QPushButton*>("purgeButton")->isEnabled());
    // With an empty list, the summary says Nothing and both buttons are disabled.
    QVERIFY(dialog.findChild<QLabel*>("summaryLabel")->text().contains("Nothing"));
}

KELVARON_TEST_MAIN(TestDeletedItems)
#include "tst_deleteditems.moc"
