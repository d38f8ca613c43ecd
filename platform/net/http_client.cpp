/*
 * Runs HTTP transfers on one background thread over a libcurl multi handle. Callers queue commands
 * under a mutex and wake the loop; the loop applies them, lets libcurl move data, and reports to
 * the listeners from that same thread. A new transfer goes through Admit, which launches it or
 * queues it by server, then Launch, the libcurl callbacks, and Finish, which removes it and sends
 * the closing notification. The transfer map and the per-server tables belong to the loop's thread
 * while it runs, so they carry no lock.
 */
#include "platform/net/http_client.h"

#include <curl/curl.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <chrono>
#include <deque>
#include <map>
#include <mutex>
#include <thread>
#include <unordered_map>
#include <variant>

namespace net {
namespace {

using Clock = std::chrono::steady_clock;

std::string lowerCase(std::string_view text)
{
    std::string out(text);
    for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

std::string_view trimmed(std::string_view text)
{
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t' || text.back() == '\r' || text.back() == '\n'))
        text.remove_suffix(1);
    return text;
}

// One transfer, from Start until Finish. libcurl keeps raw pointers to it and to errorBuffer, so
// it stays behind a unique_ptr and must not change address.
struct Transfer {
    HttpClient::Id id = 0;
    TransferOptions options;
    std::shared_ptr<TransferListener> listener;
    std::string serverKey; // counted against the per-server limit when not empty
    CURL* easy = nullptr;
    curl_slist* headers = nullptr;
    bool counted = false;
    bool connected = false;
    bool paused = false;
    bool idleExpired = false;
    bool headTooLarge = false;
    size_t headBytes = 0;
    Clock::time_point lastActivity;
    char errorBuffer[CURL_ERROR_SIZE] = {};

    ~Transfer()
    {
        // The handle goes first because it still refers to the header list.
        if (easy) curl_easy_cleanup(easy);
        if (headers) curl_slist_free_all(headers);
    }
};

// Why a transfer failed, in words that never contain the address.
std::string failureText(CURLcode code, const Transfer& t)
{
    switch (code) {
    case CURLE_URL_MALFORMAT: return "Malformed URL";
    case CURLE_COULDNT_RESOLVE_HOST:
    case CURLE_COULDNT_RESOLVE_PROXY: return "Cannot resolve destination host";
    case CURLE_COULDNT_CONNECT: return "Cannot connect to destination host";
    case CURLE_GOT_NOTHING: return "Received no data in response";
    case CURLE_RECV_ERROR: {
        // A broken chunked coding is reported as a receive error.
        if (std::string_view(t.errorBuffer).find("chunk") != std::string_view::npos)
            return "Malformed response";
        return "Received an incomplete response";
    }
    case CURLE_PARTIAL_FILE:
    case CURLE_HTTP2:
    case CURLE_HTTP2_STREAM: return "Received an incomplete response";
    case CURLE_WEIRD_SERVER_REPLY:
    case CURLE_BAD_CONTENT_ENCODING: return "Malformed response";
    case CURLE_TOO_MANY_REDIRECTS: return "Redirect limit exceeded";
    case CURLE_SEND_ERROR: return "Cannot send the request";
    case CURLE_OPERATION_TIMEDOUT: return "Request timeout";
    case CURLE_PEER_FAILED_VERIFICATION:
    case CURLE_SSL_CONNECT_ERROR:
    case CURLE_SSL_CERTPROBLEM:
    case CURLE_SSL_CIPHER:
    case CURLE_SSL_CACERT_BADFILE: return "Secure connection failed";
    case CURLE_UNSUPPORTED_PROTOCOL: {
        // Schemes are checked before a transfer starts, so this is a redirect elsewhere or an answer
        // that is not HTTP at all.
        char* effective = nullptr;
        long redirects = 0;
        curl_easy_getinfo(t.easy, CURLINFO_REDIRECT_COUNT, &redirects);
        curl_easy_getinfo(t.easy, CURLINFO_EFFECTIVE_URL, &effective);
        const std::string scheme = effective ? SchemeOf(effective) : std::string();
        if (redirects > 0 && !scheme.empty() && scheme != "http" && scheme != "https")
            return "Unsupported protocol: " + scheme;
        return "Malformed response";
    }
    default: return std::string("Request failed: ") + curl_easy_strerror(code);
    }
}

struct StartCommand {
    std::unique_ptr<Transfer> transfer;
};
struct AbortCommand {
    HttpClient::Id id;
};
struct ResumeCommand {
    HttpClient::Id id;
};
using Command = std::variant<StartCommand, AbortCommand, ResumeCommand>;

size_t onHeaderLine(char* data, size_t size, size_t count, void* user)
{
    auto* t = static_cast<Transfer*>(user);
    const size_t length = size * count;
    const std::string_view line(data, length);
    t->lastActivity = Clock::now();
    if (line.rfind("HTTP/", 0) == 0) {
        // A new status line starts a new head, so after a redirect or an interim answer the size
        // limit counts afresh.
        t->headBytes = length;
        // "HTTP/1.1 200 OK" or "HTTP/2 200"
        const size_t space = line.find(' ');
        // In "HTTP/1.1 200 OK" the space is at 8, so indexes 9 to 11 are read and status grows 2,
        // 20, 200. Without a space or digits it stays 0.
        int status = 0;
        if (space != std::string_view::npos)
            for (size_t i = space + 1; i < line.size() && i < space + 4 && std::isdigit(static_cast<unsigned char>(line[i])); ++i)
                status = status * 10 + (line[i] - '0');
        t->listener->OnStatus(status);
    } else {
        t->headBytes += length;
    }
    // Returning less than length makes libcurl stop with CURLE_WRITE_ERROR; the flag tells
    // ResultOf the cause.
    if (t->headBytes > t->options.maxHeaderBytes) {
        t->headTooLarge = true;
        return 0;
    }
    const size_t colon = line.find(':');
    if (colon != std::string_view::npos && colon > 0)
        t->listener->OnHeader(trimmed(line.substr(0, colon)), trimmed(line.substr(colon + 1)));
    return length;
}

size_t onBody(char* data, size_t size, size_t count, void* user)
{
    auto* t = static_cast<Transfer*>(user);
    const size_t length = size * count;
    t->lastActivity = Clock::now();
    // On false the listener must not have kept the block: libcurl holds it and delivers the same
    // bytes again after a resume.
    if (!t->listener->OnBody(data, length)) {
        t->paused = true;
        return CURL_WRITEFUNC_PAUSE;
    }
    return length;
}

// libcurl calls this regularly even when no bytes move, which is what lets a silent server be
// noticed. A non-zero return ends the transfer.
int onProgress(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t)
{
    auto* t = static_cast<Transfer*>(user);
    const auto now = Clock::now();
    // Idle time counts from the connection on, and not while the listener holds the transfer.
    if (!t->connected || t->paused) {
        t->lastActivity = now;
        return 0;
    }
    if (now - t->lastActivity >= std::chrono::milliseconds(t->options.idleTimeoutMs)) {
        t->idleExpired = true;
        return 1;
    }
    return 0;
}

// Called once the connection is ready and before the request is sent. From here on a time-out
// counts as Timeout, not ConnectTimeout.
int onConnected(void* user, char*, char*, int, int)
{
    auto* t = static_cast<Transfer*>(user);
    t->connected = true;
    t->lastActivity = Clock::now();
    return CURL_PREREQFUNC_OK;
}

} // namespace

struct HttpClient::Impl {
    std::mutex mutex;
    std::vector<Command> commands; // guarded by mutex
    bool stop = false;             // guarded by mutex
    std::atomic<Id> nextId{1};
    std::atomic<int> maxPerServer{6};

    CURLM* multi = nullptr;
    std::thread thread;

    // Below: the I/O thread's own.
    std::unordered_map<Id, std::unique_ptr<Transfer>> transfers;
    std::map<std::string, int> runningPerServer;
    std::map<std::string, std::deque<Id>> waitingPerServer;

    // A wakeup sent just before the loop starts to poll still ends that poll, so the command does
    // not sit out the wait.
    void Post(Command command)
    {
        {
            std::lock_guard lock(mutex);
            commands.push_back(std::move(command));
        }
        curl_multi_wakeup(multi);
    }

    void Run();
    void Handle(Command& command);
    void Admit(Transfer& t);
    void Launch(Transfer& t);
    void Finish(Id id, TransferResult result);
    void StartWaiting();
    TransferResult ResultOf(Transfer& t, CURLcode code);
};

void HttpClient::Impl::Run()
{
    std::vector<Command> taken;
    for (;;) {
        {
            std::lock_guard lock(mutex);
            if (stop) break;
            // Swapped out so that the mutex is free while commands run; a listener may then post
            // from inside a callback without a deadlock.
            taken.swap(commands);
        }
        for (Command& c : taken) Handle(c);
        taken.clear();
        StartWaiting();

        int running = 0;
        curl_multi_perform(multi, &running);
        int left = 0;
        bool ended = false;
        while (CURLMsg* msg = curl_multi_info_read(multi, &left)) {
            if (msg->msg != CURLMSG_DONE) continue;
            Transfer* t = nullptr;
            curl_easy_getinfo(msg->easy_handle, CURLINFO_PRIVATE, reinterpret_cast<char**>(&t));
            if (!t) continue;
            // Copied now, as msg does not outlive the removal of the handle in Finish. ResultOf
            // needs the live transfer too, and as an argument it runs before Finish destroys it.
            const CURLcode code = msg->data.result;
            Finish(t->id, ResultOf(*t, code));
            ended = true;
        }
        // A slot of the per-server limit may have come free: start what waits for it at once.
        if (ended) continue;
        // A short wait while transfers run, so that idle time-outs are seen promptly.
        curl_multi_poll(multi, nullptr, 0, transfers.empty() ? 1000 : 100, nullptr);
    }
    // The easy handles leave the multi handle before clear() destroys the transfers and cleans
    // them up. Transfers cut off here get no OnDone.
    for (auto& [id, t] : transfers)
        if (t->easy) curl_multi_remove_handle(multi, t->easy);
    transfers.clear();
}

void HttpClient::Impl::Handle(Command& command)
{
    if (auto* start = std::get_if<StartCommand>(&command)) {
        Transfer& t = *start->transfer;
        // The map takes over the pointer, not the object, so t stays good across the move. Admit
        // may finish and destroy it, so nothing uses t afterwards.
        const Id id = t.id;
        transfers.emplace(id, std::move(start->transfer));
        Admit(t);
    } else if (auto* abort = std::get_if<AbortCommand>(&command)) {
        auto it = transfers.find(abort->id);
        if (it == transfers.end()) return;
        Transfer& t = *it->second;
        // No easy handle but a server key means it is still waiting in line, so its id is taken
        // out.
        if (!t.easy && !t.serverKey.empty()) {
            auto& queue = waitingPerServer[t.serverKey];
            queue.erase(std::remove(queue.begin(), queue.end(), t.id), queue.end());
        }
        Finish(abort->id, {TransferEnd::Aborted, "Request aborted"});
    } else if (auto* resume = std::get_if<ResumeCommand>(&command)) {
        auto it = transfers.find(resume->id);
        if (it == transfers.end() || !it->second->easy || !it->second->paused) return;
        // Cleared before curl_easy_pause, because onBody may run inside that call and set it
        // again.
        it->second->paused = false;
        it->second->lastActivity = Clock::now();
        // May hand the held bytes to the listener at once, which may pause again.
        curl_easy_pause(it->second->easy, CURLPAUSE_CONT);
    }
}

void HttpClient::Impl::Admit(Transfer& t)
{
    if (!t.options.perServerLimit || t.serverKey.empty()) {
        Launch(t);
        return;
    }
    // With a limit of 6 and 5 running, this one makes 6 and starts; the next is queued until
    // StartWaiting finds a free slot.
    if (runningPerServer[t.serverKey] < maxPerServer.load()) {
        ++runningPerServer[t.serverKey];
        t.counted = true;
        Launch(t);
    } else {
        waitingPerServer[t.serverKey].push_back(t.id);
    }
}

void HttpClient::Impl::StartWaiting()
{
    for (auto& [key, queue] : waitingPerServer) {
        while (!queue.empty() && runningPerServer[key] < maxPerServer.load()) {
            const Id id = queue.front();
            queue.pop_front();
            auto it = transfers.find(id);
            if (it == transfers.end()) continue;
            // Counted before Launch, which can fail at once: Finish then gives the slot back and
            // the loop condition sees it free again.
            ++runningPerServer[key];
            it->second->counted = true;
            Launch(*it->second);
        }
    }
}

// Sets up and starts a transfer. On the failure paths Finish destroys t, so nothing may touch t
// after it.
void HttpClient::Impl::Launch(Transfer& t)
{
    const std::string scheme = SchemeOf(t.options.url);
    if (scheme != "http" && scheme != "https") {
        Finish(t.id, {TransferEnd::Failed, scheme.empty() ? "Malformed URL" : "Unsupported protocol: " + scheme});
        return;
    }
    t.easy = curl_easy_init();
    if (!t.easy) {
        Finish(t.id, {TransferEnd::Failed, "Request failed: out of memory"});
        return;
    }
    CURL* e = t.easy;
    curl_easy_setopt(e, CURLOPT_PRIVATE, &t);
    curl_easy_setopt(e, CURLOPT_URL, t.options.url.c_str());
    curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(e, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(e, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    // With 0 redirects allowed, a 3xx answer is delivered to the listener as it is.
    curl_easy_setopt(e, CURLOPT_FOLLOWLOCATION, t.options.maxRedirects > 0 ? 1L : 0L);
    // Clamped, because -1 would mean no limit to libcurl.
    curl_easy_setopt(e, CURLOPT_MAXREDIRS, static_cast<long>(std::max(0, t.options.maxRedirects)));
    curl_easy_setopt(e, CURLOPT_PROXY, "");
    if (!t.options.reuseConnections) curl_easy_setopt(e, CURLOPT_FORBID_REUSE, 1L);
    // At least 1, since 0 would select libcurl's own default of 300 seconds.
    curl_easy_setopt(e, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(std::max(1, t.options.connectTimeoutMs)));
    curl_easy_setopt(e, CURLOPT_ERRORBUFFER, t.errorBuffer);
    if (t.options.receiveBufferBytes > 0) curl_easy_setopt(e, CURLOPT_BUFFERSIZE, static_cast<long>(t.options.receiveBufferBytes));
    // libcurl does not copy this list, so the Transfer owns it until the handle is gone.
    for (const std::string& h : t.options.headers) t.headers = curl_slist_append(t.headers, h.c_str());
    if (t.headers) curl_easy_setopt(e, CURLOPT_HTTPHEADER, t.headers);
    std::string range;
    // A start of 500 gives "500-", from byte 500 to the end; a negative start sends no range.
    if (t.options.rangeFrom >= 0) {
        range = std::to_string(t.options.rangeFrom) + "-";
        curl_easy_setopt(e, CURLOPT_RANGE, range.c_str()); // copied by libcurl
    }
    curl_easy_setopt(e, CURLOPT_HEADERFUNCTION, &onHeaderLine);
    curl_easy_setopt(e, CURLOPT_HEADERDATA, &t);
    curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, &onBody);
    curl_easy_setopt(e, CURLOPT_WRITEDATA, &t);
    // Progress calls are off by default, and the idle time-out depends on them.
    curl_easy_setopt(e, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(e, CURLOPT_XFERINFOFUNCTION, &onProgress);
    curl_easy_setopt(e, CURLOPT_XFERINFODATA, &t);
    curl_easy_setopt(e, CURLOPT_PREREQFUNCTION, &onConnected);
    curl_easy_setopt(e, CURLOPT_PREREQDATA, &t);
    t.lastActivity = Clock::now();
    t.listener->OnStarted();
    if (curl_multi_add_handle(multi, e) != CURLM_OK) Finish(t.id, {TransferEnd::Failed, "Request failed"});
}

TransferResult HttpClient::Impl::ResultOf(Transfer& t, CURLcode code)
{
    // Checked first, because libcurl reports our own stop as an abort by callback.
    if (t.idleExpired) return {TransferEnd::Timeout, "Request timeout"};
    if (code == CURLE_OK) return {TransferEnd::Completed, {}};
    // libcurl uses one code for both time-outs; whether onConnected ran tells them apart.
    if (code == CURLE_OPERATION_TIMEDOUT)
        return {t.connected ? TransferEnd::Timeout : TransferEnd::ConnectTimeout, "Request timeout"};
    if (code == CURLE_WRITE_ERROR && t.headTooLarge) return {TransferEnd::Failed, "Response head too large"};
    return {TransferEnd::Failed, failureText(code, t)};
}

// Ends a transfer and frees its slot. The lookup by id makes a second call do nothing, so OnDone
// comes at most once.
void HttpClient::Impl::Finish(Id id, TransferResult result)
{
    auto it = transfers.find(id);
    if (it == transfers.end()) return;
    std::unique_ptr<Transfer> t = std::move(it->second);
    transfers.erase(it);
    if (t->easy) curl_multi_remove_handle(multi, t->easy);
    if (t->counted) --runningPerServer[t->serverKey];
    t->listener->OnDone(result);
}

HttpClient::HttpClient()
    : m_impl(std::make_unique<Impl>())
{
    curl_global_init(CURL_GLOBAL_DEFAULT);
    m_impl->multi = curl_multi_init();
    // Started last, because the loop uses multi from its first pass. The raw pointer holds because
    // the destructor joins before m_impl goes.
    m_impl->thread = std::thread([impl = m_impl.get()] { impl->Run(); });
}

HttpClient::~HttpClient()
{
    {
        std::lock_guard lock(m_impl->mutex);
        m_impl->stop = true;
    }
    curl_multi_wakeup(m_impl->multi);
    // multi may be freed only once the thread has left its loop and removed its handles.
    if (m_impl->thread.joinable()) m_impl->thread.join();
    curl_multi_cleanup(m_impl->multi);
}

HttpClient& HttpClient::Instance()
{
    static HttpClient client;
    return client;
}

HttpClient::Id HttpClient::Start(TransferOptions options, std::shared_ptr<TransferListener> listener)
{
    auto t = std::make_unique<Transfer>();
    t->id = m_impl->nextId.fetch_add(1);
    t->serverKey = options.perServerLimit ? ServerKeyOf(options.url) : std::string();
    t->options = std::move(options);
    t->listener = std::move(listener);
    // Read before the transfer is handed over; the I/O thread may have finished and destroyed it
    // by the time this returns.
    const Id id = t->id;
    m_impl->Post(StartCommand{std::move(t)});
    return id;
}

// Just queued, so a listener can abort its own transfer from a callback without it vanishing under
// libcurl.
void HttpClient::Abort(Id id) { m_impl->Post(AbortCommand{id}); }
void HttpClient::Resume(Id id) { m_impl->Post(ResumeCommand{id}); }

void HttpClient::SetMaxConnectionsPerServer(int limit)
{
    // At least 1, or waiting transfers would not start. A lower limit leaves running ones alone
    // and just holds back new starts.
    m_impl->maxPerServer.store(std::max(1, limit));
    curl_multi_wakeup(m_impl->multi);
}

int HttpClient::MaxConnectionsPerServer() const { return m_impl->maxPerServer.load(); }

std::string SchemeOf(std::string_view url)
{
    if (url.empty() || !std::isalpha(static_cast<unsigned char>(url[0]))) return {};
    size_t i = 1;
    while (i < url.size()) {
        const unsigned char c = static_cast<unsigned char>(url[i]);
        if (!(std::isalnum(c) || c == '+' || c == '-' || c == '.')) break;
        ++i;
    }
    if (url.substr(i, 3) != "://") return {};
    return lowerCase(url.substr(0, i));
}

std::string ServerKeyOf(std::string_view url)
{
    const std::string scheme = SchemeOf(url);
    if (scheme != "http" && scheme != "https") return {};
    CURLU* u = curl_url();
    if (!u) return {};
    std::string key;
    const std::string text(url);
    if (curl_url_set(u, CURLUPART_URL, text.c_str(), 0) == CURLUE_OK) {
        char* host = nullptr;
        char* port = nullptr;
        // The default port is filled in, 80 for http and 443 for https, so an address with that
        // port and one without share a key.
        if (curl_url_get(u, CURLUPART_HOST, &host, 0) == CURLUE_OK &&
            curl_url_get(u, CURLUPART_PORT, &port, CURLU_DEFAULT_PORT) == CURLUE_OK)
            key = scheme + "://" + lowerCase(host) + ":" + port;
        curl_free(host);
        curl_free(port);
    }
    curl_url_cleanup(u);
    return key;
}

} // namespace net
