/*
 * Drives automatic and on-demand syncing of the unlocked wallet with a chosen folder through the
 * Synchronizer member, and keeps a status-bar label up to date. Database writes, directory changes
 * and unlock never sync directly: each restarts one single-shot timer, so a burst of events leads
 * to a single sync when it fires. Calls are expected in the order unlocked, any number of syncs,
 * then locked; schedule and syncNow do nothing while locked or with no folder chosen. After a good
 * sync a stamp of the folder is kept, so the watcher's report of the sync's own writes is ignored.
 */
#include "synccontroller.h"

#include "kvcustommessage.h"
#include "kvpassworddialog.h"
#include "restorefromarchive.h"
#include "settingskeys.h"
#include "syncfolder.h"
#include "walletdatabase.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QLocale>
#include <QSettings>
#include <QStatusBar>

namespace {

// How long a sync waits after a write, or after the folder changed, so
// that a burst of changes syncs once.
constexpr int AfterWriteMs = 3000;
constexpr int AfterFolderChangeMs = 2000;
// Unlock schedules its first sync instead of calling syncNow, so that sync also goes through
// runScheduled's check for an open dialog.
constexpr int AfterUnlockMs = 300;
// How often a sync that waits for a dialog to close looks again.
constexpr int WhileDialogMs = 2000;

} // namespace

// The Synchronizer calls back into askPassword, so whether it may prompt is decided by
// m_interactive and m_mayAsk as they stand during each sync. The label stays hidden until unlock
// or setFolder shows it.
SyncController::SyncController(QStatusBar* bar, QWidget* window)
    : QObject(window), m_sync([this](const QString& why) { return askPassword(why); }),
      m_status(new QLabel(bar))
{
    m_status->setObjectName(QStringLiteral("syncStatus"));
    bar->addPermanentWidget(m_status);
    m_status->hide();
    m_timer.setSingleShot(true);
    connect(&m_timer, &QTimer::timeout, this, &SyncController::runScheduled);
    // A change whose stamp equals the one saved after the last good sync is skipped; with no stamp
    // yet, every change schedules a sync.
    connect(&m_watcher, &QFileSystemWatcher::directoryChanged, this, [this] {
        if (!folderUnchanged())
            schedule(AfterFolderChangeMs);
    });
    connect(qApp, &QCoreApplication::aboutToQuit, this, &SyncController::syncWhatIsDue);
    // While a sync runs, m_running is set, so that sync's own writes do not schedule another one.
    WalletDatabase::setWriteObserver([this] {
        if (!m_running)
            schedule(AfterWriteMs);
    });
}

SyncController::~SyncController()
{
    // Clears the static observer, which captures this, so a later write cannot call into a
    // destroyed controller.
    WalletDatabase::setWriteObserver({});
}

QString SyncController::folder()
{
    return QSettings().value(SettingsKeys::SyncFolder).toString();
}

void SyncController::setFolder(const QString& path)
{
    if (path.isEmpty())
        QSettings().remove(SettingsKeys::SyncFolder);
    else
        QSettings().setValue(SettingsKeys::SyncFolder, QDir::cleanPath(path));
    // The old folder's stamp, time and problem say nothing about the new one, so the line reads
    // Not synced yet until the next sync.
    m_stamp.clear();
    m_lastSynced = QDateTime();
    m_problem.clear();
    watchFolder();
    m_status->setVisible(!path.isEmpty());
    m_status->setText(statusText());
}

void SyncController::unlocked(const QString& password)
{
    m_sync.offerPassword(password);
    m_unlocked = true;
    // Each unlock starts a session in which an automatic sync may ask once for the folder's
    // password.
    m_mayAsk = true;
    watchFolder();
    m_status->setVisible(!folder().isEmpty());
    m_status->setText(statusText());
    schedule(AfterUnlockMs);
}

void SyncController::syncWhatIsDue()
{
    // A change made just before the lock or the end still reaches the
    // folder, without asking for anything.
    if (m_timer.isActive() && !m_running) {
        // Prompting stays off for the rest of the session, so a lock or quit never waits on a
        // password box.
        m_mayAsk = false;
        syncNow(false);
    }
}

void SyncController::locked()
{
    // This has to run before m_unlocked is cleared, because syncNow refuses to run while locked.
    syncWhatIsDue();
    m_unlocked = false;
    m_timer.stop();
    m_sync.forget();
    if (!m_watcher.directories().isEmpty())
        m_watcher.removePaths(m_watcher.directories());
    m_status->hide();
}

void SyncController::schedule(int delayMs)
{
    // Restarting an active timer pushes the sync back: writes 1 s apart keep delaying it until 3 s
    // pass without one.
    if (m_unlocked && !folder().isEmpty())
        m_timer.start(delayMs);
}

void SyncController::runScheduled()
{
    // A dialog may be editing the entry a merge would change: wait for it.
    if (QApplication::activeModalWidget() || m_running) {
        // Retries every 2 s until the dialog closes; locking stops the timer and ends the loop.
        schedule(WhileDialogMs);
        return;
    }
    syncNow(false);
}

Synchronizer::Result SyncController::syncNow(bool interactive)
{
    Synchronizer::Result result;
    // A nested call made while a sync runs, for example from the event loop of its password box,
    // returns a default result.
    if (!m_unlocked || folder().isEmpty() || m_running)
        return result;
    // Any sync scheduled earlier is dropped, since this one covers it.
    m_timer.stop();
    m_running = true;
    m_interactive = interactive;
    result = m_sync.sync(folder());
    m_running = false;
    // If the user dismisses the password box during an automatic sync, it is not shown again until
    // the next unlock.
    if (result.outcome == Synchronizer::Result::Outcome::Cancelled && !interactive)
        m_mayAsk = false;
    show(result);
    // Watching again here picks up a folder that was missing earlier and has come back.
    watchFolder();
    emit finished();
    // Only a user-started sync of a brand-new wallet against a Foreign folder offers replacement;
    // once it is taken, no box and no walletChanged follow.
    if (result.outcome == Synchronizer::Result::Outcome::Foreign && interactive &&
        result.walletIsNew && takeFolderWallet())
        return result;
    if (interactive && !result.problem.isEmpty())
        KVCustomMessage::ask(tr("Not synced"), result.problem, true, KVCustomMessage::ButtonsOk);
    if (result.received > 0)
        emit walletChanged();
    return result;
}

bool SyncController::takeFolderWallet()
{
    if (!KVCustomMessage::ask(tr("Take the wallet from the sync folder?"),
                              tr("The sync folder holds a wallet made on another computer, and "
                                 "this wallet holds only the samples of a new one. Replace this "
                                 "wallet with the one from the sync folder? Its own master "
                                 "password opens it."),
                              false, KVCustomMessage::ButtonsYesNo))
        return false;
    QString reason;
    // On success, walletReplaced lets listeners such as the sync dialog close.
    if (!restoreFromWalletFile(SyncFolder(folder()).syncFilePath(), &reason)) {
        KVCustomMessage::ask(
            tr("Not synced"),
            tr("The wallet could not be taken from the sync folder: %1").arg(reason), true,
            KVCustomMessage::ButtonsOk);
        return false;
    }
    emit walletReplaced();
    return true;
}

void SyncController::show(const Synchronizer::Result& result)
{
    using Outcome = Synchronizer::Result::Outcome;
    // Only a good outcome saves a stamp, so after a failure any folder change schedules another
    // try.
    if (result.outcome == Outcome::Synced || result.outcome == Outcome::Published) {
        m_lastSynced = QDateTime::currentDateTime();
        m_problem.clear();
        m_stamp = folderStamp();
    } else if (result.outcome == Outcome::Cancelled) {
        m_problem = tr("waits for the password of the wallet in the sync folder (Tools > Sync)");
    } else {
        m_problem = result.problem;
    }
    // Unopened conflicted copies replace any other problem text, even after a good sync.
    if (!result.copiesLeft.isEmpty()) {
        QStringList names;
        for (const QString& path : result.copiesLeft)
            names.append(QFileInfo(path).fileName());
        m_problem = tr("conflicted copies in the sync folder that could not be opened: %1")
                        .arg(names.join(QStringLiteral(", ")));
    }
    m_status->setText(statusText());
    m_status->setToolTip(m_problem);
}

QString SyncController::statusText() const
{
    if (!m_problem.isEmpty())
        return tr("Not synced: %1").arg(m_problem);
    if (!m_lastSynced.isValid())
        return tr("Not synced yet");
    // Shows only the time of day, without the date, in the locale's short format.
    return tr("Synced at %1").arg(QLocale().toString(m_lastSynced.time(), QLocale::ShortFormat));
}

QString SyncController::askPassword(const QString& why)
{
    // An automatic sync without permission gets an empty string back in place of a password.
    if (!m_interactive && !m_mayAsk)
        return {};
    KVPasswordDialog dialog(nullptr);
    dialog.setWindowTitle(tr("Password of the wallet in the sync folder"));
    dialog.setWarning(why);
    return dialog.exec() == QDialog::Accepted ? dialog.password() : QString();
}

void SyncController::watchFolder()
{
    // A folder that vanishes (a stick taken out) is no longer watched: it
    // is watched again once it is back.
    const QString path = folder();
    const bool wanted = m_unlocked && !path.isEmpty() && QFileInfo(path).isDir();
    // Returns early when the watched list already matches ({path} while wanted, empty while not),
    // so repeated calls do not re-add the path.
    if (m_watcher.directories() == (wanted ? QStringList{path} : QStringList()))
        return;
    if (!m_watcher.directories().isEmpty())
        m_watcher.removePaths(m_watcher.directories());
    if (wanted)
        m_watcher.addPath(path);
}

QString SyncController::folderStamp() const
{
    // The sync file's size and time, and the conflicted copies beside it.
    const SyncFolder syncFolder(folder());
    const QFileInfo file(syncFolder.syncFilePath());
    // Any change in the file's size, its modification time or the list of copies gives a different
    // text, such as 2048/<msecs>/ when there are no copies.
    return QStringLiteral("%1/%2/%3")
        .arg(file.size())
        .arg(file.lastModified().toMSecsSinceEpoch())
        .arg(syncFolder.conflictedCopies().join(QLatin1Char('|')));
}

bool SyncController::folderUnchanged() const
{
    // An empty stamp, as before any good sync, always counts as changed.
    return !m_stamp.isEmpty() && m_stamp == folderStamp();
}
