#pragma once

#include "synchronizer.h"

#include <QDateTime>
#include <QFileSystemWatcher>
#include <QObject>
#include <QTimer>

class QLabel;
class QStatusBar;
class QWidget;

// Keeps the unlocked wallet in sync with its copy in the sync folder
// ("General/syncfolder"): at unlock, a few seconds after each write, when the
// folder's copy changes, and on demand. A line at the right of the status
// bar says when it last synced, or why it could not. A sync never runs while
// a dialog is open: it waits for it to close.
class SyncController : public QObject
{
    Q_OBJECT

public:
    // Owned by window, when given.
    SyncController(QStatusBar* bar, QWidget* window);
    ~SyncController() override;

    // The chosen folder, or an empty text when the wallet does not sync.
    static QString folder();
    // Chooses (or, with an empty path, stops) the folder; a new folder is
    // synced at once.
    void setFolder(const QString& path);

    // The wallet was unlocked with password: it is tried on the folder's
    // copy first, and a sync follows.
    void unlocked(const QString& password);
    // The wallet locks: a sync that was due runs first (it asks for
    // nothing; so it does when the program ends), then every key and
    // password of the folder's copy is wiped, and nothing more runs until
    // the next unlock.
    void locked();

    // Syncs now. From the user (interactive), a wallet that cannot sync is
    // said in a box, and a new wallet may take the folder's.
    Synchronizer::Result syncNow(bool interactive);
    // When the last sync ended well; invalid before the first.
    QDateTime lastSynced() const { return m_lastSynced; }
    // What the status line says.
    QString statusText() const;

signals:
    // A merge changed the wallet: the views follow.
    void walletChanged();
    // The wallet was replaced by the folder's: its password unlocks it.
    void walletReplaced();
    // A sync ended, well or not (the status line says how).
    void finished();

private:
    // Runs at once a sync that was due, if any (before a lock or the end).
    void syncWhatIsDue();
    void schedule(int delayMs);
    void runScheduled();
    void watchFolder();
    // Whether the folder looks as it did after the last sync.
    bool folderUnchanged() const;
    QString folderStamp() const;
    void show(const Synchronizer::Result& result);
    QString askPassword(const QString& why);
    bool takeFolderWallet();

    Synchronizer m_sync;
    QLabel* m_status;
    QTimer m_timer;
    QFileSystemWatcher m_watcher;
    bool m_unlocked = false;
    bool m_running = false;
    // An automatic sync asks for the folder's password once a session.
    bool m_mayAsk = true;
    bool m_interactive = false;
    QDateTime m_lastSynced;
    QString m_problem;
    QString m_stamp;
};
