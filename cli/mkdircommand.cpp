/*
 * Implements mkdir. findNewPlace splits the path into an existing parent and a new name, and the
 * folder is added there as a folder item with no fields; its path and id are reported.
 */
#include "mkdircommand.h"

#include "exitcode.h"
#include "walletdatabase.h"
#include "walletpath.h"

MkdirCommand::MkdirCommand()
    : WalletCommand(QStringLiteral("mkdir"), tr("Adds a folder."), Access::Write)
{
    addArgument(QStringLiteral("path"), tr("The new folder, in an existing folder."),
                QStringLiteral("path"));
    setArgumentCount(1, 1);
}

int MkdirCommand::runUnlocked(WalletDatabase* db)
{
    QString name;
    const WalletPath::Found parent = WalletPath::findNewPlace(db, arguments().first(), &name);
    if (!parent.ok())
        return fail(parent.code, parent.problem);
    const QString id =
        db->addItemWithFields(parent.itemId, name, QStringLiteral("folder"), true, {});
    // An empty id from addItemWithFields means nothing was added.
    if (id.isEmpty())
        return fail(ExitCode::Refused, tr("the folder could not be written: nothing changed"));
    printLine(tr("Added %1/ as @%2.").arg(WalletPath::pathOf(db, id), id));
    return ExitCode::Ok;
}
