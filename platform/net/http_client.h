#pragma once
// The download client's transfer engine: HTTP and HTTPS GETs on libcurl's multi interface, run by one I/O
// thread of the client's own, so transfers move on while the main thread is busy or blocked. A transfer
// reports to its listener on that thread; HttpRequest (http_request.h) turns the reports into callbacks
// on the main thread, and the engine's web GET (engine/web_request.h) collects them for a polling caller.
//
// Transfers marked `perServerLimit` wait in a queue while the limit of transfers to their server
// (scheme, host and port) is reached. Environment proxies are not used; no credentials are sent.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace net {

enum class TransferEnd {
    Completed,      // the whole answer arrived (any status)
    ConnectTimeout, // no connection within the connect time-out
    Timeout,        // connected, then nothing arrived within the idle time-out
    Aborted,        // Abort was called
    Failed,         // any other failure; `error` says why
};

struct TransferResult {
    TransferEnd end = TransferEnd::Failed;
    // A short reason for a failure, without the address; empty when completed.
    std::string error;
};

struct TransferOptions {
    std::string url;                  // "http://..." or "https://..."
    std::vector<std::string> headers; // extra request header lines, "Name: value"
    int64_t rangeFrom = -1;           // asks for the bytes from this offset to the end when >= 0
    int maxRedirects = 8;             // redirects followed (http and https targets only)
    size_t maxHeaderBytes = 64 * 1024; // the longest head of one answer
    int connectTimeoutMs = 10000;
    int idleTimeoutMs = 30000;        // connected and nothing received for this long: Timeout
    size_t receiveBufferBytes = 0;    // libcurl's receive buffer; 0 keeps its default
    bool perServerLimit = false;      // waits for a slot of the per-server limit
    bool reuseConnections = true;     // false: every connection closes after its answer
};

// What a transfer reports, on the client's I/O thread, in this order: OnStarted once, then for each
// answer (a redirect's answer and interim answers come first) OnStatus and its OnHeader calls, then the
// final answer's body through OnBody, then OnDone once. An aborted or failed transfer may stop anywhere.
class TransferListener {
public:
    virtual ~TransferListener() = default;
    // The transfer has left the per-server queue and runs.
    virtual void OnStarted() {}
    // A new answer begins: headers seen so far belong to an earlier answer.
    virtual void OnStatus(int status) {}
    virtual void OnHeader(std::string_view name, std::string_view value) {}
    // Body bytes. False pauses the transfer without taking them: they come again after Resume.
    virtual bool OnBody(const char* data, size_t size) = 0;
    virtual void OnDone(const TransferResult& result) = 0;
};

class HttpClient {
public:
    using Id = uint64_t;

    // The client of the process; its I/O thread starts on first use and ends with the process.
    static HttpClient& Instance();

    // Queues the transfer and returns at once; callable from any thread.
    Id Start(TransferOptions options, std::shared_ptr<TransferListener> listener);
    // Ends a queued or running transfer: its listener hears OnDone(Aborted) unless it has already ended.
    void Abort(Id id);
    // Lets a transfer paused by its listener take bytes again.
    void Resume(Id id);

    // The most transfers with `perServerLimit` that run at once against one server (at least 1).
    void SetMaxConnectionsPerServer(int limit);
    int MaxConnectionsPerServer() const;

    ~HttpClient();
    HttpClient(const HttpClient&) = delete;
    HttpClient& operator=(const HttpClient&) = delete;

    struct Impl;

private:
    HttpClient();
    std::unique_ptr<Impl> m_impl;
};

// The scheme of "scheme://rest" in lower case ("http" of "HTTP://x"); empty when the text has none.
std::string SchemeOf(std::string_view url);

// "scheme://host:port" of an http or https URL in lower case (the port filled in), or empty when the URL
// has none of these schemes or does not parse.
std::string ServerKeyOf(std::string_view url);

} // namespace net
