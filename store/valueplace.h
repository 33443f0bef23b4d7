#pragma once

#include <QByteArray>
#include <QString>

// Where an enciphered value of a wallet is stored, as the bytes that
// version 3 binds it to (the associated data of its AES-GCM tag): the wallet
// id, the table, the column and the row's key, and for a field's value its
// type code, each as a 4-byte big-endian length and its UTF-8 bytes. A value
// copied to another wallet, row, column or type fails its tag there.
namespace ValuePlace {

QByteArray itemName(const QString& walletId, const QString& itemId);
QByteArray itemIcon(const QString& walletId, const QString& itemId);
QByteArray fieldValue(const QString& walletId, const QString& itemId, const QString& fieldId,
                      const QString& type);
QByteArray labelName(const QString& walletId, const QString& code);

// 4-byte big-endian length, then the bytes: the framing of places and of
// the structure check's rows.
void appendFramed(QByteArray* out, const QByteArray& bytes);

} // namespace ValuePlace
