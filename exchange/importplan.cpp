/*
 * Collects the entries, empty folders and problems of one import. Entries beyond the depth or
 * address limits are turned into problems, which makes canBeWritten false. The flat folder list
 * the writer creates in order is rebuilt later from the stored paths. Problem texts are numbered
 * as lines or items, according to m_places.
 */
#include "importplan.h"

#include <QCoreApplication>
#include <QHash>
#include <QPair>

ImportPlan ImportPlan::refused(const QString& why)
{
    ImportPlan plan;
    plan.refusal = why;
    return plan;
}

bool ImportPlan::withinDepth(int line, const QStringList& path)
{
    // A path of exactly MaxFolderDepth names is still accepted; a path of 65 names becomes a
    // problem.
    if (path.size() <= MaxFolderDepth)
        return true;
    addProblem(line, QCoreApplication::translate(
                         "", "its folder is %1 levels deep; at most %2 levels can be imported")
                         .arg(path.size())
                         .arg(MaxFolderDepth));
    return false;
}

void ImportPlan::addFolder(int line, const QStringList& path)
{
    if (withinDepth(line, path))
        emptyFolders.append(path);
}

void ImportPlan::add(const Entry& entry)
{
    if (!withinDepth(entry.line, entry.folderPath))
        return;
    int addresses = 0;
    // Only fields whose code is LINK count; fields on named labels have an empty code and are not
    // counted.
    for (const Field& field : entry.fields)
        addresses += field.code == QLatin1String("LINK") ? 1 : 0;
    if (addresses > MaxAddresses) {
        addProblem(entry.line,
                   QCoreApplication::translate(
                       "", "it has %1 web addresses; at most %2 can be imported per entry")
                       .arg(addresses)
                       .arg(MaxAddresses));
        return;
    }
    entries.append(entry);
}

void ImportPlan::addProblem(int line, const QString& text)
{
    const QString place = m_places == Places::Items
                              ? QCoreApplication::translate("", "Item %1: %2")
                              : QCoreApplication::translate("", "Line %1: %2");
    problems.append({line, place.arg(line).arg(text)});
}

ImportPlan::FolderTree ImportPlan::folderTree() const
{
    FolderTree tree;
    // A folder is known by its parent's index and its name.
    QHash<QPair<int, QString>, int> known;
    // Walks the path level by level and creates each folder not yet seen. A parent is appended
    // before its child, so parents always come before children in tree.folders. An empty path
    // returns -1, the top.
    const auto folderOf = [&](const QStringList& path) {
        int at = -1;
        for (const QString& name : path) {
            // The key includes the parent's index, so the same name under two parents stays two
            // folders: ["A","X"] and ["B","X"] give A=0, X=1 under 0, B=2 and X=3 under 2.
            const QPair<int, QString> key(at, name);
            auto found = known.constFind(key);
            if (found == known.constEnd()) {
                tree.folders.append({at, name});
                found = known.insert(key, tree.folders.size() - 1);
            }
            at = found.value();
        }
        return at;
    };
    tree.entryFolder.reserve(entries.size());
    for (const Entry& entry : entries)
        tree.entryFolder.append(folderOf(entry.folderPath));
    // Empty folders are walked after the entries, so one that also lies on an entry's path is
    // found rather than made twice.
    for (const QStringList& path : emptyFolders)
        folderOf(path);
    return tree;
}

int ImportPlan::fieldCount() const
{
    int count = 0;
    for (const Entry& entry : entries)
        count += entry.fields.size();
    return count;
}

void ImportPlan::noteAttachments()
{
    if (attachments.isEmpty())
        return;
    constexpr int Named = 20;
    QStringList names;
    for (const Attachment& attachment : attachments.mid(0, Named))
        names.append(attachment.entryTitle.isEmpty()
                         ? attachment.name
                         : attachment.entryTitle + QStringLiteral(": ") + attachment.name);
    if (attachments.size() > Named)
        names.append(QStringLiteral("..."));
    leftOut.append(QCoreApplication::translate(
                       "", "Attached files: %1 (%2). A wallet cannot keep them; Kelvaron offers "
                           "to save them into a folder of your choice.")
                       .arg(attachments.size())
                       .arg(names.join(QStringLiteral(", "))));
}
