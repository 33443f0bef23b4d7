#pragma once

#include "walletrows.h"

#include <QSqlDatabase>
#include <QString>

class WalletCipher;
class WalletProtection;

// Reads and writes the rows of a wallet file (WalletRows) on one of its
// connections, deciphering and enciphering names, icons and values under
// cipher at their places in the wallet of walletId, as protection says.
// It never begins or ends a transaction: its caller does.
class WalletRowAccess
{
public:
    WalletRowAccess(const QSqlDatabase& db, const QString& walletId,
                    const WalletProtection& protection, WalletCipher* cipher);

    // Every row. False when a table cannot be read or a name, icon or value
    // does not open under the key; problem then says which, for the user.
    bool read(WalletRows* rows, QString* problem) const;
    // Makes the tables hold target, current being what they hold now: each
    // row that current lacks is inserted and each that differs is updated.
    // No row is ever removed. False when a statement or a cipher step failed.
    bool write(const WalletRows& target, const WalletRows& current) const;

private:
    bool readItems(WalletRows* rows, QString* problem) const;
    bool readFields(WalletRows* rows, QString* problem) const;
    bool readLabels(WalletRows* rows, QString* problem) const;
    bool writeItems(const WalletRows& target, const WalletRows& current) const;
    bool writeFields(const WalletRows& target, const WalletRows& current) const;
    bool writeLabels(const WalletRows& target, const WalletRows& current) const;
    QByteArray encipher(const QString& plaintext, const QByteArray& place, bool* ok) const;

    QSqlDatabase m_db;
    QString m_walletId;
    const WalletProtection& m_protection;
    WalletCipher* m_cipher;
};
