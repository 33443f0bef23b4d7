#pragma once

#include "walletcommand.h"

// mkdir PATH: a new folder at PATH (its parent folder must exist).
class MkdirCommand : public WalletCommand
{
    Q_DECLARE_TR_FUNCTIONS(MkdirCommand)

public:
    MkdirCommand();

protected:
    int runUnlocked(WalletDatabase* db) override;
};
