#pragma once

#include "walletcommand.h"

// backup: one zip archive of the wallet in the backup folder chosen in
// Preferences, its path printed.
class BackupCommand : public WalletCommand
{
    Q_DECLARE_TR_FUNCTIONS(BackupCommand)

public:
    BackupCommand();

protected:
    int runUnlocked(WalletDatabase* db) override;
};
