#include "toolkit/gamekit/gamekit_behaviour.h"

#include "platform/engine/gameobject.h"

namespace GameKit {

bool GameKitBehaviour::IsActive() const
{
    const engine::GameObject* go = gameObject();
    return go && go->activeInHierarchy() && enabled();
}

} // namespace GameKit
