#include "fishing/track/track_info.h"

#include "core/config/gc_conf.h"
#include "platform/engine/math/mathf.h"

#include <algorithm>
#include <array>
#include <utility>

namespace FishingGame {

void FG_TrackInfo::LoadConf(const std::string& abName)
{
    const auto conf = Common::Util::GCConf::GetConfPare(abName + "/Conf/track_info", true, true);
    auto depth = [&](const char* section) {
        return engine::Mathf::SaturateToInt(conf ? conf->GetFloat(section, "Z_DEPTH", 0.0f) : 0.0f);
    };
    auto scale = [&](const char* section) { return conf ? conf->GetFloat(section, "SCALE", 1.0f) : 1.0f; };

    std::array<DepthInfo, 3> layers = {DepthInfo(depth("FISH_CLOSEUP"), scale("FISH_CLOSEUP")),
                                       DepthInfo(depth("FISH_FARAWAY"), scale("FISH_FARAWAY")),
                                       DepthInfo(depth("FISH_FARFARAWAY"), scale("FISH_FARFARAWAY"))};
    iCloseupCatchZDepth = depth("CATCH_CLOSEUP");
    iFarAwayCatchZDepth = depth("CATCH_FARAWAY");
    if (iFarAwayCatchZDepth < iCloseupCatchZDepth) std::swap(iCloseupCatchZDepth, iFarAwayCatchZDepth);

    // Equal depths keep the file's order.
    std::stable_sort(layers.begin(), layers.end(), [](const DepthInfo& a, const DepthInfo& b) { return a.depth < b.depth; });
    iCloseupZDepath = layers[0].depth;
    fCloseupScale = layers[0].scale;
    iFarAwayZDepth = layers[1].depth;
    fFarAwayScale = layers[1].scale;
    iFarFarAwayZDepth = layers[2].depth;
    fFarFarAwayScale = layers[2].scale;
}

} // namespace FishingGame
