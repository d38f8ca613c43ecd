#pragma once
// The engine's simple web GET. Serves local files (plain paths and "file://" URLs) on a worker thread,
// and "http://" and "https://" through the download client (platform/net), redirects followed. The
// caller polls isDone() or blocks in WaitForCompletion(); neither needs the frame loop. From a routine:
//   engine::Yield wait = engine::WaitUntil{[request] { return request->isDone(); }};
//   co_yield wait;
// (a named wait: g++ 12 destroys a WaitUntil temporary inside a co_yield expression twice). Error texts
// never contain the URL.
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace engine {

class WebRequest {
public:
    // Time limits of an HTTP request: to connect to one address, and without any byte arriving.
    static constexpr int kConnectTimeoutMs = 10000;
    static constexpr int kIdleTimeoutMs = 30000;
    static constexpr int kMaxRedirects = 8;

    // Starts a GET of `url` and returns at once.
    static std::shared_ptr<WebRequest> Get(std::string url);

    // Aborts a request still running (a file read is waited for).
    ~WebRequest();
    WebRequest(const WebRequest&) = delete;
    WebRequest& operator=(const WebRequest&) = delete;

    const std::string& url() const { return m_url; }

    // True once the request has finished, successfully or not. The results below are valid only then.
    bool isDone() const { return m_result->done.load(std::memory_order_acquire); }
    // Blocks the calling thread until the request has finished.
    void WaitForCompletion();

    // Empty on success; otherwise why the destination could not be reached or read. A server's error
    // status is not an error here: it shows in responseCode() with whatever bytes came back.
    const std::string& error() const { return m_result->error; }
    long responseCode() const { return m_result->responseCode; }
    const std::vector<uint8_t>& bytes() const { return m_result->bytes; }
    // The received bytes as text, unchanged.
    std::string text() const { return std::string(bytes().begin(), bytes().end()); }

    // Written by the worker or the download client, read by the caller once `done` is set.
    struct Result {
        std::string error;
        long responseCode = 0;
        std::vector<uint8_t> bytes;
        std::atomic<bool> done{false};
        std::mutex mutex;
        std::condition_variable cv;
        void Finish();
    };

private:
    explicit WebRequest(std::string url);
    void StartHttp();
    void PerformFile(const std::string& path);

    std::string m_url;
    std::shared_ptr<Result> m_result;
    uint64_t m_transfer = 0;
    std::thread m_worker;
};

} // namespace engine
