#pragma once

#include <QString>

// What this computer last saw of each version-3 wallet: its write counter,
// kept in the settings by wallet id. A genuine file whose counter is lower
// than the one remembered is an older copy put in the wallet's place.
namespace RollbackGuard {

// The counter remembered for walletId, or -1 when none is.
qint64 remembered(const QString& walletId);
void remember(const QString& walletId, qint64 counter);

} // namespace RollbackGuard
