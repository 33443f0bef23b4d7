#include "importcommand.h"

#include "exitcode.h"
#include "importplan.h"
#include "importreader.h"
#include "importwriter.h"

#include <QDateTime>
#include <QFileInfo>

namespace {

const QString Yes = QStringLiteral("yes");

} // namespace

ImportCommand::ImportCommand()
    : WalletCommand(QStringLiteral("import"),
                    tr("Imports another password manager's export into a new folder."),
                    Access::Write)
{
    addArgument(QStringLiteral("file"),
                tr("The export: a CSV of KeePassXC, Bitwarden, LastPass, 1Password or a browser, "
                   "Bitwarden JSON, KeePass XML or 1Password 1PUX."),
                QStringLiteral("file"));
    setArgumentCount(1, 1);
    parser().addOption(QCommandLineOption({QStringLiteral("y"), Yes},
                                          tr("Imports without asking, after the preview.")));
}

int ImportCommand::runUnlocked(WalletDatabase*)
{
    const QString path = arguments().first();
    if (!QFileInfo(path).isFile())
        return fail(ExitCode::NotFound, tr("%1 is not a file").arg(path));
    if (ImportReader::needsCredentials(path))
        return fail(ExitCode::Refused,
                    tr("%1 is a KeePass database, which asks for its password and key file: "
                       "import it in the window, with File > Import from another manager")
                        .arg(path));
    const ImportPlan plan = ImportReader::readFile(path);
    if (!plan.refusal.isEmpty())
        return fail(ExitCode::Refused, plan.refusal);
    printPreview(plan);
    if (!plan.canBeWritten())
        return fail(ExitCode::Refused, tr("nothing was imported: the file has problems"));
    if (!parser().isSet(Yes))
        return fail(ExitCode::Refused, tr("nothing was imported: run again with --yes to import"));
    const QDateTime now = QDateTime::currentDateTime();
    if (ImportWriter::write(plan, now).isEmpty())
        return fail(ExitCode::Refused, tr("the import could not be written: nothing changed"));
    printLine(tr("Imported into \"%1\".").arg(ImportWriter::folderName(now)));
    return ExitCode::Ok;
}

void ImportCommand::printPreview(const ImportPlan& plan)
{
    QStringList lines{tr("Found: %1").arg(plan.format),
                      tr("%1 folders, %2 items, %3 fields, into a new folder")
                          .arg(plan.folderTree().folders.size())
                          .arg(plan.entries.size())
                          .arg(plan.fieldCount())};
    for (const ImportPlan::Entry& entry : plan.entries) {
        QStringList path = entry.folderPath;
        path.append(entry.title);
        lines.append(
            tr("  %1 (fields: %2)").arg(path.join(QLatin1Char('/'))).arg(entry.fields.size()));
    }
    for (const QString& leftOut : plan.leftOut)
        lines.append(tr("Will not come along: %1").arg(leftOut));
    for (const ImportPlan::Problem& problem : plan.problems)
        lines.append(problem.text);
    printLine(lines.join(QLatin1Char('\n')));
}
