// Delays, picking, the script helpers and the reference tables.
#include "platform/engine/animation.h"
#include "platform/engine/camera.h"
#include "platform/engine/gameobject.h"
#include "platform/engine/particles/particle_system.h"
#include "platform/engine/transform.h"
#include "platform/engine/ui/canvas.h"
#include "platform/engine/ui/text.h"
#include "platform/lua/bind_engine.h"
#include "toolkit/gamebase/game_tools.h"
#include "toolkit/gamebase/helpers.h"
#include "toolkit/gamekit/delay.h"
#include "toolkit/gamekit/reference_collector.h"
#include "toolkit/gametools/delays.h"
#include "toolkit/gametools/picking.h"
#include "toolkit/lua/bind_internal.h"

namespace toolkit::bind {

namespace {

using engine::GameObject;
using engine::Transform;

void BindDelays()
{
    using GameKit::Delay;
    // Both enums are spelled out value by value, so a new DelayType or DelayState needs its own
    // entry here before scripts can name it.
    lua::Enum<Delay::DelayType>("GameKit.Delay.DelayType",
                                {{"DelayShow", Delay::DelayType::DelayShow}, {"DelayHide", Delay::DelayType::DelayHide}});
    lua::Enum<Delay::DelayState>("GameKit.Delay.DelayState", {{"None", Delay::DelayState::None},
                                                              {"Start", Delay::DelayState::Start},
                                                              {"Delaying", Delay::DelayState::Delaying},
                                                              {"End", Delay::DelayState::End}});
    // The properties pair a getter with a setter, so a script assignment such as delayTime = 2
    // calls setDelayTime(2) and does not write a member directly. CancelDelay is bound in two
    // forms; the one without an argument leaves the choice of complete to CancelDelay itself.
    lua::Class<Delay>("GameKit.Delay")
        .Base<engine::ScriptBehaviour>()
        .Property("delayType", &Delay::delayType, &Delay::setDelayType)
        .Property("iterations", &Delay::iterations, &Delay::setIterations)
        .Property("delayTime", &Delay::delayTime, &Delay::setDelayTime)
        .Property("ignoreDelayManager", &Delay::ignoreDelayManager, &Delay::setIgnoreDelayManager)
        .Property("delayManager", &Delay::delayManager, &Delay::setDelayManager)
        .Method("OnDelayManagerEnable", &Delay::OnDelayManagerEnable)
        .Method("OnDelayManagerDisable", &Delay::OnDelayManagerDisable)
        .Method("CancelDelay", [](Delay& d) { d.CancelDelay(); })
        .Method("CancelDelay", [](Delay& d, bool complete) { d.CancelDelay(complete); })
        .Method("SetActive", &Delay::SetActive)
        .Method("ResetDelay", &Delay::ResetDelay)
        .Method("SetStartActive", &Delay::SetStartActive)
        .Method("SetEndActive", &Delay::SetEndActive);
    lua::RegisterComponentFactory<Delay>();

    using Common::GameTools::DelayDo;
    // DelayDo is reached through static functions only, and no component factory is registered for
    // it, unlike Delay above.
    lua::Class<DelayDo>("Common.GameTools.DelayDo")
        .Base<engine::ScriptBehaviour>()
        .Static("CheckInit", &DelayDo::CheckInit)
        .Static("DelayDoSetActive", &DelayDo::DelayDoSetActive)
        .Static("CancleDelayDo", &DelayDo::CancleDelayDo)
        .Static("CancleAllDelayDo", &DelayDo::CancleAllDelayDo);
}

void BindGameTools()
{
    using GameBase::GameTools::GameTools;
    // Scripts call these on the class, without an instance. PlayParticleSystems is overloaded for
    // a Transform and a GameObject; each static_cast selects one overload, since the bare address
    // would be ambiguous, and both share one script name. FindChild is wrapped so that scripts
    // pass exactly a parent and a name.
    lua::Class<GameTools>("GameBase.GameTools.GameTools")
        .Static("IsContrastX", &GameTools::IsContrastX)
        .Static("IsCircleIntersectRectangle", &GameTools::IsCircleIntersectRectangle)
        .Static("DistanceBetweenTwoPoints", &GameTools::DistanceBetweenTwoPoints)
        .Static("DistanceFromPointToLine", &GameTools::DistanceFromPointToLine)
        .Static("FindChild", [](Transform* parent, const std::string& name) { return GameTools::FindChild(parent, name); })
        .Static("GetUAnglePos", &GameTools::GetUAnglePos)
        .Static("GetActParticleSystems", &GameTools::GetActParticleSystems)
        .Static("GetLoopParticleSystems", &GameTools::GetLoopParticleSystems)
        .Static("PlayParticleSystems", static_cast<void (*)(Transform*, bool)>(&GameTools::PlayParticleSystems))
        .Static("PlayParticleSystems", static_cast<void (*)(GameObject*, bool)>(&GameTools::PlayParticleSystems))
        .Static("SetObjectParticleEuler", &GameTools::SetObjectParticleEuler)
        .Static("GetPositionAngle", &GameTools::GetPositionAngle)
        .Static("IsInView", &GameTools::IsInView)
        .Static("SetAnimEnabled", &GameTools::SetAnimEnabled)
        .Static("DistanceTrans", &GameTools::DistanceTrans)
        .Static("DistanceLocal", &GameTools::DistanceLocal)
        .Static("DistanceTransPos", &GameTools::DistanceTransPos)
        .Static("DistanceTransFloats", &GameTools::DistanceTransFloats)
        .Static("ScaleShurikenSystems", &GameTools::ScaleShurikenSystems)
        .Static("FindCanvas", &GameTools::FindCanvas)
        .Static("GetCharacterWidthInText", &GameTools::GetCharacterWidthInText)
        .Static("GetNoneRichText", &GameTools::GetNoneRichText);

    using GameBase::GameTools::HideSplash;
    // Hide is static, so a script can call it without first finding the HideSplash component.
    lua::Class<HideSplash>("GameBase.GameTools.HideSplash").Base<engine::ScriptBehaviour>().Static("Hide", &HideSplash::Hide);
    lua::RegisterComponentFactory<HideSplash>();

    using GameBase::GameTools::FollowTarget;
    // The handle is named, not chained to the end, because RefField has to receive it as an
    // lvalue.
    lua::Class<FollowTarget> f("GameBase.GameTools.FollowTarget");
    f.Base<engine::ScriptBehaviour>().Field("offV3", &FollowTarget::offV3);
    RefField(f, "target", &FollowTarget::target);
    lua::RegisterComponentFactory<FollowTarget>();
}

// The component of a type given by the script on the stored scene object; null otherwise.
engine::Component* ComponentOfType(engine::Object* stored, const lua::TypeArg& type)
{
    // The table can hold any engine object, not just scene objects. A null entry or an object of
    // another kind fails the cast and ends in null at the next check.
    auto* go = dynamic_cast<GameObject*>(stored);
    // Without a class, or without a cast function on it, there is nothing to test the components
    // against, so the answer is null and not an arbitrary component.
    if (!go || !type.cls || !type.cls->cast) return nullptr;
    // The first match in component order wins: with components A, B, B, a request for B returns
    // the second entry and the third is never looked at. Components whose control block no longer
    // points to an object are skipped. The cast serves only as a test; the pointer returned is the
    // component's own, not the result of the cast.
    for (const auto& c : go->components())
        if (c->control()->object && type.cls->cast(c.get())) return c.get();
    return nullptr;
}

void BindReferenceCollector()
{
    using GameKit::ReferenceCollector;
    using GameKit::ReferenceCollectorData;
    // An entry can be made empty and filled in later, or made from a key and an object at once.
    // Despite its name, gameObject accepts any engine::Object, which is why ComponentOfType has to
    // check what it was given.
    lua::Class<ReferenceCollectorData>("GameKit.ReferenceCollectorData")
        .Factory([] { return ReferenceCollectorData(); })
        .Factory([](const std::string& key, engine::Object* o) { return ReferenceCollectorData(key, o); })
        .Field("key", &ReferenceCollectorData::key)
        .Property(
            "gameObject", [](ReferenceCollectorData& d) { return d.gameObject.get(); },
            [](ReferenceCollectorData& d, engine::Object* o) { d.gameObject = o; });

    using RC = ReferenceCollector;
    // Reading m_listReference returns a copy of the list, so adding an entry to the result leaves
    // the component as it was until the list is assigned back. The setter replaces the whole list
    // and calls nothing else. Get accepts a type argument but ignores it, and so returns the same
    // as GetObject; GetComponent is the one that uses the type. FindChild is bound as a method, so
    // scripts need a collector to call it on, though the collector plays no part in the search.
    lua::Class<RC>("GameKit.ReferenceCollector")
        .Base<engine::ScriptBehaviour>()
        .Property(
            "m_listReference", [](RC& r) { return r.m_listReference; },
            [](RC& r, const std::vector<ReferenceCollectorData>& list) { r.m_listReference = list; })
        // The type is not checked: the stored object whatever it is.
        .Method("Get", [](RC& r, const std::string& key, const lua::TypeArg&) { return r.GetObject(key); })
        .Method("GetComponent",
                [](RC& r, const std::string& key, const lua::TypeArg& type) { return ComponentOfType(r.GetObject(key), type); })
        .Method("GetObject", [](RC& r, const std::string& key) { return r.GetObject(key); })
        .Method("HasReference", [](RC& r, const std::string& key) { return r.HasReference(key); })
        .Method("HasObject", [](RC& r, const std::string& key) { return r.HasObject(key); })
        .Method("SortReference", [](RC& r) { r.SortReference(); })
        .Method("OnBeforeSerialize", [](RC& r) { r.OnBeforeSerialize(); })
        .Method("OnAfterDeserialize", [](RC& r) { r.OnAfterDeserialize(); })
        .Method("FindChild", [](RC&, Transform* parent, const std::string& name) { return RC::FindChild(parent, name); });
    lua::RegisterComponentFactory<RC>();
}

void BindPicking()
{
    using namespace Common::GameTools;
    lua::Class<RaycastHitHelp> r("Common.GameTools.RaycastHitHelp");
    r.Base<engine::ScriptBehaviour>().Field("m_bOpen", &RaycastHitHelp::m_bOpen);
    RefField(r, "m_activeCamera", &RaycastHitHelp::m_activeCamera);
    // AddRaycastHitLis and the mask and open calls work on one RaycastHitHelp, while Hit is static
    // and takes its camera as an argument, so it does not use m_activeCamera of an instance.
    r.Method("AddRaycastHitLis", &RaycastHitHelp::AddRaycastHitLis)
        .Method("OpenLayerMask", &RaycastHitHelp::OpenLayerMask)
        .Method("CloseLayerMask", &RaycastHitHelp::CloseLayerMask)
        .Method("OpenRaycastHit", &RaycastHitHelp::OpenRaycastHit)
        .Method("Clean", &RaycastHitHelp::Clean)
        // The point and whether the ray hit (an out parameter becomes a second result).
        .Static("Hit", [](const engine::Vector3& screenPosition, engine::Camera* camera, float maxDistance) {
            // Hit reports through a reference parameter, which a script cannot pass, so a local
            // stands in for it. It starts as false to have a defined value before the call.
            bool hit = false;
            const engine::Vector3 point = RaycastHitHelp::Hit(screenPosition, camera, maxDistance, hit);
            // Scripts get the point first and the flag second, and should test the flag before
            // using the point.
            return std::make_tuple(point, hit);
        });
    lua::RegisterComponentFactory<RaycastHitHelp>();

    lua::Class<ClickObject> c("Common.GameTools.ClickObject");
    c.Base<engine::ScriptBehaviour>().Field("m_bClickEnable", &ClickObject::m_bClickEnable);
    RefField(c, "activeCamera", &ClickObject::activeCamera);
    lua::RegisterComponentFactory<ClickObject>();

    // The references are converted on the way in and out, so scripts see a list of objects.
    // Objects keeps a place for a target that is gone: of three targets with the second destroyed,
    // the result still has three entries, the second null. The list read is a new one, so a change
    // to it counts only once it is assigned back, which replaces all targets.
    lua::Class<Obstacle2transparente>("Common.GameTools.Obstacle2transparente")
        .Base<engine::ScriptBehaviour>()
        .Property(
            "_targets", [](Obstacle2transparente& o) { return Objects(o._targets); },
            [](Obstacle2transparente& o, const std::vector<GameObject*>& targets) { o._targets = Refs(targets); });
    lua::RegisterComponentFactory<Obstacle2transparente>();
}

} // namespace

// The four groups do not refer to one another's classes, but they name engine::ScriptBehaviour as
// a base, and BindLua runs the engine's bindings before them. Like the other bind functions, this
// one relies on BindLua to call it once.
void BindHelpers()
{
    BindDelays();
    BindPicking();
    BindGameTools();
    BindReferenceCollector();
}

} // namespace toolkit::bind
