// The object tweens of the script facade.
#include "toolkit/gametools/do_tween_tools.h"

#include "platform/engine/gameobject.h"
#include "platform/engine/render/material.h"
#include "platform/engine/transform.h"
#include "platform/engine/ui/canvas.h"
#include "platform/engine/ui/graphic.h"
#include "platform/engine/ui/rect_transform.h"
#include "platform/tween/shortcuts.h"
#include "toolkit/gametools/lua_table_destroy.h"

#include <stdexcept>

namespace Common::GameTools {

namespace {

// Ties the table and the handler to the animated object.
void Register(engine::GameObject& go, const lua::TableRef& luaTarget, const lua::FunctionRef& handler)
{
    // Both references are handed over as they come, even when the handler is not valid or the
    // table is empty.
    LuaTableDestroy::AddLuaTableToDestroy(&go, luaTarget);
    LuaTableDestroy::AddLuaTableFuncDestroy(&go, handler);
}

// Independent of the time scale; ease and loops when the operation takes them; the delay.
tween::Tween& Configure(tween::Tween& tw, const TweenOptions* easeAndLoops, float delay)
{
    // Set on each tween that goes through Finish, so these keep running while game time is slowed
    // or paused.
    tw.SetUpdate(true);
    // Null for shakes and colour tweens, whose script calls carry no ease or loop settings; those
    // tweens keep the library's own defaults instead of the zeros in TweenOptions.
    if (easeAndLoops) {
        tw.SetEase(easeAndLoops->easeType);
        tw.SetLoops(easeAndLoops->loop, static_cast<tween::LoopType>(easeAndLoops->loopType));
    }
    // Outside the condition because every operation takes a delay, also those without ease and
    // loops.
    tw.SetDelay(delay);
    return tw;
}

// The completion: handler(luaTarget, object, param), the table left out when there is none.
void OnCompleteCall(tween::Tween& tw, bool asSequence, const lua::TableRef& luaTarget, const lua::FunctionRef& handler,
                    engine::Object* object, const toolkit::ScriptValue& param)
{
    // A tween meant for a sequence reports nothing itself, even with a valid handler; the sequence
    // made by CreateSequence has a completion handler of its own.
    if (asSequence || !handler.valid()) return;
    // The callback runs long after this call has returned, so it captures copies and not the
    // reference parameters. The object is held as a Ref and looked up only when the tween
    // completes.
    tw.OnComplete([luaTarget, handler, obj = engine::Ref<engine::Object>(object), param] {
        toolkit::CallScript(handler, toolkit::OptionalTable{luaTarget}, obj.get(), param);
    });
}

// The options arrive twice on purpose: easeAndLoops says whether ease and loops apply at all,
// while options always supplies the delay and asSequence. With easeAndLoops null and a delay of
// 0.5, for example, only the time scale setting and the delay of 0.5 are applied. Both helpers
// work on the local handle, which is then returned to the script.
tween::Tween Finish(tween::Tween tw, const TweenOptions* easeAndLoops, const TweenOptions& options,
                    const lua::TableRef& luaTarget, const lua::FunctionRef& handler, engine::Object* object,
                    const toolkit::ScriptValue& param)
{
    Configure(tw, easeAndLoops, options.delay);
    OnCompleteCall(tw, options.asSequence, luaTarget, handler, object, param);
    return tw;
}

} // namespace

// The tween is made on the transform, which is also what DOKill searches by, while the completion
// gets the game object itself.
tween::Tween DoTweenTools::DOLocalMove(const Table& luaTarget, engine::GameObject& go, const engine::Vector3& endValue,
                                       float time, const Function& completeHander, const Value& param,
                                       const TweenOptions& options)
{
    // Done whatever asSequence says, so the references are registered even when Finish attaches no
    // completion.
    Register(go, luaTarget, completeHander);
    return Finish(tween::LocalMoveTo(go.transform(), endValue, time, false), &options, options, luaTarget,
                  completeHander, &go, param);
}

// Differs from DOLocalMove only in the tween it makes: endValue is a world position here, not one
// relative to the parent.
tween::Tween DoTweenTools::DOMove(const Table& luaTarget, engine::GameObject& go, const engine::Vector3& endValue,
                                  float time, const Function& completeHander, const Value& param,
                                  const TweenOptions& options)
{
    Register(go, luaTarget, completeHander);
    return Finish(tween::MoveTo(go.transform(), endValue, time, false), &options, options, luaTarget, completeHander,
                  &go, param);
}

tween::Tween DoTweenTools::DOAnchorPos(const Table& luaTarget, engine::GameObject& go, const engine::Vector2& endValue,
                                       float time, const Function& completeHander, const Value& param,
                                       const TweenOptions& options)
{
    // Checked before Register, so an object of the wrong kind throws without having had anything
    // registered on it. The cast gives null for a plain transform.
    auto* rect = dynamic_cast<engine::RectTransform*>(go.transform());
    if (!rect) throw std::invalid_argument("DOAnchorPos: '" + go.name() + "' has no RectTransform");
    Register(go, luaTarget, completeHander);
    return Finish(tween::AnchorPosTo(rect, endValue, time, false), &options, options, luaTarget, completeHander, &go,
                  param);
}

tween::Tween DoTweenTools::DOScale(const Table& luaTarget, engine::GameObject& go, const engine::Vector3& endValue,
                                   float time, const Function& completeHander, const Value& param,
                                   const TweenOptions& options)
{
    Register(go, luaTarget, completeHander);
    return Finish(tween::ScaleTo(go.transform(), endValue, time), &options, options, luaTarget, completeHander, &go,
                  param);
}

// Turns the local rotation, although the name does not say so. The script's rotateMode number is
// converted to the enum as it stands.
tween::Tween DoTweenTools::DORotation(const Table& luaTarget, engine::GameObject& go, const engine::Vector3& endValue,
                                      float time, const Function& completeHander, const Value& param,
                                      const TweenOptions& options, int rotateMode)
{
    Register(go, luaTarget, completeHander);
    return Finish(tween::LocalRotateTo(go.transform(), endValue, time, static_cast<tween::RotateMode>(rotateMode)),
                  &options, options, luaTarget, completeHander, &go, param);
}

// Takes single settings instead of TweenOptions, since a shake has no ease or loops to choose.
tween::Tween DoTweenTools::DOShakePosition(const Table& luaTarget, engine::GameObject& go, float time,
                                           const Function& completeHander, const Value& param, float strength,
                                           int vibrato, bool asSequence, float delay)
{
    Register(go, luaTarget, completeHander);
    // Only these two fields matter: Finish gets null for ease and loops below, so the default
    // easeType, loop and loopType are never read.
    TweenOptions options;
    options.asSequence = asSequence;
    options.delay = delay;
    // The last three arguments are fixed here; a script can vary only time, strength and vibrato.
    return Finish(tween::ShakePosition(go.transform(), time, strength, vibrato, 90.0f, false, true), nullptr, options,
                  luaTarget, completeHander, &go, param);
}

// Unlike the shake, this passes the caller's options as both arguments of Finish, so ease and
// loops apply as well as the delay.
tween::Tween DoTweenTools::DOPunchPosition(const Table& luaTarget, engine::GameObject& go, const engine::Vector3& endValue,
                                           float time, int vibrato, float elasticity, const Function& completeHander,
                                           const Value& param, const TweenOptions& options)
{
    return Finish(tween::PunchPosition(go.transform(), endValue, time, vibrato, elasticity, false), &options, options,
                  luaTarget, completeHander, &go, param);
}

// The animated thing is a material and not a game object, so there is no object here to which
// Register could tie the references; the completion callback holds its own copies. As with the
// shake, ease and loops are left at the library's defaults.
tween::Tween DoTweenTools::DOColor(const Table& luaTarget, engine::Material& mat, const engine::Color& endValue,
                                   float time, const Function& completeHander, const Value& param, bool asSequence,
                                   float delay)
{
    TweenOptions options;
    options.asSequence = asSequence;
    options.delay = delay;
    return Finish(tween::ColorTo(&mat, endValue, time), nullptr, options, luaTarget, completeHander, &mat, param);
}

// The owning object is read while the tween is set up, not at completion, and the callback then
// keeps it as a Ref.
tween::Tween DoTweenTools::DOFade(const Table& luaTarget, engine::ui::Graphic& graphics, float endValue, float time,
                                  const Function& completeHander, const Value& param, const TweenOptions& options)
{
    return Finish(tween::FadeTo(&graphics, endValue, time), &options, options, luaTarget, completeHander,
                  graphics.gameObject(), param);
}

// Same path as DOFade; the pointer type selects the FadeTo overload for a whole group.
tween::Tween DoTweenTools::DOFadeGroup(const Table& luaTarget, engine::CanvasGroup& group, float endValue, float time,
                                       const Function& completeHander, const Value& param, const TweenOptions& options)
{
    return Finish(tween::FadeTo(&group, endValue, time), &options, options, luaTarget, completeHander,
                  group.gameObject(), param);
}

} // namespace Common::GameTools
