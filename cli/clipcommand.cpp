/*
 * Implements the command that copies a field value or the current one-time password to the
 * clipboard. The options are checked first, runUnlocked copies the value, and afterLock then waits
 * out the timeout and clears the clipboard.
 */
#include "clipcommand.h"

#include "exitcode.h"
#include "exitsignals.h"
#include "formatfieldvalue.h"
#include "itemfields.h"
#include "secretclipboard.h"
#include "settingskeys.h"
#include "walletdatabase.h"
#include "walletpath.h"

#include <QDateTime>
#include <QEventLoop>
#include <QTimer>

namespace {

const QString Timeout = QStringLiteral("timeout");
const QString Totp = QStringLiteral("totp");

} // namespace

ClipCommand::ClipCommand()
    : WalletCommand(QStringLiteral("clip"),
                    tr("Copies an item's password or field to the clipboard."), Access::Read)
{
    addArgument(QStringLiteral("path"), tr("The item."), QStringLiteral("path"));
    addArgument(QStringLiteral("label"), tr("The field to copy; the password when left out."),
                QStringLiteral("[label]"));
    // The command takes the item, plus an optional field label.
    setArgumentCount(1, 2);
    parser().addOptions({
        {{QStringLiteral("t"), Timeout},
         tr("Clears the clipboard after <seconds> (0: never); the wallet's delay by default."),
         QStringLiteral("seconds")},
        {Totp, tr("Copies the current one-time password.")},
    });
}

ClipCommand::~ClipCommand() = default;

QString ClipCommand::checkOptions()
{
    QString problem;
    // The timeout must be between 0 and ClipboardClearMaximum. When the option is left out, the
    // wallet's saved delay is used.
    m_timeout = numberOption(Timeout, SettingsKeys::clipboardClearSeconds(), 0,
                             SettingsKeys::ClipboardClearMaximum, &problem);
    // --totp and a label cannot be combined, so giving both is rejected before the wallet is
    // unlocked.
    if (problem.isEmpty() && parser().isSet(Totp) && arguments().size() > 1)
        problem = tr("--totp copies the one-time password: leave the label out");
    return problem;
}

int ClipCommand::runUnlocked(WalletDatabase* db)
{
    const WalletPath::Found found = WalletPath::findItem(db, arguments().first());
    if (!found.ok())
        return fail(found.code, found.problem);
    const QList<FieldRecord> fields = db->listFields(found.itemId);
    QString value;
    QString what;
    if (parser().isSet(Totp)) {
        QString problem;
        value = ItemFields::currentCode(fields, QDateTime::currentSecsSinceEpoch(), &problem);
        if (value.isEmpty())
            return fail(ExitCode::NotFound, problem);
        what = tr("The one-time password");
    } else {
        // With no label given, the first PASS field is copied.
        const QString label = arguments().value(1, QStringLiteral("PASS"));
        const FieldRecord* field = ItemFields::first(fields, label);
        if (!field)
            return fail(ExitCode::NotFound, tr("the item has no field \"%1\"").arg(label));
        value = portableFieldValue(*field);
        what = field->label.labelName;
    }
    // The signal handler is set up before the secret reaches the clipboard, so an interrupt during
    // the wait can still end it and let the clipboard be cleared.
    m_exitSignals = std::make_unique<ExitSignals>(nullptr);
    copySecretToClipboard(value);
    if (m_timeout > 0)
        printLine(tr("%1 is on the clipboard; it is cleared after %2 s, or at Ctrl+C.")
                      .arg(what)
                      .arg(m_timeout));
    else
        printLine(tr("%1 is on the clipboard.").arg(what));
    return ExitCode::Ok;
}

int ClipCommand::afterLock()
{
    // A timeout of 0 leaves the value on the clipboard and returns straight away.
    if (m_timeout == 0)
        return ExitCode::Ok;
    // SIGINT and SIGTERM end the wait early; the clipboard is cleared either way.
    QEventLoop loop;
    // The timeout is in seconds; for example, 30 gives a 30,000 ms timer that ends the loop.
    QTimer::singleShot(m_timeout * 1000, &loop, &QEventLoop::quit);
    loop.exec();
    clearSecretFromClipboard();
    printLine(tr("The clipboard was cleared."));
    return ExitCode::Ok;
}
