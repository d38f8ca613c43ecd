#pragma once
// Immediate-mode drawing, recorded: every call made during a frame's OnGUI is kept in a per-frame list
// that tests and tools read back. The frame loop calls BeginFrame before the OnGUI calls. Main thread only.
#include "platform/engine/math/color.h"
#include "platform/engine/math/rect.h"

#include <string>
#include <vector>

namespace engine {

struct GUIStyleState {
    Color textColor = Color::black();
};

struct GUIStyle {
    int fontSize = 0; // 0: the default size
    GUIStyleState normal;
};

// One recorded label.
struct GUILabel {
    Rect position;
    std::string text;
    GUIStyle style;
};

class GUI {
public:
    static void Label(Rect position, std::string text, const GUIStyle& style);
    static void Label(Rect position, std::string text);

    // Labels drawn since the last BeginFrame, in drawing order.
    static const std::vector<GUILabel>& DrawnLabels();
    // Starts a new frame of drawing: forgets what was drawn before.
    static void BeginFrame();
};

} // namespace engine
