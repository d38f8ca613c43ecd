// The animator, its controller, clips and state information under CS.Engine.
#include "platform/engine/animator.h"
#include "platform/lua/bind_engine_internal.h"
#include "platform/lua/bind_render.h"

namespace lua::renderbind {

using namespace engine;
using enginebind::Int;

namespace {

// The controller an animator holds, shared by every animator given it.
struct ControllerRef {
    // Held as a shared_ptr, so the controller stays alive while a script keeps this reference,
    // even after the animator has been given another controller or destroyed.
    std::shared_ptr<RuntimeAnimatorController> controller;
    RuntimeAnimatorController& get() const
    {
        // The name and animationClips properties both go through here, so an empty reference
        // raises an exception instead of dereferencing null.
        if (!controller) throw std::runtime_error("the animator has no controller");
        return *controller;
    }
};

// Gives AddClip, AddState and AddParameter a controller to write to, creating one on first use.
// Code that only reads, such as GetClipNames and the runtimeAnimatorController getter, tests the
// pointer itself, so asking an animator about its controller does not create one.
RuntimeAnimatorController& controllerOf(Animator& a)
{
    // A new controller belongs to this animator alone until it is shared. If the animator already
    // holds a shared one, that one is returned, and whatever is added to it is seen by every
    // animator holding it.
    if (!a.runtimeAnimatorController) a.runtimeAnimatorController = std::make_shared<RuntimeAnimatorController>();
    return *a.runtimeAnimatorController;
}

} // namespace

void RegisterAnimator()
{
    lua::Class<AnimationEvent>("Engine.AnimationEvent")
        .Constructor<>()
        .Field("time", &AnimationEvent::time)
        .Field("functionName", &AnimationEvent::functionName)
        .Field("stringParameter", &AnimationEvent::stringParameter)
        .Field("floatParameter", &AnimationEvent::floatParameter)
        .Field("intParameter", &AnimationEvent::intParameter);
    // Clips are made through AnimationClip::Create with length 0, so a script assigns the length
    // afterwards. Assigning length or events runs the engine's setter rather than writing a
    // member. isLooping is bound with a getter alone; the animator's AddClip takes the loop flag
    // as an argument.
    lua::Class<AnimationClip>("Engine.AnimationClip")
        .Base<Object>()
        .Factory([] { return AnimationClip::Create("", 0.0f); })
        .Property("length", &AnimationClip::length, &AnimationClip::setLength)
        .Property("isLooping", &AnimationClip::isLooping)
        .Field("frameRate", &AnimationClip::frameRate)
        .Property("events", &AnimationClip::events, &AnimationClip::setEvents)
        .Method("AddEvent", [](AnimationClip& c, const AnimationEvent& e) { c.AddEvent(e); });

    lua::Enum<AnimatorControllerParameterType>("Engine.AnimatorControllerParameterType",
                                               {{"Float", AnimatorControllerParameterType::Float},
                                                {"Int", AnimatorControllerParameterType::Int},
                                                {"Bool", AnimatorControllerParameterType::Bool},
                                                {"Trigger", AnimatorControllerParameterType::Trigger}});
    // nameHash has a getter but no setter, so a script describes a parameter by its name, type and
    // defaults, then passes the object to Animator.AddParameter.
    lua::Class<AnimatorControllerParameter>("Engine.AnimatorControllerParameter")
        .Constructor<>()
        .Field("name", &AnimatorControllerParameter::name)
        .Field("type", &AnimatorControllerParameter::type)
        .Field("defaultFloat", &AnimatorControllerParameter::defaultFloat)
        .Field("defaultInt", &AnimatorControllerParameter::defaultInt)
        .Field("defaultBool", &AnimatorControllerParameter::defaultBool)
        .Property("nameHash", &AnimatorControllerParameter::nameHash);
    // Scripts receive the ControllerRef wrapper under this name, not the controller itself, which
    // is what gives them shared ownership. Both properties are read-only; clips, states and
    // parameters are added through the Animator's methods.
    lua::Class<ControllerRef>("Engine.RuntimeAnimatorController")
        .Property("name", [](ControllerRef& c) { return c.get().name; })
        .Property("animationClips", [](ControllerRef& c) {
            // Unwraps the stored handles to plain pointers and skips null ones, so positions can
            // shift: entries walk, null, run come back as a list of two, with run second.
            std::vector<AnimationClip*> out;
            for (const auto& clip : c.get().animationClips)
                if (AnimationClip* p = clip.get()) out.push_back(p);
            return out;
        });
    // State information is a result to read, so nothing here can be assigned. IsName and IsTag
    // take the plain text, which spares a script from hashing it before comparing.
    lua::Class<AnimatorStateInfo>("Engine.AnimatorStateInfo")
        .ReadOnlyField("shortNameHash", &AnimatorStateInfo::shortNameHash)
        .ReadOnlyField("fullPathHash", &AnimatorStateInfo::fullPathHash)
        .Property("nameHash", &AnimatorStateInfo::nameHash)
        .ReadOnlyField("normalizedTime", &AnimatorStateInfo::normalizedTime)
        .ReadOnlyField("length", &AnimatorStateInfo::length)
        .ReadOnlyField("speed", &AnimatorStateInfo::speed)
        .ReadOnlyField("speedMultiplier", &AnimatorStateInfo::speedMultiplier)
        .ReadOnlyField("tagHash", &AnimatorStateInfo::tagHash)
        .ReadOnlyField("loop", &AnimatorStateInfo::loop)
        .Method("IsName", [](AnimatorStateInfo& i, const std::string& n) { return i.IsName(n); })
        .Method("IsTag", [](AnimatorStateInfo& i, const std::string& t) { return i.IsTag(t); });
    lua::Class<AnimatorTransitionInfo>("Engine.AnimatorTransitionInfo")
        .ReadOnlyField("nameHash", &AnimatorTransitionInfo::nameHash)
        .ReadOnlyField("normalizedTime", &AnimatorTransitionInfo::normalizedTime)
        .ReadOnlyField("duration", &AnimatorTransitionInfo::duration)
        .ReadOnlyField("anyState", &AnimatorTransitionInfo::anyState);
    lua::Class<AnimatorClipInfo>("Engine.AnimatorClipInfo")
        .Property("clip", [](AnimatorClipInfo& i) { return i.clip; })
        .ReadOnlyField("weight", &AnimatorClipInfo::weight);

    using A = Animator;
    // Each call form is its own lambda, because a member function pointer carries no default
    // arguments and an overloaded name cannot be passed as a bare pointer. Forms with equal
    // argument counts differ by type: Play("Run", 0, 0.5) fits the string form, and a number from
    // StringToHash fits the Int form. CrossFade and CrossFadeInFixedTime take state names only.
    // ShareController copies the pointer held at that moment, so call it once the source has a
    // controller; otherwise this animator is left with none, and later additions give each
    // animator its own.
    lua::Class<A>("Engine.Animator")
        .Base<ScriptBehaviour>()
        .Field("speed", &A::speed)
        .Property("layerCount", &A::layerCount)
        .Property("isPlaying", &A::isPlaying)
        .Property("runtimeAnimatorController",
                  [](A& a) { return a.runtimeAnimatorController ? std::optional<ControllerRef>(ControllerRef{a.runtimeAnimatorController})
                                                                  : std::nullopt; },
                  [](A& a, std::optional<ControllerRef> c) { a.runtimeAnimatorController = c ? c->controller : nullptr; })
        .Property("parameters", &A::parameters)
        .Property("parameterCount", &A::parameterCount)
        .Static("StringToHash", [](const std::string& n) { return A::StringToHash(n); })
        .Method("GetParameter", &A::GetParameter)
        .Method("Play", [](A& a, Int hash) { return a.Play(hash.v); })
        .Method("Play", [](A& a, const std::string& s) { return a.Play(s); })
        .Method("Play", [](A& a, Int hash, int layer) { return a.Play(hash.v, layer); })
        .Method("Play", [](A& a, const std::string& s, int layer) { return a.Play(s, layer); })
        .Method("Play", [](A& a, Int hash, int layer, float t) { return a.Play(hash.v, layer, t); })
        .Method("Play", [](A& a, const std::string& s, int layer, float t) { return a.Play(s, layer, t); })
        .Method("CrossFade", [](A& a, const std::string& s, float d) { return a.CrossFade(s, d); })
        .Method("CrossFade", [](A& a, const std::string& s, float d, int layer) { return a.CrossFade(s, d, layer); })
        .Method("CrossFade", [](A& a, const std::string& s, float d, int layer, float t) { return a.CrossFade(s, d, layer, t); })
        .Method("CrossFadeInFixedTime", [](A& a, const std::string& s, float d) { return a.CrossFadeInFixedTime(s, d); })
        .Method("CrossFadeInFixedTime", [](A& a, const std::string& s, float d, int layer) { return a.CrossFadeInFixedTime(s, d, layer); })
        .Method("CrossFadeInFixedTime",
                [](A& a, const std::string& s, float d, int layer, float t) { return a.CrossFadeInFixedTime(s, d, layer, t); })
        .Method("HasState", &A::HasState)
        .Method("GetCurrentAnimatorStateInfo", &A::GetCurrentAnimatorStateInfo)
        .Method("GetNextAnimatorStateInfo", &A::GetNextAnimatorStateInfo)
        .Method("IsInTransition", &A::IsInTransition)
        .Method("GetAnimatorTransitionInfo", &A::GetAnimatorTransitionInfo)
        .Method("GetCurrentAnimatorClipInfo", &A::GetCurrentAnimatorClipInfo)
        .Method("SetFloat", [](A& a, Int id, float v) { a.SetFloat(id.v, v); })
        .Method("SetFloat", [](A& a, const std::string& n, float v) { a.SetFloat(n, v); })
        .Method("GetFloat", [](A& a, Int id) { return a.GetFloat(id.v); })
        .Method("GetFloat", [](A& a, const std::string& n) { return a.GetFloat(n); })
        .Method("SetInteger", [](A& a, Int id, int v) { a.SetInteger(id.v, v); })
        .Method("SetInteger", [](A& a, const std::string& n, int v) { a.SetInteger(n, v); })
        .Method("GetInteger", [](A& a, Int id) { return a.GetInteger(id.v); })
        .Method("GetInteger", [](A& a, const std::string& n) { return a.GetInteger(n); })
        .Method("SetBool", [](A& a, Int id, bool v) { a.SetBool(id.v, v); })
        .Method("SetBool", [](A& a, const std::string& n, bool v) { a.SetBool(n, v); })
        .Method("GetBool", [](A& a, Int id) { return a.GetBool(id.v); })
        .Method("GetBool", [](A& a, const std::string& n) { return a.GetBool(n); })
        .Method("SetTrigger", [](A& a, Int id) { a.SetTrigger(id.v); })
        .Method("SetTrigger", [](A& a, const std::string& n) { a.SetTrigger(n); })
        .Method("ResetTrigger", [](A& a, Int id) { a.ResetTrigger(id.v); })
        .Method("ResetTrigger", [](A& a, const std::string& n) { a.ResetTrigger(n); })
        .Method("Stop", &A::Stop)
        .Method("Update", [](A& a, float dt) { a.Advance(dt); })
        // Scripts and tests build controllers at run time.
        .Method("AddClip", [](A& a, const std::string& name, float length, bool loop) { controllerOf(a).AddClip(name, length, loop); })
        .Method("AddState", [](A& a, const std::string& state, const std::string& clip, float speed) {
            // The clip has to be added before a state that plays it: AddClip("run", 1, true), then
            // AddState("Run", "run", 1). The engine reports failure by returning false, which is
            // turned into an exception here so that a misspelt clip name is noticed. On an
            // animator without a controller, controllerOf has already created an empty one by the
            // time this throws.
            if (!controllerOf(a).AddState(state, clip, speed)) throw std::invalid_argument("Animator.AddState: no clip named '" + clip + "'");
        })
        .Method("AddParameter", [](A& a, const AnimatorControllerParameter& p) { controllerOf(a).AddParameter(p); })
        .Method("ShareController", [](A& a, A& from) { a.runtimeAnimatorController = from.runtimeAnimatorController; })
        .Method("GetClipNames", [](A& a) {
            // Without a controller the list stays empty and no error is raised. Null handles are
            // skipped, as in the animationClips property.
            std::vector<std::string> out;
            if (a.runtimeAnimatorController)
                for (const auto& c : a.runtimeAnimatorController->animationClips)
                    if (const AnimationClip* clip = c.get()) out.push_back(clip->name());
            return out;
        });
    // The component factory is a separate registration from the script class above, so a new
    // component type needs both.
    RegisterComponentFactory<A>();
}

} // namespace lua::renderbind
