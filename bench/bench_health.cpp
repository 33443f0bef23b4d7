// Wallet-health benchmarks on the wallet of 10,000 items: the whole
// analysis without breaches, and with every password looked up in a sorted
// breached-password list of more than 2 GB read with a cold page cache
// (the caches are dropped before each run; that needs root, and the
// counter "cold" says whether it was done). The list, and a KeePass XML
// file of the same passwords for keepassxc-cli (bench/health_breach.sh),
// are written once into KELVARON_BENCH_DIR (/var/tmp/kelvaron-bench).
#include "benchwallet.h"
#include "breachlist.h"
#include "healthanalysis.h"
#include "healthinput.h"
#include "masterpassworduse.h"
#include "walletdatabase.h"

#include <algorithm>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <memory>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <unistd.h>

namespace {

constexpr qint64 ListLines = 46'000'000; // about 2.1 GB
constexpr qint64 ListBytesAtLeast = 2'000'000'000;

QString benchDir()
{
    const QString dir = qEnvironmentVariable("KELVARON_BENCH_DIR", "/var/tmp/kelvaron-bench");
    QDir().mkpath(dir);
    return dir;
}

// A sorted list: evenly spread random hashes with every fourth password of
// the wallet among them.
void writeList(const QString& path, const QStringList& passwords)
{
    QList<QByteArray> known;
    for (int i = 0; i < passwords.size(); i += 4)
        known.append(BreachList::sha1Hex(passwords[i]));
    std::sort(known.begin(), known.end());
    FILE* out = std::fopen(QFile::encodeName(path + ".part").constData(), "wb");
    std::vector<char> buffer(1 << 20);
    std::setvbuf(out, buffer.data(), _IOFBF, buffer.size());
    QRandomGenerator random(7);
    const quint64 step = ~quint64(0) / quint64(ListLines);
    int next = 0;
    char line[64];
    for (qint64 i = 0; i < ListLines; ++i) {
        const quint64 high = quint64(i) * step + (random.generate64() % step);
        const int length = std::snprintf(
            line, sizeof line, "%016llX%08X%08X%08X:%u\r\n", static_cast<unsigned long long>(high),
            random.generate(), random.generate(), random.generate(), random.bounded(1u, 100000u));
        for (; next < known.size() && known[next] < QByteArray(line, 40); ++next)
            std::fprintf(out, "%s:%d\r\n", known[next].constData(), 1000 + next);
        std::fwrite(line, 1, size_t(length), out);
    }
    for (; next < known.size(); ++next)
        std::fprintf(out, "%s:%d\r\n", known[next].constData(), 1000 + next);
    std::fclose(out);
    // Replaces the old list, as QFile::rename would not.
    std::rename(QFile::encodeName(path + ".part").constData(), QFile::encodeName(path).constData());
}

bool dropCaches()
{
    ::sync();
    QFile drop(QStringLiteral("/proc/sys/vm/drop_caches"));
    return drop.open(QIODevice::WriteOnly) && drop.write("3\n") == 2;
}

struct Fixture
{
    BenchWallet wallet;
    HealthInput input;
    QString listPath;

    Fixture()
    {
        while (!input.readStep(WalletDatabase::instance(), 500)) {
        }
        QStringList passwords;
        for (const HealthInput::Field& field : input.fields())
            passwords.append(field.second.value);
        listPath = benchDir() + QStringLiteral("/pwned-sorted.txt");
        // The wallet's ids, and so its passwords, are new each run: the
        // list is written again when it was made for other passwords.
        passwords.sort();
        const QByteArray key = BreachList::sha1Hex(passwords.join(QLatin1Char('\n')));
        QFile keyFile(listPath + QStringLiteral(".passwords"));
        const bool same = keyFile.open(QIODevice::ReadOnly) && keyFile.readAll() == key;
        keyFile.close();
        if (!same || QFileInfo(listPath).size() < ListBytesAtLeast) {
            writeList(listPath, passwords);
            if (keyFile.open(QIODevice::WriteOnly | QIODevice::Truncate))
                keyFile.write(key);
        }
        writeKeePassXml(benchDir() + QStringLiteral("/passwords.xml"));
    }
};

Fixture* fixture()
{
    return benchFixture<Fixture>();
}

HealthOptions options()
{
    HealthOptions options;
    options.today = QDate(2031, 6, 15);
    return options;
}

// Reading the wallet in pages and analysing it, as the report does.
void BM_WholeAnalysis(benchmark::State& state)
{
    fixture();
    int findings = 0;
    for (auto _ : state) {
        HealthInput input;
        while (!input.readStep(WalletDatabase::instance())) {
        }
        findings = HealthAnalysis::analyse(input, options()).findings.size();
    }
    state.counters["findings"] = findings;
    state.counters["passwords"] = fixture()->input.fields().size();
}
BENCHMARK(BM_WholeAnalysis)->Unit(benchmark::kMillisecond)->Iterations(3);

// What unlock adds: every password compared with the master password.
void BM_MasterPasswordCompare(benchmark::State& state)
{
    fixture();
    for (auto _ : state)
        MasterPasswordUse::record(WalletDatabase::instance(), BenchWallet::Password);
    MasterPasswordUse::wipe();
}
BENCHMARK(BM_MasterPasswordCompare)->Unit(benchmark::kMillisecond);

void BM_AnalysisWithBreachesColdCache(benchmark::State& state)
{
    Fixture* f = fixture();
    bool cold = true;
    int breached = 0;
    for (auto _ : state) {
        state.PauseTiming();
        cold = dropCaches() && cold;
        state.ResumeTiming();
        BreachList list;
        list.open(f->listPath);
        HealthOptions withList = options();
        withList.breaches = &list;
        const HealthReport report = HealthAnalysis::analyse(f->input, withList);
        breached = int(std::count_if(report.findings.begin(), report.findings.end(),
                                     [](const HealthFinding& finding) {
                                         return finding.kind == HealthFinding::Kind::Breached;
                                     }));
    }
    state.counters["cold"] = cold ? 1 : 0;
    state.counters["breached"] = breached;
    state.counters["list_GB"] = double(QFileInfo(f->listPath).size()) / 1e9;
}
BENCHMARK(BM_AnalysisWithBreachesColdCache)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

int main(int argc, char** argv)
{
    return runBenchmarks(argc, argv, &releaseBenchFixture<Fixture>);
}
