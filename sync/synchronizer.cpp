/*
 * Merges this computer's open wallet with the copy in a sync folder. sync checks the folder and
 * the wallet state, publishes the wallet when the folder has no sync file, and returns at once
 * when settings show neither file changed since the last sync. Otherwise it opens the folder's
 * copy in a private work file, merges rows with the saved SyncBase, and then merges in conflicted
 * copies. It makes one safety backup per session before the first incoming change. The work copy
 * is then rewritten and published, with the local write done inside publish just before the
 * rename. Keys that open the copy are cached by protection fingerprint and the session password is
 * kept; forget wipes both. Afterwards it saves a new base and records the files' stamps and
 * digests.
 */
#include "synchronizer.h"

#include "backuparchive.h"
#include "leftovers.h"
#include "secretwipe.h"
#include "syncbase.h"
#include "syncfolder.h"
#include "syncmerge.h"
#include "walletdatabase.h"
#include "walletfile.h"

#include <memory>
#include <openssl/evp.h>
#include <openssl/sha.h>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QTemporaryFile>
#include <sys/stat.h>

namespace {

// Work copies in the data folder start with this prefix, so removeStaleWorkFiles can find the ones
// left behind.
const QString WorkFilePrefix = QStringLiteral(".sync-work-");

// How the keys that open a protection are told apart: its format, salt and costs.
QByteArray fingerprint(const WalletProtection& protection)
{
    // Gives "format/salt-hex/memory/iterations/parallelism"; keys made for one fingerprint are
    // reused only for a file with the same fingerprint.
    return QByteArray::number(int(protection.format())) + '/' + protection.salt().toHex() + '/' +
           QByteArray::number(protection.memoryKiB()) + '/' +
           QByteArray::number(protection.iterations()) + '/' +
           QByteArray::number(protection.parallelism());
}

// The settings key of the files as the last sync left them.
const QString SettledKey = QStringLiteral("sync/settled");

// A missing or unreadable file yields empty bytes, which then simply fail to match a recorded
// digest.
QByteArray contentOf(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The SHA-256 of bytes, or an empty array.
QByteArray digestOf(const QByteArray& bytes)
{
    // Sized for SHA-256's 32 bytes; if EVP_Digest fails the empty result is returned instead.
    QByteArray digest(SHA256_DIGEST_LENGTH, Qt::Uninitialized);
    unsigned int length = 0;
    if (EVP_Digest(bytes.constData(), size_t(bytes.size()),
                   reinterpret_cast<unsigned char*>(digest.data()), &length, EVP_sha256(),
                   nullptr) != 1)
        return {};
    return digest;
}

// What tells a file's content has not changed without reading it: its
// device, inode, size, modification and status-change times (the last is
// set by the system at every change and cannot be set back), or an empty
// array when it is not there.
QByteArray stampOf(const QString& path)
{
    // POSIX stat with nanosecond times; a file that cannot be stated gives an empty stamp.
    struct stat info;
    if (::stat(QFile::encodeName(path).constData(), &info) != 0)
        return {};
    return QByteArray::number(qulonglong(info.st_dev)) + '/' +
           QByteArray::number(qulonglong(info.st_ino)) + '/' +
           QByteArray::number(qlonglong(info.st_size)) + '/' +
           QByteArray::number(qlonglong(info.st_mtim.tv_sec)) + '.' +
           QByteArray::number(qlonglong(info.st_mtim.tv_nsec)) + '/' +
           QByteArray::number(qlonglong(info.st_ctim.tv_sec)) + '.' +
           QByteArray::number(qlonglong(info.st_ctim.tv_nsec));
}

// The rows of target that other lacks or holds otherwise; both maps are
// walked once, side by side.
template <typename Map> int differing(const Map& target, const Map& other)
{
    // Both QMaps iterate in ascending key order, so held only moves forward. For example, target
    // a, b, c against other a, c' gives 2 (b missing, c different); rows only in other are not
    // counted.
    int count = 0;
    auto row = target.cbegin();
    auto held = other.cbegin();
    for (; row != target.cend(); ++row) {
        while (held != other.cend() && held.key() < row.key())
            ++held;
        count += held == other.cend() || held.key() != row.key() || !(held.value() == row.value())
                     ? 1
                     : 0;
    }
    return count;
}

// Counts rows that target adds or changes relative to other, over all three tables.
int differingRows(const WalletRows& target, const WalletRows& other)
{
    return differing(target.items, other.items) + differing(target.fields, other.fields) +
           differing(target.labels, other.labels);
}

QString contentProblem(WalletFile::Content content)
{
    // Wallet maps to an empty string, which openCopy reads as no problem.
    switch (content) {
    case WalletFile::Content::Wallet:
        break;
    case WalletFile::Content::Damaged:
        return Synchronizer::tr("the wallet in the sync folder is damaged");
    case WalletFile::Content::NotPlainData:
        return Synchronizer::tr("the file in the sync folder holds more than a wallet's plain "
                                "data");
    case WalletFile::Content::TooLarge:
        return Synchronizer::tr("the file in the sync folder is too large for a wallet");
    case WalletFile::Content::BadKeySettings:
        return Synchronizer::tr("the wallet in the sync folder has missing or damaged key "
                                "settings");
    case WalletFile::Content::NotAWallet:
        return Synchronizer::tr("the file in the sync folder is not a Kelvaron wallet, or is "
                                "not complete");
    }
    // Reached only by a value outside the listed cases, which then also counts as no problem.
    return {};
}

} // namespace

// Members are destroyed in reverse order, so the WalletFile closes before its temporary work file
// is removed.
struct Synchronizer::OpenCopy
{
    std::unique_ptr<QTemporaryFile> work;
    std::unique_ptr<WalletFile> file;
    QByteArray bytes; // what the copy was made from
    WalletRows rows;
};

Synchronizer::Synchronizer(PasswordPrompt prompt) : m_prompt(std::move(prompt)) {}

Synchronizer::~Synchronizer()
{
    // Wipes the session password and drops the cached keys when the synchronizer goes.
    forget();
}

void Synchronizer::offerPassword(const QString& password)
{
    // Wipes the previous password before replacing it.
    wipeSharedText(m_password);
    // A copy of its own, so that wiping it never reaches the caller's text.
    m_password = QString(password.constData(), password.size());
}

void Synchronizer::forget()
{
    wipeSharedText(m_password);
    // Resetting the flag means the next session's first incoming change makes a new safety backup.
    m_keys.clear();
    m_safetyBackupMade = false;
}

// Records six strings: wallet id, folder path, sync-file stamp, sync-file SHA-256 hex, wallet-file
// stamp and wallet-file SHA-256 hex. The sync-file digest is of the bytes given, while the wallet
// file is stated and read from disk now.
void Synchronizer::settle(const QString& folderPath, const QByteArray& syncFileBytes)
{
    const QString wallet = WalletDatabase::databaseFilePath();
    QSettings().setValue(
        SettledKey, QStringList{WalletDatabase::instance()->walletId(), folderPath,
                                QString::fromLatin1(stampOf(SyncFolder(folderPath).syncFilePath())),
                                QString::fromLatin1(digestOf(syncFileBytes).toHex()),
                                QString::fromLatin1(stampOf(wallet)),
                                QString::fromLatin1(digestOf(contentOf(wallet)).toHex())});
}

bool Synchronizer::isSettled(const SyncFolder& folder) const
{
    const QStringList settled = QSettings().value(SettledKey).toStringList();
    // Each file by its stamp, or when that moved (a copy rewritten alike),
    // by its bytes.
    const auto unchanged = [&settled](int at, const QString& path) {
        // at is the index of the stamp and at + 1 that of the digest; the file is read and hashed
        // only when the stamp differs.
        return stampOf(path) == settled.at(at).toLatin1() ||
               digestOf(contentOf(path)).toHex() == settled.at(at + 1).toLatin1();
    };
    // Settled only for the same wallet and folder, with no conflicted copies waiting and both
    // files unchanged; any older or shorter record fails the size check.
    return settled.size() == 6 && settled.at(0) == WalletDatabase::instance()->walletId() &&
           settled.at(1) == folder.path() && folder.conflictedCopies().isEmpty() &&
           unchanged(2, folder.syncFilePath()) && unchanged(4, WalletDatabase::databaseFilePath());
}

void Synchronizer::removeStaleWorkFiles(const QDateTime& startedAt)
{
    // Removes work files older than startedAt, so work files written after that time are kept.
    removeLeftoversBefore(WalletDatabase::dataFolderPath(), WorkFilePrefix + QStringLiteral("*"),
                          startedAt);
}

// Returns a Result marked Failed with the given problem.
Synchronizer::Result Synchronizer::fail(const QString& problem) const
{
    Result result;
    result.outcome = Result::Outcome::Failed;
    result.problem = problem;
    return result;
}

// True when every item except the root is undeleted and named after a sample, and there are at
// most samples + 1 items. For example, 3 sample names allow the root plus 3 sample items.
bool Synchronizer::isNewWallet(const WalletRows& rows)
{
    const QStringList samples = WalletDatabase::sampleNames();
    for (const WalletRows::Item& item : rows.items)
        if (item.itemId != RootItemId && (item.deleted || !samples.contains(item.name)))
            return false;
    return rows.items.size() <= samples.size() + 1;
}

Synchronizer::Result Synchronizer::sync(const QString& folderPath)
{
    const SyncFolder folder(folderPath);
    if (!folder.isThere())
        return fail(tr("the sync folder %1 is not there (is its disk or share connected?)")
                        .arg(QDir::toNativeSeparators(folderPath)));
    WalletDatabase* db = WalletDatabase::instance();
    if (!db || !db->hasPassword())
        return fail(tr("the wallet is locked"));
    if (db->isReadOnly())
        return fail(tr("the wallet is open read-only"));
    // With no sync file yet, the whole wallet is published as the first copy and nothing is
    // merged.
    if (!QFileInfo::exists(folder.syncFilePath()))
        return publishWallet(folder);
    Result result;
    // A settled folder returns Synced with no counts, and neither file is read.
    if (isSettled(folder)) {
        result.outcome = Result::Outcome::Synced;
        return result;
    }
    OpenCopy copy;
    WalletRows local;
    QString problem;
    if (!db->readRows(&local, &problem))
        return fail(tr("this wallet cannot be read: %1").arg(problem));
    // walletIsNew is worked out only when the folder holds another wallet.
    if (!openCopy(folder.syncFilePath(), true, &copy, &result)) {
        result.walletIsNew = result.outcome == Result::Outcome::Foreign && isNewWallet(local);
        return result;
    }
    const SyncBase base = SyncBase::load(*db);
    // An empty base, when none loads, makes the merge decide by change time and keep losing
    // values.
    WalletRows merged = SyncMerge::merge(local, copy.rows, base);
    QStringList copiesMerged;
    // Conflicted copies are merged into the already merged rows, so their changes reach both sides
    // below.
    takeConflictedCopies(folder, &merged, &copiesMerged, &result);
    // received counts the merged rows that differ from this wallet, and sent those that differ
    // from the folder's copy; each decides whether that side is written.
    result.received = differingRows(merged, local);
    result.sent = differingRows(merged, copy.rows);

    // The wallet as it was before the first merge of the session stays at hand.
    if (result.received > 0 && !m_safetyBackupMade) {
        if (makeBackupArchive(BackupBeforeSync).isEmpty())
            return fail(tr("the safety backup of this wallet could not be made (is a backup "
                           "folder chosen, with room in it?)"));
        m_safetyBackupMade = true;
    }
    // Shared by both paths below; it sets problem, so when it runs inside publish and fails,
    // fail(problem) reports its message.
    const auto writeLocal = [&] {
        if (result.received == 0 || db->writeRows(merged, local))
            return true;
        problem = tr("this wallet could not be written");
        return false;
    };
    // The work copy is written and closed before anything else. The folder's file is compared with
    // the bytes first read, and any difference aborts. The local write runs as publish's last step
    // before the rename, so a failed local write leaves the sync file as it was.
    if (result.sent > 0) {
        if (!copy.file->writeRows(merged, copy.rows))
            return fail(tr("the copy of the wallet in the sync folder could not be written"));
        copy.file.reset();
        if (contentOf(folder.syncFilePath()) != copy.bytes)
            return fail(tr("the wallet in the sync folder changed during the sync; it is "
                           "merged at the next one"));
        if (!folder.publish(copy.work->fileName(), &problem, writeLocal))
            return fail(problem);
    } else if (!writeLocal()) {
        return fail(problem);
    }
    // Without a backup folder, merged copies are moved into the data folder.
    const QString keep =
        backupFolder().isEmpty() ? WalletDatabase::dataFolderPath() : backupFolder();
    // A copy that cannot be moved stays in the folder and is listed, though it is counted as
    // merged.
    for (const QString& path : copiesMerged)
        if (!SyncFolder::moveAway(path, keep))
            result.copiesLeft.append(path);
    result.copiesMerged = copiesMerged.size();
    // Failing to write the base costs nothing but extra kept values later;
    // a base older than the files does the same, so a sync that moved
    // nothing leaves it as it is.
    if (base.isEmpty() || result.received > 0 || result.sent > 0 || result.copiesMerged > 0)
        SyncBase::of(merged).save(*db);
    // The folder's file holds what was published, or what was read.
    settle(folder.path(), result.sent > 0 ? contentOf(copy.work->fileName()) : copy.bytes);
    result.outcome = Result::Outcome::Synced;
    return result;
}

// Publishes the database file's bytes as they are on disk. The base is built from rows read just
// before, and the settled record uses the file's content read again afterwards. On failure result
// carries the problem from whichever step failed.
Synchronizer::Result Synchronizer::publishWallet(const SyncFolder& folder)
{
    Result result;
    WalletDatabase* db = WalletDatabase::instance();
    WalletRows rows;
    if (!db->readRows(&rows, &result.problem) ||
        !folder.publish(WalletDatabase::databaseFilePath(), &result.problem))
        return result;
    SyncBase::of(rows).save(*db);
    settle(folder.path(), contentOf(WalletDatabase::databaseFilePath()));
    result.outcome = Result::Outcome::Published;
    return result;
}

// Reads the bytes at path and copies them into a private work file, then checks in turn the
// content, the wallet id and the keys before reading the rows. Each failure fills result and
// returns false; mayAsk decides whether the user may be prompted for a password.
bool Synchronizer::openCopy(const QString& path, bool mayAsk, OpenCopy* copy, Result* result)
{
    QFile source(path);
    if (!source.open(QIODevice::ReadOnly)) {
        *result = fail(tr("%1 cannot be read").arg(QDir::toNativeSeparators(path)));
        return false;
    }
    copy->bytes = source.readAll();
    const QByteArray& bytes = copy->bytes;
    // The copy is read and written in the private data folder: the sync
    // folder only ever sees finished files.
    copy->work =
        std::make_unique<QTemporaryFile>(WalletDatabase::dataFolderPath() + QLatin1Char('/') +
                                         WorkFilePrefix + QStringLiteral("XXXXXX.dat"));
    // The flush matters because WalletFile opens the work file again by its name.
    if (!copy->work->open() || copy->work->write(bytes) != bytes.size() || !copy->work->flush()) {
        *result = fail(tr("the data folder cannot be written (is the disk full?)"));
        return false;
    }
    copy->file = std::make_unique<WalletFile>(copy->work->fileName());
    const QString problem = contentProblem(copy->file->open());
    if (!problem.isEmpty()) {
        *result = fail(problem);
        return false;
    }
    // Foreign is set after fail() so that it replaces the Failed outcome that fail() wrote.
    if (copy->file->walletId() != WalletDatabase::instance()->walletId()) {
        *result = fail(tr("the sync folder holds another wallet, not a copy of this one: to "
                          "bring its entries here, export it there and use File > Import"));
        result->outcome = Result::Outcome::Foreign;
        return false;
    }
    if (!keysOpening(copy->file.get(), mayAsk, result))
        return false;
    QString unreadable;
    if (!copy->file->readRows(&copy->rows, &unreadable)) {
        *result = fail(tr("the wallet in the sync folder cannot be read: %1").arg(unreadable));
        return false;
    }
    return true;
}

// Tries cached keys for the file's fingerprint first, and drops them if the password they came
// from is wrong. It then tries the session password, and after that prompts at most three times.
// For example, a wrong session password followed by three wrong answers ends with "not known
// here". An empty answer means Cancelled. Keys that open the file are kept in m_keys, and their
// password becomes the session password.
const WalletKeys* Synchronizer::keysOpening(WalletFile* file, bool mayAsk, Result* result)
{
    const QByteArray key = fingerprint(file->protection());
    const auto changed = [&] {
        *result = fail(tr("the wallet in the sync folder was changed outside Kelvaron; it is "
                          "left as it is"));
        return nullptr;
    };
    const auto held = m_keys.find(key);
    if (held != m_keys.end()) {
        switch (file->unlock(held->second)) {
        case WalletFile::Unlock::Opened:
            return &held->second;
        case WalletFile::Unlock::Changed:
            return changed();
        case WalletFile::Unlock::WrongPassword:
            m_keys.erase(held);
            break;
        }
    }
    QString candidate = m_password;
    for (int asked = 0;;) {
        if (candidate.isEmpty()) {
            if (!mayAsk || asked == 3) {
                *result = fail(tr("the password of the wallet in the sync folder is not known "
                                  "here"));
                return nullptr;
            }
            candidate = m_prompt(asked == 0 ? tr("The wallet in the sync folder has a password "
                                                 "of its own. Enter it to sync:")
                                            : tr("Wrong password. Enter the password of the "
                                                 "wallet in the sync folder:"));
            ++asked;
            if (candidate.isEmpty()) {
                result->outcome = Result::Outcome::Cancelled;
                return nullptr;
            }
        }
        // A failed attempt never leaves keys in the cache, so emplace always inserts fresh keys
        // here.
        const auto made = m_keys.emplace(key, file->protection().keysFor(candidate)).first;
        switch (file->unlock(made->second)) {
        case WalletFile::Unlock::Opened:
            offerPassword(candidate);
            return &made->second;
        // A Changed result fails the whole sync at once, without further prompts.
        case WalletFile::Unlock::Changed:
            m_keys.erase(made);
            return changed();
        case WalletFile::Unlock::WrongPassword:
            m_keys.erase(made);
            candidate.clear();
            break;
        }
    }
}

// Opens each conflicted copy without prompting and merges it into merged; a copy that fails to
// open is listed in copiesLeft, and its path is not returned as merged.
void Synchronizer::takeConflictedCopies(const SyncFolder& folder, WalletRows* merged,
                                        QStringList* mergedCopies, Result* result)
{
    for (const QString& path : folder.conflictedCopies()) {
        // A copy that does not open under what this session knows stays in
        // the folder, and is named.
        Result copyResult;
        OpenCopy copy;
        if (!openCopy(path, false, &copy, &copyResult)) {
            result->copiesLeft.append(path);
            continue;
        }
        // Whoever wrote the copy may never have had what the base holds:
        // every value of it that loses is kept.
        *merged = SyncMerge::merge(*merged, copy.rows, SyncBase());
        mergedCopies->append(path);
    }
}
