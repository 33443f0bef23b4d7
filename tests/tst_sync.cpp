/*
 * Runs Synchronizer end to end through one shared sync folder, with each computer kept as its own
 * data folder under a temporary root. become switches between them by closing the open database,
 * pointing XDG_DATA_HOME at the chosen computer's folder and reopening it. Most tests edit the
 * laptop wallet made in init, publish it, clone it to a desktop with makeSecondComputer, then
 * edit, sync and compare rows, file bytes, backups and the folder's listing. One Synchronizer
 * serves every computer, so become calls forget and offers the password again to start a new
 * session. Password prompts are answered from the answers queue.
 */
#include "restorefromarchive.h"
#include "syncfolder.h"
#include "synchronizer.h"
#include "testenvironment.h"
#include "walletdatabase.h"
#include "writelimit.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QSettings>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QtTest>

// Sync through a folder, with real wallet files: two computers are two data
// folders of this process, taken up in turn, that share one sync folder.
class TestSync : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void firstSyncPublishesAndANewWalletTakesIt();
    void editsOnBothComputersConverge();
    void syncFileWithItsOwnPassword();
    void conflictedCopiesAreMergedAndMovedAway_data();
    void conflictedCopiesAreMergedAndMovedAway();
    void badSyncFilesChangeNothing_data();
    void badSyncFilesChangeNothing();
    void aFullDiskChangesNothing();
    void staleTemporaryFilesAreRemoved();
    void aVanishedFolderIsSaidAndTheNextSyncWorks();
    void conflictedCopyNames_data();
    void conflictedCopyNames();

private:
    void become(const QString& computer);
    void makeSecondComputer();
    // Replies handed, oldest first, to the Synchronizer's password prompt set up in init. An empty
    // queue gives an empty string, and the sync then reports Cancelled, as
    // syncFileWithItsOwnPassword checks.
    QStringList answers;
    Synchronizer::Result sync();
    // Holds the sync folder, the backups folder and one data folder per computer name; resetting
    // it in cleanup deletes them all.
    std::unique_ptr<QTemporaryDir> m_root;
    QString m_folder;
    // One synchronizer shared by every computer of a test, so its session state has to be reset on
    // each switch.
    std::unique_ptr<Synchronizer> m_sync;
    // Name of the computer in use; it only labels the messages logged by sync.
    QString m_computer;
};

namespace {

const QString Password = QStringLiteral("correct horse battery");
// The password the desktop re-encrypts with in syncFileWithItsOwnPassword; become accepts a wallet
// that opens with either password.
const QString OtherPassword = QStringLiteral("another staple");

WalletDatabase* db()
{
    return WalletDatabase::instance();
}

// QVERIFY and QCOMPARE only return from this helper, so a failed write is recorded as a failure
// while the calling test carries on.
void writeBytes(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QCOMPARE(file.write(bytes), bytes.size());
}

// Reads every row of the open wallet for whole-wallet comparisons. On failure it only logs the
// problem and returns all as it stands, so the comparison that follows fails rather than the test
// stopping here.
WalletRows rows()
{
    WalletRows all;
    QString problem;
    if (!db()->readRows(&all, &problem))
        qWarning() << problem;
    return all;
}

// Adds a non-folder document item under the root with one PASS field holding password, and returns
// the new item's id.
QString addEntry(const QString& name, const QString& password)
{
    const QString id = db()->addItem({}, RootItemId, name, "document", false).itemId;
    db()->saveField("PASS", password, id, {});
    return id;
}

// The live values of the fields of type on item id.
QStringList values(const QString& id, const QString& type)
{
    QStringList found;
    for (const FieldRecord& field : db()->listFields(id))
        if (field.type == type)
            found.append(field.value);
    return found;
}

// Returns the id of the first live item with that name, or an empty string when none is live.
// Tests check for emptiness to see whether an entry arrived or was deleted.
QString idNamed(const QString& name)
{
    for (const ItemRecord& item : db()->listLiveItems())
        if (item.name == name)
            return item.itemId;
    return {};
}

} // namespace

// Each test gets a new root, sync folder and backups folder. The backup setting points into the
// root, so the backups that sync makes can be counted.
void TestSync::init()
{
    m_root = std::make_unique<QTemporaryDir>();
    m_folder = m_root->filePath("Sync");
    QDir().mkpath(m_folder);
    QDir().mkpath(m_root->filePath("backups"));
    QSettings().setValue("backup/backup_path", m_root->filePath("backups"));
    // The prompt callback ignores the text it is given and pops the next queued answer.
    m_sync = std::make_unique<Synchronizer>(
        [this](const QString&) { return answers.isEmpty() ? QString() : answers.takeFirst(); });
    // Drops any answers that a previous test left unused.
    answers.clear();
    become("laptop");
    freshWallet();
    // The laptop starts from an empty wallet with Password in the sealed format, and that password
    // is offered so the first sync needs no prompt.
    db()->initialiseWallet(Password, WalletProtection::Format::Sealed);
    m_sync->offerPassword(Password);
}

void TestSync::cleanup()
{
    // The synchronizer and the database are released before the root that holds their files is
    // deleted, and XDG_DATA_HOME is unset so later code does not point into a removed folder.
    m_sync.reset();
    db()->close();
    qunsetenv("XDG_DATA_HOME");
    m_root.reset();
}

void TestSync::become(const QString& computer)
{
    // The open database is closed first, so the next open reads the other computer's folder.
    if (db())
        db()->close();
    m_computer = computer;
    // Each computer name maps to its own folder under the root, and the wallet's data folder is
    // then looked up beneath it.
    qputenv("XDG_DATA_HOME", QFile::encodeName(m_root->filePath(computer)));
    QDir().mkpath(WalletDatabase::dataFolderPath());
    QVERIFY(openWalletDatabase());
    // A wallet already on this computer must open with one of the two test passwords; a new folder
    // is still uninitialised and skips the check.
    if (!db()->isUninitialised())
        QVERIFY(db()->checkPassword(Password) || db()->checkPassword(OtherPassword));
    // Each computer is a session of its own.
    m_sync->forget();
    m_sync->offerPassword(Password);
}

Synchronizer::Result TestSync::sync()
{
    // Each sync logs any problem next to the computer's name, so the reason appears beside a
    // failing comparison.
    const Synchronizer::Result result = m_sync->sync(m_folder);
    if (!result.problem.isEmpty())
        qInfo() << "Sync on the" << m_computer << "says:" << result.problem;
    return result;
}

// The desktop takes the wallet from the folder, as a new computer does.
void TestSync::makeSecondComputer()
{
    // The laptop publishes first, so the folder holds its wallet.
    QCOMPARE(sync().outcome, Synchronizer::Result::Outcome::Published);
    become("desktop");
    freshWallet();
    // The desktop's throwaway wallet is new, so its sync reports Foreign with walletIsNew set
    // instead of merging.
    db()->initialiseWallet(QStringLiteral("throwaway"));
    const Synchronizer::Result foreign = sync();
    QCOMPARE(foreign.outcome, Synchronizer::Result::Outcome::Foreign);
    QVERIFY(foreign.walletIsNew);
    QString reason;
    // The desktop then takes the sync file itself as its wallet. That file is the laptop's wallet,
    // so it opens with Password.
    QVERIFY2(restoreFromWalletFile(SyncFolder(m_folder).syncFilePath(), &reason),
             qPrintable(reason));
    QVERIFY(db()->checkPassword(Password));
}

void TestSync::firstSyncPublishesAndANewWalletTakesIt()
{
    addEntry("PayPal", "first secret");
    const QString syncFile = SyncFolder(m_folder).syncFilePath();
    // Nothing is in the folder before the first sync.
    QVERIFY(!QFile::exists(syncFile));
    makeSecondComputer();
    // Masking with 0x0077 keeps only the group and other permission bits, and none are set on the
    // published file.
    QCOMPARE(QFile::permissions(syncFile) & 0x0077, QFileDevice::Permissions());
    QCOMPARE(values(idNamed("PayPal"), "PASS"), QStringList{"first secret"});
    // The same wallet, row for row; nothing is left in the folder but the file.
    const WalletRows desktop = rows();
    become("laptop");
    QVERIFY(rows() == desktop);
    QCOMPARE(QDir(m_folder).entryList(QDir::Files | QDir::Hidden),
             QStringList{SyncFolder::SyncFileName});

    // A wallet of its own is never replaced: Import is the way.
    become("stranger");
    freshWallet();
    // Same password as the sync file, so the refusal comes from this being another wallet, not
    // from a failed unlock.
    db()->initialiseWallet(Password);
    addEntry("Mine", "mine");
    const Synchronizer::Result foreign = sync();
    QCOMPARE(foreign.outcome, Synchronizer::Result::Outcome::Foreign);
    QVERIFY(!foreign.walletIsNew);
    QVERIFY(foreign.problem.contains("Import"));
}

void TestSync::editsOnBothComputersConverge()
{
    const QString paypal = addEntry("PayPal", "first secret");
    const QString github = addEntry("GitHub", "github secret");
    makeSecondComputer();

    // The desktop changes the password and adds an entry; the laptop, later,
    // changes the same password and deletes another entry.
    const QString field = db()->listFields(paypal).constFirst().fieldId;
    QVERIFY(db()->saveField("PASS", "desktop secret", paypal, field));
    addEntry("GitLab", "gitlab secret");
    QCOMPARE(sync().outcome, Synchronizer::Result::Outcome::Synced);
    become("laptop");
    QTest::qWait(1100); // a later second than the desktop's edit
    QVERIFY(db()->saveField("PASS", "laptop secret", paypal, field));
    QVERIFY(db()->deleteItemWithFields(github));
    // The laptop's later PASS edit wins, and the desktop's value is kept as an OLDP field;
    // received and sent count the changes moving each way.
    const Synchronizer::Result laptop = sync();
    QCOMPARE(laptop.outcome, Synchronizer::Result::Outcome::Synced);
    QVERIFY(laptop.received > 0);
    QVERIFY(laptop.sent > 0);
    // A backup is made before the session's first merge, and only then.
    const QDir backups(m_root->filePath("backups"));
    // Backups made by sync are counted by this file name pattern.
    const int safetyBackups = backups.entryList({"kvrb-*-sync.zip"}).size();
    QVERIFY(safetyBackups > 0);

    QCOMPARE(values(paypal, "PASS"), QStringList{"laptop secret"});
    QVERIFY(values(paypal, "OLDP").contains("desktop secret"));
    QVERIFY(!idNamed("GitLab").isEmpty());
    QVERIFY(!db()->isLiveItem(github));
    const WalletRows laptopRows = rows();

    become("desktop");
    QCOMPARE(sync().outcome, Synchronizer::Result::Outcome::Synced);
    // After the desktop syncs, both wallets match row for row.
    QVERIFY(rows() == laptopRows);
    // Nothing more to do on either side: neither file is written again.
    const QByteArray syncBytes = fileBytes(SyncFolder(m_folder).syncFilePath());
    const QByteArray walletBytes = fileBytes(WalletDatabase::databaseFilePath());
    // A sync with nothing new moves no changes, and the byte comparisons below show that neither
    // file is rewritten.
    const Synchronizer::Result again = sync();
    QCOMPARE(again.received + again.sent, 0);
    QCOMPARE(fileBytes(SyncFolder(m_folder).syncFilePath()), syncBytes);
    QCOMPARE(fileBytes(WalletDatabase::databaseFilePath()), walletBytes);

    // An edit made after a sync replaces the value on purpose: nothing is
    // kept as conflicting, on either computer.
    QVERIFY(db()->saveField("USER", "john", paypal, {}));
    // The desktop's session began at become, and its first merge added a backup. The sync below,
    // in the same session, leaves the count unchanged.
    const int sessionBackups = backups.entryList({"kvrb-*-sync.zip"}).size();
    QVERIFY(sessionBackups > safetyBackups);
    QCOMPARE(sync().outcome, Synchronizer::Result::Outcome::Synced);
    QCOMPARE(backups.entryList({"kvrb-*-sync.zip"}).size(), sessionBackups);
    become("laptop");
    QCOMPARE(sync().outcome, Synchronizer::Result::Outcome::Synced);
    // In the same second as the value it replaces: the base says which is newer.
    FieldRecord user;
    for (const FieldRecord& field : db()->listFields(paypal))
        if (field.type == "USER")
            user = field;
    QCOMPARE(user.value, QStringLiteral("john"));
    // This replaces the john value just received. Both edits can fall in the same second, so the
    // timestamps alone cannot order them.
    QVERIFY(db()->saveField("USER", "john.smith", paypal, user.fieldId));
    QCOMPARE(sync().outcome, Synchronizer::Result::Outcome::Synced);
    become("desktop");
    QCOMPARE(sync().outcome, Synchronizer::Result::Outcome::Synced);
    QCOMPARE(values(paypal, "USER"), QStringList{"john.smith"});
    // No CONF field means the later edit was taken as a replacement and not kept as a conflict.
    QVERIFY(values(paypal, "CONF").isEmpty());
}

void TestSync::syncFileWithItsOwnPassword()
{
    addEntry("PayPal", "first secret");
    makeSecondComputer();
    // The desktop gives its wallet (and so the sync file, from its next
    // publication) another password and the original format.
    QVERIFY(db()->reencryptAll(OtherPassword, WalletProtection::Format::Argon2id));
    // The synchronizer is told the new password before it publishes.
    m_sync->offerPassword(OtherPassword);
    // With the old sync file removed, the next sync publishes the re-encrypted desktop wallet as a
    // new file.
    QFile::remove(SyncFolder(m_folder).syncFilePath());
    QCOMPARE(sync().outcome, Synchronizer::Result::Outcome::Published);
    addEntry("Desktop only", "desktop");
    QCOMPARE(sync().outcome, Synchronizer::Result::Outcome::Synced);

    become("laptop");
    const QByteArray syncBytes = fileBytes(SyncFolder(m_folder).syncFilePath());
    const QByteArray walletBytes = fileBytes(WalletDatabase::databaseFilePath());
    // Cancelled, or three wrong answers: nothing changes.
    QCOMPARE(sync().outcome, Synchronizer::Result::Outcome::Cancelled);
    answers = QStringList{"wrong", "wrong again", "still wrong"};
    QCOMPARE(sync().outcome, Synchronizer::Result::Outcome::Failed);
    QCOMPARE(fileBytes(SyncFolder(m_folder).syncFilePath()), syncBytes);
    QCOMPARE(fileBytes(WalletDatabase::databaseFilePath()), walletBytes);

    addEntry("Laptop only", "laptop");
    // A wrong first answer is followed by the right one in the same sync, so a wrong answer leads
    // to another prompt. The laptop's entry goes out and the desktop's comes in.
    answers = QStringList{"wrong", OtherPassword};
    QCOMPARE(sync().outcome, Synchronizer::Result::Outcome::Synced);
    QVERIFY(!idNamed("Desktop only").isEmpty());
    // Asked once: the next sync of the session asks nothing.
    QVERIFY(answers.isEmpty());
    QCOMPARE(sync().outcome, Synchronizer::Result::Outcome::Synced);
    // Each file keeps its own protection and password, every value opening.
    const CipherRows laptop = cipherRowsOpenedBy(Password);
    QCOMPARE(laptop.opened, laptop.total);
    become("desktop");
    // become offers only Password, so the desktop's new session must be given OtherPassword.
    m_sync->offerPassword(OtherPassword);
    QCOMPARE(sync().outcome, Synchronizer::Result::Outcome::Synced);
    QVERIFY(!idNamed("Laptop only").isEmpty());
    // Merging leaves the desktop wallet in the Argon2id format.
    QCOMPARE(db()->protection().format(), WalletProtection::Format::Argon2id);
    const CipherRows desktop = cipherRowsOpenedBy(OtherPassword);
    QCOMPARE(desktop.opened, desktop.total);
}

void TestSync::conflictedCopiesAreMergedAndMovedAway_data()
{
    // Three naming styles that file-syncing services give a conflicted copy of the sync file.
    QTest::addColumn<QString>("copyName");
    QTest::newRow("Syncthing") << "kelvaron-sync.sync-conflict-20261213-101010-ABCDEFG.dat";
    QTest::newRow("Nextcloud") << "kelvaron-sync (conflicted copy 2026-12-13 101010).dat";
    QTest::newRow("Dropbox") << "kelvaron-sync (Desktop's conflicted copy 2026-12-13).dat";
}

void TestSync::conflictedCopiesAreMergedAndMovedAway()
{
    QFETCH(QString, copyName);
    addEntry("PayPal", "first secret");
    makeSecondComputer();
    // The desktop's sync file is left as a conflicted copy beside the
    // laptop's, as the service does when both wrote at once.
    addEntry("From the conflicted copy", "copy");
    QCOMPARE(sync().outcome, Synchronizer::Result::Outcome::Synced);
    const QString syncFile = SyncFolder(m_folder).syncFilePath();
    const QByteArray desktopBytes = fileBytes(syncFile);
    become("laptop");
    // The laptop removes the sync file and publishes its own, so the desktop's bytes, written
    // beside it as a conflicted copy, hold an entry the laptop lacks.
    QFile::remove(syncFile);
    QCOMPARE(sync().outcome, Synchronizer::Result::Outcome::Published);
    writeBytes(QDir(m_folder).filePath(copyName), desktopBytes);
    // A half-written copy beside it is named and left alone.
    const QString broken = QDir(m_folder).filePath("kelvaron-sync.sync-conflict-broken.dat");
    writeBytes(broken, desktopBytes.left(desktopBytes.size() / 2));

    const Synchronizer::Result result = sync();
    QCOMPARE(result.outcome, Synchronizer::Result::Outcome::Synced);
    // One copy is merged. Its entry arrives, and the file moves from the sync folder into the
    // backups folder under the same name; the half copy keeps its bytes.
    QCOMPARE(result.copiesMerged, 1);
    QCOMPARE(result.copiesLeft, QStringList{broken});
    QVERIFY(!idNamed("From the conflicted copy").isEmpty());
    QVERIFY(!QFile::exists(QDir(m_folder).filePath(copyName)));
    QVERIFY(QFile::exists(QDir(m_root->filePath("backups")).filePath(copyName)));
    QCOMPARE(fileBytes(broken), desktopBytes.left(desktopBytes.size() / 2));
}

void TestSync::badSyncFilesChangeNothing_data()
{
    // Each row damages the sync file one way and gives a phrase that the problem text must
    // contain.
    QTest::addColumn<QString>("damage");
    QTest::addColumn<QString>("said");
    QTest::newRow("half written") << "half"
                                  << "damaged";
    QTest::newRow("not a wallet") << "text"
                                  << "not a Kelvaron wallet";
    QTest::newRow("damaged page") << "garbage"
                                  << "damaged";
    QTest::newRow("changed outside Kelvaron") << "tampered"
                                              << "changed outside Kelvaron";
    QTest::newRow("another wallet") << "foreign"
                                    << "another wallet";
    QTest::newRow("a folder, not a file") << "folder"
                                          << "cannot be read";
}

void TestSync::badSyncFilesChangeNothing()
{
    QFETCH(QString, damage);
    QFETCH(QString, said);
    addEntry("PayPal", "first secret");
    QCOMPARE(sync().outcome, Synchronizer::Result::Outcome::Published);
    const QString syncFile = SyncFolder(m_folder).syncFilePath();
    const QByteArray good = fileBytes(syncFile);
    if (damage == "half") {
        // Truncates the published file to half its size.
        writeBytes(syncFile, good.left(good.size() / 2));
    } else if (damage == "text") {
        writeBytes(syncFile, "these are not the droids\n");
    } else if (damage == "garbage") {
        // Overwrites bytes from offset 4096 up to 8192 or the end of the file, whichever comes
        // first, and leaves the first 4096 bytes as they were.
        QByteArray bytes = good;
        for (int i = 4096; i < qMin(bytes.size(), 8192); ++i)
            bytes[i] = char(0xA5);
        writeBytes(syncFile, bytes);
    } else if (damage == "tampered") {
        {
            // Opens the sync file as a plain SQLite database under its own connection name and
            // moves every non-root item directly under the root, without going through the wallet
            // code.
            QSqlDatabase other = QSqlDatabase::addDatabase("QSQLITE", "tamper");
            other.setDatabaseName(syncFile);
            QVERIFY(other.open());
            QSqlQuery(other).exec("UPDATE kelvaron_items SET parent_id='__ROOT__' WHERE "
                                  "item_id<>'__ROOT__'");
            other.close();
        }
        // The connection is removed only after the QSqlDatabase handle has gone out of scope at
        // the closing brace, which is the order Qt requires.
        QSqlDatabase::removeDatabase("tamper");
    } else if (damage == "foreign") {
        // A third data folder makes a different wallet with the same password, and its database
        // file is copied over the sync file.
        become("stranger");
        freshWallet();
        db()->initialiseWallet(Password);
        addEntry("Stranger's", "x");
        QFile::remove(syncFile);
        QVERIFY(QFile::copy(WalletDatabase::databaseFilePath(), syncFile));
        become("laptop");
    } else {
        // A directory takes the sync file's name.
        QFile::remove(syncFile);
        QDir().mkpath(syncFile);
    }
    const QByteArray syncBytes = fileBytes(syncFile);
    const QByteArray walletBytes = fileBytes(WalletDatabase::databaseFilePath());
    const Synchronizer::Result result = sync();
    // Depending on the damage, the outcome is Failed or Foreign; either way the sync file and the
    // wallet must keep every byte.
    QVERIFY(result.outcome == Synchronizer::Result::Outcome::Failed ||
            result.outcome == Synchronizer::Result::Outcome::Foreign);
    QVERIFY2(result.problem.contains(said), qPrintable(result.problem));
    QCOMPARE(fileBytes(syncFile), syncBytes);
    QCOMPARE(fileBytes(WalletDatabase::databaseFilePath()), walletBytes);
    // Nothing is left behind in either folder.
    QCOMPARE(QDir(WalletDatabase::dataFolderPath())
                 .entryList({".sync-work-*"}, QDir::Hidden | QDir::Files),
             QStringList());
    // Only the sync file should remain, or nothing when that name is a directory, because the
    // Files filter leaves directories out.
    QCOMPARE(QDir(m_folder).entryList(QDir::Files | QDir::Hidden).size(),
             damage == "folder" ? 0 : 1);
}

void TestSync::aFullDiskChangesNothing()
{
    addEntry("PayPal", "first secret");
    makeSecondComputer();
    addEntry("Desktop", "desktop");
    QCOMPARE(sync().outcome, Synchronizer::Result::Outcome::Synced);
    become("laptop");
    QCOMPARE(sync().outcome, Synchronizer::Result::Outcome::Synced);
    become("desktop");
    addEntry("Desktop 2", "desktop");
    QCOMPARE(sync().outcome, Synchronizer::Result::Outcome::Synced);
    become("laptop");
    QCOMPARE(sync().outcome, Synchronizer::Result::Outcome::Synced);
    become("desktop");
    addEntry("Desktop 3", "desktop");
    QCOMPARE(sync().outcome, Synchronizer::Result::Outcome::Synced);
    become("laptop");
    // Forty entries with 200-character passwords make the laptop's merged copy larger than the
    // current sync file.
    for (int i = 0; i < 40; ++i)
        addEntry(QStringLiteral("Laptop %1").arg(i), QString(200, QChar('x')));
    const QString syncFile = SyncFolder(m_folder).syncFilePath();
    const QByteArray syncBytes = fileBytes(syncFile);
    const QByteArray walletBytes = fileBytes(WalletDatabase::databaseFilePath());
    Synchronizer::Result result;
    {
        // No file may grow past the sync file's size: the merged copy,
        // larger than it, cannot be written.
        WriteLimit limit(rlim_t(syncBytes.size()));
        result = sync();
    }
    QCOMPARE(result.outcome, Synchronizer::Result::Outcome::Failed);
    QVERIFY(!result.problem.isEmpty());
    // The failed write leaves the sync file, the wallet and the folder's listing unchanged, with
    // no temporary file left behind.
    QCOMPARE(fileBytes(syncFile), syncBytes);
    QCOMPARE(fileBytes(WalletDatabase::databaseFilePath()), walletBytes);
    QCOMPARE(QDir(m_folder).entryList(QDir::Files | QDir::Hidden),
             QStringList{SyncFolder::SyncFileName});
    // With room again, the next sync does it all.
    QCOMPARE(sync().outcome, Synchronizer::Result::Outcome::Synced);
    // Desktop 3 arriving shows that the retry merged the desktop edit the limited sync could not.
    QVERIFY(!idNamed("Desktop 3").isEmpty());
}

void TestSync::staleTemporaryFilesAreRemoved()
{
    // A day-old temporary file of a killed publication goes; a fresh one,
    // perhaps being written by another computer, stays.
    const QString stale = QDir(m_folder).filePath(".kelvaron-sync-abcdef.tmp");
    const QString fresh = QDir(m_folder).filePath(".kelvaron-sync-ghijkl.tmp");
    writeBytes(stale, "half");
    writeBytes(fresh, "half");
    QFile file(stale);
    QVERIFY(file.open(QIODevice::ReadWrite));
    // Setting the modification time two days back makes this file old enough to count as stale;
    // the other keeps the current time.
    QVERIFY(file.setFileTime(QDateTime::currentDateTime().addDays(-2),
                             QFileDevice::FileModificationTime));
    file.close();
    // The cleanup happens as part of an ordinary publishing sync.
    QCOMPARE(sync().outcome, Synchronizer::Result::Outcome::Published);
    QVERIFY(!QFile::exists(stale));
    QVERIFY(QFile::exists(fresh));
}

void TestSync::aVanishedFolderIsSaidAndTheNextSyncWorks()
{
    QVERIFY(QDir(m_folder).removeRecursively());
    const QByteArray walletBytes = fileBytes(WalletDatabase::databaseFilePath());
    const Synchronizer::Result result = sync();
    QCOMPARE(result.outcome, Synchronizer::Result::Outcome::Failed);
    QVERIFY(result.problem.contains("is not there"));
    QCOMPARE(fileBytes(WalletDatabase::databaseFilePath()), walletBytes);
    // The failed sync does not create the folder again.
    QVERIFY(!QFile::exists(m_folder));
    QDir().mkpath(m_folder);
    // Once the folder exists again, the same session publishes with no further setup.
    QCOMPARE(sync().outcome, Synchronizer::Result::Outcome::Published);
}

void TestSync::conflictedCopyNames_data()
{
    // Only names built from the sync file's base name, a known conflict pattern and the .dat
    // extension count as copies. The sync file itself, the temporary file, other base names and
    // other extensions do not.
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("conflicted");
    QTest::newRow("Syncthing") << "kelvaron-sync.sync-conflict-20261213-101010-ABCDEFG.dat" << true;
    QTest::newRow("Nextcloud") << "kelvaron-sync (conflicted copy 2026-12-13 101010).dat" << true;
    QTest::newRow("Dropbox") << "kelvaron-sync (Jane's conflicted copy 2026-12-13).dat" << true;
    QTest::newRow("the sync file") << "kelvaron-sync.dat" << false;
    QTest::newRow("our temporary file") << ".kelvaron-sync-a1b2c3.tmp" << false;
    QTest::newRow("another program's") << "notes (conflicted copy 2026-12-13).dat" << false;
    QTest::newRow("another extension") << "kelvaron-sync.sync-conflict-1.zip" << false;
}

void TestSync::conflictedCopyNames()
{
    QFETCH(QString, name);
    QFETCH(bool, conflicted);
    // The check works on the name alone, so no folder or wallet is needed.
    QCOMPARE(SyncFolder::isConflictedCopy(name), conflicted);
}

KELVARON_TEST_MAIN(TestSync)
#include "tst_sync.moc"
