#pragma once

#include "walletcommand.h"

// rm PATH: deletes an item with its fields, or an empty folder, as the
// window does: the rows are kept, marked as deleted.
class RmCommand : public WalletCommand
{
    Q_DECLARE_TR_FUNCTIONS(RmCommand)

public:
    RmCommand();

protected:
    int runUnlocked(WalletDatabase* db) override;
};
