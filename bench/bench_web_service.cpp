// The web-service layer's per-frame drain of 100 queued answers (sizes 200, 1000, 2000 and 4000 bytes in
// turn): zero-filled size-class buffer, listener snapshot, offer to a C++ listener, next to a bare drain
// of the same dispatcher queue that hands each answer's bytes straight to the same listener. The two
// sides alternate within each iteration; the refill of the queue is not timed. Counters: layer_ns and
// bare_ns per drain of 100 answers, and their ratio. The argument is the ULog level: 1 (_DEBUG) writes
// the layer's debug line per answer, 2 (_WARNING) drops it, as a release build does.
#include "shell/web/qv_http_logic_layer.h"

#include "core/util/ulog.h"
#include "platform/engine/engine.h"
#include "platform/engine/gameobject.h"
#include "platform/testing/sandbox.h"
#include "transport/http/http_dispatcher.h"

#include <benchmark/benchmark.h>

#include <malloc.h>

#include <chrono>
#include <deque>

using GameBase::QVHttpMsg::IQVHttpListener;
using GameBase::QVHttpMsg::QVHttpLogicLayer;
using VelmoCommon::Bytes;
using VelmoCommon::Decompression;
using Clock = std::chrono::steady_clock;

namespace {

constexpr int kAnswers = 100;

// A dispatcher whose answers come from a queue the benchmark fills.
class QueuedDispatcher : public VelmoCommon::HttpDispatcher {
public:
    std::optional<Decompression> GetMsg() override
    {
        if (queue.empty()) return std::nullopt;
        Decompression d = std::move(queue.front());
        queue.pop_front();
        return d;
    }
    std::optional<VelmoCommon::SocketStatusInfo> GetSocketStatus() override { return std::nullopt; }
    std::deque<Decompression> queue;
};

class SumListener : public IQVHttpListener {
public:
    bool HandleHttpError(int, const std::string&) override { return true; }
    bool HandleHttpMsg(int iMsgType, const Bytes& pMsg, int iLen) override
    {
        sum += static_cast<uint64_t>(pMsg[0]) + static_cast<uint64_t>(iLen) + static_cast<uint64_t>(iMsgType);
        return true;
    }
    int GetHttpListenerPriority() override { return 0; }
    uint64_t sum = 0;
};

void BM_WebServiceDrain(benchmark::State& state)
{
    // The answers are made and freed at every refill; without this the allocator may hand the freed heap
    // top back to the system and take it again each time, which both sides would pay in their timings.
    mallopt(M_TRIM_THRESHOLD, 64 << 20);
    engine::testing::Sandbox sandbox("bench_web_service");
    Common::Util::ULog::SetLv(static_cast<int>(state.range(0)), 1);
    QVHttpLogicLayer::Init();
    engine::Engine::Step(); // the layer starts
    QVHttpLogicLayer* layer = QVHttpLogicLayer::GetInstance();
    if (!layer || !layer->HasInit()) {
        state.SkipWithError("the web-service layer did not start");
        return;
    }
    engine::Object::DestroyImmediate(layer->m_httpDispatcher.get());
    auto* queued = layer->gameObject()->AddComponent<QueuedDispatcher>();
    layer->m_httpDispatcher = queued;
    auto listener = std::make_shared<SumListener>();
    layer->RegistListener(listener);

    std::vector<Decompression> answers;
    const size_t sizes[] = {200, 1000, 2000, 4000};
    for (int i = 0; i < kAnswers; ++i) {
        const size_t n = sizes[i % 4];
        answers.emplace_back(0x3000 + i, Bytes(n, static_cast<uint8_t>(i)), static_cast<int>(n));
    }
    const auto refill = [&] { queued->queue.assign(answers.begin(), answers.end()); };

    Clock::duration layerTime{}, bareTime{};
    for (auto _ : state) {
        refill();
        auto t0 = Clock::now();
        layer->Update();
        layerTime += Clock::now() - t0;

        refill();
        t0 = Clock::now();
        while (auto msg = queued->GetMsg()) listener->HandleHttpMsg(msg->iMsgType, msg->pMsg, static_cast<int>(msg->pMsg.size()));
        bareTime += Clock::now() - t0;
    }
    benchmark::DoNotOptimize(listener->sum);
    const double iterations = static_cast<double>(state.iterations());
    const double layerNs = std::chrono::duration<double, std::nano>(layerTime).count() / iterations;
    const double bareNs = std::chrono::duration<double, std::nano>(bareTime).count() / iterations;
    state.counters["layer_ns"] = layerNs;
    state.counters["bare_ns"] = bareNs;
    state.counters["layer_over_bare"] = layerNs / bareNs;
    Common::Util::ULog::SetLv(Common::Util::ULog::_NOTE, 1);
    QVHttpLogicLayer::ResetForTests();
}
BENCHMARK(BM_WebServiceDrain)->Arg(1)->Arg(2)->Unit(benchmark::kMicrosecond)->MinTime(1.0);

} // namespace

BENCHMARK_MAIN();
