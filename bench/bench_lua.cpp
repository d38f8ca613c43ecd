// The Lua host's per-frame costs next to the raw Lua C API doing the same work:
// - forwarding Update to 1,000 bound script tables for 1,000 frames (target: within 1.3x of raw calls
//   through cached references): BM_UpdateForwardingRatio alternates both over the same tables and
//   prints the ratio; BM_LuaBehaviourUpdate is the whole frame (maintenance tick included),
//   BM_LuaBehaviourUpdateNoLoop the component without the frame loop, BM_RawUpdate the raw calls alone,
//   BM_LuaTick one maintenance tick (once a second);
// - a static method call from Lua into C++ through the bindings, next to a hand-written lua_CFunction
//   (target: within 1.5x): BM_StaticCallRatio alternates both in one environment and prints the ratio;
//   BM_BoundStaticCall and BM_RawStaticCall time each alone.
#include "platform/engine/engine.h"
#include "platform/engine/gameobject.h"
#include "platform/engine/time.h"
#include "platform/lua/bindings.h"
#include "platform/lua/env.h"
#include "core/util/timer_manager.h"
#include "shell/lua/bind_all.h"
#include "shell/lua/lua_behaviour.h"
#include "shell/lua/lua_env_helper.h"

#include <benchmark/benchmark.h>
#include <lauxlib.h>
#include <lualib.h>

#include <chrono>
#include <vector>

namespace {

constexpr int kTables = 1000;
constexpr int kFrames = 1000;

const char* kClass = R"(
    Counter = {}
    Counter.__index = Counter
    function Counter.new() return setmetatable({ n = 0 }, Counter) end
    function Counter:Update() self.n = self.n + 1 end
)";

// A fresh host environment with kTables bound script components; `rawRefs` also gets registry references
// to each table and its Update, and `components` the components.
struct BoundTables {
    lua_State* L = nullptr;
    std::vector<XluaTool::LuaBehaviour*> components;
    std::vector<std::pair<int, int>> rawRefs; // table, function

    explicit BoundTables(bool withRawRefs)
    {
        engine::Engine::Reset();
        XluaTool::BindAll();
        XluaTool::LuaEnvHelper::ResetLuaEvn();
        L = XluaTool::LuaEnvHelper::XLuaEnv();
        lua::Env::DoString(kClass, "=bench");
        engine::Time::setFixedDeltaTime(1000.0f);
        for (int i = 0; i < kTables; ++i) {
            auto* b = engine::GameObject::Create("t")->AddComponent<XluaTool::LuaBehaviour>();
            lua_getglobal(L, "Counter");
            lua_getfield(L, -1, "new");
            lua_call(L, 0, 1);
            b->BindLuaTable(lua::TableRef::FromStack(L, -1));
            components.push_back(b);
            if (withRawRefs) {
                lua_getfield(L, -1, "Update");
                const int fn = luaL_ref(L, LUA_REGISTRYINDEX);
                const int tb = luaL_ref(L, LUA_REGISTRYINDEX);
                rawRefs.emplace_back(tb, fn);
                lua_pop(L, 1);
            } else {
                lua_pop(L, 2);
            }
        }
    }
    ~BoundTables()
    {
        XluaTool::LuaEnvHelper::ResetLuaEvn();
        engine::Engine::Reset();
    }
    void RawFrame() const
    {
        for (auto [tb, fn] : rawRefs) {
            lua_rawgeti(L, LUA_REGISTRYINDEX, fn);
            lua_rawgeti(L, LUA_REGISTRYINDEX, tb);
            lua_pcall(L, 1, 0, 0);
        }
    }
};

void perCall(benchmark::State& state, double callsPerIteration)
{
    state.counters["ns_per_call"] = benchmark::Counter(static_cast<double>(state.iterations()) * callsPerIteration,
                                                       benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void BM_LuaBehaviourUpdate(benchmark::State& state)
{
    BoundTables t(false);
    engine::Engine::Step();
    for (auto _ : state)
        for (int f = 0; f < kFrames; ++f) engine::Engine::Step();
    perCall(state, double(kTables) * kFrames);
}
BENCHMARK(BM_LuaBehaviourUpdate)->Unit(benchmark::kMillisecond)->Iterations(3);

// The component's own share: the same components' Update called in a plain loop, without the frame loop.
void BM_LuaBehaviourUpdateNoLoop(benchmark::State& state)
{
    BoundTables t(false);
    for (auto _ : state)
        for (int f = 0; f < kFrames; ++f)
            for (auto* b : t.components) b->Update();
    perCall(state, double(kTables) * kFrames);
}
BENCHMARK(BM_LuaBehaviourUpdateNoLoop)->Unit(benchmark::kMillisecond)->Iterations(3);

// Baseline: tables shaped as bound ones (the binding's fields set) whose Update functions are called
// with the raw API through cached registry references, without the frame loop or the component. The
// components are destroyed first so that the registry holds only the baseline's own references.
void BM_RawUpdate(benchmark::State& state)
{
    BoundTables t(true);
    for (auto* b : t.components) engine::Object::DestroyImmediate(b->gameObject());
    for (auto _ : state)
        for (int f = 0; f < kFrames; ++f) t.RawFrame();
    perCall(state, double(kTables) * kFrames);
}
BENCHMARK(BM_RawUpdate)->Unit(benchmark::kMillisecond)->Iterations(3);

// Both paths over the very same tables, alternating every 20 frames so that a machine whose speed drifts
// slows both alike: the ratio is the figure to read. The environment's once-a-second maintenance tick is
// paused here (it is no part of forwarding; BM_LuaTick gives its cost, BM_LuaBehaviourUpdate includes it).
void BM_UpdateForwardingRatio(benchmark::State& state)
{
    BoundTables t(true);
    engine::Engine::Step();
    Common::Util::TimerManager::GetInstance()->CancelEvent(XluaTool::LuaEnvHelper::TickEventID());
    using Clock = std::chrono::steady_clock;
    Clock::duration bound{}, raw{};
    constexpr int kBurst = 20;
    for (auto _ : state)
        for (int f = 0; f < kFrames; f += kBurst) {
            const auto t0 = Clock::now();
            for (int k = 0; k < kBurst; ++k) engine::Engine::Step();
            const auto t1 = Clock::now();
            for (int k = 0; k < kBurst; ++k) t.RawFrame();
            const auto t2 = Clock::now();
            bound += t1 - t0;
            raw += t2 - t1;
        }
    const double calls = static_cast<double>(state.iterations()) * kTables * kFrames;
    const double boundNs = std::chrono::duration<double, std::nano>(bound).count() / calls;
    const double rawNs = std::chrono::duration<double, std::nano>(raw).count() / calls;
    state.counters["bound_ns_per_call"] = boundNs;
    state.counters["raw_ns_per_call"] = rawNs;
    state.counters["ratio"] = boundNs / rawNs;
}
BENCHMARK(BM_UpdateForwardingRatio)->Unit(benchmark::kMillisecond)->Iterations(5);

// One maintenance tick of the environment with the 1,000 bound tables alive (it runs once a second).
void BM_LuaTick(benchmark::State& state)
{
    BoundTables t(false);
    for (auto _ : state) lua::Env::Tick();
}
BENCHMARK(BM_LuaTick)->Unit(benchmark::kMicrosecond);

struct BenchMath {
    static int Add(int a, int b) { return a + b; }
};

void bindBenchMath()
{
    static bool bound = false;
    if (!bound) {
        bound = true;
        lua::Class<BenchMath>("Bench.Math").Static("Add", &BenchMath::Add);
    }
}

const char* kLoop = "local f = ... ; local s = 0; for i = 1, 1000000 do s = f(s, 1) end; return s";

void runLoop(benchmark::State& state, lua_State* L, bool bound)
{
    luaL_loadstring(L, kLoop);
    const int chunk = luaL_ref(L, LUA_REGISTRYINDEX);
    for (auto _ : state) {
        lua_rawgeti(L, LUA_REGISTRYINDEX, chunk);
        if (bound) luaL_dostring(L, "return CS.Bench.Math.Add");
        else lua_getglobal(L, "Add");
        lua_pcall(L, 1, 1, 0);
        benchmark::DoNotOptimize(lua_tointeger(L, -1));
        lua_pop(L, 1);
    }
    perCall(state, 1000000);
}

void BM_BoundStaticCall(benchmark::State& state)
{
    bindBenchMath();
    lua_State* L = lua::Env::Open();
    runLoop(state, L, true);
    lua::Env::Close();
}
BENCHMARK(BM_BoundStaticCall)->Unit(benchmark::kMillisecond);

int rawAdd(lua_State* L)
{
    lua_pushinteger(L, luaL_checkinteger(L, 1) + luaL_checkinteger(L, 2));
    return 1;
}

void BM_RawStaticCall(benchmark::State& state)
{
    lua_State* L = luaL_newstate();
    luaL_openlibs(L);
    lua_register(L, "Add", rawAdd);
    runLoop(state, L, false);
    lua_close(L);
}
BENCHMARK(BM_RawStaticCall)->Unit(benchmark::kMillisecond);

// Both calls in the same environment, alternating every 100,000 calls: the ratio is the figure to read.
void BM_StaticCallRatio(benchmark::State& state)
{
    bindBenchMath();
    lua_State* L = lua::Env::Open();
    lua_register(L, "Add", rawAdd);
    luaL_loadstring(L, "local f, n = ... ; local s = 0; for i = 1, n do s = f(s, 1) end; return s");
    const int chunk = luaL_ref(L, LUA_REGISTRYINDEX);
    luaL_dostring(L, "return CS.Bench.Math.Add");
    const int boundFn = luaL_ref(L, LUA_REGISTRYINDEX);
    lua_getglobal(L, "Add");
    const int rawFn = luaL_ref(L, LUA_REGISTRYINDEX);
    using Clock = std::chrono::steady_clock;
    Clock::duration timeOf[2]{};
    constexpr int kBurst = 100000;
    for (auto _ : state)
        for (int round = 0; round < 10; ++round)
            for (int which = 0; which < 2; ++which) {
                const auto t0 = Clock::now();
                lua_rawgeti(L, LUA_REGISTRYINDEX, chunk);
                lua_rawgeti(L, LUA_REGISTRYINDEX, which == 0 ? boundFn : rawFn);
                lua_pushinteger(L, kBurst);
                lua_pcall(L, 2, 1, 0);
                benchmark::DoNotOptimize(lua_tointeger(L, -1));
                lua_pop(L, 1);
                timeOf[which] += Clock::now() - t0;
            }
    const double calls = static_cast<double>(state.iterations()) * 10 * kBurst;
    const double boundNs = std::chrono::duration<double, std::nano>(timeOf[0]).count() / calls;
    const double rawNs = std::chrono::duration<double, std::nano>(timeOf[1]).count() / calls;
    state.counters["bound_ns_per_call"] = boundNs;
    state.counters["raw_ns_per_call"] = rawNs;
    state.counters["ratio"] = boundNs / rawNs;
    lua::Env::Close();
}
BENCHMARK(BM_StaticCallRatio)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
