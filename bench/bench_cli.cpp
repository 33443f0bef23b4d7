// kelvaron-cli show on the 10,000-item benchmark wallet (format 1), as a
// whole process from start to exit, beside keepassxc-cli show on the same
// entries in a KDBX file made from the same wallet (Debian's keepassxc,
// when it is installed). Each is the median of 10 runs.
#include "benchwallet.h"
#include "walletdatabase.h"

#include <benchmark/benchmark.h>
#include <cstdio>
#include <QProcess>
#include <QStandardPaths>

namespace {

const QString ItemPath = QStringLiteral("Folder 250/Account 250-10");

struct Fixture
{
    BenchWallet wallet;
    QTemporaryDir folder;
    QString kdbx;

    Fixture()
    {
        const QString keepassxc = QStandardPaths::findExecutable(QStringLiteral("keepassxc-cli"));
        if (keepassxc.isEmpty())
            return;
        const QString xml = folder.filePath(QStringLiteral("bench.xml"));
        writeKeePassXml(xml);
        kdbx = folder.filePath(QStringLiteral("bench.kdbx"));
        QProcess import;
        import.start(keepassxc, {QStringLiteral("import"), QStringLiteral("-q"),
                                 QStringLiteral("-p"), xml, kdbx});
        const QByteArray password = BenchWallet::Password.toUtf8() + '\n';
        import.write(password + password);
        import.closeWriteChannel();
        if (!import.waitForFinished(600000) || import.exitCode() != 0) {
            std::fprintf(stderr, "keepassxc-cli import: %s\n", import.readAllStandardError().constData());
            kdbx.clear();
        }
    }
};

// Runs program with the password on its standard input; whether it ended
// well and printed the entry.
bool runShow(const QString& program, const QStringList& arguments)
{
    QProcess process;
    process.start(program, arguments);
    process.write(BenchWallet::Password.toUtf8() + '\n');
    process.closeWriteChannel();
    return process.waitForFinished(60000) && process.exitCode() == 0 &&
           process.readAllStandardOutput().contains("Account 250-10");
}

void BM_KelvaronCliShow(benchmark::State& state)
{
    benchFixture<Fixture>();
    WalletDatabase::instance()->close();
    for (auto _ : state) {
        if (!runShow(QStringLiteral(KELVARON_CLI),
                     {QStringLiteral("show"), QStringLiteral("--password-stdin"), ItemPath}))
            state.SkipWithError("kelvaron-cli show failed");
    }
}

void BM_KeepassxcCliShow(benchmark::State& state)
{
    const Fixture* fixture = benchFixture<Fixture>();
    if (fixture->kdbx.isEmpty()) {
        state.SkipWithError("keepassxc-cli is not installed");
        return;
    }
    for (auto _ : state) {
        if (!runShow(QStandardPaths::findExecutable(QStringLiteral("keepassxc-cli")),
                     {QStringLiteral("show"), QStringLiteral("-q"), fixture->kdbx,
                      QLatin1Char('/') + ItemPath}))
            state.SkipWithError("keepassxc-cli show failed");
    }
}

} // namespace

BENCHMARK(BM_KelvaronCliShow)
    ->Iterations(1)
    ->Repetitions(10)
    ->ReportAggregatesOnly(true)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_KeepassxcCliShow)
    ->Iterations(1)
    ->Repetitions(10)
    ->ReportAggregatesOnly(true)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    return runBenchmarks(argc, argv, releaseBenchFixture<Fixture>);
}
