/*
 * Turns what HealthInput read into a sorted HealthReport. analyse routes each field by its label:
 * previous passwords are held back, expiry dates are judged on their own, and empty fields are
 * reported. The remaining password values are gathered into Passwords so that each distinct value
 * is estimated and looked up only once, in parallel, before its results are copied to every field
 * that holds it. Previous passwords are compared only after all current passwords are known.
 * Exclusion flags are then set, and sort orders the list.
 */
#include "healthanalysis.h"

#include "breachlist.h"
#include "formatfieldvalue.h"
#include "healthinput.h"
#include "masterpassworduse.h"
#include "passwordstrength.h"

#include <algorithm>
#include <atomic>
#include <functional>
#include <QHash>
#include <QThread>
#include <QVector>
#include <thread>
#include <vector>

namespace {

// Look-ups in the breached-password list mostly wait for the disk: more of
// them at once keep it busy.
constexpr int BreachThreads = 16;
// zxcvbn's score of 2 and below: guessed in fewer than 10^8 tries.
constexpr int WeakScore = 2;

// Runs work(i) for every i below count, on up to threads threads.
void forEachParallel(int count, int threads, const std::function<void(int)>& work)
{
    // Each post-increment of the shared counter claims a different index, so every i below count
    // runs exactly once, whichever thread takes it.
    std::atomic<int> next{0};
    const auto run = [&] {
        for (int i = next++; i < count; i = next++)
            work(i);
    };
    std::vector<std::thread> pool;
    // The calling thread is itself a worker, so only min(threads, count) - 1 threads are started.
    // For example, count 3 with 16 threads starts two extra threads, and count 0 or 1 starts none.
    for (int t = 1; t < std::min(threads, count); ++t)
        pool.emplace_back(run);
    run();
    // run captures next and work by reference, so every thread must finish before this frame
    // returns.
    for (std::thread& thread : pool)
        thread.join();
}

HealthFinding findingOf(HealthFinding::Kind kind, const QString& itemId, const QString& fieldId,
                        qint64 count = 0, const QDate& date = {})
{
    HealthFinding finding;
    finding.kind = kind;
    finding.itemId = itemId;
    finding.fieldId = fieldId;
    finding.count = count;
    finding.date = date;
    return finding;
}

// What the analysis knows of one password field.
struct PasswordField
{
    QString itemId;
    QString fieldId;
    int index = 0; // of its value in Passwords::distinct
};

// Every distinct password once, with the items that use it, and the
// password fields of each item.
struct Passwords
{
    // distinct and users stay in step: users[i] holds the ids of the items using distinct[i], and
    // indexOf maps a value back to i. Because users is a set, one item with the same value in two
    // fields counts as one user.
    QVector<QString> distinct;
    QVector<QSet<QString>> users;
    QHash<QString, int> indexOf;
    QList<PasswordField> fields;
    QMultiHash<QString, int> fieldsOfItem; // item id -> place in fields

    void add(const QString& itemId, const FieldRecord& field)
    {
        // For example, "a" in X, then "a" in Y, then "b" in X gives distinct ["a","b"], users
        // [{X,Y},{X}] and field indices 0, 0 and 1.
        auto found = indexOf.constFind(field.value);
        if (found == indexOf.constEnd()) {
            found = indexOf.insert(field.value, distinct.size());
            distinct.append(field.value);
            users.append(QSet<QString>());
        }
        users[*found].insert(itemId);
        fieldsOfItem.insert(itemId, fields.size());
        fields.append({itemId, field.fieldId, *found});
    }
};

void addExpiry(QList<HealthFinding>* findings, const HealthInput::Field& field,
               const HealthOptions& options)
{
    const QDate date = parseStoredDate(field.second.value);
    if (!date.isValid())
        return;
    // Negative for a past date. With expiringDays 30, a date nine days ago gives -9 and is
    // Expired, a date today gives 0 and is Expiring, and a date 31 days ahead gives no finding.
    const qint64 days = options.today.daysTo(date);
    if (days <= options.expiringDays)
        findings->append(
            findingOf(days < 0 ? HealthFinding::Kind::Expired : HealthFinding::Kind::Expiring,
                      field.first, field.second.fieldId, 0, date));
}

// What a password field shows on its own: the master password, or an age.
void addFieldChecks(QList<HealthFinding>* findings, const HealthInput::Field& field,
                    const HealthOptions& options)
{
    const FieldRecord& record = field.second;
    if (options.masterFields.contains(MasterPasswordUse::key(field.first, record.fieldId)))
        findings->append(
            findingOf(HealthFinding::Kind::MasterPassword, field.first, record.fieldId));
    const QDate changed = record.changeTimestamp.date();
    // A field without a valid change time is never old. With oldMonths 12, a change exactly twelve
    // months ago is not yet old, because the comparison is strict.
    if (changed.isValid() && changed < options.today.addMonths(-options.oldMonths))
        findings->append(
            findingOf(HealthFinding::Kind::Old, field.first, record.fieldId, 0, changed));
}

// What each distinct password's value shows: its strength, how many items
// use it and, with a list, how many breaches it was seen in.
void addValueChecks(HealthReport* report, const Passwords& passwords, const HealthOptions& options)
{
    const int distinct = passwords.distinct.size();
    QVector<PasswordStrength::Estimate> strengths(distinct);
    forEachParallel(distinct, QThread::idealThreadCount(), [&](int i) {
        strengths[i] = PasswordStrength::estimate(passwords.distinct[i]);
    });
    // Left empty when no list is set; the loop below never indexes it in that case.
    QVector<BreachList::Count> breaches(options.breaches ? distinct : 0);
    if (options.breaches)
        forEachParallel(distinct, BreachThreads, [&](int i) {
            breaches[i] = options.breaches->count(passwords.distinct[i]);
        });
    QList<HealthFinding>& findings = report->findings;
    for (const PasswordField& field : passwords.fields) {
        const PasswordStrength::Estimate& strength = strengths[field.index];
        // The finding's count carries log10 of the guesses, so sorting by count ascending puts the
        // fewest guesses first.
        if (strength.score <= WeakScore) {
            findings.append(findingOf(HealthFinding::Kind::Weak, field.itemId, field.fieldId,
                                      strength.log10Guesses));
            findings.last().score = strength.score;
        }
        const int users = passwords.users[field.index].size();
        // Every field of every item sharing the value gets its own Reused finding, each with the
        // same item count.
        if (users > 1)
            findings.append(
                findingOf(HealthFinding::Kind::Reused, field.itemId, field.fieldId, users));
        if (!options.breaches)
            continue;
        const BreachList::Count& breach = breaches[field.index];
        // Counted once per field, so a value whose look-up failed and that three fields hold adds
        // 3.
        if (!breach.ok)
            ++report->uncheckedBreaches;
        else if (breach.breaches > 0)
            findings.append(findingOf(HealthFinding::Kind::Breached, field.itemId, field.fieldId,
                                      breach.breaches));
    }
}

// A previous password kept beside the same current one: the change that
// kept it did not change anything.
void addKeptPrevious(QList<HealthFinding>* findings, const HealthInput::Field& old,
                     const Passwords& passwords)
{
    if (old.second.value.isEmpty())
        return;
    // Compared against every current password field of the same item.
    for (const int place : passwords.fieldsOfItem.values(old.first)) {
        const PasswordField& field = passwords.fields.at(place);
        if (passwords.distinct[field.index] == old.second.value)
            findings->append(
                findingOf(HealthFinding::Kind::SameAsPrevious, field.itemId, field.fieldId));
    }
}

} // namespace

HealthReport HealthAnalysis::analyse(const HealthInput& input, const HealthOptions& options)
{
    HealthReport report;
    QList<HealthFinding>& findings = report.findings;
    for (const HealthInput::Field& field : input.unreadable())
        findings.append(
            findingOf(HealthFinding::Kind::Unreadable, field.first, field.second.fieldId));
    Passwords passwords;
    QList<const HealthInput::Field*> previous;
    for (const HealthInput::Field& field : input.fields()) {
        const FieldRecord& record = field.second;
        // The previous-password test comes first. An expiry field that is empty goes to addExpiry,
        // which skips it, rather than being reported as Empty.
        if (HealthInput::isPreviousPassword(record.label)) {
            previous.append(&field);
        } else if (HealthInput::isExpiry(record.label)) {
            addExpiry(&findings, field, options);
        } else if (record.value.isEmpty()) {
            findings.append(findingOf(HealthFinding::Kind::Empty, field.first, record.fieldId));
        } else {
            passwords.add(field.first, record);
            addFieldChecks(&findings, field, options);
        }
    }
    // Runs only after the loop, so that users holds every item for each value before reuse is
    // counted.
    addValueChecks(&report, passwords, options);
    // Deferred because an item's current password may appear in fields() after its previous one.
    for (const HealthInput::Field* old : previous)
        addKeptPrevious(&findings, *old, passwords);
    report.partial = !input.unreadable().isEmpty() || report.uncheckedBreaches > 0;
    // Must be set before sort, which moves excluded findings last.
    for (HealthFinding& finding : findings)
        finding.excluded = options.excluded.contains(finding.itemId);
    sort(&findings, input);
    return report;
}

void HealthAnalysis::sort(QList<HealthFinding>* findings, const HealthInput& input)
{
    // Within a kind, the worst first: most breaches, weakest, most reused,
    // soonest expired, oldest.
    const auto measure = [](const HealthFinding& finding) -> qint64 {
        switch (finding.kind) {
        case HealthFinding::Kind::Breached:
        case HealthFinding::Kind::Reused:
            return -finding.count;
        case HealthFinding::Kind::Weak:
            return finding.count;
        case HealthFinding::Kind::Expired:
        case HealthFinding::Kind::Expiring:
        case HealthFinding::Kind::Old:
            return finding.date.toJulianDay();
        default:
            return 0;
        }
    };
    // Each item's place is built once, so the comparator does not walk parents on every
    // comparison. For example, item "Mail" in folder "Work" gives "/Work/Mail".
    QHash<QString, QString> places;
    for (const HealthFinding& finding : *findings)
        if (!places.contains(finding.itemId))
            places.insert(finding.itemId, input.pathOf(finding.itemId) + QLatin1Char('/') +
                                              input.items().value(finding.itemId).name);
    const auto placeOf = [&](const HealthFinding& finding) { return places.value(finding.itemId); };
    // A stable sort keeps fully equal findings, such as two fields of one item, in their input
    // order.
    std::stable_sort(findings->begin(), findings->end(),
                     [&](const HealthFinding& a, const HealthFinding& b) {
                         // A finding that is not excluded goes before an excluded one.
                         if (a.excluded != b.excluded)
                             return b.excluded;
                         if (a.kind != b.kind)
                             return a.kind < b.kind;
                         if (measure(a) != measure(b))
                             return measure(a) < measure(b);
                         return placeOf(a).localeAwareCompare(placeOf(b)) < 0;
                     });
}
