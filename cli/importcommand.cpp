/*
 * Implements import. The steps run in this order: check the file, read any database credentials,
 * read the file into an import plan, wipe the password, print a preview, then write. The plan is
 * written only when it can be written and --yes was given. WalletCommand provides the unlocked
 * wallet with write access, so the master password is read before the database credentials. Key
 * files are read with a size bound.
 */
#include "importcommand.h"

#include "boundedfile.h"
#include "exitcode.h"
#include "importplan.h"
#include "importreader.h"
#include "importwriter.h"
#include "passwordinput.h"
#include "secretwipe.h"

#include <QDateTime>
#include <QFileInfo>

namespace {

const QString Yes = QStringLiteral("yes");
const QString KeyFile = QStringLiteral("key-file");
// Key files are small; any other file serves through its hash.
constexpr qint64 MaxKeyFileBytes = 64 * 1024 * 1024;

} // namespace

ImportCommand::ImportCommand()
    : WalletCommand(QStringLiteral("import"),
                    tr("Imports another password manager's export into a new folder."),
                    Access::Write)
{
    addArgument(QStringLiteral("file"),
                tr("The export (a CSV of KeePassXC, Bitwarden, LastPass, 1Password or a browser, "
                   "Bitwarden JSON, KeePass XML or 1Password 1PUX) or KeePass database."),
                QStringLiteral("file"));
    setArgumentCount(1, 1);
    parser().addOption(QCommandLineOption({QStringLiteral("y"), Yes},
                                          tr("Imports without asking, after the preview.")));
    parser().addOption(QCommandLineOption(
        KeyFile,
        tr("The key file of a KeePass database; its password is read as the master password "
           "is, on the next line."),
        QStringLiteral("path")));
}

// The wallet pointer is not used here; writing is left to ImportWriter, which is given the plan
// and a timestamp.
int ImportCommand::runUnlocked(WalletDatabase*)
{
    const QString path = arguments().first();
    if (!QFileInfo(path).isFile())
        return fail(ExitCode::NotFound, tr("%1 is not a file").arg(path));
    ImportReader::Credentials credentials;
    if (ImportReader::needsCredentials(path)) {
        QString problem;
        if (!readCredentials(&credentials, &problem))
            return fail(ExitCode::Usage, problem);
    }
    const ImportPlan plan = ImportReader::readFile(path, credentials);
    // The password is wiped right after the plan is read, before any of the returns below, so
    // every path from here on has already done the wipe.
    wipeSharedText(credentials.password);
    if (!plan.refusal.isEmpty())
        return fail(ExitCode::Refused, plan.refusal);
    printPreview(plan);
    // The preview is printed before these checks, so the user sees the problems that block the
    // import. A run without --yes works as a dry run that only shows the preview.
    if (!plan.canBeWritten())
        return fail(ExitCode::Refused, tr("nothing was imported: the file has problems"));
    if (!parser().isSet(Yes))
        return fail(ExitCode::Refused, tr("nothing was imported: run again with --yes to import"));
    // The write and the printed folder name both take this same now, so the name reported is
    // computed from the same time the folder was written with.
    const QDateTime now = QDateTime::currentDateTime();
    if (ImportWriter::write(plan, now).isEmpty())
        return fail(ExitCode::Refused, tr("the import could not be written: nothing changed"));
    printLine(tr("Imported into \"%1\".").arg(ImportWriter::folderName(now)));
    return ExitCode::Ok;
}

// The database password comes from standard input when it is piped (the line after the master
// password), or else from the terminal. An empty line still counts as read. The key file is
// optional and read only with --key-file, up to MaxKeyFileBytes; any status other than Read fails,
// naming the path.
bool ImportCommand::readCredentials(ImportReader::Credentials* credentials, QString* problem)
{
    if (!PasswordInput::fromStandardInput().read(tr("Password of the KeePass database: "),
                                                 &credentials->password, problem))
        return false;
    if (!parser().isSet(KeyFile))
        return true;
    const QString path = parser().value(KeyFile);
    const BoundedFile::Result file = BoundedFile::read(path, MaxKeyFileBytes);
    if (file.status != BoundedFile::Status::Read) {
        *problem = tr("the key file %1 cannot be read").arg(path);
        return false;
    }
    credentials->keyFile = file.bytes;
    return true;
}

// Prints the format and the counts, then one line per entry with its folder path and title joined
// by '/'. For example, folderPath [Web, Mail] with title Inbox gives "Web/Mail/Inbox". The
// left-out notes and the problems follow, all printed as one block.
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
