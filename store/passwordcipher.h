#pragma once

#include "valuedecipher.h"
#include "walletcipher.h"

// The original wallet format: each value under AES-256-CBC with a key taken
// from the master password itself (see encryptValue).
class PasswordCipher : public WalletCipher
{
public:
    explicit PasswordCipher(const QString& password);
    ~PasswordCipher() override;

    // The original format binds no value to its place.
    QByteArray encrypt(const QString& plaintext, const QByteArray& place, bool* ok) override;
    QString decrypt(const QByteArray& value, const QByteArray& place, bool* ok) override;

private:
    QString m_password;
    ValueDecipher m_decipher;
};
