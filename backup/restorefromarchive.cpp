#include "restorefromarchive.h"

#include "backuparchive.h"
#include "filesafety.h"
#include "leftovers.h"
#include "rollbackguard.h"
#include "unzip.h"
#include "walletdatabase.h"
#include "walletfile.h"

#include <cstdio>
#include <QCoreApplication>
#include <QDebug>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QSet>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QStorageInfo>
#include <QTemporaryDir>

namespace {

const QString WalletFileName = QStringLiteral("kelvaron.dat");
const QString IconPackPrefix = QStringLiteral("icons/");
const QString StagingPrefix = QStringLiteral(".restore-");
// What an archive may hold before anything of it is written.
constexpr int MaxEntries = 1000;
constexpr qint64 MaxDeclaredBytes = qint64(1) << 30;

// Checks what the central directory declares, before anything is unpacked:
// how many entries and bytes, against the free space of the data folder, no
// symbolic link, no name outside the folder, and a wallet among them. The
// entries to unpack (the wallet and the icon pack) go to wanted; anything
// else is left in the archive. Returns why the archive is refused, or "".
QString checkEntries(const QList<UnZip::EntryInfo>& entries, QStringList* wanted)
{
    if (entries.size() > MaxEntries)
        return QCoreApplication::translate("", "the archive holds more than 1,000 entries");
    qint64 declared = 0;
    for (const UnZip::EntryInfo& entry : entries) {
        if (entry.symlink)
            return QCoreApplication::translate("", "the archive holds a symbolic link");
        if (!UnZip::isSafeEntryName(entry.name))
            return QCoreApplication::translate(
                "", "the archive holds an entry that points outside its folder");
        declared += entry.size;
        if (entry.name == WalletFileName || entry.name.startsWith(IconPackPrefix))
            wanted->append(entry.name);
        else
            qDebug() << "Restore leaves an entry of the archive out:" << entry.name;
    }
    if (declared > MaxDeclaredBytes)
        return QCoreApplication::translate("", "the archive declares more than 1 GiB");
    if (declared > QStorageInfo(WalletDatabase::dataFolderPath()).bytesAvailable())
        return QCoreApplication::translate(
            "", "there is not enough free disk space to unpack the archive");
    if (!wanted->contains(WalletFileName))
        return QCoreApplication::translate("", "there is no wallet in this archive");
    return {};
}

QString checkWalletContent(QSqlDatabase& db)
{
    switch (WalletFile::checkContent(db)) {
    case WalletFile::Content::Wallet:
        return {};
    case WalletFile::Content::Damaged:
        return QCoreApplication::translate("", "the wallet in the archive is damaged");
    case WalletFile::Content::NotPlainData:
        return QCoreApplication::translate("",
                                           "the wallet in the archive holds more than plain data");
    case WalletFile::Content::TooLarge:
        return QCoreApplication::translate("", "the wallet in the archive is too large");
    case WalletFile::Content::BadKeySettings:
        // Either format is carried as it is; a strong one must say how its key is made.
        return QCoreApplication::translate(
            "", "the wallet in the archive has missing or damaged key settings");
    case WalletFile::Content::NotAWallet:
        break;
    }
    return QCoreApplication::translate("", "there is no wallet in this archive");
}

// Whether path is a wallet of plain data, read on a read-only connection of
// its own that is closed again. Returns why it is refused, or "".
QString checkStagedWallet(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly) || file.read(16) != QByteArray("SQLite format 3", 16))
        return QCoreApplication::translate("", "there is no wallet in this archive");
    file.close();
    const QString name = QStringLiteral("kelvaron-restore-check");
    QString problem;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(path);
        db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY"));
        problem = db.open()
                      ? checkWalletContent(db)
                      : QCoreApplication::translate("", "the wallet in the archive is damaged");
        db.close();
    }
    QSqlDatabase::removeDatabase(name);
    return problem;
}

// Moves every staged file but the wallet below target, creating folders.
bool moveStagedFiles(const QString& staging, const QString& target)
{
    QDirIterator it(staging, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString source = it.next();
        const QString relative = QDir(staging).relativeFilePath(source);
        if (relative == WalletFileName)
            continue;
        const QString destination = target + QLatin1Char('/') + relative;
        if (!QDir().mkpath(QFileInfo(destination).absolutePath()) ||
            std::rename(QFile::encodeName(source).constData(),
                        QFile::encodeName(destination).constData()) != 0) {
            qDebug() << "Restore could not move" << relative;
            return false;
        }
    }
    return true;
}

// Unpacks the wanted entries of archivePath into staging and checks the
// wallet among them. Returns why the archive is refused, or "".
QString unpackAndCheck(const QString& archivePath, const QString& staging)
{
    UnZip unzip;
    UnZip::ErrorCode ec = unzip.openArchive(archivePath);
    if (ec == UnZip::FileNotFound)
        return QCoreApplication::translate("", "the archive does not exist");
    if (ec != UnZip::Ok)
        return QCoreApplication::translate("",
                                           "it is not a zip archive, or the archive is damaged");
    QStringList wanted;
    const QString refused = checkEntries(unzip.entryList(), &wanted);
    if (!refused.isEmpty())
        return refused;
    ec = unzip.extractFiles(wanted, QDir(staging));
    if (ec != UnZip::Ok)
        return QCoreApplication::translate("", "the archive is damaged: ") + UnZip::errorText(ec);
    return checkStagedWallet(staging + QLatin1Char('/') + WalletFileName);
}

bool refuse(QString* reason, const QString& why)
{
    qDebug() << "Restore abandoned:" << why;
    if (reason)
        *reason = why;
    return false;
}

} // namespace

void removeStaleRestoreFolders(const QDateTime& startedAt)
{
    // Staging folders of restores that were killed, from before this process.
    removeLeftoversBefore(WalletDatabase::dataFolderPath(), StagingPrefix + QStringLiteral("*"),
                          startedAt);
}

namespace {

// Replaces the wallet by the one checked in staging (with the icon pack
// beside it, if any), after a safety backup of a wallet that holds anything.
bool installStaged(const QTemporaryDir& staging, int storedItems, QString* reason)
{
    const QString dataFolder = WalletDatabase::dataFolderPath();
    // Only a file that holds nothing at all has nothing to keep safe.
    if (storedItems > 0 && makeBackupArchive(BackupBeforeRestore).isEmpty())
        return refuse(reason, QCoreApplication::translate(
                                  "", "the safety backup of the current wallet could not be made"));
    const QString stagedWallet = staging.filePath(WalletFileName);
    if (!moveStagedFiles(staging.path(), dataFolder) ||
        !FileSafety::makePrivateFile(stagedWallet) || !FileSafety::sync(stagedWallet))
        return refuse(reason, QCoreApplication::translate("", "the data folder cannot be written"));

    // The wallet file is replaced by one rename, never under an open
    // connection; when it fails, the current wallet is taken up again with
    // its password, so that the session goes on sound.
    WalletDatabase* db = WalletDatabase::instance();
    db->closeConnection();
    if (std::rename(QFile::encodeName(stagedWallet).constData(),
                    QFile::encodeName(WalletDatabase::databaseFilePath()).constData()) != 0) {
        db->open();
        return refuse(reason,
                      QCoreApplication::translate("", "the wallet file could not be replaced"));
    }
    FileSafety::sync(dataFolder);
    if (!openWalletDatabase())
        return false;
    // A restored wallet is older on purpose: its unlock does not warn.
    WalletDatabase* restored = WalletDatabase::instance();
    RollbackGuard::remember(restored->walletId(), restored->storedWriteCounter());
    return true;
}

// Replaces the wallet by what stage puts into a new staging folder and
// checks (returning why it is refused, or ""): nothing of the wallet
// changes before that check passed and confirmReplace, when given, agreed.
bool restoreStaged(const std::function<QString(const QString& staging)>& stage, QString* reason,
                   const std::function<bool()>& confirmReplace)
{
    WalletDatabase* db = WalletDatabase::instance();
    const int storedItems =
        db && db->state() == WalletDatabase::State::Ready ? db->storedItemCount() : -1;
    if (storedItems < 0)
        return refuse(reason, QCoreApplication::translate("", "the current wallet cannot be read"));
    QTemporaryDir staging(WalletDatabase::dataFolderPath() + QLatin1Char('/') + StagingPrefix +
                          QStringLiteral("XXXXXX"));
    if (!staging.isValid())
        return refuse(reason, QCoreApplication::translate("", "the data folder cannot be written"));
    const QString problem = stage(staging.path());
    if (!problem.isEmpty())
        return refuse(reason, problem);
    if (confirmReplace && !confirmReplace())
        return false;
    return installStaged(staging, storedItems, reason);
}

} // namespace

bool restoreFromArchive(const QString& archivePath, QString* reason,
                        const std::function<bool()>& confirmReplace)
{
    return restoreStaged(
        [&archivePath](const QString& staging) { return unpackAndCheck(archivePath, staging); },
        reason, confirmReplace);
}

bool restoreFromWalletFile(const QString& walletPath, QString* reason)
{
    return restoreStaged(
        [&walletPath](const QString& staging) {
            const QString staged = staging + QLatin1Char('/') + WalletFileName;
            if (!QFile::copy(walletPath, staged))
                return QCoreApplication::translate("", "the wallet file cannot be read");
            return checkStagedWallet(staged);
        },
        reason, {});
}
