#pragma once

#include "walletcommand.h"

class ImportPlan;

// import FILE: reads another manager's export (KeePassXC CSV, Bitwarden CSV
// or JSON) and prints what it holds, as the window's preview does; with
// --yes it writes it into a new "Imported" folder in one transaction.
class ImportCommand : public WalletCommand
{
    Q_DECLARE_TR_FUNCTIONS(ImportCommand)

public:
    ImportCommand();

protected:
    int runUnlocked(WalletDatabase* db) override;

private:
    static void printPreview(const ImportPlan& plan);
};
