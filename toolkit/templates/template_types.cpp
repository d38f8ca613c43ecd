/*
 * Describes component types to the template system, so that JSON settings can create components
 * and fill their members. The builder helpers turn a member pointer or setter into a TemplateField
 * holding a name, a kind and callbacks; Type bundles such fields with a way to add the component
 * and to recognise it. Plain values are written directly by apply, while references go through
 * applyObject or Defer, which convert the object found with Pick. RegisterTemplateTypes hands the
 * finished descriptions to TemplateTypes and does so only on its first call.
 */
#include "toolkit/templates/template_types.h"

#include "platform/engine/camera.h"
#include "platform/engine/gameobject.h"
#include "platform/engine/log.h"
#include "platform/tween/animation.h"
#include "toolkit/gamebase/helpers.h"
#include "toolkit/gamekit/delay.h"
#include "toolkit/gamekit/language_switch_behaviour.h"
#include "toolkit/gamekit/reference_collector.h"
#include "toolkit/gamekit/tweener.h"
#include "toolkit/gametools/coin_fly.h"
#include "toolkit/gametools/custom_tween_curve.h"
#include "toolkit/gametools/delays.h"
#include "toolkit/gametools/dotween_sequence_animation.h"
#include "toolkit/gametools/picking.h"
#include "toolkit/gametools/screen_adapters.h"
#include "toolkit/gametools/tween_effect.h"
#include "toolkit/gametools/tween_to_target.h"
#include "toolkit/velmo/adaptive_util.h"
#include "toolkit/velmo/auto_destroy.h"

#include <type_traits>

namespace toolkit {

namespace {

using engine::Component;
using engine::Object;
using engine::ui::TemplateField;
using engine::ui::TemplateType;
using engine::ui::TemplateTypes;
using Kind = TemplateField::Kind;
using json = nlohmann::json;

// ---------------- field builders ----------------

template <class V>
constexpr Kind KindOf()
{
    // The kind follows from the member's C++ type, so changing a member from int to float also
    // changes what its field declares. The last branch depends on V, so it stops compilation only
    // when a field of an unsupported type is really built.
    if constexpr (std::is_same_v<V, float>) return Kind::Number;
    else if constexpr (std::is_same_v<V, int>) return Kind::Int;
    else if constexpr (std::is_same_v<V, bool>) return Kind::Bool;
    else if constexpr (std::is_same_v<V, std::string>) return Kind::String;
    else if constexpr (std::is_same_v<V, engine::Vector3>) return Kind::Vector3;
    else static_assert(sizeof(V) == 0, "no kind");
}

template <class V>
V Read(const json& v)
{
    // A vector is read by position and needs an array of at least three numbers: [1, 2, 0.5] gives
    // a vector built from 1, 2 and 0.5 in that order. The length is not tested here.
    if constexpr (std::is_same_v<V, engine::Vector3>) return {v[0].get<float>(), v[1].get<float>(), v[2].get<float>()};
    else return v.get<V>();
}

// A field stored in a member of C (or set through a setter taking the value).
template <class C, class V, class S>
TemplateField Field(std::string name, S set)
{
    TemplateField f;
    f.name = std::move(name);
    f.kind = KindOf<V>();
    // The member pointer or setter is captured by value, so the field stays usable after this
    // builder returns. A component that is not a C is left alone.
    f.apply = [set](Component* c, const json& v) {
        auto* x = dynamic_cast<C*>(c);
        if (!x) return;
        // The test is made at compile time: a data member is assigned, anything else is invoked on
        // the component with the value.
        if constexpr (std::is_member_object_pointer_v<S>) x->*set = Read<V>(v);
        else std::invoke(set, *x, Read<V>(v));
    };
    return f;
}
// Lets callers write Field("delay", &T::delay), with class and value type deduced from the member
// pointer. Setters can't use this overload and must name both types, as in Field<Delay, int>(...).
template <class C, class V>
TemplateField Field(std::string name, V C::*member)
{
    // Naming the third template argument selects the general overload above; without it the call
    // could resolve to this function again.
    return Field<C, V, V C::*>(std::move(name), member);
}

// The T an object of the template stands for: itself, its object's transform or component, or a
// component's object.
template <class T>
T* Pick(Object* o)
{
    // The object itself wins over anything it leads to, so a reference that already names a T is
    // used unchanged.
    if (auto* t = dynamic_cast<T*>(o)) return t;
    if constexpr (std::is_same_v<T, engine::GameObject>) {
        if (auto* c = dynamic_cast<Component*>(o)) return c->gameObject();
    } else if (auto* go = dynamic_cast<engine::GameObject*>(o)) {
        // The transform is tried before the component search, so a field wanting a Transform can
        // be given the game object that carries it.
        if (auto* t = dynamic_cast<T*>(go->transform())) return t;
        return go->GetComponent<T>();
    }
    // Reached when the object leads to no T. A component is not followed to its siblings: wanting
    // a Camera and being given a Transform ends here, although the same game object may hold a
    // camera.
    return nullptr;
}

template <class C, class T>
TemplateField Reference(std::string name, std::string typeName, engine::Ref<T> C::*member)
{
    TemplateField f;
    f.name = std::move(name);
    f.kind = Kind::Reference;
    f.objectType = std::move(typeName);
    // The result tells the caller whether the object was acceptable: false means that an object
    // was given but no T could be obtained from it, and the member then keeps its old value. A
    // null object is accepted and empties the member.
    f.applyObject = [member](Component* c, Object* o) {
        auto* x = dynamic_cast<C*>(c);
        // A component of another class counts as accepted, since the object itself is not at
        // fault.
        if (!x) return true;
        T* t = o ? Pick<T>(o) : nullptr;
        if (o && !t) return false;
        x->*member = engine::Ref<T>(t);
        return true;
    };
    return f;
}

// An enumeration given by name or by its number, stored in a member or through a setter.
template <class C, class E, class S>
TemplateField Enum(std::string name, std::vector<std::pair<std::string, E>> values, S member)
{
    // Names must match exactly, including case, and numbers must be JSON integers equal to a
    // listed value, so 2.0 is refused. With the tweener eases, both "OutSine" and 3 give the same
    // value. When nothing matches, out is not touched.
    auto lookup = [values](const json& v, E& out) {
        for (const auto& [n, e] : values)
            if ((v.is_string() && v.get_ref<const std::string&>() == n) ||
                (v.is_number_integer() && v.get<int>() == static_cast<int>(e))) {
                out = e;
                return true;
            }
        return false;
    };
    TemplateField f;
    f.name = std::move(name);
    f.kind = Kind::Custom;
    // Produces the list of valid names as help, for example "must be one of Once Loop PingPong (or
    // its number)" for loopStyle.
    f.check = [lookup, values](const json& v, std::string& error) {
        E e{};
        if (lookup(v, e)) return true;
        error = "must be one of";
        for (const auto& [n, value] : values) error += " " + n;
        error += " (or its number)";
        return false;
    };
    // The value is looked up again because apply gets the raw JSON, not the result of check. One
    // that matches nothing leaves the component unchanged.
    f.apply = [lookup, member](Component* c, const json& v) {
        E e{};
        auto* x = dynamic_cast<C*>(c);
        if (!x || !lookup(v, e)) return;
        if constexpr (std::is_member_object_pointer_v<S>) x->*member = e;
        else std::invoke(member, *x, e);
    };
    return f;
}

// Accepts null or an object whose "ref" is text, such as { "ref": "Button" }. A bare "Button" is
// refused; additional keys are ignored.
bool IsReference(const json& v) { return v.is_null() || (v.is_object() && v.contains("ref") && v["ref"].is_string()); }

// Resolves a reference (null stays null) and hands the T to `set`; a reference to something else is logged.
template <class T>
void Defer(Component* c, const json& ref, const std::string& what, std::function<void(T*)> set)
{
    // For null, set is not called at all, so callers must have put the slot into its empty state
    // beforehand.
    if (ref.is_null()) return;
    // The callback owns copies of set and what, so it does not depend on this call still being
    // active. An object of the wrong type is logged and the slot keeps its preset value, whereas a
    // null object is passed on to set.
    TemplateTypes::DeferReference(c, ref, [set, what](Object* o) {
        T* t = o ? Pick<T>(o) : nullptr;
        if (o && !t) engine::Debug::LogError("Template: " + what + " does not name an object of the right type");
        else set(t);
    });
}

bool CheckReferenceList(const json& v, std::string& error)
{
    if (!v.is_array()) {
        error = "must be a list of references";
        return false;
    }
    // An empty list passes, and so do null entries; the first entry of another form rejects the
    // whole list.
    for (const auto& e : v)
        if (!IsReference(e)) {
            error = "must be a list of references { \"ref\": \"path\" }";
            return false;
        }
    return true;
}

// ---------------- the types ----------------

template <class T>
TemplateType Type(std::string name, std::vector<TemplateField> fields)
{
    // Neither lambda captures anything, since T is fixed by the template argument. The recognising
    // one uses dynamic_cast, so it also accepts components of classes derived from T.
    return TemplateType{std::move(name), [](engine::GameObject& go) -> Component* { return go.AddComponent<T>(); },
                        std::move(fields), [](const Component* c) { return dynamic_cast<const T*>(c) != nullptr; }};
}

// Only the key is a parameter: the list written is the _targets member of C, so a class used here
// must have one that can be assigned game objects.
template <class C>
TemplateField ReferenceList(std::string name)
{
    TemplateField f;
    f.name = std::move(name);
    f.kind = Kind::Custom;
    f.check = CheckReferenceList;
    f.apply = [](Component* c, const json& v) {
        auto* x = dynamic_cast<C*>(c);
        if (!x) return;
        // The list gets its full size before any reference is resolved, so every callback can
        // write to its own index whatever the order of arrival. For [ref, null, ref] it has three
        // slots and the middle one stays empty.
        x->_targets.assign(v.size(), {});
        engine::Ref<C> self(x);
        for (size_t i = 0; i < v.size(); ++i)
            Defer<engine::GameObject>(c, v[i], "a target", [self, i](engine::GameObject* go) {
                // The component is fetched again through self and the index is compared with the
                // current size, because either may have changed by the time the callback runs.
                if (C* me = self.get(); me && i < me->_targets.size()) me->_targets[i] = go;
            });
    };
    return f;
}

// "m_listReference": [ { "key": "btn", "gameObject": { "ref": "Button" } }, ... ]
template <class C>
TemplateField ReferencePairs()
{
    TemplateField f;
    f.name = "m_listReference";
    f.kind = Kind::Custom;
    f.check = [](const json& v, std::string& error) {
        if (!v.is_array()) {
            error = "must be a list of { \"key\": text, \"gameObject\": reference }";
            return false;
        }
        // Every pair needs a text key, while "gameObject" may be missing or null. Duplicate keys
        // are not rejected here.
        for (const auto& e : v)
            if (!e.is_object() || !e.contains("key") || !e["key"].is_string() ||
                (e.contains("gameObject") && !IsReference(e["gameObject"]))) {
                error = "must be a list of { \"key\": text, \"gameObject\": reference }";
                return false;
            }
        return true;
    };
    f.apply = [](Component* c, const json& v) {
        auto* x = dynamic_cast<C*>(c);
        if (!x) return;
        // Old pairs are dropped first, so applying the field again replaces the list instead of
        // extending it.
        x->m_listReference.clear();
        engine::Ref<C> self(x);
        for (size_t i = 0; i < v.size(); ++i) {
            // A pair is added even when it names no object, which keeps list index i equal to JSON
            // index i; the callback below relies on that. The key is read without a test, so the
            // value must have passed check.
            x->m_listReference.emplace_back(v[i]["key"].get<std::string>(), nullptr);
            if (!v[i].contains("gameObject")) continue;
            Defer<Object>(c, v[i]["gameObject"], "reference '" + v[i]["key"].get<std::string>() + "'", [self, i](Object* o) {
                C* me = self.get();
                if (!me || i >= me->m_listReference.size()) return;
                me->m_listReference[i].gameObject = o;
                // Runs once more for each object that arrives, so that the component can take it
                // into account. Two pairs whose references both resolve lead to three calls,
                // counting the one at the end of apply.
                me->OnAfterDeserialize();
            });
        }
        x->OnAfterDeserialize();
    };
    return f;
}

// "m_animationItems": [ { "goAnimationTarget": ref, "animations": [ref, ...], "bAutoActiveOnAwake": bool,
//                         "bAutoHideOnComplete": bool, "m_fDelay": s, "m_fDuration": s } or null, ... ]
TemplateField AnimationItems()
{
    using S = Common::GameTools::DOTweenSequenceAnimation;
    TemplateField f;
    f.name = "m_animationItems";
    f.kind = Kind::Custom;
    f.check = [](const json& v, std::string& error) {
        // The message is set up front so that every early return below already carries it; it is
        // cleared once the whole list has passed. A bad "animations" list replaces it with the
        // message of CheckReferenceList.
        error = "must be a list of items { \"goAnimationTarget\", \"animations\", \"bAutoActiveOnAwake\", "
                "\"bAutoHideOnComplete\", \"m_fDelay\", \"m_fDuration\" }";
        if (!v.is_array()) return false;
        for (const auto& e : v) {
            if (e.is_null()) continue;
            if (!e.is_object()) return false;
            for (const auto& [k, x] : e.items()) {
                // All keys are optional, but an unknown one is an error, so a misspelt key is
                // reported instead of being silently ignored. A new item setting must be added
                // both to this chain and to apply.
                const bool ok = k == "goAnimationTarget"    ? IsReference(x)
                                : k == "animations"         ? CheckReferenceList(x, error)
                                : k == "bAutoActiveOnAwake" ? x.is_boolean()
                                : k == "bAutoHideOnComplete" ? x.is_boolean()
                                : k == "m_fDelay" || k == "m_fDuration" ? x.is_number()
                                                                       : false;
                if (!ok) return false;
            }
        }
        error.clear();
        return true;
    };
    f.apply = [](Component* c, const json& v) {
        auto* x = dynamic_cast<S*>(c);
        if (!x) return;
        x->m_animationItems.clear();
        for (const auto& e : v) {
            if (e.is_null()) {
                // Null items are kept as null pointers, so the positions in the list stay those of
                // the JSON.
                x->m_animationItems.push_back(nullptr);
                continue;
            }
            // The callbacks below share ownership of the item, so it stays alive for them even if
            // the component drops its list first.
            auto item = std::make_shared<S::AnimationItem>();
            // Missing settings fall back to false or 0, so an empty item {} is valid and has no
            // target, no animations and no delay.
            item->bAutoActiveOnAwake = e.value("bAutoActiveOnAwake", false);
            item->bAutoHideOnComplete = e.value("bAutoHideOnComplete", false);
            item->m_fDelay = e.value("m_fDelay", 0.0f);
            item->m_fDuration = e.value("m_fDuration", 0.0f);
            if (e.contains("goAnimationTarget"))
                Defer<engine::GameObject>(c, e["goAnimationTarget"], "an item's target",
                                          [item](engine::GameObject* go) { item->goAnimationTarget = go; });
            if (e.contains("animations")) {
                // Sized before the loop, as each callback writes straight to its index; a null
                // entry leaves an empty slot.
                item->animations.assign(e["animations"].size(), {});
                for (size_t i = 0; i < e["animations"].size(); ++i)
                    Defer<tween::TweenAnimation>(c, e["animations"][i], "an item's animation",
                                                 [item, i](tween::TweenAnimation* a) { item->animations[i] = a; });
            }
            x->m_animationItems.push_back(std::move(item));
        }
    };
    return f;
}

} // namespace

// Visible outside this source, unlike the builders above. Each field casts the component to
// Tweener, so the list also works for component types derived from it.
std::vector<TemplateField> TweenerTemplateFields()
{
    using T = GameKit::Tweener;
    using E = GameKit::TweenerEase::EaseType;
    // The position in this table is the enum value: "None" is 0, "OutSine" is 3 and "Punch" is 39.
    // The order must therefore match EaseType, and a name inserted in the middle would shift all
    // those after it.
    static const char* const kEaseNames[] = {
        "None",      "Linear",     "InSine",       "OutSine",     "InOutSine",     "InQuad",       "OutQuad",
        "InOutQuad", "InCubic",    "OutCubic",     "InOutCubic",  "InQuart",       "OutQuart",     "InOutQuart",
        "InQuint",   "OutQuint",   "InOutQuint",   "InExpo",      "OutExpo",       "InOutExpo",    "InCirc",
        "OutCirc",   "InOutCirc",  "InElastic",    "OutElastic",  "InOutElastic",  "InBack",       "OutBack",
        "InOutBack", "InBounce",   "OutBounce",    "InOutBounce", "Flash",         "InFlash",      "OutFlash",
        "InOutFlash", "INTERNAL_Zero", "INTERNAL_Custom", "Spring", "Punch"};
    std::vector<std::pair<std::string, E>> eases;
    for (int i = 0; i < static_cast<int>(std::size(kEaseNames)); ++i) eases.emplace_back(kEaseNames[i], static_cast<E>(i));
    // Enum needs its types spelled out, because the compiler can deduce neither the class nor the
    // enumeration from a nested braced list.
    return {
        Enum<T, GameKit::LoopStyle>("loopStyle",
                                    {{"Once", GameKit::LoopStyle::Once},
                                     {"Loop", GameKit::LoopStyle::Loop},
                                     {"PingPong", GameKit::LoopStyle::PingPong}},
                                    &T::loopStyle),
        Enum<T, E>("easeType", eases, &T::easeType),
        Field("duration", &T::duration),
        Field("delay", &T::delay),
        Field("ignoreTimeScale", &T::ignoreTimeScale),
        Field("useEnable", &T::useEnable),
        Field("useFixedUpdate", &T::useFixedUpdate),
    };
}

void RegisterTemplateTypes()
{
    // Makes repeated calls harmless: the flag is set before the first registration, and later
    // calls return without registering anything twice.
    static bool done = false;
    if (done) return;
    done = true;
    using namespace Common::GameTools;
    using GameKit::Delay;
    using engine::GameObject;

    // These settings go through the setters of Delay, so whatever a setter does besides storing
    // the value also happens when a template is applied.
    TemplateTypes::Register(Type<Delay>(
        "Delay", {Enum<Delay, Delay::DelayType>("delayType", {{"DelayShow", Delay::DelayType::DelayShow}, {"DelayHide", Delay::DelayType::DelayHide}},
                                                &Delay::setDelayType),
                  Field<Delay, int>("iterations", &Delay::setIterations),
                  Field<Delay, float>("delayTime", &Delay::setDelayTime),
                  Field<Delay, bool>("ignoreDelayManager", &Delay::setIgnoreDelayManager),
                  Field<Delay, bool>("useEnable", &Delay::setUseEnable)}));
    // An empty field list still lets templates add the component; it just offers no settings of
    // its own.
    TemplateTypes::Register(Type<GameKit::DelayManager>("DelayManager", {}));
    TemplateTypes::Register(Type<DelayRQMB>(
        "DelayRQMB", {Enum<DelayRQMB, DelayRQMB::DelayType>("m_DelayType",
                                                            {{"DelayShow", DelayRQMB::DelayType::DelayShow},
                                                             {"DelayHide", DelayRQMB::DelayType::DelayHide}},
                                                            &DelayRQMB::m_DelayType),
                      Field("m_iIterations", &DelayRQMB::m_iIterations), Field("m_fDelayTime", &DelayRQMB::m_fDelayTime)}));
    // Because of Pick, destroyParticle may name the game object itself or one of its components,
    // which then stands for its game object.
    TemplateTypes::Register(Type<ParticleDestroyer>(
        "ParticleDestroyer", {Field("delayTime", &ParticleDestroyer::delayTime), Field("notifyTime", &ParticleDestroyer::notifyTime),
                              Reference("destroyParticle", "GameObject", &ParticleDestroyer::destroyParticle)}));
    TemplateTypes::Register(Type<VelmoCommon::AutoDestroy>("AutoDestroy", {Field("fLife", &VelmoCommon::AutoDestroy::fLife)}));
    TemplateTypes::Register(Type<VelmoCommon::AutoDisappear>("AutoDisappear", {Field("fLife", &VelmoCommon::AutoDisappear::fLife)}));

    using P = CustomTweenCurve;
    // No kinds are written here: each follows from the declared type of the member. A type that
    // KindOf does not know stops the build.
    TemplateTypes::Register(Type<P>(
        "CustomTweenCurve", {Field("iType", &P::iType), Field("iPosType", &P::iPosType), Field("pBegin", &P::pBegin),
                             Field("pC1", &P::pC1), Field("pC2", &P::pC2), Field("pEnd", &P::pEnd),
                             Field("fDuration", &P::fDuration), Field("m_fDelay", &P::m_fDelay), Field("pEase", &P::pEase),
                             Field("fBeginScale", &P::fBeginScale), Field("fEndScale", &P::fEndScale),
                             Field("bKillComplete", &P::bKillComplete)}));
    using Q = DOTweenSequenceAnimation;
    // AnimationItems takes no arguments, as it is tied to this class; the other settings are plain
    // members.
    TemplateTypes::Register(Type<Q>(
        "DOTweenSequenceAnimation", {Field("m_fDelay", &Q::m_fDelay), Field("m_fInterval", &Q::m_fInterval),
                                     Field("m_iLoop", &Q::m_iLoop), Field("m_fLoopInterval", &Q::m_fLoopInterval),
                                     Field("bAutoPlay", &Q::bAutoPlay), AnimationItems()}));

    // The text is the key looked for in templates and the compiler does not compare it with the
    // member name. Renaming a member leaves templates working only if the text stays as it is.
    TemplateTypes::Register(Type<CoinFly>(
        "CoinFly", {Reference("fromObj", "GameObject", &CoinFly::fromObj), Reference("toObj", "GameObject", &CoinFly::toObj),
                    Reference("flyObj", "GameObject", &CoinFly::flyObj), Field("amount", &CoinFly::amount),
                    Field("speed", &CoinFly::speed), Field("speedOffset", &CoinFly::speedOffset),
                    Field("rotateSpeed", &CoinFly::rotateSpeed), Field("spreadAngle", &CoinFly::spreadAngle),
                    Field("timeInteval", &CoinFly::timeInteval), Field("timeOffset", &CoinFly::timeOffset),
                    Field("decelerator", &CoinFly::decelerator), Field("speedThreashold", &CoinFly::speedThreashold),
                    Field("accelerator", &CoinFly::accelerator), Field("midPos", &CoinFly::midPos),
                    Field("duration", &CoinFly::duration), Field("ignoreDist", &CoinFly::ignoreDist)}));
    using S = TweenToTargetScrip;
    TemplateTypes::Register(Type<S>(
        "TweenToTargetScrip", {Field("slerpCenter", &S::slerpCenter), Reference("goTarget", "GameObject", &S::goTarget),
                               Field("targetOffPos", &S::targetOffPos), Field("targetPos", &S::targetPos),
                               Field("bLookForward", &S::bLookForward), Field("v3ForwardRotaCtr", &S::v3ForwardRotaCtr),
                               Field("fDuration", &S::fDuration), Field("fMoveSpeed", &S::fMoveSpeed),
                               Field("fTriggerDis", &S::fTriggerDis)}));
    using F = TweenToTargetEffect;
    // targetTrans wants a Transform, so a reference to a game object is turned into that object's
    // transform.
    TemplateTypes::Register(Type<F>(
        "TweenToTargetEffect", {Field("slerpCenter", &F::slerpCenter), Reference("targetTrans", "Transform", &F::targetTrans),
                                Field("off", &F::off), Field("from", &F::from), Field("to", &F::to), Field("delay", &F::delay),
                                Field("duration", &F::duration), Field("addSpeed", &F::addSpeed),
                                Field("initSpeed", &F::initSpeed), Field("maxSpeed", &F::maxSpeed),
                                Field("triggerDis", &F::triggerDis)}));
    using TE = TweenEffect::Type_TweenEffect;
    TemplateTypes::Register(Type<TweenEffect>(
        "TweenEffect", {Enum<TweenEffect, TE>("type_TweenEff",
                                              {{"T_No", TE::T_No},
                                               {"T_Rotate_LeftRight", TE::T_Rotate_LeftRight},
                                               {"T_Jelly", TE::T_Jelly},
                                               {"T_Shake", TE::T_Shake},
                                               {"T_Punch", TE::T_Punch},
                                               {"T_Move_LeftRight", TE::T_Move_LeftRight},
                                               {"T_Move_UpDown", TE::T_Move_UpDown},
                                               {"T_Twinkle", TE::T_Twinkle}},
                                              &TweenEffect::type_TweenEff),
                        Field("distanceMove", &TweenEffect::distanceMove), Field("timeMove", &TweenEffect::timeMove)}));
    TemplateTypes::Register(Type<HoldWorldPos>(
        "HoldWorldPos", {Field("m_bHoldPos", &HoldWorldPos::m_bHoldPos), Field("m_bHoldRotation", &HoldWorldPos::m_bHoldRotation),
                         Field("m_bRuning", &HoldWorldPos::m_bRuning)}));

    // A camera can be named directly or through the game object that holds it; in the second case
    // Pick finds it with GetComponent.
    TemplateTypes::Register(Type<RaycastHitHelp>(
        "RaycastHitHelp", {Reference("m_activeCamera", "Camera", &RaycastHitHelp::m_activeCamera),
                           Field("m_bOpen", &RaycastHitHelp::m_bOpen)}));
    TemplateTypes::Register(Type<ClickObject>(
        "ClickObject", {Reference("activeCamera", "Camera", &ClickObject::activeCamera),
                        Field("m_bClickEnable", &ClickObject::m_bClickEnable)}));
    TemplateTypes::Register(Type<Obstacle2transparente>("Obstacle2transparente", {ReferenceList<Obstacle2transparente>("_targets")}));
    TemplateTypes::Register(Type<AutoAdapter>("AutoAdapter", {}));
    TemplateTypes::Register(Type<AutoRectAdapter>("AutoRectAdapter", {}));
    using A = VelmoCommon::AdaptiveUtil;
    TemplateTypes::Register(Type<A>(
        "AdaptiveUtil", {Reference("m_camera", "Camera", &A::m_camera), Field("m_fOrthographicSize", &A::m_fOrthographicSize),
                         Field("m_fOrthographicAspect", &A::m_fOrthographicAspect)}));

    // Two distinct classes share the name ReferenceCollector, so this one is registered with its
    // namespace in the name. Templates choose between them by that text, and both take the same
    // m_listReference pairs.
    TemplateTypes::Register(Type<GameKit::ReferenceCollector>("GameKit.ReferenceCollector", {ReferencePairs<GameKit::ReferenceCollector>()}));
    // The leading :: selects the class of the global namespace.
    TemplateTypes::Register(Type<::ReferenceCollector>("ReferenceCollector", {ReferencePairs<::ReferenceCollector>()}));
    TemplateTypes::Register(Type<GameKit::LanguageSwitchBehaviour>("LanguageSwitchBehaviour", {}));
    using GameBase::GameTools::AniSpeedControl;
    using GameBase::GameTools::FollowTarget;
    TemplateTypes::Register(Type<AniSpeedControl>("AniSpeedControl", {Field("m_fAniSetSpeed", &AniSpeedControl::m_fAniSetSpeed)}));
    // offV3 is a vector and so needs a three-number array, while target accepts a transform or its
    // game object.
    TemplateTypes::Register(Type<FollowTarget>(
        "FollowTarget", {Reference("target", "Transform", &FollowTarget::target), Field("offV3", &FollowTarget::offV3)}));
    TemplateTypes::Register(Type<GameBase::GameTools::HideSplash>("HideSplash", {}));
}

} // namespace toolkit
