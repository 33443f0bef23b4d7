/*
 * Implements mv. Both paths are resolved first, a name already used in the target folder is
 * refused, and then moveItem's result picks the exit code and the message.
 */
#include "mvcommand.h"

#include "exitcode.h"
#include "walletdatabase.h"
#include "walletpath.h"

MvCommand::MvCommand()
    : WalletCommand(QStringLiteral("mv"), tr("Moves an item or folder into a folder."),
                    Access::Write)
{
    addArgument(QStringLiteral("path"), tr("The item or folder to move."), QStringLiteral("path"));
    addArgument(QStringLiteral("folder"), tr("The folder to move it into."),
                QStringLiteral("folder"));
    setArgumentCount(2, 2);
}

int MvCommand::runUnlocked(WalletDatabase* db)
{
    const WalletPath::Found moved = WalletPath::find(db, arguments().at(0));
    if (!moved.ok())
        return fail(moved.code, moved.problem);
    const WalletPath::Found target = WalletPath::find(db, arguments().at(1));
    if (!target.ok())
        return fail(target.code, target.problem);
    const QString name = db->getItem(moved.itemId).name;
    // The moved item itself is passed so that its own name does not count as a clash, as happens
    // when it is moved into the folder it already sits in.
    if (WalletPath::nameTaken(db, target.itemId, name, moved.itemId))
        return fail(ExitCode::Refused,
                    tr("\"%1\" is in that folder already").arg(WalletPath::escape(name)));
    switch (db->moveItem(moved.itemId, target.itemId)) {
    case WalletDatabase::MoveResult::Moved:
    // Moving into the folder it is already in counts as success and prints the same message.
    case WalletDatabase::MoveResult::AlreadyThere:
        printLine(tr("Moved to %1.").arg(WalletPath::pathOf(db, moved.itemId)));
        return ExitCode::Ok;
    case WalletDatabase::MoveResult::IsRoot:
        return fail(ExitCode::Usage, tr("the root does not move"));
    case WalletDatabase::MoveResult::ItemNotFound:
        return fail(ExitCode::NotFound, tr("\"%1\" is not in the wallet").arg(arguments().at(0)));
    case WalletDatabase::MoveResult::TargetNotFolder:
        return fail(ExitCode::Usage, tr("\"%1\" is not a folder").arg(arguments().at(1)));
    case WalletDatabase::MoveResult::IntoItself:
        return fail(ExitCode::Usage, tr("a folder cannot move into itself"));
    // NotWritten leaves the switch and reaches the refusal below.
    case WalletDatabase::MoveResult::NotWritten:
        break;
    }
    return fail(ExitCode::Refused, tr("the move could not be written: nothing changed"));
}
