#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QString>

// Writes the open wallet as KeePassXC CSV: every item one row, its folder
// path as the group below "Root", its first user name, password and web page
// in their columns, and every other field as "Label: value" lines in the
// notes (a value's further lines indented by two spaces). Folders without
// items have no row; the times are left empty, which KeePassXC accepts.
class KeepassxcExport
{
public:
    static QByteArray build();
    // Writes the file as ExportFile does.
    static bool writeFile(const QString& path);
};
