#pragma once

#include "walletcommand.h"

// totp PATH: the current code of the item's one-time password.
class TotpCommand : public WalletCommand
{
    Q_DECLARE_TR_FUNCTIONS(TotpCommand)

public:
    TotpCommand();

protected:
    int runUnlocked(WalletDatabase* db) override;
};
