/*
 * Builds Kelvaron's own JSON export from the wallet singleton. Live items are indexed by id so
 * that each item's folder path can be rebuilt. Live fields are grouped by item in the order they
 * are listed. Folders and entries then go into separate arrays, under a format name and a version.
 */
#include "jsonexport.h"

#include "formatfieldvalue.h"
#include "rowreader.h"
#include "walletdatabase.h"

#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace {

QJsonArray fieldArray(const QList<FieldRecord>& fields)
{
    QJsonArray array;
    for (const FieldRecord& field : fields)
        array.append(QJsonObject{{QStringLiteral("label"), field.label.labelName},
                                 {QStringLiteral("code"), field.type},
                                 {QStringLiteral("type"), field.label.valueType},
                                 {QStringLiteral("value"), portableFieldValue(field)}});
    return array;
}

} // namespace

QByteArray JsonExport::build()
{
    WalletDatabase* db = WalletDatabase::instance();
    const QList<ItemRecord> items = db->listLiveItems(WalletDatabase::ItemTimes::Read);
    QHash<QString, ItemRecord> byId;
    for (const ItemRecord& item : items)
        byId.insert(item.itemId, item);
    const auto pathOf = [&byId](const ItemRecord& item) {
        QStringList names{item.name};
        // The walk stops at the root or at a parent that is not among the live items, so the path
        // holds only names below the root: an item in folder B inside folder A gives ["A", "B",
        // name].
        for (QString id = item.parentId; byId.contains(id) && id != RootItemId;
             id = byId.value(id).parentId)
            names.prepend(byId.value(id).name);
        return names;
    };
    QHash<QString, QList<FieldRecord>> fieldsOf;
    for (const auto& field : db->listLiveFields())
        fieldsOf[field.first].append(field.second);
    QJsonArray folders;
    QJsonArray entries;
    for (const ItemRecord& item : items) {
        // The root itself is never written; its children's paths start below it.
        if (item.itemId == RootItemId)
            continue;
        QJsonObject object{{QStringLiteral("id"), item.itemId},
                           {QStringLiteral("path"), QJsonArray::fromStringList(pathOf(item))},
                           {QStringLiteral("icon"), item.icon},
                           {QStringLiteral("created"), isoTimestamp(item.createTimestamp)},
                           {QStringLiteral("modified"), isoTimestamp(item.changeTimestamp)}};
        // A folder's object gets no fields key, even when fields are stored for it.
        if (item.folder) {
            folders.append(object);
            continue;
        }
        object.insert(QStringLiteral("fields"), fieldArray(fieldsOf.value(item.itemId)));
        entries.append(object);
    }
    const QJsonObject document{{QStringLiteral("format"), QStringLiteral("kelvaron-export")},
                               {QStringLiteral("version"), 1},
                               {QStringLiteral("folders"), folders},
                               {QStringLiteral("items"), entries}};
    return QJsonDocument(document).toJson(QJsonDocument::Indented);
}
