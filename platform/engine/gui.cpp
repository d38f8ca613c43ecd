/*
 * Keeps labels in one shared list that grows with each Label call. DrawnLabels returns that list
 * by reference, so its contents change with later drawing.
 */
#include "platform/engine/gui.h"

namespace engine {
namespace {
std::vector<GUILabel>& labels()
{
    static std::vector<GUILabel> s;
    return s;
}
} // namespace

void GUI::Label(Rect position, std::string text, const GUIStyle& style)
{
    labels().push_back({position, std::move(text), style});
}

void GUI::Label(Rect position, std::string text) { Label(position, std::move(text), GUIStyle{}); }

const std::vector<GUILabel>& GUI::DrawnLabels() { return labels(); }

void GUI::BeginFrame() { labels().clear(); }

} // namespace engine
