#pragma once
// Script helper functions: 2D geometry, child search, particle control, angles, the view test, text
// measurement and rich-text stripping.
#include "platform/engine/math/vector.h"

#include <string>
#include <string_view>
#include <vector>

namespace engine {
class Animation;
class Camera;
class Canvas;
class GameObject;
class ParticleSystem;
class Transform;
namespace ui {
class Text;
}
} // namespace engine

namespace GameBase::GameTools {

class GameTools {
public:
    // One x above 0 and the other below 0.
    static bool IsContrastX(const engine::Vector3& dir1, const engine::Vector3& dir2);
    // The circle (x, y, r) against the rectangle centred at P0 = (x0, y0) reaching |P0P1| along P0→P1 and
    // |P0P2| along P0→P2 to both sides (exact when the two directions are perpendicular).
    static bool IsCircleIntersectRectangle(float x, float y, float r, float x0, float y0, float x1, float y1, float x2,
                                           float y2);
    static float DistanceBetweenTwoPoints(float x1, float y1, float x2, float y2);
    // Distance of (x, y) from the line through (x1, y1) and (x2, y2).
    static float DistanceFromPointToLine(float x, float y, float x1, float y1, float x2, float y2);
    // The first descendant with that name, depth first (each child before its own children); null if none.
    static engine::Transform* FindChild(engine::Transform* parent, std::string_view name);
    // The point at angle degrees clockwise from +y.
    static engine::Vector3 GetUAnglePos(float angle, float radius);
    // Every particle system under obj, inactive ones included; each one's object set (in)active.
    static std::vector<engine::ParticleSystem*> GetActParticleSystems(engine::GameObject* obj, bool isActive);
    // Every active particle system under trans; each one's looping set.
    static std::vector<engine::ParticleSystem*> GetLoopParticleSystems(engine::Transform* trans, bool isLoop);
    // Plays or stops the active systems under trans whose playing state differs.
    static void PlayParticleSystems(engine::Transform* trans, bool bPlay);
    static void PlayParticleSystems(engine::GameObject* obj, bool bPlay);
    // Start rotation z of the active 3D-rotated world-space systems under obj: minus the yaw (parent's
    // world Euler y when parent is set, else euler.y) in radians.
    static void SetObjectParticleEuler(engine::GameObject* obj, engine::Transform* parent, const engine::Vector3& euler);
    // Degrees from the world forward axis to the direction from `from` to `to`, negative to the left.
    static float GetPositionAngle(engine::Transform* from, engine::Transform* to);
    // The viewport point lies within [offer, 1 - offer] in x and y and in front of the camera.
    static bool IsInView(const engine::Vector3& worldPos, engine::Camera* camera, float offer);
    static void SetAnimEnabled(engine::Animation* anim, bool enabled);
    static float DistanceTrans(engine::Transform* source, engine::Transform* target);
    static float DistanceLocal(engine::Transform* source, engine::Transform* target);
    static float DistanceTransPos(engine::Transform* source, const engine::Vector3& pos);
    static float DistanceTransFloats(engine::Transform* source, float x, float y, float z);
    // Stops each active system under obj, scales its start size, plays it.
    static void ScaleShurikenSystems(engine::GameObject* obj, float scaleFactor);
    // The nearest active and enabled canvas on go or its ancestors.
    static engine::Canvas* FindCanvas(engine::GameObject* go, bool includeInactive);
    // The summed glyph advances of the text in the label's font at its size (tags stripped first when
    // asked and the label supports rich text).
    static float GetCharacterWidthInText(engine::ui::Text* text, const std::string& sContent, bool bSupportRichText);
    // Removes colour, bold, size and italic (with "=") tag pairs around text on one line, keeping the text.
    static std::string GetNoneRichText(const std::string& sContent);
};

} // namespace GameBase::GameTools
