/*
 * Runs import and export as chains of dialogs. Each step ends the command quietly when the user
 * cancels and with a message when something fails. Import reads the chosen file into an
 * ImportPlan, asking for a KeePass database's credentials and asking again after a wrong key. It
 * then shows a preview, may drop entries already in the wallet, writes the plan, and offers to
 * save the attachments. Export needs a warning accepted and the master password checked before it
 * writes a KeePassXC CSV. The path choosers let a caller replace the file dialogs.
 */
#include "exchangecommands.h"

#include "attachmentsaver.h"
#include "busycursor.h"
#include "duplicatefilter.h"
#include "importdialog.h"
#include "importreader.h"
#include "importwriter.h"
#include "kdbxkeydialog.h"
#include "kdbxreader.h"
#include "keepassxcexport.h"
#include "kvcustommessage.h"
#include "kvpassworddialog.h"
#include "secretwipe.h"
#include "unlockwallet.h"

#include <memory>
#include <QCoreApplication>
#include <QDate>
#include <QDir>
#include <QFileDialog>
#include <QStandardPaths>

namespace {

// Every message here has only an OK button; stop is passed on as ask()'s third argument, true for
// failures and refusals.
void tell(const QString& title, const QString& text, bool stop)
{
    KVCustomMessage::ask(title, text, stop, KVCustomMessage::ButtonsOk);
}

// The starting folder of each file dialog.
QString home()
{
    return QStandardPaths::writableLocation(QStandardPaths::HomeLocation);
}

} // namespace

QString ExchangeCommands::importFile(QWidget* parent, const PathChooser& choosePath,
                                     const PathChooser& chooseFolder)
{
    const QString path =
        choosePath ? choosePath()
                   : QFileDialog::getOpenFileName(
                         parent, tr("Import from another manager"), home(),
                         tr("Exports and databases (*.csv *.json *.xml *.kdbx *.1pux);;All files "
                            "(*)"));
    // An empty path means the dialog was cancelled: nothing happens and no message is shown.
    if (path.isEmpty())
        return {};
    ImportPlan plan;
    if (!readPlan(parent, path, &plan))
        return {};
    ImportDialog preview(plan, parent);
    if (preview.exec() != QDialog::Accepted)
        return {};
    // The notice shows only when skipping removed something and left nothing. A plan that had no
    // entries to begin with still goes on to the write.
    if (preview.skipDuplicates() && DuplicateFilter::skipExisting(&plan) > 0 &&
        plan.entries.isEmpty()) {
        tell(tr("Nothing imported"), tr("Every entry of the file is already in the wallet."),
             false);
        return {};
    }
    // The whole plan is written in one call; an empty folder id means that write failed.
    const QString folder = ImportWriter::write(plan, QDateTime::currentDateTime());
    if (folder.isEmpty()) {
        tell(tr("Nothing imported"),
             tr("The wallet could not be written, so nothing was imported. Check the disk and "
                "try again."),
             true);
        return {};
    }
    // Attachments are offered only after a successful write, so a failed import saves no files.
    offerAttachments(parent, plan.attachments, chooseFolder);
    return folder;
}

bool ExchangeCommands::readPlan(QWidget* parent, const QString& path, ImportPlan* plan)
{
    // Only files that need credentials get a key dialog. It is created once and kept across
    // attempts, so after a wrong key only its password is cleared.
    const bool database = ImportReader::needsCredentials(path);
    const std::unique_ptr<KdbxKeyDialog> dialog =
        database ? std::make_unique<KdbxKeyDialog>(path, parent) : nullptr;
    // The loop repeats only after a wrong key for a database. Any other refusal, or any refusal
    // for a file without credentials, ends the import.
    for (;;) {
        ImportReader::Credentials credentials;
        if (dialog && !askCredentials(dialog.get(), &credentials))
            return false;
        {
            // The busy cursor covers only the read; its scope ends before any message appears.
            const BusyCursor busy(true);
            *plan = ImportReader::readFile(path, credentials);
        }
        // The password is wiped right after the read, on success and on refusal alike, before any
        // dialog runs.
        wipeSharedText(credentials.password);
        if (plan->refusal.isEmpty())
            return true;
        // A wrong key is recognised by comparing the refusal text with KdbxReader::wrongKey().
        const bool again = dialog && plan->refusal == KdbxReader::wrongKey();
        tell(again ? tr("Not opened") : tr("Nothing imported"), plan->refusal, true);
        if (!again)
            return false;
        dialog->clearPassword();
    }
}

bool ExchangeCommands::askCredentials(KdbxKeyDialog* dialog, ImportReader::Credentials* credentials)
{
    if (dialog->exec() != QDialog::Accepted)
        return false;
    QString keyFileError;
    *credentials = dialog->credentials(&keyFileError);
    if (keyFileError.isEmpty())
        return true;
    tell(tr("Nothing imported"), keyFileError, true);
    return false;
}

void ExchangeCommands::offerAttachments(QWidget* parent,
                                        const QList<ImportPlan::Attachment>& attachments,
                                        const PathChooser& chooseFolder)
{
    // When there are no attachments, the user gets no question.
    if (attachments.isEmpty() ||
        !KVCustomMessage::confirm(
            tr("Save the attachments?"),
            tr("Attached files in the import: %1. A wallet cannot keep them. Save them into a "
               "folder now, each readable by you only?")
                .arg(attachments.size())))
        return;
    const QString folder =
        chooseFolder
            ? chooseFolder()
            : QFileDialog::getExistingDirectory(parent, tr("Save the attachments"), home());
    if (folder.isEmpty())
        return;
    const AttachmentSaver::Result saved = AttachmentSaver::save(attachments, folder);
    if (saved.error.isEmpty())
        tell(tr("Attachments saved"),
             tr("Attached files saved in %2: %1.")
                 .arg(saved.saved)
                 .arg(QDir::toNativeSeparators(folder)),
             false);
    else
        tell(tr("Attachments not all saved"),
             tr("Attached files saved: %1 of %2. %3")
                 .arg(saved.saved)
                 .arg(attachments.size())
                 .arg(saved.error),
             true);
}

bool ExchangeCommands::exportFile(QWidget* parent, const PathChooser& choosePath)
{
    if (!KVCustomMessage::confirm(
            tr("Export every password?"),
            tr("The exported file holds every name, password and note of this wallet in plain "
               "text: anyone who gets the file can read them. Keep it safe and delete it once it "
               "has been imported elsewhere. Go on?")))
        return false;
    KVPasswordDialog password(nullptr);
    password.setWarning(tr("Enter the master password to export"));
    if (password.exec() != QDialog::Accepted)
        return false;
    // An empty password is refused without being tried. Otherwise the wallet is unlocked with it
    // as a check, and the export goes on only when that succeeds.
    if (password.password().isEmpty() || !unlockWallet(password.password())) {
        tell(tr("Nothing exported"), tr("The password is wrong, so nothing was exported."), true);
        return false;
    }
    // The path is asked for only after the password is checked, so a wrong password never reaches
    // the save dialog.
    const QString path = choosePath
                             ? choosePath()
                             : QFileDialog::getSaveFileName(
                                   parent, tr("Export to KeePassXC CSV"),
                                   QDir(home()).filePath(QStringLiteral("kelvaron-export.csv")),
                                   tr("CSV files (*.csv)"));
    if (path.isEmpty())
        return false;
    if (!KeepassxcExport::writeFile(path)) {
        tell(tr("Nothing exported"),
             tr("The file %1 could not be written. Check the folder and the disk.")
                 .arg(QDir::toNativeSeparators(path)),
             true);
        return false;
    }
    tell(tr("Exported"),
         tr("The wallet was exported to %1, readable by you only.")
             .arg(QDir::toNativeSeparators(path)),
         false);
    return true;
}
