#pragma once
// Authoring components that templates carry: atlas folders registered when a scene starts, the muzzle
// nodes of a gun model placed around its mesh, and sample components that only mark objects.
#include "platform/engine/animator.h"
#include "platform/engine/behaviour.h"
#include "platform/engine/gameobject.h"
#include "platform/engine/math/vector.h"

#include <memory>
#include <string>
#include <vector>

namespace ProjectEditor {

class AtlasLateBinding : public engine::ScriptBehaviour {
public:
    AtlasLateBinding() = default;
    AtlasLateBinding(const AtlasLateBinding& other) = default;
    std::unique_ptr<engine::Component> Clone() const override { return std::make_unique<AtlasLateBinding>(*this); }
    std::vector<std::string> bundles;
    // Registers "<bundle>/Atlas" as an atlas directory key for each bundle.
    void Start() override;
};

class CalculateGunPos : public engine::ScriptBehaviour {
public:
    CalculateGunPos() = default;
    CalculateGunPos(const CalculateGunPos& other) = default;
    std::unique_ptr<engine::Component> Clone() const override { return std::make_unique<CalculateGunPos>(*this); }

    engine::Ref<engine::GameObject> weaponObj; // carries the gun's skinned renderer
    float xGunOffset = 0, yGunOffset = 0, zGunOffset = 0;
    float xFireOffset = 0, yFireOffset = 0, zFireOffset = 0;
    void VisitReferences(engine::ReferenceVisitor& visit) override
    {
        visit(weaponObj);
        visit(m_animator);
    }

    // Places "fire" and its effect nodes at the weapon's bounds centre plus the fire offset, and
    // "fire/front_sight" at the centre plus the gun offset; missing nodes are logged and skipped.
    void SetPos();
    // The animator of the child "roler" (cached).
    engine::Animator* GetAnimator();

private:
    engine::Ref<engine::Animator> m_animator;
    engine::Vector3 gunOffset;
    engine::Vector3 fireOffset;
};

// Components that only mark sample objects.
#define FISHING_MARKER_COMPONENT(Name)                                                                                          \
    class Name : public engine::ScriptBehaviour {                                                                              \
    public:                                                                                                                    \
        Name() = default;                                                                                                      \
        Name(const Name& other) = default;                                                                                     \
        std::unique_ptr<engine::Component> Clone() const override { return std::make_unique<Name>(*this); }                   \
    };
FISHING_MARKER_COMPONENT(AwardFishSamples)
FISHING_MARKER_COMPONENT(GameTurnableSamples)
FISHING_MARKER_COMPONENT(PeguinShotExample)
FISHING_MARKER_COMPONENT(RTRawImageSamples)
FISHING_MARKER_COMPONENT(Shot156Example1)
#undef FISHING_MARKER_COMPONENT

struct SampleFishInfo {
    int resId = 0;
    std::string resRoot;
};

} // namespace ProjectEditor
