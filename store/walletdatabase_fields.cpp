// Field operations of WalletDatabase: the ordered, enciphered fields of an item.
#include "randomstring.h"
#include "rowreader.h"
#include "walletdatabase.h"

#include <QDebug>
#include <QHash>
#include <QSet>
#include <QSqlQuery>
#include <QVariant>

namespace {

// Type code of password fields; keepPreviousPassword acts only when the replaced field has this
// type.
const QString PasswordType = QStringLiteral("PASS");
// Type code of previous-password fields; the SQL in keepPreviousPassword and
// hasPreviousPasswordField spells it out literally, so those texts must change with it.
const QString PreviousPasswordType = QStringLiteral("OLDP");

} // namespace

// Shared by insertField and addItemWithFields; addItemWithFields prepares it once and rebinds only
// the per-field placeholders for each field.
const QString WalletDatabase::InsertFieldSql =
    QStringLiteral("INSERT INTO kelvaron_fields (item_id, field_id, type, value, "
                   "change_timestamp, sort_weight )  VALUES (:itemIdValue,:fieldIdValue,"
                   ":typeValue,:valueValue,:changeValue, :sortValue ) ");

// The value is deciphered under a place built from the row's item id, field id and type, the same
// three that insertField and updateFieldValue encipher under. The label comes through the caller's
// hash, so a loop over many rows reads each type's label once.
FieldRecord WalletDatabase::fieldFromRow(const RowReader& row, QHash<QString, LabelRecord>* labels,
                                         bool* deciphered)
{
    FieldRecord record;
    record.fieldId = row.text(QStringLiteral("field_id"));
    record.type = row.text(QStringLiteral("type"));
    record.value = decrypt(
        row.bytes(QStringLiteral("value")),
        fieldPlace(row.text(QStringLiteral("item_id")), record.fieldId, record.type), deciphered);
    record.changeTimestamp = row.timestamp(QStringLiteral("change_timestamp"));
    record.label = cachedLabel(record.type, labels);
    return record;
}

// On a miss the label is read with getLabel and stored, and insert hands back the iterator to the
// new entry, so both paths end at one dereference. Each caller keeps its own hash, so the cache
// lasts only for that call.
LabelRecord WalletDatabase::cachedLabel(const QString& type, QHash<QString, LabelRecord>* labels)
{
    auto known = labels->constFind(type);
    if (known == labels->constEnd())
        known = labels->insert(type, getLabel(type));
    return *known;
}

FieldRecord WalletDatabase::getField(const QString& itemId, const QString& fieldId)
{
    // Only a live field of a live item: a deleted one can be neither shown
    // nor edited.
    QSqlQuery query;
    // The subquery restricts the result to fields whose item is not deleted. A deleted field, or a
    // live field under a deleted item, gives no row, so the default record with an empty fieldId
    // is returned.
    query.prepare(QStringLiteral(
        "SELECT * FROM kelvaron_fields WHERE item_id=:itemId AND field_id=:fieldId "
        "AND deleted='0' AND item_id IN (SELECT item_id FROM kelvaron_items WHERE deleted=0) ;"));
    query.bindValue(QStringLiteral(":itemId"), itemId);
    query.bindValue(QStringLiteral(":fieldId"), fieldId);
    // A throwaway hash, since only one row is read.
    QHash<QString, LabelRecord> labels;
    if (query.exec() && query.next())
        return fieldFromRow(RowReader(query), &labels);
    return {};
}

QList<FieldRecord> WalletDatabase::listFields(const QString& itemId, QStringList* unreadable)
{
    // One select of whole rows in sort order, and each label read once.
    QList<FieldRecord> fields;
    QHash<QString, LabelRecord> labels;
    QSqlQuery query;
    query.setForwardOnly(true);
    // Unlike getField, the item's own deleted flag is not checked here. The order by sort_weight
    // is the order in which fields are shown.
    query.prepare(QStringLiteral("SELECT * FROM kelvaron_fields WHERE item_id=:itemId "
                                 "AND deleted='0' ORDER BY sort_weight;"));
    query.bindValue(QStringLiteral(":itemId"), itemId);
    query.exec();
    // One reader is built before the loop and used for every row of the query.
    const RowReader row(query);
    while (query.next()) {
        // Reset for each row, so each field is judged on its own. A field that fails to decipher
        // is still appended, and only its id goes to unreadable, when a list is given.
        bool deciphered = true;
        fields.append(fieldFromRow(row, &labels, &deciphered));
        if (!deciphered && unreadable)
            unreadable->append(fields.last().fieldId);
    }
    return fields;
}

QList<QPair<QString, FieldRecord>> WalletDatabase::listLiveFields()
{
    // Only the columns a whole-wallet reader needs: no times are parsed, and
    // each label is read once.
    QList<QPair<QString, FieldRecord>> fields;
    QHash<QString, LabelRecord> labels;
    QSqlQuery query;
    query.setForwardOnly(true);
    // Ordered by item and then weight, so each item's fields arrive together and in display order.
    // Columns are read by position below, so the select's column order must stay as it is.
    query.exec(QStringLiteral("SELECT item_id, field_id, type, value FROM kelvaron_fields WHERE "
                              "deleted='0' ORDER BY item_id, sort_weight ;"));
    while (query.next()) {
        FieldRecord record;
        const QString itemId = query.value(0).toString();
        record.fieldId = query.value(1).toString();
        record.type = query.value(2).toString();
        record.value =
            decrypt(query.value(3).toByteArray(), fieldPlace(itemId, record.fieldId, record.type));
        record.label = cachedLabel(record.type, &labels);
        fields.append({itemId, record});
    }
    return fields;
}

WalletDatabase::LivePage
WalletDatabase::readLivePage(const QString& afterId, int limit,
                             const std::function<bool(const LabelRecord&)>& wanted, ItemNames names)
{
    // Items come in id order after afterId, at most limit of them. Fields come only for those
    // items, and a field goes to page.fields when it deciphers and to page.unreadable when it does
    // not.
    LivePage page;
    // A null text would be bound as NULL, which no id follows.
    const QString after = afterId.isNull() ? QStringLiteral("") : afterId;
    QSqlQuery items;
    items.setForwardOnly(true);
    // Any prepare or exec failure returns the page as filled so far. Here that is empty.
    if (!prepareBound(
            items,
            QStringLiteral("SELECT item_id, parent_id, name, icon, folder FROM "
                           "kelvaron_items WHERE deleted=0 AND item_id > :afterValue "
                           "ORDER BY item_id LIMIT :limitValue ;"),
            {{QStringLiteral(":afterValue"), after}, {QStringLiteral(":limitValue"), limit}}) ||
        !items.exec())
        return page;
    QSet<QString> live;
    while (items.next()) {
        // With ItemNames::Read the names are deciphered. Otherwise only the id is kept, which
        // skips that work.
        if (names == ItemNames::Read) {
            page.items.append(liveItemFromQuery(items));
        } else {
            ItemRecord item;
            item.itemId = items.value(0).toString();
            page.items.append(item);
        }
        live.insert(page.items.constLast().itemId);
    }
    // No items means no id range, so no fields are read.
    if (page.items.isEmpty())
        return page;
    // The fields of the page's items: those of a deleted item in the same
    // range of ids are passed over.
    QSqlQuery fields;
    fields.setForwardOnly(true);
    // The range (after, last item's id] covers every item of the page. It can also cover deleted
    // items between them. Example: live ids a and c with b deleted gives a page of a and c, and
    // b's fields fall in the range but are skipped through the live set.
    if (!prepareBound(fields,
                      QStringLiteral("SELECT item_id, field_id, type, value, change_timestamp "
                                     "FROM kelvaron_fields WHERE deleted='0' AND item_id > "
                                     ":afterValue AND item_id <= :lastValue ORDER BY item_id, "
                                     "sort_weight ;"),
                      {{QStringLiteral(":afterValue"), after},
                       {QStringLiteral(":lastValue"), page.items.constLast().itemId}}) ||
        !fields.exec())
        return page;
    QHash<QString, LabelRecord> labels;
    // Columns by place: most rows are passed over, and a row reader would
    // look the layout up again for each.
    while (fields.next()) {
        const QString itemId = fields.value(0).toString();
        FieldRecord record;
        record.type = fields.value(2).toString();
        // The label is read before the filter, and deciphering comes only after it. A field that
        // is unwanted or belongs to a deleted item is never deciphered.
        record.label = cachedLabel(record.type, &labels);
        if (!live.contains(itemId) || !wanted(record.label))
            continue;
        record.fieldId = fields.value(1).toString();
        bool ok = false;
        record.value = decrypt(fields.value(3).toByteArray(),
                               fieldPlace(itemId, record.fieldId, record.type), &ok);
        record.changeTimestamp = parseTimestamp(fields.value(4).toString());
        (ok ? page.fields : page.unreadable).append({itemId, record});
    }
    return page;
}

bool WalletDatabase::saveField(const QString& type, const QString& value, const QString& itemId,
                               const QString& fieldId)
{
    // An empty fieldId means a new field of the given type. Otherwise the value of an existing
    // field is replaced, and type is then not used, since the old field's type is kept.
    const bool updating = !fieldId.isEmpty();
    // Read outside the write, to compare values and to know the old type and value for
    // keepPreviousPassword.
    const FieldRecord old = updating ? getField(itemId, fieldId) : FieldRecord();
    if (updating && old.fieldId.isEmpty())
        return false; // no live field of a live item under that id
    if (updating && old.value == value)
        return true; // nothing changed: nothing is written, no time moves
    if (!hasPassword()) {
        qDebug() << "Field not saved: no master password held";
        return false;
    }
    // One time serves the field, any previous-password field and the item's change time.
    const QString now = currentTimestamp();
    return write(now, Touch::Always, [&] {
        // Checked inside the write, so the item cannot be deleted between the check and the
        // change.
        if (!isLiveItem(itemId))
            return false;
        if (updating)
            return updateFieldValue(itemId, fieldId, old.type, value, now) &&
                   keepPreviousPassword(itemId, old, now) && touchItem(itemId, now);
        return !type.isEmpty() && insertField(itemId, type, value, now) && touchItem(itemId, now);
    });
}

bool WalletDatabase::touchItem(const QString& itemId, const QString& now)
{
    // Only a live item's change time is moved.
    return execBoundOnOneRow(
        QStringLiteral("UPDATE kelvaron_items SET change_timestamp=:changeValue WHERE "
                       "item_id=:itemId AND deleted=0 "),
        {{QStringLiteral(":changeValue"), now}, {QStringLiteral(":itemId"), itemId}});
}

bool WalletDatabase::insertField(const QString& itemId, const QString& type, const QString& value,
                                 const QString& now)
{
    // The candidate is checked against every row of the item, deleted ones included, so a new
    // field never shares an id with a deleted field of the same item.
    const QString newId = unusedId(FieldIdLength, [&](const QString& candidate) {
        return rowExists(
            QStringLiteral("SELECT field_id FROM kelvaron_fields WHERE "
                           "item_id=:itemId AND field_id=:fieldId ;"),
            {{QStringLiteral(":itemId"), itemId}, {QStringLiteral(":fieldId"), candidate}});
    });
    // The id has to be known before enciphering, since it is part of the place. An empty result
    // counts as failure and nothing is inserted.
    const QByteArray enciphered = encrypt(value, fieldPlace(itemId, newId, type));
    // The new field goes last: its weight is the item's highest live weight plus 100. Example:
    // live weights 100 and 200 give 300, and an item with no live fields gives 100.
    return !enciphered.isEmpty() &&
           execBound(InsertFieldSql, {{QStringLiteral(":itemIdValue"), itemId},
                                      {QStringLiteral(":fieldIdValue"), newId},
                                      {QStringLiteral(":typeValue"), type},
                                      {QStringLiteral(":valueValue"), enciphered},
                                      {QStringLiteral(":changeValue"), now},
                                      {QStringLiteral(":sortValue"), maxSortWeight(itemId) + 100}});
}

bool WalletDatabase::updateFieldValue(const QString& itemId, const QString& fieldId,
                                      const QString& type, const QString& value, const QString& now)
{
    // The value is enciphered anew for this field's own place, so the caller has to pass the
    // field's stored type.
    const QByteArray enciphered = encrypt(value, fieldPlace(itemId, fieldId, type));
    // Only a live field is changed.
    return !enciphered.isEmpty() &&
           execBoundOnOneRow(
               QStringLiteral(
                   "UPDATE kelvaron_fields SET value=:valueValue, change_timestamp=:changeValue  "
                   "WHERE item_id=:itemId AND field_id=:fieldId AND deleted='0' "),
               {{QStringLiteral(":valueValue"), enciphered},
                {QStringLiteral(":changeValue"), now},
                {QStringLiteral(":itemId"), itemId},
                {QStringLiteral(":fieldId"), fieldId}});
}

bool WalletDatabase::keepPreviousPassword(const QString& itemId, const FieldRecord& old,
                                          const QString& now)
{
    // The password that was replaced goes into the item's live
    // previous-password fields, in the same transaction as the change
    // itself; an item without one gets one, so that an old password is
    // never lost. Each is enciphered for its own place.
    if (old.type != PasswordType)
        return true;
    // Ids of every live previous-password field of the item. The query is scoped so it ends before
    // the writes below.
    QStringList previous;
    {
        QSqlQuery query;
        if (!prepareBound(query,
                          QStringLiteral("SELECT field_id FROM kelvaron_fields WHERE "
                                         "item_id=:itemId AND type='OLDP' AND deleted='0' ;"),
                          {{QStringLiteral(":itemId"), itemId}}) ||
            !query.exec())
            return false;
        while (query.next())
            previous.append(query.value(0).toString());
    }
    // No such field yet: one is created, so the replaced password is kept.
    if (previous.isEmpty())
        return insertField(itemId, PreviousPasswordType, old.value, now);
    // Every existing one gets the replaced password. The first failure stops the loop and fails
    // the write.
    for (const QString& fieldId : previous)
        if (!updateFieldValue(itemId, fieldId, PreviousPasswordType, old.value, now))
            return false;
    return true;
}

bool WalletDatabase::deleteField(const QString& itemId, const QString& fieldId)
{
    const QString now = currentTimestamp();
    return write(now, Touch::Always, [&] {
        // The row is marked deleted and stamped, not removed. The item's change time moves with
        // it.
        return execBound(QStringLiteral("UPDATE kelvaron_fields SET deleted='1', "
                                        "change_timestamp=:changeValue  WHERE item_id=:itemId AND "
                                        "field_id=:fieldId "),
                         {{QStringLiteral(":changeValue"), now},
                          {QStringLiteral(":itemId"), itemId},
                          {QStringLiteral(":fieldId"), fieldId}}) &&
               touchItem(itemId, now);
    });
}

int WalletDatabase::maxSortWeight(const QString& itemId)
{
    QSqlQuery query;
    // MAX over no rows yields NULL, which toInt turns into 0. A failed query also gives 0.
    query.prepare(QStringLiteral("SELECT MAX(sort_weight) AS max_sort FROM kelvaron_fields WHERE "
                                 "item_id=:itemId AND deleted='0' "));
    query.bindValue(QStringLiteral(":itemId"), itemId);
    if (query.exec() && query.next())
        return query.value(0).toInt();
    return 0;
}

bool WalletDatabase::hasPreviousPasswordField(const QString& itemId)
{
    // True when at least one live previous-password field exists for the item.
    return rowExists(QStringLiteral("SELECT * FROM kelvaron_fields WHERE item_id=:itemId AND "
                                    "type='OLDP' AND deleted='0' ;"),
                     {{QStringLiteral(":itemId"), itemId}});
}
