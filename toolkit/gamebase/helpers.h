#pragma once
// Small components of the script helpers: the splash-screen hider, the legacy-animation speed keeper and
// a follower that keeps its object at a target plus an offset.
#include "platform/engine/behaviour.h"
#include "platform/engine/math/vector.h"
#include "platform/engine/transform.h"

namespace GameBase::GameTools {

class HideSplash : public engine::ScriptBehaviour {
public:
    // Logs that the splash logo is about to go, then asks the Android layer's splash screen (its
    // instance from "getInstance") to "onHideSplash". A failing bridge call raises android::JavaException.
    static void Hide();
};

class AniSpeedControl : public engine::ScriptBehaviour {
public:
    float m_fAniSetSpeed = 1.0f;

    AniSpeedControl() = default;
    AniSpeedControl(const AniSpeedControl& other)
        : engine::ScriptBehaviour(other), m_fAniSetSpeed(other.m_fAniSetSpeed)
    {
    }
    std::unique_ptr<engine::Component> Clone() const override { return std::make_unique<AniSpeedControl>(*this); }

    float appliedSpeed() const { return m_fAniUseSpeed; }

    void Start() override;
    void Update() override;

private:
    void Apply();
    float m_fAniUseSpeed = 1.0f;
};

class FollowTarget : public engine::ScriptBehaviour {
public:
    engine::Ref<engine::Transform> target;
    engine::Vector3 offV3{0, 0, 0};

    FollowTarget() = default;
    FollowTarget(const FollowTarget& other)
        : engine::ScriptBehaviour(other), target(other.target), offV3(other.offV3)
    {
    }
    std::unique_ptr<engine::Component> Clone() const override { return std::make_unique<FollowTarget>(*this); }
    void VisitReferences(engine::ReferenceVisitor& visitor) override { visitor(target); }

    void Awake() override;
    void LateUpdate() override;

private:
    engine::Ref<engine::Transform> mTrans;
};

} // namespace GameBase::GameTools
