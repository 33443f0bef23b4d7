#pragma once

#include "rowdigests.h"

#include <array>
#include <memory>
#include <optional>
#include <QByteArray>
#include <QHash>
#include <QPair>
#include <QSet>
#include <QSqlDatabase>
#include <QString>

struct evp_mac_ctx_st;
struct sqlite3;

// The structure check of a version-3 wallet. Every row of kelvaron_items,
// kelvaron_fields and kelvaron_labels (deleted ones included) has a digest,
// HMAC-SHA-256 under the structure key of the row's canonical encoding;
// structure_mac is the HMAC of the properties row, the write counter, the
// row count of each table and the XOR of all row digests. verify() checks a
// file at unlock; from then on every write brings the MAC up to date in
// O(rows it changed): SQLite reports each changed row, its old digest is
// XORed out of the sum and its new one in, and the counter goes up, in the
// write's own transaction.
class StructureSeal
{
public:
    static constexpr int DigestLength = 32;
    using Digest = RowDigests::Digest;

    // The connection's file, checked under key (32 bytes, kept until the
    // seal ends and then overwritten).
    StructureSeal(const QByteArray& key, const QSqlDatabase& db);
    ~StructureSeal();
    StructureSeal(const StructureSeal&) = delete;
    StructureSeal& operator=(const StructureSeal&) = delete;

    // Recomputes every row's digest and compares the MAC the file holds:
    // false for a file changed outside Kelvaron, or with a row key twice.
    bool verify();
    // A write's transaction begins: the rows it changes are recorded.
    void begin();
    // Inside the transaction, before its commit: the MAC for the rows
    // changed since begin(), the counter one higher, both written to the
    // properties row. False when they could not be read or written.
    bool seal();
    // The same from every row of the file, for a wallet that becomes
    // version 3 or is made new; the counter goes above both the file's and
    // above (a counter this computer has already seen of the wallet, so that
    // a wallet converted back to version 3 never looks older than before).
    bool sealWhole(qint64 above = 0);
    // After the commit: its outcome keeps or drops what seal() computed.
    void settle(bool committed);
    // SQLite changed (inserted, updated or removed) the row at rowid of table.
    // SQLite does not report rows that REPLACE or an unqualified DELETE
    // removes: the store uses neither on these tables.
    void rowChanged(const char* table, qint64 rowid);
    // Has the connection of db tell every row it changes to the seal that
    // holder holds at that moment (none while it holds none).
    static void followChanges(const QSqlDatabase& db, std::unique_ptr<StructureSeal>* holder);
    qint64 writeCounter() const { return m_state.counter; }

    // The canonical encoding of one value of a row, for the structure check
    // and its documentation: a type byte (0 NULL, 1 integer, 2 real, 3 text,
    // 4 blob), then an 8-byte big-endian integer or real, or the framed
    // UTF-8 text or bytes.
    static void appendValue(QByteArray* out, int type, const void* data, int size, qint64 integer,
                            double real);
    // The bytes that encoding takes, for a value of type and size; and the
    // encoding written at out, returning where it ends.
    static int encodedSize(int type, int size);
    static char* writeValue(char* out, int type, const void* data, int size, qint64 integer,
                            double real);

private:
    enum Table
    {
        Items,
        Fields,
        Labels,
        TableCount
    };
    using RowKey = QPair<int, qint64>; // table, rowid
    // What the MAC covers besides the properties row.
    struct Totals
    {
        Digest sum{};
        qint64 counts[TableCount] = {0, 0, 0};
        qint64 counter = 0;
    };
    struct State : Totals
    {
        std::array<RowDigests, TableCount> digests;
    };
    // What a seal computed, kept once its transaction commits: the rows'
    // new digests (none for a row that is gone), or a whole new state.
    struct Next
    {
        Totals totals;
        QList<QPair<RowKey, std::optional<Digest>>> changes;
        std::optional<State> whole;
    };

    static void onRowChanged(void* holder, int operation, const char* database, const char* table,
                             long long rowid);
    // The digest of the row at rowid, or false when there is none.
    bool rowDigest(int table, qint64 rowid, Digest* digest);
    // Reads every row of every table into state; false on duplicate keys
    // or a failed read.
    bool readAll(State* state);
    // The MAC of totals over the properties row as it is now; stored, when
    // given, takes the MAC the row holds.
    bool mac(const Totals& totals, Digest* out, QByteArray* stored);
    bool writeMac(const Totals& totals);
    bool hmac(const QByteArray& message, Digest* out);

    QByteArray m_key;
    QSqlDatabase m_db;
    sqlite3* m_handle = nullptr;
    evp_mac_ctx_st* m_mac = nullptr;
    State m_state;
    // What the write under way has changed, and what its seal computed.
    QSet<RowKey> m_changed;
    std::optional<Next> m_next;
};
