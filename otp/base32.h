#pragma once

#include <QByteArray>
#include <QString>

// RFC 4648 Base32, as one-time-password secrets are written: any case,
// spaces and hyphens (as people type them) and trailing padding ignored.
namespace Base32 {

// The bytes of text; ok is false (and the result empty) for a character
// outside the alphabet, a length no encoding has, or nothing at all.
QByteArray decode(const QString& text, bool* ok);
// bytes in upper case, without padding.
QString encode(const QByteArray& bytes);

} // namespace Base32
