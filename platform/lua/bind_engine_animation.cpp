// The legacy animation component and its states.
#include "platform/engine/animation.h"
#include "platform/lua/bind_engine_internal.h"

#include <stdexcept>

namespace lua {

// Looks the state up by name on each call, so a handle kept by a script follows the live
// animation. An animation that is gone and a name that is no longer found both end in the same
// error. Use the returned reference at once and do not store it, since a later RemoveClip can end
// the state.
engine::AnimationState& AnimationStateRef::get() const
{
    engine::AnimationState* s = anim ? anim->GetState(name) : nullptr;
    if (!s) throw std::runtime_error("the animation state '" + name + "' is gone");
    return *s;
}

std::optional<AnimationStateRef> AnimationStateRef::Of(engine::Animation* anim, std::string_view name)
{
    // Checks that the state exists now; `get` checks again on use. The name is copied into the
    // handle because a string_view does not own its characters.
    if (!anim || !anim->GetState(name)) return std::nullopt;
    return AnimationStateRef{engine::Ref<engine::Animation>(anim), std::string(name)};
}

namespace enginebind {

void RegisterAnimation()
{
    using engine::Animation, engine::WrapMode;
    using S = AnimationStateRef;
    // Setters write through `get` into the animation's own state, so two handles with the same
    // name change the same values, and either raises an error once the state is gone.
    Class<S>("Engine.AnimationState")
        .Property("name", [](const S& s) { return s.get().name(); })
        .Property("length", [](const S& s) { return s.get().length(); })
        .Property("time", [](const S& s) { return s.get().time; }, [](S& s, float v) { s.get().time = v; })
        .Property("speed", [](const S& s) { return s.get().speed; }, [](S& s, float v) { s.get().speed = v; })
        .Property("weight", [](const S& s) { return s.get().weight; }, [](S& s, float v) { s.get().weight = v; })
        .Property("enabled", [](const S& s) { return s.get().enabled; }, [](S& s, bool v) { s.get().enabled = v; })
        .Property("wrapMode", [](const S& s) { return s.get().wrapMode; }, [](S& s, WrapMode v) { s.get().wrapMode = v; })
        .Property("normalizedTime", [](const S& s) { return s.get().normalizedTime(); },
                  [](S& s, float v) { s.get().setNormalizedTime(v); });

    // Each lambda fixes one argument count, so Play() and Play("walk") are separate overloads of
    // one script name.
    Class<Animation>("Engine.Animation")
        .Base<engine::ScriptBehaviour>()
        .Field("clip", &Animation::clip)
        .Field("playAutomatically", &Animation::playAutomatically)
        .Field("wrapMode", &Animation::wrapMode)
        .Property("isPlaying", &Animation::isPlaying)
        .Method("IsPlaying", [](const Animation& a, const std::string& n) { return a.IsPlaying(n); })
        .Method("Play", [](Animation& a) { return a.Play(); })
        .Method("Play", [](Animation& a, const std::string& n) { return a.Play(n); })
        .Method("Stop", [](Animation& a) { a.Stop(); })
        .Method("Stop", [](Animation& a, const std::string& n) { a.Stop(n); })
        .Method("Rewind", [](Animation& a) { a.Rewind(); })
        .Method("Rewind", [](Animation& a, const std::string& n) { a.Rewind(n); })
        .Method("Sample", &Animation::Sample)
        // Headless clips are a name and a length.
        .Method("AddClip", [](Animation& a, const std::string& n, float length) { a.AddClip(n, length); })
        .Method("AddClip", [](Animation& a, const std::string& n, float length, WrapMode w) { a.AddClip(n, length, w); })
        .Method("RemoveClip", [](Animation& a, const std::string& n) { a.RemoveClip(n); })
        .Method("GetClipCount", &Animation::GetClipCount)
        // anim["walk"]: the state of that name, or nil.
        .Indexer([](Animation& a, const std::string& n) { return S::Of(&a, n); },
                 [](Animation&, const std::string& n, const std::optional<S>&) -> void {
                     // Assigning to anim["walk"] ends here and names the key in the error; clips
                     // are added through AddClip.
                     throw std::invalid_argument("Engine.Animation['" + n + "'] is read-only");
                 });
    // Without a factory, AddComponentOfClass throws for this class.
    RegisterComponentFactory<Animation>();
}

} // namespace enginebind
} // namespace lua
