#pragma once

#include <QDateTime>
#include <QSet>
#include <QString>

class HealthInput;
class WalletDatabase;

// Which password fields hold the master password itself. Nothing derived
// from the master password is kept for the report: the comparison is made
// once, at unlock, while the typed password is at hand, by deciphering
// every password field; only the fields' ids are kept, until the wallet
// locks, with their change times: a field changed since then is no longer
// known to match.
class MasterPasswordUse
{
public:
    // Compares every password field of the unlocked wallet with password.
    static void record(WalletDatabase* db, const QString& password);
    static void wipe();
    // Whether the field held the master password when it was compared, and
    // has not changed since (changed: the field's change time now).
    static bool holdsMaster(const QString& itemId, const QString& fieldId,
                            const QDateTime& changed);
    // The keys of input's password fields that hold the master password.
    static QSet<QString> matchingFields(const HealthInput& input);
    // How the report names a field: "itemId/fieldId".
    static QString key(const QString& itemId, const QString& fieldId);
};
