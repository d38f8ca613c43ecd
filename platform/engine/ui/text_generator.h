#pragma once
// The text generator: lays text out with a font into glyph quads.
//
// The rule (see docs/ui.md): one quad of four vertices per UTF-16 unit of the visible text, in text order,
// corners top-left, top-right, bottom-right, bottom-left. Rich-text tags (matched <b>, <i>, <size=n>,
// <color=..>, <material=n> pairs) make no quad; spaces, line feeds and the second half of a surrogate pair
// make quads of no area at the pen. Lines break at line feeds and, when wrapping, before the word (or wide
// character) that would pass the width; lines cut off by a truncating height make no quads. Positions are
// in pixels (units times the scale factor) in the rect given by the extents and the pivot.
#include "platform/engine/math/math.h"
#include "platform/engine/ui/font.h"
#include "platform/engine/ui/layout.h"
#include "platform/engine/ui/vertex_helper.h"

#include <string>
#include <vector>

namespace engine {
class GameObject;
}

namespace engine::ui {

enum class HorizontalWrapMode : int { Wrap = 0, Overflow = 1 };
enum class VerticalWrapMode : int { Truncate = 0, Overflow = 1 };

struct TextGenerationSettings {
    Font* font = nullptr;
    Color color = Color::white();
    int fontSize = 0; // 0: the font's own size
    float lineSpacing = 1.0f;
    bool richText = true;
    float scaleFactor = 1.0f;
    FontStyle fontStyle = FontStyle::Normal;
    TextAnchor textAnchor = TextAnchor::UpperLeft;
    bool alignByGeometry = false;
    bool resizeTextForBestFit = false; // not supported: the size stays
    int resizeTextMinSize = 10, resizeTextMaxSize = 40;
    bool updateBounds = false;
    VerticalWrapMode verticalOverflow = VerticalWrapMode::Truncate;
    HorizontalWrapMode horizontalOverflow = HorizontalWrapMode::Wrap;
    Vector2 generationExtents;
    Vector2 pivot{0.5f, 0.5f};
    bool generateOutOfBounds = false;

    bool operator==(const TextGenerationSettings& o) const;
};

struct UICharInfo {
    Vector2 cursorPos; // left edge on the line's top
    float charWidth = 0;
};

struct UILineInfo {
    int startCharIdx = 0;
    int height = 0;
    float topY = 0;
    float leading = 0;
};

class TextGenerator {
public:
    // Quads past this many vertices are dropped (one error per text).
    static constexpr int kMaxVertices = 65000;

    explicit TextGenerator(int initialCapacity = 50);

    // Lays the text (UTF-8) out; false when the settings have no font.
    bool Populate(const std::string& text, const TextGenerationSettings& settings);
    // The same, logging what went wrong with the context's name.
    bool PopulateWithErrors(const std::string& text, const TextGenerationSettings& settings, const GameObject* context);
    // The width of the widest line without wrapping, and the height of the text wrapped at the extents'
    // width, in pixels.
    float GetPreferredWidth(const std::string& text, const TextGenerationSettings& settings);
    float GetPreferredHeight(const std::string& text, const TextGenerationSettings& settings);
    void Invalidate();

    const std::vector<UIVertex>& verts() const { return m_verts; }
    const std::vector<UICharInfo>& characters() const { return m_chars; }
    const std::vector<UILineInfo>& lines() const { return m_lines; }
    int vertexCount() const { return static_cast<int>(m_verts.size()); }
    // Characters laid out (the visible units and one cursor place after them).
    int characterCount() const { return static_cast<int>(m_chars.size()); }
    int characterCountVisible() const { return vertexCount() / 4; }
    int lineCount() const { return static_cast<int>(m_lines.size()); }
    Rect rectExtents() const { return m_extents; }
    int fontSizeUsedForBestFit() const { return m_fontSizeUsed; }
    // The visible units (tags removed), as laid out.
    const std::u16string& visibleText() const { return m_visible; }

private:
    bool Generate(const std::string& text, const TextGenerationSettings& settings, bool measureOnly);

    std::vector<UIVertex> m_verts;
    std::vector<UICharInfo> m_chars;
    std::vector<UILineInfo> m_lines;
    std::u16string m_visible;
    Rect m_extents;
    int m_fontSizeUsed = 0;
    float m_preferredWidth = 0, m_preferredHeight = 0;
    bool m_valid = false;
    std::string m_lastText;
    TextGenerationSettings m_lastSettings;
    uint64_t m_lastFontRebuild = 0;
};

// Rich text: the visible units of a text and the style of each.
struct RichTextRun {
    bool bold = false, italic = false;
    int size = 0;      // 0: the text's size
    bool hasColor = false;
    Color color;
};
// Splits `units` into visible units and their styles; only matched pairs of known tags count as tags.
void ParseRichText(const std::u16string& units, bool richText, std::u16string& visible, std::vector<RichTextRun>& styles);

} // namespace engine::ui
