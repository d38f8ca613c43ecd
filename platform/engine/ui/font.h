#pragma once
// Fonts: glyph metrics at a size and style, and a glyph atlas texture that grows as characters are
// requested. Two kinds: the built-in fixed-metric font (no files; every metric follows from the size, see
// docs/ui.md), and fonts read from TrueType / OpenType files through FreeType (the host's content font,
// for Chinese text). When a font's atlas is rebuilt (it grew or was cleared), every glyph's UVs change and
// the fonts' texture-rebuilt listeners hear of it.
#include "platform/engine/math/math.h"
#include "platform/engine/object.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Material;
class Texture2D;

enum class FontStyle : int { Normal = 0, Bold = 1, Italic = 2, BoldAndItalic = 3 };

// A glyph at a size and style, in pixels: the pen moves by `advance`; the glyph's box spans minX..maxX and
// minY..maxY from the pen on the baseline; UVs are its corners in the atlas.
struct CharacterInfo {
    int index = 0; // the code point
    int size = 0;
    FontStyle style = FontStyle::Normal;
    float advance = 0;
    int minX = 0, maxX = 0, minY = 0, maxY = 0;
    Vector2 uvBottomLeft, uvBottomRight, uvTopLeft, uvTopRight;
    int glyphWidth() const { return maxX - minX; }
    int glyphHeight() const { return maxY - minY; }
    int bearing() const { return minX; }
};

class Font : public Object {
public:
    ~Font() override;

    // The built-in fixed-metric font (engine-owned, made again after an engine reset).
    static Font* builtIn();
    // The font texts use when they name none: the built-in one unless the host set another.
    static Font* GetDefault();
    static void SetDefault(Font* font);
    // A font from the bytes of a TrueType / OpenType file (a collection's face `faceIndex`); null with a
    // reason when FreeType cannot read it. Engine-owned.
    static Font* FromFileBytes(std::string name, std::vector<uint8_t> bytes, std::string& error, int faceIndex = 0);
    static Font* FromFile(const std::string& path, std::string& error, int faceIndex = 0);
    // A font file of the system by family name or file name ("WenQuanYi Micro Hei", "wqy-microhei");
    // null when none is installed.
    static Font* CreateDynamicFontFromOSFont(const std::string& fontName, int size);
    static std::vector<std::string> GetOSInstalledFontNames();

    // Called with the font whenever a font's atlas is rebuilt.
    static int AddTextureRebuiltListener(std::function<void(Font*)> listener);
    static void RemoveTextureRebuiltListener(int token);

    // The size the font was made for (texts of size 0 use it).
    int fontSize() const { return m_fontSize; }
    bool dynamic() const { return true; }
    // Line height, ascent and descent (positive, below the baseline) at a size, in pixels.
    virtual float lineHeightAt(int size) const = 0;
    virtual float ascentAt(int size) const = 0;
    virtual float descentAt(int size) const = 0;
    int lineHeight() const { return Mathf::RoundToInt(lineHeightAt(m_fontSize)); }
    int ascent() const { return Mathf::RoundToInt(ascentAt(m_fontSize)); }
    virtual bool HasCharacter(char32_t c) const = 0;

    // Puts the characters (UTF-8) into the atlas at the size and style.
    void RequestCharactersInTexture(std::string_view characters, int size = 0, FontStyle style = FontStyle::Normal);
    // The glyph of a character requested before; false when it is not in the atlas.
    bool GetCharacterInfo(char32_t c, CharacterInfo& info, int size = 0, FontStyle style = FontStyle::Normal) const;
    // Requests it when missing, then answers as GetCharacterInfo.
    bool GetGlyph(char32_t c, CharacterInfo& info, int size, FontStyle style);

    Texture2D* texture() const;
    // A material drawing the atlas (the UI shader with the atlas as main texture).
    Material* material() const;
    // Rebuilds of the atlas so far.
    int rebuildCount() const { return m_rebuilds; }
    // Largest atlas side before it is cleared instead of grown.
    static constexpr int kMaxAtlasSize = 4096;

protected:
    Font(std::string name, int fontSize);
    // Renders a glyph at a size (pixels): metrics in `info`, coverage rows (top row first) in `bitmap`
    // of info.glyphWidth() x info.glyphHeight(). False when the font has no glyph for it.
    virtual bool RenderGlyph(char32_t c, int size, FontStyle style, CharacterInfo& info, std::vector<uint8_t>& bitmap) = 0;

private:
    struct Key {
        char32_t c;
        int size;
        FontStyle style;
        bool operator<(const Key& o) const { return std::tie(c, size, style) < std::tie(o.c, o.size, o.style); }
    };
    struct Glyph {
        CharacterInfo info;
        std::vector<uint8_t> bitmap;
        int x = 0, y = 0; // place in the atlas
    };
    bool Pack(Glyph& g);
    void Rebuild(int size);
    void Blit(const Glyph& g);
    void SetUVs(Glyph& g) const;

    int m_fontSize;
    std::map<Key, Glyph> m_glyphs;
    Ref<Texture2D> m_texture;
    mutable Ref<Material> m_material;
    int m_atlasSize = 256;
    int m_shelfX = 1, m_shelfY = 1, m_shelfHeight = 0;
    int m_rebuilds = 0;
};

} // namespace engine
