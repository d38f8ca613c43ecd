// The value tweens, path tweens, control, sequences and curves of the script facade.
#include "platform/engine/gameobject.h"
#include "platform/engine/log.h"
#include "toolkit/gametools/custom_tween_curve.h"
#include "toolkit/gametools/do_tween_tools.h"
#include "toolkit/gametools/lua_table_destroy.h"

#include <lua.h>

#include <memory>

namespace Common::GameTools {

namespace {

// A tween of its own current value from `from` to `to`; the script hears every update and the end.
template <class T>
tween::Tween ValueTween(const lua::TableRef& luaTarget, const T& from, const T& to, float duration,
                        const lua::FunctionRef& onUpdate, int easeType, float delay)
{
    // The getter, the setter and both callbacks share this one value, which has to outlive the
    // function. Each call makes its own, so parallel value tweens do not disturb each other.
    auto current = std::make_shared<T>(from);
    tween::Tween tw = tween::To([current] { return *current; }, [current](const T& v) { *current = v; }, to, duration);
    tw.SetEase(easeType).SetDelay(delay).SetUpdate(true);
    // Without a handler the value still runs to its end, just unheard.
    if (onUpdate.valid()) {
        tw.OnUpdate([luaTarget, onUpdate, current] {
            // The script gets a copy of the value; the 0 and false mark it as still running.
            toolkit::CallScript(onUpdate, toolkit::OptionalTable{luaTarget}, T(*current), 0, false);
        });
    }
    // Attached even without a handler, so that the shared value ends exactly on the target and not
    // on the last interpolated step. Running from 0 to 10, the script hears intermediate values
    // with 0 and false, then 10 with 1 and true.
    tw.OnComplete([luaTarget, onUpdate, current, to] {
        *current = to;
        if (onUpdate.valid()) toolkit::CallScript(onUpdate, toolkit::OptionalTable{luaTarget}, to, 1, true);
    });
    return tw;
}

} // namespace

tween::Tween DoTweenTools::Tof(const Table& luaTarget, float fFrom, float fTo, float fDuration, const Function& onUpdate,
                               int easeType, float delay)
{
    return ValueTween<float>(luaTarget, fFrom, fTo, fDuration, onUpdate, easeType, delay);
}

// The shared value is an int, so the script sees whole numbers only, never fractions between two
// steps.
tween::Tween DoTweenTools::Toi(const Table& luaTarget, int iFrom, int iTo, float fDuration, const Function& onUpdate,
                               int easeType, float delay)
{
    return ValueTween<int>(luaTarget, iFrom, iTo, fDuration, onUpdate, easeType, delay);
}

tween::Tween DoTweenTools::Tov3(const Table& luaTarget, const engine::Vector3& v3From, const engine::Vector3& v3To,
                                float fDuration, const Function& onUpdate, int easeType, float delay)
{
    return ValueTween<engine::Vector3>(luaTarget, v3From, v3To, fDuration, onUpdate, easeType, delay);
}

tween::Tween DoTweenTools::Tov2(const Table& luaTarget, const engine::Vector2& v2From, const engine::Vector2& v2To,
                                float fDuration, const Function& onUpdate, int easeType, float delay)
{
    return ValueTween<engine::Vector2>(luaTarget, v2From, v2To, fDuration, onUpdate, easeType, delay);
}

// An object has one path component that is reused: a second call for the same object overwrites
// the settings of the first. The returned pointer belongs to the object, so it must not be deleted
// by the caller.
CustomTweenCurve* DoTweenTools::DOCurve(const Table& luaTarget, engine::GameObject& go, const engine::Vector3& beginPos,
                                        const engine::Vector3& controlPos1, const engine::Vector3& controlPos2,
                                        const engine::Vector3& endPos, float time, int type, int posType,
                                        const Function& completeHander, const Value& param, float delay, int easeType,
                                        bool isNotImmediate, const std::optional<engine::AnimationCurve>& curve)
{
    CustomTweenCurve* path = go.GetComponent<CustomTweenCurve>();
    if (!path) path = go.AddComponent<CustomTweenCurve>();
    LuaTableDestroy::AddLuaTableToDestroy(&go, luaTarget);
    LuaTableDestroy::AddLuaTableFuncDestroy(&go, completeHander);
    path->iType = type;
    path->iPosType = posType;
    path->pEase = easeType;
    path->pBegin = beginPos;
    path->pC1 = controlPos1;
    path->m_luaTarget = luaTarget;
    path->onComplete = completeHander;
    path->pC2 = controlPos2;
    path->pEnd = endPos;
    path->fDuration = time;
    path->m_fDelay = delay;
    // Assigned even when absent, so that a curve from an earlier call does not carry over to this
    // path.
    path->customCurve = curve;
    path->m_oComplateParam = param;
    // Comes last because play must find all settings in place. With isNotImmediate the caller gets
    // the prepared component and starts it later.
    if (!isNotImmediate) path->play();
    return path;
}

tween::TweenId DoTweenTools::IdOf(const Value& id)
{
    // Only the addresses count, as identities for true and false; being static, they stay the same
    // from call to call.
    static const char kTrue = 1, kFalse = 0;
    lua_State* L = id.handle.Push();
    // Leaves without a pop, so a null state is taken to mean that nothing was pushed.
    if (!L) return {};
    tween::TweenId out;
    switch (lua_type(L, -1)) {
    case LUA_TNUMBER:
        // Integers and floats take separate branches: 3 becomes a 64-bit integer id and 3.5 a
        // double one.
        if (lua_isinteger(L, -1)) out = tween::TweenId(static_cast<int64_t>(lua_tointeger(L, -1)));
        else out = tween::TweenId(static_cast<double>(lua_tonumber(L, -1)));
        break;
    case LUA_TSTRING: {
        size_t n = 0;
        // The length is taken along so that zero bytes inside the text survive, and the characters
        // are copied before the pop, after which Lua may free them.
        const char* s = lua_tolstring(L, -1, &n);
        out = tween::TweenId(std::string(s, n));
        break;
    }
    case LUA_TBOOLEAN:
        out = tween::TweenId::Identity(lua_toboolean(L, -1) ? &kTrue : &kFalse);
        break;
    case LUA_TNIL:
        break;
    default:
        // Tables, functions and objects by identity; the id keeps the value alive so its address stays its own.
        out = tween::TweenId::Identity(lua_topointer(L, -1), std::make_shared<lua::Handle>(id.handle));
        break;
    }
    // Every case breaks instead of returning, so this one pop balances the push for all types.
    lua_pop(L, 1);
    return out;
}

// The handle is passed by value but refers to the same tween, so the id also holds for the
// caller's handle.
tween::Tween DoTweenTools::TweenerSetId(tween::Tween tw, const Value& id)
{
    tw.SetId(IdOf(id));
    return tw;
}

// includeDelay counts only together with restart; a plain Play continues from where the tween
// stands.
void DoTweenTools::PlayTweener(const std::optional<tween::Tween>& tw, bool restart, bool includeDelay)
{
    if (!tw) return;
    tween::Tween t = *tw;
    if (restart) t.Restart(includeDelay);
    else t.Play();
}

void DoTweenTools::StopTweener(const std::optional<tween::Tween>& tw, bool restart)
{
    if (!tw) return;
    tween::Tween t = *tw;
    // Restart also sets the tween running, so the pause has to follow it. Together they leave the
    // tween waiting at its beginning; without restart it stops where it is.
    if (restart) t.Restart(true);
    t.Pause();
}

void DoTweenTools::KillTweener(const std::optional<tween::Tween>& tw, bool complete)
{
    if (!tw) return;
    tween::Tween t = *tw;
    t.Kill(complete);
}

int DoTweenTools::DOKill(engine::GameObject& go, bool complete) { return tween::Tweens::KillByTarget(go.transform(), complete); }

// Uses the same conversion as TweenerSetId and SequenceSetId, so a script finds a tween again by
// passing an equal number or text, or the very same table.
int DoTweenTools::Kill(const Value& id, bool complete) { return tween::Tweens::KillById(IdOf(id), complete); }

void DoTweenTools::Clear(bool destroy) { tween::Tweens::Clear(destroy); }

tween::Sequence DoTweenTools::CreateSequence(const Table& luaTarget, const Function& completeHander, const Value& param,
                                             const Value& obj)
{
    tween::Sequence se = tween::NewSequence();
    if (completeHander.valid()) {
        // obj is passed on as the script value it came in, unlike the object tweens, which hand
        // over an engine object.
        se.OnComplete([luaTarget, completeHander, param, obj] {
            toolkit::CallScript(completeHander, toolkit::OptionalTable{luaTarget}, obj, param);
        });
    }
    return se;
}

void DoTweenTools::SeAppendTw(tween::Sequence se, const tween::Tween& tw) { se.Append(tw); }

// The argument order changes here: Insert takes the position first.
void DoTweenTools::SeInsertTw(tween::Sequence se, const tween::Tween& tw, float atPosition) { se.Insert(atPosition, tw); }

void DoTweenTools::SeAppendInterval(tween::Sequence se, float fInterval) { se.AppendInterval(fInterval); }

void DoTweenTools::SeAppendCallback(tween::Sequence se, const Table& luaTarget, const Function& luaFun, const Value& param)
{
    // The step is added in any case; whether the function is valid is tested only when the
    // sequence reaches it.
    se.AppendCallback([luaTarget, luaFun, param] {
        if (luaFun.valid()) toolkit::CallScript(luaFun, toolkit::OptionalTable{luaTarget}, param);
    });
}

tween::Sequence DoTweenTools::SequenceSetId(tween::Sequence se, const Value& id)
{
    se.SetId(IdOf(id));
    return se;
}

void DoTweenTools::KillSequence(const std::optional<tween::Sequence>& se, bool complete)
{
    if (!se) return;
    tween::Sequence s = *se;
    s.Kill(complete);
}

std::optional<engine::AnimationCurve> DoTweenTools::CreateAnimationCurve(
    int count, const std::optional<std::vector<float>>& times, const std::optional<std::vector<float>>& values,
    const std::optional<std::vector<float>>& inTangents, const std::optional<std::vector<float>>& outTangents)
{
    // A missing array never fits. Comparing in 64 bits also rejects a negative count, which would
    // otherwise become a huge size when the keys are allocated below. A count of 0 with empty
    // arrays passes and gives a curve without keys.
    const auto fits = [count](const std::optional<std::vector<float>>& list) {
        return list && static_cast<int64_t>(list->size()) == count;
    };
    // Times and values are required, tangents only have to fit when given: a count of 3 with three
    // times, three values and two inTangents is refused.
    if (!fits(times) || !fits(values) || (inTangents && !fits(inTangents)) || (outTangents && !fits(outTangents))) {
        engine::Debug::LogError("DoTweenTools.CreateAnimationCurve 关键帧数量与传入参数数量不匹配，请检查参数");
        return std::nullopt;
    }
    std::vector<engine::Keyframe> keys(static_cast<size_t>(count));
    for (size_t i = 0; i < keys.size(); ++i) {
        keys[i].time = (*times)[i];
        keys[i].value = (*values)[i];
        if (inTangents) keys[i].inTangent = (*inTangents)[i];
        if (outTangents) keys[i].outTangent = (*outTangents)[i];
    }
    return engine::AnimationCurve(std::span<const engine::Keyframe>(keys));
}

} // namespace Common::GameTools
