/*
 * Parses the outer header of a KeePass 2 database from raw bytes into a KdbxHeader. parse checks
 * the two signatures and the major version, then reads id-length-data fields until the End field
 * and hands each one to takeField. takeField fills the matching member, or passes field 11's
 * variant map to takeKdfParameters. A field that sets error stops the loop at once, so later
 * fields are never read. After End, the bytes consumed are kept in bytes, and complete checks the
 * sizes of the seeds and IV.
 */
#include "kdbxheader.h"

#include "lereader.h"

#include <QCoreApplication>
#include <QHash>

namespace {

// The file's first eight bytes, read as two little-endian 32-bit words; hasSignature requires both
// to match.
constexpr quint32 Signature1 = 0x9AA2D903;
constexpr quint32 Signature2 = 0xB54BFB67;

// These identifiers are compared byte for byte with a field's data, so data of any other length or
// content matches none of them.
const QByteArray AesUuid = QByteArray::fromHex("31c1f2e6bf714350be5805216afc5aff");
const QByteArray ChaChaUuid = QByteArray::fromHex("d6038a2b8b6f4cb5a524339a31dbb59a");
const QByteArray TwofishUuid = QByteArray::fromHex("ad68f29f576f4bb9a36ad47af965346c");
const QByteArray AesKdfUuid = QByteArray::fromHex("c9d9f39a628a4460bf740d08c18a4fea");
const QByteArray AesKdf4Uuid = QByteArray::fromHex("7c02bb8279a74ac0927d114a00648238");
const QByteArray Argon2dUuid = QByteArray::fromHex("ef636ddf8c29444b91f7a9a403e30a0c");
const QByteArray Argon2idUuid = QByteArray::fromHex("9e298b1956db4773b23dfc3ec6f0a1e6");

// Ids not listed here are still read by parse and then ignored by takeField's default case.
enum FieldId : quint8
{
    End = 0,
    CipherId = 2,
    Compression = 3,
    MasterSeed = 4,
    TransformSeed = 5,
    TransformRounds = 6,
    EncryptionIv = 7,
    ProtectedStreamKey = 8,
    StreamStartBytes = 9,
    InnerRandomStreamId = 10,
    KdfParameterMap = 11,
};

QString damaged()
{
    return QCoreApplication::translate(
        "", "The database's header is damaged: it ends early or holds a field that cannot be.");
}

// Data of a size other than 8 or 4 bytes yields 0 rather than an error; this includes the empty
// array that a missing map item gives. Example: the bytes 01 00 00 00 give 1.
quint64 littleEndian(const QByteArray& data)
{
    quint64 value = 0;
    LeReader reader(data);
    if (data.size() == 8)
        reader.read(&value);
    else if (data.size() == 4) {
        quint32 narrow = 0;
        reader.read(&narrow);
        value = narrow;
    }
    return value;
}

// A variant map's items by name; false when it is not one.
bool readVariantMap(const QByteArray& map, QHash<QString, QByteArray>* items)
{
    LeReader reader(map);
    quint16 version = 0;
    // The high byte of the version word must be 1 and the low byte is not checked, so 0x0100 and
    // 0x01FF both pass.
    if (!reader.read(&version) || (version & 0xFF00) != 0x0100)
        return false;
    // Each item is a type byte, a 32-bit name length, the name, a 32-bit value length and the
    // value, and type 0 ends the map. The type is discarded, so values stay raw bytes until
    // littleEndian reads them.
    for (;;) {
        quint8 type = 0;
        if (!reader.read(&type))
            return false;
        if (type == 0)
            return true;
        quint32 nameLength = 0;
        quint32 valueLength = 0;
        QByteArray name;
        QByteArray value;
        // Running past the map's end fails the whole map; the items read so far are not returned
        // as a partial result.
        if (!reader.read(&nameLength) || !reader.take(nameLength, &name) ||
            !reader.read(&valueLength) || !reader.take(valueLength, &value))
            return false;
        // A repeated name replaces the earlier value.
        items->insert(QString::fromUtf8(name), value);
    }
}

} // namespace

bool KdbxHeader::hasSignature(const QByteArray& bytes)
{
    LeReader reader(bytes);
    quint32 first = 0;
    quint32 second = 0;
    // Input shorter than eight bytes fails the reads and returns false without comparing.
    return reader.read(&first) && reader.read(&second) && first == Signature1 &&
           second == Signature2;
}

KdbxHeader KdbxHeader::parse(const QByteArray& bytes)
{
    KdbxHeader header;
    // Reading starts after the eight signature bytes, and the minor version comes before the
    // major.
    LeReader reader(bytes, 8);
    quint16 minor = 0;
    quint16 major = 0;
    if (!hasSignature(bytes) || !reader.read(&minor) || !reader.read(&major)) {
        header.error = QCoreApplication::translate("", "This is not a KeePass database.");
        return header;
    }
    header.major = major;
    header.minor = minor;
    // Only the major version is checked here; the minor is kept for the format name.
    if (major != 3 && major != 4) {
        header.error =
            QCoreApplication::translate(
                "", "This KeePass database has version %1.%2; versions 3.1 and 4 can be read.")
                .arg(major)
                .arg(minor);
        return header;
    }
    for (;;) {
        quint8 id = 0;
        quint32 length = 0;
        quint16 shortLength = 0;
        QByteArray data;
        // Version 3 fields carry a 16-bit length and version 4 fields a 32-bit one, and
        // shortLength is widened into length so one take serves both. Example: in version 3 the
        // bytes 07 10 00 give id 7 (EncryptionIv) with 16 bytes of data.
        const bool lengthRead =
            reader.read(&id) && (major == 3 ? reader.read(&shortLength) : reader.read(&length));
        if (major == 3)
            length = shortLength;
        if (!lengthRead || !reader.take(length, &data)) {
            header.error = damaged();
            return header;
        }
        // The End field's data is taken before the break, so position() below counts it as part of
        // the header.
        if (id == End)
            break;
        // When takeField returns false it has already set error.
        if (!header.takeField(id, data))
            return header;
    }
    // The version 4 checksum and HMAC cover exactly these bytes, and their size is the offset
    // where the payload starts.
    header.bytes = bytes.left(reader.position());
    // The return value is not needed here because complete reports only through error, which the
    // caller tests.
    header.complete();
    return header;
}

// Returns whether error is still empty; a field that appears twice overwrites the earlier value.
bool KdbxHeader::takeField(quint8 id, const QByteArray& data)
{
    switch (id) {
    case CipherId:
        if (data == AesUuid)
            cipher = Cipher::Aes256;
        else if (data == ChaChaUuid)
            cipher = Cipher::ChaCha20;
        else if (data == TwofishUuid)
            cipher = Cipher::Twofish;
        else
            error = QCoreApplication::translate(
                "", "The database is encrypted with a cipher Kelvaron does not know; AES-256, "
                    "ChaCha20 and Twofish can be read.");
        break;
    case Compression:
        // A value of 1 means gzip. Any other value, or data of the wrong size, leaves the payload
        // treated as uncompressed.
        gzip = littleEndian(data) == 1;
        break;
    case MasterSeed:
        masterSeed = data;
        break;
    case TransformSeed:
        // Version 3 sends AES-KDF's seed and rounds as separate fields, while in version 4 the
        // variant map of field 11 sets the same members.
        kdf.seed = data;
        break;
    case TransformRounds:
        kdf.rounds = littleEndian(data);
        break;
    case EncryptionIv:
        iv = data;
        break;
    case ProtectedStreamKey:
        protectedStreamKey = data;
        break;
    case StreamStartBytes:
        streamStartBytes = data;
        break;
    case InnerRandomStreamId:
        // The value is narrowed to 32 bits; KdbxInnerStream recognises 2 and 3.
        innerStreamId = quint32(littleEndian(data));
        break;
    case KdfParameterMap:
        return takeKdfParameters(data);
    default:
        break;
    }
    return error.isEmpty();
}

bool KdbxHeader::takeKdfParameters(const QByteArray& map)
{
    QHash<QString, QByteArray> items;
    // An unreadable map counts as header damage, while an unknown $UUID gets its own message
    // below.
    if (!readVariantMap(map, &items)) {
        error = damaged();
        return false;
    }
    const QByteArray uuid = items.value(QStringLiteral("$UUID"));
    // Both AES-KDF identifiers select the same derivation.
    if (uuid == AesKdfUuid || uuid == AesKdf4Uuid)
        kdf.kdf = Kdf::AesKdf;
    else if (uuid == Argon2dUuid)
        kdf.kdf = Kdf::Argon2d;
    else if (uuid == Argon2idUuid)
        kdf.kdf = Kdf::Argon2id;
    else {
        error = QCoreApplication::translate(
            "", "The database's key is derived by a method Kelvaron does not know; AES-KDF, "
                "Argon2d and Argon2id can be read.");
        return false;
    }
    // All items are read whichever method the UUID names. Missing ones become empty arrays, so
    // their numbers read as 0.
    kdf.seed = items.value(QStringLiteral("S"));
    kdf.rounds = littleEndian(items.value(QStringLiteral("R")));
    kdf.parallelism = quint32(littleEndian(items.value(QStringLiteral("P"))));
    kdf.memory = littleEndian(items.value(QStringLiteral("M")));
    kdf.iterations = littleEndian(items.value(QStringLiteral("I")));
    kdf.version = quint32(littleEndian(items.value(QStringLiteral("V"))));
    kdf.secret = items.value(QStringLiteral("K"));
    kdf.associated = items.value(QStringLiteral("A"));
    return true;
}

// Every field the cipher and the key derivation need is there, at its size.
bool KdbxHeader::complete()
{
    // ChaCha20 takes a 12-byte nonce, while AES and Twofish take a 16-byte block IV.
    const int ivSize = cipher == Cipher::ChaCha20 ? 12 : 16;
    bool whole = masterSeed.size() == 32 && iv.size() == ivSize && !kdf.seed.isEmpty();
    // Argon2 accepts a non-empty salt of any size, but AES-KDF uses the seed as an AES-256 key,
    // which must be 32 bytes.
    if (kdf.kdf == Kdf::AesKdf)
        whole = whole && kdf.seed.size() == 32;
    // Version 3 verifies decryption with the 32 stream start bytes and needs the inner stream key
    // from the outer header; version 4 keeps that key in its inner header.
    if (major == 3)
        whole = whole && streamStartBytes.size() == 32 && !protectedStreamKey.isEmpty();
    if (!whole)
        error = damaged();
    return whole;
}
