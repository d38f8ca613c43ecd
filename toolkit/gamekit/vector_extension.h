#pragma once
// Vector helpers of the GameKit components: component-wise division, 2D rotation and angles.
#include "platform/engine/math/vector.h"

namespace GameKit {

class VectorExtension {
public:
    // Component-wise; zero components follow floating-point rules.
    static engine::Vector2 Divide(const engine::Vector2& a, const engine::Vector2& b);
    static engine::Vector3 Divide(const engine::Vector3& a, const engine::Vector3& b);
    // v turned counter-clockwise by degrees.
    static engine::Vector2 Rotate(const engine::Vector2& v, float degrees);
    // Degrees from the dot product of the normalised vectors (0..180; the dot is not clamped).
    static float VectorAngleByDot(const engine::Vector3& a, const engine::Vector3& b);
    // Degrees from the length of the cross product of the normalised vectors (0..90).
    static float VectorAngleByCross(const engine::Vector3& a, const engine::Vector3& b);
    // The unsigned angle between a and b, negative when a × b points away from up; parallel and opposite
    // vectors give +0 and +180.
    static float VectorAngle(const engine::Vector3& a, const engine::Vector3& b, const engine::Vector3& up);
};

} // namespace GameKit
