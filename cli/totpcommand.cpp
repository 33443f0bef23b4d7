/*
 * Implements totp. It resolves the path to an item and prints the code that its first
 * one-time-password field gives at the current second, either plain or as JSON with a single code
 * key.
 */
#include "totpcommand.h"

#include "exitcode.h"
#include "itemfields.h"
#include "walletdatabase.h"
#include "walletpath.h"

#include <QDateTime>
#include <QJsonObject>

TotpCommand::TotpCommand()
    : WalletCommand(QStringLiteral("totp"), tr("Prints the current one-time password of an item."),
                    Access::Read)
{
    addArgument(QStringLiteral("path"), tr("The item."), QStringLiteral("path"));
    setArgumentCount(1, 1);
    addJsonOption();
}

int TotpCommand::runUnlocked(WalletDatabase* db)
{
    const WalletPath::Found found = WalletPath::findItem(db, arguments().first());
    if (!found.ok())
        return fail(found.code, found.problem);
    QString problem;
    const qint64 now = QDateTime::currentSecsSinceEpoch();
    const QString code = ItemFields::currentCode(db->listFields(found.itemId), now, &problem);
    // An empty code covers both an item with no such field and an unusable key, and both exit as
    // NotFound with currentCode's problem.
    if (code.isEmpty())
        return fail(ExitCode::NotFound, problem);
    if (jsonWanted())
        printJson(QJsonObject{{QStringLiteral("code"), code}});
    else
        printLine(code);
    return ExitCode::Ok;
}
