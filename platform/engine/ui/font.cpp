/*
 * Packs glyph bitmaps into one square atlas texture per font and hands out their metrics and
 * texture coordinates. A request decodes the text, renders unknown characters, packs them on
 * shelves and copies their pixels. When one does not fit, Rebuild lays the atlas out again, larger
 * if possible, and listeners hear of it once at the end because earlier coordinates no longer
 * hold. The built-in and default fonts and the listeners are shared by all fonts.
 */
#include "platform/engine/ui/font.h"

#include "platform/engine/core.h"
#include "platform/engine/render/material.h"
#include "platform/engine/texture.h"
#include "platform/engine/utf16.h"

#include <algorithm>

namespace engine {

namespace {
struct FontState {
    Ref<Font> builtIn, defaultFont;
    std::vector<std::pair<int, std::function<void(Font*)>>> listeners;
    int nextToken = 1;
};
FontState& fs()
{
    static FontState s;
    return s;
}

// East Asian wide and full-width characters (and the pictographs drawn as wide).
bool isWide(char32_t c)
{
    static const std::pair<char32_t, char32_t> ranges[] = {
        {0x1100, 0x115F},   {0x2E80, 0x303E},   {0x3041, 0x33FF},   {0x3400, 0x4DBF},   {0x4E00, 0x9FFF},
        {0xA000, 0xA4CF},   {0xAC00, 0xD7A3},   {0xF900, 0xFAFF},   {0xFE30, 0xFE4F},   {0xFF00, 0xFF60},
        {0xFFE0, 0xFFE6},   {0x1F300, 0x1F64F}, {0x1F900, 0x1F9FF}, {0x20000, 0x3FFFD},
    };
    for (auto [lo, hi] : ranges)
        if (c >= lo && c <= hi) return true;
    return false;
}

// The built-in font: every metric follows from the size (see docs/ui.md); glyphs are hollow boxes.
class FixedFont final : public Font {
public:
    FixedFont()
        : Font("Fixed", 16)
    {
    }
    float lineHeightAt(int size) const override { return static_cast<float>(size); }
    float ascentAt(int size) const override { return 0.8f * static_cast<float>(size); }
    float descentAt(int size) const override { return 0.2f * static_cast<float>(size); }
    bool HasCharacter(char32_t) const override { return true; }

    // At size 20 a Latin letter advances by 10, a wide character by 20 and a tab by 40.
    static float Advance(char32_t c, int size)
    {
        const float s = static_cast<float>(size);
        if (c == '\t') return 2.0f * s;
        if (c < 0x20 || (c >= 0x7F && c < 0xA0)) return 0.0f; // controls (line ends) take no room
        return isWide(c) ? s : 0.5f * s;
    }

protected:
    bool RenderGlyph(char32_t c, int size, FontStyle style, CharacterInfo& info, std::vector<uint8_t>& bitmap) override
    {
        info.advance = Advance(c, size);
        const bool blank = c <= 0x20 || (c >= 0x7F && c < 0xA0) || c == 0x3000 || info.advance == 0;
        // Blank characters keep their advance but have no pixels. Returning true stores them, so
        // they are not rendered again at each request.
        if (blank) {
            info.minX = info.maxX = info.minY = info.maxY = 0;
            bitmap.clear();
            return true;
        }
        info.minX = 0;
        info.maxX = std::max(1, Mathf::RoundToInt(info.advance));
        // At size 20 the cell runs from -4 to 16 around the baseline, 20 pixels high.
        info.minY = -Mathf::RoundToInt(0.2f * static_cast<float>(size));
        info.maxY = Mathf::RoundToInt(0.8f * static_cast<float>(size));
        const int w = info.glyphWidth(), h = info.glyphHeight();
        bitmap.assign(static_cast<size_t>(w * h), 0);
        // A box one pixel in from the cell (two for bold), so that neighbours stay apart.
        const int line = (static_cast<int>(style) & 1) ? 2 : 1;
        for (int y = 1; y < h - 1; ++y)
            for (int x = 1; x < w - 1; ++x) {
                // In a cell 10 wide and 20 high with a line of 1, columns 1 and 8 and rows 1 and
                // 18 are filled.
                const bool edge = x < 1 + line || x >= w - 1 - line || y < 1 + line || y >= h - 1 - line;
                if (edge) bitmap[static_cast<size_t>(y * w + x)] = 255;
            }
        return true;
    }
};
} // namespace

Font::Font(std::string name, int fontSize)
    : Object(std::move(name)), m_fontSize(std::max(1, fontSize))
{
}

Font::~Font() = default;

Font* Font::builtIn()
{
    auto& s = fs();
    // Made on first use, and again if the reference has become null.
    if (!s.builtIn) {
        auto f = std::make_unique<FixedFont>();
        Font* raw = f.get();
        EngineCore::get().Register(std::move(f));
        s.builtIn = Ref<Font>(raw);
    }
    return s.builtIn.get();
}

Font* Font::GetDefault()
{
    auto& s = fs();
    return s.defaultFont ? s.defaultFont.get() : builtIn();
}

void Font::SetDefault(Font* font) { fs().defaultFont = Ref<Font>(font); }

int Font::AddTextureRebuiltListener(std::function<void(Font*)> listener)
{
    auto& s = fs();
    s.listeners.emplace_back(s.nextToken, std::move(listener));
    return s.nextToken++;
}

void Font::RemoveTextureRebuiltListener(int token)
{
    std::erase_if(fs().listeners, [token](const auto& l) { return l.first == token; });
}

Texture2D* Font::texture() const { return m_texture.get(); }

Material* Font::material() const
{
    if (!m_material) {
        Material* m = Material::Create(Shader::Find("UI/Default"));
        m->setName(name());
        m_material = Ref<Material>(m);
    }
    // Set at each call, as the texture may have been created after the material.
    m_material->setMainTexture(m_texture.get());
    return m_material.get();
}

// The coordinates are fractions of the current atlas size: in an atlas of 256, a glyph 10 wide at
// x 1 runs from 1/256 to 11/256. After a change of size they must be computed again.
void Font::SetUVs(Glyph& g) const
{
    const float a = static_cast<float>(m_atlasSize);
    const int w = g.info.glyphWidth(), h = g.info.glyphHeight();
    const float u0 = static_cast<float>(g.x) / a, v0 = static_cast<float>(g.y) / a;
    const float u1 = static_cast<float>(g.x + w) / a, v1 = static_cast<float>(g.y + h) / a;
    g.info.uvBottomLeft = {u0, v0};
    g.info.uvBottomRight = {u1, v0};
    g.info.uvTopLeft = {u0, v1};
    g.info.uvTopRight = {u1, v1};
}

bool Font::Pack(Glyph& g)
{
    const int w = g.info.glyphWidth(), h = g.info.glyphHeight();
    if (w <= 0 || h <= 0) {
        g.x = g.y = 0;
        return true; // nothing to store
    }
    // Glyphs fill a shelf from left to right. In an atlas of 256, a glyph 10 wide at 250 would
    // need 261, so a new shelf opens one pixel past the tallest glyph of the old one.
    if (m_shelfX + w + 1 > m_atlasSize) {
        m_shelfY += m_shelfHeight + 1;
        m_shelfX = 1;
        m_shelfHeight = 0;
    }
    if (w + 2 > m_atlasSize || m_shelfY + h + 1 > m_atlasSize) return false;
    g.x = m_shelfX;
    g.y = m_shelfY;
    // The free pixel between glyphs keeps bilinear filtering from picking up a neighbour.
    m_shelfX += w + 1;
    m_shelfHeight = std::max(m_shelfHeight, h);
    return true;
}

void Font::Blit(const Glyph& g)
{
    const int w = g.info.glyphWidth(), h = g.info.glyphHeight();
    if (w <= 0 || h <= 0 || !m_texture || g.x + w > m_atlasSize || g.y + h > m_atlasSize) return;
    auto& px = m_texture->pixelBuffer();
    for (int row = 0; row < h; ++row) {
        // For a glyph 20 high, bitmap row 0 lands on texture row g.y + 19.
        const int y = g.y + (h - 1 - row); // bitmaps are top row first, textures bottom row first
        for (int x = 0; x < w; ++x)
            px[static_cast<size_t>(y * m_atlasSize + g.x + x)] = Color32{255, 255, 255, g.bitmap[static_cast<size_t>(row * w + x)]};
    }
}

// Lays out all stored glyphs afresh from their kept bitmaps, so none has to be rendered again.
void Font::Rebuild(int growTo)
{
    m_atlasSize = growTo;
    if (!m_texture) {
        Texture2D* t = Texture2D::Create(m_atlasSize, m_atlasSize);
        t->setName(name() + " Atlas");
        t->filterMode = FilterMode::Bilinear;
        t->wrapMode = TextureWrapMode::Clamp;
        m_texture = Ref<Texture2D>(t);
    } else {
        m_texture->Reinitialize(m_atlasSize, m_atlasSize);
    }
    // Clear texels are white too, so filtering at a glyph's edge fades the alpha without darkening
    // the colour.
    std::fill(m_texture->pixelBuffer().begin(), m_texture->pixelBuffer().end(), Color32{255, 255, 255, 0});
    m_shelfX = m_shelfY = 1;
    m_shelfHeight = 0;
    // Tallest first packs tighter.
    std::vector<Glyph*> order;
    for (auto& [k, g] : m_glyphs) order.push_back(&g);
    std::stable_sort(order.begin(), order.end(), [](const Glyph* a, const Glyph* b) { return a->info.glyphHeight() > b->info.glyphHeight(); });
    for (Glyph* g : order) {
        if (!Pack(*g)) {
            g->x = g->y = m_atlasSize; // no room: drawn as nothing (its UVs are a point)
            g->info.uvBottomLeft = g->info.uvBottomRight = g->info.uvTopLeft = g->info.uvTopRight = {1, 1};
            continue;
        }
        SetUVs(*g);
        Blit(*g);
    }
}

void Font::RequestCharactersInTexture(std::string_view characters, int size, FontStyle style)
{
    if (size <= 0) size = m_fontSize;
    // GetCharacterInfo maps sizes the same way; the two must agree or lookups would miss the
    // stored keys.
    size = std::clamp(size, 1, 512);
    const std::u16string units = Utf8ToUtf16(characters);
    bool rebuilt = false;
    if (!m_texture) Rebuild(m_atlasSize);
    std::vector<uint8_t> bitmap;
    for (size_t i = 0; i < units.size(); ++i) {
        char32_t c = units[i];
        if (c >= 0xD800 && c <= 0xDBFF && i + 1 < units.size() && units[i + 1] >= 0xDC00 && units[i + 1] <= 0xDFFF) {
            // The pair D83D DE00 gives 10000 + F400 + 200 = 1F600 (hexadecimal). A surrogate
            // without its partner goes through as it is.
            c = 0x10000 + ((c - 0xD800) << 10) + (units[i + 1] - 0xDC00);
            ++i;
        }
        const Key key{c, size, style};
        if (m_glyphs.count(key)) continue;
        Glyph g;
        g.info.index = static_cast<int>(c);
        g.info.size = size;
        g.info.style = style;
        if (!RenderGlyph(c, size, style, g.info, g.bitmap)) continue;
        if (!Pack(g)) {
            // Full: grow the atlas, or start it over with this glyph when it cannot grow.
            if (m_atlasSize < kMaxAtlasSize) {
                // The glyph is stored before the rebuild, which then packs it along with the
                // others.
                m_glyphs.emplace(key, std::move(g));
                Rebuild(m_atlasSize * 2);
                rebuilt = true;
                continue;
            }
            // The atlas is at its largest, so the glyphs stored so far are dropped, including
            // those from earlier in this call; they return when requested again.
            m_glyphs.clear();
            m_glyphs.emplace(key, std::move(g));
            Rebuild(m_atlasSize);
            rebuilt = true;
            continue;
        }
        SetUVs(g);
        Blit(g);
        m_glyphs.emplace(key, std::move(g));
    }
    if (!rebuilt) return;
    ++m_rebuilds;
    // Listeners are called from a copy, so one may add or remove listeners while it runs.
    auto listeners = fs().listeners;
    for (auto& [token, l] : listeners) EngineCore::Safe([&] { l(this); });
}

bool Font::GetCharacterInfo(char32_t c, CharacterInfo& info, int size, FontStyle style) const
{
    if (size <= 0) size = m_fontSize;
    size = std::clamp(size, 1, 512);
    auto it = m_glyphs.find(Key{c, size, style});
    if (it == m_glyphs.end()) return false;
    info = it->second.info;
    return true;
}

bool Font::GetGlyph(char32_t c, CharacterInfo& info, int size, FontStyle style)
{
    if (GetCharacterInfo(c, info, size, style)) return true;
    std::string utf8;
    if (c < 0x10000) utf8 = Utf16ToUtf8(std::u16string(1, static_cast<char16_t>(c)));
    else {
        const char32_t v = c - 0x10000;
        // The reverse of the decoding above: 1F600 less 10000 is F600, which splits into D83D and
        // DE00.
        const char16_t pair[2] = {static_cast<char16_t>(0xD800 + (v >> 10)), static_cast<char16_t>(0xDC00 + (v & 0x3FF))};
        utf8 = Utf16ToUtf8(std::u16string_view(pair, 2));
    }
    RequestCharactersInTexture(utf8, size, style);
    // Still false when the font cannot render the character.
    return GetCharacterInfo(c, info, size, style);
}

} // namespace engine
