/*
 * Builds OtpKey values from pasted text (an otpauth URI, a steam: secret or a bare Base32 secret)
 * and writes a key back as an otpauth URI. parse chooses the route by the scheme before the first
 * colon. fromUri reads the secret through fromSecret, then the label, algorithm, encoder, digits,
 * period and counter, and stops at the first bad value. Each failure sets problem to a translated
 * message. fromSecret then returns a key with no secret, and the later checks in fromUri return a
 * default-constructed key.
 */
#include "otpkey.h"

#include "base32.h"

#include <QCoreApplication>
#include <QUrl>
#include <QUrlQuery>

namespace {

// Compared with a lowercased scheme, so the case of the pasted scheme does not matter. SteamScheme
// is also the encoder value fromUri accepts.
const QString OtpauthScheme = QStringLiteral("otpauth");
const QString SteamScheme = QStringLiteral("steam");

// A whole number from text within [low, high], or -1.
qint64 boundedNumber(const QString& text, qint64 low, qint64 high)
{
    bool ok = false;
    const qint64 value = text.toLongLong(&ok);
    // -1 signals failure, so a range that includes -1 could not be told apart from an error.
    return ok && value >= low && value <= high ? value : -1;
}

} // namespace

OtpKey OtpKey::parse(const QString& text, QString* problem)
{
    // problem must not be null. It is cleared first, so an empty problem afterwards means no check
    // failed.
    problem->clear();
    const QString trimmed = text.trimmed();
    const int colon = trimmed.indexOf(QLatin1Char(':'));
    // A colon at position 0, or no colon at all, gives no scheme, and the whole text is treated as
    // a bare secret.
    const QString scheme = colon > 0 ? trimmed.left(colon).toLower() : QString();
    if (scheme == OtpauthScheme)
        return fromUri(trimmed, problem);
    if (scheme == SteamScheme) {
        OtpKey key = fromSecret(trimmed.mid(colon + 1).remove(QLatin1Char('/')), problem);
        key.m_steam = true;
        key.m_digits = SteamDigits;
        return key;
    }
    return fromSecret(trimmed, problem);
}

OtpKey OtpKey::fromSecret(const QString& base32, QString* problem)
{
    OtpKey key;
    bool ok = false;
    key.m_secret = Base32::decode(base32, &ok);
    // A blank secret gets its own message; any other decoding failure is reported as a bad
    // alphabet.
    if (!ok) {
        *problem =
            base32.trimmed().isEmpty()
                ? QCoreApplication::translate("OtpKey", "There is no secret key.")
                : QCoreApplication::translate(
                      "OtpKey", "The secret key is not valid Base32 (letters A to Z and digits 2 "
                                "to 7).");
        key.m_secret.clear();
    }
    return key;
}

OtpKey OtpKey::fromUri(const QString& text, QString* problem)
{
    // StrictMode makes isValid false for malformed input instead of repairing it.
    const QUrl url(text, QUrl::StrictMode);
    const QString type = url.host().toLower();
    if (!url.isValid() || (type != QLatin1String("totp") && type != QLatin1String("hotp"))) {
        *problem = QCoreApplication::translate(
            "OtpKey", "The key address is neither otpauth://totp/ nor otpauth://hotp/.");
        return {};
    }
    const QUrlQuery query(url);
    const auto parameter = [&query](const char* name) {
        return query.queryItemValue(QLatin1String(name), QUrl::FullyDecoded);
    };
    OtpKey key = fromSecret(parameter("secret"), problem);
    if (!key.isValid())
        return key;
    key.m_kind = type == QLatin1String("hotp") ? Kind::Hotp : Kind::Totp;
    // The label is "Issuer:Account" or "Account"; an issuer parameter, where
    // given, names the issuer.
    const QString label = url.path(QUrl::FullyDecoded).mid(1);
    const int separator = label.indexOf(QLatin1Char(':'));
    // Without a colon, separator is -1 and mid(0) keeps the whole label. For example,
    // "Example:alice" gives issuer "Example" and account "alice", while "alice" gives account
    // "alice" and no issuer.
    key.m_account = label.mid(separator + 1).trimmed();
    key.m_issuer = separator >= 0 ? label.left(separator).trimmed() : QString();
    // A present issuer parameter replaces the label's issuer, even when the parameter is empty.
    if (query.hasQueryItem(QStringLiteral("issuer")))
        key.m_issuer = parameter("issuer").trimmed();

    // Case and hyphens are ignored, so "sha-256" matches SHA256. An absent algorithm keeps the
    // default.
    const QString algorithm = parameter("algorithm").toUpper().remove(QLatin1Char('-'));
    if (algorithm == QLatin1String("SHA256"))
        key.m_algorithm = Algorithm::Sha256;
    else if (algorithm == QLatin1String("SHA512"))
        key.m_algorithm = Algorithm::Sha512;
    else if (!algorithm.isEmpty() && algorithm != QLatin1String("SHA1")) {
        *problem = QCoreApplication::translate(
                       "OtpKey", "The algorithm %1 is not one of SHA1, SHA256 and SHA512.")
                       .arg(parameter("algorithm"));
        return {};
    }
    // encoder=steam, in any case, fixes the Steam digit count, and a digits parameter is then not
    // read.
    key.m_steam = parameter("encoder").toLower() == SteamScheme;
    if (key.m_steam) {
        key.m_digits = SteamDigits;
    } else if (query.hasQueryItem(QStringLiteral("digits"))) {
        key.m_digits = int(boundedNumber(parameter("digits"), MinDigits, MaxDigits));
        if (key.m_digits < 0) {
            *problem = QCoreApplication::translate("OtpKey", "A code has %1 to %2 digits, not %3.")
                           .arg(MinDigits)
                           .arg(MaxDigits)
                           .arg(parameter("digits"));
            return {};
        }
    }
    if (query.hasQueryItem(QStringLiteral("period"))) {
        // The period becomes a divisor in OneTimePassword, so it must be at least 1.
        key.m_period = boundedNumber(parameter("period"), 1, MaxPeriod);
        if (key.m_period < 0) {
            *problem =
                QCoreApplication::translate("OtpKey", "A code lasts 1 to %1 seconds, not %2.")
                    .arg(MaxPeriod)
                    .arg(parameter("period"));
            return {};
        }
    }
    if (key.m_kind == Kind::Hotp) {
        bool ok = false;
        // A counter-based key without a numeric counter is rejected; time-based keys ignore any
        // counter parameter.
        key.m_counter = parameter("counter").toULongLong(&ok);
        if (!ok) {
            *problem =
                QCoreApplication::translate("OtpKey", "A counter-based key needs its counter.");
            return {};
        }
    }
    return key;
}

QString OtpKey::algorithmName() const
{
    switch (m_algorithm) {
    case Algorithm::Sha256:
        return QStringLiteral("SHA256");
    case Algorithm::Sha512:
        return QStringLiteral("SHA512");
    case Algorithm::Sha1:
        break;
    }
    return QStringLiteral("SHA1");
}

OtpKey OtpKey::withCounter(quint64 counter) const
{
    // Returns a copy; the key it is called on keeps its own counter.
    OtpKey key = *this;
    key.m_counter = counter;
    return key;
}

QString OtpKey::toUri(const QString& label) const
{
    // The label's parts are percent-encoded, their separator is not.
    const auto encoded = [](const QString& part) {
        return QString::fromLatin1(QUrl::toPercentEncoding(part));
    };
    // label is used only when the key has neither an issuer nor an account; otherwise the account
    // is used, even if it is empty.
    QString path = m_issuer.isEmpty() && m_account.isEmpty() ? encoded(label) : encoded(m_account);
    if (!m_issuer.isEmpty())
        path = encoded(m_issuer) + QLatin1Char(':') + path;
    QString uri = QStringLiteral("otpauth://%1/%2?secret=%3")
                      .arg(m_kind == Kind::Hotp ? QStringLiteral("hotp") : QStringLiteral("totp"),
                           path, Base32::encode(m_secret));
    if (!m_issuer.isEmpty())
        uri += QStringLiteral("&issuer=") + encoded(m_issuer);
    // The algorithm and digits are always written, even when they hold their defaults.
    uri += QStringLiteral("&algorithm=%1&digits=%2").arg(algorithmName()).arg(m_digits);
    // Writes the counter for HOTP keys and the period for TOTP keys, matching the fields fromUri
    // reads for each kind.
    if (m_kind == Kind::Hotp)
        uri += QStringLiteral("&counter=%1").arg(m_counter);
    else
        uri += QStringLiteral("&period=%1").arg(m_period);
    if (m_steam)
        uri += QStringLiteral("&encoder=steam");
    return uri;
}
