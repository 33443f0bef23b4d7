#pragma once

#include "fieldrecord.h"
#include "itemrecord.h"

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QString>

// Writes the open wallet as KeePassXC CSV: every item one row, its folder
// path as the group below "Root", its first user name, password, web page
// and one-time-password key (as a key URI) in their columns, its first note
// as it is in Notes, and every other field as "Label: value" lines (dates as
// yyyy-mm-dd, a value's further lines indented by two spaces) after the
// marker line that Kelvaron's import recognises; the item's times in ISO
// 8601, UTC; and a row with only its group for every empty folder.
class KeepassxcExport
{
public:
    static QByteArray build();
    // Writes the file as ExportFile does.
    static bool writeFile(const QString& path);

private:
    // Every live folder's group ("Root/A/B"), by its id.
    static QHash<QString, QString> groupPaths(const QList<ItemRecord>& items);
    static QByteArray itemRow(const ItemRecord& item, const QString& group,
                              const QList<FieldRecord>& fields);
};
