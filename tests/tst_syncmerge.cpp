/*
 * Tests SyncMerge::merge on in-memory WalletRows, with no database or files involved. A table of
 * Case entries gives each of two copies of baseWallet one edit. The two copies are merged against
 * the base both last synced, and each result is checked along with the reverse merge and repeated
 * merges. A Simulation keeps three copies, each with its own SyncBase, and a hub that plays the
 * sync file. Random edits and syncs, including races that leave a conflicted copy, must end with
 * every copy equal to the hub, every entry reachable from the root and no value a copy held
 * silently gone. The edit helpers change rows as the store does, so a field's change also moves
 * its item's change time.
 */
#include "syncmerge.h"
#include "testenvironment.h"
#include "walletdatabase.h"

#include <functional>
#include <QRandomGenerator>
#include <QSet>
#include <QtTest>

// The merge of two copies of one wallet, on rows alone: a table of the
// conflicts users make, and copies that receive random edits and are
// merged through a sync file in random orders.
class TestSyncMerge : public QObject
{
    Q_OBJECT

private slots:
    void conflicts_data();
    void conflicts();
    void sameInBothDirections_data();
    void sameInBothDirections();
    void randomCopiesConverge_data();
    void randomCopiesConverge();
};

namespace {

using Rows = WalletRows;

// Turns a count of seconds into the store's timestamp text, counted from one fixed moment in UTC;
// at(9) is nine seconds after at(0). The form is fixed width and starts with the year, so the
// later of two texts is also the later time.
QString at(int second)
{
    return QDateTime(QDate(2026, 3, 1), QTime(12, 0), Qt::UTC)
        .addSecs(second)
        .toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}

// Inserts an item row, or replaces one with the same id. The created time is always at(0) and the
// changed time is at(second), so the second given here is the change time that the cases order
// edits by.
void putItem(Rows* rows, const QString& id, const QString& parent, const QString& name, int second,
             bool folder = false)
{
    Rows::Item item;
    item.itemId = id;
    item.parentId = parent;
    item.name = name;
    item.icon = QStringLiteral("document");
    item.folder = folder;
    item.created = at(0);
    item.changed = at(second);
    rows->items.insert(id, item);
}

// sortWeight is the number of field rows already in the map, counted over all items, so each field
// added sorts after the ones added before it; in baseWallet, f001, f002 and f003 get 0, 1 and 2.
void putField(Rows* rows, const QString& item, const QString& id, const QString& type,
              const QString& value, int second)
{
    Rows::Field field;
    field.itemId = item;
    field.fieldId = id;
    field.type = type;
    field.value = value;
    field.changed = at(second);
    field.sortWeight = rows->fields.size();
    rows->fields.insert({item, id}, field);
}

// Labels made here are system labels changed at(0), so they are older than any edit a case makes.
void putLabel(Rows* rows, const QString& code, const QString& name, const QString& valueType)
{
    Rows::Label label;
    label.code = code;
    label.name = name;
    label.valueType = valueType;
    label.system = true;
    label.changed = at(0);
    rows->labels.insert(code, label);
}

// A wallet as both copies have it after their last sync: two folders, an
// item in the first with a password, a user name and an expiry date.
Rows baseWallet()
{
    Rows rows;
    // OLDP and CONF have to exist because the cases expect losing values to come back as fields of
    // these two types.
    putLabel(&rows, "PASS", "Password", "pass");
    putLabel(&rows, "USER", "User name", "text");
    putLabel(&rows, "EXPD", "Expiration date", "date");
    putLabel(&rows, "OLDP", "Previous password", "text");
    putLabel(&rows, "CONF", "Conflicting value", "text");
    // The root's parent is an empty string, which is where isAtOrBelow stops walking up; every
    // base row is changed at second 0.
    putItem(&rows, RootItemId, QString(), "check", 0, true);
    putItem(&rows, "folder01", RootItemId, "Banking", 0, true);
    putItem(&rows, "folder02", RootItemId, "Work", 0, true);
    putItem(&rows, "item0001", "folder01", "PayPal", 0);
    putField(&rows, "item0001", "f001", "PASS", "first secret", 0);
    putField(&rows, "item0001", "f002", "USER", "john", 0);
    putField(&rows, "item0001", "f003", "EXPD", "20270615", 0);
    return rows;
}

// Edits as the store makes them: a field's change moves its item's time.
void setValue(Rows* rows, const QString& item, const QString& field, const QString& value,
              int second)
{
    // Both the field and its item get the same second, so a field edit also counts as a change of
    // the whole item row (see the move cases).
    Rows::Field& row = rows->fields[{item, field}];
    row.value = value;
    row.changed = at(second);
    rows->items[item].changed = at(second);
}

void deleteField(Rows* rows, const QString& item, const QString& field, int second)
{
    // The row stays in the map and is only marked deleted, with the deletion's time as its change
    // time.
    Rows::Field& row = rows->fields[{item, field}];
    row.deleted = true;
    row.changed = at(second);
    rows->items[item].changed = at(second);
}

void moveItem(Rows* rows, const QString& item, const QString& parent, int second)
{
    // Only the item row changes: its fields keep their times.
    rows->items[item].parentId = parent;
    rows->items[item].changed = at(second);
}

void deleteItem(Rows* rows, const QString& item, int second)
{
    rows->items[item].deleted = true;
    rows->items[item].changed = at(second);
    // Each field that is still live is marked deleted at the same second as the item; fields
    // deleted earlier keep their earlier times.
    for (Rows::Field& field : rows->fields)
        if (field.itemId == item && !field.deleted) {
            field.deleted = true;
            field.changed = at(second);
        }
}

// The live values of item's fields of type, in id order.
QStringList valuesOf(const Rows& rows, const QString& item, const QString& type)
{
    QStringList values;
    for (const Rows::Field& field : rows.fields)
        if (field.itemId == item && field.type == type && !field.deleted)
            values.append(field.value);
    return values;
}

// Whether every live entry can be reached from the root.
bool allReachable(const Rows& rows)
{
    // Each row follows parentId upward until it reaches RootItemId. The walk fails when a parent
    // is not in the map, or when it takes more steps than there are rows, which happens only on a
    // cycle: folder01 → folder02 → folder01 never reaches the root and stops after items.size()+1
    // steps.
    for (const Rows::Item& item : rows.items) {
        QString id = item.itemId;
        for (int steps = 0; id != RootItemId; ++steps) {
            if (steps > rows.items.size() || !rows.items.contains(id))
                return false;
            id = rows.items.value(id).parentId;
        }
    }
    return true;
}

struct Case
{
    // The data-row name; editA and editB change the two copies of baseWallet, and check inspects
    // the merged rows.
    const char* name;
    std::function<void(Rows*)> editA;
    std::function<void(Rows*)> editB;
    std::function<void(const Rows&)> check;
};

const QList<Case>& cases()
{
    // Built once, on the first call; the conflicts data rows refer to entries by their index in
    // this list.
    static const QList<Case> all = {
        {"add/add", [](Rows* a) { putItem(a, "itemAAAA", "folder01", "GitHub", 5); },
         [](Rows* b) { putItem(b, "itemBBBB", "folder02", "GitLab", 6); },
         [](const Rows& m) {
             QCOMPARE(m.items.value("itemAAAA").name, QString("GitHub"));
             QCOMPARE(m.items.value("itemBBBB").name, QString("GitLab"));
         }},
        {"password edit/edit: the later wins, the other is a previous password",
         [](Rows* a) { setValue(a, "item0001", "f001", "from laptop", 5); },
         [](Rows* b) { setValue(b, "item0001", "f001", "from desktop", 9); },
         [](const Rows& m) {
             // A writes at 5 and B at 9, so B's value stays the password and A's losing value
             // comes back under OLDP.
             QCOMPARE(valuesOf(m, "item0001", "PASS"), QStringList{"from desktop"});
             QCOMPARE(valuesOf(m, "item0001", "OLDP"), QStringList{"from laptop"});
         }},
        {"text edit/edit: the other is a conflicting value",
         [](Rows* a) { setValue(a, "item0001", "f002", "john.smith", 9); },
         [](Rows* b) { setValue(b, "item0001", "f002", "jsmith", 5); },
         [](const Rows& m) {
             // The USER field is plain text, so the losing value goes to CONF rather than OLDP;
             // here A's edit at 9 wins over B's at 5.
             QCOMPARE(valuesOf(m, "item0001", "USER"), QStringList{"john.smith"});
             QCOMPARE(valuesOf(m, "item0001", "CONF"), QStringList{"jsmith"});
         }},
        {"date edit/edit: the other kept in the readable form",
         [](Rows* a) { setValue(a, "item0001", "f003", "20280001", 9); },
         [](Rows* b) { setValue(b, "item0001", "f003", "20291130", 5); },
         [](const Rows& m) {
             QCOMPARE(valuesOf(m, "item0001", "EXPD"), QStringList{"20280001"});
             // Stored dates count the month from zero: 20291130 has month 11, the twelfth month.
             // The kept copy is written year-month-day with the month counted from one, which
             // gives 12.
             QCOMPARE(valuesOf(m, "item0001", "CONF"), QStringList{"2029-12-30"});
         }},
        {"one side only edits: nothing to keep",
         [](Rows* a) { setValue(a, "item0001", "f002", "john.smith", 9); }, [](Rows*) {},
         [](const Rows& m) {
             QCOMPARE(valuesOf(m, "item0001", "USER"), QStringList{"john.smith"});
             // B left the row as it was in the base, so nothing loses and no CONF or OLDP row
             // appears.
             QVERIFY(valuesOf(m, "item0001", "CONF").isEmpty());
             QVERIFY(valuesOf(m, "item0001", "OLDP").isEmpty());
         }},
        {"edit, then a later delete: the edited password is kept",
         [](Rows* a) { setValue(a, "item0001", "f001", "edited", 5); },
         [](Rows* b) { deleteField(b, "item0001", "f001", 9); },
         [](const Rows& m) {
             // B's deletion at 9 is newer than A's edit at 5, so the field stays deleted, while
             // the value only A held survives as OLDP.
             QVERIFY(valuesOf(m, "item0001", "PASS").isEmpty());
             QCOMPARE(valuesOf(m, "item0001", "OLDP"), QStringList{"edited"});
         }},
        {"delete, then a later edit: the edit stands",
         [](Rows* a) { deleteField(a, "item0001", "f001", 5); },
         [](Rows* b) { setValue(b, "item0001", "f001", "edited", 9); },
         [](const Rows& m) {
             // A's deletion at 5 is older than B's edit at 9, so the edit stands and there is no
             // losing value to keep.
             QCOMPARE(valuesOf(m, "item0001", "PASS"), QStringList{"edited"});
             QVERIFY(valuesOf(m, "item0001", "OLDP").isEmpty());
         }},
        {"move, then a later field edit: the edit's item row wins, the field is edited",
         [](Rows* a) { moveItem(a, "item0001", "folder02", 5); },
         [](Rows* b) { setValue(b, "item0001", "f002", "jsmith", 9); },
         [](const Rows& m) {
             // B's setValue moved item0001's time to 9, newer than A's move at 5, so the item row
             // from B wins whole and still has folder01. The parent is decided together with the
             // rest of the item row.
             QCOMPARE(m.items.value("item0001").parentId, QString("folder01"));
             QCOMPARE(valuesOf(m, "item0001", "USER"), QStringList{"jsmith"});
         }},
        {"field edit, then a later move: both stand",
         [](Rows* a) { moveItem(a, "item0001", "folder02", 9); },
         [](Rows* b) { setValue(b, "item0001", "f002", "jsmith", 5); },
         [](const Rows& m) {
             // A's move at 9 now wins the item row, while B's f002 at 5 is still newer than A's
             // untouched f002 at 0, so each side's change stands.
             QCOMPARE(m.items.value("item0001").parentId, QString("folder02"));
             QCOMPARE(valuesOf(m, "item0001", "USER"), QStringList{"jsmith"});
         }},
        {"label renamed on one side",
         [](Rows* a) {
             // Label rows carry their own change time; only A touches USER, at 5.
             a->labels["USER"].name = "Login";
             a->labels["USER"].changed = at(5);
         },
         [](Rows*) {},
         [](const Rows& m) { QCOMPARE(m.labels.value("USER").name, QString("Login")); }},
        {"a field added to an item deleted on the other side stays with it",
         [](Rows* a) { putField(a, "item0001", "f009", "USER", "second login", 9); },
         [](Rows* b) { deleteItem(b, "item0001", 5); },
         [](const Rows& m) {
             // B's deletion at 5 covers the item and the fields it had. A's f009 has no row on B
             // and so stays live beside the deleted item. putField does not move the item's time,
             // so the item row is B's.
             QVERIFY(m.items.value("item0001").deleted);
             QCOMPARE(valuesOf(m, "item0001", "USER"), QStringList{"second login"});
         }},
        {"folders moved into each other on the two sides stay reachable",
         [](Rows* a) { moveItem(a, "folder01", "folder02", 5); },
         [](Rows* b) { moveItem(b, "folder02", "folder01", 6); },
         [](const Rows& m) {
             // Taking the later row on each side would put folder01 under folder02 (A, at 5) and
             // folder02 under folder01 (B, at 6), a cycle. The expected result undoes the older
             // move, folder01's, and sends it back to the root.
             QVERIFY(allReachable(m));
             QCOMPARE(m.items.value("folder01").parentId, QString(RootItemId));
             QCOMPARE(m.items.value("folder02").parentId, QString("folder01"));
         }},
        {"the same second on both sides: one wins on both computers, the other kept",
         [](Rows* a) { setValue(a, "item0001", "f001", "alpha", 7); },
         [](Rows* b) { setValue(b, "item0001", "f001", "omega", 7); },
         [](const Rows& m) {
             // Both sides write f001 at second 7. Either value may win, but there must be one PASS
             // and one OLDP value, and conflicts checks that the reverse merge gives the same
             // rows.
             QCOMPARE(valuesOf(m, "item0001", "PASS").size(), 1);
             QCOMPARE(valuesOf(m, "item0001", "OLDP").size(), 1);
             QCOMPARE(QSet<QString>({valuesOf(m, "item0001", "PASS").constFirst(),
                                     valuesOf(m, "item0001", "OLDP").constFirst()}),
                      QSet<QString>({"alpha", "omega"}));
         }},
    };
    return all;
}

// Three copies of one wallet, each with its base of the last sync, and the
// sync file; random edits, syncs in random orders and conflicted copies.
class Simulation
{
public:
    // Each copy starts equal to the hub, with the hub as its base, as it would be after a first
    // sync.
    explicit Simulation(quint32 seed) : m_random(seed)
    {
        m_hub = baseWallet();
        for (int i = 0; i < 3; ++i)
            m_copies.append({m_hub, SyncBase::of(m_hub)});
    }

    void run(int rounds)
    {
        // Each round, a random copy gets one to three edits (bounded(1, 4) excludes 4). Then, one
        // time in four, two copies race; otherwise the edited copy syncs alone.
        for (int round = 0; round < rounds; ++round) {
            const int copy = int(m_random.bounded(3));
            const int edits = int(m_random.bounded(1, 4));
            for (int e = 0; e < edits; ++e)
                edit(&m_copies[copy].rows);
            if (m_random.bounded(4) == 0)
                raceTwoCopies();
            else
                sync(copy);
        }
        // Every copy syncs twice in a row at the end: all must then agree.
        for (int pass = 0; pass < 2; ++pass)
            for (int copy = 0; copy < 3; ++copy)
                sync(copy);
    }

    const Rows& hub() const { return m_hub; }
    const Rows& copy(int i) const { return m_copies.at(i).rows; }
    // Versions some copy held when it synced that are neither the final
    // version, nor present as a value on their item, nor replaced by a copy
    // that had them.
    QStringList lostValues() const
    {
        QStringList lost;
        for (const Rows::Field& version : m_synced) {
            // value() returns a default row when the hub has no such field, and its empty change
            // time then matches no version.
            const auto now = m_hub.fields.value({version.itemId, version.fieldId});
            // A version counts as accounted for when the hub still holds that very version (same
            // change time), or when a copy holding it overwrote or deleted it, recorded either by
            // row key or as item=value.
            if (now.changed == version.changed || m_replaced.contains(key(version)) ||
                m_replaced.contains(version.itemId + '=' + version.value))
                continue;
            // Otherwise the value must still appear on some field of the same item, for example as
            // an OLDP or CONF row the merge wrote.
            bool present = false;
            for (const Rows::Field& field : m_hub.fields)
                present =
                    present || (field.itemId == version.itemId && field.value == version.value);
            if (!present) {
                lost.append(version.value);
                qDebug() << "LOST" << key(version) << version.value << version.type << "final"
                         << now.value << now.changed << now.deleted << now.type;
            }
        }
        return lost;
    }

private:
    struct Copy
    {
        // rows is what this computer holds; base is the SyncBase of the rows at its last sync.
        Rows rows;
        SyncBase base;
    };

    static QString key(const Rows::Field& field)
    {
        // The hex of the row's byte form is used as a set key that stands for one exact version of
        // a field.
        return QString::fromLatin1(Rows::bytes(field).toHex());
    }

    int tick()
    {
        // Seconds repeat now and then: ties must be decided alike too.
        m_clock += int(m_random.bounded(2));
        return m_clock;
    }

    static bool isAtOrBelow(const Rows& rows, QString id, const QString& ancestor)
    {
        // Walks up from id for at most items.size()+1 steps and stops at the root's empty parent.
        // It returns true once ancestor is met, including when id is ancestor itself.
        for (int steps = 0; !id.isEmpty() && steps <= rows.items.size(); ++steps) {
            if (id == ancestor)
                return true;
            id = rows.items.value(id).parentId;
        }
        return false;
    }

    // from must not be empty. The folder list always holds the root, because edit only ever
    // deletes non-folder items.
    QString pick(const QStringList& from) { return from.at(int(m_random.bounded(from.size()))); }

    QStringList liveItems(const Rows& rows, bool folders) const
    {
        QStringList ids;
        for (const Rows::Item& item : rows.items)
            if (!item.deleted && item.folder == folders)
                ids.append(item.itemId);
        return ids;
    }

    void edit(Rows* rows)
    {
        const QStringList items = liveItems(*rows, false);
        const QStringList folders = liveItems(*rows, true);
        const QString value = QStringLiteral("v%1").arg(m_random.bounded(1000000));
        // Seven kinds of edit are drawn evenly, and 1 and 2 share one branch, so field edits come
        // twice as often as the others.
        switch (m_random.bounded(7)) {
        case 0:
            // New ids count up, zero-padded to seven digits (i0000001, i0000002, …), so they never
            // repeat within a run. One new entry in three is a folder.
            putItem(rows, QStringLiteral("i%1").arg(++m_ids, 7, 10, QChar('0')), pick(folders),
                    value, tick(), m_random.bounded(3) == 0);
            return;
        case 1:
        case 2: {
            if (items.isEmpty())
                return;
            const QString item = pick(items);
            QStringList fields;
            for (const Rows::Field& field : rows->fields)
                if (field.itemId == item && !field.deleted)
                    fields.append(field.fieldId);
            // A field is added when the item has no live field, or one time in three. putField
            // leaves the item's time alone, so the next line sets it to m_clock, the second tick()
            // just returned.
            if (fields.isEmpty() || m_random.bounded(3) == 0) {
                putField(rows, item, QStringLiteral("n%1").arg(++m_ids),
                         m_random.bounded(2) ? "PASS" : "USER", value, tick());
                rows->items[item].changed = at(m_clock);
                return;
            }
            const QString field = pick(fields);
            // The value may be a kept one: whoever overwrites it had it.
            m_replaced.insert(key(rows->fields.value({item, field})));
            m_replaced.insert(item + '=' + rows->fields.value({item, field}).value);
            setValue(rows, item, field, value, tick());
            return;
        }
        case 3:
            if (!items.isEmpty()) {
                const QString item = pick(items);
                // This copy held each of these fields when it deleted them, so each one counts as
                // replaced.
                for (const Rows::Field& field : rows->fields)
                    if (field.itemId == item && !field.deleted)
                        m_replaced.insert(key(field));
                deleteItem(rows, item, tick());
            }
            return;
        case 4: {
            // As the store allows: never into the entry itself or below it.
            const QString entry = pick(items + folders);
            const QString target = pick(folders);
            // The root is never moved. isAtOrBelow(target, entry) is true for moving folder A into
            // A itself or into its child B, so such moves are skipped.
            if (entry != RootItemId && !isAtOrBelow(*rows, target, entry))
                moveItem(rows, entry, target, tick());
            return;
        }
        case 5: {
            const QString entry = pick(items + folders);
            // Renames any live entry except the root, moving only that row's time.
            if (entry != RootItemId) {
                rows->items[entry].name = value;
                rows->items[entry].changed = at(tick());
            }
            return;
        }
        default:
            // The one remaining draw, 6, renames the USER label on this copy.
            rows->labels["USER"].name = value;
            rows->labels["USER"].changed = at(tick());
            return;
        }
    }

    void remember(const Rows& rows)
    {
        // Records each live field version a copy holds just before it syncs; lostValues later
        // checks that each one is accounted for.
        for (const Rows::Field& field : rows.fields)
            if (!field.deleted)
                m_synced.append(field);
    }

    void sync(int index)
    {
        Copy& copy = m_copies[index];
        remember(copy.rows);
        // The copy's rows come first and the hub second, merged against the copy's own base.
        // Afterwards the copy and the hub hold the same result, and the base is reset to it for
        // this copy's next sync.
        m_hub = SyncMerge::merge(copy.rows, m_hub, copy.base);
        copy.rows = m_hub;
        copy.base = SyncBase::of(m_hub);
    }

    // Two copies sync at once from the same sync file: one writes it, the
    // other's result becomes a conflicted copy, merged at the next sync.
    void raceTwoCopies()
    {
        const int first = int(m_random.bounded(3));
        // second is first+1 or first+2 modulo 3, so it is never first; first 2 gives 0 or 1.
        const int second = (first + 1 + int(m_random.bounded(2))) % 3;
        // Both racers merge against the same start, as if both read the sync file before either
        // wrote it.
        const Rows start = m_hub;
        Copy& a = m_copies[first];
        Copy& b = m_copies[second];
        remember(a.rows);
        remember(b.rows);
        const Rows mergedA = SyncMerge::merge(a.rows, start, a.base);
        const Rows mergedB = SyncMerge::merge(b.rows, start, b.base);
        a.rows = mergedA;
        a.base = SyncBase::of(mergedA);
        b.rows = mergedB;
        b.base = SyncBase::of(mergedB);
        // The first racer's result becomes the sync file; the second's survives only as mergedB,
        // the conflicted copy.
        m_hub = mergedA;
        // The next sync of any copy takes the conflicted copy in as well.
        Copy& next = m_copies[int(m_random.bounded(3))];
        remember(next.rows);
        // Whoever wrote the conflicted copy may never have had what this
        // copy's base holds: it is merged with an empty base.
        m_hub =
            SyncMerge::merge(SyncMerge::merge(next.rows, m_hub, next.base), mergedB, SyncBase());
        next.rows = m_hub;
        next.base = SyncBase::of(m_hub);
    }

    QRandomGenerator m_random;
    Rows m_hub;
    QList<Copy> m_copies;
    // Every live field version a copy held at a sync, in order; the input of lostValues.
    QList<Rows::Field> m_synced;
    // Row keys and item=value pairs of versions that a copy held and then overwrote or deleted.
    QSet<QString> m_replaced;
    int m_clock = 10;
    // Counter shared by new item ids and new field ids.
    int m_ids = 0;
};

} // namespace

void TestSyncMerge::conflicts_data()
{
    QTest::addColumn<int>("index");
    // One data row per case, named by the case and carrying its index.
    for (int i = 0; i < cases().size(); ++i)
        QTest::newRow(cases().at(i).name) << i;
}

void TestSyncMerge::conflicts()
{
    QFETCH(int, index);
    const Case& scenario = cases().at(index);
    const Rows base = baseWallet();
    Rows a = base;
    Rows b = base;
    scenario.editA(&a);
    scenario.editB(&b);
    // Both computers last synced the base, so both merges use its SyncBase.
    const SyncBase seen = SyncBase::of(base);
    const Rows merged = SyncMerge::merge(a, b, seen);
    scenario.check(merged);
    // Both computers come to the same rows, and merging again changes nothing.
    QVERIFY(SyncMerge::merge(b, a, seen) == merged);
    QVERIFY(SyncMerge::merge(merged, a, seen) == merged);
    QVERIFY(SyncMerge::merge(b, merged, seen) == merged);
    // Merging rows with themselves under an empty base must return them unchanged, even though
    // there is no base to tell which side changed.
    QVERIFY(SyncMerge::merge(merged, merged, SyncBase()) == merged);
}

void TestSyncMerge::sameInBothDirections_data()
{
    QTest::addColumn<bool>("withBase");
    QTest::newRow("after an earlier sync") << true;
    QTest::newRow("a first sync, every losing value kept") << false;
}

void TestSyncMerge::sameInBothDirections()
{
    // Every scenario's edits on one pair of copies at once.
    QFETCH(bool, withBase);
    const Rows base = baseWallet();
    Rows a = base;
    Rows b = base;
    for (const Case& scenario : cases()) {
        // Every case's edits land on the same pair of copies in turn, so later cases overwrite
        // earlier edits of f001 and f002 and the copies carry many conflicts at once. The
        // folder-cycle case is left out.
        if (QByteArray(scenario.name).startsWith("folders"))
            continue;
        scenario.editA(&a);
        scenario.editB(&b);
    }
    // An empty SyncBase records no earlier sync; as the row name says, every losing value is then
    // kept.
    const SyncBase seen = withBase ? SyncBase::of(base) : SyncBase();
    const Rows ab = SyncMerge::merge(a, b, seen);
    QVERIFY(ab == SyncMerge::merge(b, a, seen));
    QVERIFY(SyncMerge::merge(ab, a, seen) == ab);
    QVERIFY(SyncMerge::merge(ab, b, seen) == ab);
}

void TestSyncMerge::randomCopiesConverge_data()
{
    QTest::addColumn<quint32>("seed");
    // Fixed seeds keep each run the same from one test run to the next.
    for (quint32 seed : {1u, 7u, 42u, 1234u, 99991u, 424242u})
        QTest::newRow(qPrintable(QString::number(seed))) << seed;
}

void TestSyncMerge::randomCopiesConverge()
{
    QFETCH(quint32, seed);
    Simulation simulation(seed);
    // 300 rounds of random edits, then the final syncs in run.
    simulation.run(300);
    for (int i = 0; i < 3; ++i)
        QVERIFY2(simulation.copy(i) == simulation.hub(), qPrintable(QString::number(i)));
    QVERIFY(allReachable(simulation.hub()));
    QCOMPARE(simulation.lostValues(), QStringList());
    // Merging the converged copies again changes nothing.
    QVERIFY(SyncMerge::merge(simulation.hub(), simulation.copy(0), SyncBase()) == simulation.hub());
}

KELVARON_TEST_MAIN(TestSyncMerge)
#include "tst_syncmerge.moc"
