#pragma once

#include "walletcommand.h"

// export -f csv|json: the whole wallet in plain text, as a KeePassXC CSV
// file or Kelvaron's own JSON document, on standard output or (-o) in a file
// only its owner may read.
class ExportCommand : public WalletCommand
{
    Q_DECLARE_TR_FUNCTIONS(ExportCommand)

public:
    ExportCommand();

protected:
    QString checkOptions() override;
    int runUnlocked(WalletDatabase* db) override;
};
