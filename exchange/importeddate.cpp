/*
 * Turns date and time texts from imports into the wallet's stored forms. A whole date is tried
 * first, then a month with its year. Each pattern is anchored, so a text with anything extra gives
 * an empty result. A month alone becomes that month's last day.
 */
#include "importeddate.h"

#include "formatfieldvalue.h"

#include <QDate>
#include <QRegularExpression>
#include <QTime>

namespace {

// Four-digit years; two digits are of this century, as cards print them.
int fullYear(const QString& digits)
{
    const int year = digits.toInt();
    // Only the digit count decides: "27" gives 2027, and "1999" stays 1999.
    return digits.size() == 2 ? 2000 + year : year;
}

QDate lastDayOf(int year, int month)
{
    const QDate first(year, month, 1);
    // QDate rejects month 0 or 13, which gives an empty result; otherwise the first of the next
    // month minus a day is returned, so 2024-02 gives 2024-02-29.
    return first.isValid() ? first.addMonths(1).addDays(-1) : QDate();
}

QDate dayOf(const QString& text)
{
    static const QRegularExpression yearFirst(
        QStringLiteral("^(\\d{4})[-/](\\d{1,2})[-/](\\d{1,2})(?:[T ][0-9:.]+Z?)?$"));
    static const QRegularExpression dayFirst(
        QStringLiteral("^(\\d{1,2})\\.(\\d{1,2})\\.(\\d{4})$"));
    // QDate's constructor checks the numbers, so 2024-02-30 matches the pattern but gives an
    // invalid date, and monthOf is tried next.
    if (const auto match = yearFirst.match(text); match.hasMatch())
        return QDate(match.captured(1).toInt(), match.captured(2).toInt(),
                     match.captured(3).toInt());
    if (const auto match = dayFirst.match(text); match.hasMatch())
        return QDate(match.captured(3).toInt(), match.captured(2).toInt(),
                     match.captured(1).toInt());
    return {};
}

QDate monthOf(const QString& text)
{
    static const QRegularExpression monthFirst(
        QStringLiteral("^(\\d{1,2})\\s*[-/]\\s*(\\d{4}|\\d{2})$"));
    static const QRegularExpression yearFirst(QStringLiteral("^(\\d{4})-(\\d{1,2})$"));
    if (const auto match = monthFirst.match(text); match.hasMatch())
        return lastDayOf(fullYear(match.captured(2)), match.captured(1).toInt());
    if (const auto match = yearFirst.match(text); match.hasMatch())
        return lastDayOf(match.captured(1).toInt(), match.captured(2).toInt());
    return {};
}

} // namespace

QString ImportedDate::storedDate(const QString& text)
{
    const QString trimmed = text.trimmed();
    QDate date = dayOf(trimmed);
    if (!date.isValid())
        date = monthOf(trimmed);
    return date.isValid() ? ::storedDate(date) : QString();
}

QString ImportedDate::storedTime(const QString& text)
{
    const QString trimmed = text.trimmed();
    QTime time = QTime::fromString(trimmed, QStringLiteral("H:mm:ss"));
    if (!time.isValid())
        time = QTime::fromString(trimmed, QStringLiteral("H:mm"));
    return time.isValid() ? ::storedTime(time) : QString();
}
