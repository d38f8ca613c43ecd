// Transport throughput:
// - frame reassembly (DataPackDefault::PushData + GetData) of 64 to 2,048-byte frames cut into 4,096-byte
//   reads, in MB/s, next to memcpy of the same bytes in the same pieces;
// - 256-byte messages per second from SocketDispatcher::SendMsgByte through a loopback echo server to
//   the main thread's GetMsg, next to a bare socket sending and reading back the same frame bytes.
#include "transport/socket_dispatcher.h"
#include "transport/transport_codec.h"

#include <benchmark/benchmark.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstring>
#include <random>
#include <thread>
#include <vector>

using VelmoCommon::Bytes;
using Clock = std::chrono::steady_clock;

namespace {

// Both the reassembly loop and the memcpy loop cut the stream by this size, so the two times cover
// identical pieces.
constexpr size_t kReadSize = 4096;

// About 4 MB of frames; frame sizes uniform in [minFrame, maxFrame].
Bytes makeStream(int minFrame, int maxFrame)
{
    // The fixed seed gives the same sizes and bytes on each run, so results of separate runs can
    // be compared.
    std::mt19937 rng(1234);
    std::uniform_int_distribution<int> size(minFrame, maxFrame);
    VelmoCommon::DataPackDefault pack;
    Bytes stream;
    // Whole frames are appended until at least 4 MiB (4,194,304 bytes) are there, so the stream
    // ends on a frame boundary and overshoots by less than one frame.
    while (stream.size() < (4u << 20)) {
        // The drawn size is that of the whole frame, and 4 bytes of it are left for what Pack
        // adds: a size of 64 gives a body of 60 bytes. The minimum must therefore be at least 4,
        // or the cast to size_t would wrap.
        Bytes body(static_cast<size_t>(size(rng) - 4));
        for (auto& b : body) b = static_cast<uint8_t>(rng());
        const Bytes frame = pack.Pack(body, false);
        stream.insert(stream.end(), frame.begin(), frame.end());
    }
    return stream;
}

double seconds(Clock::duration d) { return std::chrono::duration<double>(d).count(); }

void BM_PushDataReassembly(benchmark::State& state)
{
    const Bytes stream = makeStream(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    std::vector<uint8_t> target(kReadSize);
    Clock::duration pushTime{}, copyTime{};
    size_t bodies = 0;
    for (auto _ : state) {
        // A new packer for each iteration starts with nothing buffered, and building it falls
        // outside the timed span.
        VelmoCommon::DataPackDefault pack;
        auto t0 = Clock::now();
        for (size_t at = 0; at < stream.size(); at += kReadSize) {
            // The last piece may be shorter than kReadSize, and reading a full one there would run
            // past the end of the stream.
            const size_t n = std::min(kReadSize, stream.size() - at);
            if (pack.PushData(stream.data() + at, static_cast<int>(n)) < 0) state.SkipWithError("broken stream");
            // One read can complete several frames, so the bodies are drained until none is left:
            // with 64-byte frames a 4,096-byte read holds 64 of them. A frame cut by the end of a
            // read comes out after a later PushData.
            while (auto body = pack.GetData()) {
                benchmark::DoNotOptimize(body->data());
                ++bodies;
            }
        }
        auto t1 = Clock::now();
        for (size_t at = 0; at < stream.size(); at += kReadSize) {
            const size_t n = std::min(kReadSize, stream.size() - at);
            std::memcpy(target.data(), stream.data() + at, n);
            benchmark::DoNotOptimize(target.data());
            benchmark::ClobberMemory();
        }
        auto t2 = Clock::now();
        pushTime += t1 - t0;
        copyTime += t2 - t1;
    }
    // Megabytes here are 1e6 bytes, while the stream is sized in binary units.
    const double mb = static_cast<double>(stream.size()) * static_cast<double>(state.iterations()) / 1e6;
    const double pushMBps = mb / seconds(pushTime);
    const double copyMBps = mb / seconds(copyTime);
    state.counters["pushdata_MBps"] = pushMBps;
    state.counters["memcpy_MBps"] = copyMBps;
    state.counters["pct_of_memcpy"] = 100.0 * pushMBps / copyMBps;
    state.counters["frames"] = static_cast<double>(bodies) / static_cast<double>(state.iterations());
}
// Each pair is the smallest and largest frame size: mixed, all small, all large.
BENCHMARK(BM_PushDataReassembly)->Args({64, 2048})->Args({64, 64})->Args({2048, 2048})->Unit(benchmark::kMillisecond);

// A loopback echo server: every connection's bytes go straight back.
class EchoServer {
public:
    EchoServer()
    {
        m_listen = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        // Zeroing the address leaves the port at 0, which lets the kernel pick a free one;
        // getsockname then reads it back for the clients.
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ::bind(m_listen, reinterpret_cast<sockaddr*>(&a), sizeof a);
        ::listen(m_listen, 8);
        socklen_t len = sizeof a;
        ::getsockname(m_listen, reinterpret_cast<sockaddr*>(&a), &len);
        m_port = ntohs(a.sin_port);
        // Started last, because run() uses the listening socket at once.
        m_thread = std::thread([this] { run(); });
    }
    // The order matters: shutdown wakes the blocked accept4, and joining the accept thread first
    // means nothing can add to m_workers while it is walked. A worker ends when its recv reports a
    // closed or failed connection, so the clients' sockets have to be closed for the joins to
    // return.
    ~EchoServer()
    {
        m_stop = true;
        ::shutdown(m_listen, SHUT_RDWR);
        m_thread.join();
        for (auto& t : m_workers) t.join();
        ::close(m_listen);
    }
    uint16_t port() const { return m_port; }

private:
    void run()
    {
        while (!m_stop) {
            const int fd = ::accept4(m_listen, nullptr, nullptr, SOCK_CLOEXEC);
            if (fd < 0) return;
            int one = 1;
            ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
            // The descriptor is captured by value, as each connection has its own, and the worker
            // closes it when done.
            m_workers.emplace_back([fd] {
                uint8_t buf[65536];
                for (;;) {
                    const ssize_t n = ::recv(fd, buf, sizeof buf, 0);
                    if (n <= 0) break;
                    // send may accept fewer bytes than asked, so the rest is sent from where it
                    // stopped.
                    for (ssize_t done = 0; done < n;) {
                        const ssize_t w = ::send(fd, buf + done, static_cast<size_t>(n - done), MSG_NOSIGNAL);
                        if (w <= 0) break;
                        done += w;
                    }
                }
                ::close(fd);
            });
        }
    }
    int m_listen = -1;
    uint16_t m_port = 0;
    std::atomic<bool> m_stop{false};
    std::thread m_thread;
    // Filled by the accept thread alone and read by the destructor only after that thread is
    // joined.
    std::vector<std::thread> m_workers;
};

// Keeps the message type in the first four bytes of the buffer, in host byte order. Pack
// overwrites those bytes instead of inserting them, so a buffer needs at least four.
class TypeHead : public VelmoCommon::ILogicDataPack {
public:
    void Pack(Bytes& pData, int iMsgType) override { std::memcpy(pData.data(), &iMsgType, 4); }
    int UnPack(const Bytes& pData) override
    {
        int type;
        std::memcpy(&type, pData.data(), 4);
        return type;
    }
    std::unique_ptr<VelmoCommon::ILogicDataPack> NewInstance() const override { return std::make_unique<TypeHead>(); }
};

void BM_LoopbackMessages(benchmark::State& state)
{
    // The number of messages sent before any reply is awaited: 1 measures single round trips, 16
    // lets messages overlap.
    const int window = static_cast<int>(state.range(0));
    constexpr size_t kMessage = 256;
    // Declared before the dispatcher and so destroyed after it.
    EchoServer server;

    VelmoCommon::SocketDispatcher dispatcher("bench", std::make_unique<VelmoCommon::AesDecNo>(),
                                             std::make_unique<VelmoCommon::DataPackDefault>(), std::make_unique<TypeHead>(),
                                             nullptr);
    dispatcher.ChangeConnect("127.0.0.1", server.port(), "", 0);
    if (!dispatcher.IsConnect()) {
        state.SkipWithError("no loopback connection");
        return;
    }
    while (dispatcher.GetSocketStatus()) {
    }

    const int bare = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    a.sin_port = htons(server.port());
    if (::connect(bare, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0) {
        state.SkipWithError("no bare connection");
        return;
    }
    // Packed once outside the timing, so the bare side pays for socket calls alone.
    const Bytes frame = VelmoCommon::DataPackDefault().Pack(Bytes(kMessage, 0x5A), false);
    std::vector<uint8_t> readBack(frame.size() * static_cast<size_t>(window));

    Clock::duration dispatcherTime{}, bareTime{};
    int64_t messages = 0;
    for (auto _ : state) {
        auto t0 = Clock::now();
        for (int i = 0; i < window; ++i) {
            Bytes msg(kMessage, 0x5A);
            if (dispatcher.SendMsgByte(msg, i, false) < 0) state.SkipWithError("send failed");
        }
        // Polls until as many messages have come back as were sent, yielding when there is none so
        // that other threads can run.
        for (int got = 0; got < window;) {
            if (auto m = dispatcher.GetMsg()) {
                benchmark::DoNotOptimize(m->pMsg.data());
                ++got;
            } else {
                std::this_thread::yield();
            }
        }
        auto t1 = Clock::now();
        for (int i = 0; i < window; ++i) ::send(bare, frame.data(), frame.size(), MSG_NOSIGNAL);
        // TCP keeps no message boundaries, so the echo is counted in bytes until the whole window
        // is back.
        for (size_t got = 0; got < readBack.size();) {
            const ssize_t n = ::recv(bare, readBack.data() + got, readBack.size() - got, 0);
            if (n <= 0) {
                state.SkipWithError("bare echo failed");
                break;
            }
            got += static_cast<size_t>(n);
        }
        auto t2 = Clock::now();
        dispatcherTime += t1 - t0;
        bareTime += t2 - t1;
        // Both sides move one window per iteration, so this one count serves both rates.
        messages += window;
    }
    ::close(bare);
    dispatcher.Close();
    state.counters["dispatcher_msgs_per_s"] = static_cast<double>(messages) / seconds(dispatcherTime);
    state.counters["bare_echo_msgs_per_s"] = static_cast<double>(messages) / seconds(bareTime);
}
BENCHMARK(BM_LoopbackMessages)->Arg(1)->Arg(16)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
