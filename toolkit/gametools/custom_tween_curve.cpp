/*
 * Drives an object along a path with one tween that writes m_fTime. play prepares the scales once,
 * finishes a running pass, puts the object at its start and launches the tween. Progress then
 * turns the time value into a position and scale and tells the script, and Complete returns to
 * idle before reporting the end. Callbacks are copied before they are called, because script may
 * replace them or start a new pass from inside.
 */
#include "toolkit/gametools/custom_tween_curve.h"

#include "platform/engine/gameobject.h"
#include "platform/engine/transform.h"

namespace Common::GameTools {

engine::Vector3 CustomTweenCurve::calcBezierPoint1(float t, const engine::Vector3& p0, const engine::Vector3& p1)
{
    return p0 * (1.0f - t) + p1 * t;
}

engine::Vector3 CustomTweenCurve::calcBezierPoint2(float t, const engine::Vector3& p0, const engine::Vector3& p1,
                                                   const engine::Vector3& p2)
{
    const float u = 1.0f - t;
    return p0 * (u * u) + p1 * (2.0f * t * u) + p2 * (t * t);
}

// The weights sum to 1; at t = 0.5 they are 0.125, 0.375, 0.375 and 0.125.
engine::Vector3 CustomTweenCurve::calcBezierPoint3(float t, const engine::Vector3& p0, const engine::Vector3& p1,
                                                   const engine::Vector3& p2, const engine::Vector3& p3)
{
    const float u = 1.0f - t;
    return p0 * (u * u * u) + p1 * (3.0f * u * u * t) + p2 * (3.0f * t * t * u) + p3 * (t * t * t);
}

// The path need not end at p2, which acts as a velocity. With p0 = 0, p1.y = -4 and p2.y = 6, y is
// 2.25 at t = 0.5 and 9 - 9 = 0 at t = 1.
engine::Vector3 CustomTweenCurve::calcParabolaPoint(float t, const engine::Vector3& p0, const engine::Vector3& p1,
                                                    const engine::Vector3& p2)
{
    const float T = 1.5f * t;
    return {p0.x + T * p2.x + T * T * p1.x, p0.y + T * p2.y + T * T * p1.y, 0.0f};
}

// play calls this once, so scale fields changed later take effect only after another init. A zero
// field is overwritten with the current x scale, and the scale becomes uniform: an object at (1,
// 2, 1) with both fields zero ends up at (1, 1, 1).
void CustomTweenCurve::init()
{
    engine::Transform* t = transform();
    if (fBeginScale == 0.0f) fBeginScale = t->localScale().x;
    if (fEndScale == 0.0f) fEndScale = t->localScale().x;
    m_pBeginScale = {fBeginScale, fBeginScale, fBeginScale};
    m_pEndScale = {fEndScale, fEndScale, fEndScale};
    m_fDifScale = fEndScale - fBeginScale;
    m_pDifScale = m_pEndScale - m_pBeginScale;
    m_bInit = true;
}

// Needs init first; until then the stored scales are zero and so is the result.
engine::Vector3 CustomTweenCurve::CurrentScale() const
{
    if (m_fDifScale == 0.0f) return m_pEndScale;
    return m_pBeginScale + m_pDifScale * m_fTime;
}

void CustomTweenCurve::Place(const engine::Vector3& p)
{
    if (iPosType == 1) transform()->setPosition(p);
    else transform()->setLocalPosition(p);
}

// The time is cleared before the scale is computed, because CurrentScale reads it.
void CustomTweenCurve::reset(bool bShow)
{
    m_bPause = false;
    m_fTime = 0.0f;
    Place(pBegin);
    transform()->setLocalScale(CurrentScale());
    gameObject()->SetActive(bShow);
}

void CustomTweenCurve::play()
{
    if (!m_bInit) init();
    if (HasPass()) m_pTweener.Kill(true); // its completion runs now
    reset(true);
    // The pass number is raised and captured while the tween is built, which lets Complete tell
    // this pass from a later one.
    tween::Tween tw = tween::To([this] { return m_fTime; }, [this](float v) { m_fTime = v; }, 1.0f, fDuration)
                          .From(0.0f)
                          .SetTarget(this) // dropped without callbacks when the object goes
                          .OnUpdate([this] { Progress(); })
                          .OnComplete([this, pass = ++m_pass] { Complete(pass); });
    // A custom curve takes precedence over the ease number.
    if (customCurve) tw.SetEase(*customCurve);
    else tw.SetEase(pEase);
    tw.SetDelay(m_fDelay).SetLoops(0, tween::LoopType::Restart).Play();
    m_pTweener = tw;
}

void CustomTweenCurve::Progress()
{
    // This is the eased value, so an ease that overshoots 1 carries the object beyond the end of
    // its path.
    const float t = m_fTime;
    engine::Vector3 p{0, 0, 0};
    switch (iType) {
    case 1:
        p = calcBezierPoint1(t, pBegin, pEnd);
        break;
    case 2:
        p = calcBezierPoint2(t, pBegin, pC1, pEnd);
        break;
    case 3:
        p = calcBezierPoint3(t, pBegin, pC1, pC2, pEnd);
        break;
    case 4:
        p = calcParabolaPoint(t, pBegin, pC1, pEnd);
        break;
    default:
        break;
    }
    Place(p);
    transform()->setLocalScale(CurrentScale());
    if (!onUpdate.valid()) return;
    // The handles may change inside the call: call with copies.
    const lua::FunctionRef fn = onUpdate;
    // A nil parameter is left out of the call instead of being passed as a trailing nil.
    if (m_oUpdateParam.isNil()) toolkit::CallScript(fn, gameObject(), m_fTime);
    else toolkit::CallScript(fn, gameObject(), m_fTime, toolkit::ScriptValue(m_oUpdateParam));
}

void CustomTweenCurve::Complete(unsigned pass)
{
    // A pass started from inside an earlier completion stays the current one.
    if (pass == m_pass) m_pTweener = {};
    // The state is cleared before the script runs, so the callback finds the object idle and can
    // call play again. Clearing the time does not move the object; it stays where the last update
    // put it.
    m_bPause = false;
    m_fTime = 0.0f;
    if (!onComplete.valid()) return;
    const lua::FunctionRef fn = onComplete;
    const lua::TableRef target = m_luaTarget;
    const toolkit::ScriptValue param = m_oComplateParam;
    // The completion call puts the target table before the object, whereas the update call passes
    // no table.
    if (!param.isNil()) toolkit::CallScript(fn, toolkit::OptionalTable{target}, gameObject(), param);
    else toolkit::CallScript(fn, toolkit::OptionalTable{target}, gameObject());
}

void CustomTweenCurve::togglePause()
{
    if (!HasPass()) return;
    m_bPause = !m_bPause;
    m_pTweener.TogglePause();
}

// Without completion the object stays where it is, since nothing here places it. With completion,
// Complete runs from inside Kill, when the handle is already empty.
void CustomTweenCurve::stop(bool bComplete)
{
    if (!HasPass()) return;
    m_bPause = false;
    m_fTime = 0.0f;
    tween::Tween tw = m_pTweener;
    m_pTweener = {}; // a killed pass is not controlled any more
    tw.Kill(bComplete);
}

// One target table serves both callbacks: whichever setter runs last decides it.
void CustomTweenCurve::SetUpdateCallback(const lua::TableRef& luaTarget, const lua::FunctionRef& func,
                                         const toolkit::ScriptValue& param)
{
    onUpdate = func;
    m_luaTarget = luaTarget;
    m_oUpdateParam = param;
}

void CustomTweenCurve::SetComplateCallBack(const lua::TableRef& luaTarget, const lua::FunctionRef& func,
                                           const toolkit::ScriptValue& param)
{
    m_luaTarget = luaTarget;
    onComplete = func;
    m_oComplateParam = param;
}

void CustomTweenCurve::OnDestroy()
{
    // The pass ends with the object, without its completion.
    tween::Tween tw = m_pTweener;
    m_pTweener = {};
    tw.Kill(false);
}

} // namespace Common::GameTools
