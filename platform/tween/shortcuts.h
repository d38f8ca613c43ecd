#pragma once
// Tweens of engine objects. The target of each is the object it drives: the transform (also for a UI
// rectangle's anchored position, shakes and punches), the material, the graphic or the canvas group; kill by target
// finds them through it. A null object gives an inert handle and an error in the log.
#include "platform/tween/tween.h"

namespace engine {
class CanvasGroup;
namespace ui {
class Graphic;
}
class Material;
class RectTransform;
class Transform;
}

namespace tween {

Tween MoveTo(engine::Transform* transform, const engine::Vector3& endValue, float duration, bool snapping = false);
Tween LocalMoveTo(engine::Transform* transform, const engine::Vector3& endValue, float duration,
                  bool snapping = false);
Tween ScaleTo(engine::Transform* transform, const engine::Vector3& endValue, float duration);
Tween ScaleTo(engine::Transform* transform, float endValue, float duration);
// To the Euler angles `endValue`. The axis-adding modes add about the axes of the space the rotation is
// in (the world's for the world rotation, the parent's for the local one), or about the object's own.
Tween RotateTo(engine::Transform* transform, const engine::Vector3& endValue, float duration,
               RotateMode mode = RotateMode::Shortest);
Tween LocalRotateTo(engine::Transform* transform, const engine::Vector3& endValue, float duration,
                    RotateMode mode = RotateMode::Shortest);

// Shakes of the local position, rotation (degrees) and scale around the value at their start. Vibrato
// is shakes per second (at least two points, at most 1000); randomness, 0 to 180 degrees, turns each
// swing away from the exact opposite of the last; a strength without z shakes in the xy plane. Linear ease.
Tween ShakePosition(engine::Transform* transform, float duration, const engine::Vector3& strength, int vibrato = 10,
                    float randomness = 90, bool snapping = false, bool fadeOut = true);
Tween ShakePosition(engine::Transform* transform, float duration, float strength = 1, int vibrato = 10,
                    float randomness = 90, bool snapping = false, bool fadeOut = true);
Tween ShakeRotation(engine::Transform* transform, float duration, const engine::Vector3& strength, int vibrato = 10,
                    float randomness = 90, bool fadeOut = true);
Tween ShakeRotation(engine::Transform* transform, float duration, float strength = 90, int vibrato = 10,
                    float randomness = 90, bool fadeOut = true);
Tween ShakeScale(engine::Transform* transform, float duration, const engine::Vector3& strength, int vibrato = 10,
                 float randomness = 90, bool fadeOut = true);
Tween ShakeScale(engine::Transform* transform, float duration, float strength = 1, int vibrato = 10,
                 float randomness = 90, bool fadeOut = true);

// Punches: out by `punch`, back past the start by `elasticity` (0 to 1) of it, swinging vibrato times a
// second and dying away to the start. Linear ease.
Tween PunchPosition(engine::Transform* transform, const engine::Vector3& punch, float duration, int vibrato = 10,
                    float elasticity = 1, bool snapping = false);
Tween PunchRotation(engine::Transform* transform, const engine::Vector3& punch, float duration, int vibrato = 10,
                    float elasticity = 1);
Tween PunchScale(engine::Transform* transform, const engine::Vector3& punch, float duration, int vibrato = 10,
                 float elasticity = 1);

// A UI rectangle's anchored position.
Tween AnchorPosTo(engine::RectTransform* rect, const engine::Vector2& endValue, float duration, bool snapping = false);
// A material's main colour.
Tween ColorTo(engine::Material* material, const engine::Color& endValue, float duration);
// A canvas group's alpha.
Tween FadeTo(engine::CanvasGroup* group, float endValue, float duration);
// The alpha of a UI graphic's colour.
Tween FadeTo(engine::ui::Graphic* graphic, float endValue, float duration);

namespace detail {
// A tween aimed at `target`, with snapping when asked.
Tween CreateFor(engine::Object* target, Kind kind, std::function<Value()> getter,
                std::function<void(const Value&)> setter, const Value& end, float duration, bool snapping);
}

} // namespace tween
