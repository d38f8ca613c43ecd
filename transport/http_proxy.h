#pragma once
// The HTTP CONNECT handshake of a proxy tunnel.
#include "transport/transport_codec.h"

#include <atomic>
#include <string>

namespace VelmoCommon {

class HttpProxy : public IProxy {
public:
    // The tunnel's target.
    void SetConnectInfo(const std::string& ip, int iPort) override;
    // "CONNECT <address>:<port> HTTP/1.1\r\n\r\n" with the target resolved to its first address (an IPv6
    // address in brackets; the name itself when it does not resolve here, for the proxy to resolve). A
    // target holding a control character would add lines to the request: it is refused (logged) and
    // nothing is returned.
    Bytes SendConnectInfo() override;
    // 2 when the tunnel is already established; 1, marking it established, when the answer contains
    // "HTTP/1.0 200 Connection established"; else 0.
    int JudgeConnectInfoSuccess(const Bytes& data) override;
    int GetConnectStatus() override { return m_bSuccess.load() ? 2 : 0; }

    std::string aimIp;
    int aimPort = 0;
    std::atomic<bool> m_bSuccess{false};
};

} // namespace VelmoCommon
