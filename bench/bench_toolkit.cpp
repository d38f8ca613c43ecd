// 1,000 GameKit Tweener components stepping every frame next to the tweening library doing the same work:
// 1,000 float tweens of the same durations, the linear ease, back and forth for ever, on the unscaled
// clock, each writing one float. BM_TweenerVsLibrary alternates both every 10 frames (the other side is
// switched off meanwhile: the components disabled, the library's tweens paused) and prints the time per
// frame of each, the ratio and the heap allocations per frame of the Tweener side (target: 0).
#include "platform/engine/engine.h"
#include "platform/engine/gameobject.h"
#include "platform/engine/time.h"
#include "platform/tween/tween.h"
#include "toolkit/gamekit/tweener.h"

#include "counting_allocator.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <vector>

namespace {

constexpr int kCount = 1000;
using Clock = std::chrono::steady_clock;

std::vector<float> g_values(kCount);

// A tween of one float, as a concrete tween of the engine does it.
class FloatTweener : public GameKit::Tweener {
public:
    float scratch = 0;
    float* target = &scratch; // enabling samples before the bench points it at its value
    float from = 0, to = 1;
    void OnUpdate(float factor, bool) override { *target = from + (to - from) * factor; }
};

float DurationOf(int i) { return 2.0f + 0.001f * static_cast<float>(i); }
float EndOf(int i) { return 1.0f + static_cast<float>(i % 7); }

struct Sides {
    std::vector<FloatTweener*> tweeners;
    std::vector<tween::Tween> tweens;
};

Sides Make()
{
    engine::Engine::Reset();
    engine::Time::setFixedDeltaTime(1000.0f); // no fixed steps: the frame alone
    Sides s;
    for (int i = 0; i < kCount; ++i) {
        auto* go = engine::GameObject::Create("t");
        auto* t = go->AddComponent<FloatTweener>();
        t->target = &g_values[static_cast<size_t>(i)];
        t->to = EndOf(i);
        t->duration = DurationOf(i);
        t->loopStyle = GameKit::LoopStyle::PingPong;
        s.tweeners.push_back(t);
        float* v = &g_values[static_cast<size_t>(i)];
        s.tweens.push_back(tween::To([v] { return *v; }, [v](float x) { *v = x; }, EndOf(i), DurationOf(i))
                               .From(0.0f)
                               .SetEase(tween::Ease::Linear)
                               .SetLoops(-1, tween::LoopType::BackAndForth)
                               .SetUpdate(true));
    }
    for (int i = 0; i < 10; ++i) engine::Engine::Step(); // started, lists settled
    return s;
}

void UseTweeners(Sides& s, bool on)
{
    for (FloatTweener* t : s.tweeners) t->setEnabled(on);
    for (tween::Tween& tw : s.tweens) {
        if (on) tw.Pause();
        else tw.Play();
    }
}

void BM_TweenerVsLibrary(benchmark::State& state)
{
    Sides s = Make();
    Clock::duration tweenerTime{}, libraryTime{};
    long frames = 0, allocations = 0;
    constexpr int kBurst = 10;
    for (auto _ : state) {
        UseTweeners(s, true);
        engine::Engine::Step(); // the first step after enabling fixes the start again
        const long before = g_allocations.load();
        const auto t0 = Clock::now();
        for (int k = 0; k < kBurst; ++k) engine::Engine::Step();
        const auto t1 = Clock::now();
        allocations += g_allocations.load() - before;
        UseTweeners(s, false);
        engine::Engine::Step();
        const auto t2 = Clock::now();
        for (int k = 0; k < kBurst; ++k) engine::Engine::Step();
        const auto t3 = Clock::now();
        tweenerTime += t1 - t0;
        libraryTime += t3 - t2;
        frames += kBurst;
        benchmark::ClobberMemory();
    }
    const double tweenerUs = std::chrono::duration<double, std::micro>(tweenerTime).count() / static_cast<double>(frames);
    const double libraryUs = std::chrono::duration<double, std::micro>(libraryTime).count() / static_cast<double>(frames);
    state.counters["tweener_us_per_frame"] = tweenerUs;
    state.counters["library_us_per_frame"] = libraryUs;
    state.counters["ratio"] = tweenerUs / libraryUs;
    state.counters["allocs_per_frame"] = static_cast<double>(allocations) / static_cast<double>(frames);
    tween::Tweens::Clear(true);
    engine::Engine::Reset();
}
BENCHMARK(BM_TweenerVsLibrary)->Unit(benchmark::kMillisecond)->Iterations(200);

// The engine's frame with nothing to step, for reading the numbers above.
void BM_EmptyFrame(benchmark::State& state)
{
    engine::Engine::Reset();
    engine::Time::setFixedDeltaTime(1000.0f);
    for (auto _ : state) engine::Engine::Step();
    engine::Engine::Reset();
}
BENCHMARK(BM_EmptyFrame)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
