#pragma once

#include "healthfinding.h"

#include <QDate>
#include <QList>
#include <QSet>
#include <QString>

class BreachList;
class HealthInput;

// What the report is asked to find, and against what.
struct HealthOptions
{
    // The day the report is made for: the analysis never reads the clock.
    QDate today;
    // A password unchanged for longer is old.
    int oldMonths = 12;
    // An expiration date this many days ahead or fewer is expiring.
    int expiringDays = 30;
    // MasterPasswordUse::key of the fields that hold the master password.
    QSet<QString> masterFields;
    // Item ids the user excluded from the report.
    QSet<QString> excluded;
    // The breached-password list, when one is set and usable.
    const BreachList* breaches = nullptr;
};

// What the analysis found: the findings worst first, the excluded items'
// last. A report that could not look at everything says so.
struct HealthReport
{
    QList<HealthFinding> findings;
    // Some of the wallet or of the breached-password list could not be read.
    bool partial = false;
    // Passwords the breached-password list could not be searched for.
    int uncheckedBreaches = 0;
};

// The wallet-health analysis: pure work on what HealthInput read, with no
// wallet access and no widget, so that it runs off the window's thread.
// Strength estimates and breach look-ups are spread over several threads.
class HealthAnalysis
{
public:
    static HealthReport analyse(const HealthInput& input, const HealthOptions& options);
    // Worst first; excluded last; then by item.
    static void sort(QList<HealthFinding>* findings, const HealthInput& input);
};
