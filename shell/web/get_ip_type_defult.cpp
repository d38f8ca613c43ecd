#include "shell/web/get_ip_type_defult.h"

#include "platform/engine/log.h"

namespace Common::Util {

void GetIpTypeDefult::GetIPType(const std::string& serverIp, const std::string& serverPorts, std::string& newServerIp,
                                VelmoCommon::AddressFamily& mIPType)
{
    newServerIp = serverIp;
    mIPType = VelmoCommon::AddressFamily::IPv4;
    engine::Debug::Log("GetIPType Before ============================ " + serverIp);
    engine::Debug::Log("GetIPType After  ============================ " + newServerIp);
}

} // namespace Common::Util
