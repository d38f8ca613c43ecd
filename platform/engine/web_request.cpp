/*
 * Runs a GET either on a worker thread that reads a local file or as a transfer of the HTTP
 * client, and both report through one shared Result. The producer fills in the bytes, the code and
 * the error first and calls Finish last, which sets `done` and wakes waiters. Callers may read the
 * results only after that. An unsupported scheme is finished before Get returns.
 */
#include "platform/engine/web_request.h"

#include "platform/net/http_client.h"

#include <cctype>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace engine {
namespace {

int hexValue(char c)
{
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// %XX escapes decoded; a '%' not followed by two hex digits stays as it is.
std::string percentDecode(const std::string& text)
{
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        // Both digits must lie inside the text, so "%4" at the end is copied literally, while
        // "%41" becomes "A".
        if (text[i] == '%' && i + 2 < text.size()) {
            const int hi = hexValue(text[i + 1]);
            const int lo = hexValue(text[i + 2]);
            if (hi >= 0 && lo >= 0) {
                out.push_back(static_cast<char>(hi * 16 + lo));
                i += 2;
                continue;
            }
        }
        out.push_back(text[i]);
    }
    return out;
}

// The local path of the part of a file URL after "file://": "/abs", "localhost/abs" or a bare path.
std::string filePathOf(const std::string& rest)
{
    std::string path = rest;
    // Removes nine characters and keeps the slash: "localhost/tmp/a" becomes "/tmp/a".
    if (path.rfind("localhost/", 0) == 0) path.erase(0, 9);
    return percentDecode(path);
}

// Collects an HTTP answer on the client's I/O thread.
class Collector : public net::TransferListener {
public:
    explicit Collector(std::shared_ptr<WebRequest::Result> result)
        : m_result(std::move(result))
    {
    }
    void OnStatus(int status) override { m_status = status; }
    bool OnBody(const char* data, size_t size) override
    {
        m_result->bytes.insert(m_result->bytes.end(), data, data + size);
        return true;
    }
    void OnDone(const net::TransferResult& r) override
    {
        // A completed transfer publishes its status whatever it is, 404 included. Any other end
        // drops the partial body and leaves code 0 with an error text.
        if (r.end == net::TransferEnd::Completed) {
            m_result->responseCode = m_status;
        } else {
            m_result->bytes.clear();
            m_result->responseCode = 0;
            m_result->error = r.end == net::TransferEnd::ConnectTimeout ? "Request timeout" : r.error;
        }
        m_result->Finish();
    }

private:
    std::shared_ptr<WebRequest::Result> m_result;
    int m_status = 0;
};

} // namespace

void WebRequest::Result::Finish()
{
    {
        std::lock_guard lock(mutex);
        // Stored under the mutex so that a waiter which has just seen `done` false cannot miss the
        // notification before it sleeps.
        done.store(true, std::memory_order_release);
    }
    cv.notify_all();
}

WebRequest::WebRequest(std::string url)
    : m_url(std::move(url))
    , m_result(std::make_shared<Result>())
{
}

WebRequest::~WebRequest()
{
    // File requests keep `m_transfer` at 0 and skip the abort. The collector shares ownership of
    // the Result, so a late callback still has somewhere to write.
    if (m_transfer && !isDone()) net::HttpClient::Instance().Abort(m_transfer);
    if (m_worker.joinable()) m_worker.join();
}

std::shared_ptr<WebRequest> WebRequest::Get(std::string url)
{
    std::shared_ptr<WebRequest> request(new WebRequest(std::move(url)));
    const std::string scheme = net::SchemeOf(request->m_url);
    const std::string rest = scheme.empty() ? std::string() : request->m_url.substr(scheme.size() + 3);
    if (scheme == "http" || scheme == "https") {
        request->StartHttp();
    } else if (scheme.empty() || scheme == "file") {
        // A shared_ptr captured by the worker could become the last owner and make the thread join
        // itself; hence the raw pointer.
        WebRequest* raw = request.get();
        const std::string path = scheme.empty() ? raw->m_url : filePathOf(rest);
        // The destructor joins the worker, so the request outlives it.
        request->m_worker = std::thread([raw, path] {
            // An exception that left the thread function would terminate the process. Caught here,
            // it becomes an error text, and Finish still runs.
            try {
                raw->PerformFile(path);
            } catch (const std::exception& e) {
                raw->m_result->bytes.clear();
                raw->m_result->responseCode = 0;
                raw->m_result->error = std::string("Request failed: ") + e.what();
            }
            raw->m_result->Finish();
        });
    } else {
        request->m_result->error = "Unsupported protocol: " + scheme;
        request->m_result->Finish();
    }
    return request;
}

void WebRequest::StartHttp()
{
    net::TransferOptions options;
    options.url = m_url;
    options.headers = {"Accept: */*", "User-Agent: fishhost", "Connection: close"};
    options.maxRedirects = kMaxRedirects;
    options.connectTimeoutMs = kConnectTimeoutMs;
    options.idleTimeoutMs = kIdleTimeoutMs;
    options.reuseConnections = false; // as "Connection: close" asks
    m_transfer = net::HttpClient::Instance().Start(std::move(options), std::make_shared<Collector>(m_result));
}

void WebRequest::WaitForCompletion()
{
    if (isDone()) return;
    std::unique_lock lock(m_result->mutex);
    // The predicate is tested again after each wakeup, so spurious ones do not end the wait.
    m_result->cv.wait(lock, [this] { return m_result->done.load(std::memory_order_acquire); });
}

void WebRequest::PerformFile(const std::string& path)
{
    namespace fs = std::filesystem;
    Result& r = *m_result;
    std::error_code ec;
    const fs::file_status status = fs::status(path, ec);
    if (path.empty() || !fs::exists(status)) {
        r.error = "Cannot connect to destination host (file not found: " + path + ")";
        return;
    }
    if (!fs::is_regular_file(status)) {
        r.error = "Cannot read " + path + ": not a file";
        return;
    }
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        r.error = "Cannot read " + path;
        return;
    }
    // The extra parentheses around the first iterator keep this from being parsed as a function
    // declaration.
    std::vector<uint8_t> data((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad()) {
        r.error = "Cannot read " + path;
        return;
    }
    r.bytes = std::move(data);
    // A file that was read reports 200, as a successful HTTP GET does; an empty file gives 200
    // with no bytes.
    r.responseCode = 200;
}

} // namespace engine
