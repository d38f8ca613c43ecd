#pragma once
// Keyframed float curves evaluated with cubic Hermite segments.
#include <initializer_list>
#include <span>
#include <vector>

namespace engine {

// How a curve continues before its first and after its last key.
enum class WrapMode : int {
    Default = 0,
    Once = 1,
    Clamp = 1,
    Loop = 2,
    PingPong = 4,
    ClampForever = 8,
};

struct Keyframe {
    float time = 0.0f;
    float value = 0.0f;
    // Slopes (value per time) arriving at and leaving the key. An infinite slope makes the
    // segment on that side a step that holds the earlier key's value.
    float inTangent = 0.0f;
    float outTangent = 0.0f;
    // Kept for scripts; evaluation ignores weights.
    int weightedMode = 0;
    float inWeight = 1.0f / 3.0f;
    float outWeight = 1.0f / 3.0f;
};

class AnimationCurve {
public:
    AnimationCurve() = default;
    // Keys are sorted by time (equal times keep their order).
    AnimationCurve(std::initializer_list<Keyframe> keys);
    explicit AnimationCurve(std::span<const Keyframe> keys);

    // Default, Once, Clamp and ClampForever hold the end values; Loop and PingPong repeat the
    // key range. A curve without keys evaluates to 0, one key gives its value everywhere.
    float Evaluate(float time) const;

    // Inserts in time order and returns the index; -1 (nothing added) when a key already has
    // that time.
    int AddKey(float time, float value);
    int AddKey(const Keyframe& key);
    // Replaces the key at index with key (re-sorted) and returns its new index; -1 and no change
    // when another key already has key.time. Throws std::out_of_range for a bad index.
    int MoveKey(int index, const Keyframe& key);
    // Throws std::out_of_range for a bad index.
    void RemoveKey(int index);
    void ClearKeys() { m_keys.clear(); }

    int length() const { return static_cast<int>(m_keys.size()); }
    const std::vector<Keyframe>& keys() const { return m_keys; }
    void setKeys(std::span<const Keyframe> keys);
    // Throws std::out_of_range for a bad index.
    const Keyframe& operator[](int index) const;

    WrapMode preWrapMode = WrapMode::Clamp;
    WrapMode postWrapMode = WrapMode::Clamp;

    // Straight line between two points (one key when the times are equal).
    static AnimationCurve Linear(float timeStart, float valueStart, float timeEnd, float valueEnd);
    // Flat tangents at both ends: smoothstep shaped (one key when the times are equal).
    static AnimationCurve EaseInOut(float timeStart, float valueStart, float timeEnd, float valueEnd);
    static AnimationCurve Constant(float timeStart, float timeEnd, float value);

private:
    size_t CheckIndex(int index) const;
    void Sort();
    float EvaluateInRange(float time) const;

    std::vector<Keyframe> m_keys;
};

} // namespace engine
