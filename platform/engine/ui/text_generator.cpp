#include "platform/engine/ui/text_generator.h"

#include "platform/engine/gameobject.h"
#include "platform/engine/log.h"
#include "platform/engine/utf16.h"

#include <algorithm>
#include <map>

namespace engine::ui {

bool TextGenerationSettings::operator==(const TextGenerationSettings& o) const
{
    return font == o.font && color == o.color && fontSize == o.fontSize && lineSpacing == o.lineSpacing && richText == o.richText &&
           scaleFactor == o.scaleFactor && fontStyle == o.fontStyle && textAnchor == o.textAnchor && alignByGeometry == o.alignByGeometry &&
           resizeTextForBestFit == o.resizeTextForBestFit && resizeTextMinSize == o.resizeTextMinSize &&
           resizeTextMaxSize == o.resizeTextMaxSize && updateBounds == o.updateBounds && verticalOverflow == o.verticalOverflow &&
           horizontalOverflow == o.horizontalOverflow && generationExtents.x == o.generationExtents.x &&
           generationExtents.y == o.generationExtents.y && pivot.x == o.pivot.x && pivot.y == o.pivot.y &&
           generateOutOfBounds == o.generateOutOfBounds;
}

// ---------------- rich text ----------------

namespace {
enum class TagKind { Bold, Italic, Size, Color, Material };

struct Tag {
    size_t begin, end; // [begin, end) in the units, '<' to '>'
    TagKind kind;
    bool closing;
    int size = 0;
    Color color;
    bool matched = false;
};

bool parseColor(std::string_view v, Color& out)
{
    if (v.size() >= 2 && v.front() == '"' && v.back() == '"') v = v.substr(1, v.size() - 2);
    return TryParseHtmlString(v, out);
}

// The tag starting at units[i] ('<'), if it is one of the known ones.
bool readTag(const std::u16string& u, size_t i, Tag& tag)
{
    const size_t close = u.find(u'>', i + 1);
    if (close == std::u16string::npos || close - i > 64) return false;
    std::string body;
    for (size_t k = i + 1; k < close; ++k) {
        if (u[k] > 0x7E || u[k] < 0x20) return false;
        body.push_back(static_cast<char>(u[k]));
    }
    tag.begin = i;
    tag.end = close + 1;
    tag.closing = !body.empty() && body[0] == '/';
    if (tag.closing) body.erase(0, 1);
    const size_t eq = body.find('=');
    const std::string name = body.substr(0, eq);
    const std::string value = eq == std::string::npos ? std::string() : body.substr(eq + 1);
    if (tag.closing && eq != std::string::npos) return false;
    if (name == "b" && eq == std::string::npos) tag.kind = TagKind::Bold;
    else if (name == "i" && eq == std::string::npos) tag.kind = TagKind::Italic;
    else if (name == "size") {
        tag.kind = TagKind::Size;
        if (!tag.closing) {
            if (value.empty() || value.size() > 4 || !std::all_of(value.begin(), value.end(), [](char c) { return c >= '0' && c <= '9'; }))
                return false;
            tag.size = std::stoi(value);
        }
    } else if (name == "color") {
        tag.kind = TagKind::Color;
        if (!tag.closing && !parseColor(value, tag.color)) return false;
    } else if (name == "material") {
        tag.kind = TagKind::Material;
        if (!tag.closing && (value.empty() || !std::all_of(value.begin(), value.end(), [](char c) { return c >= '0' && c <= '9'; })))
            return false;
    } else {
        return false;
    }
    return true;
}
} // namespace

void ParseRichText(const std::u16string& u, bool richText, std::u16string& visible, std::vector<RichTextRun>& styles)
{
    visible.clear();
    styles.clear();
    std::vector<Tag> tags;
    if (richText) {
        // Tags pair up like brackets, each kind with itself; the others stay text.
        std::vector<size_t> open;
        for (size_t i = 0; i < u.size(); ++i) {
            if (u[i] != u'<') continue;
            Tag t;
            if (!readTag(u, i, t)) continue;
            if (!t.closing) {
                open.push_back(tags.size());
                tags.push_back(t);
            } else {
                for (size_t k = open.size(); k-- > 0;)
                    if (tags[open[k]].kind == t.kind) {
                        tags[open[k]].matched = true;
                        t.matched = true;
                        open.erase(open.begin() + static_cast<std::ptrdiff_t>(k));
                        break;
                    }
                if (t.matched) tags.push_back(t);
            }
            i = t.end - 1;
        }
        std::erase_if(tags, [](const Tag& t) { return !t.matched; });
    }
    // The style at a unit follows the tags open there, in the order they opened.
    std::vector<const Tag*> active;
    RichTextRun style;
    auto restyle = [&] {
        style = RichTextRun{};
        for (const Tag* t : active) {
            if (t->kind == TagKind::Bold) style.bold = true;
            if (t->kind == TagKind::Italic) style.italic = true;
            if (t->kind == TagKind::Size) style.size = t->size;
            if (t->kind == TagKind::Color) style.hasColor = true, style.color = t->color;
        }
    };
    size_t next = 0;
    for (size_t i = 0; i < u.size();) {
        if (next < tags.size() && tags[next].begin == i) {
            const Tag& t = tags[next++];
            if (!t.closing) {
                active.push_back(&t);
            } else {
                for (size_t k = active.size(); k-- > 0;)
                    if (active[k]->kind == t.kind) {
                        active.erase(active.begin() + static_cast<std::ptrdiff_t>(k));
                        break;
                    }
            }
            restyle();
            i = t.end;
            continue;
        }
        visible.push_back(u[i]);
        styles.push_back(style);
        ++i;
    }
}

// ---------------- layout ----------------

TextGenerator::TextGenerator(int initialCapacity)
{
    m_verts.reserve(static_cast<size_t>(std::max(0, initialCapacity)) * 4);
}

void TextGenerator::Invalidate() { m_valid = false; }

bool TextGenerator::PopulateWithErrors(const std::string& text, const TextGenerationSettings& settings, const GameObject* context)
{
    const bool ok = Populate(text, settings);
    if (!ok) Debug::LogError("Text of '" + (context ? context->name() : std::string("?")) + "' has no font to lay it out with");
    return ok;
}

bool TextGenerator::Populate(const std::string& text, const TextGenerationSettings& settings)
{
    if (m_valid && text == m_lastText && settings == m_lastSettings && settings.font &&
        m_lastFontRebuild == static_cast<uint64_t>(settings.font->rebuildCount()))
        return true;
    return Generate(text, settings, false);
}

float TextGenerator::GetPreferredWidth(const std::string& text, const TextGenerationSettings& settings)
{
    TextGenerationSettings s = settings;
    s.horizontalOverflow = HorizontalWrapMode::Overflow;
    s.verticalOverflow = VerticalWrapMode::Overflow;
    s.generationExtents = Vector2::zero();
    Generate(text, s, true);
    m_valid = false;
    return m_preferredWidth;
}

float TextGenerator::GetPreferredHeight(const std::string& text, const TextGenerationSettings& settings)
{
    TextGenerationSettings s = settings;
    s.verticalOverflow = VerticalWrapMode::Overflow;
    Generate(text, s, true);
    m_valid = false;
    return m_preferredHeight;
}

namespace {
struct Unit {
    CharacterInfo glyph;
    float advance = 0;
    int size = 0;
    bool space = false, lineFeed = false, wide = false, blank = false;
    Color color;
};

struct Line {
    size_t begin = 0, end = 0; // units [begin, end)
    float width = 0;           // without trailing spaces and the line end
    float height = 0, ascent = 0;
};

FontStyle styleOf(FontStyle base, const RichTextRun& r)
{
    int s = static_cast<int>(base);
    if (r.bold) s |= 1;
    if (r.italic) s |= 2;
    return static_cast<FontStyle>(s);
}

bool wideUnit(char16_t c) { return (c >= 0x2E80 && c <= 0xA4CF) || (c >= 0xAC00 && c <= 0xD7A3) || (c >= 0xF900 && c <= 0xFAFF) || (c >= 0xFF00 && c <= 0xFF60); }
} // namespace

bool TextGenerator::Generate(const std::string& text, const TextGenerationSettings& settings, bool measureOnly)
{
    m_verts.clear();
    m_chars.clear();
    m_lines.clear();
    m_visible.clear();
    m_preferredWidth = m_preferredHeight = 0;
    m_valid = false;
    Font* font = settings.font;
    if (!font) return false;
    const float scale = settings.scaleFactor > 0 ? settings.scaleFactor : 1.0f;
    const int baseSize = std::clamp(Mathf::RoundToInt(static_cast<float>(settings.fontSize > 0 ? settings.fontSize : font->fontSize()) * scale), 1, 512);
    m_fontSizeUsed = settings.fontSize > 0 ? settings.fontSize : font->fontSize();

    std::vector<RichTextRun> styles;
    ParseRichText(Utf8ToUtf16(text), settings.richText, m_visible, styles);
    const std::u16string& v = m_visible;

    // Glyphs: request each style and size at once, then read them.
    std::vector<Unit> units(v.size());
    std::map<std::pair<int, FontStyle>, std::u16string> wanted;
    for (size_t i = 0; i < v.size(); ++i) {
        units[i].size = styles[i].size > 0 ? std::clamp(Mathf::RoundToInt(static_cast<float>(styles[i].size) * scale), 1, 512) : baseSize;
        wanted[{units[i].size, styleOf(settings.fontStyle, styles[i])}].push_back(v[i]);
    }
    for (auto& [key, chars] : wanted) font->RequestCharactersInTexture(Utf16ToUtf8(chars), key.first, key.second);
    for (size_t i = 0; i < v.size(); ++i) {
        Unit& u = units[i];
        const FontStyle st = styleOf(settings.fontStyle, styles[i]);
        char32_t c = v[i];
        const bool high = c >= 0xD800 && c <= 0xDBFF && i + 1 < v.size() && v[i + 1] >= 0xDC00 && v[i + 1] <= 0xDFFF;
        const bool low = c >= 0xDC00 && c <= 0xDFFF && i > 0 && v[i - 1] >= 0xD800 && v[i - 1] <= 0xDBFF;
        if (high) c = 0x10000 + ((c - 0xD800) << 10) + (v[i + 1] - 0xDC00);
        u.color = styles[i].hasColor ? Color{styles[i].color.r, styles[i].color.g, styles[i].color.b, styles[i].color.a * settings.color.a} : settings.color;
        u.lineFeed = c == '\n';
        u.space = c == ' ' || c == '\t' || c == 0x3000;
        u.wide = wideUnit(v[i]) || high;
        if (low) {
            u.blank = true; // the pair's glyph sits on its first half
            continue;
        }
        if (!font->GetGlyph(c, u.glyph, u.size, st)) {
            u.blank = true;
            continue;
        }
        u.advance = u.glyph.advance;
        u.blank = u.glyph.glyphWidth() <= 0 || u.glyph.glyphHeight() <= 0;
    }

    // Lines.
    const float maxWidth = settings.generationExtents.x * scale;
    const bool wrap = settings.horizontalOverflow == HorizontalWrapMode::Wrap && maxWidth > 0;
    std::vector<Line> lines;
    Line line;
    float pen = 0;
    size_t breakAt = 0; // a break opportunity: the unit that would start the next line
    auto finish = [&](size_t end) {
        line.end = end;
        line.width = 0;
        float w = 0;
        for (size_t k = line.begin; k < end; ++k) {
            w += units[k].advance;
            if (!units[k].space && !units[k].lineFeed) line.width = w;
        }
        lines.push_back(line);
        line = Line{};
        line.begin = end;
        pen = 0;
        breakAt = 0;
    };
    for (size_t i = 0; i < units.size(); ++i) {
        const Unit& u = units[i];
        if (wrap && !u.space && !u.lineFeed && pen + u.advance > maxWidth + 0.001f && i > line.begin) {
            // Back to the last space or wide character; a long word breaks where it overflows.
            const size_t cut = (!u.wide && breakAt > line.begin) ? breakAt : i;
            finish(cut);
            for (size_t k = cut; k < i; ++k) {
                pen += units[k].advance;
                if (units[k].space || units[k].wide) breakAt = k + 1;
            }
        }
        pen += u.advance;
        if (u.space || u.wide) breakAt = i + 1;
        if (u.lineFeed) finish(i + 1);
    }
    finish(units.size());
    for (Line& l : lines) {
        int size = baseSize;
        for (size_t k = l.begin; k < l.end; ++k) size = std::max(size, units[k].size);
        l.height = font->lineHeightAt(size) * settings.lineSpacing;
        l.ascent = font->ascentAt(size);
    }

    // Heights, truncation, preferred sizes.
    const float maxHeight = settings.generationExtents.y * scale;
    size_t kept = lines.size();
    if (settings.verticalOverflow == VerticalWrapMode::Truncate && maxHeight >= 0 && !measureOnly) {
        float used = 0;
        kept = 0;
        for (const Line& l : lines) {
            if (used + Mathf::Abs(l.height) > maxHeight + 0.001f) break;
            used += Mathf::Abs(l.height);
            ++kept;
        }
    }
    float total = 0;
    for (size_t k = 0; k < lines.size(); ++k) {
        m_preferredWidth = Mathf::Max(m_preferredWidth, lines[k].width);
        if (k < kept) total += Mathf::Abs(lines[k].height);
    }
    m_preferredHeight = total;
    if (measureOnly) return true;

    // Placement in the rect of the extents around the pivot.
    const float W = settings.generationExtents.x * scale, H = maxHeight;
    const Vector2 topLeft{-settings.pivot.x * W, (1.0f - settings.pivot.y) * H};
    const int anchor = static_cast<int>(settings.textAnchor);
    const float alignX = static_cast<float>(anchor % 3) * 0.5f, alignY = static_cast<float>(anchor / 3) * 0.5f;
    const float offsetY = -(H - total) * alignY;
    m_extents = {topLeft.x, topLeft.y - H, W, H};
    bool warned = false;
    float top = topLeft.y + offsetY;
    for (size_t k = 0; k < kept; ++k) {
        const Line& l = lines[k];
        const float x0 = topLeft.x + (W - l.width) * alignX;
        const float baseline = top - l.ascent;
        m_lines.push_back({static_cast<int>(m_chars.size()), Mathf::RoundToInt(Mathf::Abs(l.height)), top, 0});
        float x = x0;
        for (size_t i = l.begin; i < l.end; ++i) {
            const Unit& u = units[i];
            m_chars.push_back({{x, top}, u.advance});
            if (m_verts.size() + 4 > static_cast<size_t>(kMaxVertices)) {
                if (!warned) Debug::LogError("A text needs more than " + std::to_string(kMaxVertices) + " vertices; the rest is not drawn");
                warned = true;
                x += u.advance;
                continue;
            }
            UIVertex q[4];
            const Color32 c = Color32::FromColor(u.color);
            for (auto& vert : q) vert.color = c;
            if (u.blank) {
                for (auto& vert : q) vert.position = {x, baseline, 0};
            } else {
                const CharacterInfo& g = u.glyph;
                q[0].position = {x + static_cast<float>(g.minX), baseline + static_cast<float>(g.maxY), 0};
                q[1].position = {x + static_cast<float>(g.maxX), baseline + static_cast<float>(g.maxY), 0};
                q[2].position = {x + static_cast<float>(g.maxX), baseline + static_cast<float>(g.minY), 0};
                q[3].position = {x + static_cast<float>(g.minX), baseline + static_cast<float>(g.minY), 0};
                q[0].uv0 = {g.uvTopLeft.x, g.uvTopLeft.y, 0, 0};
                q[1].uv0 = {g.uvTopRight.x, g.uvTopRight.y, 0, 0};
                q[2].uv0 = {g.uvBottomRight.x, g.uvBottomRight.y, 0, 0};
                q[3].uv0 = {g.uvBottomLeft.x, g.uvBottomLeft.y, 0, 0};
            }
            for (const auto& vert : q) m_verts.push_back(vert);
            x += u.advance;
        }
        top -= l.height;
    }
    m_chars.push_back({{topLeft.x, top}, 0}); // the cursor after the text
    m_valid = true;
    m_lastText = text;
    m_lastSettings = settings;
    m_lastFontRebuild = static_cast<uint64_t>(font->rebuildCount());
    return true;
}

} // namespace engine::ui
