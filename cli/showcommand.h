#pragma once

#include "fieldrecord.h"
#include "walletcommand.h"

#include <QList>

// show PATH: an item's title, path, fields by their label's name and times;
// secrets print as PROTECTED unless --show-protected; -a LABEL prints the
// value of that field alone.
class ShowCommand : public WalletCommand
{
    Q_DECLARE_TR_FUNCTIONS(ShowCommand)

public:
    ShowCommand();

protected:
    int runUnlocked(WalletDatabase* db) override;

private:
    int showAttribute(const QList<FieldRecord>& fields, const QString& label);
    QString shownValue(const FieldRecord& field);
};
