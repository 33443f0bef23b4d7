/*
 * Builds the key stream that unmasks a KeePass database's protected values and applies it one
 * value at a time. The constructor hashes the protected stream key and opens either an OpenSSL
 * ChaCha20 context or a libgcrypt Salsa20 handle. An unknown id or a failed Salsa20 setup leaves
 * both handles null, and isValid reports that. Every unprotect call advances the same stream, so
 * values must be passed in the document's order.
 */
#include "kdbxinnerstream.h"

#include "gcryptlibrary.h"

#include <gcrypt.h>
#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <QCryptographicHash>

struct KdbxInnerStream::Handles
{
    EVP_CIPHER_CTX* chacha = nullptr;
    gcry_cipher_hd_t salsa = nullptr;
};

KdbxInnerStream::KdbxInnerStream(quint32 id, const QByteArray& key)
    : m_handles(std::make_unique<Handles>())
{
    // The SHA-512 of the key supplies both the ChaCha20 key (its first 32 bytes) and the 12-byte
    // nonce (bytes 32 to 43). OpenSSL's ChaCha20 IV is 16 bytes whose first four are the block
    // counter, set to zero here.
    if (id == ChaCha20) {
        QByteArray hash = QCryptographicHash::hash(key, QCryptographicHash::Sha512);
        const QByteArray iv = QByteArray(4, '\0') + hash.mid(32, 12);
        m_handles->chacha = EVP_CIPHER_CTX_new();
        EVP_EncryptInit_ex(m_handles->chacha, EVP_chacha20(), nullptr,
                           reinterpret_cast<const uchar*>(hash.constData()),
                           reinterpret_cast<const uchar*>(iv.constData()));
        OPENSSL_cleanse(hash.data(), size_t(hash.size()));
    } else if (id == Salsa20) {
        GcryptLibrary::ensureReady();
        QByteArray hash = QCryptographicHash::hash(key, QCryptographicHash::Sha256);
        static const QByteArray Nonce = QByteArray::fromHex("e830094b97205d2a");
        // On any failure the handle is closed and nulled, so isValid is false and unprotect
        // returns values unchanged.
        if (gcry_cipher_open(&m_handles->salsa, GCRY_CIPHER_SALSA20, GCRY_CIPHER_MODE_STREAM, 0) !=
                0 ||
            gcry_cipher_setkey(m_handles->salsa, hash.constData(), size_t(hash.size())) != 0 ||
            gcry_cipher_setiv(m_handles->salsa, Nonce.constData(), size_t(Nonce.size())) != 0) {
            gcry_cipher_close(m_handles->salsa);
            m_handles->salsa = nullptr;
        }
        OPENSSL_cleanse(hash.data(), size_t(hash.size()));
    }
}

KdbxInnerStream::~KdbxInnerStream()
{
    // Both calls accept a null handle, so only the cipher that was opened is released.
    EVP_CIPHER_CTX_free(m_handles->chacha);
    gcry_cipher_close(m_handles->salsa);
}

bool KdbxInnerStream::isValid() const
{
    return m_handles->chacha || m_handles->salsa;
}

QByteArray KdbxInnerStream::unprotect(const QByteArray& bytes)
{
    QByteArray plain = bytes;
    // An empty value returns at once and consumes no key stream.
    if (plain.isEmpty())
        return plain;
    if (m_handles->chacha) {
        int written = 0;
        auto* data = reinterpret_cast<uchar*>(plain.data());
        EVP_EncryptUpdate(m_handles->chacha, data, &written, data, plain.size());
    } else if (m_handles->salsa) {
        // In stream mode, encrypting XORs with the key stream, so it also decrypts; with no
        // separate output buffer, the work is done in place.
        gcry_cipher_encrypt(m_handles->salsa, plain.data(), size_t(plain.size()), nullptr, 0);
    }
    return plain;
}
