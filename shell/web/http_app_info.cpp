#include "shell/web/http_app_info.h"

#include "platform/engine/log.h"

namespace GameBase::QVHttpMsg {

std::string HttpAppInfo::GetCopyRight(int index) const
{
    const auto& lines = lisCopyright.items();
    if (index < 0 || static_cast<size_t>(index) >= lines.size()) return {};
    return lines[static_cast<size_t>(index)];
}

void HttpAppInfo::AddVersionInfo(const std::string& key, const std::string& value) { dicVersions[key] = value; }

std::string HttpAppInfo::GetVersionInfo(const std::string& key) const
{
    auto it = dicVersions.find(key);
    if (it != dicVersions.end()) return it->second;
    engine::Debug::LogError("get version info error! " + key);
    return {};
}

} // namespace GameBase::QVHttpMsg
