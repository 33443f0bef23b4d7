/*
 * Records a 64-bit digest of every wallet row, keyed as WalletRows keys it, and stores that table
 * enciphered in the data folder. of builds the three hashes from a set of rows through add and
 * version. hasSeen recomputes a row's digest and compares it with the one recorded under the row's
 * key. load and save pass the hashes through QDataStream, base64 text and the wallet database's
 * cipher, at a place made from the wallet id. Any failure while loading gives an empty base.
 */
#include "syncbase.h"

#include "privatefilewriter.h"
#include "walletdatabase.h"

#include <QDataStream>
#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

// Where the base is enciphered, so that it opens as nothing else.
QByteArray basePlace(const QString& walletId)
{
    // The wallet id is appended as UTF-8, so each wallet's base has its own place.
    return QByteArrayLiteral("kelvaron-sync-base/") + walletId.toUtf8();
}

} // namespace

namespace {

// FNV-1a, 64 bits, over the columns of one row, each followed by a mark so
// that the columns' bounds count.
class Digest
{
public:
    // Each UTF-16 unit is fed, then an end mark, so ("ab","c") and ("a","bc") digest differently.
    Digest& operator<<(const QString& text)
    {
        for (const QChar c : text)
            add(c.unicode());
        add(0xFFFFu);
        return *this;
    }
    Digest& operator<<(qint64 number)
    {
        // Four 16-bit pieces, low first; for example 1 gives 1, 0, 0, 0. A different end mark from
        // text's then follows, so a number and a string never feed the same sequence.
        for (int shift = 0; shift < 64; shift += 16)
            add(quint16(quint64(number) >> shift));
        add(0xFFFEu);
        return *this;
    }
    quint64 value() const { return m_value; }

private:
    void add(quint16 unit)
    {
        // Each unit is fed as two bytes, low then high; each byte is XORed in and then multiplied
        // by the 64-bit FNV prime, wrapping modulo 2^64.
        m_value = (m_value ^ (unit & 0xFF)) * 0x100000001b3ULL;
        m_value = (m_value ^ (unit >> 8)) * 0x100000001b3ULL;
    }

    // The 64-bit FNV offset basis.
    quint64 m_value = 0xcbf29ce484222325ULL;
};

} // namespace

SyncBase SyncBase::of(const WalletRows& rows)
{
    SyncBase base;
    add(rows.items, &base.m_items);
    add(rows.fields, &base.m_fields);
    add(rows.labels, &base.m_labels);
    return base;
}

template <typename Map, typename Versions> void SyncBase::add(const Map& rows, Versions* versions)
{
    // Reserves room for every row at once, since each row adds exactly one entry.
    versions->reserve(rows.size());
    for (auto row = rows.cbegin(); row != rows.cend(); ++row)
        versions->insert(row.key(), version(row.value()));
}

quint64 SyncBase::version(const WalletRows::Item& item)
{
    // Flags are fed as numbers 0 or 1. Changing the columns or their order changes every version,
    // and a base saved before the change would then match no row.
    return (Digest() << item.itemId << item.parentId << item.name << item.icon << item.fieldId
                     << qint64(item.folder) << item.created << item.changed << qint64(item.deleted))
        .value();
}

quint64 SyncBase::version(const WalletRows::Field& field)
{
    return (Digest() << field.itemId << field.fieldId << field.type << field.value << field.changed
                     << qint64(field.deleted) << field.sortWeight)
        .value();
}

quint64 SyncBase::version(const WalletRows::Label& label)
{
    return (Digest() << label.code << label.name << label.valueType << label.icon
                     << qint64(label.system) << label.changed << qint64(label.deleted))
        .value();
}

template <typename Versions, typename Key, typename Row>
bool SyncBase::seen(const Versions& versions, const Key& key, const Row& row)
{
    const auto held = versions.constFind(key);
    // A key the base never recorded counts as not seen, the same as a recorded key with another
    // digest.
    return held != versions.cend() && held.value() == version(row);
}

bool SyncBase::hasSeen(const WalletRows::Item& item) const
{
    return seen(m_items, item.itemId, item);
}

bool SyncBase::hasSeen(const WalletRows::Field& field) const
{
    return seen(m_fields, WalletRows::FieldKey{field.itemId, field.fieldId}, field);
}

bool SyncBase::hasSeen(const WalletRows::Label& label) const
{
    return seen(m_labels, label.code, label);
}

QString SyncBase::pathFor(const QString& walletId)
{
    return QDir(WalletDatabase::dataFolderPath())
        .filePath(QStringLiteral("sync-base-%1.dat").arg(walletId));
}

// Each failure (no file, a file that does not decipher, a stream error) gives an empty base, which
// the merge treats as a first sync.
SyncBase SyncBase::load(const WalletDatabase& db)
{
    SyncBase base;
    QFile file(pathFor(db.walletId()));
    if (!file.open(QIODevice::ReadOnly))
        return base;
    bool ok = false;
    const QString text = db.decrypt(file.readAll(), basePlace(db.walletId()), &ok);
    if (!ok)
        return base;
    // The deciphered text is the base64 that save wrote, so it is Latin-1 and decodes back to the
    // stream bytes.
    QByteArray bytes = QByteArray::fromBase64(text.toLatin1());
    QDataStream in(bytes);
    // The stream version is fixed so the saved layout does not depend on the Qt version running.
    in.setVersion(QDataStream::Qt_5_15);
    in >> base.m_items >> base.m_fields >> base.m_labels;
    // A partly read stream is discarded whole rather than kept as a partial base.
    return in.status() == QDataStream::Ok ? base : SyncBase();
}

// Serialises the three hashes, turns them into base64 text, enciphers it under the wallet's key,
// and replaces the file through a temporary file in the same folder.
bool SyncBase::save(const WalletDatabase& db) const
{
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    out.setVersion(QDataStream::Qt_5_15);
    out << m_items << m_fields << m_labels;
    const QByteArray enciphered =
        db.encrypt(QString::fromLatin1(bytes.toBase64()), basePlace(db.walletId()));
    const QString path = pathFor(db.walletId());
    PrivateFileWriter writer(QFileInfo(path).absolutePath(), QStringLiteral(".sync-base-"),
                             QStringLiteral(".tmp"));
    // An empty encipherment counts as failure, and nothing is written in that case.
    return !enciphered.isEmpty() && writer.open() &&
           writer.device()->write(enciphered) == enciphered.size() &&
           writer.commit(path, PrivateFileWriter::Commit::Replace);
}
