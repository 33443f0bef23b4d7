/*
 * Implements the command that adds an item. It resolves the argument into an existing folder and a
 * new name, builds the fields from the entry options, guesses an icon from the name and any LINK
 * values, and writes everything in one call.
 */
#include "addcommand.h"

#include "entryoptions.h"
#include "exitcode.h"
#include "iconguess.h"
#include "walletdatabase.h"
#include "walletpath.h"

AddCommand::AddCommand() : WalletCommand(QStringLiteral("add"), tr("Adds an item."), Access::Write)
{
    addArgument(QStringLiteral("path"), tr("The new item, in an existing folder."),
                QStringLiteral("path"));
    // Exactly one argument is accepted: the new item's path.
    setArgumentCount(1, 1);
    EntryOptions::add(&parser());
}

QString AddCommand::checkOptions()
{
    return EntryOptions::check(parser());
}

int AddCommand::runUnlocked(WalletDatabase* db)
{
    QString name;
    // findNewPlace splits the path into the folder, which must already exist, and the new item's
    // name, which it returns through name.
    const WalletPath::Found folder = WalletPath::findNewPlace(db, arguments().first(), &name);
    if (!folder.ok())
        return fail(folder.code, folder.problem);
    QString problem;
    const EntryOptions::Fields fields = EntryOptions::fields(parser(), db, &problem);
    // Any problem with an option value is reported as a usage error, before anything is written.
    if (!problem.isEmpty())
        return fail(ExitCode::Usage, problem);
    QStringList addresses;
    for (const auto& field : fields) {
        if (field.first == QLatin1String("LINK"))
            addresses.append(field.second);
    }
    const QString id =
        db->addItemWithFields(folder.itemId, name, guessItemIcon(name, addresses), false, fields);
    // An empty id means nothing was written, and the command exits with Refused.
    if (id.isEmpty())
        return fail(ExitCode::Refused, tr("the item could not be written: nothing changed"));
    printLine(tr("Added %1 as @%2.").arg(WalletPath::pathOf(db, id), id));
    return ExitCode::Ok;
}
