/*
 * Serves in-memory resources over HTTP/1.1 on the loopback address and can spoil its answers on
 * request, so that a client's downloads, resumes and time-outs can be tested. One thread accepts
 * connections and gives each its own thread, where Serve reads request heads and Answer writes the
 * replies until either side ends the connection. Resources, faults, the request log and the list
 * of open sockets are shared under m_mutex. m_changed wakes those who wait for requests or pause
 * between pieces, and m_stop ends the loops, which poll with short time-outs to notice it.
 */
#include "tests/support/resource_server.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>
#include <zlib.h>

#include <algorithm>
#include <cctype>
#include <charconv>
#include <chrono>
#include <stdexcept>

namespace resserver {
namespace {

constexpr size_t kMaxHead = 16 * 1024;
constexpr const char* kDefaultDate = "Wed, 21 Oct 2015 07:28:00 GMT";

// The sizes are compared first, so std::equal cannot run past the end of b. The casts are needed
// because std::tolower is undefined for negative char values.
bool sameName(const std::string& a, const std::string& b)
{
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
}

// A carriage return is dropped at the end only; blanks and tabs go from both ends.
std::string trimmed(const std::string& s)
{
    size_t b = 0, e = s.size();
    while (b < e && (s[b] == ' ' || s[b] == '\t')) ++b;
    while (e > b && (s[e - 1] == ' ' || s[e - 1] == '\t' || s[e - 1] == '\r')) --e;
    return s.substr(b, e - b);
}

int hexValue(char c)
{
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// An incomplete or invalid escape is copied as it stands: "a%20b" becomes "a b", while "%2" and
// "%zz" stay. A plus sign is not turned into a blank.
std::string percentDecoded(const std::string& s)
{
    std::string out;
    for (size_t i = 0; i < s.size(); ++i) {
        if (s[i] == '%' && i + 2 < s.size() && hexValue(s[i + 1]) >= 0 && hexValue(s[i + 2]) >= 0) {
            out.push_back(static_cast<char>(hexValue(s[i + 1]) * 16 + hexValue(s[i + 2])));
            i += 2;
        } else {
            out.push_back(s[i]);
        }
    }
    return out;
}

// The whole text has to be a number that fits: "12" passes, while "", "12x", "-1" and a value
// beyond 64 bits are refused. On refusal, out may still have been changed.
bool parseNumber(const std::string& s, int64_t& out)
{
    if (s.empty()) return false;
    const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    return ec == std::errc() && end == s.data() + s.size() && out >= 0;
}

// "bytes=a-" or "bytes=a-b"; false for anything else (several ranges, suffix ranges).
bool parseRange(const std::string& value, int64_t& from, int64_t& to)
{
    const std::string v = trimmed(value);
    if (v.rfind("bytes=", 0) != 0) return false;
    const std::string ranges = v.substr(6);
    const size_t dash = ranges.find('-');
    // The comma check refuses lists such as "0-1,5-6". A suffix range such as "-500" has nothing
    // before the dash and fails in parseNumber on the next line.
    if (dash == std::string::npos || ranges.find(',') != std::string::npos) return false;
    if (!parseNumber(ranges.substr(0, dash), from)) return false;
    const std::string last = ranges.substr(dash + 1);
    if (last.empty()) {
        // -1 stands for "to the end"; Answer replaces it with the last byte of the body.
        to = -1;
        return true;
    }
    return parseNumber(last, to) && to >= from;
}

const char* reason(int status)
{
    switch (status) {
    case 200: return "OK";
    case 206: return "Partial Content";
    case 404: return "Not Found";
    case 405: return "Method Not Allowed";
    case 416: return "Range Not Satisfiable";
    default: return "Status";
    }
}

bool sendAll(int fd, const char* data, size_t size)
{
    while (size > 0) {
        // MSG_NOSIGNAL turns a write to a closed connection into an error return; without it
        // SIGPIPE could end the whole test process. A send may take only part of the data, hence
        // the loop.
        const ssize_t n = ::send(fd, data, std::min<size_t>(size, 256 * 1024), MSG_NOSIGNAL);
        if (n <= 0) {
            if (n < 0 && errno == EINTR) continue;
            return false;
        }
        data += n;
        size -= static_cast<size_t>(n);
    }
    return true;
}

// Makes a quoted ETag from the bytes alone, so putting the same body again keeps its tag and a
// client's If-Range still matches.
std::string digestTag(const std::string& body)
{
    uint64_t h = 1469598103934665603ull;
    for (unsigned char c : body) h = (h ^ c) * 1099511628211ull;
    // A 64-bit value has at most 16 hexadecimal digits, so the buffer is large enough.
    char text[24];
    const auto r = std::to_chars(text, text + sizeof text, h, 16);
    return "\"" + std::string(text, r.ptr) + "\"";
}

} // namespace

// Gives the first header with that name, ignoring case. A missing header and an empty one both
// read as an empty text.
std::string RequestRecord::header(const std::string& name) const
{
    for (const auto& [n, v] : headers)
        if (sameName(n, name)) return v;
    return {};
}

// Port 0 lets the system choose a free port. Throws when the socket cannot be made, bound or put
// into listening.
ResourceServer::ResourceServer(int port)
{
    m_listen = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (m_listen < 0) throw std::runtime_error("resource server: no socket");
    // Lets a fixed port be bound again while connections of an earlier server on it are still
    // winding down.
    const int one = 1;
    ::setsockopt(m_listen, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    addr.sin_port = htons(static_cast<uint16_t>(port));
    // The socket is closed by hand on failure because the destructor does not run for an object
    // whose constructor throws.
    if (::bind(m_listen, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 || ::listen(m_listen, 64) != 0) {
        ::close(m_listen);
        throw std::runtime_error("resource server: cannot listen on port " + std::to_string(port));
    }
    // Reads back the real port, which differs from the argument when that was 0.
    socklen_t len = sizeof addr;
    ::getsockname(m_listen, reinterpret_cast<sockaddr*>(&addr), &len);
    m_port = ntohs(addr.sin_port);
    // Started last, since the thread uses m_listen at once.
    m_acceptThread = std::thread([this] { AcceptLoop(); });
}

// Stops in a fixed order: the accept thread is joined first, so no connection or thread can be
// added afterwards; then the open sockets are shut down to end blocked reads and writes; then the
// connection threads are joined.
ResourceServer::~ResourceServer()
{
    m_stop = true;
    m_changed.notify_all();
    ::shutdown(m_listen, SHUT_RDWR);
    if (m_acceptThread.joinable()) m_acceptThread.join();
    {
        // The lock is released before the joins below, because Serve takes it at its end to remove
        // its socket. Holding it would block both sides for good.
        std::lock_guard lock(m_mutex);
        for (int fd : m_open) ::shutdown(fd, SHUT_RDWR);
    }
    for (auto& t : m_threads)
        if (t.joinable()) t.join();
    ::close(m_listen);
}

// Adds or replaces a resource. Leaving out etag gives a tag made from the body, whereas an empty
// text makes Answer send no ETag header; lastModified works the same way with the fixed date.
void ResourceServer::Put(const std::string& path, std::string body, std::optional<std::string> etag,
                         std::optional<std::string> lastModified)
{
    Resource r;
    // Must come before the body is moved away below.
    r.etag = etag ? *etag : digestTag(body);
    r.lastModified = lastModified ? *lastModified : kDefaultDate;
    r.body = std::make_shared<const std::string>(std::move(body));
    std::lock_guard lock(m_mutex);
    m_resources[path] = std::move(r);
}

void ResourceServer::Remove(const std::string& path)
{
    std::lock_guard lock(m_mutex);
    m_resources.erase(path);
}

void ResourceServer::Redirect(const std::string& path, const std::string& location, int status)
{
    Resource r;
    r.body = std::make_shared<const std::string>();
    r.status = status;
    // Answer appends this text to the head unchanged, so each extra header has to end with its own
    // line break.
    r.extraHeaders = "Location: " + location + "\r\n";
    PutResource(path, std::move(r));
}

void ResourceServer::PutResource(const std::string& path, Resource resource)
{
    std::lock_guard lock(m_mutex);
    m_resources[path] = std::move(resource);
}

// The answer is the complete reply, status line and headers included. Answer sends it untouched,
// applies no fault to it and then closes the connection.
void ResourceServer::PutRaw(const std::string& path, std::string answer)
{
    Resource r;
    r.body = std::make_shared<const std::string>(std::move(answer));
    r.raw = true;
    PutResource(path, std::move(r));
}

void ResourceServer::SetLookup(std::function<std::optional<Resource>(const std::string&)> lookup)
{
    std::lock_guard lock(m_mutex);
    m_lookup = std::move(lookup);
}

// Lower-case hexadecimal without leading zeros: a checksum of 0x0000ab12 gives "ab12", and an
// empty text gives "0".
std::string ResourceServer::CrcText(const std::string& bytes)
{
    uLong crc = crc32(0L, Z_NULL, 0);
    crc = crc32(crc, reinterpret_cast<const Bytef*>(bytes.data()), static_cast<uInt>(bytes.size()));
    char text[16];
    const auto r = std::to_chars(text, text + sizeof text, static_cast<uint32_t>(crc), 16);
    return std::string(text, r.ptr);
}

// One line for each file: name, checksum and size, parted by tabs. An empty file "a" gives "a",
// "0" and "0". The map keeps the lines in name order, so equal contents give an equal list.
std::string ResourceServer::FileList(const std::map<std::string, std::string>& files)
{
    std::string list;
    for (const auto& [name, bytes] : files) list += name + "\t" + CrcText(bytes) + "\t" + std::to_string(bytes.size()) + "\n";
    return list;
}

// Version "7" and name "a.bin" give "/android/7/a.bin.vq123".
std::string ResourceServer::ModulePath(const std::string& version, const std::string& name)
{
    return "/android/" + version + "/" + name + ".vq123";
}

std::string ResourceServer::PublishModule(const std::string& version, const std::map<std::string, std::string>& files)
{
    // The files go in before the list, so a client that gets the new list finds the files it
    // names. Files from an earlier call that are not in this one stay published.
    for (const auto& [name, bytes] : files) Put(ModulePath(version, name), bytes);
    std::string list = FileList(files);
    Put(ModulePath(version, "files.dat"), list);
    return list;
}

// Replaces an earlier fault for the same path. An empty path sets a fault for paths that have none
// of their own left.
void ResourceServer::SetFault(const std::string& path, Fault fault)
{
    std::lock_guard lock(m_mutex);
    m_faults[path] = fault;
}

void ResourceServer::ClearFaults()
{
    std::lock_guard lock(m_mutex);
    m_faults.clear();
}

// Picks the fault for this request and uses up one of its times. The path's own entry goes before
// the general one under the empty key.
std::optional<Fault> ResourceServer::TakeFault(const std::string& path)
{
    std::lock_guard lock(m_mutex);
    for (const std::string& key : {path, std::string()}) {
        auto it = m_faults.find(key);
        // Zero times means used up, and the general fault then gets its turn. A negative count is
        // not reduced and so never runs out: 2 works for two requests, -1 for all.
        if (it == m_faults.end() || it->second.times == 0) continue;
        Fault f = it->second;
        if (it->second.times > 0) --it->second.times;
        return f;
    }
    return std::nullopt;
}

std::vector<RequestRecord> ResourceServer::requests() const
{
    std::lock_guard lock(m_mutex);
    return m_requests;
}

// The path is compared in decoded form without its query. Requests that were refused or not found
// count too.
int ResourceServer::requestCount(const std::string& path) const
{
    std::lock_guard lock(m_mutex);
    return static_cast<int>(std::count_if(m_requests.begin(), m_requests.end(), [&](const RequestRecord& r) { return r.path == path; }));
}

void ResourceServer::ResetStats()
{
    std::lock_guard lock(m_mutex);
    m_requests.clear();
    // Requests still being answered keep counting, so the new maximum starts at their number and
    // not at zero.
    m_maxBusy = m_busy.load();
}

// Waits until the log holds n requests, counted since the last ResetStats, and returns false on
// time-out. A request is logged before it is answered, so this can return while the answer is
// still under way.
bool ResourceServer::WaitForRequests(size_t n, int timeoutMs) const
{
    std::unique_lock lock(m_mutex);
    return m_changed.wait_for(lock, std::chrono::milliseconds(timeoutMs), [&] { return m_requests.size() >= n; });
}

// Sleeps for the given time and returns true, or returns false early when the server is stopping.
bool ResourceServer::Pause(int ms)
{
    std::unique_lock lock(m_mutex);
    return !m_changed.wait_for(lock, std::chrono::milliseconds(ms), [&] { return m_stop.load(); });
}

void ResourceServer::AcceptLoop()
{
    while (!m_stop) {
        pollfd p{m_listen, POLLIN, 0};
        // The 100 ms limit lets the loop see m_stop even when no client connects.
        if (::poll(&p, 1, 100) <= 0) continue;
        const int fd = ::accept4(m_listen, nullptr, nullptr, SOCK_CLOEXEC);
        if (fd < 0) continue;
        // Sends small pieces at once; otherwise the system could hold back and merge the pieces of
        // a trickled body.
        const int one = 1;
        ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
        ++m_connections;
        std::lock_guard lock(m_mutex);
        if (m_stop) {
            ::close(fd);
            break;
        }
        // The socket is listed before its thread starts, so the destructor can shut it down.
        // Finished threads stay in m_threads until the destructor joins them.
        m_open.push_back(fd);
        m_threads.emplace_back([this, fd] { Serve(fd); });
    }
}

// Handles one connection. Bytes received beyond one head stay in data and begin the next request,
// so several requests may arrive in one read.
void ResourceServer::Serve(int fd)
{
    std::string data;
    char buffer[16384];
    bool open = true;
    while (open && !m_stop) {
        size_t end;
        while ((end = data.find("\r\n\r\n")) == std::string::npos) {
            // Ends a connection whose head does not finish within the limit. The size is checked
            // between reads, so data can exceed it by up to one buffer.
            if (data.size() > kMaxHead) {
                open = false;
                break;
            }
            pollfd p{fd, POLLIN, 0};
            const int r = ::poll(&p, 1, 100);
            if (m_stop) {
                open = false;
                break;
            }
            if (r <= 0) continue;
            const ssize_t n = ::recv(fd, buffer, sizeof buffer, 0);
            if (n <= 0) {
                open = false;
                break;
            }
            data.append(buffer, static_cast<size_t>(n));
        }
        if (!open) break;
        const std::string head = data.substr(0, end);
        data.erase(0, end + 4);

        RequestRecord request;
        // There is no line break when the request has no headers, since the head was cut before
        // its closing blank line. substr then takes the whole head.
        size_t lineEnd = head.find("\r\n");
        const std::string requestLine = head.substr(0, lineEnd);
        // The target lies between the first and the last blank: "GET /a%20b?x=1 HTTP/1.1" gives
        // the path "/a b" and the query "x=1", which is not decoded. A line with fewer than two
        // blanks ends the connection.
        const size_t sp1 = requestLine.find(' '), sp2 = requestLine.rfind(' ');
        if (sp1 == std::string::npos || sp2 == sp1) break;
        request.method = requestLine.substr(0, sp1);
        const std::string target = requestLine.substr(sp1 + 1, sp2 - sp1 - 1);
        const size_t q = target.find('?');
        request.path = percentDecoded(target.substr(0, q));
        if (q != std::string::npos) request.query = target.substr(q + 1);
        size_t at = lineEnd == std::string::npos ? head.size() : lineEnd + 2;
        while (at < head.size()) {
            size_t e = head.find("\r\n", at);
            if (e == std::string::npos) e = head.size();
            const std::string line = head.substr(at, e - at);
            at = e + 2;
            const size_t colon = line.find(':');
            if (colon != std::string::npos) request.headers.emplace_back(trimmed(line.substr(0, colon)), trimmed(line.substr(colon + 1)));
        }
        const bool close = sameName(request.header("Connection"), "close");
        {
            std::lock_guard lock(m_mutex);
            // Logged before the answer, so a request that is stalled or dropped can still be seen.
            m_requests.push_back(request);
        }
        m_changed.notify_all();

        const int busy = ++m_busy;
        // Raises the maximum without a lock. A failed exchange loads the newer value into seen,
        // and the loop ends once that is no smaller than busy.
        for (int seen = m_maxBusy.load(); busy > seen && !m_maxBusy.compare_exchange_weak(seen, busy);) {
        }
        open = Answer(fd, request, close);
        --m_busy;
    }
    std::lock_guard lock(m_mutex);
    // Taken off the list before the socket is closed, both under the lock. Otherwise the
    // destructor could shut down a number that the system had already given to another socket.
    m_open.erase(std::remove(m_open.begin(), m_open.end(), fd), m_open.end());
    ::close(fd);
}

// Writes one reply and returns whether the connection may carry another request. The checks run in
// order: method, resource, raw reply, fault, fixed status, then range.
bool ResourceServer::Answer(int fd, const RequestRecord& request, bool clientWantsClose)
{
    const auto simple = [&](int status, const std::string& extra) {
        const std::string head = "HTTP/1.1 " + std::to_string(status) + " " + reason(status) + "\r\nContent-Length: 0\r\n" +
                                 extra + "\r\n";
        return sendAll(fd, head.data(), head.size()) && !clientWantsClose;
    };
    if (request.method != "GET" && request.method != "HEAD") {
        simple(405, "Connection: close\r\n");
        // A request body is never read here, so the connection must end; otherwise the body bytes
        // would be taken for the next request.
        return false;
    }

    std::optional<Resource> resource;
    std::function<std::optional<Resource>(const std::string&)> lookup;
    {
        std::lock_guard lock(m_mutex);
        auto it = m_resources.find(request.path);
        // Copies the record, so a Put or Remove during the answer does not change what is being
        // sent.
        if (it != m_resources.end()) resource = it->second;
        else lookup = m_lookup;
    }
    // Called after the lock is released, so a lookup may itself call Put or other locking methods.
    if (!resource && lookup) resource = lookup(request.path);
    if (!resource || !resource->body) return simple(404, "");
    if (resource->raw) {
        sendAll(fd, resource->body->data(), resource->body->size());
        return false;
    }

    // Taken after the missing and raw cases, which therefore do not use up a fault. Redirects and
    // HEAD requests do.
    const std::optional<Fault> fault = TakeFault(request.path);
    if (fault && fault->kind == Fault::Kind::Status) return simple(fault->status, "");

    const std::string& body = *resource->body;
    const int64_t size = static_cast<int64_t>(body.size());
    // A resource with its own status is sent whole, without range handling or validators.
    if (resource->status != 200) {
        const std::string head = "HTTP/1.1 " + std::to_string(resource->status) + " " + reason(resource->status) +
                                 "\r\nContent-Length: " + std::to_string(size) + "\r\n" + resource->extraHeaders + "\r\n";
        return sendAll(fd, head.data(), head.size()) && (request.method == "HEAD" || sendAll(fd, body.data(), body.size())) &&
               !clientWantsClose;
    }
    int64_t from = 0, to = -1;
    const std::string rangeHeader = request.header("Range");
    // A range that cannot be read is ignored, and the whole body goes out with status 200.
    bool ranged = !rangeHeader.empty() && parseRange(rangeHeader, from, to);
    const std::string ifRange = request.header("If-Range");
    // If-Range must equal the tag or the date as text. When it does not, the resource has changed
    // since the client's first part, so the full body is sent instead of a piece that would not
    // fit.
    if (ranged && !ifRange.empty() && ifRange != resource->etag && ifRange != resource->lastModified) ranged = false;
    std::string validators;
    if (!resource->etag.empty()) validators += "ETag: " + resource->etag + "\r\n";
    if (!resource->lastModified.empty()) validators += "Last-Modified: " + resource->lastModified + "\r\n";
    if (ranged && from >= size) return simple(416, "Content-Range: bytes */" + std::to_string(size) + "\r\n" + validators);
    if (!ranged) from = 0;
    // An end beyond the body is cut back: for 100 bytes, "bytes=90-200" gives last 99 and length
    // 10, announced as "bytes 90-99/100". An empty body gives last -1 and length 0.
    const int64_t last = ranged && to >= 0 ? std::min(to, size - 1) : size - 1;
    const int64_t length = std::max<int64_t>(0, last - from + 1);

    int64_t announced = length;
    bool closeAfter = clientWantsClose;
    if (fault && fault->kind == Fault::Kind::WrongLength) {
        // bytes is added to the true length. For a 100-byte body, 20 announces 120 and sends 100;
        // -20 announces 80 and sends 80.
        announced = std::max<int64_t>(0, length + fault->bytes);
        closeAfter = true;
    }
    const bool noLength = fault && fault->kind == Fault::Kind::NoLength;
    // After these answers the client cannot tell from a length where the next reply would begin.
    // For NoLength, closing is what marks the end of the body.
    if (fault && (fault->kind == Fault::Kind::StallAfter || fault->kind == Fault::Kind::DropAfter || noLength)) closeAfter = true;
    const int status = ranged ? 206 : 200;
    std::string head = "HTTP/1.1 " + std::to_string(status) + " " + reason(status) + "\r\n" +
                       (noLength ? std::string() : "Content-Length: " + std::to_string(announced) + "\r\n") +
                       "Accept-Ranges: bytes\r\n" + validators + resource->extraHeaders;
    if (ranged) head += "Content-Range: bytes " + std::to_string(from) + "-" + std::to_string(last) + "/" + std::to_string(size) + "\r\n";
    if (closeAfter) head += "Connection: close\r\n";
    head += "\r\n";
    if (!sendAll(fd, head.data(), head.size())) return false;
    // HEAD gets the same head as GET, a false length included, but no body.
    if (request.method == "HEAD") return !closeAfter;

    const char* data = body.data() + from;
    const Fault::Kind kind = fault ? fault->kind : Fault::Kind::None;
    switch (kind) {
    case Fault::Kind::WrongLength:
        sendAll(fd, data, static_cast<size_t>(std::min(length, announced)));
        return false;
    case Fault::Kind::DropAfter:
        sendAll(fd, data, static_cast<size_t>(std::clamp<int64_t>(fault->bytes, 0, length)));
        return false;
    case Fault::Kind::StallAfter: {
        if (!sendAll(fd, data, static_cast<size_t>(std::clamp<int64_t>(fault->bytes, 0, length)))) return false;
        // Silent until the client gives up or the server stops.
        char sink[4096];
        while (!m_stop) {
            // Whatever the client sends is read and dropped, so its closing can be noticed; the 50
            // ms limit lets m_stop be seen.
            pollfd p{fd, POLLIN, 0};
            if (::poll(&p, 1, 50) > 0 && ::recv(fd, sink, sizeof sink, 0) <= 0) break;
        }
        return false;
    }
    case Fault::Kind::Trickle: {
        // At least one byte at a time, so the loop moves on even when bytes is 0. With bytes 1000
        // and a 2500-byte body the pieces are 1000, 1000 and 500, with a pause between them but
        // none after the last.
        const int64_t step = std::max<int64_t>(1, fault->bytes);
        for (int64_t sent = 0; sent < length;) {
            const int64_t n = std::min(step, length - sent);
            if (!sendAll(fd, data + sent, static_cast<size_t>(n))) return false;
            sent += n;
            if (sent < length && !Pause(fault->intervalMs)) return false;
        }
        return !closeAfter;
    }
    case Fault::Kind::QuietClose:
        // The body is complete and the fault adds no "Connection: close", so the client may keep
        // the connection for reuse and only later find it closed.
        sendAll(fd, data, static_cast<size_t>(length));
        Pause(fault->intervalMs); // a moment later, as a server's idle time-out would
        return false;
    default: return sendAll(fd, data, static_cast<size_t>(length)) && !closeAfter;
    }
}

} // namespace resserver
