// Resource packages: throughput of the keyed data transform next to memcpy of the same bytes, and the
// main thread's stall per frame while a 20 MB module loads synchronously or through the decode thread.
#include "core/resources/ab_resources.h"
#include "core/resources/decode_thread.h"
#include "platform/engine/engine.h"
#include "platform/engine/gameobject.h"
#include "platform/engine/resources/data_codec.h"
#include "platform/engine/resources/module_builder.h"
#include "platform/testing/sandbox.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <random>
#include <thread>
#include <vector>

namespace {

std::vector<uint8_t> randomBytes(size_t n)
{
    std::mt19937_64 rng(1);
    std::vector<uint8_t> out(n);
    for (size_t i = 0; i + 8 <= n; i += 8) {
        const uint64_t v = rng();
        std::memcpy(out.data() + i, &v, 8);
    }
    return out;
}

void BM_DataTransform(benchmark::State& state)
{
    auto data = randomBytes(static_cast<size_t>(state.range(0)));
    const auto key = engine::nativelib::BuiltInDataKey();
    for (auto _ : state) {
        engine::nativelib::TransformData(data.data(), data.size(), key, 20);
        benchmark::DoNotOptimize(data.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * state.range(0));
}
BENCHMARK(BM_DataTransform)->Arg(64 << 10)->Arg(1 << 20)->Arg(16 << 20);

void BM_Memcpy(benchmark::State& state)
{
    const auto src = randomBytes(static_cast<size_t>(state.range(0)));
    std::vector<uint8_t> dst(src.size());
    for (auto _ : state) {
        std::memcpy(dst.data(), src.data(), src.size());
        benchmark::DoNotOptimize(dst.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * state.range(0));
}
BENCHMARK(BM_Memcpy)->Arg(64 << 10)->Arg(1 << 20)->Arg(16 << 20);

// A 20 MB module: 20 packages of one 1 MB data asset each, packed with the packer's builder.
struct Module {
    engine::testing::Sandbox sandbox{"bench_resources"};
    std::vector<std::string> assets;
    Module()
    {
        const auto src = sandbox.folder / "src/Big";
        const auto blob = randomBytes(1 << 20);
        for (int i = 0; i < 20; ++i) {
            const std::string rel = "P" + std::to_string(i) + "/data.bytes";
            engine::testing::WriteFile(src / rel, std::string(blob.begin(), blob.end()));
            assets.push_back("Big/" + rel);
        }
        engine::ModuleBuildReport report;
        std::string error;
        if (!engine::ModuleBuilder::Build(src.string(), (sandbox.folder / "streaming").string(), {}, report, error))
            throw std::runtime_error(error);
    }
};

double frameMs(const std::chrono::steady_clock::time_point& start)
{
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

struct FrameStats {
    double worstMs = 0;
    double totalMs = 0;
    int frames = 0;
    void add(double ms)
    {
        worstMs = std::max(worstMs, ms);
        totalMs += ms;
        ++frames;
    }
};

// Everything in one frame on the main thread: read, decode and load every package.
FrameStats loadSynchronously(const Module& module)
{
    engine::Engine::Reset();
    FrameStats stats;
    auto* loader = Common::Util::ABResources::GetInstance();
    const auto start = std::chrono::steady_clock::now();
    loader->LoadModule("Big");
    for (const auto& a : module.assets) benchmark::DoNotOptimize(loader->Load(a, ""));
    engine::Engine::Step();
    stats.add(frameMs(start));
    return stats;
}

// The same module through the decode thread: the main thread only starts loads and takes results over;
// between frames it sleeps as a game would for the rest of its frame budget.
FrameStats loadThroughDecodeThread(const Module& module)
{
    engine::Engine::Reset();
    Common::Util::ABResources::UseAsyncDecodeAssetBundle = true;
    auto* loader = Common::Util::ABResources::GetInstance();
    loader->LoadModule("Big"); // the map and manifest are small
    engine::Engine::Step();
    FrameStats stats;
    int done = 0;
    auto start = std::chrono::steady_clock::now();
    for (const auto& a : module.assets) loader->StartLoadAsync(a, Common::Util::ObjectCallback([&](engine::Object*) { ++done; }));
    engine::Engine::Step();
    stats.add(frameMs(start));
    while (done < static_cast<int>(module.assets.size()) && stats.frames < 100000) {
        std::this_thread::sleep_for(std::chrono::microseconds(500));
        start = std::chrono::steady_clock::now();
        engine::Engine::Step();
        stats.add(frameMs(start));
    }
    return stats;
}

template <FrameStats (*Load)(const Module&)>
void BM_ModuleLoad(benchmark::State& state)
{
    Module module;
    Load(module); // warm-up: threads started, files in the page cache
    FrameStats worst;
    for (auto _ : state) {
        const FrameStats s = Load(module);
        if (s.worstMs >= worst.worstMs) worst = s;
    }
    state.counters["worst_frame_ms"] = worst.worstMs;
    state.counters["mean_frame_ms"] = worst.totalMs / std::max(worst.frames, 1);
    state.counters["frames"] = worst.frames;
}
BENCHMARK_TEMPLATE(BM_ModuleLoad, loadSynchronously)->Name("BM_ModuleLoadSynchronous")->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK_TEMPLATE(BM_ModuleLoad, loadThroughDecodeThread)->Name("BM_ModuleLoadThroughDecodeThread")->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

BENCHMARK_MAIN();
