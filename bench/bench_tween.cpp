// 10,000 running float tweens moved by the tween pass of each frame, next to a plain loop doing the same
// interpolation (time step, loop wrap, the same ease function, the same kind of setter) over 10,000 plain
// records (target: within 3x). BM_TweenPassRatio alternates both every 10 frames and prints the ratio
// and the heap allocations per frame of the tween side once it is in steady state (target: 0).
// BM_TweenPass and BM_PlainInterpolation time each alone.
#include "platform/engine/engine.h"
#include "platform/engine/time.h"
#include "platform/tween/tween.h"

#include "counting_allocator.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <functional>
#include <vector>

namespace {

constexpr int kTweens = 10000;
using Clock = std::chrono::steady_clock;

// The tweened values; both sides write here.
std::vector<float> g_values(kTweens);

void MakeTweens()
{
    engine::Engine::Reset();
    engine::Time::setFixedDeltaTime(1000.0f); // no fixed steps: the frame pass alone
    for (int i = 0; i < kTweens; ++i) {
        float* v = &g_values[static_cast<size_t>(i)];
        *v = 0;
        tween::To([v] { return *v; }, [v](float x) { *v = x; }, 1.0f + static_cast<float>(i % 7), 2.0f + 0.001f * i)
            .SetLoops(-1); // the default ease; endless, so every tween runs every frame
    }
    for (int i = 0; i < 10; ++i) engine::Engine::Step(); // started, lists settled
}

// The same work the plainest way.
struct Plain {
    float elapsed = 0, duration = 0, start = 0, change = 0;
    std::function<void(float)> set;
};

std::vector<Plain> MakePlain()
{
    std::vector<Plain> list(kTweens);
    for (int i = 0; i < kTweens; ++i) {
        float* v = &g_values[static_cast<size_t>(i)];
        list[static_cast<size_t>(i)] = {0, 2.0f + 0.001f * i, 0, 1.0f + static_cast<float>(i % 7), [v](float x) { *v = x; }};
    }
    return list;
}

void PlainFrame(std::vector<Plain>& list, float dt)
{
    for (Plain& p : list) {
        p.elapsed += dt;
        if (p.elapsed >= p.duration) p.elapsed -= std::floor(p.elapsed / p.duration) * p.duration;
        p.set(p.start + p.change * tween::Evaluate(tween::kDefaultEase, p.elapsed / p.duration));
    }
    benchmark::ClobberMemory();
}

void BM_TweenPassRatio(benchmark::State& state)
{
    MakeTweens();
    std::vector<Plain> plain = MakePlain();
    const float dt = engine::Engine::FrameTime();
    Clock::duration tweenTime{}, plainTime{};
    long frames = 0, allocations = 0;
    constexpr int kBurst = 10;
    for (auto _ : state) {
        const long before = g_allocations.load();
        const auto t0 = Clock::now();
        for (int k = 0; k < kBurst; ++k) engine::Engine::Step();
        const auto t1 = Clock::now();
        allocations += g_allocations.load() - before;
        for (int k = 0; k < kBurst; ++k) PlainFrame(plain, dt);
        const auto t2 = Clock::now();
        tweenTime += t1 - t0;
        plainTime += t2 - t1;
        frames += kBurst;
    }
    const double tweenUs = std::chrono::duration<double, std::micro>(tweenTime).count() / static_cast<double>(frames);
    const double plainUs = std::chrono::duration<double, std::micro>(plainTime).count() / static_cast<double>(frames);
    state.counters["tween_us_per_frame"] = tweenUs;
    state.counters["plain_us_per_frame"] = plainUs;
    state.counters["ratio"] = tweenUs / plainUs;
    state.counters["allocs_per_frame"] = static_cast<double>(allocations) / static_cast<double>(frames);
    tween::Tweens::Clear(true);
    engine::Engine::Reset();
}
BENCHMARK(BM_TweenPassRatio)->Unit(benchmark::kMillisecond)->Iterations(200);

void BM_TweenPass(benchmark::State& state)
{
    MakeTweens();
    for (auto _ : state) engine::Engine::Step();
    state.counters["ns_per_tween"] = benchmark::Counter(static_cast<double>(state.iterations()) * kTweens,
                                                        benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    tween::Tweens::Clear(true);
    engine::Engine::Reset();
}
BENCHMARK(BM_TweenPass)->Unit(benchmark::kMicrosecond);

void BM_PlainInterpolation(benchmark::State& state)
{
    std::vector<Plain> plain = MakePlain();
    const float dt = 1.0f / 60.0f;
    for (auto _ : state) PlainFrame(plain, dt);
    state.counters["ns_per_tween"] = benchmark::Counter(static_cast<double>(state.iterations()) * kTweens,
                                                        benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_PlainInterpolation)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
