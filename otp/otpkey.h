#pragma once

#include <QByteArray>
#include <QString>

// What a one-time-password field holds, read from the forms people and other
// managers write it in: an otpauth:// key URI (totp or hotp), a steam://
// secret, or a bare Base32 secret (spaces and any case allowed).
class OtpKey
{
public:
    enum class Kind
    {
        Totp,
        Hotp
    };
    enum class Algorithm
    {
        Sha1,
        Sha256,
        Sha512
    };

    static constexpr int MinDigits = 6;
    static constexpr int MaxDigits = 10;
    static constexpr int SteamDigits = 5;
    static constexpr qint64 MaxPeriod = 86400;

    // The key text parses to, or an invalid key with problem saying why, in
    // words for the user.
    static OtpKey parse(const QString& text, QString* problem);
    // The key URI of this key; label names it when it has neither issuer
    // nor account.
    QString toUri(const QString& label = QString()) const;

    bool isValid() const { return !m_secret.isEmpty(); }
    Kind kind() const { return m_kind; }
    Algorithm algorithm() const { return m_algorithm; }
    QByteArray secret() const { return m_secret; }
    int digits() const { return m_digits; }
    qint64 period() const { return m_period; }
    quint64 counter() const { return m_counter; }
    bool isSteam() const { return m_steam; }
    QString issuer() const { return m_issuer; }
    QString account() const { return m_account; }
    // The algorithm's name as key URIs spell it (SHA1, SHA256, SHA512).
    QString algorithmName() const;

    // The same key at another HOTP counter.
    OtpKey withCounter(quint64 counter) const;

private:
    static OtpKey fromUri(const QString& text, QString* problem);
    static OtpKey fromSecret(const QString& base32, QString* problem);

    Kind m_kind = Kind::Totp;
    Algorithm m_algorithm = Algorithm::Sha1;
    QByteArray m_secret;
    int m_digits = MinDigits;
    qint64 m_period = 30;
    quint64 m_counter = 0;
    bool m_steam = false;
    QString m_issuer;
    QString m_account;
};
