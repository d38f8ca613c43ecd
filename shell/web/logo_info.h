#pragma once
// The logo screen's settings ("logo.txt", section "logo"): how long the logo shows, its configured
// position (kept, not used), and the colours of the background and the copyright lines.
#include "platform/engine/math/color.h"
#include "platform/engine/math/vector.h"

#include <string>

namespace GameBase {

class LogoInfo {
public:
    float fShowTime = 0;
    engine::Vector3 pt;
    engine::Color32 background{255, 255, 255, 255};
    engine::Color32 copyright{255, 255, 255, 255};

    // The one instance the logo screen reads; replaced by LoadLogoConf.
    static LogoInfo g_infoLogo;

    // Parses the text of "logo.txt": "showTime" (default 0); "position" when it has exactly three numbers;
    // "background_color" and "copyright_color" when they have exactly four numbers (red, green, blue,
    // alpha, each truncated and clamped to 0..255), white otherwise.
    static LogoInfo Parse(const std::string& str);
    // Parse into g_infoLogo.
    static void LoadLogoConf(const std::string& str);
};

inline LogoInfo LogoInfo::g_infoLogo{};

} // namespace GameBase
