/*
 * Converts field values between their compact stored form, the locale's short display form and a
 * portable yyyy-MM-dd or HH:mm form, and classifies fields as secret or one-time-password keys.
 * Dates and times are parsed by fixed positions, and any value that does not parse is passed
 * through unchanged rather than shown as an empty or made-up date.
 */
#include "formatfieldvalue.h"

#include <QLocale>

QDate parseStoredDate(const QString& value)
{
    // Any other length gives an invalid QDate, and callers then show the raw value.
    if (value.size() != 8)
        return {};
    // The month is stored counted from zero: "20261131" reads as 31 December 2026.
    return QDate(value.mid(0, 4).toInt(), value.mid(4, 2).toInt() + 1, value.mid(6, 2).toInt());
}

QTime parseStoredTime(const QString& value)
{
    if (value.size() != 6)
        return {};
    // "143005" reads as 14:30:05; a field out of range gives an invalid QTime.
    return QTime(value.mid(0, 2).toInt(), value.mid(2, 2).toInt(), value.mid(4, 2).toInt());
}

QString storedDate(const QDate& date)
{
    // Always 8 digits: a year before 1000 is padded, or the value would not
    // read back.
    return QStringLiteral("%1%2%3")
        .arg(date.year(), 4, 10, QLatin1Char('0'))
        .arg(date.month() - 1, 2, 10, QLatin1Char('0'))
        .arg(date.day(), 2, 10, QLatin1Char('0'));
}

QString storedTime(const QTime& time)
{
    // HH, mm and ss each pad to two digits, so the result is always six characters.
    return time.toString(QStringLiteral("HHmmss"));
}

namespace {

QString fourDigitYears(QString format)
{
    // A locale format "dd.MM.yy" becomes "dd.MM.yyyy"; a format that already has yyyy is kept.
    if (!format.contains(QLatin1String("yyyy")))
        format.replace(QLatin1String("yy"), QLatin1String("yyyy"));
    return format;
}

} // namespace

QString localeDate(const QDate& date)
{
    // A default-constructed QLocale is the application's current default locale.
    const QLocale locale;
    return locale.toString(date, fourDigitYears(locale.dateFormat(QLocale::ShortFormat)));
}

QString localeDateTime(const QDateTime& time)
{
    const QLocale locale;
    return locale.toString(time, fourDigitYears(locale.dateTimeFormat(QLocale::ShortFormat)));
}

QString formatFieldValue(const FieldRecord& field)
{
    const QString& valueType = field.label.valueType;
    // A value that is not in the stored form (an import's text, a damaged
    // field) is shown as it is, never as an empty or made-up date.
    if (valueType == QLatin1String("date")) {
        const QDate date = parseStoredDate(field.value);
        return date.isValid() ? localeDate(date) : field.value;
    }
    if (valueType == QLatin1String("time")) {
        const QTime time = parseStoredTime(field.value);
        // The display drops the seconds.
        return time.isValid() ? time.toString(QStringLiteral("HH:mm")) : field.value;
    }
    return field.value;
}

namespace {

const QString PortableDate = QStringLiteral("yyyy-MM-dd");
const QString PortableTime = QStringLiteral("HH:mm");

} // namespace

QString portableFieldValue(const FieldRecord& field)
{
    if (field.label.valueType == QLatin1String("date")) {
        const QDate date = parseStoredDate(field.value);
        return date.isValid() ? date.toString(PortableDate) : field.value;
    }
    if (field.label.valueType == QLatin1String("time")) {
        const QTime time = parseStoredTime(field.value);
        return time.isValid() ? time.toString(PortableTime) : field.value;
    }
    return field.value;
}

bool storedFromPortable(const QString& valueType, const QString& text, QString* value)
{
    if (valueType == QLatin1String("date")) {
        // Only the exact pattern parses: "2026-12-31" is valid, and "31.12.2026" makes the
        // function return false.
        const QDate date = QDate::fromString(text, PortableDate);
        *value = storedDate(date);
        return date.isValid();
    }
    if (valueType == QLatin1String("time")) {
        const QTime time = QTime::fromString(text, PortableTime);
        *value = storedTime(time);
        return time.isValid();
    }
    *value = text;
    return true;
}

bool isSecretField(const FieldRecord& field)
{
    // A field is secret by its label's value type or by its own field type.
    return field.label.valueType == QLatin1String("pass") || isOtpField(field) ||
           field.type == QLatin1String("PINC") || field.type == QLatin1String("SANS");
}

bool isOtpField(const FieldRecord& field)
{
    return field.label.valueType == OtpValueType;
}
