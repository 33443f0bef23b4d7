/*
 * Helpers used around unlock check the password, judge the opened file's structure and record its
 * write counter on this computer, so a later unlock can spot an older copy. admitUnlockedWallet
 * expects unlockWallet to have succeeded. It shows the changed-file box again and again until the
 * user opens read-only, quits or completes a restore. It then warns of a rollback, adds missing
 * built-in labels to a writable wallet and records the counter.
 */
#include "unlockwallet.h"

#include "backuparchive.h"
#include "busycursor.h"
#include "kvcustommessage.h"
#include "kvrestoredialog.h"
#include "masterpassworduse.h"
#include "rollbackguard.h"
#include "walletdatabase.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileDialog>

namespace {

// Runs a restore from an archive the user picks; whether the wallet was
// replaced (a refusal has been said).
bool restoreChosenArchive()
{
    const QString archive = QFileDialog::getOpenFileName(
        nullptr, QCoreApplication::translate("", "Select backup file"), backupFolder(),
        QCoreApplication::translate("", "Backup files (*.zip)"));
    // A cancelled file dialog gives an empty path and counts as not replaced, so the caller shows
    // its box again.
    return !archive.isEmpty() && KVRestoreDialog::restoreArchive(archive);
}

} // namespace

bool unlockWallet(const QString& password)
{
    WalletDatabase* db = WalletDatabase::instance();
    const BusyCursor busy(db->protection().isStrong());
    if (!db->checkPassword(password))
        return false;
    // While the typed password is at hand: which items reuse it.
    MasterPasswordUse::record(db, password);
    return true;
}

void rememberWriteCounter()
{
    const WalletDatabase* db = WalletDatabase::instance();
    // A missing database or a non-genuine file records nothing.
    if (db && db->structure() == WalletDatabase::Structure::Genuine)
        RollbackGuard::remember(db->walletId(), db->writeCounter());
}

void setupChangedWalletMessage(KVCustomMessage* message)
{
    message->setupChoices(
        QCoreApplication::translate("", "This wallet file has been changed outside Kelvaron"),
        QCoreApplication::translate(
            "", "Its contents no longer match the check that Kelvaron keeps over the whole file: "
                "something changed, moved, added or removed data in it since Kelvaron last wrote "
                "it. Restore the wallet from a backup, or open it read-only to copy data out; it "
                "is never written as it is."),
        {QCoreApplication::translate("", "Restore from a backup..."),
         QCoreApplication::translate("", "Open read-only"),
         QCoreApplication::translate("", "Quit")});
}

Admission admitUnlockedWallet()
{
    WalletDatabase* db = WalletDatabase::instance();
    // The box returns as long as the file stays Changed, so a restore that fails or is cancelled
    // leads back to the same three choices.
    while (db->structure() == WalletDatabase::Structure::Changed) {
        KVCustomMessage message(nullptr);
        setupChangedWalletMessage(&message);
        const int choice = message.execChoice();
        // Indexes follow the button order from setupChangedWalletMessage; anything other than 0 or
        // 1, including a closed box, quits.
        if (choice == 1)
            return Admission::Open;
        if (choice != 0)
            return Admission::Quit;
        if (restoreChosenArchive())
            return Admission::Restored;
    }
    // With a remembered counter of 42 and a file at 40, the user is warned; an equal or higher
    // counter passes silently. The wallet opens either way.
    if (db->structure() == WalletDatabase::Structure::Genuine &&
        RollbackGuard::remembered(db->walletId()) > db->writeCounter())
        KVCustomMessage::ask(
            QCoreApplication::translate("", "This wallet is older than the one last opened here"),
            QCoreApplication::translate(
                "", "The file is genuine, but this computer has already opened a later state of "
                    "the same wallet: changes made since then are not in it. If you did not put "
                    "an older copy in its place yourself, restore your latest backup."),
            true, KVCustomMessage::ButtonsOk);
    // Only once the file has been judged: a wallet made by an earlier
    // version gets the built-in labels it lacks (none while read-only).
    if (!db->isReadOnly())
        db->addMissingBuiltInLabels();
    // Also reached on a read-only open; rememberWriteCounter records only genuine files.
    rememberWriteCounter();
    return Admission::Open;
}
