/*
 * Settles which address a socket connects to and which family it belongs to, by asking the
 * platform bridge and parsing the text it returns. Both outputs are filled from the caller's
 * address before the bridge is asked, so an exception still leaves them set.
 */
#include "shell/game/game_get_ip_type.h"

#include "core/platform/platform_api.h"
#include "platform/engine/log.h"

#include <arpa/inet.h>

#include <exception>
#include <stdexcept>

namespace GameBase {

using VelmoCommon::AddressFamily;

std::optional<AddressFamily> GameGetIpType::FamilyOf(const std::string& address)
{
    in6_addr v6{};
    if (::inet_pton(AF_INET6, address.c_str(), &v6) == 1) return AddressFamily::IPv6;
    in_addr v4{};
    if (::inet_pton(AF_INET, address.c_str(), &v4) == 1) return AddressFamily::IPv4;
    return std::nullopt;
}

void GameGetIpType::GetIPType(const std::string& serverIp, const std::string& serverPorts, std::string& newServerIp,
                              AddressFamily& mIPType)
{
    newServerIp = serverIp;
    mIPType = AddressFamily::IPv4;
    try {
        newServerIp = Common::Util::PlatformAPI::getIPv6(serverIp, serverPorts);
        // An unchanged address is not parsed and stays IPv4, so a host name handed back as it was
        // raises no error.
        if (newServerIp != serverIp) {
            const std::optional<AddressFamily> family = FamilyOf(newServerIp);
            // newServerIp already holds the bridge's text here, so the caller gets that text
            // together with IPv4.
            if (!family) throw std::invalid_argument("'" + newServerIp + "' is not an IP address");
            mIPType = *family;
        }
    } catch (const std::exception& e) {
        engine::Debug::LogException(std::string("GameGetIpType.GetIPType: ") + e.what());
    }
    engine::Debug::Log("GetIPType Before ============================ " + serverIp);
    engine::Debug::Log("GetIPType After  ============================ " + newServerIp);
}

} // namespace GameBase
