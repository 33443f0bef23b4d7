#pragma once

#include "fieldrecord.h"

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QTime>

// Stored forms: a date is yyyy + month counted from zero (2 digits) + dd; a time is HHmmss.
QDate parseStoredDate(const QString& value);
QTime parseStoredTime(const QString& value);
QString storedDate(const QDate& date);
QString storedTime(const QTime& time);

// A date, and a date with its time, in the short form of the language in
// use (QLocale), the year always in four digits: 31.12.2026, 12/31/2026.
QString localeDate(const QDate& date);
QString localeDateTime(const QDateTime& time);

// The display form of a field's value, by its label's value type.
QString formatFieldValue(const FieldRecord& field);

// The value in the form other programs read: a date as yyyy-MM-dd, a time
// as HH:mm; other types, and a value not in the stored form, as stored.
QString portableFieldValue(const FieldRecord& field);
// The stored form of a value in that form for a field of valueType; false
// when text is not one (a date that is not yyyy-MM-dd).
bool storedFromPortable(const QString& valueType, const QString& text, QString* value);

// Whether a field's value is a secret that is shown masked: a password or a
// one-time password's key (by its label's value type), a PIN code or a
// secret answer.
bool isSecretField(const FieldRecord& field);
// The value type of a label whose fields hold a one-time password's key.
inline const QString OtpValueType = QStringLiteral("totp");
// Whether a field holds a one-time password's key (by its label's value
// type): the list shows its code, never the key.
bool isOtpField(const FieldRecord& field);
