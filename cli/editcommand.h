#pragma once

#include "walletcommand.h"

// edit PATH: renames an item (--title) and sets the fields the entry
// options give; a changed password keeps the old one as the previous
// password, as the window does.
class EditCommand : public WalletCommand
{
    Q_DECLARE_TR_FUNCTIONS(EditCommand)

public:
    EditCommand();

protected:
    QString checkOptions() override;
    int runUnlocked(WalletDatabase* db) override;

private:
    int rename(WalletDatabase* db, const QString& itemId, const QString& name);
};
