#pragma once
// The 32 object layers and their names. The engine names 0 "Default", 1 "TransparentFX",
// 2 "Ignore Raycast", 4 "Water" and 5 "UI"; the content's own layers "RenderTexture", "Invisible" and
// "Unit" sit in 8, 9 and 10, and the host settings may name more ("layers": {"11": "Fish", ...}).
#include <initializer_list>
#include <string>
#include <string_view>

namespace engine {

class LayerMask {
public:
    int value = 0;

    // The layer of a name, or -1 when no layer has that name.
    static int NameToLayer(std::string_view name);
    // The name of a layer, or the empty text for an unnamed layer or one outside 0 to 31.
    static std::string LayerToName(int layer);
    // The mask of the named layers; unknown names add nothing.
    static int GetMask(std::initializer_list<std::string_view> names);

    // Names a layer (8 to 31; the engine's own cannot be renamed). False when refused.
    static bool SetLayerName(int layer, std::string name);
    // Back to the built-in names, then the names of engine::Settings "layers".
    static void Reset();
};

} // namespace engine
