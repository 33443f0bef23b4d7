/*
 * Drives the application's start-up routine, runStartup, from end to end under Qt Test and checks
 * its exit status, which dialogs it raised and in what order, and what became of the wallet file.
 * Each test first puts the wallet file into a known state: absent, made by makeWallet, spoiled
 * with raw SQL or bytes, or locked by another process. It then queues on a ModalDriver the answer
 * for each dialog it expects, before calling runStartup, because runStartup blocks inside those
 * dialogs. A MainWindowCloser closes the main window as soon as it appears so that runStartup
 * returns, and its shown flag records whether start-up got that far. cleanup checks after every
 * test that no top-level window was left open.
 */
#include "backuparchive.h"
#include "modaldriver.h"
#include "rollbackguard.h"
#include "startup.h"
#include "testenvironment.h"
#include "walletdatabase.h"
#include "ziptestfiles.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QProcess>
#include <QRandomGenerator>
#include <QSettings>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// The one password used for every wallet these tests create, and the right answer whenever a test
// logs in.
const QString Password = QStringLiteral("master key");

// Closes the open wallet before deleting its file, so no connection keeps using a removed file;
// before the first open there may be no instance at all, hence the check.
void removeWallet()
{
    if (WalletDatabase::instance())
        WalletDatabase::instance()->close();
    QFile::remove(WalletDatabase::databaseFilePath());
}

// Leaves a closed wallet at the usual path, initialised with Password: in the given format when
// strong is true (Argon2id by default), otherwise in the Original format. It is closed, so
// runStartup has to open it again itself.
void makeWallet(bool strong = false,
                WalletProtection::Format format = WalletProtection::Format::Argon2id)
{
    removeWallet();
    QVERIFY(openWalletDatabase());
    WalletDatabase::instance()->initialiseWallet(
        Password, strong ? format : WalletProtection::Format::Original);
    WalletDatabase::instance()->close();
}

// Queues one answer for the first-start dialog. The lambda runs later, inside runStartup, so it
// captures the password and the choice by value. It checks the defaults, sets the strong box,
// types the password twice and presses OK.
void answerFirstStart(ModalDriver& driver, const QString& password, bool strong = true)
{
    driver.expect(QStringLiteral("KVFirstStart"), [password, strong](QWidget* dialog) {
        // Strong protection is the default; the warning shows only while
        // the box is unticked.
        auto* box = dialog->findChild<QCheckBox*>("checkBoxStrong");
        auto* warning = dialog->findChild<QLabel*>("labelWeakWarning");
        QVERIFY(box->isVisible() && box->isChecked());
        QVERIFY(!warning->isVisible());
        // Example: with strong false the box is unticked, so the weak-protection warning must now
        // be visible.
        box->setChecked(strong);
        QCOMPARE(warning->isVisible(), !strong);
        ModalDriver::setText(dialog, "linePassword", password);
        ModalDriver::setText(dialog, "linePasswordConfirm", password);
        ModalDriver::click(dialog, "pushButtonOk");
    });
}

// Closes the main window as soon as start-up shows it, which ends the event
// loop; records whether it was shown.
class MainWindowCloser : public QObject
{
public:
    // Every 10 ms, scans the top-level widgets for a visible main window. Closing it ends the
    // event loop that runStartup entered, so the test can continue.
    MainWindowCloser()
    {
        connect(&m_timer, &QTimer::timeout, this, [this] {
            for (QWidget* widget : QApplication::topLevelWidgets())
                if (widget->objectName() == QLatin1String("MainWindow") && widget->isVisible()) {
                    shown = true;
                    widget->close();
                }
        });
        m_timer.start(10);
    }
    // Stays false when start-up quits before it shows the main window; the tests compare it with a
    // status of 0.
    bool shown = false;

private:
    // Owned by the closer, so polling stops once the closer goes out of scope at the end of a
    // test.
    QTimer m_timer;
};

} // namespace

class TestStartup : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test runs this after each test function. A dialog or window left open fails the test, and
    // its names are joined into the failure message.
    void cleanup()
    {
        QVERIFY2(openTopLevelWindows().isEmpty(), qPrintable(openTopLevelWindows().join(',')));
    }
    void firstRunCreatesWalletWithoutLogin_data();
    void firstRunCreatesWalletWithoutLogin();
    void cancelledFirstStartEndsWithZero();
    void unusableWalletFiles_data();
    void unusableWalletFiles();
    void failedRestoreIsReportedThenLogin();
    void firstStartRestoreEndsAtAWorkingLogin_data();
    void firstStartRestoreEndsAtAWorkingLogin();
    void login_data();
    void login();
    void changedOrOlderWalletIsSaidSo_data();
    void changedOrOlderWalletIsSaidSo();
};

void TestStartup::firstRunCreatesWalletWithoutLogin_data()
{
    QTest::addColumn<bool>("strong");
    QTest::newRow("strong protection, the default") << true;
    QTest::newRow("original protection, unticked") << false;
}

// Runs first start on a missing wallet. Exactly one dialog may appear, with no login after
// creation, and the new wallet must already hold its password and two top-level items.
void TestStartup::firstRunCreatesWalletWithoutLogin()
{
    QFETCH(bool, strong);
    removeWallet();
    // Settings left readable by others by an earlier version.
    QSettings().setValue("backup/backup_path", QDir::tempPath());
    QSettings().sync();
    // Gives the settings file a read bit for others, so the check below proves that start-up
    // clears that bit.
    QVERIFY(QFile::setPermissions(QSettings().fileName(),
                                  QFile::ReadOwner | QFile::WriteOwner | QFile::ReadOther));
    ModalDriver driver;
    MainWindowCloser closer;
    answerFirstStart(driver, Password, strong);
    // Returns 0 only after the closer has shut the main window.
    QCOMPARE(runStartup(*qApp), 0);
    QVERIFY(closer.shown);
    QCOMPARE(WalletDatabase::instance()->protection().isStrong(), strong);
    QVERIFY2(driver.allAnswered(), qPrintable(driver.unexpected().join(',')));
    QCOMPARE(driver.seen().size(), 1);
    QVERIFY(WalletDatabase::instance()->hasPassword());
    QCOMPARE(WalletDatabase::instance()->listChildren(RootItemId).size(), 2);
    QCOMPARE(QFile::permissions(QSettings().fileName()) & QFile::ReadOther, 0);
    // Removes the backup path so that later tests do not inherit it.
    QSettings().remove("backup/backup_path");
}

// Cancelling the first-start dialog is a normal exit with status 0, and it leaves the wallet
// uninitialised.
void TestStartup::cancelledFirstStartEndsWithZero()
{
    removeWallet();
    ModalDriver driver;
    driver.expect(QStringLiteral("KVFirstStart"),
                  [](QWidget* dialog) { ModalDriver::click(dialog, "pushButtonCancel"); });
    QCOMPARE(runStartup(*qApp), 0);
    QVERIFY(driver.allAnswered());
    QVERIFY(WalletDatabase::instance()->isUninitialised());
}

// Each row names a way to spoil the wallet file and what start-up must make of it. "first start"
// treats the file as no wallet and offers to create one; "damaged" and "busy" end with a message
// and status 1.
void TestStartup::unusableWalletFiles_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("outcome");
    QTest::newRow("empty file") << "empty"
                                << "first start";
    QTest::newRow("SQLite without tables") << "no tables"
                                           << "first start";
    QTest::newRow("tables without any item") << "no items"
                                             << "first start";
    QTest::newRow("truncated wallet") << "truncated"
                                      << "damaged";
    QTest::newRow("random bytes") << "random"
                                  << "damaged";
    QTest::newRow("another program's database") << "foreign"
                                                << "damaged";
    QTest::newRow("root missing beside other rows") << "no root"
                                                    << "damaged";
    QTest::newRow("locked by another process") << "locked"
                                               << "busy";
}

void TestStartup::unusableWalletFiles()
{
    QFETCH(QString, file);
    QFETCH(QString, outcome);
    const QString path = WalletDatabase::databaseFilePath();
    // Every case starts from a valid wallet. "no tables" and "foreign" then remove it and let
    // runOnWalletFile make a new SQLite file at the same path.
    makeWallet();
    if (file == QLatin1String("empty")) {
        writeFile(path, {});
    } else if (file == QLatin1String("no tables")) {
        removeWallet();
        // Setting the user version makes SQLite write its header, so the file is non-empty but has
        // no tables; the size check keeps this case apart from "empty".
        runOnWalletFile(QStringLiteral("PRAGMA user_version=7"));
        QVERIFY(QFileInfo(path).size() > 0);
    } else if (file == QLatin1String("no items")) {
        runOnWalletFile(QStringLiteral("DELETE FROM kelvaron_items"));
        runOnWalletFile(QStringLiteral("DELETE FROM kelvaron_fields"));
    } else if (file == QLatin1String("truncated")) {
        // Keeps the first half of the bytes; a file of 8192 bytes, for example, keeps 4096.
        writeFile(path, readFile(path).left(int(QFileInfo(path).size() / 2)));
    } else if (file == QLatin1String("random")) {
        // Qt::Uninitialized skips zero-filling, because the loop overwrites every one of the 8192
        // bytes.
        QByteArray bytes(8192, Qt::Uninitialized);
        for (char& byte : bytes)
            byte = char(QRandomGenerator::global()->bounded(256));
        writeFile(path, bytes);
    } else if (file == QLatin1String("foreign")) {
        removeWallet();
        runOnWalletFile(QStringLiteral("CREATE TABLE songs (title TEXT)"));
    } else if (file == QLatin1String("no root")) {
        // Only the root row goes; the other items stay, so the file counts as damaged, not empty.
        runOnWalletFile(QStringLiteral("DELETE FROM kelvaron_items WHERE item_id='__ROOT__'"));
    }
    // Another program holds the file in an exclusive transaction.
    QProcess holder;
    // The child process opens the file in autocommit mode (isolation_level=None), takes an
    // exclusive lock, prints one line and sleeps. Waiting up to 10 s for that line makes sure the
    // lock is held before start-up runs. This needs python3 on the path.
    if (file == QLatin1String("locked")) {
        holder.start(QStringLiteral("python3"),
                     {QStringLiteral("-c"),
                      QStringLiteral("import sqlite3, sys, time\n"
                                     "c = sqlite3.connect(sys.argv[1], isolation_level=None)\n"
                                     "c.execute('BEGIN EXCLUSIVE')\n"
                                     "print('locked', flush=True)\n"
                                     "time.sleep(60)\n"),
                      path});
        QVERIFY(holder.waitForReadyRead(10000));
    }
    // Snapshot of the file, compared byte for byte at the end to prove that start-up did not
    // write.
    const QByteArray before = readFile(path);

    ModalDriver driver;
    MainWindowCloser closer;
    if (outcome == QLatin1String("first start"))
        answerFirstStart(driver, Password);
    else
        driver.expectMessage(false); // No: quit, do not restore
    const int status = runStartup(*qApp);
    // The holder is stopped only after runStartup, so the lock lasts through all of start-up;
    // waitForFinished reaps the process.
    holder.kill();
    holder.waitForFinished();
    QVERIFY2(driver.allAnswered(), qPrintable(driver.unexpected().join(',')));

    // The wallet made here must open with Password and have two top-level items.
    // cipherRowsOpenedBy must find every enciphered row opened by that password.
    if (outcome == QLatin1String("first start")) {
        QCOMPARE(status, 0);
        QVERIFY(closer.shown);
        QVERIFY(WalletDatabase::instance()->checkPassword(Password));
        QCOMPARE(WalletDatabase::instance()->listChildren(RootItemId).size(), 2);
        QCOMPARE(cipherRowsOpenedBy(Password).opened, cipherRowsOpenedBy(Password).total);
        return;
    }
    // Never written, never shown, and the user is told which file it is.
    QCOMPARE(status, 1);
    QVERIFY(!closer.shown);
    // Expects a single message whose title depends on the outcome; its text must name the wallet
    // file's path.
    QCOMPARE(driver.seenTitles(), QStringList({outcome == QLatin1String("busy")
                                                   ? QStringLiteral("Wallet in use")
                                                   : QStringLiteral("Wallet cannot be opened")}));
    QVERIFY(driver.seen().first().text.contains(path));
    // Closes the wallet before the final read, then checks the file still matches its snapshot.
    WalletDatabase::instance()->close();
    QVERIFY(readFile(path) == before);
}

// Chooses restore at first start with a file that is not an archive. Expected sequence: the
// first-start dialog, a "Restore failed" message, then the login dialog. Cancelling the login
// gives status 1.
void TestStartup::failedRestoreIsReportedThenLogin()
{
    removeWallet();
    // A file that is there but is no backup archive.
    QTemporaryDir folder;
    const QString archive = folder.filePath("kvrb.zip");
    QFile notAnArchive(archive);
    QVERIFY(notAnArchive.open(QIODevice::WriteOnly));
    notAnArchive.write("not a zip archive");
    notAnArchive.close();
    ModalDriver driver;
    driver.expect(QStringLiteral("KVFirstStart"), [archive](QWidget* dialog) {
        // The test treats index 1 of the dialog's only combo box as the restore choice, since it
        // then fills in lineEditBackupPath.
        dialog->findChild<QComboBox*>()->setCurrentIndex(1);
        ModalDriver::setText(dialog, "lineEditBackupPath", archive);
        ModalDriver::click(dialog, "pushButtonOk");
    });
    driver.expectMessage();
    driver.expectPasswordCancel();
    QCOMPARE(runStartup(*qApp), 1);
    QVERIFY2(driver.allAnswered(), qPrintable(driver.unexpected().join(',')));
    QCOMPARE(driver.seen().at(1).title, QStringLiteral("Restore failed"));
    QVERIFY2(driver.seen().at(1).text.startsWith("The wallet was not replaced: "),
             qPrintable(driver.seen().at(1).text));
    QCOMPARE(driver.seen().at(2).objectName, QStringLiteral("KVPasswordDialog"));
}

void TestStartup::firstStartRestoreEndsAtAWorkingLogin_data()
{
    QTest::addColumn<bool>("fromSyncFolder");
    QTest::newRow("a backup archive") << false;
    QTest::newRow("the wallet in a sync folder") << true;
}

// Restores at first start, from either a zip archive or a copy of the wallet file in a sync
// folder. Login with Password must then reach the main window with the same wallet id as before.
void TestStartup::firstStartRestoreEndsAtAWorkingLogin()
{
    // A backup of a wallet, or its copy in a sync folder, made elsewhere;
    // this machine has no backup folder.
    QFETCH(bool, fromSyncFolder);
    makeWallet();
    QVERIFY(openWalletDatabase());
    const QString restoredId = WalletDatabase::instance()->walletId();
    WalletDatabase::instance()->close();
    QTemporaryDir dir;
    const QString syncFolder = dir.filePath("Sync");
    QDir().mkpath(syncFolder);
    const QString source =
        fromSyncFolder ? syncFolder + "/kelvaron-sync.dat" : dir.filePath("backup.zip");
    if (fromSyncFolder)
        QVERIFY(QFile::copy(WalletDatabase::databaseFilePath(), source));
    else
        QCOMPARE(zipFileToArchive(source, WalletDatabase::databaseFilePath()),
                 QStringLiteral("SUCCESS"));
    removeWallet();
    // With both settings removed, only the path typed into the dialog can lead to the wallet.
    QSettings().remove("backup/backup_path");
    QSettings().remove("General/syncfolder");

    ModalDriver driver;
    MainWindowCloser closer;
    driver.expect(QStringLiteral("KVFirstStart"), [source](QWidget* dialog) {
        dialog->findChild<QComboBox*>()->setCurrentIndex(1);
        ModalDriver::setText(dialog, "lineEditBackupPath", source);
        ModalDriver::click(dialog, "pushButtonOk");
    });
    driver.expectPassword(Password);
    QCOMPARE(runStartup(*qApp), 0);
    QVERIFY2(driver.allAnswered(), qPrintable(driver.unexpected().join(',')));
    QVERIFY(closer.shown);
    QCOMPARE(WalletDatabase::instance()->walletId(), restoredId);
    // Taken from a sync folder, the wallet goes on syncing there.
    QCOMPARE(QSettings().value("General/syncfolder").toString(),
             fromSyncFolder ? syncFolder : QString());
    // Clears the sync folder again so that later tests do not sync.
    QSettings().remove("General/syncfolder");
}

void TestStartup::login_data()
{
    // Each entry: a password, "<cancel>", or an empty entry. Then the
    // expected status and the sequence of dialogs: "?warning" for the
    // password dialog with its warning line, "title|text" for a message.
    QTest::addColumn<QStringList>("entries");
    QTest::addColumn<int>("status");
    QTest::addColumn<QStringList>("dialogs");
    QTest::addColumn<bool>("strong");
    const QString wrong =
        QStringLiteral("Wrong password|The password you entered is wrong. Please try again.");
    const QString tooMany =
        QStringLiteral("Wrong password|Too many failed login attempts, leaving the application");
    // Login allows three attempts. Trace of "three wrong": prompt, wrong, "2 attempts left",
    // wrong, "1 attempt left", then the third failure shows the leaving message instead of
    // "wrong", and the status is 1. An empty entry uses up an attempt the same way.
    QTest::newRow("right at once") << QStringList{Password} << 0 << QStringList{"?"} << false;
    QTest::newRow("three wrong")
        << QStringList{"a", "b", "c"} << 1
        << QStringList{"?", wrong, "?2 attempts left", wrong, "?1 attempt left", tooMany} << false;
    QTest::newRow("wrong, empty, right")
        << QStringList{"a", "", Password} << 0
        << QStringList{"?", wrong, "?2 attempts left",
                       "Empty password|The password cannot be empty. Please try again.",
                       "?1 attempt left"}
        << false;
    QTest::newRow("empty on the third")
        << QStringList{"a", "b", ""} << 1
        << QStringList{"?",
                       wrong,
                       "?2 attempts left",
                       wrong,
                       "?1 attempt left",
                       "Empty password|Too many failed login attempts, leaving the application"}
        << false;
    QTest::newRow("cancel first") << QStringList{"<cancel>"} << 1 << QStringList{"?"} << false;
    QTest::newRow("cancel second") << QStringList{"a", "<cancel>"} << 1
                                   << QStringList{"?", wrong, "?2 attempts left"} << false;
    // A strong wallet derives a key for every attempt.
    QTest::newRow("strong, right at once")
        << QStringList{Password} << 0 << QStringList{"?"} << true;
    QTest::newRow("strong, wrong then right")
        << QStringList{"a", Password} << 0 << QStringList{"?", wrong, "?2 attempts left"} << true;
}

// Queues one answer per entry: a cancel for "<cancel>"; otherwise the password, plus a message
// answer for any entry other than Password. Each seen dialog is then turned into the data row's
// notation and compared.
void TestStartup::login()
{
    QFETCH(QStringList, entries);
    QFETCH(int, status);
    QFETCH(QStringList, dialogs);
    QFETCH(bool, strong);
    makeWallet(strong);
    ModalDriver driver;
    MainWindowCloser closer;
    for (const QString& entry : entries) {
        if (entry == QLatin1String("<cancel>")) {
            driver.expectPasswordCancel();
            continue;
        }
        driver.expectPassword(entry);
        if (entry != Password)
            driver.expectMessage();
    }
    QCOMPARE(runStartup(*qApp), status);
    QVERIFY2(driver.allAnswered(), qPrintable(driver.unexpected().join(',')));
    QStringList seen;
    for (const ModalDriver::Seen& dialog : driver.seen())
        seen.append(dialog.objectName == QLatin1String("KVPasswordDialog")
                        ? QLatin1Char('?') + dialog.text
                        : dialog.title + QLatin1Char('|') + dialog.text);
    QCOMPARE(seen, dialogs);
    // The password is held and the main window shown only on a successful login.
    QCOMPARE(WalletDatabase::instance()->hasPassword(), status == 0);
    QCOMPARE(closer.shown, status == 0);
}

void TestStartup::changedOrOlderWalletIsSaidSo_data()
{
    QTest::addColumn<QString>("file");
    // A choice of -1 means no such box is expected; a row with an empty title then expects no
    // message at all.
    QTest::addColumn<int>("choice"); // of the changed file's box: 1 read-only, 2 quit
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("title");
    QTest::newRow("changed, opened read-only") << "changed" << 1 << 0
                                               << "This wallet file has been changed outside "
                                                  "Kelvaron";
    QTest::newRow("changed, quit")
        << "changed" << 2 << 1 << "This wallet file has been changed outside Kelvaron";
    QTest::newRow("an older genuine copy")
        << "older" << -1 << 0 << "This wallet is older than the one last opened here";
    QTest::newRow("genuine") << "genuine" << -1 << 0 << "";
}

// Unlocks a sealed wallet to read its write counter and has RollbackGuard remember it. In the
// "older" case it remembers counter + 5, so the file looks five writes behind what this computer
// saw. In the "changed" case it moves every non-root item under the parent 'elsewhere' with plain
// SQL, so the structure check no longer matches.
void TestStartup::changedOrOlderWalletIsSaidSo()
{
    QFETCH(QString, file);
    QFETCH(int, choice);
    QFETCH(int, status);
    QFETCH(QString, title);
    makeWallet(true, WalletProtection::Format::Sealed);
    QVERIFY(openWalletDatabase());
    WalletDatabase* db = WalletDatabase::instance();
    QVERIFY(db->checkPassword(Password));
    const qint64 counter = db->writeCounter();
    RollbackGuard::remember(db->walletId(), file == "older" ? counter + 5 : counter);
    db->close();
    if (file == "changed")
        runOnWalletFile(
            "UPDATE kelvaron_items SET parent_id='elsewhere' WHERE item_id<>'__ROOT__'");
    const QByteArray before = readFile(WalletDatabase::databaseFilePath());

    ModalDriver driver;
    MainWindowCloser closer;
    driver.expectPassword(Password);
    if (choice >= 0)
        driver.expect("KVCustomMessage", [choice](QWidget* box) {
            ModalDriver::click(box, qPrintable(QStringLiteral("choice%1").arg(choice)));
        });
    else if (!title.isEmpty())
        driver.expectMessage();
    QCOMPARE(runStartup(*qApp), status);
    QVERIFY2(driver.allAnswered(), qPrintable(driver.unexpected().join(',')));
    // The login dialog, plus one box when a title is expected.
    QCOMPARE(driver.seen().size(), title.isEmpty() ? 1 : 2);
    if (!title.isEmpty())
        QCOMPARE(driver.seen().last().title, title);
    QCOMPARE(closer.shown, status == 0);
    if (file == "changed") {
        // Never written, not even to repair the check.
        QVERIFY(WalletDatabase::instance()->isReadOnly());
        WalletDatabase::instance()->close();
        QVERIFY(readFile(WalletDatabase::databaseFilePath()) == before);
    } else {
        // This computer now remembers the counter it opened.
        QCOMPARE(RollbackGuard::remembered(WalletDatabase::instance()->walletId()),
                 WalletDatabase::instance()->writeCounter());
    }
}

KELVARON_TEST_MAIN(TestStartup)
#include "tst_startup.moc"
