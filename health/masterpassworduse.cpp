/*
 * Keeps, from unlock until lock, the ids of password fields whose value equals the master
 * password, each with the change time it had when compared. record wipes the shared table and then
 * fills it. holdsMaster and matchingFields only read the table, and wipe empties it. A field whose
 * current change time differs from the stored one no longer counts as a match.
 */
#include "masterpassworduse.h"

#include "healthinput.h"
#include "walletdatabase.h"

#include <openssl/crypto.h>
#include <QHash>

namespace {

// The matching fields, each with its change time when it was compared.
QHash<QString, QDateTime>& matches()
{
    static QHash<QString, QDateTime> instance;
    return instance;
}

bool sameText(const QString& a, const QString& b)
{
    // CRYPTO_memcmp takes the same time wherever the characters differ. It needs equal lengths, so
    // the sizes are compared first.
    return a.size() == b.size() &&
           CRYPTO_memcmp(a.constData(), b.constData(), size_t(a.size()) * sizeof(QChar)) == 0;
}

} // namespace

QString MasterPasswordUse::key(const QString& itemId, const QString& fieldId)
{
    return itemId + QLatin1Char('/') + fieldId;
}

void MasterPasswordUse::record(WalletDatabase* db, const QString& password)
{
    wipe();
    HealthInput input(HealthInput::Scope::Passwords);
    // Reads 1000 at a time until readStep returns true; the loop needs no body of its own.
    while (!input.readStep(db, 1000)) {
    }
    for (const HealthInput::Field& field : input.fields())
        if (sameText(field.second.value, password))
            matches().insert(key(field.first, field.second.fieldId), field.second.changeTimestamp);
}

void MasterPasswordUse::wipe()
{
    matches() = {};
}

bool MasterPasswordUse::holdsMaster(const QString& itemId, const QString& fieldId,
                                    const QDateTime& changed)
{
    const auto found = matches().constFind(key(itemId, fieldId));
    // A changed field has a new change time, so the equality test drops it without rescanning.
    return found != matches().constEnd() && *found == changed;
}

QSet<QString> MasterPasswordUse::matchingFields(const HealthInput& input)
{
    QSet<QString> keys;
    for (const HealthInput::Field& field : input.fields())
        if (HealthInput::isPassword(field.second.label) &&
            holdsMaster(field.first, field.second.fieldId, field.second.changeTimestamp))
            keys.insert(key(field.first, field.second.fieldId));
    return keys;
}
