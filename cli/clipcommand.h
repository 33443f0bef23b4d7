#pragma once

#include "walletcommand.h"

#include <memory>

class ExitSignals;

// clip PATH [LABEL]: copies the item's password (or the field of LABEL, or
// with --totp its current one-time password) to the clipboard, marked as a
// secret, and stays to clear it after the timeout (the wallet's clipboard
// delay unless --timeout says otherwise; 0 leaves it). Ctrl+C clears it at once.
class ClipCommand : public WalletCommand
{
    Q_DECLARE_TR_FUNCTIONS(ClipCommand)

public:
    ClipCommand();
    ~ClipCommand() override;
    bool needsGui() const override { return true; }

protected:
    QString checkOptions() override;
    int runUnlocked(WalletDatabase* db) override;
    int afterLock() override;

private:
    int m_timeout = 0;
    // Taken before the value is copied, so that SIGINT and SIGTERM end the
    // wait, and the clipboard is cleared, from the first moment.
    std::unique_ptr<ExitSignals> m_exitSignals;
};
