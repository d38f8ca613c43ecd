// Game-socket receive throughput: 100,000 messages of 200 bytes (12-byte game head) written by a loopback
// server, measured from the server's first send to the return of the script handler of the last message
// (receive thread, the hub's per-frame drain, size-class buffer, Lua listener), next to the same count
// taken straight from a SocketDispatcher's GetMsg on the main thread, without the hub and Lua. Both rates
// are counters of one row: hub_msg_per_s and dispatcher_msg_per_s.
#include "shell/game/game_msg_pack.h"
#include "shell/game/game_socket.h"

#include "platform/engine/engine.h"
#include "platform/lua/env.h"
#include "platform/testing/sandbox.h"
#include "shell/lua/lua_env_helper.h"
#include "transport/socket_dispatcher.h"
#include "transport/tests/loopback.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <thread>

using GameBase::GameSocket;
using VelmoCommon::Bytes;
using Clock = std::chrono::steady_clock;

namespace {

constexpr int kMessages = 100000;
constexpr size_t kMessageSize = 200;

// Every message as its frame, types 1, 2, 3, ...
Bytes AllFrames()
{
    VelmoCommon::DataPackDefault pack;
    Bytes all;
    all.reserve(static_cast<size_t>(kMessages) * (kMessageSize + 4));
    Bytes body(kMessageSize, 0x5A);
    for (int i = 0; i < kMessages; ++i) {
        GameBase::GameMsgPack().Pack(body, i + 1);
        const Bytes frame = pack.Pack(body, false);
        all.insert(all.end(), frame.begin(), frame.end());
    }
    return all;
}

lua_Integer ScriptCount(lua_State* L)
{
    lua_getglobal(L, "count");
    const lua_Integer n = lua_tointeger(L, -1);
    lua_pop(L, 1);
    return n;
}

void BM_GameSocketReceive(benchmark::State& state)
{
    engine::testing::Sandbox sandbox("bench_game_socket");
    const Bytes frames = AllFrames();

    // the hub with a script listener
    lua_State* L = XluaTool::LuaEnvHelper::XLuaEnv();
    lua::Env::DoString(R"(
        count = 0
        local Listener = {}
        function Listener:HandleNetMsg(type, bytes, len, key) count = count + 1; return 1 end
        CS.GameBase.LuaGameSocketListener.BindLuaTable(Listener, 0)
    )", "=bench");
    GameSocket::Init();
    loopback::Listener hubServer;
    GameSocket::CreateSock("bench", 0, 0, std::nullopt, 0);
    GameSocket::Connect("bench", "127.0.0.1", hubServer.port(), "", 0);
    loopback::Peer hubPeer(hubServer.Accept());

    // a connection alone
    loopback::Listener plainServer;
    VelmoCommon::SocketDispatcher plain("plain", std::make_unique<VelmoCommon::AesDecNo>(),
                                        std::make_unique<VelmoCommon::DataPackDefault>(),
                                        std::make_unique<GameBase::GameMsgPack>(), nullptr);
    plain.ChangeConnect("127.0.0.1", plainServer.port(), "", 0);
    loopback::Peer plainPeer(plainServer.Accept());
    if (!hubPeer.valid() || !plainPeer.valid() || !GameSocket::IsConnect("bench") || !plain.IsConnect()) {
        state.SkipWithError("no loopback connection");
        return;
    }
    engine::Engine::Step(); // the link statuses

    Clock::duration hubTime{}, plainTime{};
    for (auto _ : state) {
        lua::Env::DoString("count = 0", "=bench");
        auto t0 = Clock::now();
        std::thread hubWriter([&] { hubPeer.Write(frames); });
        while (ScriptCount(L) < kMessages) engine::Engine::Step();
        hubTime += Clock::now() - t0;
        hubWriter.join();

        int taken = 0;
        t0 = Clock::now();
        std::thread plainWriter([&] { plainPeer.Write(frames); });
        while (taken < kMessages) {
            if (auto msg = plain.GetMsg()) {
                benchmark::DoNotOptimize(msg->iMsgType);
                ++taken;
            } else {
                std::this_thread::yield();
            }
        }
        plainTime += Clock::now() - t0;
        plainWriter.join();
    }
    const double n = static_cast<double>(kMessages) * static_cast<double>(state.iterations());
    const double hub = n / std::chrono::duration<double>(hubTime).count();
    const double direct = n / std::chrono::duration<double>(plainTime).count();
    state.counters["hub_msg_per_s"] = hub;
    state.counters["dispatcher_msg_per_s"] = direct;
    state.counters["hub_share"] = hub / direct;

    GameSocket::CleanAll();
    GameBase::LuaGameSocketListener::g_dicAllListener.clear();
    plain.Close();
    XluaTool::LuaEnvHelper::ResetLuaEvn();
}
BENCHMARK(BM_GameSocketReceive)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

} // namespace

BENCHMARK_MAIN();
