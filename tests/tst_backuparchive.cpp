/*
 * Tests backup archives: the kvrb-stamp-kind.zip name and its parser, the local timestamp, and
 * that makeBackupArchive writes one deflated zip holding the wallet file into the folder named by
 * backup/backup_path. Further cases check that a full disk leaves neither an archive nor a partial
 * file, that backups made in one second get distinct names and owner-only permissions, that stale
 * .part leftovers are removed, and that links at candidate names are neither followed nor
 * replaced. init points the setting at a private folder, empties it and makes a fresh wallet.
 */
#include "backuparchive.h"
#include "testenvironment.h"
#include "unzip.h"
#include "walletdatabase.h"
#include "writelimit.h"
#include "ziptestfiles.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QSet>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>
#include <sys/stat.h>
#include <zlib.h>

class TestBackupArchive : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void names_data();
    void names();
    void otherNamesAreNotBackups_data();
    void otherNamesAreNotBackups();
    void timestampIsLocalTime();
    void backupHoldsTheWalletFile();
    void noFolderOrNoWalletWritesNothing();
    void writeErrorIsReported();
    void backupIsCompleteOrAbsent_data();
    void backupIsCompleteOrAbsent();
    void backupsOfOneSecondArePrivateAndDistinct();
    void staleLeftoversAreRemoved();
    void linksAtTheNamesAreLeftAlone();

private:
    // One folder serves the whole run; init empties it before each test.
    QTemporaryDir m_folder;
};

void TestBackupArchive::init()
{
    // Hidden files go too, so a partial archive from an earlier test cannot sway a later one.
    QSettings().setValue("backup/backup_path", m_folder.path());
    for (const QString& file :
         QDir(m_folder.path()).entryList(QDir::Files | QDir::Hidden | QDir::System))
        QFile::remove(m_folder.filePath(file));
    freshWallet("pw");
}

void TestBackupArchive::names_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("name");
    QTest::newRow("manual") << int(BackupManual) << "kvrb-20260305-091507-manual.zip";
    QTest::newRow("before a restore")
        << int(BackupBeforeRestore) << "kvrb-20260305-091507-restore.zip";
    QTest::newRow("before a sync") << int(BackupBeforeSync) << "kvrb-20260305-091507-sync.zip";
}

void TestBackupArchive::names()
{
    QFETCH(int, kind);
    QFETCH(QString, name);
    QCOMPARE(backupArchiveName(BackupKind(kind), "20260305-091507"), name);
    // Read back: its kind and the moment it was made, a number or not.
    for (const QString& made : {name, backupArchiveName(BackupKind(kind), "20260305-091507", 3)}) {
        BackupKind read = BackupManual;
        QDateTime when;
        QVERIFY(parseBackupArchiveName(made, &read, &when));
        QCOMPARE(int(read), kind);
        QCOMPARE(when, QDateTime(QDate(2026, 3, 5), QTime(9, 15, 7)));
    }
}

void TestBackupArchive::otherNamesAreNotBackups_data()
{
    QTest::addColumn<QString>("name");
    QTest::newRow("no kind") << "kvrb-20260305-091507.zip";
    QTest::newRow("another kind") << "kvrb-20260305-091507-other.zip";
    QTest::newRow("no time") << "kvrb-2026-manual.zip";
    // Month 13 and day 99 make no valid date, so the parse fails.
    QTest::newRow("a date that is not one") << "kvrb-20261399-091507-manual.zip";
    // The leading dot marks a partial archive, which never counts as a backup.
    QTest::newRow("a partial archive") << ".kvrb-20260305-091507-manual.zip";
}

void TestBackupArchive::otherNamesAreNotBackups()
{
    QFETCH(QString, name);
    BackupKind kind = BackupManual;
    QDateTime made;
    QVERIFY(!parseBackupArchiveName(name, &kind, &made));
}

void TestBackupArchive::timestampIsLocalTime()
{
    const QString stamp = backupTimestamp();
    QVERIFY(QRegularExpression("^\\d{8}-\\d{6}$").match(stamp).hasMatch());
    const QDateTime parsed = QDateTime::fromString(stamp, "yyyyMMdd-HHmmss");
    // Parsed back as local time the stamp must lie within 5 seconds of now, which a stamp in
    // another time zone would miss.
    QVERIFY(qAbs(parsed.secsTo(QDateTime::currentDateTime())) < 5);
}

void TestBackupArchive::backupHoldsTheWalletFile()
{
    QVERIFY(!makeBackupArchive(BackupManual).isEmpty());
    const QStringList archives = QDir(m_folder.path()).entryList({"kvrb-*-manual.zip"});
    QCOMPARE(archives.size(), 1);
    const QString archive = m_folder.filePath(archives.first());
    UnZip unzip;
    QCOMPARE(unzip.openArchive(archive), UnZip::Ok);
    QCOMPARE(unzip.fileList(), QStringList("kelvaron.dat"));
    QBuffer out;
    out.open(QIODevice::WriteOnly);
    QCOMPARE(unzip.extractFile("kelvaron.dat", &out), UnZip::Ok);
    const QByteArray wallet = readFile(WalletDatabase::databaseFilePath());
    QCOMPARE(out.data(), wallet);
    const QByteArray bytes = readFile(archive);
    // Reads the first local file header directly: the CRC-32 at offset 14 must equal zlib's CRC of
    // the wallet bytes, and the method at offset 8 must be 8, deflate.
    QCOMPARE(le32(bytes, 14), quint32(crc32(0, reinterpret_cast<const Bytef*>(wallet.constData()),
                                            uInt(wallet.size()))));
    QCOMPARE(le16(bytes, 8), quint16(8)); // deflated
    // When the unzip tool is installed it also tests the archive, as a reader independent of the
    // code under test.
    if (!QStandardPaths::findExecutable("unzip").isEmpty())
        QCOMPARE(QProcess::execute("unzip", {"-t", "-qq", archive}), 0);
}

void TestBackupArchive::noFolderOrNoWalletWritesNothing()
{
    // With no folder set, or with the wallet closed and its file removed, nothing is written and
    // an empty path comes back.
    QSettings().remove("backup/backup_path");
    QVERIFY(makeBackupArchive(BackupManual).isEmpty());
    QSettings().setValue("backup/backup_path", m_folder.path());
    WalletDatabase::instance()->close();
    QFile::remove(WalletDatabase::databaseFilePath());
    QVERIFY(makeBackupArchive(BackupManual).isEmpty());
    QVERIFY(QDir(m_folder.path()).entryList(QDir::Files).isEmpty());
}

void TestBackupArchive::writeErrorIsReported()
{
    // The result is a string: an error text or SUCCESS.
    QCOMPARE(zipFileToArchive("/nonexistent-folder/a.zip", WalletDatabase::databaseFilePath()),
             QStringLiteral("Error: Unable to create or open file."));
    QCOMPARE(zipFileToArchive(m_folder.filePath("b.zip"), "/nonexistent-file"),
             QStringLiteral("Error: File or directory does not exist."));
    QCOMPARE(zipFileToArchive(m_folder.filePath("c.zip"), WalletDatabase::databaseFilePath()),
             QStringLiteral("SUCCESS"));
}

void TestBackupArchive::backupIsCompleteOrAbsent_data()
{
    // How many bytes of the archive the disk takes before it is full: the
    // local header, the middle of the data, or all but the end record.
    QTest::addColumn<QString>("fullAt");
    QTest::newRow("local header") << "header";
    QTest::newRow("midway through the data") << "data";
    QTest::newRow("end record") << "end";
}

void TestBackupArchive::backupIsCompleteOrAbsent()
{
    QFETCH(QString, fullAt);
    const QString complete = makeBackupArchive(BackupManual);
    QVERIFY(!complete.isEmpty());
    const qint64 size = QFileInfo(complete).size();
    QVERIFY(QFile::remove(complete));
    // A complete archive's size sets the limits: 10 bytes ends inside the local header, half the
    // size inside the data, size minus 10 inside the end record; for 1000 bytes, 10, 500 and 990.
    const qint64 limit = fullAt == QLatin1String("header") ? 10
                         : fullAt == QLatin1String("data") ? size / 2
                                                           : size - 10;
    QString written;
    {
        // The braces end the WriteLimit before the checks.
        const WriteLimit full(limit);
        written = makeBackupArchive(BackupManual);
    }
    QVERIFY2(written.isEmpty(), qPrintable(written));
    // Nothing under a backup's name, and no partial file left behind.
    QCOMPARE(QDir(m_folder.path()).entryList(QDir::Files | QDir::Hidden), QStringList());
}

void TestBackupArchive::backupsOfOneSecondArePrivateAndDistinct()
{
    // Under umask 022 a new file would be readable by group and others; the archives must still be
    // readable and writable by the owner only.
    const mode_t oldMask = ::umask(022);
    QStringList archives;
    // Three backups of one kind made back to back normally share a second, yet all three paths
    // must differ.
    for (int i = 0; i < 3; ++i)
        archives.append(makeBackupArchive(BackupBeforeRestore));
    ::umask(oldMask);
    QCOMPARE(QSet<QString>(archives.begin(), archives.end()).size(), 3);
    for (const QString& archive : archives) {
        QVERIFY(QFileInfo(archive).fileName().startsWith("kvrb-"));
        // For a file the current user owns, the user bits equal the owner bits, so this is mode
        // 0600.
        QCOMPARE(QFile::permissions(archive), QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                                  QFileDevice::ReadUser | QFileDevice::WriteUser);
        UnZip unzip;
        QCOMPARE(unzip.openArchive(archive), UnZip::Ok);
    }
}

void TestBackupArchive::staleLeftoversAreRemoved()
{
    // Two partial files, one last changed an hour before the start and one a minute after it, as
    // if still being written: only the older goes, and a finished backup stays.
    const QString stale = m_folder.filePath(".kvrb-AbCdEf.part");
    const QString running = m_folder.filePath(".kvrb-GhIjKl.part");
    const QString backup = m_folder.filePath("kvrb-20200101-000000-manual.zip");
    for (const QString& path : {stale, running, backup}) {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
    }
    const QDateTime startedAt = QDateTime::currentDateTime();
    QFile old(stale);
    QVERIFY(old.open(QIODevice::ReadWrite));
    QVERIFY(old.setFileTime(startedAt.addSecs(-3600), QFileDevice::FileModificationTime));
    old.close();
    QFile recent(running);
    QVERIFY(recent.open(QIODevice::ReadWrite));
    // Setting a file time needs the file open, hence ReadWrite.
    QVERIFY(recent.setFileTime(startedAt.addSecs(60), QFileDevice::FileModificationTime));
    recent.close();
    removeStaleBackupLeftovers(startedAt);
    QVERIFY(!QFile::exists(stale));
    QVERIFY(QFile::exists(running));
    QVERIFY(QFile::exists(backup));
}

void TestBackupArchive::linksAtTheNamesAreLeftAlone()
{
    // In a backup folder that someone else can write, links stand at every
    // name the backup may take in the next seconds: one to a file of the
    // user, one dangling. None is followed or replaced.
    QTemporaryDir elsewhere;
    const QString precious = elsewhere.filePath("precious");
    {
        QFile file(precious);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("the user's own file");
    }
    const QDateTime now = QDateTime::currentDateTime();
    QHash<QString, QString> links;
    // Names for the next five seconds with numbers 1 to 3, fifteen links in all; number 1 dangles,
    // 2 and 3 point at the user's file.
    for (int second = 0; second < 5; ++second)
        for (int number = 1; number <= 3; ++number) {
            const QString link = m_folder.filePath(backupArchiveName(
                BackupManual, now.addSecs(second).toString("yyyyMMdd-HHmmss"), number));
            const QString target = number == 1 ? elsewhere.filePath("missing") : precious;
            QVERIFY(QFile::link(target, link));
            links.insert(link, target);
        }
    const QString archive = makeBackupArchive(BackupManual);
    QVERIFY(!archive.isEmpty());
    // The archive took a name no link stood at, is a regular file, and opens and verifies as a
    // zip.
    QVERIFY(!links.contains(archive));
    QVERIFY(!QFileInfo(archive).isSymLink());
    UnZip unzip;
    QCOMPARE(unzip.openArchive(archive), UnZip::Ok);
    QCOMPARE(unzip.verifyArchive(), UnZip::Ok);
    QFile file(precious);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), QByteArray("the user's own file"));
    // Following the dangling link would have created the missing file.
    QVERIFY(!QFile::exists(elsewhere.filePath("missing")));
    for (auto link = links.cbegin(); link != links.cend(); ++link) {
        QVERIFY(QFileInfo(link.key()).isSymLink());
        // Each link is still there and points where it did; it is then removed so the next test
        // starts empty.
        QCOMPARE(QFileInfo(link.key()).symLinkTarget(), link.value());
        QFile::remove(link.key());
    }
    // Nothing partial is left either.
    QCOMPARE(QDir(m_folder.path()).entryList({".kvrb-*"}, QDir::Files | QDir::Hidden),
             QStringList());
}

KELVARON_TEST_MAIN(TestBackupArchive)
#include "tst_backuparchive.moc"
