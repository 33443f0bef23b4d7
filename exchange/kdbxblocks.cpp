/*
 * Reads the two KeePass block streams. Each block is checked before its data is appended, and the
 * stream stops at the first zero-size block. Any short read or mismatch discards all data and
 * returns a translated error instead.
 */
#include "kdbxblocks.h"

#include "lereader.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QMessageAuthenticationCode>
#include <QtEndian>

namespace {

QByteArray littleEndian64(quint64 value)
{
    QByteArray bytes(8, '\0');
    qToLittleEndian(value, bytes.data());
    return bytes;
}

QByteArray littleEndian32(quint32 value)
{
    QByteArray bytes(4, '\0');
    qToLittleEndian(value, bytes.data());
    return bytes;
}

KdbxBlocks::Result failed(const QString& error)
{
    return {QByteArray(), error};
}

QString endsEarly()
{
    return QCoreApplication::translate(
        "", "The database is damaged: it ends inside a block, or a block is larger than the file.");
}

QString blockDamaged(quint64 index)
{
    return QCoreApplication::translate(
               "", "The database is damaged: block %1 does not match its check.")
        .arg(index);
}

} // namespace

QByteArray KdbxBlocks::blockKey(quint64 index, const QByteArray& hmacKey)
{
    // Each block's HMAC key is the SHA-512 of its 64-bit little-endian index followed by the
    // file's HMAC key.
    return QCryptographicHash::hash(littleEndian64(index) + hmacKey, QCryptographicHash::Sha512);
}

KdbxBlocks::Result KdbxBlocks::readHmac(const QByteArray& bytes, int offset,
                                        const QByteArray& hmacKey)
{
    LeReader reader(bytes, offset);
    Result result;
    // The index counts from 0, one per block, and enters both the key and the MAC, which ties each
    // block to its position.
    for (quint64 index = 0;; ++index) {
        QByteArray mac;
        quint32 size = 0;
        QByteArray data;
        if (!reader.take(32, &mac) || !reader.read(&size) || !reader.take(size, &data))
            return failed(endsEarly());
        // The MAC covers the index, the size and the data, so a resized or cut block fails. The
        // zero-size end block is checked as well before it ends the stream.
        const QByteArray expected =
            QMessageAuthenticationCode::hash(littleEndian64(index) + littleEndian32(size) + data,
                                             blockKey(index, hmacKey), QCryptographicHash::Sha256);
        if (expected != mac)
            return failed(blockDamaged(index));
        if (size == 0)
            return result;
        result.data += data;
    }
}

KdbxBlocks::Result KdbxBlocks::readHashed(const QByteArray& bytes, int offset)
{
    LeReader reader(bytes, offset);
    Result result;
    for (quint64 expectedIndex = 0;; ++expectedIndex) {
        quint32 index = 0;
        QByteArray hash;
        quint32 size = 0;
        QByteArray data;
        if (!reader.read(&index) || !reader.take(32, &hash) || !reader.read(&size) ||
            !reader.take(size, &data))
            return failed(endsEarly());
        // Indices must run 0, 1, 2 in order; a skipped or repeated block counts as damage.
        if (index != expectedIndex)
            return failed(blockDamaged(expectedIndex));
        if (size == 0)
            return hash == QByteArray(32, '\0') ? result : failed(blockDamaged(index));
        // Every other block must match its SHA-256 before its data is appended.
        if (QCryptographicHash::hash(data, QCryptographicHash::Sha256) != hash)
            return failed(blockDamaged(index));
        result.data += data;
    }
}
