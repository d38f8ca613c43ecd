/*
 * Builds a tween from a component's fields and plays it on start or on demand. The registered
 * factory checks a scene's JSON and fills the fields, Make turns them into a tween on the target
 * object, and Play, Restart, Pause and Kill work on the handle in m_tween. The tween is made on
 * first use, so field changes have no effect on one that is already active; call Kill first, then
 * Play. Since a finished tween is kept for replay, OnDestroy has to kill it.
 */
#include "platform/tween/animation.h"

#include "platform/engine/component.h"
#include "platform/engine/gameobject.h"
#include "platform/engine/log.h"
#include "platform/engine/scene_file.h"
#include "platform/engine/transform.h"
#include "platform/engine/ui/canvas.h"
#include "platform/engine/ui/graphic.h"
#include "platform/engine/ui/rect_transform.h"
#include "platform/tween/shortcuts.h"

#include <nlohmann/json.hpp>

#include <cmath>
#include <stdexcept>

namespace tween {

namespace {

// KindFromName casts the index in this table straight to AnimationKind, so the order must match
// the enumerators. A new kind also needs a case in Make and a place in the factory's error text.
constexpr std::string_view kKindNames[] = {"Move",      "LocalMove", "Rotate",    "LocalRotate",
                                           "Scale",     "AnchorPos", "FadeGroup", "Fade"};

// Accepts an object or any component on it. Null, or any other kind of object, gives null, which
// Make reports as a missing target.
engine::GameObject* objectOf(engine::Object* o)
{
    if (auto* go = dynamic_cast<engine::GameObject*>(o)) return go;
    if (auto* c = dynamic_cast<engine::Component*>(o)) return c->gameObject();
    return nullptr;
}

// The fallback covers a missing key only. A key that is present with another type, JSON null
// included, throws instead of being quietly replaced.
float number(const nlohmann::json& j, const char* key, float fallback)
{
    auto it = j.find(key);
    if (it == j.end()) return fallback;
    if (!it->is_number() || !std::isfinite(it->get<double>()))
        throw std::invalid_argument(std::string("\"") + key + "\" must be a number");
    return it->get<float>();
}

} // namespace

// Fields are listed by hand, so a new one must be added here or copies will hold its default.
// m_tween is left out, since two components would otherwise control the same tween.
TweenAnimation::TweenAnimation(const TweenAnimation& other)
    : engine::ScriptBehaviour(other), target(other.target), targetPath(other.targetPath), kind(other.kind),
      endValue(other.endValue), duration(other.duration), ease(other.ease), loops(other.loops),
      loopType(other.loopType), delay(other.delay), autoPlay(other.autoPlay), id(other.id)
{
    // The copy has no tween yet; Instantiate re-points `target` when it lies inside the copied tree.
}

Tween TweenAnimation::Make()
{
    engine::GameObject* go = nullptr;
    // A set target wins over the path, and with neither the component's own object is used. A
    // target that yields no object is an error; the path is not tried instead.
    if (target) go = objectOf(target.get());
    else if (targetPath.empty()) go = gameObject();
    else if (engine::Transform* found = transform()->Find(targetPath)) go = found->gameObject();
    if (!go) {
        engine::Debug::LogError("TweenAnimation on '" + name() + "': the target is missing");
        return {};
    }
    engine::Transform* t = go->transform();
    const engine::Vector3 end{endValue.x, endValue.y, endValue.z};
    Tween tw;
    // Kinds differ in how much of endValue they read: three numbers for moves, rotations and
    // scale, two for AnchorPos, and x alone as the final alpha for the fades.
    switch (kind) {
    case AnimationKind::Move:
        tw = MoveTo(t, end, duration);
        break;
    case AnimationKind::LocalMove:
        tw = LocalMoveTo(t, end, duration);
        break;
    case AnimationKind::Rotate:
        tw = RotateTo(t, end, duration);
        break;
    case AnimationKind::LocalRotate:
        tw = LocalRotateTo(t, end, duration);
        break;
    case AnimationKind::Scale:
        tw = ScaleTo(t, end, duration);
        break;
    case AnimationKind::AnchorPos: {
        auto* rect = dynamic_cast<engine::RectTransform*>(t);
        if (!rect) {
            engine::Debug::LogError("TweenAnimation on '" + name() + "': '" + go->name() + "' is no UI rectangle");
            return {};
        }
        tw = AnchorPosTo(rect, {endValue.x, endValue.y}, duration);
        break;
    }
    case AnimationKind::FadeGroup: {
        auto* group = go->GetComponent<engine::CanvasGroup>();
        if (!group) {
            engine::Debug::LogError("TweenAnimation on '" + name() + "': '" + go->name() + "' has no canvas group");
            return {};
        }
        tw = FadeTo(group, endValue.x, duration);
        break;
    }
    case AnimationKind::Fade: {
        auto* graphic = go->GetComponent<engine::ui::Graphic>();
        if (!graphic) {
            engine::Debug::LogError("TweenAnimation on '" + name() + "': '" + go->name() + "' has no UI graphic");
            return {};
        }
        tw = FadeTo(graphic, endValue.x, duration);
        break;
    }
    }
    // Without auto-kill the finished tween stays active, so Restart can run it again instead of
    // building a new one.
    tw.SetEase(ease).SetLoops(loops, loopType).SetDelay(delay).SetAutoKill(false);
    if (!id.empty()) tw.SetId(id);
    return tw;
}

void TweenAnimation::Play()
{
    // Nothing here starts a new tween, so this relies on tweens running once created. If Make
    // fails, the handle stays empty and the next Play tries again.
    if (!m_tween.IsActive()) m_tween = Make();
    else m_tween.Play();
}

void TweenAnimation::Restart()
{
    if (!m_tween.IsActive()) m_tween = Make();
    else m_tween.Restart(true);
}

void TweenAnimation::Pause() { m_tween.Pause(); }

void TweenAnimation::Kill()
{
    m_tween.Kill();
    // The emptied handle makes the next Play or Restart go through Make and pick up the current
    // fields.
    m_tween = {};
}

void TweenAnimation::Start()
{
    if (autoPlay) Play();
}

// The target can be another object that outlives this component; without this the tween would go
// on changing it.
void TweenAnimation::OnDestroy() { Kill(); }

// Names must match exactly, including case. On failure kind is left untouched, so the caller's
// default survives.
bool TweenAnimation::KindFromName(std::string_view name, AnimationKind& kind)
{
    for (size_t i = 0; i < std::size(kKindNames); ++i)
        if (kKindNames[i] == name) {
            kind = static_cast<AnimationKind>(i);
            return true;
        }
    return false;
}

void TweenAnimation::RegisterFactory()
{
    engine::ComponentFactory::Register("TweenAnimation", [](engine::GameObject& go, const nlohmann::json& s) {
        AnimationKind kind = AnimationKind::LocalMove;
        if (auto it = s.find("kind"); it != s.end()) {
            if (!it->is_string() || !KindFromName(it->get<std::string>(), kind))
                throw std::invalid_argument("\"kind\" must be one of Move, LocalMove, Rotate, LocalRotate, Scale, "
                                            "AnchorPos, FadeGroup, Fade");
        }
        // Numbers left out stay 0, not the target's current value: [5] for AnchorPos ends at (5,
        // 0).
        engine::Vector4 end{0, 0, 0, 0};
        if (auto it = s.find("endValue"); it != s.end()) {
            if (!it->is_array() || it->size() < 1 || it->size() > 4)
                throw std::invalid_argument("\"endValue\" must be a list of 1 to 4 numbers");
            for (size_t i = 0; i < it->size(); ++i) {
                if (!(*it)[i].is_number()) throw std::invalid_argument("\"endValue\" must be a list of 1 to 4 numbers");
                end[static_cast<int>(i)] = (*it)[i].get<float>();
            }
        }
        const float duration = number(s, "duration", 1.0f);
        const float delay = number(s, "delay", 0.0f);
        const float ease = number(s, "ease", 0.0f);
        const float loops = number(s, "loops", 1.0f);
        const float loopType = number(s, "loopType", 0.0f);
        if (duration < 0 || delay < 0) throw std::invalid_argument("\"duration\" and \"delay\" must not be negative");
        // The limits also keep the later casts to int in range. Fractions pass and are cut off
        // there, so a loopType of 1.5 becomes 1.
        if (loops < -1 || loops > 1e9f || loopType < 0 || loopType > 2)
            throw std::invalid_argument("\"loops\" must be -1 or more and \"loopType\" 0, 1 or 2");
        // value() below gives its default only for a missing key and throws the library's own
        // error on a wrong type, so types are checked first, with clearer messages.
        if (auto it = s.find("id"); it != s.end() && !it->is_string())
            throw std::invalid_argument("\"id\" must be a text");
        if (auto it = s.find("target"); it != s.end() && !it->is_string())
            throw std::invalid_argument("\"target\" must be a path below the object");
        if (auto it = s.find("autoPlay"); it != s.end() && !it->is_boolean())
            throw std::invalid_argument("\"autoPlay\" must be true or false");

        // Added only after every check has passed, so a bad entry throws without leaving a
        // half-filled component on the object.
        auto* a = go.AddComponent<TweenAnimation>();
        a->kind = kind;
        a->endValue = end;
        a->duration = duration;
        a->delay = delay;
        a->ease = static_cast<int>(ease);
        a->loops = static_cast<int>(loops);
        a->loopType = static_cast<LoopType>(static_cast<int>(loopType));
        a->autoPlay = s.value("autoPlay", true);
        a->id = s.value("id", std::string());
        // The scene's "target" is kept as a path and looked up in Make, so the object it names
        // need not exist yet while the scene loads.
        a->targetPath = s.value("target", std::string());
        return a;
    });
}

} // namespace tween
