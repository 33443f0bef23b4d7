#include "keepassxcexport.h"

#include "csv.h"
#include "csvformats.h"
#include "exportfile.h"
#include "formatfieldvalue.h"
#include "otpkey.h"
#include "rowreader.h"
#include "walletdatabase.h"

#include <QDateTime>
#include <QHash>
#include <QSet>

namespace {

// "Label: value", the value's further lines indented so that they read as
// its continuation.
QString noteLine(const FieldRecord& field)
{
    QString value = portableFieldValue(field);
    value.replace(QLatin1Char('\n'), QLatin1String("\n  "));
    return field.label.labelName + QLatin1String(": ") + value;
}

// The TOTP column holds a key URI, as KeePassXC writes it: a key URI goes
// as it is, a bare or Steam secret becomes one named after the item, and a
// value that is no key goes as it is.
const QString OtpColumn = QStringLiteral("TOTP");

QString keyUri(const FieldRecord& field, const ItemRecord& item)
{
    QString problem;
    const OtpKey key = OtpKey::parse(field.value, &problem);
    const bool isUri =
        field.value.trimmed().startsWith(QLatin1String("otpauth:"), Qt::CaseInsensitive);
    return key.isValid() && !isUri ? key.toUri(item.name) : field.value;
}

} // namespace

QByteArray KeepassxcExport::build()
{
    WalletDatabase* db = WalletDatabase::instance();
    const QList<ItemRecord> items = db->listLiveItems(WalletDatabase::ItemTimes::Read);
    const QHash<QString, QString> groups = groupPaths(items);
    QSet<QString> parents;
    for (const ItemRecord& item : items)
        parents.insert(item.parentId);
    // One read of every field, in each item's order.
    QHash<QString, QList<FieldRecord>> fieldsOf;
    for (const auto& field : db->listLiveFields())
        fieldsOf[field.first].append(field.second);

    QByteArray out = Csv::line(CsvFormats::KeePassXCHeader);
    for (const ItemRecord& item : items) {
        if (item.itemId == RootItemId)
            continue;
        if (item.folder) {
            // KeePassXC takes a row with only its group as an empty group.
            if (!parents.contains(item.itemId))
                out +=
                    Csv::line({groups.value(item.itemId), QString(), QString(), QString(),
                               QString(), QString(), QString(), QString(), QString(), QString()});
            continue;
        }
        out += itemRow(item, groups.value(item.parentId), fieldsOf.value(item.itemId));
    }
    return out;
}

QHash<QString, QString> KeepassxcExport::groupPaths(const QList<ItemRecord>& items)
{
    // A folder's group is its parent's and its own name; of two folders of
    // one name in one place, the second becomes "Name (2)", so that they do
    // not become one group.
    QHash<QString, QString> paths{{RootItemId, QStringLiteral("Root")}};
    QHash<QString, QSet<QString>> taken;
    QList<ItemRecord> pending;
    for (const ItemRecord& item : items) {
        if (item.folder && item.itemId != RootItemId)
            pending.append(item);
    }
    // Parents come before their children whatever the order of the list.
    while (!pending.isEmpty()) {
        QList<ItemRecord> later;
        for (const ItemRecord& folder : pending) {
            if (!paths.contains(folder.parentId)) {
                later.append(folder);
                continue;
            }
            QSet<QString>& names = taken[folder.parentId];
            QString name = folder.name;
            for (int number = 2; names.contains(name); ++number)
                name = QStringLiteral("%1 (%2)").arg(folder.name).arg(number);
            names.insert(name);
            paths.insert(folder.itemId, paths.value(folder.parentId) + QLatin1Char('/') + name);
        }
        if (later.size() == pending.size())
            break; // folders whose parent is gone have no group
        pending = later;
    }
    return paths;
}

QByteArray KeepassxcExport::itemRow(const ItemRecord& item, const QString& group,
                                    const QList<FieldRecord>& fields)
{
    QHash<QString, QString> columns; // the first field of a type that has a column
    QStringList others;
    for (const FieldRecord& field : fields) {
        const QString column = isOtpField(field) ? OtpColumn : field.type;
        const bool hasColumn = column == QLatin1String("USER") || column == QLatin1String("PASS") ||
                               column == QLatin1String("LINK") || column == QLatin1String("NOTE") ||
                               column == OtpColumn;
        if (hasColumn && !columns.contains(column))
            columns.insert(column, isOtpField(field) ? keyUri(field, item) : field.value);
        else
            others.append(noteLine(field));
    }
    QString notes = columns.value(QStringLiteral("NOTE"));
    if (!others.isEmpty()) {
        const QString fieldLines =
            CsvFormats::FieldsMarker + QLatin1Char('\n') + others.join(QLatin1Char('\n'));
        notes = notes.isEmpty() ? fieldLines : notes + QLatin1Char('\n') + fieldLines;
    }
    return Csv::line({group, item.name, columns.value(QStringLiteral("USER")),
                      columns.value(QStringLiteral("PASS")), columns.value(QStringLiteral("LINK")),
                      notes, columns.value(OtpColumn), QStringLiteral("0"),
                      isoTimestamp(item.changeTimestamp), isoTimestamp(item.createTimestamp)});
}

bool KeepassxcExport::writeFile(const QString& path)
{
    return ExportFile::write(path, [] { return build(); });
}
