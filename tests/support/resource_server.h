#pragma once
// A resource server on 127.0.0.1 for the download tests and for development: HTTP/1.1 GET and HEAD with
// persistent connections, entity tags and modification dates, Content-Length, single ranges ("bytes=a-"
// or "bytes=a-b") answered 206 (under If-Range only while the validator still matches, otherwise the
// whole body with 200), 416 for a range past the end, and fault modes for the error paths: a stall after
// some bytes, a dropped connection, a slow trickle, a wrong Content-Length, no Content-Length, a fixed
// status.
//
// Module versions are published in the resource-server layout the hot update reads:
//   /android/<version>/<file name>.vq123        (the query, "?bid=...&rid=...", is ignored)
//   /android/<version>/files.dat.vq123          (name, CRC-32 in lower-case hex, size; tab-separated)
// Other content can be put at any path, or supplied on demand by a lookup function (a folder, say).
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace resserver {

struct Resource {
    std::shared_ptr<const std::string> body;
    std::string etag;         // sent as "ETag" unless empty (give it with its quotes)
    std::string lastModified; // sent as "Last-Modified" unless empty
    int status = 200;         // another status is sent with the body whole, ranges ignored
    std::string extraHeaders; // further header lines, each ended by "\r\n"
    bool raw = false;         // the body is the whole answer, head included; the connection closes after it
};

struct Fault {
    // NoLength: no "Content-Length"; the body ends when the connection closes. QuietClose: a whole answer
    // that keeps the connection by its head, then the connection closes at once.
    enum class Kind { None, StallAfter, DropAfter, Trickle, WrongLength, Status, NoLength, QuietClose };
    Kind kind = Kind::None;
    // StallAfter, DropAfter: body bytes sent before the stall or the drop. Trickle: bytes per step.
    // WrongLength: added to the true length in "Content-Length" (the connection closes after the body).
    int64_t bytes = 0;
    int intervalMs = 0; // Trickle: the pause between steps; QuietClose: the wait before the close
    int status = 500;   // Status: the status sent, with an empty body
    int times = -1;     // the number of requests it spoils; -1 for every request

    static Fault StallAfter(int64_t n, int times = -1) { return {Kind::StallAfter, n, 0, 0, times}; }
    static Fault DropAfter(int64_t n, int times = -1) { return {Kind::DropAfter, n, 0, 0, times}; }
    static Fault Trickle(int64_t step, int intervalMs, int times = -1) { return {Kind::Trickle, step, intervalMs, 0, times}; }
    static Fault WrongLength(int64_t delta, int times = -1) { return {Kind::WrongLength, delta, 0, 0, times}; }
    static Fault WithStatus(int status, int times = -1) { return {Kind::Status, 0, 0, status, times}; }
    static Fault NoLength(int times = -1) { return {Kind::NoLength, 0, 0, 0, times}; }
    static Fault QuietClose(int afterMs = 0, int times = -1) { return {Kind::QuietClose, 0, afterMs, 0, times}; }
};

struct RequestRecord {
    std::string method;
    std::string path;  // decoded, without the query
    std::string query; // after '?', as sent
    std::vector<std::pair<std::string, std::string>> headers;
    // The first header of that name (any letter case), empty when absent.
    std::string header(const std::string& name) const;
};

class ResourceServer {
public:
    // Listens on an ephemeral port (or `port`) of 127.0.0.1.
    explicit ResourceServer(int port = 0);
    ~ResourceServer();
    ResourceServer(const ResourceServer&) = delete;
    ResourceServer& operator=(const ResourceServer&) = delete;

    int port() const { return m_port; }
    std::string base() const { return "http://127.0.0.1:" + std::to_string(m_port); }

    // Content at a path; the entity tag defaults to a digest of the body, the date to a fixed one.
    void Put(const std::string& path, std::string body, std::optional<std::string> etag = std::nullopt,
             std::optional<std::string> lastModified = std::nullopt);
    void Remove(const std::string& path);
    // A redirect from `path` to `location`.
    void Redirect(const std::string& path, const std::string& location, int status = 302);
    // Content with a status and header lines of its own.
    void PutResource(const std::string& path, Resource resource);
    // An answer given byte for byte, head included (then the connection closes).
    void PutRaw(const std::string& path, std::string answer);
    // Supplies content for paths that were not put.
    void SetLookup(std::function<std::optional<Resource>(const std::string& path)> lookup);

    // Puts every file (name relative to the module folder -> bytes) under /android/<version>/ with the
    // suffix ".vq123", and the list "files.dat" of them all, which it returns.
    std::string PublishModule(const std::string& version, const std::map<std::string, std::string>& files);
    // The "files.dat" text of these files: one "name\tcrc\tsize" line each, in name order.
    static std::string FileList(const std::map<std::string, std::string>& files);
    static std::string CrcText(const std::string& bytes);
    // "/android/<version>/<name>.vq123"
    static std::string ModulePath(const std::string& version, const std::string& name);

    // Spoils the answers to a path ("" for every path).
    void SetFault(const std::string& path, Fault fault);
    void ClearFaults();

    std::vector<RequestRecord> requests() const;
    int requestCount(const std::string& path) const;
    // The most requests answered at the same time since the start or the last ResetStats.
    int maxConcurrent() const { return m_maxBusy.load(); }
    int connections() const { return m_connections.load(); }
    void ResetStats();
    // Waits until `n` requests in all have arrived (false on time-out).
    bool WaitForRequests(size_t n, int timeoutMs = 5000) const;

private:
    void AcceptLoop();
    void Serve(int fd);
    // Answers one request; false when the connection is to close.
    bool Answer(int fd, const RequestRecord& request, bool clientWantsClose);
    bool Pause(int ms);
    std::optional<Fault> TakeFault(const std::string& path);

    int m_listen = -1;
    int m_port = 0;
    std::atomic<bool> m_stop{false};
    std::thread m_acceptThread;

    mutable std::mutex m_mutex;
    mutable std::condition_variable m_changed;
    std::map<std::string, Resource> m_resources;
    std::function<std::optional<Resource>(const std::string&)> m_lookup;
    std::map<std::string, Fault> m_faults;
    std::vector<RequestRecord> m_requests;
    std::vector<int> m_open;
    std::vector<std::thread> m_threads;
    std::atomic<int> m_busy{0};
    std::atomic<int> m_maxBusy{0};
    std::atomic<int> m_connections{0};
};

} // namespace resserver
