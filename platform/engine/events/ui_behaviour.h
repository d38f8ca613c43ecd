#pragma once
// The base of UI components: the life-cycle hooks of script components plus the UI's own notifications.
#include "platform/engine/behaviour.h"

namespace engine::events {

class UIBehaviour : public ScriptBehaviour {
public:
    // Active in the hierarchy and enabled.
    virtual bool IsActive() const { return isActiveAndEnabled(); }
    // Destroyed, or to be destroyed at the end of this frame.
    bool IsDestroyed() const { return !control()->object || IsDestroyPending(); }

    // The rectangle of the object's rect transform changed size or place.
    virtual void OnRectTransformDimensionsChange() {}
    // An animation wrote properties of the object.
    virtual void OnDidApplyAnimationProperties() {}
    // A canvas group on the object or above it changed.
    virtual void OnCanvasGroupChanged() {}
    // A canvas above the object was enabled, disabled or moved.
    virtual void OnCanvasHierarchyChanged() {}

    // Calls `hook` on every UI behaviour of the object (and of its descendants with `subtree`, inactive
    // ones included), guarding each call.
    static void Notify(GameObject* go, void (UIBehaviour::*hook)(), bool subtree);

protected:
    UIBehaviour() = default;
    UIBehaviour(const UIBehaviour&) = default;
};

} // namespace engine::events
