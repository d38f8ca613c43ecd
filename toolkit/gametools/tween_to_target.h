#pragma once
// Flights of an object to a point or a followed target. TweenToTargetScrip flies over a duration or at a
// speed in game time, optionally along an arc and facing its direction, and calls named functions of a
// script table on finish, trigger distance and target loss. TweenToTargetEffect flies in real time with
// an accelerating speed and calls native delegates.
#include "platform/engine/behaviour.h"
#include "platform/engine/gameobject.h"
#include "platform/engine/math/vector.h"
#include "platform/lua/refs.h"
#include "toolkit/lua/script_call.h"

#include <functional>
#include <string>

namespace Common::GameTools {

class TweenToTargetScrip : public engine::ScriptBehaviour {
public:
    engine::Vector3 slerpCenter{0, 0, 0}; // zero flies straight
    engine::Ref<engine::GameObject> goTarget;
    engine::Vector3 targetOffPos{0, 0, 0};
    engine::Vector3 targetPos{0, 0, 0};
    bool bLookForward = true;
    engine::Vector3 v3ForwardRotaCtr{1, 1, 1};
    float fDuration = -1.0f;
    float fMoveSpeed = -1.0f; // wins over fDuration
    float fTriggerDis = -1.0f;
    engine::Vector3 m_v3Forward{0, 0, 0};
    float m_fMoveDisUpdata = 0.0f;

    TweenToTargetScrip() = default;
    TweenToTargetScrip(const TweenToTargetScrip& other);
    std::unique_ptr<engine::Component> Clone() const override { return std::make_unique<TweenToTargetScrip>(*this); }
    void VisitReferences(engine::ReferenceVisitor& visitor) override { visitor(goTarget); }

    float duration() const { return m_fDurationAll; }
    engine::Vector3 GetForward() const { return m_v3Forward; }
    bool running() const { return m_bRuning; }
    void ResetTween();
    void BeginTween() { BeginTween(0.0f); }
    void BeginTween(float fDelay);
    // Pauses: the flight goes on when the component is enabled again.
    void StopTween();
    void UpdatePosition(float fRate);
    engine::Vector3 GetPosition(float fRate) const;
    void SetForwardRotation(const engine::Vector3& v3BeginPos, const engine::Vector3& v3EndPos);
    // Binds the table's functions of the given names (empty names keep earlier bindings); they are called
    // with (luaTable, this object, prama).
    void SetOnTweenEvent(const lua::TableRef& luaTable, const std::string& funcFinish, const std::string& funcTrigger,
                         const std::string& funcTargetLose, const toolkit::ScriptValue& prama);
    static float GetDurationByVelocity(const engine::Vector3& v3Begin, const engine::Vector3& v3End, float fVelocity);

    void Update() override;

private:
    void ComputeDuration();
    void CallEvent(const lua::FunctionRef& fn);
    void End();

    bool m_bRuning = false;
    float m_fDurationAll = 0.0f;
    float m_fCurDuration = 0.0f;
    engine::Vector3 m_v3Begin{0, 0, 0};
    engine::Vector3 m_v3End{0, 0, 0};
    bool m_bHasCallTrigger = false;
    float m_fRatePerDelta = 0.0f;
    bool m_bFlowTarget = false;
    float m_fRate = 0.0f;
    engine::Vector3 m_v3LastPos{0, 0, 0};
    toolkit::ScriptValue m_prama;
    lua::TableRef m_luaTable;
    lua::FunctionRef m_luaOnTweenFinish, m_luaOnTweenTrigger, m_luaOnTargetLose;
};

class TweenToTargetEffect : public engine::ScriptBehaviour {
public:
    using OnTweenPositionFinish = std::function<void(engine::GameObject* obj, const toolkit::ScriptValue& param)>;

    engine::Vector3 slerpCenter{0, 0, 0};
    engine::Ref<engine::Transform> targetTrans;
    engine::Vector3 off{0, 0, 0};
    engine::Vector3 from{0, 0, 0};
    engine::Vector3 to{0, 0, 0}; // rewritten every step while a target is followed
    float delay = 0.0f;
    float duration = 1.0f;
    float addSpeed = 0.0f; // units per second squared
    float initSpeed = 0.0f;
    float maxSpeed = 2.0f;
    toolkit::ScriptValue finishParam;
    OnTweenPositionFinish onTweenFinish;
    float triggerDis = 0.0f;
    OnTweenPositionFinish onTweenTrigger; // fires once

    TweenToTargetEffect() = default;
    TweenToTargetEffect(const TweenToTargetEffect& other);
    std::unique_ptr<engine::Component> Clone() const override { return std::make_unique<TweenToTargetEffect>(*this); }
    void VisitReferences(engine::ReferenceVisitor& visitor) override { visitor(targetTrans); }

    float amountPerDelta();
    void ResetToBeginning();
    void Sample(float factor, bool isFinished);
    // 1 farther than dis, 0 at dis, -1 nearer (squared lengths compared).
    static int CompareDistance(const engine::Vector3& v1, const engine::Vector3& v2, float dis);
    void setTarget(engine::Transform* targetTrans, const engine::Vector3& targetPos);
    void setDuration(float speed);
    float currentSpeed() const { return speed; }

    static TweenToTargetEffect* SetOnTweenPosFinish(engine::GameObject& go, const engine::Vector3& endPos,
                                                    OnTweenPositionFinish tweenFinish, const toolkit::ScriptValue& param,
                                                    float delayTime, float duration);
    static TweenToTargetEffect* SetOnTweenTargetFinish(engine::GameObject& go, engine::Transform* targetTrans,
                                                       const engine::Vector3& off, OnTweenPositionFinish tweenFinish,
                                                       const toolkit::ScriptValue& param, float delayTime, float duration);

    void Start() override;
    void Update() override;

private:
    static TweenToTargetEffect* Prepare(engine::GameObject& go, float duration);
    engine::Vector3 EndPoint();
    void Step();

    engine::Ref<engine::Transform> mTrans;
    float durationInit = 1.0f;
    bool mStarted = false;
    float mStartTime = 0.0f;
    float mDuration = 0.0f;
    float mAmountPerDelta = 1000.0f;
    float mFactor = 0.0f;
    float speed = 0.0f;
    bool isTargetTrans = false;
};

} // namespace Common::GameTools
