#pragma once
// The engine's simple web GET. Serves local files (plain paths and "file://" URLs); the request runs on a
// worker thread and the caller polls isDone() or blocks in WaitForCompletion().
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
    // Starts a GET of `url` and returns at once.
    static std::shared_ptr<WebRequest> Get(std::string url);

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
    void Finish();

    std::string m_url;
    std::string m_error;
    long m_responseCode = 0;
    std::vector<uint8_t> m_bytes;

    std::atomic<bool> m_done{false};
    std::mutex m_mutex;
    std::condition_variable m_cv;
    std::thread m_worker;
};

} // namespace engine
