#pragma once
// An animation configured on an object template: one tween of a kind, made when it first plays and kept
// after it finishes, so that it can be played, restarted and killed again and again.
//
// Template entry ("target" is a path below the component's object; none animates the object itself):
//   { "type": "TweenAnimation", "target": "Icon", "kind": "LocalMove", "endValue": [0, 2, 0],
//     "duration": 0.5, "ease": 6, "loops": 2, "loopType": 1, "delay": 0.1, "autoPlay": true, "id": "pop" }
#include "platform/engine/behaviour.h"
#include "platform/engine/math/vector.h"
#include "platform/tween/tween.h"

#include <string>
#include <string_view>

namespace tween {

enum class AnimationKind : int {
    Move = 0,        // world position to endValue.xyz
    LocalMove = 1,   // local position to endValue.xyz
    Rotate = 2,      // world rotation to the Euler angles endValue.xyz, the shortest way
    LocalRotate = 3, // local rotation likewise
    Scale = 4,       // local scale to endValue.xyz
    AnchorPos = 5,   // a UI rectangle's anchored position to endValue.xy
    FadeGroup = 6,   // the alpha of the object's canvas group to endValue.x
    Fade = 7,        // the alpha of the object's UI graphic to endValue.x
};

class TweenAnimation : public engine::ScriptBehaviour {
public:
    // The object animated: null animates the object at `targetPath` below this component's object, or
    // this object itself when the path is empty. A component stands for its object.
    engine::Ref<engine::Object> target;
    std::string targetPath;
    AnimationKind kind = AnimationKind::LocalMove;
    engine::Vector4 endValue{0, 0, 0, 0};
    float duration = 1.0f;
    int ease = 0; // the ease number; 0 the default ease
    int loops = 1;
    LoopType loopType = LoopType::Restart;
    float delay = 0.0f;
    bool autoPlay = true; // made and played when the component starts
    std::string id;       // the tween's id when not empty

    TweenAnimation() = default;
    TweenAnimation(const TweenAnimation& other);
    std::unique_ptr<engine::Component> Clone() const override { return std::make_unique<TweenAnimation>(*this); }
    void VisitReferences(engine::ReferenceVisitor& visitor) override { visitor(target); }

    // Plays on from where it is; makes the tween when there is none.
    void Play();
    // From the start with the delay again; makes the tween when there is none.
    void Restart();
    void Pause();
    // Kills the tween; a later Play or Restart makes a new one.
    void Kill();
    Tween tween() const { return m_tween; }

    // "TweenAnimation" for templates and scene files.
    static void RegisterFactory();
    static bool KindFromName(std::string_view name, AnimationKind& kind);

    void Start() override;
    void OnDestroy() override;

private:
    Tween Make();
    Tween m_tween;
};

} // namespace tween
