#pragma once

#include <QByteArray>
#include <QString>

// The block streams of a KeePass database, each block checked before its
// data is taken: KDBX 4's HMAC blocks and KDBX 3.1's hashed blocks.
class KdbxBlocks
{
public:
    struct Result
    {
        QByteArray data;
        QString error; // empty when every block was whole
    };

    // The HMAC blocks from offset on; hmacKey is the 64-byte key of the file.
    static Result readHmac(const QByteArray& bytes, int offset, const QByteArray& hmacKey);
    // The hashed blocks of a deciphered KDBX 3.1 payload, from offset on.
    static Result readHashed(const QByteArray& bytes, int offset);
    // The key of block index (u64 0xFFFFFFFFFFFFFFFF for the header).
    static QByteArray blockKey(quint64 index, const QByteArray& hmacKey);
};
