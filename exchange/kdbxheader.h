#pragma once

#include <QByteArray>
#include <QString>

// The outer header of a KeePass database (KDBX 3.1 and 4.x): the version,
// the cipher, the key derivation and its parameters, the seeds and the
// inner stream of KDBX 3.1, read and checked field by field.
class KdbxHeader
{
public:
    enum class Cipher
    {
        Aes256,
        ChaCha20,
        Twofish
    };
    enum class Kdf
    {
        AesKdf,
        Argon2d,
        Argon2id
    };
    struct KdfParameters
    {
        Kdf kdf = Kdf::AesKdf;
        QByteArray seed; // AES-KDF's seed, or Argon2's salt
        quint64 rounds = 0;
        quint32 parallelism = 0;
        quint64 memory = 0; // bytes
        quint64 iterations = 0;
        quint32 version = 0;
        QByteArray secret;
        QByteArray associated;
    };

    // Whether bytes begin with the two signatures of a KeePass 2 database.
    static bool hasSignature(const QByteArray& bytes);
    // The header bytes hold, or one with error saying why they do not.
    static KdbxHeader parse(const QByteArray& bytes);

    QString error;
    int major = 0;
    int minor = 0;
    Cipher cipher = Cipher::Aes256;
    bool gzip = false;
    QByteArray masterSeed;
    QByteArray iv;
    KdfParameters kdf;
    // KDBX 3.1 only.
    QByteArray protectedStreamKey;
    QByteArray streamStartBytes;
    quint32 innerStreamId = 0;
    // The header's bytes, signatures included; the payload follows them.
    QByteArray bytes;

private:
    bool takeField(quint8 id, const QByteArray& data);
    bool takeKdfParameters(const QByteArray& map);
    bool complete();
};
