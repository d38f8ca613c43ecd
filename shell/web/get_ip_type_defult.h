#pragma once
// The web service's address translator: the address as given, over IPv4.
#include "transport/transport_codec.h"

namespace Common::Util {

class GetIpTypeDefult : public VelmoCommon::IGetIpType {
public:
    // Called on the dispatcher's worker threads; logs the address before and after.
    void GetIPType(const std::string& serverIp, const std::string& serverPorts, std::string& newServerIp,
                   VelmoCommon::AddressFamily& mIPType) override;
};

} // namespace Common::Util
