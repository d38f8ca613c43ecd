/*
 * Stateless helpers for game code: flat geometry, transform searches and distances, view tests,
 * particle control and text width. Most take raw engine pointers and answer a null one with a
 * neutral result (empty list, null, 0 or false) or do nothing, so callers need not check first.
 * The particle functions change the engine objects in place, nearly all through one search that
 * leaves out inactive objects. Text width builds on the tag stripping here, which runs one pass
 * per kind of tag.
 */
#include "toolkit/gamebase/game_tools.h"

#include "platform/engine/animation.h"
#include "platform/engine/camera.h"
#include "platform/engine/gameobject.h"
#include "platform/engine/particles/particle_system.h"
#include "platform/engine/transform.h"
#include "platform/engine/ui/canvas.h"
#include "platform/engine/ui/font.h"
#include "platform/engine/ui/text.h"
#include "platform/engine/utf16.h"

#include <cmath>

namespace GameBase::GameTools {

namespace {

constexpr float kRadPerDeg = 0.017453292f;

// A system on an inactive object is missing from this list, so callers that change loop, playback,
// rotation or size leave it as it was.
std::vector<engine::ParticleSystem*> ActiveSystems(const engine::GameObject* obj)
{
    if (!obj) return {};
    return obj->GetComponentsInChildren<engine::ParticleSystem>(false);
}

// One pass of tag stripping: every "<open...>...</close>" on one line (the opening tag running to its
// first '>') is replaced by its text with every opening and closing tag inside removed.
std::string StripPairs(const std::string& text, std::string_view open, std::string_view close)
{
    // Works on one matched stretch, both outer tags included. An opening tag with no '>' after it
    // is copied as plain text.
    const auto stripInside = [&](std::string_view match) {
        std::string out;
        size_t i = 0;
        while (i < match.size()) {
            if (match.compare(i, open.size(), open) == 0) {
                const size_t gt = match.find('>', i + open.size());
                if (gt != std::string_view::npos) {
                    i = gt + 1;
                    continue;
                }
            }
            if (match.compare(i, close.size(), close) == 0) {
                i += close.size();
                continue;
            }
            out += match[i++];
        }
        return out;
    };
    std::string out;
    size_t pos = 0;
    // `pos` marks the end of what has been copied and `scan` where the next search begins; they
    // part when an opening tag is passed over.
    size_t scan = 0;
    while (true) {
        const size_t start = text.find(open, scan);
        if (start == std::string::npos) break;
        const size_t gt = text.find('>', start + open.size());
        if (gt == std::string::npos) break; // no opening tag can end later either
        const size_t end = text.find(close, gt + 1);
        const size_t line = text.find('\n', gt + 1);
        // A pair must close on the line where its opening tag ends: "<b>x</b>" becomes "x", while
        // "<b>x", a line break, "</b>" stays whole. Only `scan` moves here, so the skipped text is
        // still copied later.
        if (end == std::string::npos || (line != std::string::npos && line < end)) {
            scan = start + 1;
            continue;
        }
        out.append(text, pos, start - pos);
        out += stripInside(std::string_view(text).substr(start, end + close.size() - start));
        pos = scan = end + close.size();
    }
    out.append(text, pos, std::string::npos);
    return out;
}

} // namespace

// Zero counts as neither side: 1 and -1 give true, 0 and -1 give false.
bool GameTools::IsContrastX(const engine::Vector3& dir1, const engine::Vector3& dir2)
{
    return (dir1.x > 0.0f && dir2.x < 0.0f) || (dir1.x < 0.0f && dir2.x > 0.0f);
}

// (x0, y0) is the rectangle's centre; the other two points are the middles of two adjacent sides,
// so h and w are half extents and the rectangle may be turned. Both must differ from the centre,
// or the line distance divides by zero.
bool GameTools::IsCircleIntersectRectangle(float x, float y, float r, float x0, float y0, float x1, float y1, float x2,
                                           float y2)
{
    const float h = DistanceBetweenTwoPoints(x0, y0, x1, y1);
    const float w = DistanceBetweenTwoPoints(x0, y0, x2, y2);
    const float da = DistanceFromPointToLine(x, y, x0, y0, x1, y1);
    const float db = DistanceFromPointToLine(x, y, x0, y0, x2, y2);
    if (da > w + r || db > h + r) return false;
    if (da <= w || db <= h) return true;
    // Only the corner region is left. With centre (0,0), side middles (0,2) and (3,0), and a
    // circle at (4,3) of radius 1.5, da is 4 and db is 3, so 1 + 1 <= 2.25 and they meet.
    return (da - w) * (da - w) + (db - h) * (db - h) <= r * r;
}

float GameTools::DistanceBetweenTwoPoints(float x1, float y1, float x2, float y2)
{
    return std::sqrt((x1 - x2) * (x1 - x2) + (y1 - y2) * (y1 - y2));
}

// The line is endless, not a segment, and its two points must differ because their distance is the
// divisor.
float GameTools::DistanceFromPointToLine(float x, float y, float x1, float y1, float x2, float y2)
{
    return std::fabs((x1 - x2) * y + (y2 - y1) * x + y1 * x2 - x1 * y2) /
           std::sqrt((x1 - x2) * (x1 - x2) + (y2 - y1) * (y2 - y1));
}

// Depth first: a match deep under an earlier child wins over a later direct child. The parent's
// own name is not tested.
engine::Transform* GameTools::FindChild(engine::Transform* parent, std::string_view name)
{
    if (!parent) return nullptr;
    for (engine::Transform* child : parent->children()) {
        if (child->name() == name) return child;
        if (engine::Transform* found = FindChild(child, name)) return found;
    }
    return nullptr;
}

// Degrees run clockwise from +y: 0 gives (0, radius), 90 gives about (radius, 0).
engine::Vector3 GameTools::GetUAnglePos(float angle, float radius)
{
    const float a = angle * kRadPerDeg;
    return {std::sin(a) * radius, std::cos(a) * radius, 0.0f};
}

std::vector<engine::ParticleSystem*> GameTools::GetActParticleSystems(engine::GameObject* obj, bool isActive)
{
    if (!obj) return {};
    // Inactive objects are included, since otherwise systems switched off earlier could not be
    // found and switched on again.
    std::vector<engine::ParticleSystem*> systems = obj->GetComponentsInChildren<engine::ParticleSystem>(true);
    for (engine::ParticleSystem* ps : systems) ps->gameObject()->SetActive(isActive);
    return systems;
}

std::vector<engine::ParticleSystem*> GameTools::GetLoopParticleSystems(engine::Transform* trans, bool isLoop)
{
    if (!trans) return {};
    std::vector<engine::ParticleSystem*> systems = ActiveSystems(trans->gameObject());
    for (engine::ParticleSystem* ps : systems) ps->main.loop = isLoop;
    return systems;
}

void GameTools::PlayParticleSystems(engine::Transform* trans, bool bPlay)
{
    if (!trans) return;
    for (engine::ParticleSystem* ps : ActiveSystems(trans->gameObject())) {
        // Systems already in the wanted state are left alone, so repeated calls do not issue Play
        // or Stop again.
        if (ps->isPlaying() == bPlay) continue;
        if (bPlay) ps->Play();
        else ps->Stop();
    }
}

void GameTools::PlayParticleSystems(engine::GameObject* obj, bool bPlay)
{
    if (obj) PlayParticleSystems(obj->transform(), bPlay);
}

// Only the yaw is used, and a given parent overrides `euler`. The multiplier is set rather than
// accumulated, so repeating the call is harmless: a yaw of 90 always gives about -1.571 radians.
void GameTools::SetObjectParticleEuler(engine::GameObject* obj, engine::Transform* parent, const engine::Vector3& euler)
{
    const float yaw = parent ? parent->eulerAngles().y : euler.y;
    for (engine::ParticleSystem* ps : ActiveSystems(obj)) {
        if (!ps->main.startRotation3D || ps->main.simulationSpace != engine::ParticleSystemSimulationSpace::World)
            continue;
        ps->main.startRotationZ.setMultiplier(-yaw * kRadPerDeg);
    }
}

// Signed degrees from the world's forward axis, not from the way `from` faces: a target towards +x
// gives 90, towards -x gives -90, straight behind -180. A height difference also widens the angle.
float GameTools::GetPositionAngle(engine::Transform* from, engine::Transform* to)
{
    if (!from || !to) return 0.0f;
    const engine::Vector3 d = (to->position() - from->position()).normalized();
    const engine::Vector3 forward = engine::Vector3::forward();
    const float angle = engine::Vector3::Angle(d, forward);
    return engine::Vector3::Cross(forward, d).y <= 0.0f ? -angle : angle;
}

bool GameTools::IsInView(const engine::Vector3& worldPos, engine::Camera* camera, float offer)
{
    if (!camera) return false;
    const engine::Vector3 vp = camera->WorldToViewportPoint(worldPos);
    const engine::Transform* t = camera->transform();
    const engine::Vector3 dir = (worldPos - t->position()).normalized();
    // A point behind the camera can still project into the 0..1 range, so the side is tested
    // separately.
    const bool front = engine::Vector3::Dot(t->forward(), dir) > 0.0f;
    // `offer` is a margin in viewport units: 0.1 accepts 0.1 to 0.9, a negative value reaches past
    // the screen edge, and above 0.5 nothing passes.
    return front && vp.x >= offer && vp.x <= 1.0f - offer && vp.y >= offer && vp.y <= 1.0f - offer;
}

void GameTools::SetAnimEnabled(engine::Animation* anim, bool enabled)
{
    if (anim) anim->setEnabled(enabled);
}

// A null transform gives 0, the same as two transforms at one spot, so callers that act on
// nearness must tell these apart.
float GameTools::DistanceTrans(engine::Transform* source, engine::Transform* target)
{
    if (!source || !target) return 0.0f;
    return engine::Vector3::Distance(source->position(), target->position());
}

// Local positions are relative to each one's parent, so the result is a true distance only when
// both share a parent.
float GameTools::DistanceLocal(engine::Transform* source, engine::Transform* target)
{
    if (!source || !target) return 0.0f;
    return engine::Vector3::Distance(source->localPosition(), target->localPosition());
}

float GameTools::DistanceTransPos(engine::Transform* source, const engine::Vector3& pos)
{
    if (!source) return 0.0f;
    return engine::Vector3::Distance(source->position(), pos);
}

float GameTools::DistanceTransFloats(engine::Transform* source, float x, float y, float z)
{
    return DistanceTransPos(source, {x, y, z});
}

// The factor multiplies the current size, so calls compound: 2 applied twice gives four times the
// size. Systems found idle are playing afterwards.
void GameTools::ScaleShurikenSystems(engine::GameObject* obj, float scaleFactor)
{
    for (engine::ParticleSystem* ps : ActiveSystems(obj)) {
        ps->Stop();
        engine::MinMaxCurve& size = ps->main.startSize();
        size.setMultiplier(size.multiplier() * scaleFactor);
        ps->Play();
    }
}

engine::Canvas* GameTools::FindCanvas(engine::GameObject* go, bool includeInactive)
{
    if (!go) return nullptr;
    // `includeInactive` only widens the search; a canvas that is disabled or inactive is still
    // passed over.
    for (engine::Canvas* canvas : go->GetComponentsInParent<engine::Canvas>(includeInactive))
        if (canvas->isActiveAndEnabled()) return canvas;
    return nullptr;
}

float GameTools::GetCharacterWidthInText(engine::ui::Text* text, const std::string& sContent, bool bSupportRichText)
{
    if (!text) return 0.0f;
    engine::Font* font = text->font();
    if (!font) return 0.0f;
    const std::string content = bSupportRichText && text->supportRichText() ? GetNoneRichText(sContent) : sContent;
    // Glyphs must be requested with the same size and style before their metrics are read below; a
    // character the font cannot supply adds no width.
    font->RequestCharactersInTexture(content, text->fontSize(), text->fontStyle());
    float width = 0.0f;
    const std::u16string units = engine::Utf8ToUtf16(content);
    for (size_t i = 0; i < units.size(); ++i) {
        // For example, the units D83D DE00 combine to 0x10000 + 0xF400 + 0x200 = 0x1F600, and the
        // extra ++i skips the second unit.
        char32_t c = units[i];
        // A surrogate pair is one character.
        if (c >= 0xD800 && c < 0xDC00 && i + 1 < units.size() && units[i + 1] >= 0xDC00 && units[i + 1] < 0xE000)
            c = 0x10000 + ((c - 0xD800) << 10) + (units[++i] - 0xDC00);
        engine::CharacterInfo info;
        if (font->GetCharacterInfo(c, info, text->fontSize(), text->fontStyle())) width += info.advance;
    }
    return width;
}

// Each pass works on the output of the one before, so tags of different kinds may be nested:
// "<color=red><b>Hi</b></color>" becomes "<b>Hi</b>", then "Hi".
std::string GameTools::GetNoneRichText(const std::string& sContent)
{
    std::string s = StripPairs(sContent, "<color=", "</color>");
    s = StripPairs(s, "<b", "</b>");
    s = StripPairs(s, "<size=", "</size>");
    return StripPairs(s, "<i=", "</i>");
}

} // namespace GameBase::GameTools
