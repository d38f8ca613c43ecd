// Offset paths of shakes and punches: points at equal time steps, 0 at both ends.
#include "platform/tween/library.h"

#include <algorithm>
#include <cmath>

namespace tween::detail {

namespace {

using engine::Quaternion;
using engine::Vector3;

// Points per second of vibrato, bounded so that no input can make a path large.
constexpr int kMaxSegments = 1000;

int segments(float duration, int vibrato)
{
    const float wanted = std::round(static_cast<float>(vibrato) * std::max(duration, 0.0f));
    if (!(wanted >= 2)) return 2; // NaN too
    return static_cast<int>(std::min(wanted, static_cast<float>(kMaxSegments)));
}

} // namespace

void BuildShakePath(std::vector<Vector3>& path, engine::RandomState& random, float duration, const Vector3& strength,
                    int vibrato, float randomness, bool fadeOut)
{
    const int n = segments(duration, vibrato);
    path.assign(static_cast<size_t>(n) + 1, Vector3::zero());
    const float spread = std::isfinite(randomness) ? std::clamp(randomness, 0.0f, 180.0f) : 0.0f;
    // No depth to shake in: the directions stay in the xy plane.
    const bool flat = strength.z == 0.0f;
    Vector3 dir;
    if (flat) {
        const float a = random.Range(0.0f, 360.0f) * engine::Mathf::Deg2Rad;
        dir = {std::cos(a), std::sin(a), 0.0f};
    } else {
        dir = random.onUnitSphere();
    }
    for (int k = 1; k < n; ++k) {
        if (k > 1) {
            // Each point swings to the opposite side, turned by up to `spread` degrees.
            const float angle = random.Range(-spread, spread);
            Vector3 axis = flat ? Vector3::forward() : Vector3::Cross(dir, random.onUnitSphere()).normalized();
            if (axis == Vector3::zero()) axis = Vector3::AnyPerpendicular(dir);
            dir = Quaternion::AngleAxis(angle, axis) * (dir * -1.0f);
        }
        const float amplitude = fadeOut ? static_cast<float>(n - k) / static_cast<float>(n) : 1.0f;
        path[static_cast<size_t>(k)] = Vector3::Scale(dir, strength) * amplitude;
    }
}

void BuildPunchPath(std::vector<Vector3>& path, const Vector3& punch, float duration, int vibrato, float elasticity)
{
    const int n = segments(duration, vibrato);
    path.assign(static_cast<size_t>(n) + 1, Vector3::zero());
    const float back = std::isfinite(elasticity) ? std::clamp(elasticity, 0.0f, 1.0f) : 1.0f;
    for (int k = 1; k < n; ++k) {
        // Out by the full punch, then swings back by `elasticity` of it, dying away.
        const float amplitude = static_cast<float>(n - k) / static_cast<float>(n - 1);
        path[static_cast<size_t>(k)] = punch * ((k % 2 == 1 ? 1.0f : -back) * amplitude);
    }
}

Vector3 PathAt(const std::vector<Vector3>& path, float t)
{
    if (path.size() < 2) return Vector3::zero();
    const auto n = static_cast<float>(path.size() - 1);
    const float x = std::clamp(t, 0.0f, 1.0f) * n; // NaN gives 0
    const auto i = std::min(static_cast<size_t>(std::max(x, 0.0f)), path.size() - 2);
    return Vector3::LerpUnclamped(path[i], path[i + 1], x - static_cast<float>(i));
}

} // namespace tween::detail
