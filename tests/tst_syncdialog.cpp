/*
 * Tests the sync user interface through SyncController and SyncDialog on a single wallet. init
 * makes a fresh wallet, a status bar and a controller that is told of the unlock. Each test then
 * chooses or sets the sync folder and watches files, labels and the controller's finished,
 * walletChanged and walletReplaced signals. Automatic syncs are awaited with QSignalSpy waits, so
 * the event loop runs while the controller reacts to writes and to folder changes. Modal messages
 * go through ModalDriver, and cleanup fails any test that leaves a top-level window open.
 */
#include "modaldriver.h"
#include "synccontroller.h"
#include "syncdialog.h"
#include "syncfolder.h"
#include "testenvironment.h"
#include "walletdatabase.h"
#include "walletfile.h"

#include <QLabel>
#include <QPushButton>
#include <QSettings>
#include <QSignalSpy>
#include <QStatusBar>
#include <QtTest>

// Tools > Sync and the syncs that follow the wallet's life: a chosen folder
// is written at once, a write or a change in the folder brings a sync, a new
// wallet may take the folder's.
class TestSyncDialog : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void choosingAFolderSyncsAndStopEndsIt();
    void aWriteIsSyncedAFewSecondsLater();
    void aConflictedCopyInTheFolderIsMergedWhenItAppears();
    void aNewWalletTakesTheFoldersWallet();

private:
    std::unique_ptr<QTemporaryDir> m_root;
    // Status bar given to the controller, whose syncStatus label shows the same status as the
    // dialog.
    std::unique_ptr<QStatusBar> m_bar;
    // Declared after m_bar, so it is destroyed first; cleanup also resets it first.
    std::unique_ptr<SyncController> m_controller;
    QString m_folder;
};

namespace {

const QString Password = QStringLiteral("correct horse battery");

WalletDatabase* db()
{
    return WalletDatabase::instance();
}

QString syncFile(const QString& folder)
{
    return SyncFolder(folder).syncFilePath();
}

} // namespace

void TestSyncDialog::init()
{
    m_root = std::make_unique<QTemporaryDir>();
    m_folder = m_root->filePath("Sync");
    QDir().mkpath(m_folder);
    QDir().mkpath(m_root->filePath("backups"));
    // Settings are cleared at both ends of each test, so no folder or other value carries over
    // between tests.
    QSettings().clear();
    QSettings().setValue("backup/backup_path", m_root->filePath("backups"));
    freshWallet(Password);
    QVERIFY(db()->checkPassword(Password));
    m_bar = std::make_unique<QStatusBar>();
    m_controller = std::make_unique<SyncController>(m_bar.get(), nullptr);
    // The controller gets the password as an unlock would give it, before any sync.
    m_controller->unlocked(Password);
}

void TestSyncDialog::cleanup()
{
    m_controller.reset();
    m_bar.reset();
    QSettings().clear();
    m_root.reset();
    // Any dialog or message box left open fails the test, and the failure message names the
    // windows.
    QVERIFY2(openTopLevelWindows().isEmpty(), qPrintable(openTopLevelWindows().join(',')));
}

void TestSyncDialog::choosingAFolderSyncsAndStopEndsIt()
{
    // The lambda supplies the folder that the choose button uses, so no file dialog is shown.
    SyncDialog dialog(m_controller.get(), nullptr, [this] { return m_folder; });
    auto* syncNow = dialog.findChild<QPushButton*>("syncNowButton");
    auto* stop = dialog.findChild<QPushButton*>("stopButton");
    // With no folder set, neither button is enabled.
    QVERIFY(!syncNow->isEnabled());
    QVERIFY(!stop->isEnabled());
    // Choosing writes the sync file at once, stores the folder and shows the result in both the
    // dialog and the status bar.
    dialog.findChild<QPushButton*>("chooseButton")->click();
    QVERIFY(QFile::exists(syncFile(m_folder)));
    QCOMPARE(SyncController::folder(), m_folder);
    QVERIFY(dialog.findChild<QLabel*>("statusLabel")->text().startsWith("Synced at"));
    QVERIFY(m_bar->findChild<QLabel*>("syncStatus")->text().startsWith("Synced at"));
    QVERIFY(syncNow->isEnabled());
    stop->click();
    QVERIFY(SyncController::folder().isEmpty());
    QVERIFY(!syncNow->isEnabled());
    // The folder's copy stays: it may be another computer's too.
    QVERIFY(QFile::exists(syncFile(m_folder)));
}

void TestSyncDialog::aWriteIsSyncedAFewSecondsLater()
{
    m_controller->setFolder(m_folder);
    // syncNow(false) runs a sync directly; with an empty folder, it publishes.
    QCOMPARE(m_controller->syncNow(false).outcome, Synchronizer::Result::Outcome::Published);
    const QByteArray before = fileBytes(syncFile(m_folder));
    QSignalSpy finished(m_controller.get(), &SyncController::finished);
    QSignalSpy changed(m_controller.get(), &SyncController::walletChanged);
    db()->addItem({}, RootItemId, "Written later", "document", false);
    // Waits up to 15 seconds for the sync that the database write brings.
    QVERIFY(finished.wait(15000));
    QVERIFY(fileBytes(syncFile(m_folder)) != before);
    // Only the folder's copy took anything: the views have nothing to follow.
    QCOMPARE(changed.count(), 0);
    // The sync's own write of the folder brings no other sync.
    QVERIFY(!finished.wait(4000));

    // A change made just before the lock is synced by the lock.
    const QByteArray synced = fileBytes(syncFile(m_folder));
    db()->addItem({}, RootItemId, "Written before the lock", "document", false);
    // The file is checked right after locked returns with no wait, so the lock's sync must finish
    // before it returns.
    m_controller->locked();
    QVERIFY(fileBytes(syncFile(m_folder)) != synced);
}

void TestSyncDialog::aConflictedCopyInTheFolderIsMergedWhenItAppears()
{
    m_controller->setFolder(m_folder);
    QCOMPARE(m_controller->syncNow(false).outcome, Synchronizer::Result::Outcome::Published);
    // Another computer's edit, left by the service as a conflicted copy.
    const QString copy = m_root->filePath("copy.dat");
    // The other computer's edit is built on a copy outside the folder, so the folder only ever
    // sees the finished file when it is renamed in.
    QVERIFY(QFile::copy(syncFile(m_folder), copy));
    {
        WalletFile other(copy);
        QCOMPARE(other.open(), WalletFile::Content::Wallet);
        const WalletKeys keys = other.protection().keysFor(Password);
        QCOMPARE(other.unlock(keys), WalletFile::Unlock::Opened);
        WalletRows rows;
        QString problem;
        QVERIFY(other.readRows(&rows, &problem));
        WalletRows edited = rows;
        // The new item starts as a copy of the root row, then gets its own id and name, the root
        // as its parent, and is marked as not a folder.
        WalletRows::Item item = rows.items.value(RootItemId);
        item.itemId = "OTHERPC1";
        item.parentId = RootItemId;
        item.name = "From the other computer";
        item.folder = false;
        edited.items.insert(item.itemId, item);
        QVERIFY(other.writeRows(edited, rows));
    }
    QSignalSpy changed(m_controller.get(), &SyncController::walletChanged);
    const QString name = "kelvaron-sync.sync-conflict-20261213-101010-OTHERPC.dat";
    QVERIFY(QFile::rename(copy, QDir(m_folder).filePath(name)));
    // Unlike the write test, walletChanged fires here because the wallet itself took the copy's
    // item.
    QVERIFY(changed.wait(15000));
    QCOMPARE(db()->getItem("OTHERPC1").name, QStringLiteral("From the other computer"));
    QVERIFY(!QFile::exists(QDir(m_folder).filePath(name)));
    QVERIFY(QFile::exists(QDir(m_root->filePath("backups")).filePath(name)));
}

void TestSyncDialog::aNewWalletTakesTheFoldersWallet()
{
    db()->addItem({}, RootItemId, "The first computer's", "document", false);
    m_controller->setFolder(m_folder);
    QCOMPARE(m_controller->syncNow(false).outcome, Synchronizer::Result::Outcome::Published);
    // The published wallet's id, used later to tell whether a new wallet was replaced by the
    // folder's.
    const QString walletId = db()->walletId();

    // A new computer: a new wallet, with the samples only.
    m_controller->locked();
    freshWallet(QStringLiteral("new one"));
    QVERIFY(db()->checkPassword(QStringLiteral("new one")));
    m_controller->unlocked(QStringLiteral("new one"));
    QSignalSpy replaced(m_controller.get(), &SyncController::walletReplaced);
    {
        ModalDriver driver;
        driver.expectMessage(true);
        m_controller->syncNow(true);
        QVERIFY2(driver.allAnswered(), qPrintable(driver.unexpected().join(',')));
        QCOMPARE(driver.seenTitles(), QStringList{"Take the wallet from the sync folder?"});
    }
    // Taking the folder's wallet signals walletReplaced once; the wallet then has the first
    // computer's id and opens with Password.
    QCOMPARE(replaced.count(), 1);
    QCOMPARE(db()->walletId(), walletId);
    QVERIFY(db()->checkPassword(Password));

    // A wallet with entries of its own is never replaced.
    m_controller->locked();
    freshWallet(QStringLiteral("new one"));
    QVERIFY(db()->checkPassword(QStringLiteral("new one")));
    // One entry of its own is enough to stop this wallet from being treated as new.
    db()->addItem({}, RootItemId, "Mine", "document", false);
    m_controller->unlocked(QStringLiteral("new one"));
    ModalDriver refusal;
    refusal.expectMessage(true);
    m_controller->syncNow(true);
    QCOMPARE(refusal.seenTitles(), QStringList{"Not synced"});
    QVERIFY(refusal.seen().constFirst().text.contains("Import"));
    // The id still differs, so the folder's wallet was not taken.
    QVERIFY(db()->walletId() != walletId);
}

KELVARON_TEST_MAIN(TestSyncDialog)
#include "tst_syncdialog.moc"
