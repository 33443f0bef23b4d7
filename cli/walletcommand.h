#pragma once

#include "command.h"

#include <memory>

class QLockFile;
class WalletDatabase;

// A command that works on the wallet: it finds and opens the wallet file,
// asks for the master password (on the terminal, from standard input or
// from a descriptor; never from an argument or the environment), unlocks
// the wallet, runs, and locks it again, wiping the key. A command that
// writes holds the wallet's single-instance lock, so it never runs while the
// window is open, and is one transaction, written whole or not at all; one
// that reads works on one read transaction, a consistent snapshot even while
// the window writes.
class WalletCommand : public Command
{
    Q_DECLARE_TR_FUNCTIONS(WalletCommand)

public:
    enum class Access
    {
        Read,
        Write
    };
    WalletCommand(const QString& name, const QString& description, Access access);
    ~WalletCommand() override;

protected:
    int run() final;
    // What the command does with the unlocked wallet: its exit status. A
    // writing command's changes are committed only when it returns Ok.
    virtual int runUnlocked(WalletDatabase* db) = 0;
    // Runs after the wallet is locked again and its key wiped, for what
    // goes on without it (clearing the clipboard later); its exit status.
    virtual int afterLock() { return 0; }
    // Told the master password while the wallet is being unlocked.
    virtual void unlocked(WalletDatabase* db, const QString& password);
    // Checks the options before the wallet is opened: a problem ends the
    // command with a usage error, before any password is asked.
    virtual QString checkOptions() { return {}; }

private:
    int lockForWriting();
    int openWallet(WalletDatabase** db);
    int unlock(WalletDatabase* db);
    int runInTransaction(WalletDatabase* db);
    // Takes the source of the master password the options name.
    int passwordSource();

    Access m_access;
    std::unique_ptr<QLockFile> m_lock;
    // Where the master password is read: a descriptor, or -1 for the terminal.
    int m_fd = -1;
};
