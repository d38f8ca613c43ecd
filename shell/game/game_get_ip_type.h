#pragma once
// The address translator every game socket connects through: the platform bridge names the address to
// use (an IPv6 form on IPv6-only networks) and its family.
#include "transport/transport_codec.h"

#include <optional>
#include <string>

namespace GameBase {

class GameGetIpType : public VelmoCommon::IGetIpType {
public:
    // Starts from serverIp and IPv4; takes the bridge's address and, when it differs, the family parsed
    // from it. A failure is logged as an exception and leaves what was reached.
    void GetIPType(const std::string& serverIp, const std::string& serverPorts, std::string& newServerIp,
                   VelmoCommon::AddressFamily& mIPType) override;

    // The family of a numeric IPv4 or IPv6 address, nothing for anything else.
    static std::optional<VelmoCommon::AddressFamily> FamilyOf(const std::string& address);
};

} // namespace GameBase
