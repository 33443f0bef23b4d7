#include "keepassxcexport.h"

#include "csv.h"
#include "csvformats.h"
#include "exportfile.h"
#include "formatfieldvalue.h"
#include "otpkey.h"
#include "walletdatabase.h"

#include <QDateTime>
#include <QHash>

namespace {

// "Label: value", the value's further lines indented so that they read as
// its continuation.
QString noteLine(const FieldRecord& field)
{
    QString value = field.value;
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
    const QList<ItemRecord> items = db->listLiveItems();
    QHash<QString, ItemRecord> byId;
    for (const ItemRecord& item : items)
        byId.insert(item.itemId, item);
    const auto groupOf = [&byId](const ItemRecord& item) {
        QStringList path;
        for (QString id = item.parentId; byId.contains(id) && id != RootItemId;
             id = byId.value(id).parentId)
            path.prepend(byId.value(id).name);
        path.prepend(QStringLiteral("Root"));
        return path.join(QLatin1Char('/'));
    };
    // One read of every field, in each item's order.
    QHash<QString, QList<FieldRecord>> fieldsOf;
    for (const auto& field : db->listLiveFields())
        fieldsOf[field.first].append(field.second);
    QByteArray out = Csv::line(CsvFormats::KeePassXCHeader);
    for (const ItemRecord& item : items) {
        if (item.folder || item.itemId == RootItemId)
            continue;
        QHash<QString, QString> columns; // the first field of a type that has a column
        QStringList notes;
        for (const FieldRecord& field : fieldsOf.value(item.itemId)) {
            const bool hasColumn = field.type == QLatin1String("USER") ||
                                   field.type == QLatin1String("PASS") ||
                                   field.type == QLatin1String("LINK") || isOtpField(field);
            const QString column = isOtpField(field) ? OtpColumn : field.type;
            if (hasColumn && !columns.contains(column))
                columns.insert(column, isOtpField(field) ? keyUri(field, item) : field.value);
            else
                notes.append(noteLine(field));
        }
        out += Csv::line({groupOf(item), item.name, columns.value("USER"), columns.value("PASS"),
                          columns.value("LINK"), notes.join(QLatin1Char('\n')),
                          columns.value(OtpColumn), QStringLiteral("0"), QString(), QString()});
    }
    return out;
}

bool KeepassxcExport::writeFile(const QString& path)
{
    return ExportFile::write(path, [] { return build(); });
}
