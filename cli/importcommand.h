#pragma once

#include "importreader.h"
#include "walletcommand.h"

// import FILE: reads another manager's or a browser's export, or a KeePass
// database (its password read after the master password, its key file
// named by --key-file), and prints what it holds, as the window's preview
// does; with --yes it writes it into a new "Imported" folder in one
// transaction.
class ImportCommand : public WalletCommand
{
    Q_DECLARE_TR_FUNCTIONS(ImportCommand)

public:
    ImportCommand();

protected:
    int runUnlocked(WalletDatabase* db) override;

private:
    bool readCredentials(ImportReader::Credentials* credentials, QString* problem);
    static void printPreview(const ImportPlan& plan);
};
