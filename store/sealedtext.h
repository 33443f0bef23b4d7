#pragma once

#include <QByteArray>
#include <QString>
#include <QVariant>

class WalletCipher;
class WalletProtection;

// An item's icon or a label's name: enciphered at its place in version 3,
// plain text in the others.
namespace SealedText {

// The stored form of text under protection and cipher; ok tells whether
// the cipher step worked.
QVariant stored(const WalletProtection& protection, WalletCipher* cipher, const QString& text,
                const QByteArray& place, bool* ok);
// The text that stored holds; ok tells whether it opened.
QString plain(const WalletProtection& protection, WalletCipher* cipher, const QByteArray& stored,
              const QByteArray& place, bool* ok);

} // namespace SealedText
