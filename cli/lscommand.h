#pragma once

#include "walletcommand.h"

class QJsonArray;

// ls [PATH]: the folders and items in a folder, folders with a closing "/";
// -R lists everything below it as paths.
class LsCommand : public WalletCommand
{
    Q_DECLARE_TR_FUNCTIONS(LsCommand)

public:
    LsCommand();

protected:
    int runUnlocked(WalletDatabase* db) override;

private:
    // Appends the entries below folderId, their paths after prefix.
    void list(WalletDatabase* db, const QString& folderId, const QString& prefix, bool recursive,
              QStringList* lines, QJsonArray* entries);
};
