#include "restorefromarchive.h"
#include "syncfolder.h"
#include "synchronizer.h"
#include "testenvironment.h"
#include "walletdatabase.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileSystemWatcher>
#include <QProcess>
#include <QSettings>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QtTest>

// Two computers sync one wallet through a real file-sync service: two
// Syncthing instances on loopback only, each with its own home and folder.
// Where Syncthing is not installed, the folder is carried by hand instead.
class TestSyncthing : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void twoComputersConverge();

private:
    void become(const QString& computer);
    Synchronizer::Result sync(const QString& folder);
    // Syncs; a sync that met the service writing the folder at that moment
    // changed nothing and is made again once the folders agree, as the
    // program's next sync would.
    void syncThroughService(const QString& folder);
    // Waits until the service has made both folders hold the same wallet
    // files (by hand: copies them across, as a service would).
    void carry(const QString& from, const QString& to);
    // Waits until the two folders hold the same wallet files, byte for byte.
    bool waitForSameFolders();
    WalletRows rows();
    QString idNamed(const QString& name);

    QTemporaryDir m_root;
    QString m_a;
    QString m_b;
    QList<QProcess*> m_services;
    Synchronizer m_sync{[](const QString&) { return QString(); }};
};

namespace {

const QString Password = QStringLiteral("correct horse battery");
const QString Script = QStringLiteral(KELVARON_TEST_DATA "/syncthing_pair.py");

WalletDatabase* db()
{
    return WalletDatabase::instance();
}

// The wallet files of a folder, by name, with their bytes.
QMap<QString, QByteArray> walletFiles(const QString& folder)
{
    QMap<QString, QByteArray> files;
    for (const QString& name : QDir(folder).entryList(QDir::Files, QDir::Name))
        if (name == SyncFolder::SyncFileName || SyncFolder::isConflictedCopy(name))
            files.insert(name, fileBytes(QDir(folder).filePath(name)));
    return files;
}

void addEntry(const QString& name)
{
    const QString id = db()->addItem({}, RootItemId, name, "document", false).itemId;
    db()->saveField("PASS", name + " secret", id, {});
}

} // namespace

void TestSyncthing::initTestCase()
{
    m_a = m_root.filePath("A");
    m_b = m_root.filePath("B");
    QDir().mkpath(m_a);
    QDir().mkpath(m_b);
    QDir().mkpath(m_root.filePath("backups"));
    QSettings().setValue("backup/backup_path", m_root.filePath("backups"));
    if (QStandardPaths::findExecutable("syncthing").isEmpty()) {
        qInfo("Syncthing is not installed: the folders are carried by hand");
        return;
    }
    QCOMPARE(QProcess::execute("/usr/bin/python3", {Script, m_root.filePath("homes"), m_a, m_b}),
             0);
    for (const char* home : {"a", "b"}) {
        auto* service = new QProcess(this);
        service->setProcessChannelMode(QProcess::ForwardedErrorChannel);
        service->setStandardOutputFile(m_root.filePath(QStringLiteral("%1.log").arg(home)));
        service->start("syncthing", {"serve", "--home=" + m_root.filePath("homes/" + QString(home)),
                                     "--no-browser", "--no-restart", "--no-upgrade"});
        QVERIFY(service->waitForStarted());
        m_services.append(service);
    }
}

void TestSyncthing::cleanupTestCase()
{
    for (QProcess* service : m_services) {
        service->terminate();
        service->waitForFinished(10000);
    }
    if (db())
        db()->close();
}

void TestSyncthing::become(const QString& computer)
{
    if (db())
        db()->close();
    qputenv("XDG_DATA_HOME", QFile::encodeName(m_root.filePath(computer)));
    QDir().mkpath(WalletDatabase::dataFolderPath());
    QVERIFY(openWalletDatabase());
    if (!db()->isUninitialised())
        QVERIFY(db()->checkPassword(Password));
    m_sync.forget();
    m_sync.offerPassword(Password);
}

Synchronizer::Result TestSyncthing::sync(const QString& folder)
{
    const Synchronizer::Result result = m_sync.sync(folder);
    if (!result.problem.isEmpty())
        qWarning() << result.problem;
    return result;
}

WalletRows TestSyncthing::rows()
{
    WalletRows all;
    QString problem;
    db()->readRows(&all, &problem);
    return all;
}

QString TestSyncthing::idNamed(const QString& name)
{
    for (const ItemRecord& item : db()->listLiveItems())
        if (item.name == name)
            return item.itemId;
    return {};
}

void TestSyncthing::syncThroughService(const QString& folder)
{
    for (int attempt = 0; attempt < 5; ++attempt) {
        const Synchronizer::Result result = sync(folder);
        if (result.outcome == Synchronizer::Result::Outcome::Synced)
            return;
        QVERIFY2(result.problem.contains("changed during the sync"), qPrintable(result.problem));
        QVERIFY(waitForSameFolders());
    }
    QFAIL("the folder never held still for a sync");
}

bool TestSyncthing::waitForSameFolders()
{
    QFileSystemWatcher watcher({m_a, m_b});
    QSignalSpy changed(&watcher, &QFileSystemWatcher::directoryChanged);
    const QDeadlineTimer deadline(120000);
    while (walletFiles(m_a) != walletFiles(m_b) || walletFiles(m_a).isEmpty()) {
        if (deadline.hasExpired())
            return false;
        // Woken by the next change of either folder (Syncthing renames its
        // finished file into place).
        changed.wait(int(qMax<qint64>(1, deadline.remainingTime())));
    }
    return true;
}

void TestSyncthing::carry(const QString& from, const QString& to)
{
    if (m_services.isEmpty()) {
        const QMap<QString, QByteArray> files = walletFiles(from);
        for (auto file = files.cbegin(); file != files.cend(); ++file) {
            QFile target(QDir(to).filePath(file.key()));
            QVERIFY(target.open(QIODevice::WriteOnly | QIODevice::Truncate));
            target.write(file.value());
        }
        for (const QString& name : walletFiles(to).keys())
            if (!files.contains(name))
                QFile::remove(QDir(to).filePath(name));
    }
    QVERIFY2(waitForSameFolders(), "the folders did not come to hold the same files");
}

void TestSyncthing::twoComputersConverge()
{
    // The laptop makes the wallet and writes it into its folder.
    become("laptop");
    freshWallet();
    db()->initialiseWallet(Password, WalletProtection::Format::Sealed);
    addEntry("PayPal");
    QCOMPARE(sync(m_a).outcome, Synchronizer::Result::Outcome::Published);
    carry(m_a, m_b);

    // The desktop takes it from its own folder.
    become("desktop");
    freshWallet();
    db()->initialiseWallet(QStringLiteral("throwaway"));
    QString reason;
    QVERIFY2(restoreFromWalletFile(SyncFolder(m_b).syncFilePath(), &reason), qPrintable(reason));
    QVERIFY(db()->checkPassword(Password));

    // Each changes the wallet; the changes cross, one sync at a time.
    addEntry("From the desktop");
    syncThroughService(m_b);
    carry(m_b, m_a);
    become("laptop");
    addEntry("From the laptop");
    syncThroughService(m_a);
    QVERIFY(!idNamed("From the desktop").isEmpty());
    carry(m_a, m_b);
    become("desktop");
    syncThroughService(m_b);
    QVERIFY(!idNamed("From the laptop").isEmpty());
    const WalletRows desktop = rows();
    become("laptop");
    QVERIFY(rows() == desktop);

    // Both write their folder at once: the service keeps one file and a
    // conflicted copy of the other, and the next syncs take both in.
    addEntry("At once on the laptop");
    syncThroughService(m_a);
    become("desktop");
    addEntry("At once on the desktop");
    // The laptop's file may be arriving: then this sync waits for it.
    syncThroughService(m_b);
    if (m_services.isEmpty()) {
        // By hand, as Syncthing would: the desktop's file becomes a
        // conflicted copy beside the laptop's.
        QVERIFY(QFile::copy(SyncFolder(m_b).syncFilePath(),
                            QDir(m_a).filePath("kelvaron-sync.sync-conflict-20261213-120000-"
                                               "DESKTOP.dat")));
        carry(m_a, m_b);
    } else {
        QVERIFY(waitForSameFolders());
    }
    for (int round = 0; round < 3; ++round) {
        become("laptop");
        syncThroughService(m_a);
        carry(m_a, m_b);
        become("desktop");
        syncThroughService(m_b);
        carry(m_b, m_a);
    }
    const WalletRows last = rows();
    QVERIFY(!idNamed("At once on the laptop").isEmpty());
    QVERIFY(!idNamed("At once on the desktop").isEmpty());
    become("laptop");
    QVERIFY(rows() == last);
    // Every conflicted copy was merged and moved out of both folders.
    QCOMPARE(walletFiles(m_a).keys(), QStringList{SyncFolder::SyncFileName});
}

KELVARON_TEST_MAIN(TestSyncthing)
#include "tst_syncthing.moc"
