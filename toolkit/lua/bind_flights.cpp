// Coin flights, flights to targets and idle motions.
#include "platform/engine/gameobject.h"
#include "platform/engine/transform.h"
#include "platform/lua/bind_engine.h"
#include "toolkit/gametools/coin_fly.h"
#include "toolkit/gametools/tween_effect.h"
#include "toolkit/gametools/tween_to_target.h"
#include "toolkit/lua/bind_internal.h"

namespace toolkit::bind {

namespace {

using namespace Common::GameTools;
using engine::GameObject;
using engine::Vector3;

// The strings are the names scripts use, spellings such as timeInteval and speedThreashold
// included. Renaming one here still builds but breaks the scripts that refer to it, so the C++
// member and its script name have to be changed with that in mind.
void BindCoinFly()
{
    // The handle needs a name because RefField is a free function that takes it by non-const
    // reference and returns nothing, so it cannot be a link in the Field and Method chain.
    lua::Class<CoinFly> c("Common.GameTools.CoinFly");
    c.Base<engine::ScriptBehaviour>();
    RefField(c, "fromObj", &CoinFly::fromObj);
    RefField(c, "toObj", &CoinFly::toObj);
    RefField(c, "flyObj", &CoinFly::flyObj);
    c.Field("amount", &CoinFly::amount)
        .Field("speed", &CoinFly::speed)
        .Field("speedOffset", &CoinFly::speedOffset)
        .Field("rotateSpeed", &CoinFly::rotateSpeed)
        .Field("spreadAngle", &CoinFly::spreadAngle)
        .Field("timeInteval", &CoinFly::timeInteval)
        .Field("timeOffset", &CoinFly::timeOffset)
        .Field("decelerator", &CoinFly::decelerator)
        .Field("speedThreashold", &CoinFly::speedThreashold)
        .Field("accelerator", &CoinFly::accelerator)
        .Field("midPos", &CoinFly::midPos)
        .Field("duration", &CoinFly::duration)
        .Field("onAllFinish", &CoinFly::onAllFinish)
        .Field("onOneFinish", &CoinFly::onOneFinish)
        .Field("finishCount", &CoinFly::finishCount)
        .Field("ignoreDist", &CoinFly::ignoreDist)
        .Method("Emit", &CoinFly::Emit)
        .Method("setPos", &CoinFly::setPos);
    lua::RegisterComponentFactory<CoinFly>();
}

void BindTweenToTargetScrip()
{
    using T = TweenToTargetScrip;
    lua::Class<T> c("Common.GameTools.TweenToTargetScrip");
    c.Base<engine::ScriptBehaviour>().Field("slerpCenter", &T::slerpCenter);
    // goTarget takes a GameObject, whereas targetTrans of TweenToTargetEffect takes a Transform;
    // scripts cannot swap one for the other.
    RefField(c, "goTarget", &T::goTarget);
    // Two durations are visible to scripts: fDuration is the writable request, while duration runs
    // the getter for m_fDurationAll and has no setter. BeginTween is overloaded, so its bare
    // address would be ambiguous; the lambdas pick each form, and the one without an argument
    // starts with a delay of 0.
    c.Field("targetOffPos", &T::targetOffPos)
        .Field("targetPos", &T::targetPos)
        .Field("bLookForward", &T::bLookForward)
        .Field("v3ForwardRotaCtr", &T::v3ForwardRotaCtr)
        .Field("fDuration", &T::fDuration)
        .Field("fMoveSpeed", &T::fMoveSpeed)
        .Field("fTriggerDis", &T::fTriggerDis)
        .Field("m_v3Forward", &T::m_v3Forward)
        .Field("m_fMoveDisUpdata", &T::m_fMoveDisUpdata)
        .Property("duration", &T::duration)
        .Method("GetForward", &T::GetForward)
        .Method("ResetTween", &T::ResetTween)
        .Method("BeginTween", [](T& t) { t.BeginTween(); })
        .Method("BeginTween", [](T& t, float delay) { t.BeginTween(delay); })
        .Method("StopTween", &T::StopTween)
        .Method("UpdatePosition", &T::UpdatePosition)
        .Method("GetPosition", &T::GetPosition)
        .Method("SetForwardRotation", &T::SetForwardRotation)
        .Method("SetOnTweenEvent", &T::SetOnTweenEvent)
        .Static("GetDurationByVelocity", &T::GetDurationByVelocity);
    lua::RegisterComponentFactory<T>();
}

// Unlike TweenToTargetScrip, whose callbacks are named functions of a script table, this class
// takes the functions themselves, converted to the Finish type.
void BindTweenToTargetEffect()
{
    using T = TweenToTargetEffect;
    using Finish = T::OnTweenPositionFinish;
    lua::Class<T> c("Common.GameTools.TweenToTargetEffect");
    c.Base<engine::ScriptBehaviour>().Field("slerpCenter", &T::slerpCenter);
    RefField(c, "targetTrans", &T::targetTrans);
    // amountPerDelta is a function bound as a property, so each read runs it. Reading
    // onTweenFinish or onTweenTrigger yields only true or false; a script that wants to put an
    // earlier callback back has to keep the function itself. Assigning replaces the previous
    // callback, and the setter moves its by-value argument in to spare a second copy.
    c.Field("off", &T::off)
        .Field("from", &T::from)
        .Field("to", &T::to)
        .Field("delay", &T::delay)
        .Field("duration", &T::duration)
        .Field("addSpeed", &T::addSpeed)
        .Field("initSpeed", &T::initSpeed)
        .Field("maxSpeed", &T::maxSpeed)
        .Field("finishParam", &T::finishParam)
        .Field("triggerDis", &T::triggerDis)
        // Delegates take a script function; reading one tells whether it is set.
        .Property(
            "onTweenFinish", [](T& t) { return static_cast<bool>(t.onTweenFinish); },
            [](T& t, Finish f) { t.onTweenFinish = std::move(f); })
        .Property(
            "onTweenTrigger", [](T& t) { return static_cast<bool>(t.onTweenTrigger); },
            [](T& t, Finish f) { t.onTweenTrigger = std::move(f); })
        .Property("amountPerDelta", &T::amountPerDelta)
        .Method("ResetToBeginning", &T::ResetToBeginning)
        .Method("Sample", &T::Sample)
        .Static("CompareDistance", &T::CompareDistance)
        .Method("setTarget", &T::setTarget)
        .Method("setDuration", &T::setDuration)
        .Static("SetOnTweenPosFinish", &T::SetOnTweenPosFinish)
        .Static("SetOnTweenTargetFinish", &T::SetOnTweenTargetFinish);
    lua::RegisterComponentFactory<T>();
}

void BindTweenEffect()
{
    using E = TweenEffect::Type_TweenEffect;
    // The names are listed by hand: a value added to Type_TweenEffect has no script name until it
    // gets an entry here as well.
    lua::Enum<E>("Common.GameTools.TweenEffect.Type_TweenEffect",
                 {{"T_No", E::T_No},
                  {"T_Rotate_LeftRight", E::T_Rotate_LeftRight},
                  {"T_Jelly", E::T_Jelly},
                  {"T_Shake", E::T_Shake},
                  {"T_Punch", E::T_Punch},
                  {"T_Move_LeftRight", E::T_Move_LeftRight},
                  {"T_Move_UpDown", E::T_Move_UpDown},
                  {"T_Twinkle", E::T_Twinkle}});
    lua::Class<TweenEffect>("Common.GameTools.TweenEffect")
        .Base<engine::ScriptBehaviour>()
        .Field("type_TweenEff", &TweenEffect::type_TweenEff)
        .Field("distanceMove", &TweenEffect::distanceMove)
        .Field("timeMove", &TweenEffect::timeMove)
        .Method("KillTweenEff", &TweenEffect::KillTweenEff)
        .Static("DOShakeScale", &TweenEffect::DOShakeScale);
    lua::RegisterComponentFactory<TweenEffect>();

    // HoldWorldPos also binds Update, which the other classes registered here do not, so a script
    // can run a step itself.
    lua::Class<HoldWorldPos>("Common.GameTools.HoldWorldPos")
        .Base<engine::ScriptBehaviour>()
        .Field("m_bHoldPos", &HoldWorldPos::m_bHoldPos)
        .Field("m_bHoldRotation", &HoldWorldPos::m_bHoldRotation)
        .Field("m_bRuning", &HoldWorldPos::m_bRuning)
        .Method("StartHold", &HoldWorldPos::StartHold)
        .Method("StopHold", &HoldWorldPos::StopHold)
        .Method("Update", &HoldWorldPos::Update);
    lua::RegisterComponentFactory<HoldWorldPos>();
}

} // namespace

// This is the one function here with external linkage, as BindLua calls it through
// bind_internal.h. It has no guard against a second run; the flag in BindLua makes sure that it
// runs once.
void BindFlights()
{
    BindCoinFly();
    BindTweenToTargetScrip();
    BindTweenToTargetEffect();
    BindTweenEffect();
}

} // namespace toolkit::bind
