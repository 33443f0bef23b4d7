/*
 * Reads the wallet's item, field and label tables into WalletRows and writes a target set of rows
 * back into them. On reading, item names and field values are deciphered by the cipher, while item
 * icons and label names pass through SealedText together with the protection. On writing, the same
 * values are enciphered the same way. Each enciphered value is tied to a place built by ValuePlace
 * from the wallet id and the row's key columns, so reading and writing must build the same place
 * for a row. read fills the three maps table by table and stops at the first failure. write walks
 * labels, then items, then fields through writeChanged, which runs a prepared INSERT or UPDATE
 * only for rows that differ from what the tables hold now. Both return false at once when no
 * cipher was given.
 */
#include "walletrowaccess.h"

#include "sealedtext.h"
#include "valueplace.h"
#include "walletcipher.h"
#include "walletprotection.h"

#include <QCoreApplication>
#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>

namespace {

// Stores a translated message naming the row whose value failed to open, and returns false, so a
// reader can fail and explain in one return statement.
bool unreadable(QString* problem, const QString& what)
{
    *problem = QCoreApplication::translate("", "%1 does not open under the password").arg(what);
    return false;
}

// Used both when a SELECT cannot run and when stepping through its results stops on an error.
bool notRead(QString* problem)
{
    *problem = QCoreApplication::translate("", "the wallet's tables cannot be read");
    return false;
}

// Runs query once per row of target that current lacks (insert) or holds
// otherwise (update), with bind filling in the row's parameters.
template <typename Map, typename Bind>
bool writeChanged(const Map& target, const Map& current, QSqlQuery& insert, QSqlQuery& update,
                  Bind bind)
{
    // Visits target in key order; rows that only current holds are never reached, so nothing is
    // deleted.
    for (auto row = target.cbegin(); row != target.cend(); ++row) {
        const auto present = current.constFind(row.key());
        // Row equality is the column-by-column operator== from walletrows.cpp, so any changed
        // column, a timestamp included, makes the row written.
        if (present != current.cend() && present.value() == row.value())
            continue;
        // A key absent from current means a new row (INSERT); a key present with other columns
        // means an existing row (UPDATE by key).
        QSqlQuery& query = present == current.cend() ? insert : update;
        // bind runs first, and a failed cipher step stops before exec. Exactly one affected row is
        // required, so an UPDATE whose key matches no row also counts as failure. Rows written
        // before a failure stay written; undoing them is left to the caller's transaction.
        if (!bind(query, row.value()) || !query.exec() || query.numRowsAffected() != 1)
            return false;
    }
    return true;
}

} // namespace

// protection is held by reference and must outlive this object. cipher may be null, and read and
// write then return false.
WalletRowAccess::WalletRowAccess(const QSqlDatabase& db, const QString& walletId,
                                 const WalletProtection& protection, WalletCipher* cipher)
    : m_db(db), m_walletId(walletId), m_protection(protection), m_cipher(cipher)
{
}

// Clears rows first, so a failed read leaves only the tables read so far, never rows from before
// the call.
bool WalletRowAccess::read(WalletRows* rows, QString* problem) const
{
    *rows = WalletRows();
    // A null cipher returns false before any table is read; problem is set only by the table
    // readers and their helpers.
    return m_cipher && readItems(rows, problem) && readFields(rows, problem) &&
           readLabels(rows, problem);
}

bool WalletRowAccess::readItems(WalletRows* rows, QString* problem) const
{
    // Forward-only, since each result row is visited once and never revisited.
    QSqlQuery query(m_db);
    query.setForwardOnly(true);
    // The rows come back sorted by key, so each insert below uses cend() as its position hint.
    if (!query.exec(QStringLiteral("SELECT item_id, parent_id, name, icon, field_id, folder, "
                                   "create_timestamp, change_timestamp, deleted FROM "
                                   "kelvaron_items ORDER BY item_id")))
        return notRead(problem);
    while (query.next()) {
        WalletRows::Item row;
        row.itemId = query.value(0).toString();
        row.parentId = query.value(1).toString();
        bool ok = false;
        // The name is opened at the place built from the wallet id and item id; a row moved to
        // another id would open at another place.
        row.name = m_cipher->decrypt(query.value(2).toByteArray(),
                                     ValuePlace::itemName(m_walletId, row.itemId), &ok);
        bool iconOk = false;
        // Unlike the name, the icon goes through SealedText with the protection; writeItems stores
        // it through SealedText::stored with the same place, and the two must stay paired.
        row.icon = SealedText::plain(m_protection, m_cipher, query.value(3).toByteArray(),
                                     ValuePlace::itemIcon(m_walletId, row.itemId), &iconOk);
        // Both values are tried before either is checked; one failure aborts the whole read and
        // names the item.
        if (!ok || !iconOk)
            return unreadable(problem,
                              QCoreApplication::translate("", "The item %1").arg(row.itemId));
        row.fieldId = query.value(4).toString();
        // Flags are stored as integers, and any nonzero value reads as true.
        row.folder = query.value(5).toInt() != 0;
        // Timestamps are kept as the stored text, unparsed, so row comparison compares exact
        // strings.
        row.created = query.value(6).toString();
        row.changed = query.value(7).toString();
        row.deleted = query.value(8).toInt() != 0;
        rows->items.insert(rows->items.cend(), row.itemId, row);
    }
    // next() returns false both at the end and on an error; lastError tells the two apart.
    return query.lastError().type() == QSqlError::NoError || notRead(problem);
}

bool WalletRowAccess::readFields(WalletRows* rows, QString* problem) const
{
    QSqlQuery query(m_db);
    query.setForwardOnly(true);
    // Ordering by item_id and then field_id matches how QPair orders FieldKey, first member first.
    if (!query.exec(QStringLiteral("SELECT item_id, field_id, type, value, change_timestamp, "
                                   "deleted, sort_weight FROM kelvaron_fields ORDER BY item_id, "
                                   "field_id")))
        return notRead(problem);
    while (query.next()) {
        WalletRows::Field row;
        row.itemId = query.value(0).toString();
        row.fieldId = query.value(1).toString();
        row.type = query.value(2).toString();
        bool ok = false;
        // The field's type is part of its place, so a value is enciphered and opened under its
        // item, field and type together.
        row.value = m_cipher->decrypt(
            query.value(3).toByteArray(),
            ValuePlace::fieldValue(m_walletId, row.itemId, row.fieldId, row.type), &ok);
        if (!ok)
            return unreadable(
                problem, QCoreApplication::translate("", "A field of the item %1").arg(row.itemId));
        row.changed = query.value(4).toString();
        row.deleted = query.value(5).toInt() != 0;
        // sort_weight is read as a 64-bit integer into sortWeight.
        row.sortWeight = query.value(6).toLongLong();
        // Fields are keyed by the (item id, field id) pair, the same key the UPDATE in writeFields
        // matches on.
        rows->fields.insert(rows->fields.cend(), {row.itemId, row.fieldId}, row);
    }
    return query.lastError().type() == QSqlError::NoError || notRead(problem);
}

bool WalletRowAccess::readLabels(WalletRows* rows, QString* problem) const
{
    QSqlQuery query(m_db);
    query.setForwardOnly(true);
    if (!query.exec(QStringLiteral("SELECT field_type, label_name, value_type, icon, system, "
                                   "change_timestamp, deleted FROM kelvaron_labels ORDER BY "
                                   "field_type")))
        return notRead(problem);
    while (query.next()) {
        WalletRows::Label row;
        row.code = query.value(0).toString();
        bool ok = false;
        // Label names go through SealedText like item icons; the label icon on the next lines is
        // plain text and is read as is.
        row.name = SealedText::plain(m_protection, m_cipher, query.value(1).toByteArray(),
                                     ValuePlace::labelName(m_walletId, row.code), &ok);
        if (!ok)
            return unreadable(problem,
                              QCoreApplication::translate("", "The field type %1").arg(row.code));
        row.valueType = query.value(2).toString();
        row.icon = query.value(3).toString();
        row.system = query.value(4).toInt() != 0;
        row.changed = query.value(5).toString();
        row.deleted = query.value(6).toInt() != 0;
        rows->labels.insert(rows->labels.cend(), row.code, row);
    }
    return query.lastError().type() == QSqlError::NoError || notRead(problem);
}

// Tables are written in the order labels, items, fields, and the first failure skips the rest.
bool WalletRowAccess::write(const WalletRows& target, const WalletRows& current) const
{
    return m_cipher && writeLabels(target, current) && writeItems(target, current) &&
           writeFields(target, current);
}

// ok starts false, so it stays false unless encrypt sets it.
QByteArray WalletRowAccess::encipher(const QString& plaintext, const QByteArray& place,
                                     bool* ok) const
{
    *ok = false;
    return m_cipher->encrypt(plaintext, place, ok);
}

bool WalletRowAccess::writeItems(const WalletRows& target, const WalletRows& current) const
{
    QSqlQuery insert(m_db);
    QSqlQuery update(m_db);
    // Only the UPDATE uses this column list; the INSERT spells out the same columns and adds
    // item_id.
    const QString columns = QStringLiteral(
        "parent_id=:parentId, name=:name, icon=:icon, field_id=:fieldId, folder=:folder, "
        "create_timestamp=:created, change_timestamp=:changed, deleted=:deleted");
    if (!insert.prepare(QStringLiteral(
            "INSERT INTO kelvaron_items (item_id, parent_id, name, icon, field_id, folder, "
            "create_timestamp, change_timestamp, deleted) VALUES (:itemId, :parentId, :name, "
            ":icon, :fieldId, :folder, :created, :changed, :deleted)")) ||
        !update.prepare(QStringLiteral("UPDATE kelvaron_items SET ") + columns +
                        QStringLiteral(" WHERE item_id=:itemId")))
        return false;
    return writeChanged(
        target.items, current.items, insert, update,
        [this](QSqlQuery& query, const WalletRows::Item& row) {
            bool nameOk = false;
            bool iconOk = false;
            query.bindValue(QStringLiteral(":itemId"), row.itemId);
            query.bindValue(QStringLiteral(":parentId"), row.parentId);
            query.bindValue(
                QStringLiteral(":name"),
                encipher(row.name, ValuePlace::itemName(m_walletId, row.itemId), &nameOk));
            query.bindValue(QStringLiteral(":icon"),
                            SealedText::stored(m_protection, m_cipher, row.icon,
                                               ValuePlace::itemIcon(m_walletId, row.itemId),
                                               &iconOk));
            query.bindValue(QStringLiteral(":fieldId"), row.fieldId);
            // Flags are bound as 0 or 1, the values the read side tests against zero.
            query.bindValue(QStringLiteral(":folder"), int(row.folder));
            query.bindValue(QStringLiteral(":created"), row.created);
            query.bindValue(QStringLiteral(":changed"), row.changed);
            query.bindValue(QStringLiteral(":deleted"), int(row.deleted));
            return nameOk && iconOk;
        });
}

// The UPDATE matches on item and field id and rewrites the type, so a field that changes type
// keeps its key and its value is enciphered at the new type's place.
bool WalletRowAccess::writeFields(const WalletRows& target, const WalletRows& current) const
{
    QSqlQuery insert(m_db);
    QSqlQuery update(m_db);
    if (!insert.prepare(QStringLiteral(
            "INSERT INTO kelvaron_fields (item_id, field_id, type, value, change_timestamp, "
            "deleted, sort_weight) VALUES (:itemId, :fieldId, :type, :value, :changed, "
            ":deleted, :sortWeight)")) ||
        !update.prepare(QStringLiteral(
            "UPDATE kelvaron_fields SET type=:type, value=:value, change_timestamp=:changed, "
            "deleted=:deleted, sort_weight=:sortWeight WHERE item_id=:itemId AND "
            "field_id=:fieldId")))
        return false;
    return writeChanged(target.fields, current.fields, insert, update,
                        [this](QSqlQuery& query, const WalletRows::Field& row) {
                            // ok comes only from enciphering the value; the other columns are
                            // bound as plain text or numbers.
                            bool ok = false;
                            query.bindValue(QStringLiteral(":itemId"), row.itemId);
                            query.bindValue(QStringLiteral(":fieldId"), row.fieldId);
                            query.bindValue(QStringLiteral(":type"), row.type);
                            query.bindValue(QStringLiteral(":value"),
                                            encipher(row.value,
                                                     ValuePlace::fieldValue(m_walletId, row.itemId,
                                                                            row.fieldId, row.type),
                                                     &ok));
                            query.bindValue(QStringLiteral(":changed"), row.changed);
                            query.bindValue(QStringLiteral(":deleted"), int(row.deleted));
                            query.bindValue(QStringLiteral(":sortWeight"), row.sortWeight);
                            return ok;
                        });
}

// The label key column is field_type, bound from row.code; the name is sealed and the icon is
// bound in plain.
bool WalletRowAccess::writeLabels(const WalletRows& target, const WalletRows& current) const
{
    QSqlQuery insert(m_db);
    QSqlQuery update(m_db);
    if (!insert.prepare(QStringLiteral(
            "INSERT INTO kelvaron_labels (field_type, label_name, value_type, icon, system, "
            "change_timestamp, deleted) VALUES (:code, :name, :valueType, :icon, :system, "
            ":changed, :deleted)")) ||
        !update.prepare(QStringLiteral(
            "UPDATE kelvaron_labels SET label_name=:name, value_type=:valueType, icon=:icon, "
            "system=:system, change_timestamp=:changed, deleted=:deleted WHERE field_type=:code")))
        return false;
    return writeChanged(
        target.labels, current.labels, insert, update,
        [this](QSqlQuery& query, const WalletRows::Label& row) {
            // ok reports whether SealedText::stored produced the label name; the row is executed
            // only when it did.
            bool ok = false;
            query.bindValue(QStringLiteral(":code"), row.code);
            query.bindValue(QStringLiteral(":name"),
                            SealedText::stored(m_protection, m_cipher, row.name,
                                               ValuePlace::labelName(m_walletId, row.code), &ok));
            query.bindValue(QStringLiteral(":valueType"), row.valueType);
            query.bindValue(QStringLiteral(":icon"), row.icon);
            query.bindValue(QStringLiteral(":system"), int(row.system));
            query.bindValue(QStringLiteral(":changed"), row.changed);
            query.bindValue(QStringLiteral(":deleted"), int(row.deleted));
            return ok;
        });
}
