/*
 * Moves objects from a start point to a fixed point or a followed target, in a straight line or an
 * arc, and reports progress through callbacks. TweenToTargetScrip is started by BeginTween, counts
 * scaled game time and calls named functions of a script table on finish, on nearing the end and
 * on loss of the target. TweenToTargetEffect counts unscaled time, adds up a progress factor in
 * Step, can accelerate, and calls native function objects from Sample. Both disable themselves at
 * the end of a flight and can be started again.
 */
#include "toolkit/gametools/tween_to_target.h"

#include "platform/engine/log.h"
#include "platform/engine/math/quaternion.h"
#include "platform/engine/time.h"
#include "platform/engine/transform.h"

#include <fmt/format.h>

#include <algorithm>

namespace Common::GameTools {

namespace {

// The comparison is exact, so even a tiny slerpCenter selects the arc instead of the straight
// line.
bool ExactlyZero(const engine::Vector3& v) { return v.x == 0.0f && v.y == 0.0f && v.z == 0.0f; }

// The arc about c = (begin + end) / 2 - center.
engine::Vector3 Arc(const engine::Vector3& begin, const engine::Vector3& end, const engine::Vector3& center, float t)
{
    // From (0,0,0) to (10,0,0) with center (0,5,0), c is (5,-5,0). The points relative to c are
    // (-5,5,0) and (5,5,0), both 7.07 long, so halfway the result is (0,7.07,0) + c = (5,2.07,0):
    // the path bulges towards center.
    const engine::Vector3 c = (begin + end) / 2.0f - center;
    return engine::Vector3::Slerp(begin - c, end - c, t) + c;
}

} // namespace

// ---------------- TweenToTargetScrip ----------------

TweenToTargetScrip::TweenToTargetScrip(const TweenToTargetScrip& other)
    : engine::ScriptBehaviour(other), slerpCenter(other.slerpCenter), goTarget(other.goTarget),
      targetOffPos(other.targetOffPos), targetPos(other.targetPos), bLookForward(other.bLookForward),
      v3ForwardRotaCtr(other.v3ForwardRotaCtr), fDuration(other.fDuration), fMoveSpeed(other.fMoveSpeed),
      fTriggerDis(other.fTriggerDis)
{
}

// Restores the settings but keeps the script table, its functions and the parameter. The values of
// -1 mean unset: BeginTween refuses to start until a speed or a duration is positive.
void TweenToTargetScrip::ResetTween()
{
    slerpCenter = {0, 0, 0};
    goTarget.reset();
    targetOffPos = {0, 0, 0};
    targetPos = {0, 0, 0};
    bLookForward = false;
    v3ForwardRotaCtr = {1, 1, 1};
    m_bRuning = false;
    m_bHasCallTrigger = false;
    fDuration = -1.0f;
    fMoveSpeed = -1.0f;
    fTriggerDis = -1.0f;
    m_bFlowTarget = false;
}

float TweenToTargetScrip::GetDurationByVelocity(const engine::Vector3& v3Begin, const engine::Vector3& v3End, float fVelocity)
{
    return fVelocity > 0.0f ? engine::Vector3::Distance(v3Begin, v3End) / fVelocity : 0.0f;
}

void TweenToTargetScrip::ComputeDuration()
{
    // A positive fDuration wins here, but BeginTween has already cleared it when a speed is set. A
    // distance of 10 at speed 4 gives 2.5 seconds and a rate of 0.4 per second.
    if (fDuration > 0.0f) m_fDurationAll = fDuration;
    else if (fMoveSpeed > 0.0f) m_fDurationAll = GetDurationByVelocity(m_v3Begin, m_v3End, fMoveSpeed);
    // A flight of no length takes no time: it ends on its next step.
    m_fRatePerDelta = m_fDurationAll > 0.0f ? 1.0f / m_fDurationAll : 0.0f;
}

void TweenToTargetScrip::BeginTween(float fDelay)
{
    if (fMoveSpeed <= 0.0f && fDuration <= 0.0f) {
        engine::Debug::LogError(fmt::format("BeginTween failed fMoveSpeed:{}  fDuration:{}", fMoveSpeed, fDuration));
        return;
    }
    // Speed takes precedence, and the caller's fDuration is overwritten, so a later flight without
    // a speed needs its duration set again.
    if (fMoveSpeed > 0.0f) fDuration = -1.0f;
    m_v3Begin = transform()->position();
    if (engine::GameObject* target = goTarget.get()) {
        m_v3End = target->transform()->position() + targetOffPos;
        m_bFlowTarget = true;
    } else {
        m_v3End = targetPos;
    }
    // The clock starts below zero by the delay: 0.5 gives -0.5, and Update moves nothing until it
    // reaches 0.
    m_fCurDuration = -fDelay;
    m_bHasCallTrigger = false;
    m_fMoveDisUpdata = 0.0f;
    SetForwardRotation(m_v3Begin, m_v3End);
    ComputeDuration();
    setEnabled(true);
    m_bRuning = true;
    // Comes last because it needs the end point and the rate, and may already call the trigger
    // function when the start lies within fTriggerDis.
    UpdatePosition(0.0f);
}

// Only disables the component: m_bRuning and the clock stay, so enabling it again resumes the
// flight where it stopped.
void TweenToTargetScrip::StopTween() { setEnabled(false); }

engine::Vector3 TweenToTargetScrip::GetPosition(float fRate) const
{
    if (ExactlyZero(slerpCenter)) return engine::Vector3::Lerp(m_v3Begin, m_v3End, fRate);
    return Arc(m_v3Begin, m_v3End, slerpCenter, fRate);
}

void TweenToTargetScrip::SetForwardRotation(const engine::Vector3& v3BeginPos, const engine::Vector3& v3EndPos)
{
    const engine::Vector3 diff = v3EndPos - v3BeginPos;
    m_v3Forward = diff.normalized();
    if (!bLookForward) return;
    const engine::Vector3 euler = engine::Quaternion::LookRotation(diff).eulerAngles();
    // The factors scale each Euler angle separately: (0,1,0) turns (30,90,0) into (0,90,0), so the
    // object turns only about the vertical axis.
    transform()->setRotation(engine::Quaternion::Euler(engine::Vector3::Scale(euler, v3ForwardRotaCtr)));
}

void TweenToTargetScrip::UpdatePosition(float fRate)
{
    // The cap makes the last step land exactly on the end point, however long the frame was.
    const float rate = std::min(fRate, 1.0f);
    transform()->setPosition(GetPosition(rate));
    // Looks one frame ahead so that the object faces along its path, also on an arc. Once the next
    // step would reach the end, the last heading is kept.
    const float next = rate + m_fRatePerDelta * engine::Time::deltaTime();
    if (next < 1.0f) SetForwardRotation(transform()->position(), GetPosition(next));
    if (fTriggerDis > 0.0f && !m_bHasCallTrigger &&
        engine::Vector3::Distance(transform()->position(), m_v3End) <= fTriggerDis) {
        // Raised before the call, so that a flight begun inside the trigger function keeps its own
        // fresh flag.
        m_bHasCallTrigger = true;
        CallEvent(m_luaOnTweenTrigger);
    }
}

void TweenToTargetScrip::SetOnTweenEvent(const lua::TableRef& luaTable, const std::string& funcFinish,
                                         const std::string& funcTrigger, const std::string& funcTargetLose,
                                         const toolkit::ScriptValue& prama)
{
    // The table and parameter are always replaced, while an empty name leaves the function set
    // earlier in place.
    m_prama = prama;
    m_luaTable = luaTable;
    if (!funcFinish.empty()) m_luaOnTweenFinish = toolkit::FunctionOf(luaTable, funcFinish);
    if (!funcTrigger.empty()) m_luaOnTweenTrigger = toolkit::FunctionOf(luaTable, funcTrigger);
    if (!funcTargetLose.empty()) m_luaOnTargetLose = toolkit::FunctionOf(luaTable, funcTargetLose);
}

void TweenToTargetScrip::CallEvent(const lua::FunctionRef& fn)
{
    if (!m_luaTable.valid() || !fn.valid()) return;
    // Copies, because the script function may call SetOnTweenEvent and replace the members while
    // it is running.
    const lua::FunctionRef call = fn;
    const lua::TableRef table = m_luaTable;
    const toolkit::ScriptValue param = m_prama;
    toolkit::CallScript(call, table, gameObject(), param);
}

void TweenToTargetScrip::End()
{
    m_bRuning = false;
    setEnabled(false);
}

void TweenToTargetScrip::Update()
{
    if (!m_bRuning) return;
    engine::GameObject* target = goTarget.get();
    if (m_bFlowTarget && !target) {
        // A lost target ends the flight where the object is. Ending comes before the call, so a
        // flight started by the function is not switched off afterwards.
        End();
        CallEvent(m_luaOnTargetLose);
        return;
    }
    m_fCurDuration += engine::Time::deltaTime();
    if (m_fCurDuration < 0.0f) return;
    if (target && engine::Vector3::Distance(m_v3End, target->transform()->position()) > 0.01f) {
        m_v3End = target->transform()->position() + targetOffPos;
        // With a speed set, the duration follows the moved end point, measured from m_v3Begin. At
        // speed 4 an end moving from 8 to 12 units away changes it from 2 to 3 seconds; after 1
        // second the rate drops from 0.5 to 0.33, which is 4 units travelled either way.
        ComputeDuration();
    }
    m_fRate = m_fDurationAll > 0.0f ? m_fCurDuration / m_fDurationAll : 1.0f;
    m_v3LastPos = transform()->position();
    UpdatePosition(m_fRate);
    m_fMoveDisUpdata = engine::Vector3::Distance(m_v3LastPos, transform()->position());
    if (m_fRate >= 1.0f) {
        // The finish function may start another flight: end this one first.
        End();
        CallEvent(m_luaOnTweenFinish);
    }
}

// ---------------- TweenToTargetEffect ----------------

TweenToTargetEffect::TweenToTargetEffect(const TweenToTargetEffect& other)
    : engine::ScriptBehaviour(other), slerpCenter(other.slerpCenter), targetTrans(other.targetTrans), off(other.off),
      from(other.from), to(other.to), delay(other.delay), duration(other.duration), addSpeed(other.addSpeed),
      initSpeed(other.initSpeed), maxSpeed(other.maxSpeed), finishParam(other.finishParam),
      onTweenFinish(other.onTweenFinish), triggerDis(other.triggerDis), onTweenTrigger(other.onTweenTrigger),
      isTargetTrans(other.isTargetTrans)
{
}

float TweenToTargetEffect::amountPerDelta()
{
    // The rate is cached and recomputed only when duration has changed; 0.5 seconds gives 2 per
    // second.
    if (mDuration != duration) {
        mDuration = duration;
        mAmountPerDelta = duration > 0.0f ? 1.0f / duration : 1000.0f;
    }
    return mAmountPerDelta;
}

void TweenToTargetEffect::ResetToBeginning()
{
    speed = initSpeed;
    duration = durationInit;
    mStartTime = 0.0f;
    mDuration = 0.0f;
    mAmountPerDelta = 0.0f;
    mFactor = 0.0f;
    setEnabled(true);
}

int TweenToTargetEffect::CompareDistance(const engine::Vector3& v1, const engine::Vector3& v2, float dis)
{
    const float d = (v1 - v2).sqrMagnitude();
    // Squares are compared to avoid a root: a difference of (3,4,0) and a dis of 5 give 25 against
    // 25, so 0. Farther gives 1, nearer -1.
    const float limit = dis * dis;
    return d > limit ? 1 : (d == limit ? 0 : -1);
}

// The second argument has two meanings: the world end point without a target, the offset from the
// target with one.
void TweenToTargetEffect::setTarget(engine::Transform* target, const engine::Vector3& targetPos)
{
    targetTrans = target;
    if (!target) {
        to = targetPos;
        isTargetTrans = false;
    } else {
        off = targetPos;
        isTargetTrans = true;
    }
}

engine::Vector3 TweenToTargetEffect::EndPoint()
{
    // A followed target that is gone leaves the last end point.
    if (isTargetTrans)
        if (engine::Transform* t = targetTrans.get()) to = t->position() + off;
    return to;
}

void TweenToTargetEffect::setDuration(float newSpeed)
{
    if (newSpeed <= 0.0f) {
        duration = durationInit = 0.0f;
        return;
    }
    // The whole path counts, from the start point and not the current position: 12 units at speed
    // 4 take 3 seconds. A duration of 0 makes Step finish at once.
    duration = durationInit = engine::Vector3::Distance(from, EndPoint()) / newSpeed;
}

void TweenToTargetEffect::Sample(float factor, bool isFinished)
{
    // Read once, so the position and the trigger distance use the same end point even when the
    // target moves.
    const engine::Vector3 end = EndPoint();
    const engine::Vector3 p = slerpCenter != engine::Vector3{0, 0, 0} ? Arc(from, end, slerpCenter, factor)
                                                                      : from * (1.0f - factor) + end * factor;
    transform()->setPosition(p);
    if (onTweenTrigger && triggerDis > 0.0f && engine::Vector3::Distance(p, end) <= triggerDis) {
        // Moved out and cleared before the call, so it fires once, and a new trigger set from
        // inside the function is kept.
        OnTweenPositionFinish trigger = std::move(onTweenTrigger);
        onTweenTrigger = nullptr;
        trigger(gameObject(), finishParam);
    }
    if (isFinished) {
        // Disabling precedes the callback; otherwise a flight restarted from inside it would be
        // switched off again.
        setEnabled(false);
        if (onTweenFinish) {
            // A copy runs, so the callback may replace onTweenFinish while executing. The member
            // itself stays set.
            const OnTweenPositionFinish finish = onTweenFinish;
            finish(gameObject(), finishParam);
        }
    }
}

void TweenToTargetEffect::Start()
{
    speed = initSpeed;
    durationInit = duration;
    mTrans = transform();
    Step();
}

void TweenToTargetEffect::Update() { Step(); }

void TweenToTargetEffect::Step()
{
    const float dt = engine::Time::unscaledDeltaTime();
    const float now = engine::Time::unscaledTime();
    if (!mStarted) {
        mStarted = true;
        // The delay counts from the first step, in unscaled time, not from the moment the
        // component was configured.
        mStartTime = now + delay;
    }
    if (now < mStartTime) return;
    // Speed grows by addSpeed per second up to maxSpeed: 2 with addSpeed 10, a frame of 0.1 and a
    // limit of 2.5 becomes 2.5, not 3.
    if (addSpeed != 0.0f && speed < maxSpeed) speed = std::min(speed + dt * addSpeed, maxSpeed);
    if (speed > 0.0f) setDuration(speed);
    // Progress is summed per frame instead of taken as elapsed time over duration, because the
    // duration may change every step; a change alters the pace without a jump. A distance of 10 at
    // speed 5 and a frame of 0.1 add 0.05.
    mFactor += dt * amountPerDelta();
    // A factor of exactly 1 still counts as under way; the finish comes on the next step, with the
    // factor clamped to 1.
    if (duration != 0.0f && mFactor >= 0.0f && mFactor <= 1.0f) {
        Sample(mFactor, false);
    } else {
        mFactor = std::clamp(mFactor, 0.0f, 1.0f);
        Sample(mFactor, true);
    }
}

TweenToTargetEffect* TweenToTargetEffect::Prepare(engine::GameObject& go, float newDuration)
{
    TweenToTargetEffect* e = go.GetComponent<TweenToTargetEffect>();
    // A new component takes speed and durationInit from its own Start; an existing one has them
    // written here along with the cleared progress.
    if (!e) {
        e = go.AddComponent<TweenToTargetEffect>();
        e->duration = newDuration;
        return e;
    }
    e->durationInit = newDuration;
    e->duration = newDuration;
    e->speed = e->initSpeed;
    e->mStartTime = 0.0f;
    e->mDuration = 0.0f;
    e->mAmountPerDelta = 0.0f;
    e->mFactor = 0.0f;
    e->setEnabled(true);
    return e;
}

TweenToTargetEffect* TweenToTargetEffect::SetOnTweenPosFinish(engine::GameObject& go, const engine::Vector3& endPos,
                                                              OnTweenPositionFinish tweenFinish,
                                                              const toolkit::ScriptValue& param, float delayTime,
                                                              float newDuration)
{
    TweenToTargetEffect* e = Prepare(go, newDuration);
    // The start point is taken at the call, so moving the object during the delay does not change
    // the path.
    e->from = go.transform()->position();
    e->setTarget(nullptr, endPos);
    e->delay = delayTime;
    e->finishParam = param;
    e->onTweenFinish = std::move(tweenFinish);
    return e;
}

TweenToTargetEffect* TweenToTargetEffect::SetOnTweenTargetFinish(engine::GameObject& go, engine::Transform* target,
                                                                 const engine::Vector3& offset,
                                                                 OnTweenPositionFinish tweenFinish,
                                                                 const toolkit::ScriptValue& param, float delayTime,
                                                                 float newDuration)
{
    TweenToTargetEffect* e = Prepare(go, newDuration);
    e->from = go.transform()->position();
    // With a null target, setTarget treats offset as a fixed world point.
    e->setTarget(target, offset);
    e->delay = delayTime;
    e->finishParam = param;
    e->onTweenFinish = std::move(tweenFinish);
    return e;
}

} // namespace Common::GameTools
