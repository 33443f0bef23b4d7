#pragma once

#include "kdbxheader.h"

#include <QByteArray>

// The ciphers of a KeePass database's payload: AES-256-CBC and Twofish-CBC
// with PKCS#7 padding, and ChaCha20.
class KdbxCipher
{
public:
    // Deciphers data into out; false when the padding is not whole, which a
    // wrong key shows as in KDBX 3.1.
    static bool decrypt(KdbxHeader::Cipher cipher, const QByteArray& key, const QByteArray& iv,
                        const QByteArray& data, QByteArray* out);
};
