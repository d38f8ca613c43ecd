/*
 * Builds the list of sorting layers from the host settings on first use and answers lookups
 * between names, ids and draw-order values. The list is shared, so the public lookups take g_mutex
 * and then go through layersLocked(). Separately, it finds the sorting group that governs a
 * renderer by walking up its parents.
 */
#include "platform/engine/render/sorting.h"

#include "platform/engine/gameobject.h"
#include "platform/engine/render/renderer.h"
#include "platform/engine/settings.h"

#include <mutex>

namespace engine {
namespace {

std::mutex g_mutex;
bool g_loaded = false;
std::vector<SortingLayer> g_layers;

// The settings' list "sortingLayers", read by element.
void load()
{
    // Reading stops at the first empty entry or after 32. Duplicates are skipped before an id is
    // given, so ids have no gaps: Background, Default, Effect get ids 1, 0, 2 and values 0, 1, 2.
    g_layers.clear();
    std::vector<std::string> names;
    for (int i = 0; i < 32; ++i) {
        std::string n = Settings::GetString("sortingLayers." + std::to_string(i), "");
        if (n.empty()) break;
        names.push_back(std::move(n));
    }
    bool hasDefault = false;
    for (const auto& n : names) hasDefault |= n == "Default";
    if (!hasDefault) names.insert(names.begin(), "Default");
    int nextId = 1;
    for (size_t i = 0; i < names.size(); ++i) {
        bool duplicate = false;
        for (const auto& l : g_layers) duplicate |= l.name == names[i];
        if (duplicate) continue;
        const int id = names[i] == "Default" ? 0 : nextId++;
        g_layers.push_back({id, names[i], static_cast<int>(g_layers.size())});
    }
    g_loaded = true;
}

// Call with g_mutex held, and use the reference only while holding it, as Reset() rebuilds the
// list.
const std::vector<SortingLayer>& layersLocked()
{
    if (!g_loaded) load();
    return g_layers;
}

} // namespace

std::vector<SortingLayer> SortingLayer::layers()
{
    std::lock_guard lock(g_mutex);
    return layersLocked();
}

int SortingLayer::NameToID(std::string_view name)
{
    std::lock_guard lock(g_mutex);
    for (const auto& l : layersLocked())
        if (l.name == name) return l.id;
    return 0;
}

std::string SortingLayer::IDToName(int id)
{
    std::lock_guard lock(g_mutex);
    for (const auto& l : layersLocked())
        if (l.id == id) return l.name;
    return {};
}

bool SortingLayer::IsValid(int id)
{
    std::lock_guard lock(g_mutex);
    for (const auto& l : layersLocked())
        if (l.id == id) return true;
    return false;
}

int SortingLayer::GetLayerValueFromID(int id)
{
    std::lock_guard lock(g_mutex);
    for (const auto& l : layersLocked())
        if (l.id == id) return l.value;
    return 0;
}

// Two separate locks in turn, as std::mutex is not recursive. An unknown name becomes id 0 and so
// takes Default's place.
int SortingLayer::GetLayerValueFromName(std::string_view name) { return GetLayerValueFromID(NameToID(name)); }

void SortingLayer::Reset()
{
    std::lock_guard lock(g_mutex);
    load();
}

SortingGroup* SortingGroup::GoverningGroup(const Renderer& renderer)
{
    const GameObject* go = renderer.gameObject();
    if (!go || !go->activeInHierarchy()) return nullptr;
    for (const GameObject* g = go; g; g = g->parentObject())
        for (const auto& c : g->components())
            if (auto* s = dynamic_cast<SortingGroup*>(c.get()); s && s->control()->object && s->enabled()) return s;
    return nullptr;
}

} // namespace engine
