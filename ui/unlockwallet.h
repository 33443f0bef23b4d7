#pragma once

#include <QString>

class KVCustomMessage;

// Whether password opens the wallet (and holds its key when it does), with
// the busy cursor while a strongly protected wallet derives its key. The
// health report learns there which items reuse the master password.
bool unlockWallet(const QString& password);

// What becomes of a wallet the password has just opened, once the user has
// been told what its structure check found.
enum class Admission
{
    Open,     // genuine, or an older copy the user was warned of, or read-only
    Restored, // replaced by a backup: the restored wallet's password is next
    Quit
};

// A file changed outside Kelvaron is never silently accepted: the user
// restores a backup, opens it read-only or quits. A genuine file older than
// the one last opened here is said to be so. A writable wallet then gets
// the built-in labels it lacks, and its write counter is remembered for the
// next unlock.
Admission admitUnlockedWallet();

// The box that says the wallet file was changed outside Kelvaron, with its
// choices: restore from a backup (0), open read-only (1) or quit (2).
void setupChangedWalletMessage(KVCustomMessage* message);

// Remembers the open wallet's write counter on this computer.
void rememberWriteCounter();
