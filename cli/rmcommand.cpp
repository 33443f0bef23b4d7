/*
 * Implements rm. The path is resolved and the root is refused. A folder is deleted only when it
 * has no children, through deleteItem; an item is deleted together with its fields through
 * deleteItemWithFields.
 */
#include "rmcommand.h"

#include "exitcode.h"
#include "walletdatabase.h"
#include "walletpath.h"

RmCommand::RmCommand()
    : WalletCommand(QStringLiteral("rm"), tr("Deletes an item or an empty folder."), Access::Write)
{
    addArgument(QStringLiteral("path"), tr("The item or folder."), QStringLiteral("path"));
    setArgumentCount(1, 1);
}

int RmCommand::runUnlocked(WalletDatabase* db)
{
    const WalletPath::Found found = WalletPath::find(db, arguments().first());
    if (!found.ok())
        return fail(found.code, found.problem);
    if (found.itemId == RootItemId)
        return fail(ExitCode::Usage, tr("the root cannot be deleted"));
    // The path is taken before the deletion so that the message can still name it.
    const QString path = WalletPath::pathOf(db, found.itemId);
    const bool folder = db->getItem(found.itemId).folder;
    if (folder && db->hasChildren(found.itemId))
        return fail(ExitCode::Refused, tr("\"%1\" is not empty").arg(path));
    const bool deleted =
        folder ? db->deleteItem(found.itemId) : db->deleteItemWithFields(found.itemId);
    if (!deleted)
        return fail(ExitCode::Refused, tr("the deletion could not be written: nothing changed"));
    printLine(tr("Deleted %1.").arg(path));
    return ExitCode::Ok;
}
