/*
 * Lists the wallet's deleted items and folders in a tree, each row keeping its id, and lets the
 * user restore or purge the selection. fill() rebuilds the tree from the database and runs again
 * after each restore or purge, so the rows follow the file. The two buttons follow the selection.
 * Rows are wiped, not just cleared, whenever they are dropped, because the names they show were
 * deciphered.
 */
#include "deleteditems.h"

#include "formatfieldvalue.h"
#include "iconcatalogue.h"
#include "kvcustommessage.h"
#include "rowreader.h"
#include "ui_deleteditems.h"
#include "viewwipe.h"
#include "walletdatabase.h"

#include <QPushButton>

namespace {

// Role under which column 0 keeps the item id that chosenIds() reads back.
constexpr int IdRole = Qt::UserRole;

} // namespace

DeletedItems::DeletedItems(QWidget* parent)
    : QDialog(parent), ui(std::make_unique<Ui::DeletedItems>())
{
    ui->setupUi(this);
    ui->deletedTree->setColumnWidth(0, 240);
    ui->deletedTree->setColumnWidth(1, 200);
    connect(ui->buttonBox, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(ui->restoreButton, &QPushButton::clicked, this, &DeletedItems::restoreChosen);
    connect(ui->purgeButton, &QPushButton::clicked, this, &DeletedItems::purgeChosen);
    connect(ui->deletedTree, &QTreeWidget::itemSelectionChanged, this,
            &DeletedItems::updateButtons);
    fill();
}

DeletedItems::~DeletedItems()
{
    // The names shown were deciphered: they are overwritten before they go.
    wipeAndClear(ui->deletedTree);
}

void DeletedItems::fill()
{
    wipeAndClear(ui->deletedTree);
    WalletDatabase* db = WalletDatabase::instance();
    const QList<ItemRecord> deleted = db->listDeletedItems();
    for (const ItemRecord& item : deleted) {
        // An item whose folder is neither the root nor a live item shows a placeholder instead of
        // a path.
        const bool placeLive = item.parentId == RootItemId || db->isLiveItem(item.parentId);
        auto* row = new QTreeWidgetItem(
            ui->deletedTree,
            {item.name, placeLive ? itemPathOf(item.parentId) : tr("(a folder that is gone)"),
             localeDateTime(storedAsUtc(item.changeTimestamp).toLocalTime())});
        // Folders all share one icon; items show their own.
        row->setIcon(0, iconForName(item.folder ? QStringLiteral("folder") : item.icon));
        row->setData(0, IdRole, item.itemId);
    }
    ui->summaryLabel->setText(deleted.isEmpty()
                                  ? tr("Nothing has been deleted from this wallet.")
                                  : tr("Deleted items and folders stay in the wallet file until "
                                       "they are purged. Restore brings them back."));
    // The tree was just rebuilt with nothing selected, so this turns both buttons off.
    updateButtons();
}

QStringList DeletedItems::chosenIds() const
{
    QStringList ids;
    for (const QTreeWidgetItem* row : ui->deletedTree->selectedItems())
        ids.append(row->data(0, IdRole).toString());
    return ids;
}

void DeletedItems::updateButtons()
{
    const bool chosen = !ui->deletedTree->selectedItems().isEmpty();
    ui->restoreButton->setEnabled(chosen);
    ui->purgeButton->setEnabled(chosen);
}

void DeletedItems::restoreChosen()
{
    WalletDatabase* db = WalletDatabase::instance();
    QStringList failed;
    // Each id is restored on its own, so a failure does not stop the rest. An empty result from
    // restoreItem counts as a failure, and restored is emitted only for the ids that came back.
    for (const QString& id : chosenIds()) {
        if (db->restoreItem(id).isEmpty())
            failed.append(id);
        else
            emit restored(id);
    }
    // The tree is rebuilt before any message, so restored rows are gone from the list while the
    // user reads it.
    fill();
    if (!failed.isEmpty())
        KVCustomMessage::ask(tr("Restore failed"),
                             tr("%1 of the chosen entries could not be restored: the wallet "
                                "could not be written.")
                                 .arg(failed.size()),
                             true, KVCustomMessage::ButtonsOk);
}

void DeletedItems::purgeChosen()
{
    const QStringList ids = chosenIds();
    // Declining leaves the wallet and the list as they were.
    if (!KVCustomMessage::confirm(
            tr("Purge"), tr("The chosen entries (%1) will be removed from the wallet file for "
                            "good. This cannot be undone. Do you want to purge them?")
                             .arg(ids.size())))
        return;
    WalletDatabase* db = WalletDatabase::instance();
    int failed = 0;
    for (const QString& id : ids)
        failed += db->purgeItem(id) ? 0 : 1;
    fill();
    if (failed > 0)
        KVCustomMessage::ask(tr("Purge failed"),
                             tr("%1 of the chosen entries could not be purged: the wallet could "
                                "not be written.")
                                 .arg(failed),
                             true, KVCustomMessage::ButtonsOk);
}
