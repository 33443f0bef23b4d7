/*
 * Base for the commands that need an unlocked wallet. run fixes the order: check the options,
 * choose the password source, take the write lock for writers, open the database, ask for the
 * master password, then call runUnlocked inside one transaction. Afterwards the wallet is locked
 * and closed and the write lock is released before afterLock runs. Subclasses supply runUnlocked
 * and may override the unlocked hook; m_fd and m_lock carry state from one step to the next.
 */
#include "walletcommand.h"

#include "exitcode.h"
#include "passwordinput.h"
#include "rollbackguard.h"
#include "secretwipe.h"
#include "singleinstance.h"
#include "unlockwallet.h"
#include "walletdatabase.h"

#include <QDir>
#include <QFileInfo>
#include <QLockFile>
#include <QSqlDatabase>
#include <QSqlQuery>

namespace {

// Attempts allowed at the terminal. A descriptor gets a single attempt, because reading again
// would take the next line of that input.
constexpr int TerminalAttempts = 3;

const QString PasswordStdin = QStringLiteral("password-stdin");
const QString PasswordFd = QStringLiteral("password-fd");

} // namespace

WalletCommand::WalletCommand(const QString& name, const QString& description, Access access)
    : Command(name, description), m_access(access)
{
    parser().addOption(QCommandLineOption(
        PasswordStdin, tr("Reads the master password from the first line of standard input.")));
    parser().addOption(QCommandLineOption(
        PasswordFd, tr("Reads the master password from the first line of descriptor <fd>."),
        QStringLiteral("fd")));
}

WalletCommand::~WalletCommand() = default;

int WalletCommand::run()
{
    if (const QString problem = checkOptions(); !problem.isEmpty())
        return fail(ExitCode::Usage, problem);
    if (const int code = passwordSource(); code != ExitCode::Ok)
        return code;
    if (m_access == Access::Write) {
        if (const int code = lockForWriting(); code != ExitCode::Ok)
            return code;
    }
    WalletDatabase* db = nullptr;
    if (const int code = openWallet(&db); code != ExitCode::Ok)
        return code;
    int code = unlock(db);
    if (code == ExitCode::Ok)
        code = runInTransaction(db);
    // Whatever unlock or the command returned, the wallet is locked and closed and the write lock
    // is dropped here; afterLock runs only after a success.
    db->lock();
    db->close();
    m_lock.reset();
    return code == ExitCode::Ok ? afterLock() : code;
}

// The default hook ignores the password. Because unlock wipes the password right after calling
// this hook, an override sees the password only during the call.
void WalletCommand::unlocked(WalletDatabase*, const QString&) {}

int WalletCommand::passwordSource()
{
    if (parser().isSet(PasswordStdin) && parser().isSet(PasswordFd))
        return fail(ExitCode::Usage, tr("--password-stdin and --password-fd exclude each other"));
    // --password-stdin means descriptor 0. With neither option, m_fd keeps what it already held,
    // and unlock reads a negative value as the terminal.
    if (parser().isSet(PasswordStdin))
        m_fd = 0;
    if (parser().isSet(PasswordFd)) {
        bool ok = false;
        m_fd = parser().value(PasswordFd).toInt(&ok);
        // toInt rejects text that is not a number. Negative numbers are refused as well, because
        // unlock would take a negative descriptor to mean the terminal.
        if (!ok || m_fd < 0)
            return fail(ExitCode::Usage, tr("--password-fd takes a descriptor number"));
    }
    return ExitCode::Ok;
}

int WalletCommand::lockForWriting()
{
    const QString folder = WalletDatabase::dataFolderPath();
    QDir().mkpath(folder);
    // The lock file sits in the data folder created just above; tryLock(0) returns at once instead
    // of waiting for whoever holds it.
    m_lock = std::make_unique<QLockFile>(SingleInstance::lockFilePath(folder));
    // Only a dead owner makes a lock stale, as for the window.
    m_lock->setStaleLockTime(0);
    if (m_lock->tryLock(0))
        return ExitCode::Ok;
    m_lock.reset();
    return fail(ExitCode::Busy, tr("Kelvaron is open: close it or use the window"));
}

int WalletCommand::openWallet(WalletDatabase** db)
{
    const QString path = WalletDatabase::databaseFilePath();
    const QFileInfo file(path);
    // A missing or empty file would be made a new wallet: only the window
    // makes one, with the user's master password.
    if (!file.exists() || file.size() == 0)
        return fail(ExitCode::NotFound,
                    tr("there is no wallet at %1: start Kelvaron to make one").arg(path));
    if (!openWalletDatabase())
        return fail(ExitCode::Damaged, tr("the wallet file %1 cannot be opened").arg(path));
    *db = WalletDatabase::instance();
    switch ((*db)->state()) {
    case WalletDatabase::State::Ready:
        break;
    case WalletDatabase::State::Busy:
        return fail(ExitCode::Busy,
                    tr("the wallet file %1 is in use by another program").arg(path));
    case WalletDatabase::State::Damaged:
        return fail(ExitCode::Damaged,
                    tr("the wallet file %1 cannot be used: %2").arg(path, (*db)->problem()));
    }
    // A file that opens but holds no set-up wallet is reported the same way as a missing file.
    if ((*db)->isUninitialised())
        return fail(ExitCode::NotFound,
                    tr("there is no wallet at %1: start Kelvaron to make one").arg(path));
    return ExitCode::Ok;
}

int WalletCommand::unlock(WalletDatabase* db)
{
    const PasswordInput input = m_fd < 0 ? PasswordInput() : PasswordInput(m_fd);
    const int attempts = input.isTerminal() ? TerminalAttempts : 1;
    for (int attempt = 1; attempt <= attempts; ++attempt) {
        QString password;
        QString problem;
        if (!input.read(tr("Master password: "), &password, &problem))
            return fail(input.isTerminal() ? ExitCode::Usage : ExitCode::Refused, problem);
        // An empty password is never checked and counts as wrong.
        const bool opened = !password.isEmpty() && db->checkPassword(password);
        if (opened)
            unlocked(db, password);
        wipeSharedText(password);
        if (opened)
            break;
        if (attempt == attempts)
            return fail(ExitCode::Refused,
                        attempts > 1 ? tr("too many wrong passwords") : tr("wrong password"));
        // With three attempts, the first miss prints "2 attempts left", the second prints "1
        // attempt left", and the third ends in the refusal above.
        printErrorLine(attempts - attempt == 1
                           ? QCoreApplication::translate("", "1 attempt left")
                           : QCoreApplication::translate("", "2 attempts left"));
    }
    // These checks run only after a password is accepted. A changed structure is refused, while a
    // genuine wallet whose write counter is below the one remembered for its id only gets a
    // warning.
    if (db->structure() == WalletDatabase::Structure::Changed)
        return fail(ExitCode::Damaged,
                    tr("the wallet file was changed outside Kelvaron: open Kelvaron to restore "
                       "a backup or to read it"));
    if (db->structure() == WalletDatabase::Structure::Genuine &&
        RollbackGuard::remembered(db->walletId()) > db->writeCounter())
        printErrorLine(tr("kelvaron-cli: warning: this wallet is older than the one last opened "
                          "here; if you did not put an older copy in its place yourself, restore "
                          "your latest backup"));
    return ExitCode::Ok;
}

int WalletCommand::runInTransaction(WalletDatabase* db)
{
    if (m_access == Access::Write) {
        int code = ExitCode::Ok;
        // code is captured by reference, so the command's own exit code survives, and the lambda's
        // result tells writeAll whether the command succeeded.
        const bool written = db->writeAll([&] {
            code = runUnlocked(db);
            return code == ExitCode::Ok;
        });
        // A command that succeeded but whose changes were not written becomes a refusal.
        if (code == ExitCode::Ok && !written)
            return fail(ExitCode::Refused, tr("the wallet could not be written: nothing changed"));
        // The window then knows this state as the latest one seen here.
        if (written)
            rememberWriteCounter();
        return code;
    }
    // The first read of the transaction takes the snapshot every later one sees.
    QSqlDatabase connection = QSqlDatabase::database();
    // Read-only commands run inside a transaction that is rolled back afterwards; the count query
    // is there only to make that first read before the command runs.
    connection.transaction();
    QSqlQuery(QStringLiteral("SELECT count(*) FROM kelvaron_properties"));
    const int code = runUnlocked(db);
    connection.rollback();
    return code;
}
