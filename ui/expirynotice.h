#pragma once

#include "healthinput.h"

#include <QObject>
#include <QTimer>

class QLabel;
class QStatusBar;

// The status-bar line that says, after unlock, how many expiration dates
// (cards, documents) have passed or come within 30 days, with a link to the
// health report. No box interrupts the user. The dates are read in short
// slices, so the window shows the wallet at once; nothing is kept after.
class ExpiryNotice : public QObject
{
    Q_OBJECT

public:
    explicit ExpiryNotice(QStatusBar* bar);

    // Reads the unlocked wallet's expiration dates and shows the line when
    // any needs attention.
    void start();
    // On lock: the line goes and nothing read is kept.
    void clear();

signals:
    // The link was followed.
    void reportRequested();
    // The dates were read: dates of them need attention.
    void checked(int dates);

private:
    void readSlice();

    QLabel* m_label;
    HealthInput m_input{HealthInput::Scope::Expiries};
    QTimer m_slices;
};
