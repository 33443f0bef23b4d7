#pragma once

#include "walletcommand.h"
#include "walletprotection.h"

// db-info: the wallet file's place, protection, counts and times.
class DbInfoCommand : public WalletCommand
{
    Q_DECLARE_TR_FUNCTIONS(DbInfoCommand)

public:
    DbInfoCommand();

protected:
    int runUnlocked(WalletDatabase* db) override;

private:
    static QString formatName(const WalletProtection& protection);
};
