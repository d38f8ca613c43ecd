/*
 * Keeps the debug lines drawn by scripts until they expire and hands out those still live. All
 * access goes through lines(), which empties the store when the engine's reset count has changed,
 * so lines from before a reset never show up after it.
 */
#include "platform/engine/core.h"
#include "platform/engine/log.h"
#include "platform/engine/time.h"

#include <deque>

namespace engine {

namespace {

constexpr size_t kMaxLines = 65536;

struct Drawn {
    DebugLine line;
    double until; // unscaled time
};

struct Lines {
    // The all-ones start value differs from a count that begins at 0, so the first access adopts
    // the current count.
    uint64_t resets = ~uint64_t{0};
    int cleanedFrame = -1;
    std::deque<Drawn> lines;
};

Lines& lines()
{
    static Lines l;
    const uint64_t now = EngineCore::get().resets;
    if (l.resets != now) {
        l.lines.clear();
        l.resets = now;
    }
    return l;
}

bool live(const Drawn& d)
{
    // Without a duration a line lives only in the frame that drew it, and its until time is not
    // consulted.
    if (d.line.duration <= 0.0f) return d.line.frame == Time::frameCount();
    return Time::unscaledTime() <= d.until;
}

} // namespace

void Debug::DrawLine(const Vector3& start, const Vector3& end, const Color& color, float duration, bool depthTest)
{
    Lines& l = lines();
    // Expired lines are purged at the first draw of a frame; DrawnLines filters for itself in
    // between.
    if (l.cleanedFrame != Time::frameCount()) {
        std::erase_if(l.lines, [](const Drawn& d) { return !live(d); });
        l.cleanedFrame = Time::frameCount();
    }
    // At the limit the oldest line makes room for the new one.
    if (l.lines.size() >= kMaxLines) l.lines.pop_front();
    const float d = duration > 0.0f ? duration : 0.0f;
    l.lines.push_back({DebugLine{start, end, color, d, depthTest, Time::frameCount()}, static_cast<double>(Time::unscaledTime()) + d});
}

void Debug::DrawRay(const Vector3& start, const Vector3& direction, const Color& color, float duration, bool depthTest)
{
    DrawLine(start, start + direction, color, duration, depthTest);
}

std::vector<DebugLine> Debug::DrawnLines()
{
    std::vector<DebugLine> out;
    for (const Drawn& d : lines().lines)
        if (live(d)) out.push_back(d.line);
    return out;
}

} // namespace engine
