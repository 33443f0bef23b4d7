#include "structureseal.h"

#include "valueplace.h"

#include <algorithm>
#include <cstring>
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

struct TableLayout
{
    const char* name;
    const char* select;         // every column, in canonical order, after the rowid
    const char* const* columns; // their names
    int columnCount;
    int keyColumns; // the leading columns that make the row's key
};

const char* const ItemColumns[] = {
    "item_id",          "parent_id",        "name",   "icon", "field_id", "folder",
    "create_timestamp", "change_timestamp", "deleted"};
const char* const FieldColumns[] = {"item_id",          "field_id", "type",       "value",
                                    "change_timestamp", "deleted",  "sort_weight"};
const char* const LabelColumns[] = {"field_type", "label_name",       "value_type", "icon",
                                    "system",     "change_timestamp", "deleted"};
const char* const PropertyColumns[] = {
    "database_id", "lang",     "version",    "email",          "sync_timestamp", "update_timestamp",
    "kdf",         "kdf_salt", "kdf_memory", "kdf_iterations", "kdf_parallelism"};

const TableLayout Tables[] = {
    {"kelvaron_items",
     "SELECT rowid, item_id, parent_id, name, icon, field_id, folder, create_timestamp, "
     "change_timestamp, deleted FROM kelvaron_items",
     ItemColumns, 9, 1},
    {"kelvaron_fields",
     "SELECT rowid, item_id, field_id, type, value, change_timestamp, deleted, sort_weight FROM "
     "kelvaron_fields",
     FieldColumns, 7, 2},
    {"kelvaron_labels",
     "SELECT rowid, field_type, label_name, value_type, icon, system, change_timestamp, deleted "
     "FROM kelvaron_labels",
     LabelColumns, 7, 1}};

const char* const PropertiesSelect =
    "SELECT database_id, lang, version, email, sync_timestamp, update_timestamp, kdf, kdf_salt, "
    "kdf_memory, kdf_iterations, kdf_parallelism, structure_mac FROM kelvaron_properties";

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

// Appends the canonical encoding of column index of the current row.
void appendColumn(QByteArray* out, sqlite3_stmt* statement, int index)
{
    const int type = sqlite3_column_type(statement, index);
    const void* data = type == SQLITE_BLOB ? sqlite3_column_blob(statement, index)
                       : type == SQLITE_TEXT
                           ? static_cast<const void*>(sqlite3_column_text(statement, index))
                           : nullptr;
    StructureSeal::appendValue(out, type, data, sqlite3_column_bytes(statement, index),
                               sqlite3_column_int64(statement, index),
                               sqlite3_column_double(statement, index));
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

void xorInto(StructureSeal::Digest* sum, const StructureSeal::Digest& digest)
{
    for (int i = 0; i < StructureSeal::DigestLength; ++i)
        (*sum)[size_t(i)] ^= digest[size_t(i)];
}

} // namespace

StructureSeal::StructureSeal(const QByteArray& key, const QSqlDatabase& db)
    : m_key(key), m_handle(handleOf(db))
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

void StructureSeal::appendValue(QByteArray* out, int type, const void* data, int size,
                                qint64 integer, double real)
{
    switch (type) {
    case SQLITE_INTEGER:
        out->append(char(1));
        appendInteger(out, quint64(integer));
        return;
    case SQLITE_FLOAT: {
        out->append(char(2));
        quint64 bits = 0;
        std::memcpy(&bits, &real, sizeof(bits));
        appendInteger(out, bits);
        return;
    }
    case SQLITE_TEXT:
    case SQLITE_BLOB:
        out->append(char(type == SQLITE_TEXT ? 3 : 4));
        ValuePlace::appendFramed(out,
                                 QByteArray::fromRawData(static_cast<const char*>(data), size));
        return;
    default:
        out->append(char(0));
    }
}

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

void StructureSeal::rowChanged(const char* table, qint64 rowid)
{
    for (int index = 0; index < TableCount; ++index)
        if (std::strcmp(table, Tables[index].name) == 0)
            m_changed.insert(RowKey(index, rowid));
}

bool StructureSeal::hmac(const QByteArray& message, Digest* out)
{
    size_t length = 0;
    // A new message under the key set once.
    return m_mac && EVP_MAC_init(m_mac, nullptr, 0, nullptr) == 1 &&
           EVP_MAC_update(m_mac, reinterpret_cast<const unsigned char*>(message.constData()),
                          size_t(message.size())) == 1 &&
           EVP_MAC_final(m_mac, out->data(), &length, out->size()) == 1 &&
           length == size_t(DigestLength);
}

namespace {

// The canonical encoding of the current row of statement (rowid first,
// then the table's columns).
void encodeRow(QByteArray* out, const TableLayout& layout, sqlite3_stmt* statement)
{
    out->clear();
    ValuePlace::appendFramed(out, QByteArray(layout.name));
    for (int column = 0; column < layout.columnCount; ++column) {
        ValuePlace::appendFramed(out, QByteArray(layout.columns[column]));
        appendColumn(out, statement, column + 1);
    }
}

// The row's key: its key columns' encodings joined.
QByteArray keyOf(const TableLayout& layout, sqlite3_stmt* statement)
{
    QByteArray key;
    for (int column = 0; column < layout.keyColumns; ++column)
        appendColumn(&key, statement, column + 1);
    return key;
}

} // namespace

bool StructureSeal::readAll(State* state)
{
    if (!m_handle)
        return false;
    QByteArray encoding;
    for (int table = 0; table < TableCount; ++table) {
        const TableLayout& layout = Tables[table];
        Statement statement(m_handle, layout.select);
        if (!statement.get())
            return false;
        // Two rows of one key would cancel out in the sum: refused.
        QSet<QByteArray> keys;
        int step = SQLITE_ROW;
        while ((step = sqlite3_step(statement.get())) == SQLITE_ROW) {
            encodeRow(&encoding, layout, statement.get());
            Digest digest;
            if (!hmac(encoding, &digest))
                return false;
            const QByteArray key = keyOf(layout, statement.get());
            if (keys.contains(key))
                return false;
            keys.insert(key);
            state->digests.insert(RowKey(table, sqlite3_column_int64(statement.get(), 0)), digest);
            xorInto(&state->sum, digest);
            ++state->counts[table];
        }
        if (step != SQLITE_DONE)
            return false;
    }
    Statement counter(m_handle, "SELECT write_counter FROM kelvaron_properties");
    if (!counter.get() || sqlite3_step(counter.get()) != SQLITE_ROW)
        return false;
    state->counter = sqlite3_column_int64(counter.get(), 0);
    return true;
}

bool StructureSeal::rowDigest(int table, qint64 rowid, Digest* digest)
{
    const TableLayout& layout = Tables[table];
    const QByteArray sql = QByteArray(layout.select) + " WHERE rowid=?1";
    Statement statement(m_handle, sql.constData());
    if (!statement.get() || sqlite3_bind_int64(statement.get(), 1, rowid) != SQLITE_OK ||
        sqlite3_step(statement.get()) != SQLITE_ROW)
        return false;
    QByteArray encoding;
    encodeRow(&encoding, layout, statement.get());
    return hmac(encoding, digest);
}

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

void StructureSeal::begin()
{
    m_changed.clear();
    m_next.reset();
}

bool StructureSeal::writeMac(const Totals& totals)
{
    Digest digest;
    if (!mac(totals, &digest, nullptr))
        return false;
    QSqlQuery update;
    update.prepare(
        QStringLiteral("UPDATE kelvaron_properties SET write_counter=:writeCounterValue, "
                       "structure_mac=:structureMacValue "));
    update.bindValue(QStringLiteral(":writeCounterValue"), totals.counter);
    update.bindValue(QStringLiteral(":structureMacValue"),
                     QByteArray(reinterpret_cast<const char*>(digest.data()), DigestLength));
    return update.exec() && update.numRowsAffected() == 1;
}

bool StructureSeal::seal()
{
    // After a whole seal in the same transaction, only a change since then
    // needs another one.
    if (m_next && m_next->whole)
        return m_changed.isEmpty() || sealWhole();
    Next next;
    next.totals = m_state;
    for (const RowKey& key : m_changed) {
        const auto old = m_state.digests.constFind(key);
        if (old != m_state.digests.constEnd()) {
            xorInto(&next.totals.sum, old.value());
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
    if (!writeMac(next.totals))
        return false;
    m_next = std::move(next);
    return true;
}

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

void StructureSeal::settle(bool committed)
{
    if (committed && m_next) {
        if (m_next->whole) {
            m_state = std::move(*m_next->whole);
        } else {
            for (const auto& change : m_next->changes) {
                if (change.second)
                    m_state.digests.insert(change.first, *change.second);
                else
                    m_state.digests.remove(change.first);
            }
            static_cast<Totals&>(m_state) = m_next->totals;
        }
    }
    m_next.reset();
    m_changed.clear();
}
