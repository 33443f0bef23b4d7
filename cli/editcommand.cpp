/*
 * Edits one item found by path. checkOptions rejects a blank title, or a command line with nothing
 * to change, before the wallet opens. runUnlocked then resolves the path and gathers every field,
 * including the asked or generated password. It renames if asked, writes the fields and prints the
 * item's resulting path.
 */
#include "editcommand.h"

#include "entryoptions.h"
#include "exitcode.h"
#include "walletdatabase.h"
#include "walletpath.h"

namespace {

// One string serves as the option's long name and as every lookup key, so they stay equal.
const QString Title = QStringLiteral("title");

} // namespace

EditCommand::EditCommand()
    : WalletCommand(QStringLiteral("edit"), tr("Changes an item's name or fields."), Access::Write)
{
    addArgument(QStringLiteral("path"), tr("The item."), QStringLiteral("path"));
    setArgumentCount(1, 1);
    parser().addOption(QCommandLineOption({QStringLiteral("t"), Title}, tr("Renames the item."),
                                          QStringLiteral("name")));
    EntryOptions::add(&parser());
}

QString EditCommand::checkOptions()
{
    // A whitespace-only title such as "  " counts as empty.
    if (parser().isSet(Title) && parser().value(Title).trimmed().isEmpty())
        return tr("an item needs a name");
    // Generator options are not counted by anySet, so given alone they mean nothing to change.
    const bool changes = parser().isSet(Title) || EntryOptions::anySet(parser());
    if (!changes)
        return tr("nothing to change: see kelvaron-cli edit --help");
    return EntryOptions::check(parser());
}

int EditCommand::runUnlocked(WalletDatabase* db)
{
    const WalletPath::Found found = WalletPath::findItem(db, arguments().first());
    if (!found.ok())
        return fail(found.code, found.problem);
    QString problem;
    // Everything is gathered before anything is written, so an unknown label or differing
    // passwords leave the item untouched.
    const EntryOptions::Fields fields = EntryOptions::fields(parser(), db, &problem);
    if (!problem.isEmpty())
        return fail(ExitCode::Usage, problem);
    if (parser().isSet(Title)) {
        // rename has already printed its message, so its code is returned as it is.
        if (const int code = rename(db, found.itemId, parser().value(Title)); code != ExitCode::Ok)
            return code;
    }
    if (!EntryOptions::apply(db, found.itemId, fields))
        return fail(ExitCode::Refused, tr("the item could not be written: nothing changed"));
    printLine(tr("Changed %1.").arg(WalletPath::pathOf(db, found.itemId)));
    return ExitCode::Ok;
}

int EditCommand::rename(WalletDatabase* db, const QString& itemId, const QString& name)
{
    const ItemRecord item = db->getItem(itemId);
    if (WalletPath::nameTaken(db, item.parentId, name, itemId))
        return fail(ExitCode::Refused, tr("\"%1\" exists already in its folder").arg(name));
    // The icon is kept and only the name changes; an empty itemId in the result marks a failed
    // write.
    if (db->updateItem(itemId, name, item.icon).itemId.isEmpty())
        return fail(ExitCode::Refused, tr("the item could not be written: nothing changed"));
    return ExitCode::Ok;
}
