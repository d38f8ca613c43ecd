#pragma once
// TweenEffect gives its object one of seven endless idle motions through the tweening library (independent
// of the time scale) and offers a static scale shake; HoldWorldPos pins its object's world position and
// rotation while its parent moves.
#include "platform/engine/behaviour.h"
#include "platform/engine/gameobject.h"
#include "platform/engine/math/quaternion.h"
#include "platform/engine/math/vector.h"
#include "platform/lua/refs.h"
#include "platform/tween/tween.h"

#include <string>

namespace Common::GameTools {

class TweenEffect : public engine::ScriptBehaviour {
public:
    enum class Type_TweenEffect : int {
        T_No = 0,
        T_Rotate_LeftRight = 1,
        T_Jelly = 2,
        T_Shake = 3,
        T_Punch = 4,
        T_Move_LeftRight = 5,
        T_Move_UpDown = 6,
        T_Twinkle = 7,
    };

    Type_TweenEffect type_TweenEff = Type_TweenEffect::T_No;
    float distanceMove = 5.0f;
    float timeMove = 5.0f;

    TweenEffect() = default;
    TweenEffect(const TweenEffect& other)
        : engine::ScriptBehaviour(other), type_TweenEff(other.type_TweenEff), distanceMove(other.distanceMove),
          timeMove(other.timeMove)
    {
    }
    std::unique_ptr<engine::Component> Clone() const override { return std::make_unique<TweenEffect>(*this); }

    // Ends the motion (with completion) and removes the component.
    void KillTweenEff();
    // A scale shake of go looping back and forth; unless asSequence the completion calls completeHander(go).
    static tween::Tween DOShakeScale(engine::GameObject& go, float time, int loop, const lua::FunctionRef& completeHander,
                                     bool asSequence, float delay);

    tween::Tween motion() const { return tweener; }

    void Awake() override;
    void Update() override;

private:
    static inline const std::string TAG = "TweenEffect ";
    void SetUp();

    Type_TweenEffect type_Last = Type_TweenEffect::T_No;
    tween::Tween tweener;
};

class HoldWorldPos : public engine::ScriptBehaviour {
public:
    bool m_bHoldPos = false;
    bool m_bHoldRotation = false;
    bool m_bRuning = false;

    HoldWorldPos() = default;
    HoldWorldPos(const HoldWorldPos& other)
        : engine::ScriptBehaviour(other), m_bHoldPos(other.m_bHoldPos), m_bHoldRotation(other.m_bHoldRotation),
          m_bRuning(other.m_bRuning)
    {
    }
    std::unique_ptr<engine::Component> Clone() const override { return std::make_unique<HoldWorldPos>(*this); }

    // Remembers the current world position and rotation and starts holding them.
    void StartHold();
    void StopHold() { m_bRuning = false; }

    void Start() override;
    void OnEnable() override;
    void Update() override;

private:
    engine::Vector3 m_v3WordPos{0, 0, 0};
    engine::Quaternion m_qWordRotation = engine::Quaternion::identity();
};

} // namespace Common::GameTools
