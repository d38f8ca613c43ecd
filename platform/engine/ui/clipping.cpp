/*
 * Keeps one static list of clippers, without null or duplicate entries, and runs them in turn
 * through a guarded call.
 */
#include "platform/engine/ui/clipping.h"

#include "platform/engine/core.h"

#include <algorithm>

namespace engine::ui {

namespace {
std::vector<IClipper*>& clippers()
{
    static std::vector<IClipper*> list;
    return list;
}
} // namespace

void ClipperRegistry::Register(IClipper* clipper)
{
    if (clipper && std::find(clippers().begin(), clippers().end(), clipper) == clippers().end()) clippers().push_back(clipper);
}

void ClipperRegistry::Unregister(IClipper* clipper) { std::erase(clippers(), clipper); }

void ClipperRegistry::Cull()
{
    auto& list = clippers();
    // An index stays valid when a clipper registers another while it runs; an iterator would not.
    for (size_t i = 0; i < list.size(); ++i) EngineCore::Safe([&] { list[i]->PerformClipping(); });
}

int ClipperRegistry::count() { return static_cast<int>(clippers().size()); }

} // namespace engine::ui
