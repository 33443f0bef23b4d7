/*
 * Manages the sync file and the conflicted copies of it in one folder. publish copies a local file
 * into a temporary file in the folder and renames it over the sync file. It first clears temporary
 * files of that name pattern older than a day, and can be stopped by a callback just before the
 * rename. conflictedCopies finds copies by file-name pattern, and moveAway moves one into another
 * folder under a free name.
 */
#include "syncfolder.h"

#include "leftovers.h"
#include "privatefilewriter.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

// The sync file's name inside the folder; isConflictedCopy's pattern is built around the same base
// name.
const QString SyncFolder::SyncFileName = QStringLiteral("kelvaron-sync.dat");

namespace {

// The name of the sync file while it is written: prefix, random, suffix.
const QString TemporaryPrefix = QStringLiteral(".kelvaron-sync-");
// publish writes under this prefix and suffix, and the leftover sweep removes files matching
// prefix*suffix.
const QString TemporarySuffix = QStringLiteral(".tmp");

bool notWritten(QString* problem)
{
    *problem = QCoreApplication::translate("", "the sync folder cannot be written (is the disk "
                                               "full, or the folder read-only?)");
    return false;
}

} // namespace

SyncFolder::SyncFolder(const QString& path) : m_path(path) {}

QString SyncFolder::syncFilePath() const
{
    return QDir(m_path).filePath(SyncFileName);
}

bool SyncFolder::isThere() const
{
    // An empty path counts as not there, whatever the current directory is.
    return !m_path.isEmpty() && QFileInfo(m_path).isDir();
}

bool SyncFolder::isConflictedCopy(const QString& fileName)
{
    // Built once. It matches, for example, "kelvaron-sync.sync-conflict-x.dat", "kelvaron-sync
    // (conflicted copy).dat" and "kelvaron-sync (a conflicted copy b).dat", but never
    // "kelvaron-sync.dat" itself.
    static const QRegularExpression pattern(
        QStringLiteral("^kelvaron-sync(?:\\.sync-conflict-.+|"
                       " \\((?:.+ )?conflicted copy(?: .*)?\\))\\.dat$"));
    return pattern.match(fileName).hasMatch();
}

QStringList SyncFolder::conflictedCopies() const
{
    QStringList copies;
    const QDir folder(m_path);
    // Hidden files are listed too; sorting by name fixes the order in which copies are merged.
    for (const QString& name : folder.entryList(QDir::Files | QDir::Hidden, QDir::Name))
        if (isConflictedCopy(name))
            copies.append(folder.filePath(name));
    return copies;
}

bool SyncFolder::publish(const QString& sourcePath, QString* problem,
                         const std::function<bool()>& beforeRename) const
{
    // What a publication killed midway left behind; a day old, it cannot be
    // one still being written (here or on a computer the service mirrors).
    removeLeftoversBefore(m_path, TemporaryPrefix + QStringLiteral("*") + TemporarySuffix,
                          QDateTime::currentDateTime().addDays(-1));
    QFile source(sourcePath);
    PrivateFileWriter writer(m_path, TemporaryPrefix, TemporarySuffix);
    // Failing to open either side reports the same folder problem, since the message only tells
    // the user to check the folder.
    if (!source.open(QIODevice::ReadOnly) || !writer.open())
        return notWritten(problem);
    while (!source.atEnd()) {
        // Copies in 1 MiB pieces; an empty read before atEnd means a read error, not the end.
        const QByteArray chunk = source.read(1 << 20);
        if (chunk.isEmpty() || writer.device()->write(chunk) != chunk.size())
            return notWritten(problem);
    }
    // Flushes the written bytes to the file before beforeRename runs, so the callback sees every
    // byte written; a device that is not a file fails here.
    auto* file = qobject_cast<QFileDevice*>(writer.device());
    if (!file || !file->flush())
        return notWritten(problem);
    // When the callback refuses, problem is left for the callback to set, and the sync file is not
    // replaced.
    if (beforeRename && !beforeRename())
        return false;
    return writer.commit(syncFilePath(), PrivateFileWriter::Commit::Replace) || notWritten(problem);
}

bool SyncFolder::moveAway(const QString& copyPath, const QString& target)
{
    const QFileInfo copy(copyPath);
    QString destination = QDir(target).filePath(copy.fileName());
    // Tries "name-2.ext", then "name-3.ext" and so on; for example "kelvaron-sync (conflicted
    // copy).dat" becomes "kelvaron-sync (conflicted copy)-2.dat" when the plain name is taken.
    for (int number = 2; QFileInfo::exists(destination); ++number)
        destination = QDir(target).filePath(
            QStringLiteral("%1-%2.%3").arg(copy.completeBaseName()).arg(number).arg(copy.suffix()));
    // rename cannot cross file systems, which is why the copy fallback follows.
    if (QFile::rename(copyPath, destination))
        return true;
    // Another file system: copied, then the copy in the sync folder removed.
    return QFile::copy(copyPath, destination) &&
           QFile::setPermissions(destination, QFile::ReadOwner | QFile::WriteOwner) &&
           QFile::remove(copyPath);
}
