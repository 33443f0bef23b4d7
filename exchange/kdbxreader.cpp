/*
 * Opens a KDBX 3.1 or 4 database into an ImportPlan. read parses the header, builds the composite
 * key from the password and key file, and derives the transformed key. From the master seed and
 * that key it then derives the payload cipher key and the HMAC base key. readVersion4 verifies the
 * header checksum, the header HMAC and the HMAC'd blocks before decrypting; readVersion3 decrypts
 * first, then checks the stream start bytes and the hashed blocks. Both end in readDocument, which
 * unpacks gzip and reads KDBX 4's inner header before handing the XML and its inner stream to
 * KeePassXml.
 */
#include "kdbxreader.h"

#include "boundedgunzip.h"
#include "importreader.h"
#include "kdbxblocks.h"
#include "kdbxcipher.h"
#include "kdbxheader.h"
#include "kdbxinnerstream.h"
#include "kdbxkey.h"
#include "keepassxml.h"
#include "lereader.h"

#include <openssl/crypto.h>
#include <QCoreApplication>
#include <QCryptographicHash>
#include <QMessageAuthenticationCode>

namespace {

QString damaged()
{
    return QCoreApplication::translate(
        "", "The database is damaged: its content cannot be deciphered or unpacked.");
}

QByteArray sha256(const QByteArray& bytes)
{
    return QCryptographicHash::hash(bytes, QCryptographicHash::Sha256);
}

// Wipes the key bytes it holds when it goes.
struct Keys
{
    QByteArray transformed;
    QByteArray cipher;
    QByteArray hmac;
    // Keys lives in read, so the wiping happens on every return, whichever step refuses the file.
    ~Keys()
    {
        for (QByteArray* key : {&transformed, &cipher, &hmac})
            OPENSSL_cleanse(key->data(), size_t(key->size()));
    }
};

// Unpacks gzip data within the reader's bound; false with error when not.
bool gunzip(const QByteArray& bytes, QByteArray* out, QString* error)
{
    // The bound caps the unpacked size, so a small compressed payload cannot expand without limit.
    switch (BoundedGunzip::unpack(bytes, ImportReader::MaxDecompressedBytes, out)) {
    case BoundedGunzip::Result::Unpacked:
        return true;
    case BoundedGunzip::Result::TooLarge:
        *error = QCoreApplication::translate(
                     "", "The database unpacks to more than %1 MiB, more than a database of "
                         "passwords can be; it was not read.")
                     .arg(ImportReader::MaxDecompressedBytes >> 20);
        return false;
    case BoundedGunzip::Result::Damaged:
        // Damaged leaves the switch and falls through to the shared damage message.
        break;
    }
    *error = damaged();
    return false;
}

// KDBX 4's inner header: the inner stream and the attachment pool; the
// document follows at *offset.
bool readInnerHeader(const QByteArray& bytes, quint32* streamId, QByteArray* streamKey,
                     QList<QByteArray>* binaries, int* offset)
{
    LeReader reader(bytes);
    for (;;) {
        quint8 id = 0;
        quint32 length = 0;
        QByteArray data;
        // Each field is an id byte, a 32-bit length and the data. Id 0 ends the header; its data
        // is taken too, so offset lands on the document.
        if (!reader.read(&id) || !reader.read(&length) || !reader.take(length, &data))
            return false;
        if (id == 0)
            break;
        // Id 1 sets the stream id, but only from 4 bytes of data; id 2 sets the stream key. Id 3
        // appends an attachment with its first byte dropped, in file order. Repeated ids 1 and 2
        // overwrite earlier values, and other ids are ignored.
        if (id == 1 && data.size() == 4)
            *streamId = qFromLittleEndian<quint32>(data.constData());
        else if (id == 2)
            *streamKey = data;
        else if (id == 3 && !data.isEmpty())
            binaries->append(data.mid(1));
    }
    *offset = reader.position();
    return true;
}

QString formatName(const KdbxHeader& header)
{
    return QCoreApplication::translate("", "KeePass database (KDBX %1.%2)")
        .arg(header.major)
        .arg(header.minor);
}

ImportPlan readDocument(const KdbxHeader& header, const QByteArray& plain)
{
    QString error;
    QByteArray unpacked;
    if (header.gzip && !gunzip(plain, &unpacked, &error))
        return ImportPlan::refused(error);
    const QByteArray& content = header.gzip ? unpacked : plain;
    // Version 3 has no inner header, so the document starts at once and the stream comes from the
    // outer header's fields.
    if (header.major == 3) {
        KdbxInnerStream stream(header.innerStreamId, header.protectedStreamKey);
        return KeePassXml::read(content, formatName(header), &stream);
    }
    quint32 streamId = 0;
    QByteArray streamKey;
    QList<QByteArray> binaries;
    int offset = 0;
    if (!readInnerHeader(content, &streamId, &streamKey, &binaries, &offset))
        return ImportPlan::refused(damaged());
    KdbxInnerStream stream(streamId, streamKey);
    // The stream has already set up its cipher from a hash of the key, so this copy can be wiped
    // now.
    OPENSSL_cleanse(streamKey.data(), size_t(streamKey.size()));
    // fromRawData does not copy. content, which is either the local unpacked buffer or the
    // caller's plain, outlives the read.
    return KeePassXml::read(
        QByteArray::fromRawData(content.constData() + offset, content.size() - offset),
        formatName(header), &stream, binaries);
}

ImportPlan readVersion4(const KdbxHeader& header, const QByteArray& bytes, const Keys& keys)
{
    // A version 4 payload begins with the SHA-256 of the header bytes, followed by their
    // HMAC-SHA-256.
    LeReader reader(bytes, header.bytes.size());
    QByteArray hash;
    QByteArray mac;
    // The checksum uses no key, so a mismatch means damage rather than a wrong key.
    if (!reader.take(32, &hash) || !reader.take(32, &mac) || hash != sha256(header.bytes))
        return ImportPlan::refused(QCoreApplication::translate(
            "", "The database's header is damaged: it does not match its checksum."));
    const QByteArray expected = QMessageAuthenticationCode::hash(
        header.bytes, KdbxBlocks::blockKey(~quint64(0), keys.hmac), QCryptographicHash::Sha256);
    // The header HMAC uses the block key for index ~0 (all 64 bits set) and so depends on the key;
    // a mismatch is the first sign of a wrong password or key file.
    if (expected != mac)
        return ImportPlan::refused(KdbxReader::wrongKey());
    // The blocks start after the 32-byte hash and the 32-byte HMAC.
    KdbxBlocks::Result blocks = KdbxBlocks::readHmac(bytes, reader.position(), keys.hmac);
    if (!blocks.error.isEmpty())
        return ImportPlan::refused(blocks.error);
    QByteArray plain;
    if (!KdbxCipher::decrypt(header.cipher, keys.cipher, header.iv, blocks.data, &plain))
        return ImportPlan::refused(damaged());
    // The ciphertext is released before the document is parsed.
    blocks.data.clear();
    return readDocument(header, plain);
}

ImportPlan readVersion3(const KdbxHeader& header, const QByteArray& bytes, const Keys& keys)
{
    QByteArray plain;
    // Version 3 has no header checksum: the rest of the file is ciphertext, and a wrong key shows
    // up as bad padding or as plaintext not starting with the stream start bytes.
    const QByteArray payload = bytes.mid(header.bytes.size());
    if (!KdbxCipher::decrypt(header.cipher, keys.cipher, header.iv, payload, &plain) ||
        !plain.startsWith(header.streamStartBytes))
        return ImportPlan::refused(KdbxReader::wrongKey());
    // The hashed blocks follow the start bytes, which complete has required to be 32 bytes long.
    KdbxBlocks::Result blocks = KdbxBlocks::readHashed(plain, header.streamStartBytes.size());
    if (!blocks.error.isEmpty())
        return ImportPlan::refused(blocks.error);
    plain.clear();
    return readDocument(header, blocks.data);
}

} // namespace

QString KdbxReader::wrongKey()
{
    return QCoreApplication::translate(
        "", "The password or the key file is wrong: the database cannot be opened with them.");
}

ImportPlan KdbxReader::read(const QByteArray& bytes, const QString& password,
                            const QByteArray& keyFile)
{
    const KdbxHeader header = KdbxHeader::parse(bytes);
    if (!header.error.isEmpty())
        return ImportPlan::refused(header.error);
    QString error;
    // A null keyFile means none was given. A non-null empty one is still read, and it becomes the
    // SHA-256 of the empty string.
    QByteArray fileKey = keyFile.isNull() ? QByteArray() : KdbxKey::keyFileKey(keyFile, &error);
    if (!error.isEmpty())
        return ImportPlan::refused(error);
    QByteArray composite = KdbxKey::composite(password, fileKey);
    OPENSSL_cleanse(fileKey.data(), size_t(fileKey.size()));
    Keys keys;
    keys.transformed = KdbxKey::transform(composite, header.kdf, &error);
    OPENSSL_cleanse(composite.data(), size_t(composite.size()));
    if (keys.transformed.isEmpty())
        return ImportPlan::refused(error);
    // The cipher key is the SHA-256 of the master seed followed by the transformed key. The HMAC
    // base key is the SHA-512 of the same bytes followed by 0x01.
    keys.cipher = sha256(header.masterSeed + keys.transformed);
    keys.hmac = QCryptographicHash::hash(header.masterSeed + keys.transformed + '\x01',
                                         QCryptographicHash::Sha512);
    // parse has refused every major other than 3 and 4, so anything that is not 4 is version 3
    // here.
    return header.major == 4 ? readVersion4(header, bytes, keys)
                             : readVersion3(header, bytes, keys);
}
