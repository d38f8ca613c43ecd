/*
 * Holds the engine-side objects that loaded asset bytes turn into: texts, raw data, audio clips,
 * sprites and their atlases, prefabs, scenes and package manifests. Audio is only measured, by
 * reading container and frame headers for channels, rate and length; nothing is decoded. Sprites
 * keep a stored rectangle and a padded one, from which meshes, texture coordinates and bounds are
 * derived. Atlases asked for by tag go through one process-wide table of handlers and bound
 * atlases. Parsers here report bad input with false and a reason, and hand over their result only
 * once the whole input has passed.
 */
#include "platform/engine/resources/asset_types.h"

#include "platform/engine/core.h"
#include "platform/engine/gameobject.h"
#include "platform/engine/scene_file.h"
#include "platform/engine/texture.h"
#include "platform/engine/transform.h"

#include <algorithm>
#include <cstring>
#include <map>
#include <unordered_set>

namespace engine {

// ---------------- texts and raw assets ----------------

TextAsset::TextAsset(std::string name, std::vector<uint8_t> bytes)
    : Object(std::move(name)), m_bytes(std::move(bytes))
{
}

// Drops a leading UTF-8 byte order mark, so EF BB BF 41 gives "A". The stored bytes keep the mark,
// nothing else is converted or checked, and an empty asset gives an empty string.
std::string TextAsset::text() const
{
    size_t skip = 0;
    if (m_bytes.size() >= 3 && m_bytes[0] == 0xEF && m_bytes[1] == 0xBB && m_bytes[2] == 0xBF) skip = 3;
    return std::string(m_bytes.begin() + static_cast<std::ptrdiff_t>(skip), m_bytes.end());
}

RawAsset::RawAsset(std::string name, std::string kind, std::vector<uint8_t> bytes)
    : Object(std::move(name)), m_kind(std::move(kind)), m_bytes(std::move(bytes))
{
}

// ---------------- audio ----------------

namespace {

uint16_t le16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }
// Each byte is widened to unsigned before the shift; a top byte of 0x80 or more shifted by 24 as a
// plain int would run into the sign bit.
uint32_t le32(const uint8_t* p) { return uint32_t(p[0]) | (uint32_t(p[1]) << 8) | (uint32_t(p[2]) << 16) | (uint32_t(p[3]) << 24); }
uint64_t le64(const uint8_t* p) { return uint64_t(le32(p)) | (uint64_t(le32(p + 4)) << 32); }

// Walks the RIFF chunks until "data" and divides its size by the block size from "fmt ". The
// format chunk must come first, since without it the data size can't be turned into samples.
bool probeWav(std::span<const uint8_t> b, AudioClip::Format& f, std::string& error)
{
    if (b.size() < 12) {
        error = "truncated WAV header";
        return false;
    }
    // The 12 bytes skipped are "RIFF", the file size and "WAVE", which ProbeFormat has already
    // matched.
    size_t pos = 12;
    bool haveFormat = false;
    int blockAlign = 0;
    while (pos + 8 <= b.size()) {
        const uint8_t* chunk = b.data() + pos;
        const uint64_t size = le32(chunk + 4);
        const size_t body = pos + 8;
        if (std::memcmp(chunk, "fmt ", 4) == 0) {
            if (size < 16 || body + 16 > b.size()) {
                error = "truncated WAV format chunk";
                return false;
            }
            f.channels = le16(b.data() + body + 2);
            f.frequency = static_cast<int>(le32(b.data() + body + 4));
            blockAlign = le16(b.data() + body + 12);
            haveFormat = true;
        } else if (std::memcmp(chunk, "data", 4) == 0) {
            // A rate above the int range turned negative in the cast above, so this test rejects
            // it together with zero.
            if (!haveFormat || blockAlign <= 0 || f.channels <= 0 || f.frequency <= 0) {
                error = "WAV data before a valid format chunk";
                return false;
            }
            // The declared size may exceed what the file holds, so it is cut to the bytes present.
            // A sample here covers all channels: 1000 bytes of 16-bit stereo, block size 4, give
            // 250.
            const uint64_t available = std::min<uint64_t>(size, b.size() - body);
            f.samples = static_cast<int64_t>(available / static_cast<uint64_t>(blockAlign));
            return true;
        }
        // Chunks are padded to an even length, so a chunk of 5 bytes moves on by 6. The sum is
        // 64-bit so that a huge declared size can't wrap round and send the walk backwards.
        const uint64_t next = uint64_t(body) + size + (size & 1);
        if (next > b.size()) break;
        pos = static_cast<size_t>(next);
    }
    error = "WAV file without a data chunk";
    return false;
}

// Takes channels and rate from the first packet, which names the codec, and the length from the
// last page with a usable position. The pages between are not read.
bool probeOgg(std::span<const uint8_t> b, AudioClip::Format& f, std::string& error)
{
    if (b.size() < 27 || b[4] != 0) {
        error = "truncated or unknown Ogg page";
        return false;
    }
    // The fixed page header is 27 bytes and its last byte counts the entries of the segment table
    // behind it; with one entry the packet starts at offset 28.
    const size_t segments = b[26];
    const size_t packet = 27 + segments;
    if (packet + 19 > b.size()) {
        error = "truncated Ogg stream header";
        return false;
    }
    const uint8_t* p = b.data() + packet;
    int64_t preSkip = 0;
    if (p[0] == 0x01 && std::memcmp(p + 1, "vorbis", 6) == 0) {
        if (packet + 16 > b.size()) {
            error = "truncated Vorbis header";
            return false;
        }
        f.channels = p[11];
        f.frequency = static_cast<int>(le32(p + 12));
    } else if (std::memcmp(p, "OpusHead", 8) == 0) {
        f.channels = p[9];
        // Opus positions include start-up samples that are not played, so they are taken off the
        // length: position 48312 with a pre-skip of 312 gives 48000 samples. Opus positions always
        // count at 48 kHz, whatever the source rate was.
        preSkip = le16(p + 10);
        f.frequency = 48000;
    } else {
        error = "Ogg stream of an unknown codec";
        return false;
    }
    if (f.channels <= 0 || f.frequency <= 0) {
        error = "Ogg stream header without channels or rate";
        return false;
    }
    // The last page's granule position counts the samples.
    for (size_t pos = b.size() >= 27 ? b.size() - 27 : 0;; --pos) {
        if (std::memcmp(b.data() + pos, "OggS", 4) == 0 && b[pos + 4] == 0) {
            const int64_t granule = static_cast<int64_t>(le64(b.data() + pos + 6));
            // A position of -1 marks a page on which no packet ends; the search then goes on to an
            // earlier page.
            if (granule >= 0) {
                f.samples = std::max<int64_t>(0, granule - preSkip);
                return true;
            }
        }
        // The index is unsigned, so the loop must leave at 0 before the decrement wraps it.
        if (pos == 0) break;
    }
    error = "Ogg stream without a granule position";
    return false;
}

// Reads a 4-byte MPEG audio header; the caller must make sure that 4 bytes are there. The outputs
// are to be used only when it returns true.
bool parseMp3Frame(const uint8_t* h, int& frameBytes, int& samples, int& rate, int& channels)
{
    if (h[0] != 0xFF || (h[1] & 0xE0) != 0xE0) return false;
    const int version = (h[1] >> 3) & 3; // 0: 2.5, 2: 2, 3: 1
    const int layer = (h[1] >> 1) & 3;   // 1: III, 2: II, 3: I
    const int bitrateIndex = (h[2] >> 4) & 15;
    const int rateIndex = (h[2] >> 2) & 3;
    const int padding = (h[2] >> 1) & 1;
    // Refuses the reserved version, layer and rate codes, and bitrate codes 0 (free format) and 15
    // (invalid). This also keeps the table indexes below in range and the rate away from zero.
    if (version == 1 || layer == 0 || bitrateIndex == 0 || bitrateIndex == 15 || rateIndex == 3) return false;
    static const int kBitrates[2][3][15] = {
        {{0, 32, 64, 96, 128, 160, 192, 224, 256, 288, 320, 352, 384, 416, 448},
         {0, 32, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320, 384},
         {0, 32, 40, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320}},
        {{0, 32, 48, 56, 64, 80, 96, 112, 128, 144, 160, 176, 192, 224, 256},
         {0, 8, 16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 128, 144, 160},
         {0, 8, 16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 128, 144, 160}}};
    static const int kRates[3][3] = {{11025, 12000, 8000}, {22050, 24000, 16000}, {44100, 48000, 32000}};
    const bool mpeg1 = version == 3;
    const int layerNo = 4 - layer; // 1, 2 or 3
    // Versions 2 and 2.5 share the second bitrate table; only their sample rates differ.
    const int kbps = kBitrates[mpeg1 ? 0 : 1][layerNo - 1][bitrateIndex];
    rate = kRates[version == 0 ? 0 : (version == 2 ? 1 : 2)][rateIndex];
    channels = ((h[3] >> 6) & 3) == 3 ? 1 : 2;
    if (layerNo == 1) {
        samples = 384;
        frameBytes = (12 * kbps * 1000 / rate + padding) * 4;
    } else {
        samples = (layerNo == 3 && !mpeg1) ? 576 : 1152;
        // Integer division drops the fraction, as the format expects: MPEG-1 layer III at 128
        // kbit/s and 44100 Hz gives 144 * 128000 / 44100 = 417 bytes, or 418 with padding.
        frameBytes = (layerNo == 3 && !mpeg1 ? 72 : 144) * kbps * 1000 / rate + padding;
    }
    // Callers step by this length, so a minimum of one header also guarantees that their loops
    // move forward.
    return frameBytes >= 4;
}

// Skips a leading ID3 tag, finds a frame to start from, then adds up the samples of the frames
// that follow. Rate and channels come from that first frame alone.
bool probeMp3(std::span<const uint8_t> b, AudioClip::Format& f, std::string& error)
{
    size_t pos = 0;
    if (b.size() >= 10 && std::memcmp(b.data(), "ID3", 3) == 0) {
        // The tag size uses 7 bits per byte: bytes 0, 0, 2, 1 mean 2 * 128 + 1 = 257. Adding the
        // 10-byte header starts the search at 267, or at 277 when the flag for a 10-byte footer is
        // set.
        const size_t tag = (size_t(b[6] & 0x7F) << 21) | (size_t(b[7] & 0x7F) << 14) | (size_t(b[8] & 0x7F) << 7) | size_t(b[9] & 0x7F);
        pos = 10 + tag + ((b[5] & 0x10) ? 10 : 0);
    }
    // Find the first frame whose successor is a frame too (or the end), within the first 64 KiB.
    const size_t searchEnd = std::min(b.size(), pos + 65536);
    int64_t samples = 0;
    bool found = false;
    for (; pos + 4 <= searchEnd && !found; ++pos) {
        int bytes = 0, s = 0, r = 0, c = 0;
        if (!parseMp3Frame(b.data() + pos, bytes, s, r, c)) continue;
        const size_t next = pos + static_cast<size_t>(bytes);
        int nb = 0, ns = 0, nr = 0, nc = 0;
        // Two bytes of tag or image data can look like a frame start, so the next header must
        // parse as well. A frame whose successor would lie past the end is accepted on its own.
        if (next + 4 <= b.size() && !parseMp3Frame(b.data() + next, nb, ns, nr, nc)) continue;
        f.frequency = r;
        f.channels = c;
        found = true;
        break;
    }
    if (!found) {
        error = "no MPEG audio frame found";
        return false;
    }
    // Steps from header to header, which also gives the right length for variable bitrates, and
    // stops at the first thing that is not a frame, such as a trailing tag.
    while (pos + 4 <= b.size()) {
        int bytes = 0, s = 0, r = 0, c = 0;
        if (!parseMp3Frame(b.data() + pos, bytes, s, r, c)) break;
        samples += s;
        pos += static_cast<size_t>(bytes);
    }
    f.samples = samples;
    return true;
}

} // namespace

AudioClip::AudioClip(std::string name, Format format)
    : Object(std::move(name)), m_format(format)
{
}

// Makes a clip from given figures instead of a file. Rate and channels are raised to at least 1
// and a negative length to 0, so length() can always divide. The core takes ownership; the
// returned pointer is only borrowed.
AudioClip* AudioClip::Create(std::string name, int64_t lengthSamples, int channels, int frequency)
{
    auto clip = std::make_unique<AudioClip>(std::move(name), Format{std::max(frequency, 1), std::max(channels, 1), std::max<int64_t>(lengthSamples, 0)});
    AudioClip* raw = clip.get();
    EngineCore::get().Register(std::move(clip));
    return raw;
}

// Picks the parser by the leading signature; whatever is neither WAVE nor Ogg is tried as MP3,
// which has no fixed signature. `format` is left untouched on failure because the parsers fill a
// local copy.
bool AudioClip::ProbeFormat(std::span<const uint8_t> bytes, Format& format, std::string& error)
{
    Format f;
    bool ok = false;
    if (bytes.size() >= 12 && std::memcmp(bytes.data(), "RIFF", 4) == 0 && std::memcmp(bytes.data() + 8, "WAVE", 4) == 0)
        ok = probeWav(bytes, f, error);
    else if (bytes.size() >= 4 && std::memcmp(bytes.data(), "OggS", 4) == 0)
        ok = probeOgg(bytes, f, error);
    else
        ok = probeMp3(bytes, f, error);
    if (ok) format = f;
    return ok;
}

float AudioClip::length() const
{
    // Divides as double because a float can't hold large sample counts exactly; only the result in
    // seconds is narrowed.
    return m_format.frequency > 0 ? static_cast<float>(static_cast<double>(m_format.samples) / m_format.frequency) : 0.0f;
}

// ---------------- sprites and atlases ----------------

Sprite::Sprite(std::string name, Texture2D* texture, Rect rect, Vector2 pivot, float pixelsPerUnit, Vector4 border)
    : Object(std::move(name)), m_texture(texture), m_rect(rect), m_textureRect(rect), m_pivot(pivot),
      m_pixelsPerUnit(pixelsPerUnit > 0 ? pixelsPerUnit : 100.0f), m_border(border)
{
}

// The sprite takes its texture's name, or an empty one without a texture. The raw pointer is
// fetched before the move, which empties `sprite`.
Sprite* Sprite::Create(Texture2D* texture, Rect rect, Vector2 pivot, float pixelsPerUnit, Vector4 border)
{
    auto sprite = std::make_unique<Sprite>(texture ? texture->name() : std::string(), texture, rect, pivot, pixelsPerUnit, border);
    Sprite* raw = sprite.get();
    EngineCore::get().Register(std::move(sprite));
    return raw;
}

// Grows the full rectangle outward from the stored pixels: (10, 20, 30, 40) with padding (1, 2, 3,
// 4) becomes (9, 18, 34, 46). It starts from the texture rectangle each time, so repeated calls
// replace the padding and don't add up.
void Sprite::setPadding(const Vector4& padding)
{
    m_padding = padding;
    m_rect = Rect{m_textureRect.x - padding.x, m_textureRect.y - padding.y, m_textureRect.width + padding.x + padding.z,
                  m_textureRect.height + padding.y + padding.w};
}

// Covers the padded rectangle in units, relative to the pivot: 100 x 200 pixels at 100 per unit
// with pivot (0.5, 0) give size (1, 2) and centre (0, 1).
Bounds Sprite::bounds() const
{
    const float ppu = m_pixelsPerUnit;
    const Vector3 size{m_rect.width / ppu, m_rect.height / ppu, 0.0f};
    const Vector3 centre{(0.5f - m_pivot.x) * size.x, (0.5f - m_pivot.y) * size.y, 0.0f};
    return Bounds::FromCenterSize(centre, size);
}

// The quad covers only the stored pixels, while the pivot is a fraction of the padded rectangle. A
// width of 34 with left padding 1, stored width 30, pivot 0.5 and 100 pixels per unit runs from
// -0.16 to 0.14.
std::vector<Vector2> Sprite::vertices() const
{
    const float ppu = m_pixelsPerUnit;
    const float x0 = (m_padding.x - m_pivot.x * m_rect.width) / ppu, y0 = (m_padding.y - m_pivot.y * m_rect.height) / ppu;
    const float x1 = x0 + m_textureRect.width / ppu, y1 = y0 + m_textureRect.height / ppu;
    return {{x0, y0}, {x0, y1}, {x1, y1}, {x1, y0}};
}

// The corner order must match vertices(): bottom left, top left, top right, bottom right.
// triangles() indexes both lists.
std::vector<Vector2> Sprite::uv() const
{
    const Vector4 o = SpriteUtility::GetOuterUV(this);
    return {{o.x, o.y}, {o.x, o.w}, {o.z, o.w}, {o.z, o.y}};
}

std::vector<uint16_t> Sprite::triangles() const { return {0, 1, 2, 2, 3, 0}; }

// Gives left, bottom, right and top of the stored pixels as fractions of the texture; all zero
// without a sprite or a texture of positive size.
Vector4 SpriteUtility::GetOuterUV(const Sprite* sprite)
{
    if (!sprite || !sprite->texture() || sprite->texture()->width() <= 0 || sprite->texture()->height() <= 0) return {};
    const float w = static_cast<float>(sprite->texture()->width()), h = static_cast<float>(sprite->texture()->height());
    const Rect r = sprite->textureRect();
    return {r.xMin() / w, r.yMin() / h, r.xMax() / w, r.yMax() / h};
}

Vector4 SpriteUtility::GetInnerUV(const Sprite* sprite)
{
    if (!sprite || !sprite->texture() || sprite->texture()->width() <= 0 || sprite->texture()->height() <= 0) return {};
    const float w = static_cast<float>(sprite->texture()->width()), h = static_cast<float>(sprite->texture()->height());
    const Rect r = sprite->textureRect();
    const Vector4 b = sprite->border(), p = sprite->padding();
    // Borders are measured on the whole rectangle; the padding already lies outside the stored pixels.
    const float left = Mathf::Max(0.0f, b.x - p.x), bottom = Mathf::Max(0.0f, b.y - p.y);
    const float right = Mathf::Max(0.0f, b.z - p.z), top = Mathf::Max(0.0f, b.w - p.w);
    return {(r.xMin() + left) / w, (r.yMin() + bottom) / h, (r.xMax() - right) / w, (r.yMax() - top) / h};
}

Vector4 SpriteUtility::GetPadding(const Sprite* sprite) { return sprite ? sprite->padding() : Vector4{}; }

// The room the borders need, left plus right and bottom plus top, in pixels and not in units.
Vector2 SpriteUtility::GetMinSize(const Sprite* sprite)
{
    if (!sprite) return {};
    const Vector4 b = sprite->border();
    return {b.x + b.z, b.y + b.w};
}

SpriteAtlas::SpriteAtlas(std::string name)
    : Object(std::move(name))
{
}

// Compares names exactly; when several sprites share a name, the one added first is returned.
Sprite* SpriteAtlas::GetSprite(std::string_view name) const
{
    for (const auto& s : m_sprites)
        if (s && s->name() == name) return s.get();
    return nullptr;
}

std::vector<Sprite*> SpriteAtlas::GetSprites() const
{
    std::vector<Sprite*> out;
    for (const auto& s : m_sprites)
        if (s) out.push_back(s.get());
    return out;
}

bool SpriteAtlas::CanBindTo(const Sprite* sprite) const
{
    // Compares identity, not names. The null test comes first, as a null sprite would otherwise
    // match an empty reference in the list.
    return sprite && std::any_of(m_sprites.begin(), m_sprites.end(), [&](const Ref<Sprite>& s) { return s.get() == sprite; });
}

void SpriteAtlas::AddSprite(Sprite* sprite)
{
    if (!sprite) return;
    sprite->setAtlasTag(name());
    m_sprites.emplace_back(sprite);
}

namespace {
// State shared by the SpriteAtlasRequests methods. Handlers stay in the order they were added,
// which is the order they are asked in; `bound` maps a tag to its atlas.
struct AtlasRequests {
    std::vector<std::pair<int, SpriteAtlasRequests::Handler>> handlers;
    std::map<std::string, Ref<SpriteAtlas>> bound;
    int nextToken = 1;
};
AtlasRequests& atlasRequests()
{
    static AtlasRequests r;
    return r;
}
} // namespace

int SpriteAtlasRequests::AddAtlasRequestedHandler(Handler handler)
{
    auto& r = atlasRequests();
    r.handlers.emplace_back(r.nextToken, std::move(handler));
    // The token just stored is returned and then advanced, so a removed handler's token is not
    // handed out again.
    return r.nextToken++;
}

void SpriteAtlasRequests::RemoveAtlasRequestedHandler(int token)
{
    std::erase_if(atlasRequests().handlers, [&](const auto& h) { return h.first == token; });
}

// Returns the atlas already bound to the tag, or asks the handlers in turn until one binds it.
// Null means that none has done so yet.
SpriteAtlas* SpriteAtlasRequests::RequestAtlas(const std::string& tag)
{
    if (SpriteAtlas* atlas = GetBoundAtlas(tag)) return atlas;
    // Captures the tag by value, so a handler may keep the action and call it after this request
    // has returned; the next request then finds the atlas. A null atlas binds nothing.
    const BindAction bind = [tag](SpriteAtlas* atlas) {
        if (atlas) atlasRequests().bound[tag] = Ref<SpriteAtlas>(atlas);
    };
    const auto handlers = atlasRequests().handlers; // a handler may add or remove handlers
    for (const auto& h : handlers) {
        EngineCore::Safe([&] { h.second(tag, bind); });
        if (SpriteAtlas* atlas = GetBoundAtlas(tag)) return atlas;
    }
    return nullptr;
}

SpriteAtlas* SpriteAtlasRequests::GetBoundAtlas(const std::string& tag)
{
    auto& bound = atlasRequests().bound;
    auto it = bound.find(tag);
    return it == bound.end() ? nullptr : it->second.get();
}

// Forgets the atlases but keeps the handlers, so the next request for a tag asks them again.
void SpriteAtlasRequests::ClearBound() { atlasRequests().bound.clear(); }

// ---------------- prefabs and scenes ----------------

Prefab::Prefab(std::string name, nlohmann::json description)
    : Object(std::move(name)), m_description(std::move(description))
{
}

bool Prefab::Validate(const nlohmann::json& description, std::string& error, int maxDepth)
{
    return SceneFile::ValidateObject(description, error, maxDepth);
}

// Builds a new object from a copy of the description, so the prefab can be used again unchanged.
// Order matters: build inactive, attach to the parent, then set the described active state, which
// is true when none is given. Returns null if nothing was built.
GameObject* Prefab::Instantiate(Transform* parent) const
{
    nlohmann::json desc = m_description;
    if (!desc.contains("name")) desc["name"] = name();
    const bool active = desc.value("active", true);
    desc["active"] = false; // woken below, once placed
    // Removed from the copy so that the setting doesn't reach the scene builder for instances.
    desc.erase("keepAcrossLoads");
    std::vector<GameObject*> roots;
    try {
        roots = SceneFile::Build(nlohmann::json{{"objects", nlohmann::json::array({desc})}});
    } catch (const std::exception& e) {
        Debug::LogError("Instantiate: the template '" + name() + "' could not be built: " + e.what());
        return nullptr;
    }
    if (roots.empty()) return nullptr;
    GameObject* go = roots.front();
    if (parent) go->transform()->SetParent(parent, false);
    go->SetActive(active);
    return go;
}

PackagedScene::PackagedScene(std::string name, nlohmann::json description)
    : Object(std::move(name)), m_description(std::move(description))
{
}

// ---------------- manifest ----------------

PackageManifest::PackageManifest(std::string name, std::vector<Package> packages)
    : Object(std::move(name)), m_packages(std::move(packages))
{
}

// Accepts an object with a "packages" array whose entries have a text "name" and, optionally, a
// "dependencies" array of texts. One bad entry rejects the whole manifest and leaves `packages` as
// it was.
bool PackageManifest::Parse(std::span<const uint8_t> bytes, std::vector<Package>& packages, std::string& error)
{
    // With exceptions switched off, malformed JSON comes back as a discarded value, which the next
    // test catches.
    nlohmann::json doc = nlohmann::json::parse(bytes.begin(), bytes.end(), nullptr, false);
    if (doc.is_discarded() || !doc.is_object() || !doc.contains("packages") || !doc["packages"].is_array()) {
        error = "a manifest must be a JSON object with a \"packages\" array";
        return false;
    }
    std::vector<Package> out;
    for (const auto& p : doc["packages"]) {
        if (!p.is_object() || !p.contains("name") || !p["name"].is_string()) {
            error = "every manifest entry needs a text \"name\"";
            return false;
        }
        Package pkg{p["name"].get<std::string>(), {}};
        if (auto it = p.find("dependencies"); it != p.end()) {
            if (!it->is_array()) {
                error = "\"dependencies\" of '" + pkg.name + "' must be an array";
                return false;
            }
            for (const auto& d : *it) {
                if (!d.is_string()) {
                    error = "every dependency of '" + pkg.name + "' must be a text";
                    return false;
                }
                pkg.dependencies.push_back(d.get<std::string>());
            }
        }
        out.push_back(std::move(pkg));
    }
    packages = std::move(out);
    return true;
}

// Writes the layout that Parse reads, with "dependencies" present even when empty. The JSON
// library throws on names that are not valid UTF-8.
std::vector<uint8_t> PackageManifest::Serialize(const std::vector<Package>& packages)
{
    nlohmann::json list = nlohmann::json::array();
    for (const auto& p : packages) list.push_back({{"name", p.name}, {"dependencies", p.dependencies}});
    const std::string text = nlohmann::json{{"packages", list}}.dump(1);
    return std::vector<uint8_t>(text.begin(), text.end());
}

std::vector<std::string> PackageManifest::GetAllPackages() const
{
    std::vector<std::string> out;
    for (const auto& p : m_packages) out.push_back(p.name);
    return out;
}

// The first entry with the name counts; an unknown package gives an empty list, the same as one
// without dependencies.
std::vector<std::string> PackageManifest::GetDirectDependencies(std::string_view package) const
{
    for (const auto& p : m_packages)
        if (p.name == package) return p.dependencies;
    return {};
}

// Lists direct and indirect dependencies once each, a package before its own dependencies: if A
// needs B and C, and B needs D, A gives B, D, C. Names without a manifest entry are listed too.
std::vector<std::string> PackageManifest::GetAllDependencies(std::string_view package) const
{
    std::vector<std::string> out;
    // The package itself counts as seen from the start, so a cycle leading back to it ends there
    // and it is not listed as its own dependency.
    std::unordered_set<std::string> seen{std::string(package)};
    // Iterative depth-first walk, so a forged manifest with a long chain cannot exhaust the stack.
    std::vector<std::pair<std::vector<std::string>, size_t>> stack;
    stack.emplace_back(GetDirectDependencies(package), 0);
    while (!stack.empty()) {
        auto& [deps, at] = stack.back();
        if (at >= deps.size()) {
            stack.pop_back();
            continue;
        }
        // The name is copied and the position advanced before the push below, since growing the
        // stack can move its elements and leave `deps` and `at` dangling.
        const std::string d = deps[at++];
        if (!seen.insert(d).second) continue;
        out.push_back(d);
        stack.emplace_back(GetDirectDependencies(d), 0);
    }
    return out;
}

} // namespace engine
