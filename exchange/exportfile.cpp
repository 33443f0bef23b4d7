/*
 * Writes an export through a private temporary file in the target's folder and records that folder
 * in QSettings, so that a later start can sweep away temporary files a killed export left there.
 */
#include "exportfile.h"

#include "leftovers.h"
#include "privatefilewriter.h"

#include <QFileInfo>
#include <QSettings>

namespace {

// The folder of the last export, and the start of its temporary files' names.
const QString ExportFolderKey = QStringLiteral("General/exportfolder");
const QString LeftoverPrefix = QStringLiteral(".kelvaron-export-");

} // namespace

bool ExportFile::write(const QString& path, const std::function<QByteArray()>& build)
{
    const QString folder = QFileInfo(path).absolutePath();
    QSettings().setValue(ExportFolderKey, folder);
    // The temporary file lives beside path and is named with LeftoverPrefix, which is what
    // removeStaleLeftovers matches with its wildcard.
    PrivateFileWriter partial(folder, LeftoverPrefix, QString());
    if (!partial.open())
        return false;
    // When fewer bytes are written than were built, && skips the commit, so the partial file is
    // never renamed onto path.
    const QByteArray bytes = build();
    return partial.device()->write(bytes) == bytes.size() &&
           partial.commit(path, PrivateFileWriter::Commit::Replace);
}

void ExportFile::removeStaleLeftovers(const QDateTime& startedAt)
{
    removeLeftoversBefore(QSettings().value(ExportFolderKey).toString(),
                          LeftoverPrefix + QStringLiteral("*"), startedAt);
}
