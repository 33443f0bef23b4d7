#pragma once

#include "walletcommand.h"

// mv PATH FOLDER: moves an item or folder, with all it holds, into FOLDER.
class MvCommand : public WalletCommand
{
    Q_DECLARE_TR_FUNCTIONS(MvCommand)

public:
    MvCommand();

protected:
    int runUnlocked(WalletDatabase* db) override;
};
