#pragma once

#include <functional>
#include <QByteArray>
#include <QDateTime>
#include <QString>

// Writes an export (every secret in plain text) so that it is complete or
// absent: readable by its owner only, under a temporary name until every
// byte is on the disk.
class ExportFile
{
public:
    // Writes what build makes at path; false, with nothing left behind,
    // when it could not be written. The folder is remembered before a byte
    // is written, so that a temporary file a kill leaves there is removed at
    // the next start.
    static bool write(const QString& path, const std::function<QByteArray()>& build);
    // Removes the temporary files that exports killed before startedAt left
    // in the folder of the last export.
    static void removeStaleLeftovers(const QDateTime& startedAt);
};
