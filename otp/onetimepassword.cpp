/*
 * Computes one-time codes. atCounter signs the counter as 8 big-endian bytes with HMAC under the
 * key's hash and truncates the MAC to 31 bits. It then turns those bits into decimal digits, or
 * into Steam characters for a Steam key. atTime and current only decide which counter to use.
 * secondsLeft and grouped serve the display.
 */
#include "onetimepassword.h"

#include <QMessageAuthenticationCode>
#include <QtEndian>

namespace {

const char SteamAlphabet[] = "23456789BCDFGHJKMNPQRTVWXY";

QCryptographicHash::Algorithm hashOf(OtpKey::Algorithm algorithm)
{
    switch (algorithm) {
    case OtpKey::Algorithm::Sha256:
        return QCryptographicHash::Sha256;
    case OtpKey::Algorithm::Sha512:
        return QCryptographicHash::Sha512;
    case OtpKey::Algorithm::Sha1:
        break;
    }
    return QCryptographicHash::Sha1;
}

// RFC 4226's dynamic truncation: 31 bits from the offset the last byte names.
quint32 truncated(const QByteArray& mac)
{
    // The low four bits of the last byte give an offset of 0 to 15. Even with SHA-1's 20 bytes,
    // the four bytes read end no later than byte 18.
    const int offset = mac.at(mac.size() - 1) & 0x0f;
    return qFromBigEndian<quint32>(mac.constData() + offset) & 0x7fffffffu;
}

// The counter of a time-based key at unixTime (never before 1970).
quint64 timeStep(const OtpKey& key, qint64 unixTime)
{
    // Negative times count as 0; with period 30, time 59 is step 1.
    return quint64(qMax<qint64>(unixTime, 0)) / quint64(key.period());
}

} // namespace

QString OneTimePassword::atCounter(const OtpKey& key, quint64 counter)
{
    char message[8];
    qToBigEndian(counter, message);
    const quint32 value = truncated(QMessageAuthenticationCode::hash(
        QByteArray(message, sizeof(message)), key.secret(), hashOf(key.algorithm())));
    if (key.isSteam()) {
        QString code;
        quint32 rest = value;
        for (int i = 0; i < OtpKey::SteamDigits; ++i) {
            // Writes OtpKey::SteamDigits base-26 digits, least significant first, each picked from
            // SteamAlphabet.
            code.append(QLatin1Char(SteamAlphabet[rest % 26]));
            rest /= 26;
        }
        return code;
    }
    // Builds 10^digits by multiplication. For example, with 6 digits, 1284755224 % 1000000 =
    // 755224, zero-padded on the left to six places.
    quint64 modulus = 1;
    for (int i = 0; i < key.digits(); ++i)
        modulus *= 10;
    return QStringLiteral("%1").arg(quint64(value) % modulus, key.digits(), 10, QLatin1Char('0'));
}

QString OneTimePassword::atTime(const OtpKey& key, qint64 unixTime)
{
    return atCounter(key, timeStep(key, unixTime));
}

QString OneTimePassword::current(const OtpKey& key, qint64 unixTime)
{
    return key.kind() == OtpKey::Kind::Hotp ? atCounter(key, key.counter()) : atTime(key, unixTime);
}

int OneTimePassword::secondsLeft(const OtpKey& key, qint64 unixTime)
{
    const quint64 elapsed = quint64(qMax<qint64>(unixTime, 0)) % quint64(key.period());
    // Always between 1 and period: with period 30, time 59 leaves 1 second and time 60 leaves 30.
    return int(quint64(key.period()) - elapsed);
}

QString OneTimePassword::grouped(const QString& code)
{
    // Empty codes and codes with any non-digit, such as Steam's, are returned unchanged.
    bool digitsOnly = !code.isEmpty();
    for (const QChar c : code)
        digitsOnly = digitsOnly && c.isDigit();
    if (!digitsOnly)
        return code;
    // Lengths divisible by 3 are grouped in threes, all others in fours counted from the right, so
    // 7 digits give "123 4567".
    const int group = code.size() % 3 == 0 ? 3 : 4;
    QString out;
    for (int i = 0; i < code.size(); ++i) {
        if (i > 0 && (code.size() - i) % group == 0)
            out.append(QLatin1Char(' '));
        out.append(code.at(i));
    }
    return out;
}
