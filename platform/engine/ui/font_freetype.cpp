// Fonts from TrueType / OpenType files, through FreeType.
#include "platform/engine/core.h"
#include "platform/engine/log.h"
#include "platform/engine/ui/font.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_SYNTHESIS_H

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace engine {

namespace {
// One FreeType library for the process, started on the first call. The static is set once, so a
// failed start stays null for good; both users below test for null before they open a face.
FT_Library library()
{
    static FT_Library lib = [] {
        FT_Library l = nullptr;
        if (FT_Init_FreeType(&l) != 0) l = nullptr;
        return l;
    }();
    return lib;
}

// A font over one FreeType face. The face has a single current size and a single glyph slot, so
// the metric queries and RenderGlyph set their size first, and a loaded glyph lasts only until the
// next load.
class FileFont final : public Font {
public:
    // Takes over the face and the bytes it was opened on. Moving the vector keeps its heap buffer,
    // so the address FreeType was given still holds; a copy would leave the face reading freed
    // memory. The size of 16 stands until CreateDynamicFontFromOSFont sets another.
    FileFont(std::string name, std::vector<uint8_t> bytes, FT_Face face)
        : Font(std::move(name), 16), m_bytes(std::move(bytes)), m_face(face)
    {
    }
    ~FileFont() override
    {
        // Runs before the members are destroyed, so m_bytes still exists while FreeType closes the
        // face.
        if (m_face) FT_Done_Face(m_face);
    }
    float lineHeightAt(int size) const override
    {
        SetSize(size);
        // Size metrics are 26.6 fixed point, 64 units to the pixel: 1216 gives 19.0.
        return static_cast<float>(m_face->size->metrics.height) / 64.0f;
    }
    float ascentAt(int size) const override
    {
        SetSize(size);
        return static_cast<float>(m_face->size->metrics.ascender) / 64.0f;
    }
    float descentAt(int size) const override
    {
        SetSize(size);
        // FreeType's descender is negative below the baseline, the interface wants it positive:
        // -320 gives 5.0.
        return -static_cast<float>(m_face->size->metrics.descender) / 64.0f;
    }
    // Index 0 is the missing glyph.
    bool HasCharacter(char32_t c) const override { return FT_Get_Char_Index(m_face, c) != 0; }

protected:
    bool RenderGlyph(char32_t c, int size, FontStyle style, CharacterInfo& info, std::vector<uint8_t>& bitmap) override
    {
        SetSize(size);
        bitmap.clear();
        // Answered before FreeType is asked, which could otherwise draw the missing-glyph box for
        // a control. A tab is four spaces wide at the size just set: a 5 pixel space gives 20.
        if (c < 0x20 || (c >= 0x7F && c < 0xA0)) {
            // Line ends and other controls take no room.
            info.advance = c == '\t' ? 4.0f * Advance(' ') : 0.0f;
            info.minX = info.maxX = info.minY = info.maxY = 0;
            return true;
        }
        // Embedded bitmaps are refused because the styling below works on outlines.
        if (FT_Load_Char(m_face, c, FT_LOAD_DEFAULT | FT_LOAD_NO_BITMAP) != 0) return false;
        FT_GlyphSlot slot = m_face->glyph;
        // Bold is bit 1 and italic bit 2, so BoldAndItalic (3) takes both branches. Both change
        // the outline in place and must come before the render, which replaces it with a bitmap.
        if (static_cast<int>(style) & 1) FT_GlyphSlot_Embolden(slot);
        if (static_cast<int>(style) & 2) FT_GlyphSlot_Oblique(slot);
        if (FT_Render_Glyph(slot, FT_RENDER_MODE_NORMAL) != 0) return false;
        // Read after the styling, since emboldening also widens the advance.
        info.advance = static_cast<float>(slot->advance.x) / 64.0f;
        const FT_Bitmap& bm = slot->bitmap;
        const int w = static_cast<int>(bm.width), h = static_cast<int>(bm.rows);
        // The slot gives the left edge from the pen and the top row from the baseline. Left 1, top
        // 12 and a 9 x 15 bitmap give x 1..10 and y -3..12.
        info.minX = slot->bitmap_left;
        info.maxX = slot->bitmap_left + w;
        info.maxY = slot->bitmap_top;
        info.minY = slot->bitmap_top - h;
        // A glyph without ink, such as a space, keeps its advance and leaves the bitmap empty.
        if (w <= 0 || h <= 0) {
            info.minX = info.maxX = info.minY = info.maxY = 0;
            return true;
        }
        bitmap.resize(static_cast<size_t>(w * h));
        for (int row = 0; row < h; ++row) {
            // Source rows are `pitch` bytes apart and may be padded, the result is packed: with
            // pitch 12 and width 9, row 2 is read at 24 and written at 18. A negative pitch is
            // taken as bottom row first, so the top row is read from the end.
            const unsigned char* src = bm.buffer + static_cast<std::ptrdiff_t>(bm.pitch) * row;
            if (bm.pitch < 0) src = bm.buffer + static_cast<std::ptrdiff_t>(-bm.pitch) * (h - 1 - row);
            std::copy_n(src, w, bitmap.begin() + static_cast<std::ptrdiff_t>(row * w));
        }
        return true;
    }

private:
    // Const because the metric queries are, though it changes the face. Sizes are held to 1..512,
    // so 600 is measured and rendered as 512. m_size starts at 0, which no clamped size equals, so
    // the first call reaches FreeType.
    void SetSize(int size) const
    {
        size = std::clamp(size, 1, 512);
        if (size == m_size) return;
        FT_Set_Pixel_Sizes(m_face, 0, static_cast<FT_UInt>(size));
        m_size = size;
    }
    // Measures at whatever size the face has now and overwrites the glyph slot.
    float Advance(char32_t c) const
    {
        if (FT_Load_Char(m_face, c, FT_LOAD_DEFAULT | FT_LOAD_NO_BITMAP) != 0) return 0.0f;
        return static_cast<float>(m_face->glyph->advance.x) / 64.0f;
    }
    std::vector<uint8_t> m_bytes; // FreeType reads the face from them
    FT_Face m_face;
    mutable int m_size = 0;
};

std::vector<std::filesystem::path> fontFolders()
{
    std::vector<std::filesystem::path> out = {"/usr/share/fonts", "/usr/local/share/fonts"};
    if (const char* home = std::getenv("HOME")) out.emplace_back(std::filesystem::path(home) / ".fonts");
    return out;
}

std::string lower(std::string s)
{
    // Through unsigned char, because tolower is undefined for the negative values that UTF-8 bytes
    // can have as plain char.
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return s;
}

// Installed font files and their family names.
const std::vector<std::pair<std::string, std::filesystem::path>>& installed()
{
    // Scanned once, on the first call: fonts installed later are not seen by this process.
    static const auto list = [] {
        std::vector<std::pair<std::string, std::filesystem::path>> out;
        std::error_code ec;
        // With the error code, a missing folder gives an end iterator instead of an exception, and
        // the loop does not run.
        for (const auto& folder : fontFolders())
            for (auto it = std::filesystem::recursive_directory_iterator(folder, ec); it != std::filesystem::recursive_directory_iterator();
                 it.increment(ec)) {
                if (ec) break;
                const auto ext = lower(it->path().extension().string());
                if (ext != ".ttf" && ext != ".ttc" && ext != ".otf") continue;
                FT_Face face = nullptr;
                // Opens face 0, so a collection is listed under its first face's family;
                // FromFile's default index loads that same face.
                if (library() && FT_New_Face(library(), it->path().c_str(), 0, &face) == 0) {
                    out.emplace_back(face->family_name ? face->family_name : it->path().stem().string(), it->path());
                    FT_Done_Face(face);
                }
            }
        return out;
    }();
    return list;
}
} // namespace

Font* Font::FromFileBytes(std::string name, std::vector<uint8_t> bytes, std::string& error, int faceIndex)
{
    if (!library()) {
        error = "FreeType could not start";
        return nullptr;
    }
    FT_Face face = nullptr;
    if (bytes.empty() || FT_New_Memory_Face(library(), bytes.data(), static_cast<FT_Long>(bytes.size()), faceIndex, &face) != 0) {
        error = "not a TrueType or OpenType font";
        return nullptr;
    }
    // RenderGlyph loads outlines, so a bitmap-only face is refused. Until a FileFont owns the
    // face, it must be closed by hand on such exits.
    if (!(face->face_flags & FT_FACE_FLAG_SCALABLE)) {
        FT_Done_Face(face);
        error = "the font has no outlines to scale";
        return nullptr;
    }
    FT_Select_Charmap(face, FT_ENCODING_UNICODE);
    auto font = std::make_unique<FileFont>(std::move(name), std::move(bytes), face);
    // Taken before the move below empties `font`.
    Font* raw = font.get();
    EngineCore::get().Register(std::move(font));
    return raw;
}

Font* Font::FromFile(const std::string& path, std::string& error, int faceIndex)
{
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = "cannot open " + path;
        return nullptr;
    }
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // The font is named after the file without its extension: "fonts/wqy-microhei.ttc" gives
    // "wqy-microhei".
    return FromFileBytes(std::filesystem::path(path).stem().string(), std::move(bytes), error, faceIndex);
}

// Compares without regard to ASCII case, and the first match in scan order wins. If that file
// fails to load, the error is logged and the search ends; when nothing matches, null comes back
// without a message.
Font* Font::CreateDynamicFontFromOSFont(const std::string& fontName, int size)
{
    const std::string wanted = lower(fontName);
    for (const auto& [family, path] : installed())
        if (lower(family) == wanted || lower(path.stem().string()) == wanted) {
            std::string error;
            Font* f = FromFile(path.string(), error);
            if (!f) {
                Debug::LogError("Font '" + fontName + "' (" + path.string() + "): " + error);
                return nullptr;
            }
            f->m_fontSize = std::max(1, size);
            return f;
        }
    return nullptr;
}

std::vector<std::string> Font::GetOSInstalledFontNames()
{
    std::vector<std::string> out;
    // Several files can share a family, such as a regular and a bold one; the name is listed once,
    // where first found.
    for (const auto& [family, path] : installed())
        if (std::find(out.begin(), out.end(), family) == out.end()) out.push_back(family);
    return out;
}

} // namespace engine
