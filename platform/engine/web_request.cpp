#include "platform/engine/web_request.h"

#include <fcntl.h>
#include <netdb.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <stdexcept>
#include <system_error>

namespace engine {
namespace {

// "scheme" of "scheme://rest", lower-cased; empty when the text has no scheme (a plain path).
std::string schemeOf(const std::string& url, std::string& rest)
{
    if (url.empty() || !std::isalpha(static_cast<unsigned char>(url[0]))) return {};
    size_t i = 1;
    while (i < url.size()) {
        const unsigned char c = static_cast<unsigned char>(url[i]);
        if (!(std::isalnum(c) || c == '+' || c == '-' || c == '.')) break;
        ++i;
    }
    if (url.compare(i, 3, "://") != 0) return {};
    std::string scheme = url.substr(0, i);
    for (char& c : scheme) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    rest = url.substr(i + 3);
    return scheme;
}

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
    if (path.rfind("localhost/", 0) == 0) path.erase(0, 9);
    return percentDecode(path);
}

// ---- plain HTTP ----

using Clock = std::chrono::steady_clock;

// A failure of an HTTP exchange; the text becomes the request's error.
struct HttpFailure : std::runtime_error {
    using std::runtime_error::runtime_error;
};

std::string lowerCase(std::string text)
{
    for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

std::string trimmed(const std::string& text)
{
    size_t b = 0, e = text.size();
    while (b < e && (text[b] == ' ' || text[b] == '\t')) ++b;
    while (e > b && (text[e - 1] == ' ' || text[e - 1] == '\t')) --e;
    return text.substr(b, e - b);
}

// Where an "http://" URL points: host (IPv6 without brackets), port, the Host header and the target.
struct HttpTarget {
    std::string host;
    int port = 80;
    std::string authority; // host[:port] as sent in the Host header
    std::string path;      // "/..." with the query, without a fragment
};

// `rest` is the URL after "http://".
bool parseHttpTarget(const std::string& rest, HttpTarget& out)
{
    const size_t end = rest.find_first_of("/?#");
    std::string authority = rest.substr(0, end);
    std::string path = end == std::string::npos ? std::string() : rest.substr(end);
    if (const size_t hash = path.find('#'); hash != std::string::npos) path.erase(hash);
    if (path.empty() || path[0] != '/') path.insert(0, "/");
    if (const size_t at = authority.rfind('@'); at != std::string::npos) authority.erase(0, at + 1);

    std::string host, portText;
    bool bracketed = false;
    if (!authority.empty() && authority[0] == '[') {
        const size_t close = authority.find(']');
        if (close == std::string::npos) return false;
        host = authority.substr(1, close - 1);
        bracketed = true;
        const std::string after = authority.substr(close + 1);
        if (!after.empty()) {
            if (after[0] != ':') return false;
            portText = after.substr(1);
        }
    } else {
        const size_t colon = authority.find(':');
        host = authority.substr(0, colon);
        if (colon != std::string::npos) portText = authority.substr(colon + 1);
    }
    if (host.empty()) return false;
    int port = 80;
    if (!portText.empty()) {
        if (portText.size() > 5 || !std::all_of(portText.begin(), portText.end(), [](char c) { return c >= '0' && c <= '9'; }))
            return false;
        port = std::stoi(portText);
        if (port < 1 || port > 65535) return false;
    }
    out.host = host;
    out.port = port;
    out.authority = (bracketed ? "[" + host + "]" : host) + (port != 80 ? ":" + std::to_string(port) : "");
    out.path = path;
    return true;
}

// Waits until fd is ready for `events` or the deadline passes (false). An abort raises.
bool waitFor(int fd, short events, Clock::time_point deadline, const std::atomic<bool>& abort)
{
    for (;;) {
        if (abort.load(std::memory_order_acquire)) throw HttpFailure("Request aborted");
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
        if (left <= 0) return false;
        pollfd p{fd, events, 0};
        // Short slices, so that an abort is seen even where a shutdown does not wake the poll.
        const int r = ::poll(&p, 1, static_cast<int>(std::min<long long>(left, 100)));
        if (r > 0) return true;
        if (r < 0 && errno != EINTR) throw HttpFailure("Cannot read the response");
    }
}

// A parsed response head.
struct ResponseHead {
    int status = 0;
    std::map<std::string, std::string> headers; // lower-case names; repeated names joined by ","
    size_t bodyStart = 0;
    const std::string* header(const std::string& name) const
    {
        auto it = headers.find(name);
        return it == headers.end() ? nullptr : &it->second;
    }
};

// Parses the head when the bytes from `from` hold all of it; false while more bytes are needed.
bool parseHead(const std::string& data, size_t from, ResponseHead& head)
{
    const size_t end = data.find("\r\n\r\n", from);
    if (end == std::string::npos) return false;
    head = ResponseHead{};
    head.bodyStart = end + 4;
    size_t lineEnd = data.find("\r\n", from);
    const std::string statusLine = data.substr(from, lineEnd - from);
    if (statusLine.rfind("HTTP/", 0) != 0) throw HttpFailure("Malformed response");
    const size_t space = statusLine.find(' ');
    if (space == std::string::npos || statusLine.size() < space + 4 ||
        !std::all_of(statusLine.begin() + space + 1, statusLine.begin() + space + 4,
                     [](char c) { return c >= '0' && c <= '9'; }))
        throw HttpFailure("Malformed response");
    head.status = std::stoi(statusLine.substr(space + 1, 3));
    size_t at = lineEnd + 2;
    while (at < end) {
        lineEnd = data.find("\r\n", at);
        const std::string line = data.substr(at, lineEnd - at);
        at = lineEnd + 2;
        const size_t colon = line.find(':');
        if (colon == std::string::npos) continue;
        const std::string name = lowerCase(trimmed(line.substr(0, colon)));
        const std::string value = trimmed(line.substr(colon + 1));
        auto [it, added] = head.headers.emplace(name, value);
        if (!added) it->second += "," + value;
    }
    return true;
}

enum class BodyState { NeedMore, Complete };

// Chunked transfer coding, decoded as whole chunks arrive: `pos` is where the next chunk starts.
BodyState decodeChunks(const std::string& data, size_t& pos, std::vector<uint8_t>& body)
{
    for (;;) {
        const size_t eol = data.find("\r\n", pos);
        if (eol == std::string::npos) return BodyState::NeedMore;
        std::string sizeText = data.substr(pos, eol - pos);
        if (const size_t semi = sizeText.find(';'); semi != std::string::npos) sizeText.resize(semi);
        sizeText = trimmed(sizeText);
        if (sizeText.empty() || sizeText.size() > 15 ||
            !std::all_of(sizeText.begin(), sizeText.end(), [](char c) { return hexValue(c) >= 0; }))
            throw HttpFailure("Malformed response");
        const uint64_t size = std::stoull(sizeText, nullptr, 16);
        size_t at = eol + 2;
        if (size == 0) {
            // Trailer lines up to the empty one.
            for (;;) {
                const size_t end = data.find("\r\n", at);
                if (end == std::string::npos) return BodyState::NeedMore;
                if (end == at) {
                    pos = end + 2;
                    return BodyState::Complete;
                }
                at = end + 2;
            }
        }
        if (data.size() - at < size + 2) return BodyState::NeedMore;
        if (data.compare(at + size, 2, "\r\n") != 0) throw HttpFailure("Malformed response");
        body.insert(body.end(), data.begin() + static_cast<std::ptrdiff_t>(at),
                    data.begin() + static_cast<std::ptrdiff_t>(at + size));
        pos = at + size + 2;
    }
}

// The next URL of a redirect from `current` (an http target) to `location`.
std::string redirectTarget(const HttpTarget& current, const std::string& location)
{
    std::string rest;
    const std::string scheme = schemeOf(location, rest);
    if (!scheme.empty()) {
        if (scheme != "http") throw HttpFailure("Unsupported protocol: " + scheme);
        return "http://" + rest;
    }
    if (location.rfind("//", 0) == 0) return "http:" + location;
    if (!location.empty() && location[0] == '/') return "http://" + current.authority + location;
    std::string base = current.path.substr(0, current.path.find('?'));
    base.erase(base.rfind('/') + 1);
    return "http://" + current.authority + base + location;
}

} // namespace

WebRequest::WebRequest(std::string url)
    : m_url(std::move(url))
{
}

WebRequest::~WebRequest()
{
    m_abort.store(true, std::memory_order_release);
    {
        std::lock_guard lock(m_socketMutex);
        if (m_socket >= 0) ::shutdown(m_socket, SHUT_RDWR);
    }
    if (m_worker.joinable()) m_worker.join();
}

std::shared_ptr<WebRequest> WebRequest::Get(std::string url)
{
    std::shared_ptr<WebRequest> request(new WebRequest(std::move(url)));
    WebRequest* raw = request.get();
    // The destructor joins the worker, so the request outlives it.
    request->m_worker = std::thread([raw] { raw->Perform(); });
    return request;
}

void WebRequest::WaitForCompletion()
{
    if (isDone()) return;
    std::unique_lock lock(m_mutex);
    m_cv.wait(lock, [this] { return m_done.load(std::memory_order_acquire); });
}

void WebRequest::Perform()
{
    try {
        std::string rest;
        const std::string scheme = schemeOf(m_url, rest);
        if (scheme.empty())
            PerformFile(m_url);
        else if (scheme == "file")
            PerformFile(filePathOf(rest));
        else if (scheme == "http")
            PerformHttp(rest);
        else
            m_error = "Unsupported protocol: " + scheme;
    } catch (const HttpFailure& e) {
        m_bytes.clear();
        m_responseCode = 0;
        m_error = e.what();
    } catch (const std::exception& e) {
        m_bytes.clear();
        m_responseCode = 0;
        m_error = std::string("Request failed: ") + e.what();
    } catch (...) {
        m_bytes.clear();
        m_responseCode = 0;
        m_error = "Request failed";
    }
    Finish();
}

void WebRequest::PerformFile(const std::string& path)
{
    namespace fs = std::filesystem;
    std::error_code ec;
    const fs::file_status status = fs::status(path, ec);
    if (path.empty() || !fs::exists(status)) {
        m_error = "Cannot connect to destination host (file not found: " + path + ")";
        return;
    }
    if (!fs::is_regular_file(status)) {
        m_error = "Cannot read " + path + ": not a file";
        return;
    }
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        m_error = "Cannot read " + path;
        return;
    }
    std::vector<uint8_t> data((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad()) {
        m_error = "Cannot read " + path;
        return;
    }
    m_bytes = std::move(data);
    m_responseCode = 200;
}

int WebRequest::OpenSocket(int family)
{
    const int fd = ::socket(family, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (fd < 0) throw HttpFailure("Cannot connect to destination host");
    std::lock_guard lock(m_socketMutex);
    m_socket = fd;
    return fd;
}

void WebRequest::CloseSocket()
{
    std::lock_guard lock(m_socketMutex);
    if (m_socket >= 0) ::close(m_socket);
    m_socket = -1;
}

// `rest` is the URL after "http://".
void WebRequest::PerformHttp(const std::string& firstRest)
{
    std::string rest = firstRest;
    struct SocketGuard {
        WebRequest* request;
        ~SocketGuard() { request->CloseSocket(); }
    } guard{this};

    for (int redirects = 0;; ++redirects) {
        HttpTarget target;
        if (!parseHttpTarget(rest, target)) throw HttpFailure("Malformed URL");

        // Resolve and connect, trying every address in turn.
        addrinfo hints{};
        hints.ai_family = AF_UNSPEC;
        hints.ai_socktype = SOCK_STREAM;
        hints.ai_flags = AI_NUMERICSERV;
        addrinfo* found = nullptr;
        if (::getaddrinfo(target.host.c_str(), std::to_string(target.port).c_str(), &hints, &found) != 0 || !found)
            throw HttpFailure("Cannot resolve destination host");
        std::unique_ptr<addrinfo, void (*)(addrinfo*)> addresses(found, ::freeaddrinfo);
        int fd = -1;
        bool timedOut = false;
        for (addrinfo* a = found; a && fd < 0; a = a->ai_next) {
            const int s = OpenSocket(a->ai_family);
            bool connected = ::connect(s, a->ai_addr, a->ai_addrlen) == 0;
            if (!connected && errno == EINPROGRESS) {
                if (waitFor(s, POLLOUT, Clock::now() + std::chrono::milliseconds(kConnectTimeoutMs), m_abort)) {
                    int err = 0;
                    socklen_t len = sizeof err;
                    connected = ::getsockopt(s, SOL_SOCKET, SO_ERROR, &err, &len) == 0 && err == 0;
                } else {
                    timedOut = true;
                }
            }
            if (connected) fd = s;
            else CloseSocket();
        }
        if (fd < 0) throw HttpFailure(timedOut ? "Request timeout" : "Cannot connect to destination host");

        // Send the request.
        const std::string request = "GET " + target.path + " HTTP/1.1\r\nHost: " + target.authority +
                                    "\r\nAccept: */*\r\nUser-Agent: fishhost\r\nConnection: close\r\n\r\n";
        size_t sent = 0;
        while (sent < request.size()) {
            const ssize_t n = ::send(fd, request.data() + sent, request.size() - sent, MSG_NOSIGNAL);
            if (n > 0) {
                sent += static_cast<size_t>(n);
            } else if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR)) {
                if (!waitFor(fd, POLLOUT, Clock::now() + std::chrono::milliseconds(kIdleTimeoutMs), m_abort))
                    throw HttpFailure("Request timeout");
            } else {
                if (aborted()) throw HttpFailure("Request aborted");
                throw HttpFailure("Cannot connect to destination host");
            }
        }

        // Read the answer: the head (skipping interim 1xx heads), then the body as its framing says,
        // or up to the close.
        std::string data;
        ResponseHead head;
        size_t headFrom = 0;
        bool haveHead = false, closed = false;
        size_t chunkPos = 0;
        std::vector<uint8_t> body;
        BodyState state = BodyState::NeedMore;
        char buffer[16384];
        for (;;) {
            if (!haveHead) {
                while (parseHead(data, headFrom, head)) {
                    if (head.status >= 100 && head.status < 200) {
                        headFrom = head.bodyStart;
                        continue;
                    }
                    haveHead = true;
                    chunkPos = head.bodyStart;
                    break;
                }
            }
            if (haveHead) {
                const std::string* te = head.header("transfer-encoding");
                const std::string* cl = head.header("content-length");
                if (head.status == 204 || head.status == 304) {
                    state = BodyState::Complete;
                } else if (te && lowerCase(*te).find("chunked") != std::string::npos) {
                    state = decodeChunks(data, chunkPos, body);
                } else if (cl) {
                    const std::string length = trimmed(*cl);
                    if (length.empty() || length.size() > 18 ||
                        !std::all_of(length.begin(), length.end(), [](char c) { return c >= '0' && c <= '9'; }))
                        throw HttpFailure("Malformed response");
                    const size_t want = std::stoull(length);
                    if (data.size() - head.bodyStart >= want) {
                        body.assign(data.begin() + static_cast<std::ptrdiff_t>(head.bodyStart),
                                    data.begin() + static_cast<std::ptrdiff_t>(head.bodyStart + want));
                        state = BodyState::Complete;
                    }
                } else if (closed) {
                    body.assign(data.begin() + static_cast<std::ptrdiff_t>(head.bodyStart), data.end());
                    state = BodyState::Complete;
                }
                if (state == BodyState::Complete) break;
            }
            if (closed) {
                if (data.empty()) throw HttpFailure("Received no data in response");
                throw HttpFailure("Received an incomplete response");
            }
            if (!waitFor(fd, POLLIN, Clock::now() + std::chrono::milliseconds(kIdleTimeoutMs), m_abort))
                throw HttpFailure("Request timeout");
            const ssize_t n = ::recv(fd, buffer, sizeof buffer, 0);
            if (n > 0) {
                data.append(buffer, static_cast<size_t>(n));
            } else if (n == 0) {
                closed = true;
            } else if (errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR) {
                if (aborted()) throw HttpFailure("Request aborted");
                throw HttpFailure(data.empty() ? "Received no data in response" : "Received an incomplete response");
            }
        }
        CloseSocket();

        const std::string* location = head.header("location");
        const int status = head.status;
        if ((status == 301 || status == 302 || status == 303 || status == 307 || status == 308) && location &&
            !location->empty()) {
            if (redirects >= kMaxRedirects) throw HttpFailure("Redirect limit exceeded");
            std::string next = redirectTarget(target, *location);
            rest = next.substr(7); // after "http://"
            continue;
        }
        m_responseCode = status;
        m_bytes = std::move(body);
        return;
    }
}

void WebRequest::Finish()
{
    {
        std::lock_guard lock(m_mutex);
        m_done.store(true, std::memory_order_release);
    }
    m_cv.notify_all();
}

} // namespace engine
