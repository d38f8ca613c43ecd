/*
 * Carries the I/O thread's transfer reports to callbacks on the main thread and packs the body
 * into fixed-size fragments on the way. Send registers the request with the delivery queue and
 * starts a transfer that writes into a mutex-guarded pipe; the pipe posts its request once, and
 * the next frame-start run has Deliver drain all that gathered since. A pipe holding too many full
 * fragments refuses bytes until Deliver empties it and resumes the transfer. Fragment buffers
 * circulate through a small pool shared by both threads. Request state itself belongs to the main
 * thread and has no lock.
 */
#include "platform/net/http_request.h"

#include "platform/engine/engine.h"
#include "platform/net/http_client.h"

#include <algorithm>
#include <atomic>
#include <cctype>
#include <charconv>
#include <mutex>
#include <unordered_map>

namespace net {
namespace {

bool sameName(std::string_view a, std::string_view b)
{
    // std::tolower is undefined for negative values other than EOF, so bytes above 127 must pass
    // through unsigned char.
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
}

// The whole text must be a non-negative decimal number: "1024" gives 1024, while "", "-5", "12a",
// " 12" and a number too large for 64 bits give -1.
int64_t parseLength(std::string_view text)
{
    int64_t value = -1;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    return ec == std::errc() && end == text.data() + text.size() && value >= 0 ? value : -1;
}

RequestState stateOf(TransferEnd end)
{
    switch (end) {
    case TransferEnd::Completed: return RequestState::Finished;
    case TransferEnd::ConnectTimeout: return RequestState::ConnectionTimedOut;
    case TransferEnd::Timeout: return RequestState::TimedOut;
    case TransferEnd::Aborted: return RequestState::Aborted;
    case TransferEnd::Failed: break;
    }
    // Failed shares this return with values outside the enum.
    return RequestState::Error;
}

// Buffers of streamed fragments for reuse: a fresh buffer costs a page fault for every page it fills.
class FragmentPool {
public:
    static FragmentPool& Get()
    {
        static FragmentPool* pool = new FragmentPool; // used by the I/O thread until the process ends
        return *pool;
    }
    // Reuses a buffer only when its capacity matches exactly, searching from the most recently
    // returned one; otherwise it allocates outside the lock. The vector comes back empty, with the
    // capacity reserved.
    std::vector<uint8_t> Take(size_t capacity)
    {
        {
            std::lock_guard lock(m_mutex);
            for (size_t i = m_free.size(); i-- > 0;)
                if (m_free[i].capacity() == capacity) {
                    std::vector<uint8_t> v = std::move(m_free[i]);
                    m_free.erase(m_free.begin() + static_cast<std::ptrdiff_t>(i));
                    return v;
                }
        }
        std::vector<uint8_t> v;
        v.reserve(capacity);
        return v;
    }
    void Give(std::vector<uint8_t>&& v)
    {
        // A moved-from vector has no storage and would only use up one of the kept slots.
        if (v.capacity() == 0) return;
        v.clear();
        std::lock_guard lock(m_mutex);
        // When the pool is full the vector is left unmoved, and the caller frees its memory by
        // clearing its list.
        if (m_free.size() < kKept) m_free.push_back(std::move(v));
    }

private:
    static constexpr size_t kKept = 32;
    std::mutex m_mutex;
    std::vector<std::vector<uint8_t>> m_free;
};

} // namespace

// Hands the I/O thread's reports to the main thread: requests with news wait in `ready` until the
// frame-start hook delivers them; sent requests stay in `live` until their end is delivered. Never
// destroyed, so the I/O thread can post to it until the process ends.
struct Delivery {
    std::mutex mutex;
    std::vector<std::weak_ptr<HttpRequest>> ready; // guarded by mutex
    std::atomic<bool> pending{false};

    // Main thread only.
    std::unordered_map<HttpRequest*, std::shared_ptr<HttpRequest>> live;
    std::weak_ptr<int> hookAlive; // expires when an engine reset drops the hook
    std::vector<std::weak_ptr<HttpRequest>> delivering;

    static Delivery& Get()
    {
        static Delivery* instance = new Delivery;
        return *instance;
    }

    // Pipe calls this with its own mutex held, so the lock order is pipe first, then delivery.
    // Code holding this mutex must not lock a pipe.
    void Post(std::weak_ptr<HttpRequest> request)
    {
        std::lock_guard lock(mutex);
        ready.push_back(std::move(request));
        pending.store(true, std::memory_order_release);
    }

    // The hook's lambda owns the token and hookAlive only watches it. Once the hook is destroyed
    // the token expires, and the next Send installs a new hook; while it lives, no second one is
    // added.
    void Keep(std::shared_ptr<HttpRequest> request)
    {
        if (hookAlive.expired()) {
            auto token = std::make_shared<int>(0);
            hookAlive = token;
            engine::Engine::AddFrameStartHook([token] { Get().Run(); });
        }
        HttpRequest* key = request.get();
        live.emplace(key, std::move(request));
    }
    void Forget(HttpRequest* request) { live.erase(request); }

    void Run()
    {
        // Spares the frames without news from taking the mutex.
        if (!pending.load(std::memory_order_acquire)) return;
        {
            std::lock_guard lock(mutex);
            delivering.swap(ready);
            // Cleared under the same mutex as the swap, so a post lands either in this batch or
            // after it, setting the flag again for the next frame.
            pending.store(false, std::memory_order_relaxed);
        }
        // The mutex is already released here, so callbacks may send requests and the I/O thread
        // may post meanwhile. Requests that no longer exist are skipped.
        for (auto& weak : delivering)
            if (auto request = weak.lock()) request->Deliver();
        delivering.clear();
    }
};

// The state shared by one transfer and its request: the I/O thread fills it through the listener
// calls and Deliver empties it, both under `mutex`. It refers to its request weakly, because the
// request owns the pipe and a strong pointer would form a cycle.
struct HttpRequest::Pipe : TransferListener {
    Pipe(std::weak_ptr<HttpRequest> owner, size_t fragment)
        : owner(std::move(owner))
        , fragmentSize(std::max<size_t>(1, fragment))
        , pauseAt(std::max<size_t>(4 * fragmentSize, 4u << 20))
    {
    }

    const std::weak_ptr<HttpRequest> owner;
    const size_t fragmentSize;
    // The larger of four fragments and 4 MiB: 64 KiB fragments pause at 4 MiB, 2 MiB fragments at
    // 8 MiB.
    const size_t pauseAt; // bytes of full fragments waiting for the main thread

    std::mutex mutex;
    // True from a post until Deliver clears it, so many reports within one frame cost one queue
    // entry.
    bool posted = false;
    bool started = false;
    int status = 0;
    std::vector<std::pair<std::string, std::string>> headers;
    bool bodyBegun = false;
    int64_t total = -1;
    int64_t downloaded = 0;
    std::vector<std::vector<uint8_t>> full;
    size_t fullBytes = 0;
    // The fragment being filled, always shorter than fragmentSize between calls; it is handed over
    // only when the transfer is done.
    std::vector<uint8_t> partial;
    bool paused = false;
    bool done = false;
    TransferResult result;

    // With the mutex held.
    void post()
    {
        if (posted) return;
        posted = true;
        Delivery::Get().Post(owner);
    }

    void OnStarted() override
    {
        std::lock_guard lock(mutex);
        started = true;
        post();
    }
    void OnStatus(int code) override
    {
        std::lock_guard lock(mutex);
        status = code;
        // Drops the headers of a redirect or interim answer, so that only the final answer's
        // remain when the body begins.
        headers.clear();
    }
    void OnHeader(std::string_view name, std::string_view value) override
    {
        std::lock_guard lock(mutex);
        headers.emplace_back(name, value);
    }
    bool OnBody(const char* data, size_t size) override
    {
        std::lock_guard lock(mutex);
        // Tested before any byte is copied or counted, because a refused chunk is offered again in
        // full. The total may therefore pass pauseAt by what one accepted chunk completes.
        if (fullBytes >= pauseAt) {
            paused = true;
            return false;
        }
        // The first body bytes show that the final answer's headers are complete, so the announced
        // length is read here, once.
        if (!bodyBegun) {
            bodyBegun = true;
            for (const auto& [n, v] : headers)
                if (sameName(n, "Content-Length")) {
                    total = parseLength(v);
                    break;
                }
        }
        downloaded += static_cast<int64_t>(size);
        while (size > 0) {
            if (partial.capacity() < fragmentSize) partial = FragmentPool::Get().Take(fragmentSize);
            // With 1,048,576-byte fragments, 1,000,000 bytes in `partial` and a chunk of 100,000,
            // the first pass takes 48,576 and completes the fragment; the second puts the other
            // 51,424 into a new buffer.
            const size_t take = std::min(size, fragmentSize - partial.size());
            partial.insert(partial.end(), data, data + take);
            data += take;
            size -= take;
            if (partial.size() == fragmentSize) {
                fullBytes += partial.size();
                full.push_back(std::move(partial));
                partial = {};
            }
        }
        // Posts even when no fragment was completed, so that progress is still reported.
        post();
        return true;
    }
    void OnDone(const TransferResult& r) override
    {
        std::lock_guard lock(mutex);
        done = true;
        result = r;
        post();
    }
};

const char* RequestStateName(RequestState state)
{
    switch (state) {
    case RequestState::Initial: return "Initial";
    case RequestState::Queued: return "Queued";
    case RequestState::Processing: return "Processing";
    case RequestState::Finished: return "Finished";
    case RequestState::Error: return "Error";
    case RequestState::Aborted: return "Aborted";
    case RequestState::ConnectionTimedOut: return "ConnectionTimedOut";
    case RequestState::TimedOut: return "TimedOut";
    }
    return "Unknown";
}

std::string HttpResponse::GetFirstHeaderValue(std::string_view name) const
{
    for (const auto& [n, v] : m_headers)
        if (sameName(n, name)) return v;
    return {};
}

bool HttpResponse::HasHeader(std::string_view name) const
{
    return std::any_of(m_headers.begin(), m_headers.end(), [&](const auto& h) { return sameName(h.first, name); });
}

void HttpResponse::RecycleFragments(std::vector<std::vector<uint8_t>>&& fragments)
{
    for (auto& f : fragments) FragmentPool::Get().Give(std::move(f));
    fragments.clear();
}

int64_t HttpResponse::contentLength() const
{
    for (const auto& [n, v] : m_headers)
        if (sameName(n, "Content-Length")) return parseLength(v);
    return -1;
}

HttpRequest::HttpRequest(std::string url, FinishedCallback onFinished)
    : m_url(std::move(url))
    , m_onFinished(std::move(onFinished))
{
}

HttpRequest::~HttpRequest() = default;

std::shared_ptr<HttpRequest> HttpRequest::Get(std::string url, FinishedCallback onFinished)
{
    return std::shared_ptr<HttpRequest>(new HttpRequest(std::move(url), std::move(onFinished)));
}

void HttpRequest::SetHeader(std::string name, std::string value)
{
    for (auto& [n, v] : m_headers)
        if (sameName(n, name)) {
            v = std::move(value);
            return;
        }
    m_headers.emplace_back(std::move(name), std::move(value));
}

// A negative offset becomes 0, which still asks for a range; only the initial -1 leaves it out.
void HttpRequest::SetRangeHeader(int64_t firstByte) { m_rangeFrom = std::max<int64_t>(0, firstByte); }
void HttpRequest::setStreamFragmentSize(size_t bytes) { m_fragmentSize = std::max<size_t>(1, bytes); }

void HttpRequest::setTimeouts(int connectMs, int idleMs)
{
    m_connectTimeoutMs = std::max(1, connectMs);
    m_idleTimeoutMs = std::max(1, idleMs);
}

// Works once: any state but Initial makes it return, so a request cannot be sent again.
void HttpRequest::Send()
{
    if (m_state != RequestState::Initial) return;
    TransferOptions options;
    options.url = m_url;
    for (const auto& [n, v] : m_headers) options.headers.push_back(n + ": " + v);
    options.rangeFrom = m_rangeFrom;
    options.connectTimeoutMs = m_connectTimeoutMs;
    options.idleTimeoutMs = m_idleTimeoutMs;
    options.receiveBufferBytes = 256 * 1024;
    options.perServerLimit = true;
    m_pipe = std::make_shared<Pipe>(weak_from_this(), m_fragmentSize);
    m_state = RequestState::Queued;
    // Registered before the transfer starts, so the caller may drop its own pointer right after
    // Send.
    Delivery::Get().Keep(shared_from_this());
    // Reports may arrive before this assignment, but Deliver runs on the main thread at a frame
    // start and so finds m_transfer set.
    m_transfer = HttpClient::Instance().Start(std::move(options), m_pipe);
}

void HttpRequest::Abort()
{
    if (m_ended || m_state == RequestState::Aborted) return;
    // An unsent request has no transfer to stop, so it ends on the spot and no callback runs.
    if (m_state == RequestState::Initial) {
        m_state = RequestState::Aborted;
        m_ended = true;
        return;
    }
    m_abortAsked = true;
    // The state changes at once, but m_ended stays false so that Deliver still handles the
    // transfer's end and makes the last call.
    m_state = RequestState::Aborted;
    HttpClient::Instance().Abort(m_transfer);
}

void HttpRequest::DetachCallbacks()
{
    m_onFinished = nullptr;
    m_onProgress = nullptr;
}

// Copies the news out under the pipe's mutex, then updates the state and runs the callbacks
// without it, so the I/O thread is not held up by them.
void HttpRequest::Deliver()
{
    if (m_ended || !m_pipe) return;
    std::shared_ptr<HttpRequest> self = shared_from_this(); // a callback may drop the last owner
    std::vector<std::vector<uint8_t>> fragments;
    bool done = false, started = false, resume = false;
    TransferResult result;
    int64_t downloaded = 0, total = 0;
    {
        Pipe& p = *m_pipe;
        std::lock_guard lock(p.mutex);
        // Cleared together with the draining, so a report arriving after this lock posts the
        // request again.
        p.posted = false;
        fragments = std::move(p.full);
        p.full.clear();
        p.fullBytes = 0;
        done = p.done;
        if (done && !p.partial.empty()) fragments.push_back(std::move(p.partial));
        started = p.started;
        result = p.result;
        downloaded = p.downloaded;
        total = std::max<int64_t>(0, p.total);
        // Filled once, when status and headers are final: at the first body bytes, or at
        // completion for an answer without a body.
        if (!m_haveResponse && (p.bodyBegun || (done && result.end == TransferEnd::Completed))) {
            m_response.m_status = p.status;
            m_response.m_headers = p.headers;
            m_haveResponse = true;
        }
        if (p.paused && !done) {
            p.paused = false;
            resume = true;
        }
    }
    if (resume) HttpClient::Instance().Resume(m_transfer);
    if (m_state == RequestState::Queued && started) m_state = RequestState::Processing;
    if (done) {
        m_ended = true;
        // An abort wins even if the transfer had completed before the engine saw it.
        if (m_abortAsked) {
            m_state = RequestState::Aborted;
        } else {
            m_state = stateOf(result.end);
            if (result.end != TransferEnd::Completed) m_error = result.error;
        }
    }
    const bool aborted = m_state == RequestState::Aborted;
    // m_reportedDownloaded starts at -1, so an empty body still gets one report with 0 bytes;
    // afterwards an unchanged count is not reported again.
    if (m_onProgress && m_haveResponse && !aborted && downloaded != m_reportedDownloaded) {
        m_reportedDownloaded = downloaded;
        // Calls a copy, because the callback may detach or replace the stored function while it
        // runs.
        ProgressCallback progress = m_onProgress;
        progress(this, downloaded, total);
    }
    if (!fragments.empty() || done) {
        if (aborted) HttpResponse::RecycleFragments(std::move(fragments));
        else m_response.m_fragments = std::move(fragments);
        // While an abort is under way, batches are recycled silently; the callback comes once, at
        // the end, with a null response.
        if (m_onFinished && (!aborted || done)) {
            FinishedCallback finished = m_onFinished;
            finished(this, m_haveResponse && !aborted ? &m_response : nullptr);
        }
        HttpResponse::RecycleFragments(std::move(m_response.m_fragments));
    }
    // Releases the client's reference last; `self` keeps the object valid until this method
    // returns.
    if (m_ended) Delivery::Get().Forget(this);
}

void SetMaxConnectionsPerServer(int limit) { HttpClient::Instance().SetMaxConnectionsPerServer(limit); }
int MaxConnectionsPerServer() { return HttpClient::Instance().MaxConnectionsPerServer(); }

} // namespace net
