#pragma once
// A web-service server on 127.0.0.1 (an ephemeral port unless one is given) that speaks the host's signed
// hex protocol: a request carries, as the query parameter "data" (GET) or the form field "data" (POST),
// the hex text of the message followed by 32 upper-case hex digits of the MD5 of the message and the
// signing salt (the "transport.httpSignSalt" setting, the same the host signs with). The server checks
// the signature, gives the handler the message and answers with the hex text of the bytes the handler
// returns. A request that is not hex (400) or badly signed (403) never reaches the handler.
//
// For tests and development servers; every request runs on a server thread, so the handler must be
// thread-safe.
#include <chrono>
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

namespace webservice {

using Bytes = std::vector<uint8_t>;

struct Request {
    std::string method; // "GET" or "POST"
    std::string path;   // "/svc"
    int msgType = 0;    // bytes 0 and 1 of the message, little-endian (bytes 2 and 3 hold the game id)
    int gameId = 0;
    Bytes message;      // the signed message without its signature
    std::map<std::string, std::string> params; // the other query or form parameters
};

struct Reply {
    int status = 200;
    std::string body; // sent as it is
    // A reply carrying these bytes as hex text.
    static Reply Answer(const Bytes& bytes);
};

class WebServiceServer {
public:
    using Handler = std::function<Reply(const Request&)>;

    // Starts serving at once; port 0 picks a free one.
    explicit WebServiceServer(Handler handler, int port = 0);
    ~WebServiceServer();
    WebServiceServer(const WebServiceServer&) = delete;
    WebServiceServer& operator=(const WebServiceServer&) = delete;

    int port() const { return m_port; }
    // "http://127.0.0.1:<port><path>?data=": the address form the host appends the hex text to.
    std::string Url(const std::string& path = "/svc") const;

    // The requests the handler was given, oldest first.
    std::vector<Request> Requests() const;
    size_t CountOf(int msgType) const;
    // Requests refused for a bad signature or bad hex.
    size_t Refused() const;
    // Waits until `n` requests reached the handler.
    bool WaitForRequests(size_t n, std::chrono::milliseconds timeout = std::chrono::seconds(5)) const;

    // The signature check alone: the message of a hex text with its signature, or none.
    static std::optional<Bytes> Verify(const std::string& hexText);

private:
    struct Impl;
    std::unique_ptr<Impl> m_impl;
    int m_port = 0;
};

} // namespace webservice
