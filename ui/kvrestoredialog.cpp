/*
 * Lists the backup archives found in the backup folder, newest first, and lets the user restore or
 * delete the chosen one. Each list row keeps its bare file name under Qt::UserRole, and
 * selectedPath joins it to the backup folder. A restore goes through restoreArchive, which asks
 * confirmReplace before anything is replaced and reports any refusal reason. The dialog is
 * accepted only when the wallet was replaced, so the caller knows to reopen it. The static helpers
 * are also called outside the dialog, for example when a backup file is imported from the main
 * window.
 */
#include "kvrestoredialog.h"

#include "backuparchive.h"
#include "fittofont.h"
#include "kvcustommessage.h"
#include "restorefromarchive.h"
#include "ui_kvrestoredialog.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>

KVRestoreDialog::KVRestoreDialog(QWidget* parent)
    : QDialog(parent), ui(std::make_unique<Ui::KVRestoreDialog>())
{
    ui->setupUi(this);
    fitTextToFont(this);
    // Drops the minimise and maximise buttons; CustomizeWindowHint makes the window manager use
    // these hints instead of its default decorations.
    setWindowFlags(
        (windowFlags() & ~(Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint)) |
        Qt::CustomizeWindowHint);
    // Fixed at the size the font-fitted layout gave, so the dialog cannot be resized.
    setFixedSize(size());
    // Restore and Delete are switched on and off each time the selection changes.
    connect(ui->listWidget, &QListWidget::itemSelectionChanged, this,
            &KVRestoreDialog::updateButtons);
    fillList();
}

KVRestoreDialog::~KVRestoreDialog() = default;

void KVRestoreDialog::fillList()
{
    QDir folder(backupFolder());
    // Takes only regular files named kvrb-*.zip, skipping symbolic links; QDir::Time sorts by
    // modification time, newest first.
    const QStringList files = folder.entryList({QStringLiteral("kvrb-*.zip")},
                                               QDir::Files | QDir::NoSymLinks, QDir::Time);
    ui->listWidget->clear();
    for (const QString& file : files) {
        // The row shows the readable description; the real file name is kept in the row's data and
        // tooltip for selectedPath.
        auto* row = new QListWidgetItem(describe(file), ui->listWidget);
        row->setData(Qt::UserRole, file);
        row->setToolTip(file);
    }
    // After clear() no row is selected, so this switches both buttons off until the user chooses
    // one.
    updateButtons();
}

QString KVRestoreDialog::describe(const QString& fileName)
{
    BackupKind kind = BackupManual;
    QDateTime made;
    // A name that cannot be parsed is shown as it is, so foreign files still appear in the list.
    if (!parseBackupArchiveName(fileName, &kind, &made))
        return fileName;
    const QString what = kind == BackupBeforeRestore
                             ? QCoreApplication::translate("", "Safety backup before a restore")
                         : kind == BackupBeforeSync
                             ? QCoreApplication::translate("", "Safety backup before a sync")
                             : QCoreApplication::translate("", "Backup");
    // Gives, for a manual backup, "Backup · " followed by the date and time in the user's locale
    // short format.
    return QStringLiteral("%1 · %2").arg(what, QLocale().toString(made, QLocale::ShortFormat));
}

void KVRestoreDialog::updateButtons()
{
    const bool chosen = ui->listWidget->selectedItems().size() == 1;
    ui->restoreButton->setEnabled(chosen);
    ui->deleteButton->setEnabled(chosen);
}

QString KVRestoreDialog::selectedPath() const
{
    const QList<QListWidgetItem*> selected = ui->listWidget->selectedItems();
    // An empty path means no single row is chosen; both button handlers return early on it.
    if (selected.size() != 1)
        return {};
    return backupFolder() + QDir::separator() + selected.first()->data(Qt::UserRole).toString();
}

void KVRestoreDialog::on_restoreButton_clicked()
{
    const QString path = selectedPath();
    if (path.isEmpty())
        return;
    // The file may have gone since the list was filled; the dialog closes as rejected, with the
    // wallet untouched.
    if (!QFile::exists(path)) {
        reject();
        return;
    }
    // Accepting tells the caller that the wallet was replaced and must be opened again.
    if (restoreArchive(path))
        accept();
    else
        reject();
}

bool KVRestoreDialog::restoreArchive(const QString& archivePath)
{
    QString reason;
    // The lambda is called by restoreFromArchive when it needs the user's answer; archivePath is
    // captured by value for it.
    if (restoreFromArchive(archivePath, &reason,
                           [archivePath] { return confirmReplace(archivePath); }))
        return true;
    // An empty reason: the user chose to keep the wallet.
    if (!reason.isEmpty())
        reportRefusal(reason);
    return false;
}

void KVRestoreDialog::reportRefusal(const QString& reason)
{
    KVCustomMessage::ask(
        QCoreApplication::translate("", "Restore failed"),
        QCoreApplication::translate("", "The wallet was not replaced: %1.").arg(reason), true,
        KVCustomMessage::ButtonsOk);
}

bool KVRestoreDialog::confirmReplace(const QString& archivePath)
{
    return KVCustomMessage::confirm(
        QCoreApplication::translate("", "Replace your wallet?"),
        QCoreApplication::translate(
            "", "Replace your wallet with the one from %1? A safety backup is kept.")
            .arg(QFileInfo(archivePath).fileName()));
}

void KVRestoreDialog::on_deleteButton_clicked()
{
    const QString path = selectedPath();
    if (path.isEmpty())
        return;
    // The question names only the file, not the whole path.
    if (!KVCustomMessage::confirm(tr("Delete backup"),
                                  tr("Do you want to delete the backup file '%1'? It cannot be "
                                     "brought back.")
                                      .arg(QFileInfo(path).fileName())))
        return;
    // The list is refilled whether or not the removal worked, so it shows what is on disk now.
    if (!QFile::remove(path))
        KVCustomMessage::ask(tr("Delete backup"), tr("The backup file could not be deleted."), true,
                             KVCustomMessage::ButtonsOk);
    fillList();
}

void KVRestoreDialog::on_closeButton_clicked()
{
    reject();
}
