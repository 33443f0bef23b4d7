/*
 * Implements search. It builds a fresh index of the wallet, searches it for the arguments joined
 * into one query, and wipes the index. It then prints the path of each match, with a closing '/'
 * for folders, or prints the matches as JSON.
 */
#include "searchcommand.h"

#include "exitcode.h"
#include "searchindex.h"
#include "settingskeys.h"
#include "walletdatabase.h"
#include "walletpath.h"

#include <QJsonArray>
#include <QJsonObject>

SearchCommand::SearchCommand()
    : WalletCommand(QStringLiteral("search"), tr("Finds folders and items by their words."),
                    Access::Read)
{
    addArgument(QStringLiteral("words"), tr("The words to find."), QStringLiteral("words..."));
    setArgumentCount(1, -1);
    addJsonOption();
}

int SearchCommand::runUnlocked(WalletDatabase* db)
{
    SearchIndex index;
    index.build(db);
    // The flag comes from QSettings, with its default when it was never stored.
    const bool passwords =
        QSettings()
            .value(SettingsKeys::SearchPasswords, SettingsKeys::SearchPasswordsDefault)
            .toBool();
    const QList<SearchIndex::Result> results =
        index.find(arguments().join(QLatin1Char(' ')), passwords);
    index.wipe();
    QStringList lines;
    QJsonArray array;
    for (const SearchIndex::Result& result : results) {
        const QString path = WalletPath::pathOf(db, result.itemId);
        lines.append(result.folder ? path + QLatin1Char('/') : path);
        array.append(QJsonObject{{QStringLiteral("id"), result.itemId},
                                 {QStringLiteral("name"), result.name},
                                 {QStringLiteral("path"), path},
                                 {QStringLiteral("folder"), result.folder}});
    }
    if (jsonWanted())
        printJson(array);
    else if (!lines.isEmpty())
        printLine(lines.join(QLatin1Char('\n')));
    // When nothing matches, output is still printed (an empty JSON array with --json), but the
    // exit code is NotFound.
    if (results.isEmpty())
        return fail(ExitCode::NotFound, tr("nothing matches"));
    return ExitCode::Ok;
}
