#include "transport/http_proxy.h"

#include "platform/engine/log.h"
#include "platform/sys/paths.h"

#include <arpa/inet.h>
#include <netdb.h>
#include <sys/socket.h>

namespace VelmoCommon {

namespace {
// The first address of host as text, or nothing.
std::string firstAddress(const std::string& host, bool& ipv6)
{
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* found = nullptr;
    if (getaddrinfo(host.c_str(), nullptr, &hints, &found) != 0 || !found) return {};
    char text[INET6_ADDRSTRLEN] = {};
    std::string result;
    if (found->ai_family == AF_INET) {
        inet_ntop(AF_INET, &reinterpret_cast<sockaddr_in*>(found->ai_addr)->sin_addr, text, sizeof text);
        result = text;
        ipv6 = false;
    } else if (found->ai_family == AF_INET6) {
        inet_ntop(AF_INET6, &reinterpret_cast<sockaddr_in6*>(found->ai_addr)->sin6_addr, text, sizeof text);
        result = text;
        ipv6 = true;
    }
    freeaddrinfo(found);
    return result;
}
} // namespace

void HttpProxy::SetConnectInfo(const std::string& ip, int iPort)
{
    aimIp = ip;
    aimPort = iPort;
}

Bytes HttpProxy::SendConnectInfo()
{
    if (sys::HasControlCharacter(aimIp)) {
        engine::Debug::LogError("HttpProxy: refused the tunnel target \"" + sys::Printable(aimIp) +
                                "\" (it holds a control character)");
        return {};
    }
    bool ipv6 = false;
    std::string address = firstAddress(aimIp, ipv6);
    if (address.empty()) {
        engine::Debug::LogWarning("HttpProxy: " + aimIp + " does not resolve here; the proxy resolves it");
        address = aimIp;
    } else if (ipv6) {
        address = "[" + address + "]";
    }
    const std::string text = "CONNECT " + address + ":" + std::to_string(aimPort) + " HTTP/1.1\r\n\r\n";
    engine::Debug::Log("aimResult:" + text);
    return ToBytes(text);
}

int HttpProxy::JudgeConnectInfoSuccess(const Bytes& data)
{
    const std::string text = DecodeUtf8(data.data(), data.size());
    engine::Debug::Log("receiveStr:" + text);
    if (m_bSuccess.load()) return 2;
    if (text.find("HTTP/1.0 200 Connection established") != std::string::npos) {
        m_bSuccess.store(true);
        return 1;
    }
    return 0;
}

} // namespace VelmoCommon
