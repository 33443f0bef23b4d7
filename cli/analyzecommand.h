#pragma once

#include "walletcommand.h"

// analyze: the wallet-health report's findings, worst first.
class AnalyzeCommand : public WalletCommand
{
    Q_DECLARE_TR_FUNCTIONS(AnalyzeCommand)

public:
    AnalyzeCommand();

protected:
    void unlocked(WalletDatabase* db, const QString& password) override;
    int runUnlocked(WalletDatabase* db) override;
};
