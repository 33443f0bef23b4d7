/*
 * Seals a wallet's SQLite tables with HMAC-SHA256. Each row of the items, fields and labels tables
 * is encoded canonically and digested, and the row digests are XORed into one sum. The properties
 * row, write counter, per-table row counts and sum then form the message whose MAC sits in
 * structure_mac. verify reads every row, checks that MAC and keeps the row digests as the settled
 * state, while an SQLite update hook collects the rows each write touches. A transaction runs
 * begin, then seal before commit to write a MAC from the changed rows alone, then settle, which
 * adopts the result only on commit.
 */
#include "structureseal.h"

#include "valueplace.h"

#include <algorithm>
#include <cstring>
#include <deque>
#include <future>
#include <memory>
#include <openssl/core_names.h>
#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/params.h>
#include <QSqlDriver>
#include <QSqlQuery>
#include <QtEndian>
#include <QVariant>
#include <sqlite3.h>

namespace {

// Column i of columns is statement column i + 1 of select, since the rowid comes first;
// columnCount must equal the length of columns.
struct TableLayout
{
    const char* name;
    const char* select;         // every column, in canonical order, after the rowid
    const char* const* columns; // their names
    int columnCount;
};

// These names are framed into every row's encoding, so renaming or reordering them changes every
// digest and no stored MAC matches any more.
const char* const ItemColumns[] = {
    "item_id",          "parent_id",        "name",   "icon", "field_id", "folder",
    "create_timestamp", "change_timestamp", "deleted"};
const char* const FieldColumns[] = {"item_id",          "field_id", "type",       "value",
                                    "change_timestamp", "deleted",  "sort_weight"};
const char* const LabelColumns[] = {"field_type", "label_name",       "value_type", "icon",
                                    "system",     "change_timestamp", "deleted"};
// Same order as PropertiesSelect, whose extra last column, structure_mac, mac reads apart and
// keeps out of the message.
const char* const PropertyColumns[] = {
    "database_id", "lang",     "version",    "email",          "sync_timestamp", "update_timestamp",
    "kdf",         "kdf_salt", "kdf_memory", "kdf_iterations", "kdf_parallelism"};

// readAll and rowDigest index this array with Items, Fields and Labels, and rowChanged records the
// position as a row's table, so the order here must match those values.
const TableLayout Tables[] = {
    {"kelvaron_items",
     "SELECT rowid, item_id, parent_id, name, icon, field_id, folder, create_timestamp, "
     "change_timestamp, deleted FROM kelvaron_items",
     ItemColumns, 9},
    {"kelvaron_fields",
     "SELECT rowid, item_id, field_id, type, value, change_timestamp, deleted, sort_weight FROM "
     "kelvaron_fields",
     FieldColumns, 7},
    {"kelvaron_labels",
     "SELECT rowid, field_type, label_name, value_type, icon, system, change_timestamp, deleted "
     "FROM kelvaron_labels",
     LabelColumns, 7}};

const char* const PropertiesSelect =
    "SELECT database_id, lang, version, email, sync_timestamp, update_timestamp, kdf, kdf_salt, "
    "kdf_memory, kdf_iterations, kdf_parallelism, structure_mac FROM kelvaron_properties";

// Null when there is no driver or it is not SQLite's; the type name is checked before the
// variant's bytes are read as a sqlite3*.
sqlite3* handleOf(const QSqlDatabase& db)
{
    const QVariant handle = db.driver() ? db.driver()->handle() : QVariant();
    if (!handle.isValid() || qstrcmp(handle.typeName(), "sqlite3*") != 0)
        return nullptr;
    return *static_cast<sqlite3* const*>(handle.constData());
}

void appendInteger(QByteArray* out, quint64 value)
{
    char bytes[8];
    qToBigEndian(value, bytes);
    out->append(bytes, 8);
}

// One value of the current row, as its own accessor reads it (another
// accessor would convert it).
struct Value
{
    int type;
    const void* data = nullptr;
    int size = 0;
    qint64 integer = 0;
    double real = 0;
};

Value valueOf(sqlite3_stmt* statement, int index)
{
    // Only the accessor matching the stored type is called, and the byte count is read after the
    // pointer, so it measures the form just fetched; NULL keeps only its type.
    Value value{sqlite3_column_type(statement, index)};
    switch (value.type) {
    case SQLITE_INTEGER:
        value.integer = sqlite3_column_int64(statement, index);
        break;
    case SQLITE_FLOAT:
        value.real = sqlite3_column_double(statement, index);
        break;
    case SQLITE_TEXT:
        value.data = sqlite3_column_text(statement, index);
        value.size = sqlite3_column_bytes(statement, index);
        break;
    case SQLITE_BLOB:
        value.data = sqlite3_column_blob(statement, index);
        value.size = sqlite3_column_bytes(statement, index);
        break;
    default:
        break;
    }
    return value;
}

void appendColumn(QByteArray* out, sqlite3_stmt* statement, int index)
{
    const Value value = valueOf(statement, index);
    StructureSeal::appendValue(out, value.type, value.data, value.size, value.integer, value.real);
}

// A statement that finalizes itself.
class Statement
{
public:
    Statement(sqlite3* handle, const char* sql)
    {
        if (sqlite3_prepare_v2(handle, sql, -1, &m_statement, nullptr) != SQLITE_OK)
            m_statement = nullptr;
    }
    ~Statement() { sqlite3_finalize(m_statement); }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;
    sqlite3_stmt* get() const { return m_statement; }

private:
    sqlite3_stmt* m_statement = nullptr;
};

// XOR undoes itself, so a row's old digest can be taken back out of the sum: A^B^C XORed with B
// gives A^C.
void xorInto(StructureSeal::Digest* sum, const StructureSeal::Digest& digest)
{
    for (int i = 0; i < StructureSeal::DigestLength; ++i)
        (*sum)[size_t(i)] ^= digest[size_t(i)];
}

// Whether a digest stands twice among digests. Their first 8 bytes are
// compared first, as integers; only when two of those agree are whole
// digests compared.
bool hasTwice(std::vector<StructureSeal::Digest>* digests)
{
    std::vector<quint64> prefixes;
    prefixes.reserve(digests->size());
    for (const StructureSeal::Digest& digest : *digests)
        prefixes.push_back(qFromBigEndian<quint64>(digest.data()));
    std::sort(prefixes.begin(), prefixes.end());
    // Distinct prefixes prove distinct digests, settled by sorting 8-byte integers; only a shared
    // prefix leads to sorting the digests themselves, which reorders the caller's vector.
    if (std::adjacent_find(prefixes.begin(), prefixes.end()) == prefixes.end())
        return false;
    std::sort(digests->begin(), digests->end());
    return std::adjacent_find(digests->begin(), digests->end()) != digests->end();
}

} // namespace

// The key is detached so the destructor wipes a buffer this object alone holds. The context gets
// key and SHA-256 once; if fetching, creating or initialising fails, m_mac stays null and every
// hmac call returns false.
StructureSeal::StructureSeal(const QByteArray& key, const QSqlDatabase& db)
    : m_key(key), m_db(db), m_handle(handleOf(db))
{
    m_key.detach();
    EVP_MAC* hmac = EVP_MAC_fetch(nullptr, "HMAC", nullptr);
    m_mac = hmac ? EVP_MAC_CTX_new(hmac) : nullptr;
    EVP_MAC_free(hmac);
    char digest[] = "SHA256";
    const OSSL_PARAM params[] = {OSSL_PARAM_construct_utf8_string(OSSL_MAC_PARAM_DIGEST, digest, 0),
                                 OSSL_PARAM_construct_end()};
    if (m_mac && EVP_MAC_init(m_mac, reinterpret_cast<const unsigned char*>(m_key.constData()),
                              size_t(m_key.size()), params) != 1) {
        EVP_MAC_CTX_free(m_mac);
        m_mac = nullptr;
    }
}

StructureSeal::~StructureSeal()
{
    EVP_MAC_CTX_free(m_mac); // wipes the key schedule it holds
    OPENSSL_cleanse(m_key.data(), size_t(m_key.size()));
}

// Must agree byte for byte with writeValue, since callers size the buffer from it first: an
// integer takes 9 bytes, the text abc 1 + 4 + 3 = 8, a NULL 1.
int StructureSeal::encodedSize(int type, int size)
{
    switch (type) {
    case SQLITE_INTEGER:
    case SQLITE_FLOAT:
        return 1 + 8;
    case SQLITE_TEXT:
    case SQLITE_BLOB:
        return 1 + 4 + size;
    default:
        return 1;
    }
}

// Writes a tag (0 NULL, 1 integer, 2 real, 3 text, 4 blob) and then the value: numbers as 8
// big-endian bytes, a real by its bit pattern, text and blobs after a 4-byte big-endian length.
// Returns the byte after the last one written.
char* StructureSeal::writeValue(char* out, int type, const void* data, int size, qint64 integer,
                                double real)
{
    switch (type) {
    case SQLITE_INTEGER:
        *out = 1;
        qToBigEndian(quint64(integer), out + 1);
        return out + 9;
    case SQLITE_FLOAT: {
        quint64 bits = 0;
        std::memcpy(&bits, &real, sizeof(bits));
        *out = 2;
        qToBigEndian(bits, out + 1);
        return out + 9;
    }
    case SQLITE_TEXT:
    case SQLITE_BLOB:
        *out = char(type == SQLITE_TEXT ? 3 : 4);
        qToBigEndian(quint32(size), out + 1);
        // A zero-length blob can come with a null pointer, which memcpy must not be given.
        if (size > 0)
            std::memcpy(out + 5, data, size_t(size));
        return out + 5 + size;
    default:
        *out = 0;
        return out + 1;
    }
}

void StructureSeal::appendValue(QByteArray* out, int type, const void* data, int size,
                                qint64 integer, double real)
{
    const int at = out->size();
    out->resize(at + encodedSize(type, size));
    writeValue(out->data() + at, type, data, size, integer, real);
}

// Passes holder rather than the seal as the hook's context, so the seal may be replaced or reset
// while the hook stays; holder itself must live as long as the hook is installed. Non-SQLite
// connections get no hook.
void StructureSeal::followChanges(const QSqlDatabase& db, std::unique_ptr<StructureSeal>* holder)
{
    if (sqlite3* handle = handleOf(db))
        sqlite3_update_hook(handle, &StructureSeal::onRowChanged, holder);
}

void StructureSeal::onRowChanged(void* holder, int, const char*, const char* table, long long rowid)
{
    if (const auto& seal = *static_cast<std::unique_ptr<StructureSeal>*>(holder))
        seal->rowChanged(table, rowid);
}

// Only rows of the three sealed tables are noted; the properties row goes whole into every MAC
// anyway. A row changed twice is noted once, since m_changed is a set.
void StructureSeal::rowChanged(const char* table, qint64 rowid)
{
    for (int index = 0; index < TableCount; ++index)
        if (std::strcmp(table, Tables[index].name) == 0)
            m_changed.insert(RowKey(index, rowid));
}

namespace {

// The HMAC of size bytes at message under mac's key (a new message under
// the key it was set up with).
bool hmacWith(evp_mac_ctx_st* mac, const char* message, size_t size, StructureSeal::Digest* out)
{
    // Initialising with no key restarts the context on the key it was set up with, so one context
    // serves message after message; the result must be exactly DigestLength bytes. One context is
    // never driven by two threads at once, which is why readAll gives each batch a copy.
    size_t length = 0;
    return mac && EVP_MAC_init(mac, nullptr, 0, nullptr) == 1 &&
           EVP_MAC_update(mac, reinterpret_cast<const unsigned char*>(message), size) == 1 &&
           EVP_MAC_final(mac, out->data(), &length, out->size()) == 1 &&
           length == size_t(StructureSeal::DigestLength);
}

} // namespace

bool StructureSeal::hmac(const QByteArray& message, Digest* out)
{
    return hmacWith(m_mac, message.constData(), size_t(message.size()), out);
}

namespace {

// The framed names of a table and of its columns, in the order of its
// encoding, made once: every row's encoding starts with them.
struct FramedNames
{
    QByteArray table;
    std::vector<QByteArray> columns;
};

const FramedNames& framedNames(int table)
{
    static const std::vector<FramedNames> names = [] {
        std::vector<FramedNames> all;
        for (const TableLayout& layout : Tables) {
            FramedNames framed;
            ValuePlace::appendFramed(&framed.table, QByteArray(layout.name));
            for (int column = 0; column < layout.columnCount; ++column) {
                QByteArray name;
                ValuePlace::appendFramed(&name, QByteArray(layout.columns[column]));
                framed.columns.push_back(name);
            }
            all.push_back(framed);
        }
        return all;
    }();
    return names[size_t(table)];
}

// Appends the canonical encoding of the current row of statement, whose
// first column is the rowid and the rest the table's columns; out grows
// once per row.
void encodeRow(QByteArray* out, int table, sqlite3_stmt* statement)
{
    constexpr size_t MostColumns = 16;
    const FramedNames& names = framedNames(table);
    std::array<Value, MostColumns> values;
    // Sizes are summed first so out is resized once and each part written in place; the value
    // pointers stay good between the two loops because the statement is not stepped in between.
    int total = names.table.size();
    for (size_t column = 0; column < names.columns.size(); ++column) {
        values[column] = valueOf(statement, int(column) + 1);
        total += names.columns[column].size() +
                 StructureSeal::encodedSize(values[column].type, values[column].size);
    }
    const int start = out->size();
    out->resize(start + total);
    char* at = out->data() + start;
    const auto copy = [&at](const QByteArray& bytes) {
        std::memcpy(at, bytes.constData(), size_t(bytes.size()));
        at += bytes.size();
    };
    copy(names.table);
    for (size_t column = 0; column < names.columns.size(); ++column) {
        copy(names.columns[column]);
        const Value& value = values[column];
        at = StructureSeal::writeValue(at, value.type, value.data, value.size, value.integer,
                                       value.real);
    }
}

} // namespace

namespace {

// Rows of one table read but not digested yet: their rowids and their
// encodings one after another.
struct Batch
{
    int table = 0;
    std::vector<qint64> rowids;
    std::vector<int> ends; // where each row's encoding ends in bytes
    // The encodings back to back: row r runs from ends[r-1], or 0 for the first, to ends[r]; rows
    // of 40 and 55 bytes give ends 40 and 95.
    QByteArray bytes;
};

constexpr size_t BatchRows = 1024;

// The digests of a batch's rows under mac, which this call owns and frees;
// fewer than its rows when one could not be made.
std::vector<StructureSeal::Digest> digestsOf(evp_mac_ctx_st* mac, const Batch& batch)
{
    // Runs on a worker thread. On a failed row the vector is cut to the rows done, which
    // takeOldest catches by comparing sizes.
    std::vector<StructureSeal::Digest> digests(batch.rowids.size());
    int start = 0;
    for (size_t row = 0; row < digests.size(); ++row) {
        if (!hmacWith(mac, batch.bytes.constData() + start, size_t(batch.ends[row] - start),
                      &digests[row])) {
            digests.resize(row);
            break;
        }
        start = batch.ends[row];
    }
    EVP_MAC_CTX_free(mac);
    return digests;
}

} // namespace

bool StructureSeal::readAll(State* state)
{
    if (!m_handle)
        return false;
    // SQLite reads and encodes the rows in this thread while another
    // computes the digests of the rows read before: at unlock the check
    // costs about what reading the file costs.
    std::vector<Digest> all;
    // Batches in the order sent, each with its digests' future; the Batch is shared with its
    // worker so it outlives both. An early return still waits for running workers, since
    // destroying a future from std::async blocks until its task ends.
    std::deque<std::pair<std::shared_ptr<Batch>, std::future<std::vector<Digest>>>> pending;
    // Waits for the oldest batch and adds its digests in row order to the table's RowDigests, the
    // sum, the count and all. append refuses a rowid not above the previous one, so each table's
    // rows, read by ORDER BY rowid, must come ascending. The batch leaves pending even when it
    // fails.
    const auto takeOldest = [&] {
        const Batch& batch = *pending.front().first;
        const std::vector<Digest> digests = pending.front().second.get();
        bool ok = digests.size() == batch.rowids.size();
        for (size_t row = 0; ok && row < digests.size(); ++row) {
            ok = state->digests[size_t(batch.table)].append(batch.rowids[row], digests[row]);
            xorInto(&state->sum, digests[row]);
            ++state->counts[batch.table];
            all.push_back(digests[row]);
        }
        pending.pop_front();
        return ok;
    };
    auto batch = std::make_shared<Batch>();
    // Sends the full batch to a new thread with its own copy of the MAC context and starts an
    // empty one; once two are pending it first takes the older, so the reader stays at most two
    // batches ahead. False when that older batch failed.
    const auto send = [&] {
        evp_mac_ctx_st* copy = EVP_MAC_CTX_dup(m_mac);
        const std::shared_ptr<const Batch> sent = batch;
        pending.emplace_back(
            batch, std::async(std::launch::async, [copy, sent] { return digestsOf(copy, *sent); }));
        batch = std::make_shared<Batch>();
        // One batch read while one is digested: memory stays small.
        return pending.size() < 2 || takeOldest();
    };
    // The items come last: the tree that unlock shows next reads them
    // again, from pages still in SQLite's cache.
    for (const int table : {Fields, Labels, Items}) {
        const QByteArray sql = QByteArray(Tables[table].select) + " ORDER BY rowid";
        Statement statement(m_handle, sql.constData());
        if (!statement.get())
            return false;
        batch->table = table;
        int step = SQLITE_ROW;
        while ((step = sqlite3_step(statement.get())) == SQLITE_ROW) {
            batch->rowids.push_back(sqlite3_column_int64(statement.get(), 0));
            encodeRow(&batch->bytes, table, statement.get());
            batch->ends.push_back(batch->bytes.size());
            if (batch->rowids.size() == BatchRows && !send())
                return false;
            batch->table = table;
        }
        // A step ending in an error rather than DONE fails the read. The partial batch is sent at
        // the end of each table, so no batch carries rows of two tables.
        if (step != SQLITE_DONE || (!batch->rowids.empty() && !send()))
            return false;
    }
    while (!pending.empty())
        if (!takeOldest())
            return false;
    // Two equal rows would cancel out in the sum: refused. (Two rows that
    // share a key but differ were never sealed together, and fail the MAC.)
    if (hasTwice(&all))
        return false;
    Statement counter(m_handle, "SELECT write_counter FROM kelvaron_properties");
    if (!counter.get() || sqlite3_step(counter.get()) != SQLITE_ROW)
        return false;
    state->counter = sqlite3_column_int64(counter.get(), 0);
    return true;
}

// Digests one row exactly as readAll would, so incremental and whole seals agree. False when no
// row has that rowid or the read fails, and seal then counts the row as gone.
bool StructureSeal::rowDigest(int table, qint64 rowid, Digest* digest)
{
    const QByteArray sql = QByteArray(Tables[table].select) + " WHERE rowid=?1";
    Statement statement(m_handle, sql.constData());
    if (!statement.get() || sqlite3_bind_int64(statement.get(), 1, rowid) != SQLITE_OK ||
        sqlite3_step(statement.get()) != SQLITE_ROW)
        return false;
    QByteArray encoding;
    encodeRow(&encoding, table, statement.get());
    return hmac(encoding, digest);
}

// The message is the framed table name, each property column framed with its value, then the
// counter, the per-table counts in array order and the XOR sum. stored, when given, receives
// structure_mac, copied before the next step invalidates its pointer.
bool StructureSeal::mac(const Totals& totals, Digest* out, QByteArray* stored)
{
    if (!m_handle)
        return false;
    Statement statement(m_handle, PropertiesSelect);
    if (!statement.get() || sqlite3_step(statement.get()) != SQLITE_ROW)
        return false;
    QByteArray message;
    ValuePlace::appendFramed(&message, QByteArrayLiteral("kelvaron_properties"));
    for (int column = 0; column < int(std::size(PropertyColumns)); ++column) {
        ValuePlace::appendFramed(&message, QByteArray(PropertyColumns[column]));
        appendColumn(&message, statement.get(), column);
    }
    if (stored)
        *stored =
            QByteArray(static_cast<const char*>(
                           sqlite3_column_blob(statement.get(), int(std::size(PropertyColumns)))),
                       sqlite3_column_bytes(statement.get(), int(std::size(PropertyColumns))));
    // One properties row only.
    if (sqlite3_step(statement.get()) != SQLITE_DONE)
        return false;
    appendInteger(&message, quint64(totals.counter));
    for (qint64 count : totals.counts)
        appendInteger(&message, quint64(count));
    message.append(reinterpret_cast<const char*>(totals.sum.data()), DigestLength);
    return hmac(message, out);
}

// The stored and fresh MACs are compared in constant time, and a stored value of the wrong length
// fails first. Only on success does the read state become m_state, the base of later incremental
// seals.
bool StructureSeal::verify()
{
    State state;
    Digest expected;
    QByteArray stored;
    if (!readAll(&state) || !mac(state, &expected, &stored) || stored.size() != DigestLength ||
        CRYPTO_memcmp(stored.constData(), expected.data(), DigestLength) != 0)
        return false;
    m_state = std::move(state);
    return true;
}

// Drops changes noted before the transaction and any prepared result, so seal works from this
// transaction's rows only.
void StructureSeal::begin()
{
    m_changed.clear();
    m_next.reset();
}

// write_counter and structure_mac are not among PropertyColumns, so this UPDATE leaves the message
// just read unchanged; the counter enters it through totals. Exactly one row must change, matching
// the single properties row that mac requires.
bool StructureSeal::writeMac(const Totals& totals)
{
    Digest digest;
    if (!mac(totals, &digest, nullptr))
        return false;
    // On the connection of the file checked, which need not be the wallet's.
    QSqlQuery update(m_db);
    update.prepare(
        QStringLiteral("UPDATE kelvaron_properties SET write_counter=:writeCounterValue, "
                       "structure_mac=:structureMacValue "));
    update.bindValue(QStringLiteral(":writeCounterValue"), totals.counter);
    update.bindValue(QStringLiteral(":structureMacValue"),
                     QByteArray(reinterpret_cast<const char*>(digest.data()), DigestLength));
    return update.exec() && update.numRowsAffected() == 1;
}

// Each changed row's old digest, if it had one, is XORed out and its count lowered; its present
// digest, if the row still exists, is XORed in and counted. With rows A, B, C and B edited to B',
// the sum A^B^C becomes A^C^B'. The result waits in m_next until settle.
bool StructureSeal::seal()
{
    // After a whole seal in the same transaction, only a change since then
    // needs another one.
    if (m_next && m_next->whole)
        return m_changed.isEmpty() || sealWhole();
    Next next;
    // Starting from m_state rather than an earlier m_next lets a second seal in one transaction
    // recompute from every row changed since begin without applying any change twice.
    next.totals = m_state;
    for (const RowKey& key : m_changed) {
        if (const Digest* old = m_state.digests[size_t(key.first)].find(key.second)) {
            xorInto(&next.totals.sum, *old);
            --next.totals.counts[key.first];
        }
        Digest digest;
        if (rowDigest(key.first, key.second, &digest)) {
            xorInto(&next.totals.sum, digest);
            ++next.totals.counts[key.first];
            next.changes.append({key, digest});
        } else {
            next.changes.append({key, std::nullopt});
        }
    }
    ++next.totals.counter;
    // On a rollback settle(false) drops next, and m_state stays as it was.
    if (!writeMac(next.totals))
        return false;
    m_next = std::move(next);
    return true;
}

// Redigests every row and sets the counter one above the largest of the file's, the settled one
// and above: with 7, 5 and 9 it becomes 10.
bool StructureSeal::sealWhole(qint64 above)
{
    State state;
    const qint64 counter = m_state.counter;
    if (!readAll(&state))
        return false;
    state.counter = std::max({state.counter, counter, above}) + 1;
    if (!writeMac(state))
        return false;
    Next next;
    next.totals = state;
    next.whole = std::move(state);
    m_next = std::move(next);
    // What changed so far is in the whole state already.
    m_changed.clear();
    return true;
}

// On commit, adopts the prepared result: a whole state replaces m_state, or else each change sets
// or removes a row digest and the totals are copied. On rollback, or with nothing prepared, it
// only discards. Either way no change is left pending.
void StructureSeal::settle(bool committed)
{
    if (committed && m_next) {
        if (m_next->whole) {
            m_state = std::move(*m_next->whole);
        } else {
            for (const auto& change : m_next->changes) {
                RowDigests& digests = m_state.digests[size_t(change.first.first)];
                if (change.second)
                    digests.set(change.first.second, *change.second);
                else
                    digests.remove(change.first.second);
            }
            // Assigns only the Totals part; the row digests were updated just above.
            static_cast<Totals&>(m_state) = m_next->totals;
        }
    }
    m_next.reset();
    m_changed.clear();
}
