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
    std::atomic<int> next{0};
    const auto run = [&] {
        for (int i = next++; i < count; i = next++)
            work(i);
    };
    std::vector<std::thread> pool;
    for (int t = 1; t < std::min(threads, count); ++t)
        pool.emplace_back(run);
    run();
    for (std::thread& thread : pool)
        thread.join();
}

HealthFinding findingOf(HealthFinding::Kind kind, const QString& itemId, const QString& fieldId)
{
    HealthFinding finding;
    finding.kind = kind;
    finding.itemId = itemId;
    finding.fieldId = fieldId;
    return finding;
}

// Every distinct password once, with the items that use it.
struct Passwords
{
    QVector<QString> distinct;
    QVector<QSet<QString>> users;
    QHash<QString, int> indexOf;

    int add(const QString& value, const QString& itemId)
    {
        auto found = indexOf.constFind(value);
        if (found == indexOf.constEnd()) {
            found = indexOf.insert(value, distinct.size());
            distinct.append(value);
            users.append(QSet<QString>());
        }
        users[*found].insert(itemId);
        return *found;
    }
};

// What the analysis knows of one password field.
struct PasswordField
{
    QString itemId;
    QString fieldId;
    int index = 0;
};

void addExpiry(QList<HealthFinding>* findings, const HealthInput::Field& field,
               const HealthOptions& options)
{
    const QDate date = parseStoredDate(field.second.value);
    if (!date.isValid())
        return;
    const qint64 days = options.today.daysTo(date);
    if (days > options.expiringDays)
        return;
    HealthFinding finding =
        findingOf(days < 0 ? HealthFinding::Kind::Expired : HealthFinding::Kind::Expiring,
                  field.first, field.second.fieldId);
    finding.date = date;
    findings->append(finding);
}

} // namespace

HealthReport HealthAnalysis::analyse(const HealthInput& input, const HealthOptions& options)
{
    HealthReport report;
    QList<HealthFinding>& findings = report.findings;
    for (const HealthInput::Field& field : input.unreadable())
        findings.append(
            findingOf(HealthFinding::Kind::Unreadable, field.first, field.second.fieldId));
    report.partial = !input.unreadable().isEmpty();

    Passwords passwords;
    QList<PasswordField> passwordFields;
    QList<const HealthInput::Field*> previous;
    const QDate oldBefore = options.today.addMonths(-options.oldMonths);
    for (const HealthInput::Field& field : input.fields()) {
        const FieldRecord& record = field.second;
        if (HealthInput::isPreviousPassword(record.label)) {
            previous.append(&field);
        } else if (HealthInput::isExpiry(record.label)) {
            addExpiry(&findings, field, options);
        } else if (record.value.isEmpty()) {
            findings.append(findingOf(HealthFinding::Kind::Empty, field.first, record.fieldId));
        } else {
            passwordFields.append(
                {field.first, record.fieldId, passwords.add(record.value, field.first)});
            if (options.masterFields.contains(MasterPasswordUse::key(field.first, record.fieldId)))
                findings.append(
                    findingOf(HealthFinding::Kind::MasterPassword, field.first, record.fieldId));
            if (record.changeTimestamp.isValid() && record.changeTimestamp.date() < oldBefore) {
                HealthFinding old =
                    findingOf(HealthFinding::Kind::Old, field.first, record.fieldId);
                old.date = record.changeTimestamp.date();
                findings.append(old);
            }
        }
    }

    const int distinct = passwords.distinct.size();
    QVector<PasswordStrength::Estimate> strengths(distinct);
    forEachParallel(distinct, QThread::idealThreadCount(), [&](int i) {
        strengths[i] = PasswordStrength::estimate(passwords.distinct[i]);
    });
    QVector<BreachList::Count> breaches(options.breaches ? distinct : 0);
    if (options.breaches)
        forEachParallel(distinct, BreachThreads, [&](int i) {
            breaches[i] = options.breaches->count(passwords.distinct[i]);
        });

    for (const PasswordField& field : passwordFields) {
        const PasswordStrength::Estimate& strength = strengths[field.index];
        if (strength.score <= WeakScore) {
            HealthFinding weak = findingOf(HealthFinding::Kind::Weak, field.itemId, field.fieldId);
            weak.score = strength.score;
            weak.count = strength.log10Guesses;
            findings.append(weak);
        }
        const int users = passwords.users[field.index].size();
        if (users > 1) {
            HealthFinding reused =
                findingOf(HealthFinding::Kind::Reused, field.itemId, field.fieldId);
            reused.count = users;
            findings.append(reused);
        }
        if (!options.breaches)
            continue;
        const BreachList::Count& breach = breaches[field.index];
        if (!breach.ok) {
            ++report.uncheckedBreaches;
        } else if (breach.breaches > 0) {
            HealthFinding breached =
                findingOf(HealthFinding::Kind::Breached, field.itemId, field.fieldId);
            breached.count = breach.breaches;
            findings.append(breached);
        }
    }
    report.partial = report.partial || report.uncheckedBreaches > 0;

    // A previous password kept beside the same current one: the change that
    // kept it did not change anything.
    for (const HealthInput::Field* old : previous) {
        if (old->second.value.isEmpty())
            continue;
        for (const PasswordField& field : passwordFields)
            if (field.itemId == old->first && passwords.distinct[field.index] == old->second.value)
                findings.append(
                    findingOf(HealthFinding::Kind::SameAsPrevious, field.itemId, field.fieldId));
    }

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
    QHash<QString, QString> places;
    for (const HealthFinding& finding : *findings)
        if (!places.contains(finding.itemId))
            places.insert(finding.itemId, input.pathOf(finding.itemId) + QLatin1Char('/') +
                                              input.items().value(finding.itemId).name);
    const auto placeOf = [&](const HealthFinding& finding) { return places.value(finding.itemId); };
    std::stable_sort(findings->begin(), findings->end(),
                     [&](const HealthFinding& a, const HealthFinding& b) {
                         if (a.excluded != b.excluded)
                             return b.excluded;
                         if (a.kind != b.kind)
                             return a.kind < b.kind;
                         if (measure(a) != measure(b))
                             return measure(a) < measure(b);
                         return placeOf(a).localeAwareCompare(placeOf(b)) < 0;
                     });
}
