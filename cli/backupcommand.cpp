/*
 * Implements the command that writes a manual backup archive into the backup folder chosen in
 * settings and prints the archive's path.
 */
#include "backupcommand.h"

#include "backuparchive.h"
#include "exitcode.h"

BackupCommand::BackupCommand()
    : WalletCommand(QStringLiteral("backup"), tr("Makes a backup of the wallet."), Access::Read)
{
}

int BackupCommand::runUnlocked(WalletDatabase*)
{
    // The read transaction keeps the file as it is while it is copied.
    if (backupFolder().isEmpty())
        return fail(ExitCode::Refused,
                    tr("no backup folder is chosen: choose one in Kelvaron's Preferences"));
    const QString archive = makeBackupArchive(BackupManual);
    // An empty path means the archive could not be written, and the command exits with Refused.
    if (archive.isEmpty())
        return fail(ExitCode::Refused, tr("the backup could not be written to %1: nothing was "
                                          "left behind")
                                           .arg(backupFolder()));
    printLine(archive);
    return ExitCode::Ok;
}
