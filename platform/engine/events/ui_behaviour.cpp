/*
 * Collects references to an object's UI behaviours first and rechecks each one before calling the
 * hook on it, so a hook may destroy behaviours or change the tree without upsetting the walk.
 */
#include "platform/engine/events/ui_behaviour.h"

#include "platform/engine/core.h"

namespace engine::events {

void UIBehaviour::Notify(GameObject* go, void (UIBehaviour::*hook)(), bool subtree)
{
    if (!go) return;
    std::vector<Ref<UIBehaviour>> targets;
    auto collect = [&](const GameObject* g) {
        for (const auto& c : g->components())
            if (auto* b = dynamic_cast<UIBehaviour*>(c.get()); b && c->control()->object) targets.emplace_back(b);
        return true;
    };
    if (subtree) go->VisitSubtree(true, collect);
    else collect(go);
    for (auto& t : targets)
        if (UIBehaviour* b = t.get()) EngineCore::Safe([&] { (b->*hook)(); });
}

} // namespace engine::events
