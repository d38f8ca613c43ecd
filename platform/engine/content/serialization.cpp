/*
 * Gathers the receivers of a whole object tree first and only then calls them, so a callback that
 * changes the tree cannot disturb the walk.
 */
#include "platform/engine/content/serialization.h"

#include "platform/engine/core.h"

namespace engine {

void NotifyAfterLoad(GameObject* root)
{
    if (!root) return;
    std::vector<Ref<Component>> targets;
    root->VisitSubtree(true, [&](const GameObject* g) {
        for (const auto& c : g->components())
            if (dynamic_cast<ISerializationCallbackReceiver*>(c.get())) targets.emplace_back(c.get());
        return true;
    });
    // The cast also skips references that have become null.
    for (const Ref<Component>& c : targets)
        if (auto* r = dynamic_cast<ISerializationCallbackReceiver*>(c.get())) EngineCore::Safe([r] { r->OnAfterDeserialize(); });
}

} // namespace engine
