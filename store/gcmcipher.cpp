/*
 * Encrypts and decrypts single wallet values with AES-256-GCM. Two OpenSSL contexts are keyed
 * once, at construction; each call then sets only a fresh nonce, optionally feeds the place as
 * associated data, and runs the body through. The key copy, the reused decryption buffer and the
 * contexts are wiped or freed when the cipher is destroyed. A cipher whose key could not be set
 * fails every call with ok false.
 */
#include "gcmcipher.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/rand.h>

namespace {

const unsigned char* bytes(const QByteArray& array)
{
    return reinterpret_cast<const unsigned char*>(array.constData());
}

unsigned char* bytes(QByteArray& array)
{
    return reinterpret_cast<unsigned char*>(array.data());
}

// A context holding the key schedule, or null when the key cannot be used.
evp_cipher_ctx_st* keyedContext(const QByteArray& key, bool encrypting)
{
    // Any key that is not exactly 32 bytes gives no context, so the cipher fails every call.
    if (key.size() != GcmCipher::KeyLength)
        return nullptr;
    EVP_CIPHER_CTX* context = EVP_CIPHER_CTX_new();
    // The IV is left null here; each encrypt or decrypt later sets its own nonce on the
    // already-keyed context.
    if (context && EVP_CipherInit_ex(context, EVP_aes_256_gcm(), nullptr, bytes(key), nullptr,
                                     encrypting ? 1 : 0) == 1)
        return context;
    // This is reached when allocation or initialisation failed, and it releases whatever context
    // was made.
    EVP_CIPHER_CTX_free(context);
    return nullptr;
}

} // namespace

GcmCipher::GcmCipher(const QByteArray& key, Place place)
    : m_key(key), m_bindsPlace(place == Place::Bound), m_encrypt(keyedContext(key, true)),
      m_decrypt(keyedContext(key, false))
{
    // Detaching gives this object its own bytes, so the destructor's cleanse wipes only its copy.
    m_key.detach();
}

GcmCipher::~GcmCipher()
{
    OPENSSL_cleanse(m_key.data(), size_t(m_key.size()));
    if (!m_buffer.isEmpty())
        OPENSSL_cleanse(m_buffer.data(), size_t(m_buffer.size()));
    // Freeing a context also wipes the key schedule it holds.
    EVP_CIPHER_CTX_free(m_encrypt);
    EVP_CIPHER_CTX_free(m_decrypt);
}

QByteArray GcmCipher::encrypt(const QString& plaintext, const QByteArray& place, bool* ok)
{
    *ok = false;
    if (!m_encrypt)
        return {};
    QByteArray utf8 = plaintext.toUtf8();
    // The layout is nonce, body, then tag: a 5-byte plaintext gives 12 + 5 + 16 = 33 bytes.
    QByteArray out(NonceLength + utf8.size() + TagLength, Qt::Uninitialized);
    unsigned char* nonce = bytes(out);
    unsigned char* body = nonce + NonceLength;
    int written = 0;
    int finalWritten = 0;
    // Associated data produces no output; aad only receives the count that OpenSSL reports.
    int aad = 0;
    const bool done =
        RAND_bytes(nonce, NonceLength) == 1 &&
        EVP_EncryptInit_ex(m_encrypt, nullptr, nullptr, nullptr, nonce) == 1 &&
        (!m_bindsPlace ||
         EVP_EncryptUpdate(m_encrypt, nullptr, &aad, bytes(place), place.size()) == 1) &&
        EVP_EncryptUpdate(m_encrypt, body, &written, bytes(utf8), utf8.size()) == 1 &&
        EVP_EncryptFinal_ex(m_encrypt, body + written, &finalWritten) == 1 &&
        written + finalWritten == utf8.size() &&
        EVP_CIPHER_CTX_ctrl(m_encrypt, EVP_CTRL_GCM_GET_TAG, TagLength, body + utf8.size()) == 1;
    // The UTF-8 copy is wiped whether or not the encryption succeeded.
    OPENSSL_cleanse(utf8.data(), size_t(utf8.size()));
    if (!done)
        return {};
    *ok = true;
    return out;
}

QString GcmCipher::decrypt(const QByteArray& value, const QByteArray& place, bool* ok)
{
    *ok = false;
    const int length = value.size() - NonceLength - TagLength;
    // A value shorter than 28 bytes cannot hold a nonce and a tag.
    if (!m_decrypt || length < 0)
        return {};
    // The buffer is reused between calls and only grows.
    if (m_buffer.size() < length + 1)
        m_buffer.resize(length + 1);
    const unsigned char* nonce = bytes(value);
    const unsigned char* body = nonce + NonceLength;
    // The tag is only read, although the call's type does not say so.
    auto* tag = const_cast<unsigned char*>(body + length);
    unsigned char* out = bytes(m_buffer);
    int written = 0;
    int finalWritten = 0;
    int aad = 0;
    const bool opened = EVP_DecryptInit_ex(m_decrypt, nullptr, nullptr, nullptr, nonce) == 1 &&
                        (!m_bindsPlace || EVP_DecryptUpdate(m_decrypt, nullptr, &aad, bytes(place),
                                                            place.size()) == 1) &&
                        EVP_DecryptUpdate(m_decrypt, out, &written, body, length) == 1 &&
                        EVP_CIPHER_CTX_ctrl(m_decrypt, EVP_CTRL_GCM_SET_TAG, TagLength, tag) == 1 &&
                        EVP_DecryptFinal_ex(m_decrypt, out + written, &finalWritten) == 1;
    // Bytes that fail their tag are never turned into text.
    if (!opened)
        return {};
    *ok = true;
    return QString::fromUtf8(m_buffer.constData(), written + finalWritten);
}
