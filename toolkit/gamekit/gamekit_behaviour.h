#pragma once
// The base of the GameKit components: an activity test and empty hooks for subclasses.
#include "platform/engine/behaviour.h"

namespace GameKit {

class GameKitBehaviour : public engine::ScriptBehaviour {
public:
    // The object is active in the hierarchy and the component enabled.
    virtual bool IsActive() const;
    // A hook for subclasses that rebuild something when their settings change.
    virtual void SetDirty() {}

    void OnEnable() override {}
    void Start() override {}
    void OnDisable() override {}

protected:
    GameKitBehaviour() = default;
    GameKitBehaviour(const GameKitBehaviour& other) = default;
};

} // namespace GameKit
