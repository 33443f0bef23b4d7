#pragma once

#include "syncbase.h"
#include "walletrows.h"

// Merges two copies of one wallet, row by row, into the rows both come to
// hold. Rows are matched by their keys (items by id, fields by item and
// field id, labels by code); a row on one side only is taken as it is, a row
// on both sides takes the version of the side that changed it since the
// last sync (SyncBase), or, when both did, the version changed later (all
// its columns), a tie going to the version whose canonical bytes sort last.
// A deletion is a change like any other.
//
// Nothing typed on either side is lost: when a live field's value loses to
// a different one written without knowledge of it (its version is not in
// the base of what this computer last synced), it is kept on the same item
// as a "Previous password" (when it was a password) or a "Conflicting
// value" field; a version the base holds was replaced on purpose (the sync
// file only ever receives merges of what it held, so whoever replaced it
// there had it). A kept field
// depends only on the losing version (its id is derived from the field's
// key, change time and type, never from the value), so the merge is the
// same in both directions, merging a copy into a merge of it changes
// nothing, and copies merged in any order end alike.
//
// A move on one side and a move on the other may together put folders
// inside each other; the merge then places the folder of the smallest id
// in the cycle at the root, keeping its change time, so that every live
// entry stays reachable.
class SyncMerge
{
public:
    static WalletRows merge(const WalletRows& a, const WalletRows& b,
                            const SyncBase& base = SyncBase());

    // The built-in label codes kept values take.
    static const QString PreviousPasswordCode;
    static const QString ConflictingValueCode;

private:
    static void keepLoser(const WalletRows::Field& loser, const WalletRows::Field& winner,
                          WalletRows* merged);
    static QString keeperId(const WalletRows::Field& loser, const QString& type,
                            const WalletRows& merged);
    static void reachEveryEntry(WalletRows* merged);
};
