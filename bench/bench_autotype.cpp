// Auto-type on the wallet of 10,000 items: the matching of a window title
// alone, the reading of every item as the matcher takes it (once after an
// unlock or a change), and an item's keystrokes made ready. The three are
// what lies between the global shortcut and the first key; the X requests
// around them take well under a millisecond.
#include "autotypecommand.h"
#include "benchwallet.h"
#include "walletdatabase.h"

#include <benchmark/benchmark.h>

namespace {

const QString Title = QStringLiteral("Sign in to Site 4321 — Chromium");

void BM_MatchTitle(benchmark::State& state)
{
    benchFixture<BenchWallet>();
    WindowMatcher matcher;
    matcher.setCandidates(AutoTypeCommand::candidates());
    for (auto _ : state)
        benchmark::DoNotOptimize(matcher.match(Title));
    state.counters["items"] = matcher.size();
}
BENCHMARK(BM_MatchTitle)->Unit(benchmark::kMillisecond);

void BM_ReadCandidates(benchmark::State& state)
{
    benchFixture<BenchWallet>();
    for (auto _ : state) {
        WindowMatcher matcher;
        matcher.setCandidates(AutoTypeCommand::candidates());
        benchmark::DoNotOptimize(matcher.size());
    }
}
BENCHMARK(BM_ReadCandidates)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_StrokesOfItem(benchmark::State& state)
{
    BenchWallet* wallet = benchFixture<BenchWallet>();
    for (auto _ : state) {
        QString error;
        benchmark::DoNotOptimize(AutoTypeCommand::strokesFor(wallet->itemWithTwentyFields, &error));
        if (!error.isEmpty())
            state.SkipWithError("no strokes");
    }
}
BENCHMARK(BM_StrokesOfItem)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    return runBenchmarks(argc, argv, [] { releaseBenchFixture<BenchWallet>(); });
}
