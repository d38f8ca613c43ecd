/*
 * Maps the 32 layer numbers to names and builds bit masks from them. One table, filled on first
 * use and guarded by g_mutex, serves all callers.
 */
#include "platform/engine/layers.h"

#include "platform/engine/settings.h"

#include <array>
#include <mutex>

namespace engine {
namespace {

std::mutex g_mutex;
bool g_loaded = false;
std::array<std::string, 32> g_names;

// Call with g_mutex held. Settings can rename layers 8 to 31; an empty setting keeps the built-in
// name.
void loadDefaults()
{
    g_names = {};
    g_names[0] = "Default";
    g_names[1] = "TransparentFX";
    g_names[2] = "Ignore Raycast";
    g_names[4] = "Water";
    g_names[5] = "UI";
    g_names[8] = "RenderTexture";
    g_names[9] = "Invisible";
    g_names[10] = "Unit";
    for (int layer = 8; layer < 32; ++layer) {
        std::string name = Settings::GetString("layers." + std::to_string(layer), "");
        if (!name.empty()) g_names[static_cast<size_t>(layer)] = std::move(name);
    }
    g_loaded = true;
}

void ensure()
{
    if (!g_loaded) loadDefaults();
}

} // namespace

int LayerMask::NameToLayer(std::string_view name)
{
    std::lock_guard lock(g_mutex);
    ensure();
    // Unnamed layers hold empty strings, so an empty name would otherwise match the first of them.
    // For duplicate names the lowest layer wins.
    if (name.empty()) return -1;
    for (size_t i = 0; i < g_names.size(); ++i)
        if (g_names[i] == name) return static_cast<int>(i);
    return -1;
}

std::string LayerMask::LayerToName(int layer)
{
    std::lock_guard lock(g_mutex);
    ensure();
    if (layer < 0 || layer > 31) return {};
    return g_names[static_cast<size_t>(layer)];
}

// Must not hold g_mutex itself: NameToLayer locks it for each name. Unknown names add no bit;
// "Default" and "UI" give 1 | 32 = 33.
int LayerMask::GetMask(std::initializer_list<std::string_view> names)
{
    int mask = 0;
    for (auto n : names) {
        const int layer = NameToLayer(n);
        if (layer >= 0) mask |= static_cast<int>(1u << layer);
    }
    return mask;
}

bool LayerMask::SetLayerName(int layer, std::string name)
{
    if (layer < 8 || layer > 31) return false;
    std::lock_guard lock(g_mutex);
    ensure();
    g_names[static_cast<size_t>(layer)] = std::move(name);
    return true;
}

// Drops names set through SetLayerName and reads the settings again.
void LayerMask::Reset()
{
    std::lock_guard lock(g_mutex);
    loadDefaults();
}

} // namespace engine
