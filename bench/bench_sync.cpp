// Sync benchmarks on the wallet of 10,000 items, protected as a new wallet
// is (version 3): a sync with nothing to do (the files unchanged since the
// last sync, the folder's copy rewritten alike, and both read and merged
// for want of a record of the last sync), and a sync in which the copy in
// the sync folder and the wallet differ in 100 items (50 changed on each
// side, so that both files are written). The merge alone is timed too.
#include "benchwallet.h"
#include "syncfolder.h"
#include "synchronizer.h"
#include "syncmerge.h"
#include "walletdatabase.h"
#include "walletfile.h"

#include <benchmark/benchmark.h>
#include <QDir>
#include <QFile>
#include <QSettings>

namespace {

constexpr int ChangedOnEachSide = 50;

QByteArray bytesOf(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void writeBytes(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != bytes.size())
        qFatal("The benchmark could not write %s", qPrintable(path));
}

// Renames the items of every step-th field-holding item from first on:
// count of them, in rows.
WalletRows renamed(const WalletRows& rows, int first, int count, const QString& label)
{
    WalletRows changed = rows;
    int done = 0;
    int index = 0;
    for (auto item = changed.items.begin(); item != changed.items.end() && done < count; ++item) {
        if (item.value().folder || index++ < first)
            continue;
        item.value().name = label + QString::number(done);
        item.value().changed = QStringLiteral("2030-01-01 00:00:00");
        ++done;
    }
    return changed;
}

// The wallet, sealed, with a sync folder holding its copy after one sync.
class SyncFixture
{
public:
    SyncFixture() : m_sync([](const QString&) { return BenchWallet::Password; })
    {
        benchFixture<BenchWallet>();
        WalletDatabase* db = WalletDatabase::instance();
        if (!db->reencryptAll(BenchWallet::Password, WalletProtection::Format::Sealed))
            qFatal("The benchmark wallet could not be sealed");
        QDir().mkpath(m_root.filePath("backups"));
        QSettings().setValue(QStringLiteral("backup/backup_path"), m_root.filePath("backups"));
        folder = m_root.filePath(QStringLiteral("Sync"));
        QDir().mkpath(folder);
        m_sync.offerPassword(BenchWallet::Password);
        if (m_sync.sync(folder).outcome != Synchronizer::Result::Outcome::Published)
            qFatal("The benchmark wallet could not be published");
        QString problem;
        if (!db->readRows(&base, &problem))
            qFatal("The benchmark wallet could not be read");
        walletBytes = bytesOf(WalletDatabase::databaseFilePath());
        prepareDifferingCopy();
        // The session's first merge makes its safety backup here, untimed.
        restoreBoth();
        sync();
    }

    Synchronizer::Result sync() { return m_sync.sync(folder); }

    // The wallet and the folder's copy as they are before a timed merge:
    // 50 items renamed in each, different ones.
    void restoreBoth()
    {
        WalletDatabase::instance()->close();
        writeBytes(WalletDatabase::databaseFilePath(), walletBytes);
        openWalletDatabase();
        if (!WalletDatabase::instance()->checkPassword(BenchWallet::Password))
            qFatal("The benchmark wallet does not open");
        const WalletRows local = renamed(base, 0, ChangedOnEachSide, QStringLiteral("Here "));
        if (!WalletDatabase::instance()->writeRows(local, base))
            qFatal("The benchmark wallet could not be changed");
        writeBytes(SyncFolder(folder).syncFilePath(), differingCopy);
    }

    QString folder;
    WalletRows base;
    QByteArray walletBytes;
    QByteArray differingCopy;

private:
    void prepareDifferingCopy()
    {
        const QString path = m_root.filePath(QStringLiteral("copy.dat"));
        QFile::copy(SyncFolder(folder).syncFilePath(), path);
        {
            WalletFile copy(path);
            if (copy.open() != WalletFile::Content::Wallet)
                qFatal("The folder's copy does not open");
            const WalletKeys keys = copy.protection().keysFor(BenchWallet::Password);
            if (copy.unlock(keys) != WalletFile::Unlock::Opened ||
                !copy.writeRows(renamed(base, 5000, ChangedOnEachSide, QStringLiteral("There ")),
                                base))
                qFatal("The folder's copy could not be changed");
        }
        differingCopy = bytesOf(path);
    }

    QTemporaryDir m_root;
    Synchronizer m_sync;
};

void BM_SyncNothingToDo(benchmark::State& state)
{
    SyncFixture* fixture = benchFixture<SyncFixture>();
    // Both sides as the last sync left them.
    if (fixture->sync().outcome != Synchronizer::Result::Outcome::Synced)
        state.SkipWithError("the sync failed");
    for (auto _ : state) {
        const Synchronizer::Result result = fixture->sync();
        if (result.outcome != Synchronizer::Result::Outcome::Synced || result.received ||
            result.sent)
            state.SkipWithError("the sync did something");
    }
}
BENCHMARK(BM_SyncNothingToDo)->Unit(benchmark::kMillisecond)->Iterations(5);

// The same, but the folder's copy was rewritten with the same bytes (as a
// service may do): its bytes are compared with the last sync's.
void BM_SyncNothingToDoCopyRewritten(benchmark::State& state)
{
    SyncFixture* fixture = benchFixture<SyncFixture>();
    const QString path = SyncFolder(fixture->folder).syncFilePath();
    for (auto _ : state) {
        state.PauseTiming();
        writeBytes(path, bytesOf(path));
        state.ResumeTiming();
        const Synchronizer::Result result = fixture->sync();
        if (result.outcome != Synchronizer::Result::Outcome::Synced || result.received ||
            result.sent)
            state.SkipWithError("the sync did something");
    }
}
BENCHMARK(BM_SyncNothingToDoCopyRewritten)->Unit(benchmark::kMillisecond)->Iterations(5);

// Nothing to do, and no record of the last sync (the first sync of this
// version, or after the settings were lost): both files are read, checked
// and merged, and neither is written.
void BM_SyncNothingToDoReadAndMerged(benchmark::State& state)
{
    SyncFixture* fixture = benchFixture<SyncFixture>();
    for (auto _ : state) {
        state.PauseTiming();
        QSettings().remove(QStringLiteral("sync/settled"));
        state.ResumeTiming();
        const Synchronizer::Result result = fixture->sync();
        if (result.outcome != Synchronizer::Result::Outcome::Synced || result.received ||
            result.sent)
            state.SkipWithError("the sync did something");
    }
}
BENCHMARK(BM_SyncNothingToDoReadAndMerged)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_SyncHundredItemsDiffer(benchmark::State& state)
{
    SyncFixture* fixture = benchFixture<SyncFixture>();
    for (auto _ : state) {
        state.PauseTiming();
        fixture->restoreBoth();
        state.ResumeTiming();
        const Synchronizer::Result result = fixture->sync();
        if (result.outcome != Synchronizer::Result::Outcome::Synced || result.received == 0 ||
            result.sent == 0)
            state.SkipWithError("the sync did not merge both ways");
    }
}
BENCHMARK(BM_SyncHundredItemsDiffer)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_MergeRowsOnly(benchmark::State& state)
{
    SyncFixture* fixture = benchFixture<SyncFixture>();
    const WalletRows here = renamed(fixture->base, 0, ChangedOnEachSide, QStringLiteral("Here "));
    const WalletRows there =
        renamed(fixture->base, 5000, ChangedOnEachSide, QStringLiteral("There "));
    const SyncBase base = SyncBase::of(fixture->base);
    for (auto _ : state)
        benchmark::DoNotOptimize(SyncMerge::merge(here, there, base));
}
BENCHMARK(BM_MergeRowsOnly)->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace

int main(int argc, char** argv)
{
    return runBenchmarks(argc, argv, [] {
        releaseBenchFixture<SyncFixture>();
        releaseBenchFixture<BenchWallet>();
    });
}
