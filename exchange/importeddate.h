#pragma once

#include <QString>

// Dates and times as other managers write them, taken into the wallet's own
// stored forms. A month and a year alone (a card's expiry) stand for the
// last day of that month.
class ImportedDate
{
public:
    // The stored date text stands for, or an empty text when it is not a
    // date: yyyy-mm-dd (a time after it allowed), yyyy/mm/dd, dd.mm.yyyy,
    // and mm/yyyy, mm/yy, yyyy-mm, mm-yyyy.
    static QString storedDate(const QString& text);
    // The stored time of hh:mm or hh:mm:ss, or an empty text.
    static QString storedTime(const QString& text);
};
