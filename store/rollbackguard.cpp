#include "rollbackguard.h"

#include <QSettings>

namespace {

QString keyOf(const QString& walletId)
{
    return QStringLiteral("writecounters/") + walletId;
}

} // namespace

qint64 RollbackGuard::remembered(const QString& walletId)
{
    bool ok = false;
    const qint64 counter = QSettings().value(keyOf(walletId), -1).toLongLong(&ok);
    return ok ? counter : -1;
}

void RollbackGuard::remember(const QString& walletId, qint64 counter)
{
    // The settings file is written (and synced) only when the counter moved.
    if (!walletId.isEmpty() && counter >= 0 && counter != remembered(walletId))
        QSettings().setValue(keyOf(walletId), counter);
}
