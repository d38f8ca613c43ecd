#include "platform/engine/math/curve.h"

#include "platform/engine/math/mathf.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace engine {

AnimationCurve::AnimationCurve(std::initializer_list<Keyframe> keys) : m_keys(keys) { Sort(); }

AnimationCurve::AnimationCurve(std::span<const Keyframe> keys) : m_keys(keys.begin(), keys.end()) { Sort(); }

void AnimationCurve::setKeys(std::span<const Keyframe> keys)
{
    m_keys.assign(keys.begin(), keys.end());
    Sort();
}

void AnimationCurve::Sort()
{
    std::stable_sort(m_keys.begin(), m_keys.end(), [](const Keyframe& a, const Keyframe& b) { return a.time < b.time; });
}

size_t AnimationCurve::CheckIndex(int index) const
{
    if (index < 0 || index >= length()) throw std::out_of_range("AnimationCurve key index out of range");
    return static_cast<size_t>(index);
}

const Keyframe& AnimationCurve::operator[](int index) const { return m_keys[CheckIndex(index)]; }

int AnimationCurve::AddKey(float time, float value) { return AddKey(Keyframe{time, value}); }

int AnimationCurve::AddKey(const Keyframe& key)
{
    auto it = std::lower_bound(m_keys.begin(), m_keys.end(), key.time,
                               [](const Keyframe& k, float t) { return k.time < t; });
    if (it != m_keys.end() && it->time == key.time) return -1;
    it = m_keys.insert(it, key);
    return static_cast<int>(it - m_keys.begin());
}

int AnimationCurve::MoveKey(int index, const Keyframe& key)
{
    size_t i = CheckIndex(index);
    for (size_t j = 0; j < m_keys.size(); ++j)
        if (j != i && m_keys[j].time == key.time) return -1;
    m_keys.erase(m_keys.begin() + static_cast<std::ptrdiff_t>(i));
    return AddKey(key);
}

void AnimationCurve::RemoveKey(int index) { m_keys.erase(m_keys.begin() + static_cast<std::ptrdiff_t>(CheckIndex(index))); }

float AnimationCurve::Evaluate(float time) const
{
    if (m_keys.empty()) return 0.0f;
    if (m_keys.size() == 1 || std::isnan(time)) return m_keys.front().value;
    float start = m_keys.front().time;
    float end = m_keys.back().time;
    float range = end - start;
    WrapMode mode = time < start ? preWrapMode : (time > end ? postWrapMode : WrapMode::Clamp);
    if (range > 0.0f) {
        if (mode == WrapMode::Loop)
            time = start + Mathf::Repeat(time - start, range);
        else if (mode == WrapMode::PingPong)
            time = start + Mathf::PingPong(time - start, range);
    }
    time = Mathf::Clamp(time, start, end);
    return EvaluateInRange(time);
}

float AnimationCurve::EvaluateInRange(float time) const
{
    // Last key with key.time <= time.
    auto it = std::upper_bound(m_keys.begin(), m_keys.end(), time,
                               [](float t, const Keyframe& k) { return t < k.time; });
    if (it == m_keys.begin()) return m_keys.front().value;
    if (it == m_keys.end()) return m_keys.back().value;
    const Keyframe& k0 = *(it - 1);
    const Keyframe& k1 = *it;
    float dt = k1.time - k0.time;
    if (std::isinf(k0.outTangent) || std::isinf(k1.inTangent)) return k0.value;
    float s = (time - k0.time) / dt;
    float s2 = s * s;
    float s3 = s2 * s;
    float h00 = 2.0f * s3 - 3.0f * s2 + 1.0f;
    float h10 = s3 - 2.0f * s2 + s;
    float h01 = -2.0f * s3 + 3.0f * s2;
    float h11 = s3 - s2;
    return h00 * k0.value + h10 * dt * k0.outTangent + h01 * k1.value + h11 * dt * k1.inTangent;
}

AnimationCurve AnimationCurve::Linear(float timeStart, float valueStart, float timeEnd, float valueEnd)
{
    if (timeStart == timeEnd) return AnimationCurve{Keyframe{timeStart, valueStart}};
    float tangent = (valueEnd - valueStart) / (timeEnd - timeStart);
    return AnimationCurve{Keyframe{timeStart, valueStart, 0.0f, tangent}, Keyframe{timeEnd, valueEnd, tangent, 0.0f}};
}

AnimationCurve AnimationCurve::EaseInOut(float timeStart, float valueStart, float timeEnd, float valueEnd)
{
    if (timeStart == timeEnd) return AnimationCurve{Keyframe{timeStart, valueStart}};
    return AnimationCurve{Keyframe{timeStart, valueStart, 0.0f, 0.0f}, Keyframe{timeEnd, valueEnd, 0.0f, 0.0f}};
}

AnimationCurve AnimationCurve::Constant(float timeStart, float timeEnd, float value)
{
    if (timeStart == timeEnd) return AnimationCurve{Keyframe{timeStart, value}};
    return AnimationCurve{Keyframe{timeStart, value, 0.0f, 0.0f}, Keyframe{timeEnd, value, 0.0f, 0.0f}};
}

} // namespace engine
