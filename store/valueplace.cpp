/*
 * Builds the byte strings that bind an enciphered value to where it is stored. Each part is framed
 * as a 4-byte big-endian length followed by its UTF-8 bytes, and the framed parts are joined in a
 * fixed order: wallet id, table, column, the row's key, and for a field its type. placeOf reserves
 * the buffer and frames each part through appendFramedText. appendFramedText copies ASCII byte for
 * byte and sends any other text through appendFramed.
 */
#include "valueplace.h"

#include <initializer_list>
#include <QtEndian>

namespace {

// Appends text framed as UTF-8. Ids and table names are ASCII, which is
// written byte for byte without an intermediate array: a wallet deciphers
// thousands of values at each unlock.
void appendFramedText(QByteArray* out, const QString& text)
{
    // Any UTF-16 unit of 0x80 or above sends the whole string through toUtf8, surrogate halves of
    // a pair included. Otherwise each unit is one byte, so the framed length equals text.size():
    // "items" becomes 00 00 00 05 followed by its five bytes.
    for (const QChar c : text)
        if (c.unicode() >= 0x80) {
            ValuePlace::appendFramed(out, text.toUtf8());
            return;
        }
    const int at = out->size();
    out->resize(at + 4 + text.size());
    char* bytes = out->data() + at;
    qToBigEndian(quint32(text.size()), bytes);
    for (int i = 0; i < text.size(); ++i)
        bytes[4 + i] = char(text.at(i).unicode());
}

QByteArray placeOf(std::initializer_list<QString> parts)
{
    // One byte per character is exact for ASCII parts. A non-ASCII part only grows the buffer past
    // this reservation.
    int total = 0;
    for (const QString& part : parts)
        total += 4 + part.size();
    QByteArray place;
    place.reserve(total);
    for (const QString& part : parts)
        appendFramedText(&place, part);
    return place;
}

} // namespace

void ValuePlace::appendFramed(QByteArray* out, const QByteArray& bytes)
{
    char length[4];
    qToBigEndian(quint32(bytes.size()), length);
    out->append(length, 4);
    out->append(bytes);
}

QByteArray ValuePlace::itemName(const QString& walletId, const QString& itemId)
{
    return placeOf({walletId, QStringLiteral("items"), QStringLiteral("name"), itemId});
}

QByteArray ValuePlace::itemIcon(const QString& walletId, const QString& itemId)
{
    return placeOf({walletId, QStringLiteral("items"), QStringLiteral("icon"), itemId});
}

QByteArray ValuePlace::fieldValue(const QString& walletId, const QString& itemId,
                                  const QString& fieldId, const QString& type)
{
    return placeOf(
        {walletId, QStringLiteral("fields"), QStringLiteral("value"), itemId, fieldId, type});
}

QByteArray ValuePlace::labelName(const QString& walletId, const QString& code)
{
    return placeOf({walletId, QStringLiteral("labels"), QStringLiteral("label_name"), code});
}
