#pragma once

#include "walletcommand.h"

// add PATH: a new item at PATH (its folder must exist) with the fields the
// entry options give.
class AddCommand : public WalletCommand
{
    Q_DECLARE_TR_FUNCTIONS(AddCommand)

public:
    AddCommand();

protected:
    QString checkOptions() override;
    int runUnlocked(WalletDatabase* db) override;
};
