// The script tween facade, the tween handles, path tweens and the sequence component.
#include "platform/engine/gameobject.h"
#include "platform/engine/render/material.h"
#include "platform/engine/ui/canvas.h"
#include "platform/engine/ui/graphic.h"
#include "platform/lua/bind_engine.h"
#include "toolkit/gametools/custom_tween_curve.h"
#include "toolkit/gametools/do_tween_tools.h"
#include "toolkit/gametools/dotween_sequence_animation.h"
#include "toolkit/lua/bind_internal.h"

namespace toolkit::bind {

namespace {

using Common::GameTools::CustomTweenCurve;
using Common::GameTools::DoTweenTools;
using Common::GameTools::DOTweenSequenceAnimation;
using Common::GameTools::TweenOptions;
using engine::GameObject;
using engine::Vector2;
using engine::Vector3;
using TR = const lua::TableRef&;
using FR = const lua::FunctionRef&;
using SV = const toolkit::ScriptValue&;
using Item = std::shared_ptr<DOTweenSequenceAnimation::AnimationItem>;

// Gathers the trailing script arguments shared by most object tweens into one TweenOptions. Three
// of them are neighbouring ints, so a swapped pair would compile unnoticed: Options(1, 3, 0,
// false, 0.5f) means easeType 1, loop 3, loopType 0, not a sequence, delay 0.5.
TweenOptions Options(int easeType, int loop, int loopType, bool asSequence, float delay)
{
    // The braces fill TweenOptions by position, so this order has to follow the order of its
    // members.
    return {easeType, loop, loopType, asSequence, delay};
}

// The object tweens that take (go, Vector3 endValue, time, handler, param, ease, loop, loopType, asSequence,
// delay), in both forms.
template <class F>
void MoveLike(lua::Class<DoTweenTools>& c, const std::string& name, F f)
{
    // The callable is captured by value because the registered lambda outlives this call. The
    // parameter list of the lambda is the argument order that scripts see, so moving a parameter
    // here changes the script interface.
    c.Static(name, [f](GameObject& go, const Vector3& end, float time, FR handler, SV param, int ease, int loop,
                       int loopType, bool asSequence, float delay) {
        // The plain form passes an empty table reference where the L form passes the script's
        // table, so both end in the same facade function.
        return f(lua::TableRef(), go, end, time, handler, param, Options(ease, loop, loopType, asSequence, delay));
    });
    // The second name is the first with an L added, so DOMove also gives DOMoveL. The table comes
    // first and the other arguments keep their order.
    c.Static(name + "L", [f](TR target, GameObject& go, const Vector3& end, float time, FR handler, SV param, int ease,
                             int loop, int loopType, bool asSequence, float delay) {
        return f(target, go, end, time, handler, param, Options(ease, loop, loopType, asSequence, delay));
    });
}

// The value tweens (from, to, duration, onUpdate, ease, delay), in both forms.
template <class T, class F>
void ValueLike(lua::Class<DoTweenTools>& c, const std::string& name, F f)
{
    // Value tweens have no object, loop settings or finish handler; the script receives the values
    // through onUpdate. Ease and delay are passed on separately, with no TweenOptions.
    c.Static(name, [f](const T& from, const T& to, float duration, FR onUpdate, int ease, float delay) {
        return f(lua::TableRef(), from, to, duration, onUpdate, ease, delay);
    });
    c.Static(name + "L", [f](TR target, const T& from, const T& to, float duration, FR onUpdate, int ease, float delay) {
        return f(target, from, to, duration, onUpdate, ease, delay);
    });
}

void BindFacade()
{
    // Nearly every tween is registered twice, plain and with the L suffix. A change to the
    // parameters of one form has to be made in the other too, as the pairs written out below share
    // no code.
    lua::Class<DoTweenTools> c("Common.GameTools.DoTweenTools");
    MoveLike(c, "DOLocalMove", &DoTweenTools::DOLocalMove);
    MoveLike(c, "DOMove", &DoTweenTools::DOMove);
    MoveLike(c, "DOScale", &DoTweenTools::DOScale);
    // This pair cannot go through MoveLike, whose end value is a Vector3, because an anchored
    // position is a Vector2. The order of the arguments is otherwise the same.
    c.Static("DOAnchorPos", [](GameObject& go, const Vector2& end, float time, FR handler, SV param, int ease, int loop,
                               int loopType, bool asSequence, float delay) {
        // The empty braces make an empty TableRef, the same absence of a script table that
        // MoveLike passes.
        return DoTweenTools::DOAnchorPos({}, go, end, time, handler, param, Options(ease, loop, loopType, asSequence, delay));
    });
    c.Static("DOAnchorPosL", [](TR target, GameObject& go, const Vector2& end, float time, FR handler, SV param, int ease,
                                int loop, int loopType, bool asSequence, float delay) {
        return DoTweenTools::DOAnchorPos(target, go, end, time, handler, param,
                                         Options(ease, loop, loopType, asSequence, delay));
    });
    // Rotation takes one argument more than MoveLike offers: rotateMode comes last, after delay,
    // and travels beside the options, not inside them.
    c.Static("DORotation", [](GameObject& go, const Vector3& end, float time, FR handler, SV param, int ease, int loop,
                              int loopType, bool asSequence, float delay, int rotateMode) {
        return DoTweenTools::DORotation({}, go, end, time, handler, param, Options(ease, loop, loopType, asSequence, delay),
                                        rotateMode);
    });
    c.Static("DORotationL", [](TR target, GameObject& go, const Vector3& end, float time, FR handler, SV param, int ease,
                               int loop, int loopType, bool asSequence, float delay, int rotateMode) {
        return DoTweenTools::DORotation(target, go, end, time, handler, param,
                                        Options(ease, loop, loopType, asSequence, delay), rotateMode);
    });
    // A shake has no end value, ease or loop, so no TweenOptions is built and asSequence and delay
    // are passed singly. Strength and vibrato follow the handler and its parameter.
    c.Static("DOShakePosition", [](GameObject& go, float time, FR handler, SV param, float strength, int vibrato,
                                   bool asSequence, float delay) {
        return DoTweenTools::DOShakePosition({}, go, time, handler, param, strength, vibrato, asSequence, delay);
    });
    c.Static("DOShakePositionL", [](TR target, GameObject& go, float time, FR handler, SV param, float strength,
                                    int vibrato, bool asSequence, float delay) {
        return DoTweenTools::DOShakePosition(target, go, time, handler, param, strength, vibrato, asSequence, delay);
    });
    // Here vibrato and elasticity stand before the handler, while DOShakePosition has its vibrato
    // after the parameter. Scripts pass arguments by position, so the two calls cannot be written
    // alike.
    c.Static("DOPunchPosition", [](GameObject& go, const Vector3& end, float time, int vibrato, float elasticity,
                                   FR handler, SV param, int ease, int loop, int loopType, bool asSequence, float delay) {
        return DoTweenTools::DOPunchPosition({}, go, end, time, vibrato, elasticity, handler, param,
                                             Options(ease, loop, loopType, asSequence, delay));
    });
    c.Static("DOPunchPositionL", [](TR target, GameObject& go, const Vector3& end, float time, int vibrato,
                                    float elasticity, FR handler, SV param, int ease, int loop, int loopType,
                                    bool asSequence, float delay) {
        return DoTweenTools::DOPunchPosition(target, go, end, time, vibrato, elasticity, handler, param,
                                             Options(ease, loop, loopType, asSequence, delay));
    });
    // The colour tween works on a Material and not on a scene object, and like the shake it offers
    // neither ease nor loop.
    c.Static("DOColor", [](engine::Material& mat, const engine::Color& end, float time, FR handler, SV param,
                           bool asSequence, float delay) {
        return DoTweenTools::DOColor({}, mat, end, time, handler, param, asSequence, delay);
    });
    c.Static("DOColorL", [](TR target, engine::Material& mat, const engine::Color& end, float time, FR handler, SV param,
                            bool asSequence, float delay) {
        return DoTweenTools::DOColor(target, mat, end, time, handler, param, asSequence, delay);
    });
    // The end value is a single float and the target is a UI graphic, so the script passes the
    // component itself, not the GameObject that carries it.
    c.Static("DOFade", [](engine::ui::Graphic& graphics, float end, float time, FR handler, SV param, int ease, int loop,
                          int loopType, bool asSequence, float delay) {
        return DoTweenTools::DOFade({}, graphics, end, time, handler, param, Options(ease, loop, loopType, asSequence, delay));
    });
    c.Static("DOFadeL", [](TR target, engine::ui::Graphic& graphics, float end, float time, FR handler, SV param,
                           int ease, int loop, int loopType, bool asSequence, float delay) {
        return DoTweenTools::DOFade(target, graphics, end, time, handler, param,
                                    Options(ease, loop, loopType, asSequence, delay));
    });
    // Fading a CanvasGroup has a name of its own and is not an overload of DOFade; apart from the
    // type of the target, the arguments are the same.
    c.Static("DOFadeGroup", [](engine::CanvasGroup& group, float end, float time, FR handler, SV param, int ease,
                               int loop, int loopType, bool asSequence, float delay) {
        return DoTweenTools::DOFadeGroup({}, group, end, time, handler, param,
                                         Options(ease, loop, loopType, asSequence, delay));
    });
    c.Static("DOFadeGroupL", [](TR target, engine::CanvasGroup& group, float end, float time, FR handler, SV param,
                                int ease, int loop, int loopType, bool asSequence, float delay) {
        return DoTweenTools::DOFadeGroup(target, group, end, time, handler, param,
                                         Options(ease, loop, loopType, asSequence, delay));
    });

    // The value type has to be given explicitly: it appears only in the lambdas inside ValueLike
    // and cannot be deduced from the name and the function. Each line yields two script functions,
    // for example Tof and TofL.
    ValueLike<float>(c, "Tof", &DoTweenTools::Tof);
    ValueLike<int>(c, "Toi", &DoTweenTools::Toi);
    ValueLike<Vector3>(c, "Tov3", &DoTweenTools::Tov3);
    ValueLike<Vector2>(c, "Tov2", &DoTweenTools::Tov2);

    using Curve = const std::optional<engine::AnimationCurve>&;
    // The order differs from the tweens above: delay comes before ease here, whereas the others
    // take ease first and delay later. Type and posType are plain ints placed between the time and
    // the handler. The curve is a std::optional, so the facade can tell a missing curve from a
    // given one.
    c.Static("DOCurve", [](GameObject& go, const Vector3& begin, const Vector3& c1, const Vector3& c2, const Vector3& end,
                           float time, int type, int posType, FR handler, SV param, float delay, int ease,
                           bool isNotImmediate, Curve curve) {
        return DoTweenTools::DOCurve({}, go, begin, c1, c2, end, time, type, posType, handler, param, delay, ease,
                                     isNotImmediate, curve);
    });
    // The L form repeats the order of DOCurve, delay before ease included, behind the leading
    // table.
    c.Static("DOCurveL", [](TR target, GameObject& go, const Vector3& begin, const Vector3& c1, const Vector3& c2,
                            const Vector3& end, float time, int type, int posType, FR handler, SV param, float delay,
                            int ease, bool isNotImmediate, Curve curve) {
        return DoTweenTools::DOCurve(target, go, begin, c1, c2, end, time, type, posType, handler, param, delay, ease,
                                     isNotImmediate, curve);
    });

    // Most of these are bound by their address, so the C++ signature is also the script signature,
    // and a parameter added in the facade becomes one that scripts have to pass. CreateSequence
    // needs a lambda to supply the empty table; CreateSequenceL binds the same function directly,
    // because its first parameter already is that table.
    c.Static("TweenerSetId", &DoTweenTools::TweenerSetId)
        .Static("PlayTweener", &DoTweenTools::PlayTweener)
        .Static("StopTweener", &DoTweenTools::StopTweener)
        .Static("KillTweener", &DoTweenTools::KillTweener)
        .Static("DOKill", &DoTweenTools::DOKill)
        .Static("Kill", &DoTweenTools::Kill)
        .Static("Clear", &DoTweenTools::Clear)
        .Static("CreateSequence", [](FR handler, SV param, SV obj) { return DoTweenTools::CreateSequence({}, handler, param, obj); })
        .Static("CreateSequenceL", &DoTweenTools::CreateSequence)
        .Static("SeAppendTw", &DoTweenTools::SeAppendTw)
        .Static("SeInsertTw", &DoTweenTools::SeInsertTw)
        .Static("SeAppendInterval", &DoTweenTools::SeAppendInterval)
        .Static("SeAppendCallback", &DoTweenTools::SeAppendCallback)
        .Static("SequenceSetId", &DoTweenTools::SequenceSetId)
        .Static("KillSequence", &DoTweenTools::KillSequence)
        .Static("CreateAnimationCurve", &DoTweenTools::CreateAnimationCurve);
}

void BindCustomTweenCurve()
{
    using C = CustomTweenCurve;
    lua::Class<C> c("Common.GameTools.CustomTweenCurve");
    // The callbacks can be reached in two ways, as the fields onUpdate, onComplete and m_luaTarget
    // and through SetUpdateCallback and SetComplateCallBack. The names are bound as they are
    // spelled in C++, and scripts depend on that spelling. The calc functions are static, so a
    // script can compute points of a curve without having a component.
    c.Base<engine::ScriptBehaviour>()
        .Field("TAG", &C::TAG)
        .Field("iType", &C::iType)
        .Field("iPosType", &C::iPosType)
        .Field("pBegin", &C::pBegin)
        .Field("pC1", &C::pC1)
        .Field("pC2", &C::pC2)
        .Field("pEnd", &C::pEnd)
        .Field("fDuration", &C::fDuration)
        .Field("m_fDelay", &C::m_fDelay)
        .Field("pEase", &C::pEase)
        .Field("fBeginScale", &C::fBeginScale)
        .Field("fEndScale", &C::fEndScale)
        .Field("onUpdate", &C::onUpdate)
        .Field("m_luaTarget", &C::m_luaTarget)
        .Field("onComplete", &C::onComplete)
        .Field("bKillComplete", &C::bKillComplete)
        .Field("customCurve", &C::customCurve)
        .Method("getTime", &C::getTime)
        .Method("getPause", &C::getPause)
        .Method("init", &C::init)
        .Method("play", &C::play)
        .Method("reset", &C::reset)
        .Method("togglePause", &C::togglePause)
        .Method("stop", &C::stop)
        .Method("SetUpdateCallback", &C::SetUpdateCallback)
        .Method("SetComplateCallBack", &C::SetComplateCallBack)
        .Static("calcBezierPoint1", &C::calcBezierPoint1)
        .Static("calcBezierPoint2", &C::calcBezierPoint2)
        .Static("calcBezierPoint3", &C::calcBezierPoint3)
        .Static("calcParabolaPoint", &C::calcParabolaPoint);
    lua::RegisterComponentFactory<C>();
}

// Scripts work with items through a shared_ptr, so the class registered for them is Item, the
// pointer, and its properties are lambdas that reach through it; member pointers of AnimationItem
// would not fit that type.
void BindSequenceAnimation()
{
    using S = DOTweenSequenceAnimation;
    using A = DOTweenSequenceAnimation::AnimationItem;
    lua::Class<S> s("Common.GameTools.DOTweenSequenceAnimation");
    // Reading m_animationItems copies the list but not the items. With two items in the component,
    // adding a third to the result leaves the component at two until the list is assigned back,
    // whereas setting m_fDelay on the first item changes the component at once. An item placed in
    // the lists of two components is shared by both.
    s.Base<engine::ScriptBehaviour>()
        .Field("m_fDelay", &S::m_fDelay)
        .Field("m_fInterval", &S::m_fInterval)
        .Field("m_iLoop", &S::m_iLoop)
        .Field("m_fLoopInterval", &S::m_fLoopInterval)
        .Field("bAutoPlay", &S::bAutoPlay)
        .Property(
            "m_animationItems", [](S& self) { return self.m_animationItems; },
            [](S& self, const std::vector<Item>& items) { self.m_animationItems = items; })
        .Method("ResetAnimation", &S::ResetAnimation)
        .Method("PlayAnimation", &S::PlayAnimation)
        .Method("StopAnimation", &S::StopAnimation)
        .Method("IePlayAnimation", &S::IePlayAnimation);
    lua::RegisterComponentFactory<S>();

    // Items are shared: every userdata of one reads and changes the component's item.
    lua::Class<Item>("Common.GameTools.DOTweenSequenceAnimation.AnimationItem")
        .Factory([] { return std::make_shared<A>(); })
        .Property(
            "goAnimationTarget", [](Item& i) { return i->goAnimationTarget.get(); },
            [](Item& i, GameObject* go) { i->goAnimationTarget = go; })
        .Property(
            "animations", [](Item& i) { return Objects(i->animations); },
            [](Item& i, const std::vector<tween::TweenAnimation*>& list) { i->animations = Refs(list); })
        .Property(
            "bAutoActiveOnAwake", [](Item& i) { return i->bAutoActiveOnAwake; },
            [](Item& i, bool v) { i->bAutoActiveOnAwake = v; })
        .Property(
            "bAutoHideOnComplete", [](Item& i) { return i->bAutoHideOnComplete; },
            [](Item& i, bool v) { i->bAutoHideOnComplete = v; })
        .Property(
            "m_fDelay", [](Item& i) { return i->m_fDelay; }, [](Item& i, float v) { i->m_fDelay = v; })
        .Property(
            "m_fDuration", [](Item& i) { return i->m_fDuration; }, [](Item& i, float v) { i->m_fDuration = v; });
}

} // namespace

// Runs before the flights and helpers in BindLua, and after the engine's own classes, which supply
// the ScriptBehaviour base used by the components here.
void BindTweens()
{
    // The tweening library's handles: scripts hold them and hand them back to the facade.
    lua::Class<tween::Tween>("Engine.Tween");
    // Sequence names Tween as its base, so Tween is registered just before it. Neither class gets
    // methods or a factory here: scripts obtain the handles from facade calls and control them
    // through functions such as PlayTweener, KillTweener and KillSequence.
    lua::Class<tween::Sequence>("Engine.TweenSequence").Base<tween::Tween>();
    // The facade comes after the handle classes because its functions take and return those
    // handles.
    BindFacade();
    BindCustomTweenCurve();
    BindSequenceAnimation();
}

} // namespace toolkit::bind
