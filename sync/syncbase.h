#pragma once

#include "walletrows.h"

#include <QHash>
#include <QString>

class WalletDatabase;

// What this computer and the sync folder last agreed on: the version of
// every row after the last sync (a digest of all its columns). A row that
// one side still holds in its base version and the other has changed takes
// the change, whatever the clocks say. A field version in the base that the
// other side replaced was replaced by someone who had it, on purpose, and
// nothing needs keeping; a losing version the base lacks was written while
// another computer wrote the winner, and is kept. An empty base (a first
// sync) decides by change time alone and keeps every losing value.
class SyncBase
{
public:
    static SyncBase of(const WalletRows& rows);

    bool hasSeen(const WalletRows::Item& item) const;
    bool hasSeen(const WalletRows::Field& field) const;
    bool hasSeen(const WalletRows::Label& label) const;
    bool isEmpty() const { return m_items.isEmpty(); }

    // The base of the open wallet on this computer is kept in the data
    // folder, enciphered under the wallet's key (its digests are of secret
    // values). A missing file, or one that does not open, reads as empty.
    static SyncBase load(const WalletDatabase& db);
    // Written whole or not at all, readable by the owner only.
    bool save(const WalletDatabase& db) const;

private:
    static QString pathFor(const QString& walletId);
    // A row's version: a 64-bit FNV-1a digest of all its columns, enough
    // to tell two versions of one row apart (the base is enciphered, so it
    // need not hide what it digests).
    static quint64 version(const WalletRows::Item& item);
    static quint64 version(const WalletRows::Field& field);
    static quint64 version(const WalletRows::Label& label);
    template <typename Map, typename Versions> static void add(const Map& rows, Versions* versions);
    template <typename Versions, typename Key, typename Row>
    static bool seen(const Versions& versions, const Key& key, const Row& row);

    QHash<QString, quint64> m_items;
    QHash<WalletRows::FieldKey, quint64> m_fields;
    QHash<QString, quint64> m_labels;
};
