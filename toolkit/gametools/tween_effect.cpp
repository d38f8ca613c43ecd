/*
 * Drives idle motions through the tween library and pins objects in world space. TweenEffect
 * compares the chosen type with the last one applied in Awake and in each Update, and rebuilds its
 * tween when they differ, so scripts change the motion by writing the field. HoldWorldPos records
 * a pose and writes it back every frame while running.
 */
#include "toolkit/gametools/tween_effect.h"

#include "platform/engine/transform.h"
#include "platform/tween/shortcuts.h"
#include "toolkit/lua/script_call.h"

namespace Common::GameTools {

namespace {
constexpr int kEndless = -1;
} // namespace

void TweenEffect::Awake()
{
    if (type_TweenEff != type_Last) SetUp();
}

void TweenEffect::Update()
{
    if (type_TweenEff != type_Last) SetUp();
}

void TweenEffect::SetUp()
{
    engine::Transform* t = transform();
    t->setLocalRotation(engine::Quaternion::identity());
    t->setLocalScale({1, 1, 1});
    if (tweener) {
        tween::Tween old = tweener;
        // The member is emptied before the kill, so code run by the old tween's completion no
        // longer finds it through motion().
        tweener = {};
        old.Kill(true);
    }
    // Every tween of the library goes with the old motion.
    tween::Tweens::Clear(true);

    switch (type_TweenEff) {
    case Type_TweenEffect::T_Rotate_LeftRight:
        tweener = tween::RotateTo(t, {0, 0, 30}, 1.0f).From(engine::Vector3{0, 0, -30}).SetEase(tween::Ease::InOutQuad);
        break;
    case Type_TweenEffect::T_Jelly:
        tweener = tween::ScaleTo(t, {0.9f, 1.1f, 1}, 0.5f).From(engine::Vector3{1.1f, 0.9f, 1}).SetEase(tween::Ease::InOutQuad);
        break;
    case Type_TweenEffect::T_Shake:
        tweener = tween::ShakeScale(t, 1.0f, engine::Vector3{0.3f, -0.3f, 0}, 4, 0.0f, true);
        break;
    case Type_TweenEffect::T_Punch:
        tweener = tween::PunchScale(t, {0.3f, -0.3f, 0}, 1.0f, 4, 0.1f);
        break;
    case Type_TweenEffect::T_Move_LeftRight:
        // The end point is relative to the position at this moment: from local x = 2 with
        // distanceMove 5 the object swings between 2 and 7.
        tweener = tween::LocalMoveTo(t, t->localPosition() + engine::Vector3{distanceMove, 0, 0}, timeMove)
                      .SetEase(tween::Ease::Linear);
        break;
    case Type_TweenEffect::T_Move_UpDown:
        tweener = tween::LocalMoveTo(t, t->localPosition() + engine::Vector3{0, distanceMove, 0}, timeMove)
                      .SetEase(tween::Ease::Linear);
        break;
    case Type_TweenEffect::T_Twinkle:
        tweener = tween::ScaleTo(t, {1.06f, 1.06f, 1.06f}, 0.5f).From(engine::Vector3{1, 1, 1}).SetEase(tween::Ease::InOutQuad);
        break;
    default:
        break;
    }
    // T_No leaves the handle empty, so there is nothing to loop.
    if (tweener) tweener.SetLoops(kEndless, tween::LoopType::BackAndForth).SetUpdate(true);
    // Without this the next Update would see a difference again and restart the motion every
    // frame.
    type_Last = type_TweenEff;
}

void TweenEffect::KillTweenEff()
{
    if (tweener) {
        transform()->setLocalRotation(engine::Quaternion::identity());
        tween::Tween old = tweener;
        tweener = {};
        old.Kill(true);
    }
    engine::Object::Destroy(this);
}

tween::Tween TweenEffect::DOShakeScale(engine::GameObject& go, float time, int loop, const lua::FunctionRef& completeHander,
                                       bool asSequence, float delay)
{
    tween::Tween tw = tween::ShakeScale(go.transform(), time, engine::Vector3{0.3f, -0.3f, 0}, 4, 0.0f, true);
    tw.SetLoops(loop, tween::LoopType::BackAndForth).SetUpdate(true).SetDelay(delay);
    // With asSequence the handler is not attached at all, so the caller has to arrange its own
    // completion. The callback holds a Ref rather than a pointer because the object may be
    // destroyed before the shake ends.
    if (!asSequence && completeHander.valid())
        tw.OnComplete([completeHander, obj = engine::Ref<engine::GameObject>(&go)] {
            toolkit::CallScript(completeHander, obj.get());
        });
    return tw;
}

void HoldWorldPos::StartHold()
{
    m_v3WordPos = transform()->position();
    m_qWordRotation = transform()->rotation();
    m_bRuning = true;
}

void HoldWorldPos::Start()
{
    // A component configured as running has recorded no pose yet; without this Update would pin it
    // to the zero position and identity rotation.
    if (m_bRuning) StartHold();
}

void HoldWorldPos::OnEnable()
{
    // Records afresh on each enabling, so an object moved while disabled is held at its new pose,
    // not the old one.
    if (m_bRuning) StartHold();
}

void HoldWorldPos::Update()
{
    if (!m_bRuning) return;
    // Position and rotation are held independently; with both flags off a running component
    // changes nothing.
    if (m_bHoldPos) transform()->setPosition(m_v3WordPos);
    if (m_bHoldRotation) transform()->setRotation(m_qWordRotation);
}

} // namespace Common::GameTools
