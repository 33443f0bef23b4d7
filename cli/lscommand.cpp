/*
 * Implements ls. runUnlocked resolves the path to a folder, and list walks its children, filling
 * plain lines and JSON entries in the same pass. runUnlocked then prints whichever form --json
 * asks for. With -R, list recurses into each folder right after that folder's own line, so a
 * subfolder's contents follow it directly.
 */
#include "lscommand.h"

#include "exitcode.h"
#include "walletdatabase.h"
#include "walletpath.h"

#include <algorithm>
#include <QJsonArray>
#include <QJsonObject>

LsCommand::LsCommand()
    : WalletCommand(QStringLiteral("ls"), tr("Lists the folders and items in a folder."),
                    Access::Read)
{
    addArgument(QStringLiteral("path"), tr("The folder; the root when left out."),
                QStringLiteral("[path]"));
    setArgumentCount(0, 1);
    parser().addOption(QCommandLineOption({QStringLiteral("R"), QStringLiteral("recursive")},
                                          tr("Lists every folder and item below, as paths.")));
    addJsonOption();
}

int LsCommand::runUnlocked(WalletDatabase* db)
{
    const WalletPath::Found folder = WalletPath::find(db, arguments().value(0));
    if (!folder.ok())
        return fail(folder.code, folder.problem);
    // find resolves items as well as folders, so a path to an item is refused here, with a pointer
    // to show.
    if (!db->getItem(folder.itemId).folder)
        return fail(ExitCode::Usage, tr("\"%1\" is an item: use show").arg(arguments().value(0)));
    QStringList lines;
    QJsonArray entries;
    list(db, folder.itemId, QString(), parser().isSet(QStringLiteral("recursive")), &lines,
         &entries);
    // An empty folder prints nothing in plain mode, while with --json an empty array is still
    // printed.
    if (jsonWanted())
        printJson(entries);
    else if (!lines.isEmpty())
        printLine(lines.join(QLatin1Char('\n')));
    return ExitCode::Ok;
}

void LsCommand::list(WalletDatabase* db, const QString& folderId, const QString& prefix,
                     bool recursive, QStringList* lines, QJsonArray* entries)
{
    // base is needed only for JSON paths and is computed once per folder. When pathOf gives an
    // empty text, each child's JSON path is its escaped name alone.
    const QString base = jsonWanted() ? WalletPath::pathOf(db, folderId) : QString();
    // Folders first, then items, each by name: the same order at every run.
    QList<ItemRecord> children = db->listChildren(folderId);
    std::sort(children.begin(), children.end(), [](const ItemRecord& a, const ItemRecord& b) {
        if (a.folder != b.folder)
            return a.folder;
        return a.name.compare(b.name, Qt::CaseInsensitive) < 0;
    });
    for (const ItemRecord& child : children) {
        // prefix carries the parent's path with its closing '/'. For example, with -R, folder Mail
        // inside Web prints as "Web/Mail/".
        const QString path = prefix + WalletPath::escape(child.name);
        lines->append(child.folder ? path + QLatin1Char('/') : path);
        if (jsonWanted())
            entries->append(QJsonObject{
                {QStringLiteral("id"), child.itemId},
                {QStringLiteral("name"), child.name},
                {QStringLiteral("path"),
                 base.isEmpty() ? WalletPath::escape(child.name)
                                : base + QLatin1Char('/') + WalletPath::escape(child.name)},
                {QStringLiteral("folder"), child.folder}});
        if (recursive && child.folder)
            list(db, child.itemId, path + QLatin1Char('/'), true, lines, entries);
    }
}
