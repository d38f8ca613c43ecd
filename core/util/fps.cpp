#include "core/util/fps.h"

#include "platform/engine/time.h"

#include <cmath>
#include <fmt/format.h>

namespace Common::Util {
namespace {

// Two decimals, an exact half rounded away from zero.
std::string formatF2(float value)
{
    const double d = value;
    const double scaled = std::fabs(d * 100.0); // exact: a float times 100 fits in a double
    const double whole = std::floor(scaled);
    if (scaled - whole == 0.5) return fmt::format("{:.2f}", std::copysign((whole + 1.0) / 100.0, d));
    return fmt::format("{:.2f}", d);
}

} // namespace

Fps::Fps() = default;

void Fps::Start()
{
    green.normal.textColor = engine::Color::green();
    yellow.normal.textColor = engine::Color::yellow();
    red.normal.textColor = engine::Color::red();
    green.fontSize = 30;
    yellow.fontSize = 30;
    red.fontSize = 30;
}

void Fps::Update()
{
    ++m_FrameUpdate;
    const float now = engine::Time::realtimeSinceStartup();
    const float elapsed = now - m_LastUpdateShowTime;
    if (elapsed >= m_UpdateShowDeltaTime) {
        m_fps = static_cast<float>(m_FrameUpdate) / elapsed;
        m_format = formatF2(m_fps) + " FPS";
        m_FrameUpdate = 0;
        m_LastUpdateShowTime = now;
    }
}

void Fps::OnGUI()
{
    const engine::GUIStyle& style = m_fps >= 50.0f ? green : (m_fps >= 30.0f ? yellow : red);
    engine::GUI::Label(position, m_format, style);
}

} // namespace Common::Util
