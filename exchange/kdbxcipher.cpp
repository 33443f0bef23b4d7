/*
 * Deciphers a KDBX payload with the cipher its header names. AES-256-CBC and ChaCha20 go through
 * OpenSSL's EVP interface, and Twofish-CBC goes through libgcrypt, with the padding removed here.
 * Each path returns false on failure, and evpDecrypt then leaves out empty.
 */
#include "kdbxcipher.h"

#include "gcryptlibrary.h"

#include <gcrypt.h>
#include <openssl/evp.h>

namespace {

bool evpDecrypt(const EVP_CIPHER* cipher, const QByteArray& key, const QByteArray& iv,
                const QByteArray& data, QByteArray* out)
{
    EVP_CIPHER_CTX* context = EVP_CIPHER_CTX_new();
    // Leaves room for the input plus 32 bytes, more than one cipher block, since the EVP calls may
    // write beyond the input size.
    out->resize(data.size() + 32);
    auto* to = reinterpret_cast<uchar*>(out->data());
    int written = 0;
    int last = 0;
    // For AES-CBC, EVP_DecryptFinal_ex also checks and removes the PKCS#7 padding, so a wrong key
    // usually fails here; ChaCha20, a stream cipher, has no padding to check.
    const bool done =
        EVP_DecryptInit_ex(context, cipher, nullptr,
                           reinterpret_cast<const uchar*>(key.constData()),
                           reinterpret_cast<const uchar*>(iv.constData())) == 1 &&
        EVP_DecryptUpdate(context, to, &written, reinterpret_cast<const uchar*>(data.constData()),
                          data.size()) == 1 &&
        EVP_DecryptFinal_ex(context, to + written, &last) == 1;
    EVP_CIPHER_CTX_free(context);
    out->resize(done ? written + last : 0);
    return done;
}

// Removes PKCS#7 padding; false when it is not whole.
bool unpad(QByteArray* data)
{
    if (data->isEmpty())
        return false;
    // A last byte of 4 needs the last four bytes all to be 4, and then those four are chopped; 0,
    // or more than 16, is not PKCS#7 padding for a 16-byte block.
    const int pad = quint8(data->back());
    if (pad < 1 || pad > 16 || pad > data->size())
        return false;
    for (int i = data->size() - pad; i < data->size(); ++i)
        if (quint8(data->at(i)) != pad)
            return false;
    data->chop(pad);
    return true;
}

bool twofishDecrypt(const QByteArray& key, const QByteArray& iv, const QByteArray& data,
                    QByteArray* out)
{
    // CBC needs whole 16-byte blocks, so an empty or ragged payload is refused before libgcrypt is
    // touched.
    if (data.isEmpty() || data.size() % 16 != 0)
        return false;
    GcryptLibrary::ensureReady();
    gcry_cipher_hd_t handle = nullptr;
    if (gcry_cipher_open(&handle, GCRY_CIPHER_TWOFISH, GCRY_CIPHER_MODE_CBC, 0) != 0)
        return false;
    *out = data;
    const bool done =
        gcry_cipher_setkey(handle, key.constData(), size_t(key.size())) == 0 &&
        gcry_cipher_setiv(handle, iv.constData(), size_t(iv.size())) == 0 &&
        gcry_cipher_decrypt(handle, out->data(), size_t(out->size()), nullptr, 0) == 0;
    gcry_cipher_close(handle);
    // gcry_cipher_decrypt leaves the padding in place, so unpad strips it; bad padding fails the
    // whole decryption.
    return done && unpad(out);
}

} // namespace

bool KdbxCipher::decrypt(KdbxHeader::Cipher cipher, const QByteArray& key, const QByteArray& iv,
                         const QByteArray& data, QByteArray* out)
{
    switch (cipher) {
    case KdbxHeader::Cipher::Aes256:
        return evpDecrypt(EVP_aes_256_cbc(), key, iv, data, out);
    case KdbxHeader::Cipher::ChaCha20:
        // OpenSSL's ChaCha20 takes a 32-bit block counter before the 96-bit nonce.
        return evpDecrypt(EVP_chacha20(), key, QByteArray(4, '\0') + iv, data, out);
    case KdbxHeader::Cipher::Twofish:
        return twofishDecrypt(key, iv, data, out);
    }
    return false;
}
