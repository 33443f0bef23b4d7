/*
 * Qt Test cases for KVRestoreDialog, which lists backup archives from the folder stored under the
 * backup/backup_path setting. Before each test, init points that setting at a private temporary
 * folder. It also empties the folder, creates a fresh wallet with password pw, and writes three
 * kvrb- archives and one unrelated zip. The tests check the list's order and row texts, and that
 * the Restore and Delete buttons need a selection. They also check that deleting asks first, and
 * that a restore asks before replacing the wallet. Message boxes are answered by a ModalDriver,
 * and cleanup fails if any top-level window stays open.
 */
#include "backuparchive.h"
#include "kvrestoredialog.h"
#include "modaldriver.h"
#include "testenvironment.h"
#include "walletdatabase.h"
#include "ziptestfiles.h"

#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QListWidget>
#include <QLocale>
#include <QPushButton>
#include <QSettings>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// Collects each row's Qt::UserRole data, which holds the file name; the visible text is a
// description instead.
QStringList rows(KVRestoreDialog& dialog)
{
    QStringList names;
    auto* list = dialog.findChild<QListWidget*>("listWidget");
    for (int i = 0; i < list->count(); ++i)
        names.append(list->item(i)->data(Qt::UserRole).toString());
    return names;
}

// Selecting a row is what enables the Restore and Delete buttons.
void select(KVRestoreDialog& dialog, int row)
{
    auto* list = dialog.findChild<QListWidget*>("listWidget");
    list->setCurrentRow(row);
}

} // namespace

class TestKVRestoreDialog : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup() { QVERIFY(openTopLevelWindows().isEmpty()); }
    void listsBackupsNewestFirst();
    void restoreNeedsASelection();
    void deleteAsksFirst();
    void restoresTheChosenBackup_data();
    void restoresTheChosenBackup();

private:
    // One folder lives for the whole test object and is shared by every test function, so init
    // must empty it each time.
    QTemporaryDir m_folder;
};

// Runs before each test function, so every test starts with the same four files and a new wallet.
void TestKVRestoreDialog::init()
{
    QSettings().setValue("backup/backup_path", m_folder.path());
    for (const QString& file : QDir(m_folder.path()).entryList(QDir::Files))
        QFile::remove(m_folder.filePath(file));
    freshWallet("pw");
    const QDateTime now = QDateTime::currentDateTime();
    // The files are written out of order, each with a time 3, 1 and 2 days back, so the expected
    // list order is not simply the order of writing.
    writeFile(m_folder.filePath("kvrb-20260101-000000-manual.zip"), "old", now.addDays(-3));
    writeFile(m_folder.filePath("kvrb-20260301-000000-restore.zip"), "newer", now.addDays(-1));
    writeFile(m_folder.filePath("kvrb-20260201-000000-manual.zip"), "middle", now.addDays(-2));
    // This file has the newest time but lacks the kvrb- prefix, so the dialog must leave it out.
    writeFile(m_folder.filePath("other.zip"), "not a backup", now);
}

void TestKVRestoreDialog::listsBackupsNewestFirst()
{
    KVRestoreDialog dialog(nullptr);
    QCOMPARE(dialog.windowTitle(), QStringLiteral("Kelvaron Desktop - Recovery"));
    QCOMPARE(rows(dialog),
             QStringList({"kvrb-20260301-000000-restore.zip", "kvrb-20260201-000000-manual.zip",
                          "kvrb-20260101-000000-manual.zip"}));
    // Each row says its kind and when it was made, not the file's name.
    auto* list = dialog.findChild<QListWidget*>("listWidget");
    // The expected text is built with the current locale's short format from the timestamp in the
    // file name, so the check holds in any locale.
    const QString march =
        QLocale().toString(QDateTime(QDate(2026, 3, 1), QTime(0, 0)), QLocale::ShortFormat);
    // The -restore suffix is described as a safety backup made before a restore; -manual is a
    // plain backup.
    QCOMPARE(list->item(0)->text(), "Safety backup before a restore · " + march);
    QVERIFY(list->item(1)->text().startsWith("Backup · "));
    // A name with an extra numbered segment before the kind still parses to the same description;
    // a name without a full timestamp is returned unchanged.
    QCOMPARE(KVRestoreDialog::describe("kvrb-20260301-000000-2-manual.zip"), "Backup · " + march);
    QCOMPARE(KVRestoreDialog::describe("kvrb-2026-manual.zip"),
             QStringLiteral("kvrb-2026-manual.zip"));
}

void TestKVRestoreDialog::restoreNeedsASelection()
{
    KVRestoreDialog dialog(nullptr);
    auto* restore = dialog.findChild<QPushButton*>("restoreButton");
    auto* remove = dialog.findChild<QPushButton*>("deleteButton");
    // Off until a backup is chosen.
    QVERIFY(!restore->isEnabled());
    QVERIFY(!remove->isEnabled());
    // QAbstractButton::click does nothing on a disabled button, so the dialog is not accepted and
    // the wallet file stays.
    restore->click();
    QCOMPARE(dialog.result(), 0);
    QVERIFY(QFile::exists(WalletDatabase::databaseFilePath()));
    select(dialog, 0);
    QVERIFY(restore->isEnabled());
    QVERIFY(remove->isEnabled());
    // An empty folder offers nothing to restore or delete.
    for (const QString& file : QDir(m_folder.path()).entryList({"kvrb-*.zip"}, QDir::Files))
        QFile::remove(m_folder.filePath(file));
    // A second dialog is built after the files are gone; it lists nothing and keeps both buttons
    // disabled.
    KVRestoreDialog empty(nullptr);
    QCOMPARE(rows(empty).size(), 0);
    QVERIFY(!empty.findChild<QPushButton*>("restoreButton")->isEnabled());
    QVERIFY(!empty.findChild<QPushButton*>("deleteButton")->isEnabled());
}

void TestKVRestoreDialog::deleteAsksFirst()
{
    KVRestoreDialog dialog(nullptr);
    select(dialog, 1);
    ModalDriver driver;
    // The first confirmation is answered No, so all three rows remain and the file stays on disk.
    driver.expectMessage(false);
    dialog.findChild<QPushButton*>("deleteButton")->click();
    QCOMPARE(rows(dialog).size(), 3);
    // The row is selected again before the confirmed delete, which the box text must name by file
    // name.
    select(dialog, 1);
    driver.expectMessage(true);
    dialog.findChild<QPushButton*>("deleteButton")->click();
    QVERIFY(driver.allAnswered());
    QVERIFY(driver.seen().last().text.contains("kvrb-20260201-000000-manual.zip"));
    QCOMPARE(rows(dialog),
             QStringList({"kvrb-20260301-000000-restore.zip", "kvrb-20260101-000000-manual.zip"}));
    QVERIFY(!QFile::exists(m_folder.filePath("kvrb-20260201-000000-manual.zip")));
}

void TestKVRestoreDialog::restoresTheChosenBackup_data()
{
    // Yes must replace the wallet with the archive, and No must leave it untouched.
    QTest::addColumn<bool>("replace");
    QTest::newRow("yes, replace") << true;
    QTest::newRow("no: nothing changes") << false;
}

void TestKVRestoreDialog::restoresTheChosenBackup()
{
    QFETCH(bool, replace);
    // Saved before the backup, so it is part of the archive.
    WalletDatabase::instance()->addItem({}, RootItemId, "Saved", "key", false);
    // The new archive is the one file that the backup adds, whatever today's date.
    const QStringList before = QDir(m_folder.path()).entryList(QDir::Files);
    QVERIFY(!makeBackupArchive(BackupManual).isEmpty());
    QStringList added = QDir(m_folder.path()).entryList(QDir::Files);
    for (const QString& name : before)
        added.removeAll(name);
    QCOMPARE(added.size(), 1);
    // Added after the backup: the restored wallet lacks it, giving 3 root children against 4 when
    // the wallet is kept.
    WalletDatabase::instance()->addItem({}, RootItemId, "Added later", "key", false);
    const QByteArray wallet = readFile(WalletDatabase::databaseFilePath());
    // Counted so the No branch can show that no safety backup file was added.
    const int backups = QDir(m_folder.path()).entryList(QDir::Files).size();
    {
        // The archive is checked first, then the user is asked, No by default.
        ModalDriver driver;
        bool noIsDefault = false;
        // Records whether No is the default button before pressing Yes or No, depending on the
        // row.
        driver.expect("KVCustomMessage", [&](QWidget* box) {
            auto* no = box->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::No);
            noIsDefault = no->isDefault();
            ModalDriver::pressStandard(box, replace ? QDialogButtonBox::Yes : QDialogButtonBox::No);
        });
        KVRestoreDialog dialog(nullptr);
        const int row = rows(dialog).indexOf(added.first());
        QVERIFY(row >= 0);
        select(dialog, row);
        dialog.findChild<QPushButton*>("restoreButton")->click();
        QVERIFY(driver.allAnswered());
        QVERIFY(noIsDefault);
        QCOMPARE(driver.seenTitles(), QStringList({"Replace your wallet?"}));
        // Yes accepts the dialog, and No rejects it.
        QCOMPARE(dialog.result(), int(replace ? QDialog::Accepted : QDialog::Rejected));
    }
    // The archive was made from this same wallet, so pw works in both branches.
    QVERIFY(WalletDatabase::instance()->checkPassword("pw"));
    if (replace) {
        QCOMPARE(WalletDatabase::instance()->listChildren(RootItemId).size(), 3);
        return;
    }
    // Kept: the same bytes, and no safety backup was made.
    QVERIFY(readFile(WalletDatabase::databaseFilePath()) == wallet);
    QCOMPARE(QDir(m_folder.path()).entryList(QDir::Files).size(), backups);
    QCOMPARE(WalletDatabase::instance()->listChildren(RootItemId).size(), 4);
}

KELVARON_TEST_MAIN(TestKVRestoreDialog)
#include "tst_kvrestoredialog.moc"
