#pragma once
// The engine's simple web GET. Serves local files (plain paths and "file://" URLs) and plain HTTP
// ("http://", HTTP/1.1, redirects followed); "https://" is not supported. The request runs on a worker
// thread and the caller polls isDone() or blocks in WaitForCompletion(). From a routine:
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

    // Aborts a request still running and waits for its worker (which then returns promptly).
    ~WebRequest();
    WebRequest(const WebRequest&) = delete;
    WebRequest& operator=(const WebRequest&) = delete;

    const std::string& url() const { return m_url; }

    // True once the request has finished, successfully or not. The results below are valid only then.
    bool isDone() const { return m_done.load(std::memory_order_acquire); }
    // Blocks the calling thread until the request has finished.
    void WaitForCompletion();

    // Empty on success; otherwise why the destination could not be reached or read. A server's error
    // status is not an error here: it shows in responseCode() with whatever bytes came back.
    const std::string& error() const { return m_error; }
    long responseCode() const { return m_responseCode; }
    const std::vector<uint8_t>& bytes() const { return m_bytes; }
    // The received bytes as text, unchanged.
    std::string text() const { return std::string(m_bytes.begin(), m_bytes.end()); }

private:
    explicit WebRequest(std::string url);
    void Perform();
    void PerformFile(const std::string& path);
    void PerformHttp(const std::string& url);
    void Finish();

    // The socket of the HTTP exchange in progress, so that an abort can wake the worker.
    int OpenSocket(int family);
    void CloseSocket();
    bool aborted() const { return m_abort.load(std::memory_order_acquire); }

    std::string m_url;
    std::string m_error;
    long m_responseCode = 0;
    std::vector<uint8_t> m_bytes;

    std::atomic<bool> m_done{false};
    std::atomic<bool> m_abort{false};
    std::mutex m_mutex;
    std::condition_variable m_cv;
    std::mutex m_socketMutex; // guards m_socket against an abort from another thread
    int m_socket = -1;
    std::thread m_worker;
};

} // namespace engine
