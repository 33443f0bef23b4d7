#pragma once

#include <QDate>
#include <QString>

// One problem the wallet-health report found in one field of one item.
struct HealthFinding
{
    // The kinds, worst first: the report lists them in this order.
    enum class Kind
    {
        Unreadable,     // the field does not open under the wallet's key
        Breached,       // in the breached-password list: count breaches
        MasterPassword, // the same as the master password
        Expired,        // an expiration date in the past: date
        Weak,           // easy to guess: score and count (log10 of guesses)
        Reused,         // the same password in count items
        Expiring,       // an expiration date within the coming days: date
        Empty,          // a password field with no password
        SameAsPrevious, // "Previous password" equal to the current one
        Old             // unchanged since date
    };

    Kind kind = Kind::Weak;
    QString itemId;
    QString fieldId;
    qint64 count = 0;
    int score = 0;
    QDate date;
    // The user excluded the item from the report: listed last, greyed.
    bool excluded = false;
};
