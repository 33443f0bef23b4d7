// Item tree operations of WalletDatabase: folders, items and the new wallet.
#include "randomstring.h"
#include "rowreader.h"
#include "structureseal.h"
#include "walletdatabase.h"

#include <algorithm>
#include <QCoreApplication>
#include <QDebug>
#include <QSet>
#include <QSqlQuery>
#include <QVariant>

namespace {

// The parent id stored in the root row, since the root has no real parent.
const QString RootParentId = QStringLiteral("________");
const QString InsertItemSql = QStringLiteral(
    "INSERT INTO kelvaron_items (item_id, parent_id, name, icon, folder, create_timestamp, "
    "change_timestamp)  VALUES (:itemIdValue,:parentIdValue,:nameValue,:iconValue,:folderValue, "
    ":createValue, :changeValue)");

// Creation and change time are both set to now. The folder flag is stored as 1 or 0.
QList<QPair<QString, QVariant>> newItemBindings(const QString& id, const QString& parentId,
                                                const QByteArray& name, const QVariant& icon,
                                                bool folder, const QString& now)
{
    return {{QStringLiteral(":itemIdValue"), id},
            {QStringLiteral(":parentIdValue"), parentId},
            {QStringLiteral(":nameValue"), name},
            {QStringLiteral(":iconValue"), icon},
            {QStringLiteral(":folderValue"), folder ? 1 : 0},
            {QStringLiteral(":createValue"), now},
            {QStringLiteral(":changeValue"), now}};
}

} // namespace

// The name is deciphered and the icon read under places made from the item's id, so both depend on
// itemId being read first.
ItemRecord WalletDatabase::itemFromRow(const RowReader& row) const
{
    ItemRecord record;
    record.itemId = row.text(QStringLiteral("item_id"));
    record.parentId = row.text(QStringLiteral("parent_id"));
    record.name = decrypt(row.bytes(QStringLiteral("name")), itemNamePlace(record.itemId));
    record.icon = readPlain(row.bytes(QStringLiteral("icon")), itemIconPlace(record.itemId));
    record.folder = row.flag(QStringLiteral("folder"));
    record.createTimestamp = row.timestamp(QStringLiteral("create_timestamp"));
    record.changeTimestamp = row.timestamp(QStringLiteral("change_timestamp"));
    return record;
}

ItemRecord WalletDatabase::getItem(const QString& id)
{
    // The root is answered without a query, using a fixed name and icon.
    if (id == RootItemId) {
        ItemRecord root;
        root.itemId = RootItemId;
        root.name = QStringLiteral("Kelvaron");
        root.icon = QStringLiteral("root");
        root.folder = true;
        return root;
    }
    QSqlQuery query;
    // The deleted flag is not filtered, so deleted items are returned too.
    query.prepare(QStringLiteral("SELECT * FROM kelvaron_items WHERE item_id=:itemID;"));
    query.bindValue(QStringLiteral(":itemID"), id);
    if (query.exec() && query.next())
        return itemFromRow(RowReader(query));
    return {};
}

ItemRecord WalletDatabase::addItem(const QString& id, const QString& parentId, const QString& name,
                                   const QString& icon, bool folder)
{
    const QString now = currentTimestamp();
    // A given id is used as it is. Otherwise a random id that no item row has yet is drawn. It
    // must be fixed before enciphering, because the name's place depends on it.
    const QString newId = !id.isEmpty() ? id : unusedId(ItemIdLength, [this](const QString& c) {
        return rowExists(
            QStringLiteral("SELECT item_id FROM kelvaron_items WHERE item_id=:itemID;"),
            {{QStringLiteral(":itemID"), c}});
    });
    const QByteArray enciphered = encrypt(name, itemNamePlace(newId));
    if (enciphered.isEmpty()) {
        qDebug() << "Item not added: no master password held or enciphering failed";
        return {};
    }
    const bool written = write(now, Touch::OnCommit, [&] {
        return execBound(InsertItemSql,
                         newItemBindings(newId, parentId, enciphered,
                                         storedPlain(icon, itemIconPlace(newId)), folder, now));
    });
    // The record is read back from the table, so the caller sees what was stored.
    return written ? getItem(newId) : ItemRecord();
}

QString WalletDatabase::addItemWithFields(const QString& parentId, const QString& name,
                                          const QString& icon, bool folder,
                                          const QList<QPair<QString, QString>>& fields)
{
    const QString now = currentTimestamp();
    // The item id is drawn first, because both the name's place and each field's place depend on
    // it.
    const QString itemId = unusedId(ItemIdLength, [this](const QString& candidate) {
        return rowExists(
            QStringLiteral("SELECT item_id FROM kelvaron_items WHERE item_id=:itemID;"),
            {{QStringLiteral(":itemID"), candidate}});
    });
    const QByteArray enciphered = encrypt(name, itemNamePlace(itemId));
    if (enciphered.isEmpty())
        return {};
    // A new item has no fields yet: their ids only need to differ from each other.
    QSet<QString> fieldIds;
    const bool written = write(now, Touch::OnCommit, [&] {
        if (!execBound(InsertItemSql,
                       newItemBindings(itemId, parentId, enciphered,
                                       storedPlain(icon, itemIconPlace(itemId)), folder, now)))
            return false;
        // One statement serves every field of the item.
        QSqlQuery insert;
        // Item id and time are bound once for all fields. With no fields nothing is prepared, the
        // loop does not run, and the write holds only the item row.
        if (!fields.isEmpty() && !prepareBound(insert, InsertFieldSql,
                                               {{QStringLiteral(":itemIdValue"), itemId},
                                                {QStringLiteral(":changeValue"), now}}))
            return false;
        int weight = 0;
        for (const auto& field : fields) {
            // A new item has no stored fields, so a candidate only has to avoid the ids drawn in
            // this loop.
            const QString fieldId = unusedId(FieldIdLength, [&fieldIds](const QString& candidate) {
                return fieldIds.contains(candidate);
            });
            const QByteArray value =
                encrypt(field.second, fieldPlace(itemId, fieldId, field.first));
            fieldIds.insert(fieldId);
            // Fields are weighted 100, 200, 300, and so on, in list order, the same steps
            // insertField uses.
            weight += 100;
            insert.bindValue(QStringLiteral(":fieldIdValue"), fieldId);
            insert.bindValue(QStringLiteral(":typeValue"), field.first);
            insert.bindValue(QStringLiteral(":valueValue"), value);
            insert.bindValue(QStringLiteral(":sortValue"), weight);
            // An empty enciphered value or a failed insert ends the write with failure.
            if (value.isEmpty() || !insert.exec())
                return false;
        }
        return true;
    });
    return written ? itemId : QString();
}

ItemRecord WalletDatabase::updateItem(const QString& id, const QString& name, const QString& icon)
{
    const QString now = currentTimestamp();
    // The name is enciphered under the place of the given id.
    const QByteArray enciphered = encrypt(name, itemNamePlace(id));
    if (enciphered.isEmpty()) {
        qDebug() << "Item not updated: no master password held or enciphering failed";
        return {};
    }
    const bool written = write(now, Touch::OnCommit, [&] {
        // Only a live item is changed; name, icon and change time are written together.
        return execBoundOnOneRow(
            QStringLiteral("UPDATE kelvaron_items SET name=:nameValue, icon=:iconValue, "
                           "change_timestamp=:changeValue  WHERE item_id=:itemId AND deleted=0 "),
            {{QStringLiteral(":nameValue"), enciphered},
             {QStringLiteral(":iconValue"), storedPlain(icon, itemIconPlace(id))},
             {QStringLiteral(":changeValue"), now},
             {QStringLiteral(":itemId"), id}});
    });
    return written ? getItem(id) : ItemRecord();
}

QString WalletDatabase::readMeText()
{
    // Text of the note put into the sample item by initialiseWallet. The empty context is passed
    // to translate.
    return QCoreApplication::translate(
        "", "Kelvaron keeps your passwords and other secrets in this wallet, every name and "
            "value enciphered under your master password.\n\n"
            "- Add folders and items with the buttons on the right; an item holds fields of any "
            "type: user name, password, card number, one-time password and more.\n"
            "- Make backups: choose a backup folder in Tools > Preferences, then use Tools > "
            "Backup, and keep a copy on another disk too.\n"
            "- Your master password cannot be recovered: nobody can open the wallet without it, "
            "not even Kelvaron's makers. Keep it somewhere safe.\n"
            "- Deleted items can be brought back from Tools > Deleted items.\n\n"
            "You can delete this note.");
}

bool WalletDatabase::setItemTimes(const QString& id, const QDateTime& created,
                                  const QDateTime& changed)
{
    // The stored times, used where a new time is not given.
    const ItemRecord current = getItem(id);
    // A time given is turned to UTC; one kept is written as it was read.
    const auto stamp = [](const QDateTime& time, const QDateTime& kept) {
        const QString form = QStringLiteral("yyyy-MM-dd HH:mm:ss");
        return time.isValid() ? time.toUTC().toString(form) : kept.toString(form);
    };
    return write(currentTimestamp(), Touch::OnCommit, [&] {
        return execBoundOnOneRow(
            QStringLiteral("UPDATE kelvaron_items SET create_timestamp=:createValue, "
                           "change_timestamp=:changeValue WHERE item_id=:itemId AND deleted=0 "),
            {{QStringLiteral(":createValue"), stamp(created, current.createTimestamp)},
             {QStringLiteral(":changeValue"), stamp(changed, current.changeTimestamp)},
             {QStringLiteral(":itemId"), id}});
    });
}

namespace {

// Marks only the item row deleted and stamps it, and leaves its fields as they are.
const QString DeleteItemSql = QStringLiteral(
    "UPDATE kelvaron_items SET deleted=1, change_timestamp=:changeValue WHERE item_id=:itemId ");

} // namespace

// Only the item row is marked; its fields keep their state.
bool WalletDatabase::deleteItem(const QString& id)
{
    const QString now = currentTimestamp();
    return write(now, Touch::Always, [&] {
        return execBound(DeleteItemSql,
                         {{QStringLiteral(":changeValue"), now}, {QStringLiteral(":itemId"), id}});
    });
}

bool WalletDatabase::deleteItemWithFields(const QString& id)
{
    const QString now = currentTimestamp();
    // One binding list serves both updates, so the item and its live fields share the same
    // deletion time, which restoreItem later matches.
    const QList<QPair<QString, QVariant>> bindings = {{QStringLiteral(":changeValue"), now},
                                                      {QStringLiteral(":itemId"), id}};
    return write(now, Touch::Always, [&] {
        return execBound(DeleteItemSql, bindings) &&
               execBound(QStringLiteral("UPDATE kelvaron_fields SET deleted='1', "
                                        "change_timestamp=:changeValue  WHERE item_id=:itemId "
                                        "AND deleted=0 "),
                         bindings);
    });
}

QList<ItemRecord> WalletDatabase::listDeletedItems()
{
    QList<ItemRecord> items;
    QSqlQuery query;
    query.setForwardOnly(true);
    // Newest deletions come first, with the item id breaking ties.
    if (!query.exec(QStringLiteral("SELECT * FROM kelvaron_items WHERE deleted=1 ORDER BY "
                                   "change_timestamp DESC, item_id")))
        return items;
    const RowReader row(query);
    while (query.next())
        items.append(itemFromRow(row));
    return items;
}

QString WalletDatabase::restoreItem(const QString& id)
{
    const QString now = currentTimestamp();
    QString parent;
    // Returns the parent the item was restored under, or an empty string when no deleted item has
    // that id or the write fails.
    const bool written = write(now, Touch::OnCommit, [&] {
        QSqlQuery query;
        if (!prepareBound(query,
                          QStringLiteral("SELECT parent_id, change_timestamp FROM kelvaron_items "
                                         "WHERE item_id=:itemId AND deleted=1 "),
                          {{QStringLiteral(":itemId"), id}}) ||
            !query.exec() || !query.next())
            return false;
        const QString deletedAt = query.value(1).toString();
        parent = query.value(0).toString();
        // A parent that is not a live folder (deleted, missing or not a folder) is replaced by the
        // root, so the restored item is never left under a dead parent.
        if (!rowExists(QStringLiteral("SELECT item_id FROM kelvaron_items WHERE "
                                      "item_id=:itemId AND deleted=0 AND folder=1 "),
                       {{QStringLiteral(":itemId"), parent}}))
            parent = RootItemId;
        // The fields deleted along with the item carry its deletion's time;
        // those deleted before it stay deleted.
        return execBoundOnOneRow(
                   QStringLiteral("UPDATE kelvaron_items SET deleted=0, parent_id=:parentId, "
                                  "change_timestamp=:changeValue WHERE item_id=:itemId AND "
                                  "deleted=1 "),
                   {{QStringLiteral(":parentId"), parent},
                    {QStringLiteral(":changeValue"), now},
                    {QStringLiteral(":itemId"), id}}) &&
               execBound(QStringLiteral("UPDATE kelvaron_fields SET deleted=0, "
                                        "change_timestamp=:changeValue WHERE item_id=:itemId AND "
                                        "deleted=1 AND change_timestamp=:deletedAt "),
                         {{QStringLiteral(":changeValue"), now},
                          {QStringLiteral(":itemId"), id},
                          {QStringLiteral(":deletedAt"), deletedAt}});
    });
    return written ? parent : QString();
}

bool WalletDatabase::purgeItem(const QString& id)
{
    // The removed rows' pages are overwritten in the file, not only freed.
    QSqlQuery(QStringLiteral("PRAGMA secure_delete=ON"));
    // Collects the item and every item below it through parent ids, deleted or not.
    static const QString Below = QStringLiteral(
        "WITH RECURSIVE below(id) AS (SELECT :itemId UNION SELECT item_id FROM kelvaron_items "
        "JOIN below ON parent_id=below.id) ");
    const Bindings bindings = {{QStringLiteral(":itemId"), id}};
    return write(currentTimestamp(), Touch::OnCommit, [&] {
        // The root is never purged. The item itself must be deleted, and nothing in its subtree
        // may be live, or nothing is removed.
        if (id == RootItemId ||
            !rowExists(QStringLiteral("SELECT item_id FROM kelvaron_items WHERE item_id=:itemId "
                                      "AND deleted=1 "),
                       bindings) ||
            rowExists(Below + QStringLiteral("SELECT item_id FROM kelvaron_items WHERE item_id IN "
                                             "below AND deleted=0 "),
                      bindings))
            return false;
        // Fields go first, then the items of the whole subtree, in one write.
        return execBound(Below + QStringLiteral("DELETE FROM kelvaron_fields WHERE item_id IN "
                                                "below "),
                         bindings) &&
               execBound(Below +
                             QStringLiteral("DELETE FROM kelvaron_items WHERE item_id IN below "),
                         bindings);
    });
}

QString WalletDatabase::getParentId(const QString& id)
{
    QSqlQuery query;
    // An empty result stands for a missing or deleted item.
    query.prepare(QStringLiteral(
        "SELECT parent_id FROM kelvaron_items WHERE item_id=:itemID AND deleted=0 "));
    query.bindValue(QStringLiteral(":itemID"), id);
    if (query.exec() && query.next())
        return query.value(0).toString();
    return {};
}

WalletDatabase::MoveResult WalletDatabase::moveItem(const QString& itemId,
                                                    const QString& newParentId)
{
    // Refused before any write.
    if (itemId == RootItemId)
        return MoveResult::IsRoot;
    const QString now = currentTimestamp();
    MoveResult result = MoveResult::Moved;
    // Every check reads inside the write, so that nothing changes in between.
    const bool written = write(now, Touch::OnCommit, [&] {
        const QString oldParent = getParentId(itemId);
        // The first failing check sets the result. An item that is missing or deleted, a new
        // parent that is not a live folder, or an unchanged parent stops the move before anything
        // is written.
        if (oldParent.isEmpty())
            result = MoveResult::ItemNotFound;
        else if (!rowExists(QStringLiteral("SELECT item_id FROM kelvaron_items WHERE "
                                           "item_id=:itemID AND deleted=0 AND folder=1 "),
                            {{QStringLiteral(":itemID"), newParentId}}))
            result = MoveResult::TargetNotFolder; // the root's row is a folder too
        else if (oldParent == newParentId)
            result = MoveResult::AlreadyThere;
        else
            result = isAtOrBelow(newParentId, itemId) ? MoveResult::IntoItself : MoveResult::Moved;
        if (result != MoveResult::Moved)
            return false;
        return execBoundOnOneRow(
            QStringLiteral("UPDATE kelvaron_items SET parent_id=:parentIdValue, "
                           "change_timestamp=:changeValue WHERE item_id=:itemId AND deleted=0 "),
            {{QStringLiteral(":parentIdValue"), newParentId},
             {QStringLiteral(":changeValue"), now},
             {QStringLiteral(":itemId"), itemId}});
    });
    // NotWritten means every check passed but the write failed.
    if (result == MoveResult::Moved && !written)
        return MoveResult::NotWritten;
    return result;
}

bool WalletDatabase::isAtOrBelow(const QString& id, const QString& ancestorId)
{
    // The walk ends at the root, at a missing parent, or after as many steps
    // as a damaged file's loop could take.
    constexpr int MostSteps = 10000;
    QString current = id;
    // The root is never compared with ancestorId, so an ancestorId of the root yields false. The
    // first step compares id itself, which makes the test at or below.
    for (int step = 0; step < MostSteps && !current.isEmpty() && current != RootItemId; ++step) {
        if (current == ancestorId)
            return true;
        // A missing or deleted item gives an empty parent, which ends the walk.
        current = getParentId(current);
    }
    return false;
}

bool WalletDatabase::hasChildren(const QString& id)
{
    // Only live children count.
    return rowExists(QStringLiteral("SELECT parent_id FROM kelvaron_items WHERE "
                                    "parent_id=:itemIdValue AND deleted='0' LIMIT 1 "),
                     {{QStringLiteral(":itemIdValue"), id}});
}

QList<ItemRecord> WalletDatabase::listChildren(const QString& parentId)
{
    // One select of whole rows instead of one select per child: the same
    // records, without a round trip per child in large folders.
    QList<ItemRecord> children;
    QSqlQuery query;
    query.setForwardOnly(true);
    query.prepare(
        QStringLiteral("SELECT * FROM kelvaron_items WHERE parent_id=:parentID AND deleted=0 "));
    query.bindValue(QStringLiteral(":parentID"), parentId);
    query.exec();
    const RowReader row(query);
    while (query.next())
        children.append(itemFromRow(row));
    // Folders first, then by lower-cased name. Example: a folder named "zeta" comes before an item
    // named "Alpha", and "alpha" and "Beta" are ordered as alpha, Beta.
    std::sort(children.begin(), children.end(), [](const ItemRecord& a, const ItemRecord& b) {
        if (a.folder != b.folder)
            return a.folder;
        return a.name.toLower() < b.name.toLower();
    });
    return children;
}

QList<ItemRecord> WalletDatabase::listLiveItems(ItemTimes times)
{
    // Only the columns a whole-wallet reader needs.
    const bool withTimes = times == ItemTimes::Read;
    QList<ItemRecord> items;
    QSqlQuery query;
    query.setForwardOnly(true);
    // Without times only the five columns liveItemFromQuery reads by position are selected. With
    // them the times follow at positions 5 and 6.
    query.exec(
        QStringLiteral("SELECT item_id, parent_id, name, icon, folder%1 FROM kelvaron_items "
                       "WHERE deleted=0 ")
            .arg(withTimes ? QStringLiteral(", create_timestamp, change_timestamp") : QString()));
    while (query.next()) {
        items.append(liveItemFromQuery(query));
        if (withTimes) {
            items.last().createTimestamp = parseTimestamp(query.value(5).toString());
            items.last().changeTimestamp = parseTimestamp(query.value(6).toString());
        }
    }
    return items;
}

// Reads columns by position 0 to 4, so every query passed in must select item_id, parent_id, name,
// icon and folder in that order.
ItemRecord WalletDatabase::liveItemFromQuery(const QSqlQuery& query) const
{
    ItemRecord record;
    record.itemId = query.value(0).toString();
    record.parentId = query.value(1).toString();
    record.name = decrypt(query.value(2).toByteArray(), itemNamePlace(record.itemId));
    record.icon = readPlain(query.value(3).toByteArray(), itemIconPlace(record.itemId));
    record.folder = query.value(4).toInt() != 0;
    return record;
}

QString WalletDatabase::itemPath(const QString& id)
{
    // The root alone is "/".
    if (id == RootItemId)
        return QStringLiteral("/");
    QString path;
    ItemRecord current = getItem(id);
    // The walk ends at the root, or where an ancestor is missing or deleted
    // (the path is then the part that could be found); the set of visited ids
    // guards against a damaged file whose parents form a cycle.
    QSet<QString> visited;
    // Names are put in front as the walk rises. Example: an item Card in folder Banking under the
    // root gives "/Banking/Card".
    while (current.itemId != RootItemId && !current.itemId.isEmpty() &&
           !visited.contains(current.itemId)) {
        visited.insert(current.itemId);
        path = path.isEmpty() ? current.name : current.name + QLatin1Char('/') + path;
        const QString parentId = getParentId(current.itemId);
        // A missing or deleted parent ends the walk, and the path found so far is kept.
        if (parentId.isEmpty())
            break;
        current = getItem(parentId);
    }
    return QLatin1Char('/') + path;
}

QString itemPathOf(const QString& id)
{
    // An empty id gives an empty string, not "/".
    if (id.isEmpty())
        return {};
    return WalletDatabase::instance()->itemPath(id);
}

QStringList WalletDatabase::sampleNames()
{
    // Order matters: initialiseWallet picks these names by index 0, 1 and 2.
    return {QCoreApplication::translate("", "Banking"), QCoreApplication::translate("", "Read me"),
            QCoreApplication::translate("", "Credit card sample")};
}

void WalletDatabase::initialiseWallet(const QString& password, WalletProtection::Format format)
{
    // Does nothing on a wallet that is already set up.
    if (!isUninitialised())
        return;
    // A random check string becomes the root's enciphered name.
    const QString check = randomString(RootCheckLength);
    const QString now = currentTimestamp();
    const WalletProtection protection = WalletProtection::fresh(format);
    WalletKeys keys = protection.keysFor(password);
    // No cipher for this password and format means nothing is written.
    if (!keys.cipher)
        return;
    bool ok = false;
    const QByteArray enciphered = keys.cipher->encrypt(check, itemNamePlace(RootItemId), &ok);
    const QByteArray icon = keys.cipher->encrypt(QString(), itemIconPlace(RootItemId), &ok);
    if (!ok)
        return;
    QHash<QString, QString> labelNames;
    // The current label names, read before the write so they can be written again under the new
    // protection.
    for (const LabelRecord& label : listLabels(0))
        labelNames.insert(label.fieldType, label.labelName);

    // The root, the labels' names and the protection they are enciphered
    // under are one write, sealed as a whole in version 3.
    if (protection.isSealed())
        m_seal = std::make_unique<StructureSeal>(keys.structureKey, m_connection);
    // The protection, the label names and the root row are one write, sealed as a whole when
    // sealing is on. Without sealing the root's icon is stored as an empty string instead of the
    // enciphered one.
    if (!write(now, Touch::OnCommit, [&] {
            return writeProtection(protection) &&
                   rewriteLabelNames(labelNames, protection, keys.cipher.get()) &&
                   execBound(
                       InsertItemSql,
                       newItemBindings(RootItemId, RootParentId, enciphered,
                                       protection.isSealed() ? QVariant(icon) : QVariant(QString()),
                                       true, now)) &&
                   (!m_seal || m_seal->sealWhole());
        })) {
        // On failure the seal is dropped and no protection or cipher is kept.
        m_seal.reset();
        return;
    }
    // The new protection and cipher are stored only after the write succeeds.
    m_protection = protection;
    m_cipher = std::move(keys.cipher);
    m_structure = protection.isSealed() ? Structure::Genuine : Structure::Unchecked;

    // The samples are added after that state is set, through the ordinary item and field calls.
    // The Banking folder and the read-me note go under the root, and the card item goes inside
    // Banking.
    const QString banking =
        addItem(QString(), RootItemId, sampleNames().at(0), QStringLiteral("folderbanking"), true)
            .itemId;
    const QString readMe =
        addItem(QString(), RootItemId, sampleNames().at(1), QStringLiteral("document"), false)
            .itemId;
    saveField(QStringLiteral("NOTE"), readMeText(), readMe, QString());
    const QString card =
        addItem(QString(), banking, sampleNames().at(2), QStringLiteral("visa"), false).itemId;
    saveField(QStringLiteral("NAME"), QCoreApplication::translate("", "John Smith"), card,
              QString());
    saveField(QStringLiteral("CARD"), QCoreApplication::translate("", "1234 5678 9012 3456"), card,
              QString());
    saveField(QStringLiteral("PINC"), QCoreApplication::translate("", "1234"), card, QString());
}
