#pragma once

#include "walletcommand.h"

// search WORDS...: the folders and items whose name, path or field values
// hold every word, as the window's search finds them (passwords only when
// the window searches them too).
class SearchCommand : public WalletCommand
{
    Q_DECLARE_TR_FUNCTIONS(SearchCommand)

public:
    SearchCommand();

protected:
    int runUnlocked(WalletDatabase* db) override;
};
