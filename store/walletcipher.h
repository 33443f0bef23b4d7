#pragma once

#include <QByteArray>
#include <QString>

// Enciphers and deciphers a wallet's names and values under a key held for
// as long as the wallet is unlocked. The key bytes are overwritten when the
// cipher ends. place names where a value is stored (ValuePlace); a cipher
// that binds values to their place fails any value read at another place,
// the others ignore it.
class WalletCipher
{
public:
    virtual ~WalletCipher() = default;
    // The stored form of plaintext; ok is false, and the result empty, when a
    // cipher step failed.
    virtual QByteArray encrypt(const QString& plaintext, const QByteArray& place, bool* ok) = 0;
    // The plaintext of value; ok tells whether value opened under the key.
    virtual QString decrypt(const QByteArray& value, const QByteArray& place, bool* ok) = 0;
};
