#pragma once
// The script tween facade: tweens of objects and values with the settings a script passes, script
// references tied to the animated object, completion and progress calls back into the scripts, and
// control and grouping of tweens and sequences. Every operation with a script table takes it first
// (the "L" twins of the script names); an empty table is left out of the calls back.
//
// Object and value tweens update independently of the time scale; sequences and path tweens follow it.
#include "platform/engine/math/color.h"
#include "platform/engine/math/curve.h"
#include "platform/engine/math/vector.h"
#include "platform/lua/refs.h"
#include "platform/tween/tween.h"
#include "toolkit/lua/script_call.h"

#include <optional>
#include <vector>

namespace engine {
class CanvasGroup;
class GameObject;
class Material;
namespace ui {
class Graphic;
}
} // namespace engine

namespace Common::GameTools {

class CustomTweenCurve;

// The settings an object tween takes from a script.
struct TweenOptions {
    int easeType = 0;
    int loop = 0;
    int loopType = 0;
    bool asSequence = false;
    float delay = 0.0f;
};

class DoTweenTools {
public:
    using Table = lua::TableRef;
    using Function = lua::FunctionRef;
    using Value = toolkit::ScriptValue;

    // ---- object tweens; the completion gets (luaTarget, go, param) ----
    static tween::Tween DOLocalMove(const Table& luaTarget, engine::GameObject& go, const engine::Vector3& endValue,
                                    float time, const Function& completeHander, const Value& param,
                                    const TweenOptions& options);
    static tween::Tween DOMove(const Table& luaTarget, engine::GameObject& go, const engine::Vector3& endValue, float time,
                               const Function& completeHander, const Value& param, const TweenOptions& options);
    // The object's transform must be a UI rectangle (std::invalid_argument otherwise).
    static tween::Tween DOAnchorPos(const Table& luaTarget, engine::GameObject& go, const engine::Vector2& endValue,
                                    float time, const Function& completeHander, const Value& param,
                                    const TweenOptions& options);
    static tween::Tween DOScale(const Table& luaTarget, engine::GameObject& go, const engine::Vector3& endValue, float time,
                                const Function& completeHander, const Value& param, const TweenOptions& options);
    static tween::Tween DORotation(const Table& luaTarget, engine::GameObject& go, const engine::Vector3& endValue,
                                   float time, const Function& completeHander, const Value& param,
                                   const TweenOptions& options, int rotateMode);
    static tween::Tween DOShakePosition(const Table& luaTarget, engine::GameObject& go, float time,
                                        const Function& completeHander, const Value& param, float strength, int vibrato,
                                        bool asSequence, float delay);
    static tween::Tween DOPunchPosition(const Table& luaTarget, engine::GameObject& go, const engine::Vector3& endValue,
                                        float time, int vibrato, float elasticity, const Function& completeHander,
                                        const Value& param, const TweenOptions& options);
    // The completion gets (luaTarget, mat, param).
    static tween::Tween DOColor(const Table& luaTarget, engine::Material& mat, const engine::Color& endValue, float time,
                                const Function& completeHander, const Value& param, bool asSequence, float delay);
    // The completion gets (luaTarget, the graphic's or group's object, param).
    static tween::Tween DOFade(const Table& luaTarget, engine::ui::Graphic& graphics, float endValue, float time,
                               const Function& completeHander, const Value& param, const TweenOptions& options);
    static tween::Tween DOFadeGroup(const Table& luaTarget, engine::CanvasGroup& group, float endValue, float time,
                                    const Function& completeHander, const Value& param, const TweenOptions& options);

    // ---- value tweens: onUpdate gets (luaTarget, value, 0, false) on every update and
    // (luaTarget, to, 1, true) once at the end ----
    static tween::Tween Tof(const Table& luaTarget, float fFrom, float fTo, float fDuration, const Function& onUpdate,
                            int easeType, float delay);
    static tween::Tween Toi(const Table& luaTarget, int iFrom, int iTo, float fDuration, const Function& onUpdate,
                            int easeType, float delay);
    static tween::Tween Tov3(const Table& luaTarget, const engine::Vector3& v3From, const engine::Vector3& v3To,
                             float fDuration, const Function& onUpdate, int easeType, float delay);
    static tween::Tween Tov2(const Table& luaTarget, const engine::Vector2& v2From, const engine::Vector2& v2To,
                             float fDuration, const Function& onUpdate, int easeType, float delay);

    // ---- path tweens: set up go's CustomTweenCurve (added when missing) and play it unless isNotImmediate ----
    static CustomTweenCurve* DOCurve(const Table& luaTarget, engine::GameObject& go, const engine::Vector3& beginPos,
                                     const engine::Vector3& controlPos1, const engine::Vector3& controlPos2,
                                     const engine::Vector3& endPos, float time, int type, int posType,
                                     const Function& completeHander, const Value& param, float delay, int easeType,
                                     bool isNotImmediate, const std::optional<engine::AnimationCurve>& curve);

    // ---- control and grouping; null handles are ignored where the script may pass none ----
    static tween::Tween TweenerSetId(tween::Tween tw, const Value& id);
    static void PlayTweener(const std::optional<tween::Tween>& tw, bool restart, bool includeDelay);
    static void StopTweener(const std::optional<tween::Tween>& tw, bool restart);
    static void KillTweener(const std::optional<tween::Tween>& tw, bool complete);
    static int DOKill(engine::GameObject& go, bool complete);
    static int Kill(const Value& id, bool complete);
    static void Clear(bool destroy);
    // The completion gets (luaTarget, obj, param).
    static tween::Sequence CreateSequence(const Table& luaTarget, const Function& completeHander, const Value& param,
                                          const Value& obj);
    static void SeAppendTw(tween::Sequence se, const tween::Tween& tw);
    static void SeInsertTw(tween::Sequence se, const tween::Tween& tw, float atPosition);
    static void SeAppendInterval(tween::Sequence se, float fInterval);
    // The call gets (luaTarget, param), or (param) without a table.
    static void SeAppendCallback(tween::Sequence se, const Table& luaTarget, const Function& luaFun, const Value& param);
    static tween::Sequence SequenceSetId(tween::Sequence se, const Value& id);
    static void KillSequence(const std::optional<tween::Sequence>& se, bool complete);

    // A curve of count keys; null (with an error in the log) when an array is missing or its length
    // differs from count. Absent tangent arrays keep the keys' default tangents.
    static std::optional<engine::AnimationCurve> CreateAnimationCurve(int count,
                                                                      const std::optional<std::vector<float>>& times,
                                                                      const std::optional<std::vector<float>>& values,
                                                                      const std::optional<std::vector<float>>& inTangents,
                                                                      const std::optional<std::vector<float>>& outTangents);

    // The tween id of a script value: numbers by value, texts by their characters, anything else by
    // identity (kept alive while the id is); nil gives no id.
    static tween::TweenId IdOf(const Value& id);
};

} // namespace Common::GameTools
