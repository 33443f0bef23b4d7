#pragma once

#include "otpkey.h"

#include <QString>

// The codes of a key: HOTP (RFC 4226) at a counter, TOTP (RFC 6238) at a
// time, and Steam Guard's five characters.
namespace OneTimePassword {

// The code of key at counter (its HOTP value, or Steam's characters).
QString atCounter(const OtpKey& key, quint64 counter);
// The code of a time-based key at unixTime (seconds), with T0 = 0.
QString atTime(const OtpKey& key, qint64 unixTime);
// The code a key shows now-ish: a time-based key's at unixTime, a
// counter-based key's at its stored counter.
QString current(const OtpKey& key, qint64 unixTime);
// Seconds until a time-based key's code at unixTime changes (1 to period).
int secondsLeft(const OtpKey& key, qint64 unixTime);
// code as people read it: digits in groups of three (or four, for eight),
// "123 456", "1234 5678"; Steam's characters as they are.
QString grouped(const QString& code);

} // namespace OneTimePassword
