#pragma once

#include "walletprotection.h"
#include "walletrows.h"

#include <memory>
#include <QSqlDatabase>
#include <QString>

class StructureSeal;

// A wallet file other than the open wallet (a copy carried by a file-sync
// service, say), on a connection of its own: its id and protection read
// without a key, then unlocked with keys of its own, its rows read and
// written under them. A version-3 file is checked whole when unlocked and
// its structure check is brought up to date by every write, as the open
// wallet's is. The connection closes when the object ends.
class WalletFile
{
public:
    // What a file holds, checked before anything of it is used.
    enum class Content
    {
        Wallet,
        NotAWallet,   // not SQLite, no wallet tables, or no properties row
        Damaged,      // SQLite finds the file damaged
        NotPlainData, // a trigger, view or other object besides the tables
        TooLarge,     // more rows than a wallet holds
        BadKeySettings
    };
    // Checks the file db is open on: integrity, plain data only, the row
    // counts and the properties row.
    static Content checkContent(QSqlDatabase& db);

    explicit WalletFile(const QString& path);
    ~WalletFile();
    WalletFile(const WalletFile&) = delete;
    WalletFile& operator=(const WalletFile&) = delete;

    // Opens the file and checks it (checkContent); a file that is not a
    // wallet is never written.
    Content open();
    QString walletId() const { return m_walletId; }
    const WalletProtection& protection() const { return m_protection; }

    enum class Unlock
    {
        Opened,
        WrongPassword,
        Changed // fails its structure check: changed outside Kelvaron
    };
    // Unlocks the file with keys (made from its protection), which must
    // outlive this object.
    Unlock unlock(const WalletKeys& keys);
    bool readRows(WalletRows* rows, QString* problem);
    // One transaction that makes the tables hold target, current being
    // what readRows gave, the structure check updated in it.
    bool writeRows(const WalletRows& target, const WalletRows& current);

private:
    void close();

    QString m_path;
    QString m_connectionName;
    QSqlDatabase m_db;
    QString m_walletId;
    WalletProtection m_protection;
    const WalletKeys* m_keys = nullptr;
    std::unique_ptr<StructureSeal> m_seal;
};
