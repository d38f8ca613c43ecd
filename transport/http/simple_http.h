#pragma once
// One HTTP/1.1 attempt over a plain TCP socket: the request text, the connect with a time-out, reading
// until the server closes, and the answer's status, headers and body. No TLS.
#include "transport/bytes.h"
#include "transport/http/tcp_client.h"

#include <atomic>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>

namespace VelmoCommon {

enum class ConnectionType : int { GET = 0, POST = 1 };

// Header names compare without regard to case.
struct HeaderNameLess {
    using is_transparent = void;
    bool operator()(std::string_view a, std::string_view b) const;
};
using HeaderMap = std::map<std::string, std::string, HeaderNameLess>;

// Made with std::make_shared (AsyncVisit keeps the attempt alive until its worker ends). The request
// settings are written before the visit; the results are read once isDone() is true: the worker
// writes them before it sets the flag.
class CSimpleHttp : public std::enable_shared_from_this<CSimpleHttp> {
public:
    static constexpr size_t kReadPiece = 10240;
    static constexpr const char* kUserAgent = "Mozilla/4.0 (compatible; MSIE 6.0; Windows NT 5.2)";
    // Settings (read when the attempt is made, on the main thread) that bound what a server can make an attempt hold: the
    // answer's head, its body as received, and the redirects followed.
    static constexpr const char* kMaxHeaderSetting = "web.httpMaxHeaderBytes";
    static constexpr int kDefaultMaxHeaderBytes = 64 * 1024;
    static constexpr const char* kMaxBodySetting = "web.httpMaxBodyBytes";
    static constexpr int kDefaultMaxBodyBytes = 8 * 1024 * 1024;
    static constexpr const char* kMaxRedirectsSetting = "web.httpMaxRedirects";
    static constexpr int kDefaultMaxRedirects = 8;

    CSimpleHttp();
    CSimpleHttp(const CSimpleHttp&) = delete;
    CSimpleHttp& operator=(const CSimpleHttp&) = delete;

    // ---- the request ----
    ConnectionType Connection = ConnectionType::GET;
    // The Host header; none means the host of the address.
    std::optional<std::string> Host;
    // The body of a POST: the address's query (set by the visit).
    std::string PostData;
    // When not empty, the address to connect to instead of the host.
    std::string DplusIP;
    // The address error texts name (up to its "?"); none means the visited one. The visited address can
    // carry the signed request after its path, so the request sets the address its caller gave.
    std::optional<std::string> ShownAddress;
    void setConnectTimeOut(int seconds) { m_iConnectTimeOut = seconds; }

    // ---- the attempt ----
    // Performs the attempt on the calling thread; the body of the answer (none when there is none).
    std::optional<Bytes> SyncVisit(const std::string& url);
    // Runs SyncVisit(url) on a worker thread and returns at once.
    void AsyncVisit(const std::string& url);
    // Marks the attempt cancelled and closes its connection; any thread. The worker then ends the
    // attempt with an error.
    void CancelRequest();

    // ---- the results ----
    bool isDone() const { return m_bIsDone.load(std::memory_order_acquire); }
    // Empty while there is no error.
    const std::string& error() const { return m_strError; }
    const std::optional<Bytes>& bytes() const { return m_sBytes; }
    // Logs "byte len:" and the body length; the body as UTF-8 text, none without a body.
    std::optional<std::string> text() const;
    int StatusCode() const { return m_iStatusCode; }
    const HeaderMap& responseHeaders() const { return m_responseHeaders; }
    bool cancelled() const { return m_bCancelAsync.load(std::memory_order_acquire); }

    // Parses a whole answer: the status (the first three digits in a row on the first line), the
    // headers up to the empty line, and the body as Content-Length or the chunked coding give it, or
    // every byte after the head (then a Content-Length header with their count is added). An answer
    // without an empty line has no body. A body shorter than its Content-Length or a chunk cut short
    // raises std::runtime_error.
    static void ParseResponse(const Bytes& answer, int& status, HeaderMap& headers, std::optional<Bytes>& body);

private:
    // The request text of `url`; sets Host when none and PostData for a POST. An address that cannot be
    // split or holds a control character raises std::runtime_error naming the shown address.
    std::string BuildRequest(const std::string& url, std::string& host, int& port);
    // Reads the answer until the server closes, within the head and body bounds.
    Bytes ReadAnswer(TcpClient& client);
    std::string shown(const std::string& url) const;
    void setClient(const std::shared_ptr<TcpClient>& client);
    void closeClient();
    void finish() { m_bIsDone.store(true, std::memory_order_release); }

    int m_iStatusCode = 0;
    std::mutex m_clientMutex; // guards m_sTcpClient against a cancel from another thread
    std::shared_ptr<TcpClient> m_sTcpClient;
    std::optional<Bytes> m_sBytes;
    std::string m_strError;
    HeaderMap m_responseHeaders;
    std::atomic<bool> m_bIsDone{false};
    std::atomic<bool> m_bCancelAsync{false};
    int m_iConnectTimeOut = 3;
    size_t m_maxHeaderBytes;
    size_t m_maxBodyBytes;
    int m_maxRedirects;
};

} // namespace VelmoCommon
