// The main thread's cost of the web-service dispatcher, which runs every frame: one pass when idle and
// while a request is in flight, the frame call between passes, and a whole engine frame holding the
// dispatcher, each also as a share of a 25 ms frame (40 frames per second).
#include "transport/http/http_dispatcher.h"
#include "transport/http/worker_pool.h"

#include "platform/engine/engine.h"
#include "platform/engine/gameobject.h"

#include <benchmark/benchmark.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <thread>

namespace {

using VelmoCommon::HttpDispatcher;

constexpr double kFrameNs = 25e6;

// A loopback listener that never accepts: connects complete in the kernel and then hear nothing.
class SilentListener {
public:
    SilentListener()
    {
        m_fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ::bind(m_fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
        ::listen(m_fd, 16);
        socklen_t len = sizeof addr;
        ::getsockname(m_fd, reinterpret_cast<sockaddr*>(&addr), &len);
        m_port = ntohs(addr.sin_port);
    }
    ~SilentListener() { ::close(m_fd); }
    std::string url() const { return "http://127.0.0.1:" + std::to_string(m_port) + "/svc?d="; }

private:
    int m_fd = -1;
    int m_port = 0;
};

HttpDispatcher* makeDispatcher(const std::string& url)
{
    engine::Engine::Reset();
    auto* d = engine::GameObject::Create("[QVHttpLogicLayer]")->AddComponent<HttpDispatcher>();
    d->Init("web", std::make_unique<VelmoCommon::HttpAesDecDefault>(260),
            std::make_unique<VelmoCommon::HttpDataPackDefault>(), nullptr, nullptr);
    d->m_bUseDPlus = false;
    d->Connect(url, "");
    while (d->GetSocketStatus()) {
    }
    return d;
}

// A request in flight that never finishes (no time-out), its attempt connected and waiting.
void putInFlight(HttpDispatcher* d)
{
    VelmoCommon::Bytes message(16, 1);
    message[2] = message[3] = 0;
    d->SendMsg(VelmoCommon::RecordRef(message), 0x10, "", 0, 5, false);
    d->Pass();
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
}

void report(benchmark::State& state, std::chrono::steady_clock::duration total)
{
    const double ns = std::chrono::duration<double, std::nano>(total).count() / static_cast<double>(state.iterations());
    state.counters["ns_per_call"] = ns;
    state.counters["pct_of_25ms_frame"] = 100.0 * ns / kFrameNs;
}

void finish()
{
    engine::Engine::Reset(); // cancels the attempt
    VelmoCommon::HttpWorkerPool::Instance().WaitIdle(std::chrono::seconds(5));
}

void BM_PassIdle(benchmark::State& state)
{
    HttpDispatcher* d = makeDispatcher("http://127.0.0.1:9/svc?d=");
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state) d->Pass();
    report(state, std::chrono::steady_clock::now() - start);
    finish();
}
BENCHMARK(BM_PassIdle);

void BM_PassInFlight(benchmark::State& state)
{
    SilentListener silent;
    HttpDispatcher* d = makeDispatcher(silent.url());
    putInFlight(d);
    if (!d->InFlight()) state.SkipWithError("no request in flight");
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state) d->Pass();
    report(state, std::chrono::steady_clock::now() - start);
    finish();
}
BENCHMARK(BM_PassInFlight);

// Update between passes: the interval check only (the engine's clock does not move here).
void BM_FrameCallBetweenPasses(benchmark::State& state)
{
    SilentListener silent;
    HttpDispatcher* d = makeDispatcher(silent.url());
    putInFlight(d);
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state) d->Update();
    report(state, std::chrono::steady_clock::now() - start);
    finish();
}
BENCHMARK(BM_FrameCallBetweenPasses);

// A whole engine frame holding only the dispatcher with a request in flight (a pass every other frame),
// next to the same frame without it.
void BM_EngineFrame(benchmark::State& state)
{
    SilentListener silent;
    const bool withDispatcher = state.range(0) != 0;
    HttpDispatcher* d = nullptr;
    if (withDispatcher) {
        d = makeDispatcher(silent.url());
        putInFlight(d);
    } else {
        engine::Engine::Reset();
    }
    engine::Engine::SetFrameTime(0.02f);
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state) engine::Engine::Step();
    report(state, std::chrono::steady_clock::now() - start);
    state.SetLabel(withDispatcher ? "dispatcher in flight" : "empty scene");
    finish();
}
BENCHMARK(BM_EngineFrame)->Arg(0)->Arg(1);

} // namespace

BENCHMARK_MAIN();
