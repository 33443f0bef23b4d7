/*
 * Keeps, for every live item but the root, its parent id, name, icon and one folded text of its
 * field values with passwords at the end, so a query scans memory and deciphers nothing. build
 * fills the table from the database and must run before refresh does anything; refresh and remove
 * keep single items current, and wipe zeroes the held names and texts and empties the table. find
 * tests each term against an entry's name, its values and its ancestors' names, and keeps only
 * entries whose parent chain reaches the root. It ranks them, working out each parent's path once
 * per query. matchIn reads one item's fields directly and needs no index.
 */
#include "searchindex.h"

#include "formatfieldvalue.h"
#include "otpkey.h"
#include "searchtext.h"
#include "walletdatabase.h"

#include <algorithm>
#include <QSet>

namespace {

// The same value type that isSecretField treats as a password; fields of this type go to the
// secrets part of an item's text.
const QString PasswordValueType = QStringLiteral("pass");
constexpr int MaxDepth = 256; // guards against a damaged file whose parents form a cycle

// The folded values of one item while the index takes it: passwords apart.
struct Texts
{
    // Each holds the folded values of one kind, joined by SearchText::separator().
    QString values;
    QString secrets;
};

// A one-time password's key is never indexed: its issuer and account are.
QString searchedText(const FieldRecord& field)
{
    if (!isOtpField(field))
        return formatFieldValue(field);
    // problem is only filled because parse asks for it. The result is the issuer and account
    // joined by a space and trimmed, so a key with issuer "Mail" and no account gives "Mail".
    QString problem;
    const OtpKey key = OtpKey::parse(field.value, &problem);
    return (key.issuer() + QLatin1Char(' ') + key.account()).trimmed();
}

// Appends a field's value, in the form the list shows it, to the folded
// text of its kind.
void addValue(Texts* texts, const FieldRecord& field)
{
    const QString shown = searchedText(field);
    // An empty value adds nothing, not even a separator.
    if (shown.isEmpty())
        return;
    QString* folded = field.label.valueType == PasswordValueType ? &texts->secrets : &texts->values;
    // The separator goes between two values, never before the first.
    if (!folded->isEmpty())
        folded->append(SearchText::separator());
    folded->append(SearchText::fold(shown));
}

void overwrite(QString& text)
{
    // Only a string that owns its data alone is zeroed. Filling a shared one would first copy it
    // and zero only the copy, leaving the shared text as it was.
    if (text.isDetached())
        text.fill(QChar(0));
    text.clear();
    text.squeeze();
}

} // namespace

SearchIndex::Entry SearchIndex::entryOf(const QString& parentId, const QString& name,
                                        const QString& icon, bool folder)
{
    Entry entry;
    entry.parentId = parentId;
    entry.name = name;
    entry.icon = icon;
    entry.folder = folder;
    // A name that case alone folds is matched as it is, ignoring case: most
    // names need no folded copy.
    const QString folded = SearchText::fold(name);
    // When folding only lowers case, foldedName stays null and nameContains searches the name
    // case-insensitively, which finds the same terms.
    if (folded != name.toLower())
        entry.foldedName = folded;
    return entry;
}

void SearchIndex::setTexts(Entry* entry, const QString& values, const QString& secrets)
{
    // One text an item: the values, a separator, then the passwords, which
    // only a search that asks for them looks at.
    entry->folded = values + SearchText::separator() + secrets;
    entry->folded.squeeze();
    // The separator counts as one character, as in textBytes. With values "ab" and secrets "xy",
    // secretsFrom is 3, and find's left(3) keeps "ab" and the separator but no password.
    entry->secretsFrom = values.size() + 1;
}

void SearchIndex::build(WalletDatabase* db)
{
    // A rebuild first zeroes the texts of the previous one.
    wipe();
    const QList<ItemRecord> items = db->listLiveItems();
    m_entries.reserve(items.size());
    for (const ItemRecord& item : items)
        if (item.itemId != RootItemId)
            m_entries.insert(item.itemId,
                             entryOf(item.parentId, item.name, item.icon, item.folder));
    QHash<QString, Texts> texts;
    texts.reserve(m_entries.size());
    // Fields of items outside the table, such as the root's, are skipped.
    for (const auto& pair : db->listLiveFields())
        if (m_entries.contains(pair.first))
            addValue(&texts[pair.first], pair.second);
    // Parent ids and icon names are shared with the texts already held.
    QHash<QString, QString> icons;
    for (auto it = m_entries.begin(); it != m_entries.end(); ++it) {
        // operator[] gives an empty Texts to an item with no fields, so every entry still gets a
        // folded text, which is then just the separator.
        const Texts& own = texts[it.key()];
        setTexts(&*it, own.values, own.secrets);
        const auto parent = m_entries.constFind(it->parentId);
        // The parent's key string replaces the equal id, so both share one block, which
        // memoryBytes counts once.
        if (parent != m_entries.constEnd())
            it->parentId = parent.key();
        it->icon = *icons.insert(it->icon, it->icon);
    }
    m_built = true;
}

void SearchIndex::refresh(WalletDatabase* db, const QString& itemId)
{
    // The root is never an entry: every loop over parents stops when it reaches RootItemId.
    if (!m_built || itemId == RootItemId)
        return;
    const ItemRecord item = db->getItem(itemId);
    const QString parentId = db->getParentId(itemId); // empty for a deleted item
    if (item.itemId.isEmpty() || parentId.isEmpty()) {
        remove(itemId);
        return;
    }
    // The new entry is complete before the old one is removed, which zeroes the old texts.
    Entry entry = entryOf(parentId, item.name, item.icon, item.folder);
    Texts own;
    for (const FieldRecord& field : db->listFields(itemId))
        addValue(&own, field);
    setTexts(&entry, own.values, own.secrets);
    remove(itemId);
    m_entries.insert(itemId, entry);
}

void SearchIndex::remove(const QString& itemId)
{
    auto entry = m_entries.find(itemId);
    if (entry == m_entries.end())
        return;
    // Only the name and the folded texts are overwritten.
    for (QString* text : {&entry->name, &entry->foldedName, &entry->folded})
        overwrite(*text);
    m_entries.erase(entry);
}

void SearchIndex::wipe()
{
    // The ids are copied first because remove erases from the table being walked.
    const QStringList ids = m_entries.keys();
    for (const QString& id : ids)
        remove(id);
    m_entries.clear();
    m_entries.squeeze();
    m_built = false;
}

bool SearchIndex::nameContains(const Entry& entry, const QString& term)
{
    // Terms are compared as given, so callers pass folded terms (SearchText::terms).
    return entry.foldedName.isNull() ? entry.name.contains(term, Qt::CaseInsensitive)
                                     : entry.foldedName.contains(term);
}

bool SearchIndex::reachesRoot(const QString& itemId) const
{
    // Example: item B's parent is A, and A's parent is the root; the walk returns true at A. A
    // missing link, or more than MaxDepth steps, gives false.
    QString id = itemId;
    for (int depth = 0; depth < MaxDepth; ++depth) {
        const auto entry = m_entries.constFind(id);
        if (entry == m_entries.constEnd())
            return false;
        if (entry->parentId == RootItemId)
            return true;
        id = entry->parentId;
    }
    return false;
}

bool SearchIndex::termInPath(const QString& parentId, const QString& term) const
{
    QString id = parentId;
    // Only ancestors' names are searched; the item's own name is tested by find.
    for (int depth = 0; depth < MaxDepth && id != RootItemId; ++depth) {
        const auto entry = m_entries.constFind(id);
        if (entry == m_entries.constEnd())
            return false;
        if (nameContains(*entry, term))
            return true;
        id = entry->parentId;
    }
    return false;
}

QString SearchIndex::pathOf(const QString& parentId) const
{
    QStringList names;
    QString id = parentId;
    // For parent B under A under the root, names becomes [A, B] and the path "/A/B". The root
    // itself gives "/". A missing link ends the walk with the part found so far.
    for (int depth = 0; depth < MaxDepth && id != RootItemId; ++depth) {
        const auto entry = m_entries.constFind(id);
        if (entry == m_entries.constEnd())
            break;
        names.prepend(entry->name);
        id = entry->parentId;
    }
    return QLatin1Char('/') + names.join(QLatin1Char('/'));
}

const SearchIndex::Place& SearchIndex::placeOf(const QString& parentId,
                                               QHash<QString, Place>* places) const
{
    // Items share few parents: each parent's path is made once per query.
    auto known = places->constFind(parentId);
    if (known != places->constEnd())
        return *known;
    Place place;
    // The root has no entry, so it is checked here rather than through reachesRoot.
    place.reachesRoot = parentId == RootItemId || reachesRoot(parentId);
    place.path = pathOf(parentId);
    place.foldedPath = SearchText::fold(place.path);
    return *places->insert(parentId, place);
}

QList<SearchIndex::Result> SearchIndex::find(const QString& query, bool includePasswords, int limit,
                                             int* total) const
{
    const QStringList terms = SearchText::terms(query);
    // An empty query finds nothing and leaves total untouched.
    if (terms.isEmpty())
        return {};
    struct Ranked
    {
        int rank;
        const Place* place;
        QHash<QString, Entry>::const_iterator entry;
    };
    QHash<QString, Place> places;
    QList<Ranked> found;
    for (auto it = m_entries.constBegin(); it != m_entries.constEnd(); ++it) {
        const Entry& entry = *it;
        int inName = 0;
        bool all = true;
        for (const QString& term : terms) {
            if (nameContains(entry, term)) {
                ++inName;
                continue;
            }
            // A term not in the name still counts when it is in the values (and the passwords when
            // asked for) or in an ancestor's name.
            if ((includePasswords ? QStringView(entry.folded)
                                  : QStringView(entry.folded).left(entry.secretsFrom))
                    .contains(term) ||
                termInPath(entry.parentId, term))
                continue;
            all = false;
            break;
        }
        if (!all)
            continue;
        // Places are made only for items that matched every term.
        const Place& place = placeOf(entry.parentId, &places);
        // Entries whose parent chain does not reach the root are dropped.
        if (!place.reachesRoot)
            continue;
        // With two terms, a name holding both ranks 0, one ranks 1, neither ranks 2.
        const int rank = inName == terms.size() ? 0 : inName > 0 ? 1 : 2;
        found.append({rank, &place, it});
    }
    if (total)
        *total = found.size();
    // Best first: every word in the name, then some, then none; then by path.
    // Only the best limit are put in order.
    const auto middle =
        found.begin() + (limit < 0 ? found.size() : std::min(limit, int(found.size())));
    std::partial_sort(found.begin(), middle, found.end(), [](const Ranked& a, const Ranked& b) {
        if (a.rank != b.rank)
            return a.rank < b.rank;
        // Items of one parent share one Place, so equal pointers mean the same path; only
        // different parents compare folded paths.
        if (a.place != b.place)
            return a.place->foldedPath < b.place->foldedPath;
        return QString::compare(a.entry->name, b.entry->name, Qt::CaseInsensitive) < 0;
    });
    QList<Result> results;
    results.reserve(int(middle - found.begin()));
    for (auto it = found.begin(); it != middle; ++it)
        results.append({it->entry.key(), it->entry->name, it->place->path, it->entry->icon,
                        it->entry->folder});
    return results;
}

SearchIndex::Match SearchIndex::matchIn(const QString& query, const QString& name,
                                        const QList<FieldRecord>& fields, bool includePasswords)
{
    const QString foldedName = SearchText::fold(name);
    QStringList terms;
    // Terms the name already holds are dropped; when none are left, the name explains the match.
    for (const QString& term : SearchText::terms(query))
        if (!foldedName.contains(term))
            terms.append(term);
    if (terms.isEmpty())
        return {};
    for (const FieldRecord& field : fields) {
        if (!includePasswords && field.label.valueType == PasswordValueType)
            continue;
        const QString folded = SearchText::fold(searchedText(field));
        // Fields are tried in their order, and the first field holding any remaining term is
        // returned.
        for (const QString& term : terms)
            if (folded.contains(term))
                return {true, field};
    }
    return {};
}

qint64 SearchIndex::textBytes() const
{
    qint64 bytes = 0;
    for (const Entry& entry : m_entries)
        bytes += (entry.name.size() + entry.folded.size() - 1) * qint64(sizeof(QChar));
    return bytes;
}

qint64 SearchIndex::memoryBytes() const
{
    // The texts' own storage, each shared block once, their headers, and the
    // table's nodes.
    constexpr qint64 StringData = 24;
    QSet<const void*> counted;
    qint64 bytes = 0;
    for (auto it = m_entries.constBegin(); it != m_entries.constEnd(); ++it) {
        const Entry& entry = *it;
        for (const QString* text : {&it.key(), &entry.parentId, &entry.name, &entry.icon,
                                    &entry.foldedName, &entry.folded}) {
            bytes += qint64(sizeof(QString));
            // A block's data address identifies it, so a block shared by several strings is added
            // once; a null string has no block.
            if (!text->isNull() && !counted.contains(text->constData())) {
                counted.insert(text->constData());
                bytes += StringData + text->capacity() * qint64(sizeof(QChar));
            }
        }
        bytes += qint64(sizeof(void*)) * 3 + sizeof(uint); // the hash node
    }
    return bytes;
}
