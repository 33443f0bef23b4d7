/*
 * Picks the stored form by protection.isSealed(): otherwise the text is kept as UTF-8, and sealed
 * text goes through the cipher bound to its place.
 */
#include "sealedtext.h"

#include "walletcipher.h"
#include "walletprotection.h"

namespace SealedText {

QVariant stored(const WalletProtection& protection, WalletCipher* cipher, const QString& text,
                const QByteArray& place, bool* ok)
{
    *ok = true;
    if (!protection.isSealed())
        return text;
    *ok = false;
    // ok was reset to false just above, so a missing cipher yields an empty value reported as
    // failed.
    return cipher ? cipher->encrypt(text, place, ok) : QByteArray();
}

QString plain(const WalletProtection& protection, WalletCipher* cipher, const QByteArray& stored,
              const QByteArray& place, bool* ok)
{
    *ok = true;
    if (!protection.isSealed())
        return QString::fromUtf8(stored);
    *ok = false;
    return cipher ? cipher->decrypt(stored, place, ok) : QString();
}

} // namespace SealedText
