#pragma once
// Moves its object along a line, a quadratic or cubic Bezier curve or a parabola, optionally scaling
// it, by a library tween of a time value from 0 to 1; progress and completion go to script functions.
#include "platform/engine/behaviour.h"
#include "platform/engine/math/curve.h"
#include "platform/engine/math/vector.h"
#include "platform/lua/refs.h"
#include "platform/tween/tween.h"
#include "toolkit/lua/script_call.h"

#include <optional>
#include <string>

namespace Common::GameTools {

class CustomTweenCurve : public engine::ScriptBehaviour {
public:
    std::string TAG = "CustomTweenCurve ";
    int iType = 1;    // 1 line, 2 quadratic, 3 cubic, 4 parabola; others keep the object at the origin
    int iPosType = 1; // 1 world positions, others local
    engine::Vector3 pBegin{0, 0, 0};
    engine::Vector3 pC1{0, 0, 0}; // control point, or the parabola's acceleration term
    engine::Vector3 pC2{0, 0, 0};
    engine::Vector3 pEnd{0, 0, 0}; // end point, or the parabola's velocity term
    float fDuration = 0.0f;
    float m_fDelay = 0.0f;
    int pEase = 1;            // the tweening library's ease number
    float fBeginScale = 0.0f; // 0: the local x scale at initialisation
    float fEndScale = 0.0f;
    lua::FunctionRef onUpdate;
    lua::TableRef m_luaTarget;
    lua::FunctionRef onComplete;
    bool bKillComplete = false; // for the scripts
    std::optional<engine::AnimationCurve> customCurve;

    float getTime() const { return m_fTime; }
    bool getPause() const { return m_bPause; }
    void init();
    // Completes a running pass first, then starts again from pBegin.
    void play();
    void reset(bool bShow);
    void togglePause();
    void stop(bool bComplete);
    void SetUpdateCallback(const lua::TableRef& luaTarget, const lua::FunctionRef& func, const toolkit::ScriptValue& param);
    void SetComplateCallBack(const lua::TableRef& luaTarget, const lua::FunctionRef& func,
                             const toolkit::ScriptValue& param);

    static engine::Vector3 calcBezierPoint1(float t, const engine::Vector3& p0, const engine::Vector3& p1);
    static engine::Vector3 calcBezierPoint2(float t, const engine::Vector3& p0, const engine::Vector3& p1,
                                            const engine::Vector3& p2);
    static engine::Vector3 calcBezierPoint3(float t, const engine::Vector3& p0, const engine::Vector3& p1,
                                            const engine::Vector3& p2, const engine::Vector3& p3);
    // With T = 1.5 t: p0 + T p2 + T² p1 in x and y; z is always 0.
    static engine::Vector3 calcParabolaPoint(float t, const engine::Vector3& p0, const engine::Vector3& p1,
                                             const engine::Vector3& p2);

    // The running pass (empty when idle).
    tween::Tween tweener() const { return m_pTweener; }

    void OnDestroy() override;

protected:
    tween::Tween m_pTweener;
    float m_fTime = 0.0f;
    bool m_bInit = false;
    engine::Vector3 m_pBeginScale{0, 0, 0};
    engine::Vector3 m_pEndScale{0, 0, 0};
    float m_fDifScale = 0.0f;
    engine::Vector3 m_pDifScale{0, 0, 0};
    toolkit::ScriptValue m_oUpdateParam;
    toolkit::ScriptValue m_oComplateParam;

private:
    friend class DoTweenTools;
    bool HasPass() const { return m_pTweener.IsActive(); }
    void Progress();
    void Complete(unsigned pass);
    engine::Vector3 CurrentScale() const;
    void Place(const engine::Vector3& p);

    bool m_bPause = false;
    unsigned m_pass = 0; // counts the passes started
};

} // namespace Common::GameTools
