#include "shell/web/logo_info.h"

#include "core/config/conf_file_parse.h"
#include "platform/engine/math/mathf.h"

#include <algorithm>
#include <vector>

namespace GameBase {
namespace {

constexpr const char* kSection = "logo";

engine::Color32 colour(const Common::Util::ConfFileParse& conf, const char* key)
{
    const std::vector<float> c = conf.GetFloatList(kSection, key, ',');
    if (c.size() != 4) return {255, 255, 255, 255};
    const auto byte = [](float v) { return static_cast<uint8_t>(std::clamp(engine::Mathf::SaturateToInt(v), 0, 255)); };
    return {byte(c[0]), byte(c[1]), byte(c[2]), byte(c[3])};
}

} // namespace

LogoInfo LogoInfo::Parse(const std::string& str)
{
    Common::Util::ConfFileParse conf;
    conf.LoadStr(str);
    LogoInfo info;
    info.fShowTime = conf.GetFloat(kSection, "showTime", 0);
    if (const std::vector<float> p = conf.GetFloatList(kSection, "position", ','); p.size() == 3) info.pt = {p[0], p[1], p[2]};
    info.background = colour(conf, "background_color");
    info.copyright = colour(conf, "copyright_color");
    return info;
}

void LogoInfo::LoadLogoConf(const std::string& str) { g_infoLogo = Parse(str); }

} // namespace GameBase
