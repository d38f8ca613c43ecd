#include "tools/webservice/web_service_server.h"

#include "transport/transport_codec.h"

#include <httplib.h>

#include <stdexcept>

namespace webservice {

namespace {

constexpr size_t kSignatureLength = 32;

} // namespace

struct WebServiceServer::Impl {
    httplib::Server server;
    std::thread thread;
    Handler handler;
    mutable std::mutex mutex;
    mutable std::condition_variable changed;
    std::vector<Request> requests;
    size_t refused = 0;
};

Reply Reply::Answer(const Bytes& bytes)
{
    Reply r;
    r.body = VelmoCommon::HttpDataPackDefault().Pack(bytes);
    return r;
}

std::optional<Bytes> WebServiceServer::Verify(const std::string& hexText)
{
    std::optional<Bytes> all = VelmoCommon::HttpDataPackDefault().unPack(hexText);
    if (!all || all->size() < 4 + kSignatureLength) return std::nullopt;
    Bytes message(all->begin(), all->end() - static_cast<std::ptrdiff_t>(kSignatureLength));
    // Signing with game id 0 leaves bytes 2 and 3 as they are and appends the signature of the message.
    Bytes copy = message;
    const std::optional<Bytes> expected = VelmoCommon::HttpAesDecDefault(0).Encrypt(copy);
    if (!expected || *expected != *all) return std::nullopt;
    return message;
}

WebServiceServer::WebServiceServer(Handler handler, int port)
    : m_impl(std::make_unique<Impl>())
{
    m_impl->handler = std::move(handler);
    Impl* impl = m_impl.get();
    const auto serve = [impl](const httplib::Request& req, httplib::Response& res) {
        const std::string data = req.get_param_value("data");
        const std::optional<Bytes> message = Verify(data);
        if (!message) {
            {
                std::lock_guard lock(impl->mutex);
                ++impl->refused;
            }
            impl->changed.notify_all();
            res.status = VelmoCommon::HttpDataPackDefault().unPack(data) ? 403 : 400;
            res.set_content(res.status == 403 ? "bad signature" : "bad request", "text/plain");
            return;
        }
        Request r;
        r.method = req.method;
        r.path = req.path;
        r.msgType = (*message)[0] | ((*message)[1] << 8);
        r.gameId = (*message)[2] | ((*message)[3] << 8);
        r.message = *message;
        for (const auto& [k, v] : req.params)
            if (k != "data") r.params.emplace(k, v);
        const Reply reply = impl->handler ? impl->handler(r) : Reply{404, ""};
        {
            std::lock_guard lock(impl->mutex);
            impl->requests.push_back(std::move(r));
        }
        impl->changed.notify_all();
        res.status = reply.status;
        res.set_content(reply.body, "text/plain");
    };
    impl->server.Get(".*", serve);
    impl->server.Post(".*", serve);
    if (port == 0) {
        m_port = impl->server.bind_to_any_port("127.0.0.1");
    } else {
        m_port = impl->server.bind_to_port("127.0.0.1", port) ? port : -1;
    }
    if (m_port <= 0) throw std::runtime_error("the web-service server cannot listen on 127.0.0.1");
    impl->thread = std::thread([impl] { impl->server.listen_after_bind(); });
    // stop() before the loop runs would be lost, and the destructor would wait for ever.
    while (!impl->server.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

WebServiceServer::~WebServiceServer()
{
    m_impl->server.stop();
    if (m_impl->thread.joinable()) m_impl->thread.join();
}

std::string WebServiceServer::Url(const std::string& path) const
{
    return "http://127.0.0.1:" + std::to_string(m_port) + path + "?data=";
}

std::vector<Request> WebServiceServer::Requests() const
{
    std::lock_guard lock(m_impl->mutex);
    return m_impl->requests;
}

size_t WebServiceServer::CountOf(int msgType) const
{
    std::lock_guard lock(m_impl->mutex);
    size_t n = 0;
    for (const Request& r : m_impl->requests) n += r.msgType == msgType;
    return n;
}

size_t WebServiceServer::Refused() const
{
    std::lock_guard lock(m_impl->mutex);
    return m_impl->refused;
}

bool WebServiceServer::WaitForRequests(size_t n, std::chrono::milliseconds timeout) const
{
    std::unique_lock lock(m_impl->mutex);
    return m_impl->changed.wait_for(lock, timeout, [&] { return m_impl->requests.size() >= n; });
}

} // namespace webservice
