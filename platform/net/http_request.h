#pragma once
// A download request of the client, used on the main thread: a GET with extra headers and an optional
// range, whose body streams in fragments of a fixed size. Its callbacks run on the main thread at the
// start of a frame: the progress report, then the finished callback, called with every batch of complete
// fragments while the body streams in and once more when the request ends (with the last, shorter
// fragment). A running request is kept alive by the client until its end has been delivered.
//
//   auto request = net::HttpRequest::Get(url, [](net::HttpRequest* req, net::HttpResponse* resp) {
//       if (resp) for (auto& fragment : resp->GetStreamedFragments()) ...;
//       if (req->state() == net::RequestState::Finished) ...;
//   });
//   request->SetRangeHeader(offset);
//   request->Send();
//
// Fragments a callback does not take are dropped (and their buffers reused). The transfer pauses while more than a few fragments
// wait for the main thread, so memory stays bounded however slow the frames are.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace net {

enum class RequestState : int {
    Initial = 0,
    Queued = 1,
    Processing = 2,
    Finished = 3,
    Error = 4,
    Aborted = 5,
    ConnectionTimedOut = 6,
    TimedOut = 7,
};
const char* RequestStateName(RequestState state);

class HttpResponse {
public:
    int statusCode() const { return m_status; }
    // The value of the first header of that name (any letter case); empty when there is none.
    std::string GetFirstHeaderValue(std::string_view name) const;
    bool HasHeader(std::string_view name) const;
    const std::vector<std::pair<std::string, std::string>>& headers() const { return m_headers; }
    // The body's byte count as the answer announced it, -1 when it did not.
    int64_t contentLength() const;
    // The fragments collected since the previous call, in arrival order.
    std::vector<std::vector<uint8_t>> GetStreamedFragments() { return std::exchange(m_fragments, {}); }
    // Hands fragments back once their bytes are used, so that later fragments reuse the buffers.
    static void RecycleFragments(std::vector<std::vector<uint8_t>>&& fragments);

private:
    friend class HttpRequest;
    int m_status = 0;
    std::vector<std::pair<std::string, std::string>> m_headers;
    std::vector<std::vector<uint8_t>> m_fragments;
};

class HttpRequest : public std::enable_shared_from_this<HttpRequest> {
public:
    // Called with the request and its response; the response is null when no answer arrived (or the
    // request was aborted).
    using FinishedCallback = std::function<void(HttpRequest* request, HttpResponse* response)>;
    // Body bytes received and the answer's announced length (0 when unknown).
    using ProgressCallback = std::function<void(HttpRequest* request, int64_t downloaded, int64_t total)>;

    static constexpr size_t kDefaultFragmentSize = 1 << 20;
    static constexpr int kConnectTimeoutMs = 10000;
    static constexpr int kIdleTimeoutMs = 30000;

    static std::shared_ptr<HttpRequest> Get(std::string url, FinishedCallback onFinished);
    ~HttpRequest();
    HttpRequest(const HttpRequest&) = delete;
    HttpRequest& operator=(const HttpRequest&) = delete;

    // Before Send.
    void SetHeader(std::string name, std::string value);
    // Asks for the bytes from `firstByte` to the end.
    void SetRangeHeader(int64_t firstByte);
    void setStreamFragmentSize(size_t bytes);
    void setTimeouts(int connectMs, int idleMs);
    void setOnProgress(ProgressCallback callback) { m_onProgress = std::move(callback); }

    void Send();
    // Ends the request; the finished callback follows with state Aborted and no response.
    void Abort();
    // Nothing more reaches this request's callbacks.
    void DetachCallbacks();

    RequestState state() const { return m_state; }
    bool isFinished() const { return m_state >= RequestState::Finished; }
    const std::string& url() const { return m_url; }
    int64_t rangeFrom() const { return m_rangeFrom; }
    const std::vector<std::pair<std::string, std::string>>& requestHeaders() const { return m_headers; }
    // Why the request ended in Error or a time-out; empty otherwise.
    const std::string& error() const { return m_error; }

    struct Pipe;

private:
    HttpRequest(std::string url, FinishedCallback onFinished);
    void Deliver();
    friend struct Delivery;

    std::string m_url;
    std::vector<std::pair<std::string, std::string>> m_headers;
    int64_t m_rangeFrom = -1;
    size_t m_fragmentSize = kDefaultFragmentSize;
    int m_connectTimeoutMs = kConnectTimeoutMs;
    int m_idleTimeoutMs = kIdleTimeoutMs;
    FinishedCallback m_onFinished;
    ProgressCallback m_onProgress;

    RequestState m_state = RequestState::Initial;
    bool m_abortAsked = false;
    bool m_ended = false; // the end has been delivered
    std::string m_error;
    HttpResponse m_response;
    bool m_haveResponse = false;
    int64_t m_reportedDownloaded = -1;
    uint64_t m_transfer = 0;
    std::shared_ptr<Pipe> m_pipe;
};

// The client's limit of requests running at once against one server (default 6).
void SetMaxConnectionsPerServer(int limit);
int MaxConnectionsPerServer();

} // namespace net
