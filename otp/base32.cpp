/*
 * Converts between bytes and the 32-character RFC 4648 alphabet, five bits per character, carrying
 * leftover bits in a buffer from one step to the next.
 */
#include "base32.h"

namespace {

const char Alphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZ234567";

int valueOf(QChar c)
{
    const char latin = c.toUpper().toLatin1();
    if (latin >= 'A' && latin <= 'Z')
        return latin - 'A';
    if (latin >= '2' && latin <= '7')
        return latin - '2' + 26;
    return -1;
}

} // namespace

QByteArray Base32::decode(const QString& text, bool* ok)
{
    *ok = false;
    QString digits;
    for (const QChar c : text)
        if (!c.isSpace() && c != QLatin1Char('-'))
            digits.append(c);
    while (digits.endsWith(QLatin1Char('=')))
        digits.chop(1);
    // 8 characters carry 5 bytes; a last group of 1, 3 or 6 characters
    // stands for no whole number of bytes.
    const int rest = digits.size() % 8;
    // Remainders 1, 3 and 6 cannot come from whole bytes: 1 byte gives 2 characters, 2 bytes give
    // 4, 3 give 5 and 4 give 7.
    if (digits.isEmpty() || rest == 1 || rest == 3 || rest == 6)
        return {};
    QByteArray bytes;
    quint32 buffer = 0;
    int bits = 0;
    for (const QChar c : digits) {
        const int value = valueOf(c);
        if (value < 0)
            return {};
        // Bits shifted past 32 fall away harmlessly, since only the pending low bits are read
        // through the 0xff mask.
        buffer = (buffer << 5) | quint32(value);
        bits += 5;
        if (bits >= 8) {
            bits -= 8;
            bytes.append(char((buffer >> bits) & 0xff));
        }
    }
    *ok = true;
    return bytes;
}

QString Base32::encode(const QByteArray& bytes)
{
    QString text;
    quint32 buffer = 0;
    int bits = 0;
    for (const char byte : bytes) {
        buffer = (buffer << 8) | quint8(byte);
        bits += 8;
        while (bits >= 5) {
            bits -= 5;
            text.append(QLatin1Char(Alphabet[(buffer >> bits) & 31]));
        }
    }
    // Pads the last 1 to 4 bits with zeros on the right. For example, the byte 0xff gives "7" for
    // 11111 and then "4" for 111 padded to 11100, 28, so it encodes as "74".
    if (bits > 0)
        text.append(QLatin1Char(Alphabet[(buffer << (5 - bits)) & 31]));
    return text;
}
