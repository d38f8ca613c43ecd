// Cost of the frame loop per component per frame, next to a plain loop over the same Update calls,
// and the heap allocations the loop makes per frame once it is in steady state.
#include "platform/engine/engine.h"
#include "platform/engine/gameobject.h"
#include "platform/engine/time.h"

#include "counting_allocator.h"

#include <benchmark/benchmark.h>

#include <vector>


namespace {

class Spinner : public engine::ScriptBehaviour {
public:
    float angle = 0;
    void Update() override { angle += engine::Time::deltaTime(); }
};

constexpr int kComponents = 10000;

void BM_FrameLoop(benchmark::State& state)
{
    engine::Engine::Reset();
    engine::Time::setFixedDeltaTime(1000.0f); // no fixed steps: measure the frame calls
    for (int i = 0; i < kComponents; ++i) engine::GameObject::Create("spinner")->AddComponent<Spinner>();
    for (int i = 0; i < 10; ++i) engine::Engine::Step(); // everything started, lists settled
    const long before = g_allocations.load();
    long frames = 0;
    for (auto _ : state) {
        engine::Engine::Step();
        ++frames;
    }
    const long allocations = g_allocations.load() - before;
    state.counters["ns_per_component"] =
        benchmark::Counter(static_cast<double>(frames) * kComponents, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.counters["allocs_per_frame"] = frames ? static_cast<double>(allocations) / static_cast<double>(frames) : 0.0;
    engine::Engine::Reset();
}
BENCHMARK(BM_FrameLoop)->Unit(benchmark::kMicrosecond);

// Baseline: the same components' Update called from a plain vector, nothing else.
void BM_PlainLoop(benchmark::State& state)
{
    engine::Engine::Reset();
    std::vector<engine::ScriptBehaviour*> list;
    for (int i = 0; i < kComponents; ++i) list.push_back(engine::GameObject::Create("spinner")->AddComponent<Spinner>());
    long frames = 0;
    for (auto _ : state) {
        for (engine::ScriptBehaviour* s : list) s->Update();
        benchmark::ClobberMemory();
        ++frames;
    }
    state.counters["ns_per_component"] =
        benchmark::Counter(static_cast<double>(frames) * kComponents, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    engine::Engine::Reset();
}
BENCHMARK(BM_PlainLoop)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
