#include "syncmerge.h"

#include "formatfieldvalue.h"
#include "valueplace.h"
#include "walletdatabase.h"

#include <algorithm>
#include <QCryptographicHash>
#include <QSet>

const QString SyncMerge::PreviousPasswordCode = QStringLiteral("OLDP");
const QString SyncMerge::ConflictingValueCode = QStringLiteral("CONF");

namespace {

const QString PasswordValueType = QStringLiteral("pass");

// Whether a's version of a row wins over b's by change time, a tie going to
// the version whose bytes sort last.
template <typename Row> bool wins(const Row& a, const Row& b)
{
    if (a.changed != b.changed)
        return a.changed > b.changed;
    return WalletRows::bytes(a) > WalletRows::bytes(b);
}

// Whether a's version wins over b's: the side that changed the row since
// the last sync wins over the side that did not, even within the same
// second; otherwise, and when the change looks older than what it replaces
// (a copy brought back from the past, or a clock behind), by wins().
template <typename Row> bool winsSince(const Row& a, const Row& b, const SyncBase& base)
{
    const bool aSeen = base.hasSeen(a);
    const bool bSeen = base.hasSeen(b);
    if (aSeen && !bSeen && b.changed >= a.changed)
        return false;
    if (bSeen && !aSeen && a.changed >= b.changed)
        return true;
    return wins(a, b);
}

// Every key of both maps, each row the winning version; lost receives each
// pair of (loser, winner) where the two differed, in key order. Both maps
// are walked once, side by side, and the result is built in key order.
template <typename Map, typename Lost>
Map unite(const Map& a, const Map& b, const SyncBase& base, Lost lost)
{
    Map merged;
    auto x = a.cbegin();
    auto y = b.cbegin();
    while (x != a.cend() || y != b.cend()) {
        if (y == b.cend() || (x != a.cend() && x.key() < y.key())) {
            merged.insert(merged.cend(), x.key(), x.value());
            ++x;
        } else if (x == a.cend() || y.key() < x.key()) {
            merged.insert(merged.cend(), y.key(), y.value());
            ++y;
        } else {
            const bool theirs = !(x.value() == y.value()) && winsSince(y.value(), x.value(), base);
            merged.insert(merged.cend(), x.key(), theirs ? y.value() : x.value());
            if (!(x.value() == y.value()))
                lost(theirs ? x.value() : y.value(), theirs ? y.value() : x.value());
            ++x;
            ++y;
        }
    }
    return merged;
}

} // namespace

WalletRows SyncMerge::merge(const WalletRows& a, const WalletRows& b, const SyncBase& base)
{
    WalletRows merged;
    const auto ignore = [](const auto&, const auto&) {};
    merged.labels = unite(a.labels, b.labels, base, ignore);
    merged.items = unite(a.items, b.items, base, ignore);
    QList<QPair<WalletRows::Field, WalletRows::Field>> losers;
    merged.fields =
        unite(a.fields, b.fields, base,
              [&losers](const WalletRows::Field& loser, const WalletRows::Field& winner) {
                  losers.append({loser, winner});
              });
    for (const auto& pair : losers)
        if (!base.hasSeen(pair.first))
            keepLoser(pair.first, pair.second, &merged);
    reachEveryEntry(&merged);
    return merged;
}

void SyncMerge::keepLoser(const WalletRows::Field& loser, const WalletRows::Field& winner,
                          WalletRows* merged)
{
    if (loser.deleted || loser.value.isEmpty() || loser.value == winner.value)
        return;
    const WalletRows::Label label = merged->labels.value(loser.type);
    const bool password =
        loser.type == PreviousPasswordCode ||
        (loser.type != ConflictingValueCode && label.valueType == PasswordValueType);
    WalletRows::Field kept;
    kept.itemId = loser.itemId;
    kept.type = password ? PreviousPasswordCode : ConflictingValueCode;
    FieldRecord shown;
    shown.value = loser.value;
    shown.label.valueType = label.valueType;
    kept.value = password ? loser.value : portableFieldValue(shown);
    kept.changed = loser.changed;
    kept.sortWeight = loser.sortWeight;
    // A value the item still holds in a live field (its own previous
    // password, say) is not kept twice.
    for (auto field = merged->fields.lowerBound({loser.itemId, QString()});
         field != merged->fields.end() && field.key().first == loser.itemId; ++field)
        if (!field.value().deleted && field.value().value == kept.value)
            return;
    kept.fieldId = keeperId(loser, kept.type, *merged);
    const WalletRows::FieldKey key{kept.itemId, kept.fieldId};
    const auto present = merged->fields.find(key);
    if (present == merged->fields.end()) {
        merged->fields.insert(key, kept);
        return;
    }
    if (present.value() == kept)
        return;
    // Two values lost in the same second take the same id: the one that
    // loses here is kept in turn, under an id derived from this one.
    const WalletRows::Field other = present.value();
    if (wins(kept, other)) {
        present.value() = kept;
        keepLoser(other, kept, merged);
    } else {
        keepLoser(kept, other, merged);
    }
}

QString SyncMerge::keeperId(const WalletRows::Field& loser, const QString& type,
                            const WalletRows& merged)
{
    static const char Alphabet[] = "0123456789abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ";
    for (int attempt = 0;; ++attempt) {
        QByteArray input;
        for (const QString& part :
             {loser.itemId, loser.fieldId, loser.changed, loser.type, QString::number(attempt)})
            ValuePlace::appendFramed(&input, part.toUtf8());
        const QByteArray digest = QCryptographicHash::hash(input, QCryptographicHash::Sha256);
        QString id;
        for (int i = 0; i < 4; ++i)
            id.append(QLatin1Char(Alphabet[quint8(digest.at(i)) % 62]));
        const auto present = merged.fields.constFind({loser.itemId, id});
        // Another field may hold the id: the next candidate is tried, the
        // same on every computer.
        if (present == merged.fields.cend() || present.value().type == type)
            return id;
    }
}

void SyncMerge::reachEveryEntry(WalletRows* merged)
{
    for (auto item = merged->items.begin(); item != merged->items.end(); ++item) {
        if (item.key() == RootItemId)
            continue;
        QList<QString> path;
        QString at = item.key();
        while (at != RootItemId) {
            const int seen = path.indexOf(at);
            if (seen >= 0) {
                // A cycle: its member of the smallest id goes to the root.
                const QList<QString> cycle = path.mid(seen);
                merged->items[*std::min_element(cycle.cbegin(), cycle.cend())].parentId =
                    RootItemId;
                break;
            }
            const auto row = merged->items.constFind(at);
            if (row == merged->items.cend()) {
                // A parent the file lacks: the entry goes to the root.
                merged->items[path.constLast()].parentId = RootItemId;
                break;
            }
            path.append(at);
            at = row.value().parentId;
        }
    }
}
