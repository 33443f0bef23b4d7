/*
 * Implements the command that prints the wallet-health report. It runs the same analysis as the
 * window, with its saved options, and prints each finding as text or JSON with the item's path.
 */
#include "analyzecommand.h"

#include "breachlist.h"
#include "exitcode.h"
#include "healthanalysis.h"
#include "healthdialog.h"
#include "healthinput.h"
#include "masterpassworduse.h"
#include "settingskeys.h"
#include "walletdatabase.h"
#include "walletpath.h"

#include <QJsonArray>
#include <QJsonObject>

namespace {

const QString Breaches = QStringLiteral("breaches");

// The stable name of a finding's kind in JSON.
QString kindName(HealthFinding::Kind kind)
{
    // The table is indexed by the enum's integer value, so its entries must stay in the order the
    // Kind values are declared.
    static const char* const names[] = {
        "unreadable", "breached", "master-password", "expired",          "weak",
        "reused",     "expiring", "empty",           "same-as-previous", "old"};
    return QString::fromLatin1(names[static_cast<int>(kind)]);
}

} // namespace

AnalyzeCommand::AnalyzeCommand()
    : WalletCommand(QStringLiteral("analyze"),
                    tr("Reports the wallet's weak, reused, breached, "
                       "old and expiring passwords."),
                    Access::Read)
{
    parser().addOption(QCommandLineOption(
        Breaches,
        tr("Checks the passwords against this breached-password list (SHA-1, sorted) "
           "instead of the one chosen in Preferences."),
        QStringLiteral("file")));
    addJsonOption();
}

void AnalyzeCommand::unlocked(WalletDatabase* db, const QString& password)
{
    // The password is recorded here and wiped right after the analysis in runUnlocked.
    MasterPasswordUse::record(db, password);
}

int AnalyzeCommand::runUnlocked(WalletDatabase* db)
{
    const QSettings settings;
    // A path given with --breaches takes precedence over the one saved in settings.
    const QString listPath = parser().isSet(Breaches)
                                 ? parser().value(Breaches)
                                 : settings.value(SettingsKeys::BreachListPath).toString();
    BreachList breaches;
    const bool checked = !listPath.isEmpty() && breaches.open(listPath);
    // An unreadable list named on the command line is a usage error. A saved list that cannot be
    // read only prints a warning, and the report runs without breach checks. An empty path skips
    // breach checks with no message.
    if (!listPath.isEmpty() && !checked) {
        if (parser().isSet(Breaches))
            return fail(ExitCode::Usage, breaches.problem());
        printErrorLine(tr("Breaches were not checked: %1").arg(breaches.problem()));
    }
    HealthInput input;
    // The input is read step by step until it is complete, so the analysis always sees the whole
    // wallet.
    while (!input.isComplete())
        input.readStep(db);
    // The same report as the window's, with the same settings.
    HealthOptions options = HealthDialog::savedOptions(input);
    options.breaches = checked ? &breaches : nullptr;
    const HealthReport report = HealthAnalysis::analyse(input, options);
    MasterPasswordUse::wipe();
    QStringList lines;
    QJsonArray array;
    for (const HealthFinding& finding : report.findings) {
        const QString path = WalletPath::pathOf(db, finding.itemId);
        lines.append(path + QStringLiteral(": ") + HealthDialog::problemText(finding));
        QJsonObject object{{QStringLiteral("id"), finding.itemId},
                           {QStringLiteral("path"), path},
                           {QStringLiteral("field"), finding.fieldId},
                           {QStringLiteral("kind"), kindName(finding.kind)},
                           {QStringLiteral("excluded"), finding.excluded}};
        // count and date are added only when they are set, so JSON consumers must allow them to be
        // absent.
        if (finding.count != 0)
            object.insert(QStringLiteral("count"), finding.count);
        if (finding.date.isValid())
            object.insert(QStringLiteral("date"), finding.date.toString(Qt::ISODate));
        array.append(object);
    }
    // A partial report still exits with Ok; the warning goes to the error stream.
    if (report.partial)
        printErrorLine(tr("This report is partial: some fields could not be read."));
    if (jsonWanted())
        printJson(array);
    else if (!lines.isEmpty())
        printLine(lines.join(QLatin1Char('\n')));
    else
        printLine(tr("No problems found."));
    return ExitCode::Ok;
}
