/*
 * Lays out the children of a model root in a grid in front of an orthographic camera and reports
 * each one's cell as texture coordinates. Refresh assigns the cells and records them by child
 * name; uv, size and uvRect only read that record. The next free row and column persist between
 * calls, so later children continue after the earlier ones.
 */
#include "fishing/showcase/multi_render_texture.h"

#include "fishing/common/int_math.h"
#include "platform/engine/gameobject.h"
#include "platform/engine/log.h"

#include <cctype>
#include <charconv>

namespace FishingGame {
namespace {

// An integer in the usual text form: optional spaces around, an optional sign, digits, within int.
bool parsesAsInt(const std::string& s)
{
    size_t b = 0, e = s.size();
    while (b < e && std::isspace(static_cast<unsigned char>(s[b]))) ++b;
    while (e > b && std::isspace(static_cast<unsigned char>(s[e - 1]))) --e;
    // from_chars accepts a leading minus but not a plus, so the plus is skipped by hand.
    if (b < e && s[b] == '+') ++b;
    int value = 0;
    const auto [end, ec] = std::from_chars(s.data() + b, s.data() + e, value);
    // Blank text fails the first test, a number beyond int the second, and trailing characters as
    // in "12a" the third.
    return b < e && ec == std::errc() && end == s.data() + e;
}

} // namespace

void MultiRenderTexture::Refresh()
{
    // Both values are divisors below, so zero has to be refused too.
    if (MAX_ROW <= 0 || MAX_COL <= 0) {
        engine::Debug::LogError("MAX_ROW or MAX_COL is smaller than 0.");
        return;
    }
    const engine::Camera* cam = renderCamera.get();
    const engine::Transform* root = model.get();
    if (!cam || !root) {
        engine::Debug::LogError("MultiRenderTexture " + gameObject()->name() + ": renderCamera and model must be set");
        return;
    }
    const int side = IntMath::Trunc(2.0f * cam->orthographicSize);
    const float w = static_cast<float>(side) / static_cast<float>(MAX_COL);
    const float h = static_cast<float>(side) / static_cast<float>(MAX_ROW);
    const int half = side / 2;
    for (engine::Transform* child : root->children()) {
        const std::string& name = child->gameObject()->name();
        // Names are the keys, so a placed child keeps its cell when Refresh runs again, and of
        // several children with one name only the first is placed.
        if (m_dicRenderInfo.count(name)) continue;
        // This is the cell's centre, with the grid shifted to lie around the root. With an
        // orthographic size of 4 and 8 columns, the side is 8, a cell is 1 wide, and column 0
        // lands at 0.5 - 4 = -3.5.
        child->setLocalPosition({w * 0.5f + w * static_cast<float>(iColIndex) - static_cast<float>(half),
                                 h * 0.5f + h * static_cast<float>(iRowIndex) - static_cast<float>(half), 0.0f});
        auto info = std::make_shared<RenderInfo>();
        info->name = name;
        info->iRowIndex = iRowIndex;
        info->iColIndex = iColIndex;
        m_dicRenderInfo.emplace(name, std::move(info));
        // A name that is not an integer is only logged; the child already has its cell.
        if (!parsesAsInt(name)) engine::Debug::LogError(name + " not Illegal!");
        if (++iColIndex >= MAX_COL) {
            iColIndex = 0;
            ++iRowIndex;
        }
    }
}

engine::Vector2 MultiRenderTexture::uv(const std::string& name) const
{
    auto it = m_dicRenderInfo.find(name);
    if (it == m_dicRenderInfo.end() || MAX_COL <= 0 || MAX_ROW <= 0) return {0.0f, 0.0f};
    // In an 8 by 8 grid, column 3 and row 2 give (0.375, 0.25), the cell's lower corner.
    return {static_cast<float>(it->second->iColIndex) / static_cast<float>(MAX_COL),
            static_cast<float>(it->second->iRowIndex) / static_cast<float>(MAX_ROW)};
}

engine::Vector2 MultiRenderTexture::size(const std::string& name) const
{
    if (!m_dicRenderInfo.count(name) || MAX_COL <= 0 || MAX_ROW <= 0) return {0.0f, 0.0f};
    return {1.0f / static_cast<float>(MAX_COL), 1.0f / static_cast<float>(MAX_ROW)};
}

engine::Rect MultiRenderTexture::uvRect(const std::string& name) const
{
    // An unknown name gives zeros from both calls, so the result is an empty rectangle.
    const engine::Vector2 at = uv(name), s = size(name);
    return {at.x, at.y, s.x, s.y};
}

} // namespace FishingGame
