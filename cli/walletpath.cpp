/*
 * Resolves command-line paths to wallet ids and turns ids back into paths. split breaks the text
 * into unescaped names. find either checks an "@id" directly or passes the names to findNames,
 * which walks down from RootItemId one child at a time. findItem and findNewPlace add checks on
 * top of find's or findNames's result. Every result is a Found: an id when ok(), otherwise an exit
 * code and a message.
 */
#include "walletpath.h"

#include "exitcode.h"
#include "walletdatabase.h"

#include <algorithm>
#include <QSet>

QStringList WalletPath::split(const QString& text, QString* problem)
{
    QStringList names;
    QString name;
    bool escaped = false;
    // Only one leading "/" is dropped, so "/a/b" and "a/b" give the same names, and "/" or ""
    // gives no names at all, which findNames treats as the root.
    const QString body = text.startsWith(QLatin1Char('/')) ? text.mid(1) : text;
    for (const QChar c : body) {
        if (escaped) {
            // Only "\/" and "\\" are escapes; "\n", for example, is refused rather than read as
            // "n".
            if (c != QLatin1Char('/') && c != QLatin1Char('\\')) {
                *problem = tr("\"%1\": a backslash may only come before \"/\" or \"\\\"").arg(text);
                return {};
            }
            name.append(c);
            escaped = false;
        } else if (c == QLatin1Char('\\')) {
            escaped = true;
        } else if (c == QLatin1Char('/')) {
            names.append(name);
            name.clear();
        } else {
            name.append(c);
        }
    }
    if (escaped) {
        *problem = tr("\"%1\" ends with a lone backslash").arg(text);
        return {};
    }
    // An empty body yields an empty list, the root; otherwise the last name is kept even when
    // empty, so "a/" first gives ["a", ""].
    if (!name.isEmpty() || !names.isEmpty())
        names.append(name);
    // A trailing "/" marks a folder, as ls writes it.
    if (names.size() > 1 && names.last().isEmpty())
        names.removeLast();
    // Any empty name left here comes from "//", such as "a//b" giving ["a", "", "b"], or from a
    // body of only "/", such as "//".
    if (names.contains(QString())) {
        *problem = tr("\"%1\" holds an empty name").arg(text);
        return {};
    }
    return names;
}

QString WalletPath::escape(const QString& name)
{
    // Backslashes are doubled before slashes are escaped, so the backslash added before a "/" is
    // not doubled again: "a/b\c" becomes "a\/b\\c", which split reads back as one name.
    QString escaped = name;
    escaped.replace(QLatin1Char('\\'), QLatin1String("\\\\"));
    escaped.replace(QLatin1Char('/'), QLatin1String("\\/"));
    return escaped;
}

QString WalletPath::pathOf(WalletDatabase* db, const QString& itemId)
{
    QStringList names;
    QSet<QString> visited;
    QString id = itemId;
    while (id != RootItemId) {
        // The visited set ends a loop in the parent chain. An id that is empty, revisited or not
        // live ends the walk with a null string.
        if (id.isEmpty() || visited.contains(id) || !db->isLiveItem(id))
            return {};
        visited.insert(id);
        names.prepend(escape(db->getItem(id).name));
        id = db->getParentId(id);
    }
    // The root gives an empty but non-null string, so callers can use isNull() to tell "not found"
    // from the root.
    return names.isEmpty() ? QStringLiteral("") : names.join(QLatin1Char('/'));
}

WalletPath::Found WalletPath::find(WalletDatabase* db, const QString& text)
{
    if (text.startsWith(QLatin1Char('@'))) {
        const QString id = text.mid(1);
        // pathOf is used only as a check: the id must be live and its parents must lead to the
        // root.
        if (pathOf(db, id).isNull())
            return refused(ExitCode::NotFound, tr("no item or folder has the id %1").arg(id));
        return Found{id, ExitCode::Ok, {}};
    }
    QString problem;
    const QStringList names = split(text, &problem);
    if (!problem.isEmpty())
        return refused(ExitCode::Usage, problem);
    return findNames(db, names);
}

WalletPath::Found WalletPath::findItem(WalletDatabase* db, const QString& text)
{
    const Found found = find(db, text);
    // The folder check runs only on a successful lookup, so find's own refusal passes through
    // unchanged.
    if (found.ok() && db->getItem(found.itemId).folder)
        return refused(ExitCode::Usage, tr("\"%1\" is a folder, not an item").arg(text));
    return found;
}

WalletPath::Found WalletPath::findNewPlace(WalletDatabase* db, const QString& text, QString* name)
{
    QString problem;
    QStringList names = split(text, &problem);
    if (!problem.isEmpty())
        return refused(ExitCode::Usage, problem);
    // The root ("/" or "") and "@id" name no new entry, because there is no name to take.
    if (names.isEmpty() || text.startsWith(QLatin1Char('@')))
        return refused(ExitCode::Usage, tr("\"%1\" does not name a new entry").arg(text));
    *name = names.takeLast();
    const Found parent = findNames(db, names);
    if (!parent.ok())
        return parent;
    if (!db->getItem(parent.itemId).folder)
        return refused(ExitCode::Usage,
                       tr("\"%1\" is an item, not a folder").arg(names.join(QLatin1Char('/'))));
    if (nameTaken(db, parent.itemId, *name))
        return refused(ExitCode::Refused, tr("\"%1\" exists already").arg(text));
    return parent;
}

bool WalletPath::nameTaken(WalletDatabase* db, const QString& folderId, const QString& name,
                           const QString& exceptId)
{
    const QList<ItemRecord> children = db->listChildren(folderId);
    // With exceptId, one entry is left out of the match, so an entry can keep its own name.
    return std::any_of(children.begin(), children.end(), [&](const ItemRecord& child) {
        return child.name == name && child.itemId != exceptId;
    });
}

WalletPath::Found WalletPath::findNames(WalletDatabase* db, const QStringList& names)
{
    Found found{RootItemId, ExitCode::Ok, {}};
    // The loop stops at the first refusal, and that refusal is what is returned; an empty list
    // returns the root.
    for (int i = 0; i < names.size() && found.ok(); ++i)
        found = child(db, found.itemId, names.at(i), names.mid(0, i + 1));
    return found;
}

WalletPath::Found WalletPath::child(WalletDatabase* db, const QString& parentId,
                                    const QString& name, const QStringList& namesSoFar)
{
    QStringList ids;
    // Every child with the name is collected in "@id" form, so an ambiguous name can list ids that
    // find accepts.
    for (const ItemRecord& record : db->listChildren(parentId)) {
        if (record.name == name)
            ids.append(QLatin1Char('@') + record.itemId);
    }
    QStringList escaped;
    for (const QString& each : namesSoFar)
        escaped.append(escape(each));
    // The message shows the path only up to the failing name, escaped as the command line writes
    // it.
    const QString path = escaped.join(QLatin1Char('/'));
    if (ids.isEmpty())
        return refused(ExitCode::NotFound, tr("\"%1\" is not in the wallet").arg(path));
    if (ids.size() > 1)
        return refused(ExitCode::NotFound, tr("\"%1\" names %2 entries: use one of %3")
                                               .arg(path)
                                               .arg(ids.size())
                                               .arg(ids.join(QStringLiteral(", "))));
    // mid(1) strips the "@" added above.
    return Found{ids.first().mid(1), ExitCode::Ok, {}};
}

WalletPath::Found WalletPath::refused(int code, const QString& problem)
{
    // An empty itemId is what makes ok() false.
    return Found{{}, code, problem};
}
