#pragma once
// Sorting layers (draw order of transparent renderers and canvases) and sorting groups. "Default" is
// id 0; the host settings may list more, in draw order ("sortingLayers": ["Background", "Default",
// "Effect"]): a layer's value is its place in the list, its id its place among the named ones (Default 0).
#include "platform/engine/component.h"

#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Renderer;

struct SortingLayer {
    int id = 0;
    std::string name;
    int value = 0;

    // Every layer, in draw order.
    static std::vector<SortingLayer> layers();
    // The id of a name; 0 (Default) for an unknown name.
    static int NameToID(std::string_view name);
    // The name of an id; "Default" for id 0, empty for an unknown id.
    static std::string IDToName(int id);
    static bool IsValid(int id);
    // The draw-order value; 0 for an unknown id.
    static int GetLayerValueFromID(int id);
    static int GetLayerValueFromName(std::string_view name);
    // Reads the list again from the host settings.
    static void Reset();
};

// Renderers below a sorting group sort as one unit at the group's layer and order.
class SortingGroup : public Behaviour {
public:
    std::unique_ptr<Component> Clone() const override { return std::make_unique<SortingGroup>(*this); }

    int sortingLayerID = 0;
    int sortingOrder = 0;
    std::string sortingLayerName() const { return SortingLayer::IDToName(sortingLayerID); }
    void setSortingLayerName(std::string_view name) { sortingLayerID = SortingLayer::NameToID(name); }

    // The innermost active and enabled group on the renderer's object or its parents, or null.
    static SortingGroup* GoverningGroup(const Renderer& renderer);
};

} // namespace engine
