// Core services next to plain baselines:
//   - a TimerManager frame with 2,000 live timers, next to a hand-written newest-first loop over the same
//     number of callbacks with the same 500-per-frame budget;
//   - IndexedSet add / contains / remove, next to std::vector (find and erase) and std::unordered_set;
//   - ObjectPool get / release, next to new / delete;
//   - RegexIsMatch2 (the pattern compiled at every call), next to a compiled Regex.
// After the runs, every figure is printed with its ratio to its baseline.
#include "core/util/ctools.h"
#include "core/util/indexed_set.h"
#include "core/util/object_pool.h"
#include "core/util/regex.h"
#include "core/util/timer_manager.h"

#include "platform/engine/engine.h"

#include <benchmark/benchmark.h>
#include <fmt/format.h>

#include <algorithm>
#include <functional>
#include <map>
#include <numeric>
#include <random>
#include <string>
#include <unordered_set>
#include <vector>

namespace {

using Common::Util::CTools;
using Common::Util::MonoSingleton;
using Common::Util::TimerManager;
using Common::Util::Pools::IndexedSet;
using Common::Util::Pools::ObjectPool;

// ---------------- timers ----------------

constexpr int kTimers = 2000;

// interval 0: every handled timer runs each frame. interval 1e9: none is due, only the checks run.
void BM_TimerManagerUpdate(benchmark::State& state)
{
    engine::Engine::Reset();
    TimerManager* tm = MonoSingleton<TimerManager>::GetInstance();
    const float interval = state.range(0) ? 0.0f : 1e9f;
    long runs = 0;
    for (int i = 0; i < kTimers; ++i) tm->AddEvent([&runs] { ++runs; }, interval, -1, false);
    for (auto _ : state) {
        tm->Update();
        benchmark::ClobberMemory();
    }
    state.counters["runs_per_frame"] = static_cast<double>(runs) / static_cast<double>(state.iterations());
    engine::Engine::Reset();
}
BENCHMARK(BM_TimerManagerUpdate)->Arg(1)->Arg(0)->Unit(benchmark::kMicrosecond);

// Baseline: records in a plain vector, newest first, 500 per frame, due-time check and call.
void BM_TimerPlainLoop(benchmark::State& state)
{
    struct Record {
        float dueTime;
        float interval;
        std::function<void()> f;
    };
    const float interval = state.range(0) ? 0.0f : 1e9f;
    long runs = 0;
    std::vector<Record> records;
    for (int i = 0; i < kTimers; ++i) records.push_back({interval, interval, [&runs] { ++runs; }});
    const float now = 0.0f;
    for (auto _ : state) {
        int batch = 0;
        for (int i = static_cast<int>(records.size()) - 1; i >= 0 && batch < 500; --i, ++batch) {
            Record& r = records[static_cast<size_t>(i)];
            if (now >= r.dueTime) {
                r.f();
                r.dueTime = now + r.interval;
            }
        }
        benchmark::ClobberMemory();
    }
    state.counters["runs_per_frame"] = static_cast<double>(runs) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_TimerPlainLoop)->Arg(1)->Arg(0)->Unit(benchmark::kMicrosecond);

// ---------------- sets ----------------

// Add n items, test each, remove each in a shuffled order.
std::vector<int> shuffled(int n, unsigned seed)
{
    std::vector<int> v(static_cast<size_t>(n));
    std::iota(v.begin(), v.end(), 0);
    std::shuffle(v.begin(), v.end(), std::mt19937(seed));
    return v;
}

void BM_IndexedSet(benchmark::State& state)
{
    const int n = static_cast<int>(state.range(0));
    const auto order = shuffled(n, 1), removal = shuffled(n, 2);
    for (auto _ : state) {
        IndexedSet<int> set;
        for (int v : order) set.Add(v);
        int hits = 0;
        for (int v : removal) hits += set.Contains(v);
        for (int v : removal) set.Remove(v);
        benchmark::DoNotOptimize(hits);
    }
}
BENCHMARK(BM_IndexedSet)->Arg(64)->Arg(1000);

void BM_VectorFindErase(benchmark::State& state)
{
    const int n = static_cast<int>(state.range(0));
    const auto order = shuffled(n, 1), removal = shuffled(n, 2);
    for (auto _ : state) {
        std::vector<int> list;
        for (int v : order)
            if (std::find(list.begin(), list.end(), v) == list.end()) list.push_back(v);
        int hits = 0;
        for (int v : removal) hits += std::find(list.begin(), list.end(), v) != list.end();
        for (int v : removal) {
            auto it = std::find(list.begin(), list.end(), v);
            if (it != list.end()) list.erase(it);
        }
        benchmark::DoNotOptimize(hits);
    }
}
BENCHMARK(BM_VectorFindErase)->Arg(64)->Arg(1000);

void BM_UnorderedSet(benchmark::State& state)
{
    const int n = static_cast<int>(state.range(0));
    const auto order = shuffled(n, 1), removal = shuffled(n, 2);
    for (auto _ : state) {
        std::unordered_set<int> set;
        for (int v : order) set.insert(v);
        int hits = 0;
        for (int v : removal) hits += set.count(v) != 0;
        for (int v : removal) set.erase(v);
        benchmark::DoNotOptimize(hits);
    }
}
BENCHMARK(BM_UnorderedSet)->Arg(64)->Arg(1000);

// ---------------- pools ----------------

struct Shot {
    float x = 0, y = 0, angle = 0, speed = 0;
    int id = 0;
    char payload[44] = {};
};

// 16 objects in use at a time, as a pool of shots is used.
void BM_ObjectPool(benchmark::State& state)
{
    ObjectPool<Shot> pool(nullptr, [](Shot* s) { s->id = 0; });
    Shot* live[16];
    for (auto _ : state) {
        for (Shot*& s : live) {
            s = pool.Get();
            benchmark::DoNotOptimize(s);
        }
        for (Shot* s : live) pool.Release(s);
    }
}
BENCHMARK(BM_ObjectPool);

void BM_NewDelete(benchmark::State& state)
{
    Shot* live[16];
    for (auto _ : state) {
        for (Shot*& s : live) {
            s = new Shot();
            benchmark::DoNotOptimize(s);
        }
        for (Shot* s : live) {
            s->id = 0;
            delete s;
        }
    }
}
BENCHMARK(BM_NewDelete);

// ---------------- regular expressions ----------------

const char* const kPattern = "^[\\u4e00-\\u9fa5a-zA-Z0-9_]{2,12}$";
const std::string kName = "渔夫Fisher_01";

void BM_RegexIsMatch2(benchmark::State& state)
{
    for (auto _ : state) benchmark::DoNotOptimize(CTools::RegexIsMatch2(kName, kPattern));
}
BENCHMARK(BM_RegexIsMatch2);

void BM_RegexCached(benchmark::State& state)
{
    const Common::Util::Regex regex = CTools::CreateRegex(kPattern);
    for (auto _ : state) benchmark::DoNotOptimize(CTools::RegexIsMatch(regex, kName));
}
BENCHMARK(BM_RegexCached);

// ---------------- ratios ----------------

// Keeps every run's time per iteration (ns) by name while the console reporter prints as usual.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& r : runs)
            if (r.run_type == Run::RT_Iteration && !r.error_occurred)
                nanos[r.benchmark_name()] = r.GetAdjustedRealTime() * multiplier(r.time_unit);
    }
    std::map<std::string, double> nanos;

private:
    static double multiplier(benchmark::TimeUnit unit)
    {
        switch (unit) {
        case benchmark::kSecond: return 1e9;
        case benchmark::kMillisecond: return 1e6;
        case benchmark::kMicrosecond: return 1e3;
        default: return 1.0;
        }
    }
};

void PrintRatio(const RatioReporter& r, const std::string& name, const std::string& baseline)
{
    auto a = r.nanos.find(name), b = r.nanos.find(baseline);
    if (a == r.nanos.end() || b == r.nanos.end() || b->second <= 0) return;
    fmt::print("{:<34} {:>12.1f} ns   {:>7.2f} x {}\n", name, a->second, a->second / b->second, baseline);
}

} // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    fmt::print("\nRatios to the baselines (time per iteration):\n");
    PrintRatio(reporter, "BM_TimerManagerUpdate/1", "BM_TimerPlainLoop/1");
    PrintRatio(reporter, "BM_TimerManagerUpdate/0", "BM_TimerPlainLoop/0");
    for (const char* n : {"64", "1000"}) {
        PrintRatio(reporter, fmt::format("BM_IndexedSet/{}", n), fmt::format("BM_VectorFindErase/{}", n));
        PrintRatio(reporter, fmt::format("BM_IndexedSet/{}", n), fmt::format("BM_UnorderedSet/{}", n));
    }
    PrintRatio(reporter, "BM_ObjectPool", "BM_NewDelete");
    PrintRatio(reporter, "BM_RegexIsMatch2", "BM_RegexCached");
    benchmark::Shutdown();
    return 0;
}
