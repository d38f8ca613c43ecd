/*
 * Turns the bytes of packaged assets into engine objects in two steps: a prepare function decodes
 * and checks them into an untyped shared pointer, then a create function builds objects from it
 * and hands them to EngineCore. A table keyed by kind pairs the two, and create casts the pointer
 * back to the type its own prepare made, so the pair must be changed together. Kinds without an
 * entry become raw assets. Further helpers derive kinds and object names from file names, check
 * sprite settings and write the atlas layout that the "atlas" loader reads.
 */
#include "platform/engine/resources/asset_kinds.h"

#include "platform/engine/content/content_kinds.h"
#include "platform/engine/core.h"
#include "platform/engine/resources/asset_types.h"
#include "platform/engine/resources/package_format.h"
#include "platform/engine/scene_file.h"
#include "platform/engine/texture.h"
#include "platform/engine/ui/font.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <map>
#include <mutex>
#include <vector>

namespace engine {
namespace {

struct Loader {
    AssetKinds::Prepare prepare;
    AssetKinds::Create create;
};

// Guards the loader table, including its first construction. It is held for lookup and
// registration but not while a loader runs, so slow decoding does not block other lookups.
std::mutex g_mutex;

// Builds an object and gives its ownership to EngineCore; the returned pointer is a plain view
// that callers must not delete.
template <class T, class... Args>
T* registered(Args&&... args)
{
    auto object = std::make_unique<T>(std::forward<Args>(args)...);
    T* raw = object.get();
    EngineCore::get().Register(std::move(object));
    return raw;
}

struct Pixels {
    int width = 0, height = 0;
    std::vector<Color32> pixels;
};

// What the atlas prepare step passes to its create step: the checked description and the decoded
// page, so that creating needs no parsing or decoding.
struct AtlasData {
    nlohmann::json sprites;
    Pixels page;
};

// Copies the bytes because the span is a view of the caller's memory, which need not last until
// the create step. This step does not fail, so error is left alone.
std::shared_ptr<void> prepareBytes(std::span<const uint8_t> bytes, std::string&)
{
    return std::make_shared<std::vector<uint8_t>>(bytes.begin(), bytes.end());
}

std::shared_ptr<void> prepareImage(std::span<const uint8_t> bytes, std::string& error)
{
    auto px = std::make_shared<Pixels>();
    if (!DecodeImage(bytes, px->width, px->height, px->pixels)) {
        error = "not a decodable PNG or JPEG image";
        return nullptr;
    }
    return px;
}

// Parses with exceptions off and reports bad text through error. The result is held as a void
// pointer but is an nlohmann::json, the type to cast back to.
std::shared_ptr<void> prepareJson(std::span<const uint8_t> bytes, std::string& error)
{
    auto doc = std::make_shared<nlohmann::json>(nlohmann::json::parse(bytes.begin(), bytes.end(), nullptr, false));
    if (doc->is_discarded()) {
        error = "not valid JSON";
        return nullptr;
    }
    return doc;
}

Texture2D* makeTexture(const std::string& name, const Pixels& px)
{
    Texture2D* texture = Texture2D::Create(px.width, px.height);
    texture->setName(name);
    texture->SetPixels32(px.pixels);
    texture->Apply();
    return texture;
}

// Built on the first call, then changed in place by AssetKinds::Register. Callers hold g_mutex
// while they use the reference.
std::map<std::string, Loader, std::less<>>& loaders()
{
    static std::map<std::string, Loader, std::less<>> table = [] {
        std::map<std::string, Loader, std::less<>> t;
        t["text"] = {prepareBytes, [](const std::string& name, const AssetKinds::Prepared& p, std::string&) -> Object* {
                         // The prepared bytes are used once: move them into the asset.
                         return registered<TextAsset>(name, std::move(*std::static_pointer_cast<std::vector<uint8_t>>(p)));
                     }};
        t["texture"] = {prepareImage, [](const std::string& name, const AssetKinds::Prepared& p, std::string&) -> Object* {
                            return makeTexture(name, *std::static_pointer_cast<Pixels>(p));
                        }};
        t["prefab"] = {[](std::span<const uint8_t> bytes, std::string& error) -> std::shared_ptr<void> {
                           auto doc = prepareJson(bytes, error);
                           // The test of doc comes first: after a parse failure it is null, and
                           // the null is returned with the parser's message still in error.
                           if (doc && !Prefab::Validate(*std::static_pointer_cast<nlohmann::json>(doc), error)) return nullptr;
                           return doc;
                       },
                       [](const std::string& name, const AssetKinds::Prepared& p, std::string&) -> Object* {
                           // Passed without std::move, unlike the text and font bytes, so the
                           // prepared document keeps its content.
                           return registered<Prefab>(name, *std::static_pointer_cast<nlohmann::json>(p));
                       }};
        t["scene"] = {[](std::span<const uint8_t> bytes, std::string& error) -> std::shared_ptr<void> {
                          auto doc = prepareJson(bytes, error);
                          if (!doc) return nullptr;
                          if (!SceneFile::Validate(*std::static_pointer_cast<nlohmann::json>(doc), error)) return nullptr;
                          return doc;
                      },
                      [](const std::string& name, const AssetKinds::Prepared& p, std::string&) -> Object* {
                          return registered<PackagedScene>(name, *std::static_pointer_cast<nlohmann::json>(p));
                      }};
        t["font"] = {[](std::span<const uint8_t> bytes, std::string& error) -> std::shared_ptr<void> {
                         // TrueType, OpenType and collection files by their first four bytes.
                         static const char* const tags[] = {"\x00\x01\x00\x00", "OTTO", "true", "ttcf"};
                         // Comparing through a pointer range of exactly four bytes lets a tag
                         // contain zero bytes, which would end a text comparison early. The size
                         // test comes first so that a short file is not read past its end.
                         for (const char* tag : tags)
                             if (bytes.size() >= 12 && std::equal(tag, tag + 4, bytes.begin(), [](char a, uint8_t b) { return static_cast<uint8_t>(a) == b; }))
                                 return prepareBytes(bytes, error);
                         error = "not a TrueType or OpenType font";
                         return nullptr;
                     },
                     [](const std::string& name, const AssetKinds::Prepared& p, std::string& error) -> Object* {
                         return Font::FromFileBytes(name, std::move(*std::static_pointer_cast<std::vector<uint8_t>>(p)), error);
                     }};
        t["audio"] = {[](std::span<const uint8_t> bytes, std::string& error) -> std::shared_ptr<void> {
                          // The prepared value is just the probed format; the file's bytes are not
                          // kept for the create step.
                          auto f = std::make_shared<AudioClip::Format>();
                          if (!AudioClip::ProbeFormat(bytes, *f, error)) return nullptr;
                          return f;
                      },
                      [](const std::string& name, const AssetKinds::Prepared& p, std::string&) -> Object* {
                          return registered<AudioClip>(name, *std::static_pointer_cast<AudioClip::Format>(p));
                      }};
        t["manifest"] = {[](std::span<const uint8_t> bytes, std::string& error) -> std::shared_ptr<void> {
                             auto list = std::make_shared<std::vector<PackageManifest::Package>>();
                             if (!PackageManifest::Parse(bytes, *list, error)) return nullptr;
                             return list;
                         },
                         [](const std::string& name, const AssetKinds::Prepared& p, std::string&) -> Object* {
                             return registered<PackageManifest>(name, *std::static_pointer_cast<std::vector<PackageManifest::Package>>(p));
                         }};
        // Expects a four-byte length, lowest byte first, then that many bytes of JSON, then the
        // page image to the end, as EncodeAtlasAsset writes them. The whole description is checked
        // here so that the create step can index into it without further tests.
        t["atlas"] = {[](std::span<const uint8_t> bytes, std::string& error) -> std::shared_ptr<void> {
                          if (bytes.size() < 4) {
                              error = "truncated atlas";
                              return nullptr;
                          }
                          // Each byte is widened before the shift so the top one cannot land in an
                          // int's sign bit. Bytes 44, 1, 0, 0 give 44 + 256 = 300: the JSON then
                          // fills offsets 4 to 303 and the image starts at 304.
                          const uint64_t n = uint64_t(bytes[0]) | (uint64_t(bytes[1]) << 8) | (uint64_t(bytes[2]) << 16) | (uint64_t(bytes[3]) << 24);
                          // The subtraction cannot wrap because at least four bytes are known to
                          // be there. A length that uses up the rest passes and leaves an empty
                          // image for DecodeImage to judge.
                          if (n > bytes.size() - 4) {
                              error = "truncated atlas description";
                              return nullptr;
                          }
                          auto data = std::make_shared<AtlasData>();
                          data->sprites = nlohmann::json::parse(bytes.begin() + 4, bytes.begin() + 4 + static_cast<std::ptrdiff_t>(n), nullptr, false);
                          if (data->sprites.is_discarded() || !data->sprites.is_object() || !data->sprites.contains("sprites") ||
                              !data->sprites["sprites"].is_array()) {
                              error = "an atlas description needs a \"sprites\" array";
                              return nullptr;
                          }
                          for (const auto& s : data->sprites["sprites"]) {
                              // The create step reads rect[0] to rect[3] and both pivot parts
                              // directly, so their count and type are settled here. pivot may be
                              // missing; name and rect may not.
                              const bool ok = s.is_object() && s.contains("name") && s["name"].is_string() && s.contains("rect") &&
                                              s["rect"].is_array() && s["rect"].size() == 4 &&
                                              std::all_of(s["rect"].begin(), s["rect"].end(), [](const nlohmann::json& v) { return v.is_number(); }) &&
                                              (!s.contains("pivot") || (s["pivot"].is_array() && s["pivot"].size() == 2 && s["pivot"][0].is_number() &&
                                                                        s["pivot"][1].is_number()));
                              if (!ok) {
                                  error = "every atlas sprite needs a text \"name\" and a \"rect\" of four numbers";
                                  return nullptr;
                              }
                              // Covers border, padding and pixelsPerUnit, which the test above
                              // leaves out. It comes second because it expects an object with a
                              // text name.
                              if (!ValidateSpriteSettings(s, error)) return nullptr;
                          }
                          const auto image = bytes.subspan(4 + static_cast<size_t>(n));
                          if (!DecodeImage(image, data->page.width, data->page.height, data->page.pixels)) {
                              error = "the atlas page is not a decodable image";
                              return nullptr;
                          }
                          return data;
                      },
                      [](const std::string& name, const AssetKinds::Prepared& p, std::string&) -> Object* {
                          const auto& data = *std::static_pointer_cast<AtlasData>(p);
                          SpriteAtlas* atlas = registered<SpriteAtlas>(name);
                          // One texture serves the atlas and its sprites; each sprite is a
                          // rectangle on this page.
                          Texture2D* page = makeTexture(name, data.page);
                          atlas->setTexture(page);
                          for (const auto& s : data.sprites["sprites"]) {
                              const auto& r = s["rect"];
                              // The centre of the sprite, used when the description gives no
                              // pivot.
                              Vector2 pivot{0.5f, 0.5f};
                              if (s.contains("pivot")) pivot = {s["pivot"][0].get<float>(), s["pivot"][1].get<float>()};
                              // Reads an optional list of four into x, y, z, w, which for border
                              // and padding means left, bottom, right, top. A missing key gives a
                              // default Vector4, and the length was checked in the prepare step.
                              const auto v4 = [&](const char* key) {
                                  if (!s.contains(key)) return Vector4{};
                                  const auto& b = s[key];
                                  return Vector4{b[0].get<float>(), b[1].get<float>(), b[2].get<float>(), b[3].get<float>()};
                              };
                              Sprite* sprite = registered<Sprite>(s["name"].get<std::string>(), page,
                                                                  Rect{r[0].get<float>(), r[1].get<float>(), r[2].get<float>(), r[3].get<float>()}, pivot,
                                                                  s.value("pixelsPerUnit", 100.0f), v4("border"));
                              sprite->setPadding(v4("padding"));
                              atlas->AddSprite(sprite);
                          }
                          return atlas;
                      }};
        // Content loaders go in last, so one that uses a built-in kind name replaces the built-in
        // loader. Their functions are moved out of the list, which fits an initialiser that runs
        // once.
        for (auto& c : detail::ContentAssetLoaders()) t[c.kind] = {std::move(c.prepare), std::move(c.create)};
        return t;
    }();
    return table;
}

// Returns null for an unknown kind. The pointer is used after the lock is released, which works
// for additions of other kinds because std::map does not move its elements on insert.
const Loader* findLoader(std::string_view kind)
{
    std::lock_guard lock(g_mutex);
    auto& table = loaders();
    auto it = table.find(kind);
    return it == table.end() ? nullptr : &it->second;
}

// Carries the bytes of a kind without a loader. PrepareAsset makes it and CreateAsset casts back
// to it.
struct RawPrepared {
    std::vector<uint8_t> bytes;
};

} // namespace

// Adds a kind or replaces its loader. Register a kind before preparing its assets: CreateAsset
// looks the loader up afresh, and its cast has to match what the earlier prepare step made.
void AssetKinds::Register(std::string kind, Prepare prepare, Create create)
{
    std::lock_guard lock(g_mutex);
    loaders()[std::move(kind)] = Loader{std::move(prepare), std::move(create)};
}

bool AssetKinds::Has(std::string_view kind) { return findLoader(kind) != nullptr; }

// An unknown kind is not an error here: its bytes are copied for a RawAsset. For a known kind,
// null means failure.
AssetKinds::Prepared AssetKinds::PrepareAsset(std::string_view kind, std::span<const uint8_t> bytes, std::string& error)
{
    const Loader* loader = findLoader(kind);
    if (!loader) return std::make_shared<RawPrepared>(RawPrepared{std::vector<uint8_t>(bytes.begin(), bytes.end())});
    try {
        return loader->prepare(bytes, error);
    } catch (const std::exception& e) {
        error = e.what();
        return nullptr;
    }
}

Object* AssetKinds::CreateAsset(std::string_view kind, const std::string& objectName, const Prepared& prepared, std::string& error)
{
    // Returns without touching error, so the reason given by PrepareAsset survives. Load depends
    // on this, as it passes the result on unchecked.
    if (!prepared) return nullptr;
    const Loader* loader = findLoader(kind);
    if (!loader)
        return registered<RawAsset>(objectName, std::string(kind), std::move(std::static_pointer_cast<RawPrepared>(prepared)->bytes));
    try {
        return loader->create(objectName, prepared, error);
    } catch (const std::exception& e) {
        error = e.what();
        return nullptr;
    }
}

Object* AssetKinds::Load(std::string_view kind, const std::string& objectName, std::span<const uint8_t> bytes, std::string& error)
{
    return CreateAsset(kind, objectName, PrepareAsset(kind, bytes, error), error);
}

// Takes the last suffix of the last path part, ignoring case: "ui/Fish.PNG" gives "texture" and
// "a.tar.gz" gives "gz". No dot, or a dot at the very end, gives "raw".
std::string AssetKinds::KindForFile(std::string_view fileName)
{
    const size_t slash = fileName.find_last_of('/');
    const std::string_view base = slash == std::string_view::npos ? fileName : fileName.substr(slash + 1);
    const size_t dot = base.find_last_of('.');
    if (dot == std::string_view::npos || dot + 1 == base.size()) return "raw";
    std::string suffix = AsciiLower(base.substr(dot + 1));
    static const std::map<std::string, std::string, std::less<>> known = {
        {"txt", "text"},     {"bytes", "text"},  {"json", "text"},   {"lua", "text"},     {"csv", "text"},
        {"xml", "text"},     {"html", "text"},   {"htm", "text"},    {"yaml", "text"},    {"yml", "text"},
        {"md", "text"},      {"fnt", "text"},    {"png", "texture"}, {"jpg", "texture"},  {"jpeg", "texture"},
        {"prefab", "prefab"}, {"mp3", "audio"},  {"ogg", "audio"},   {"wav", "audio"},    {"spriteatlas", "atlas"},
        {"scene", "scene"},  {"ttf", "font"},    {"otf", "font"},    {"ttc", "font"},
    };
    if (auto it = known.find(suffix); it != known.end()) return it->second;
    // An unlisted suffix becomes its own kind, reduced to a-z, 0-9 and underscore and cut to 32
    // characters: "foo-1" gives "foo1". This can name a loader too: ".manifest" is not listed
    // above but arrives at "manifest".
    std::string kind;
    for (char c : suffix)
        if ((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_') kind.push_back(c);
    if (kind.size() > 32) kind.resize(32);
    return kind.empty() ? "raw" : kind;
}

std::string AssetKinds::ObjectName(std::string_view assetName)
{
    const size_t slash = assetName.find_last_of('/');
    std::string_view base = slash == std::string_view::npos ? assetName : assetName.substr(slash + 1);
    const size_t dot = base.find_last_of('.');
    // Removes just the last suffix: "ui/fish.big.png" gives "fish.big". A leading dot does not
    // count as one, so ".config" stays whole.
    if (dot != std::string_view::npos && dot > 0) base = base.substr(0, dot);
    return std::string(base);
}

// Checks the optional sprite keys and stops at the first bad one, naming the sprite in error. s
// must be a JSON object, since value() throws for other types.
bool ValidateSpriteSettings(const nlohmann::json& s, std::string& error)
{
    const std::string name = s.value("name", std::string());
    // Without a usable rect a huge one stands in, so the border test below passes: two borders,
    // each under 1e6, cannot exceed 1e9.
    const auto rect = s.contains("rect") && s["rect"].is_array() && s["rect"].size() == 4 ? s["rect"] : nlohmann::json::array({0, 0, 1e9, 1e9});
    for (const char* key : {"border", "padding"}) {
        if (!s.contains(key)) continue;
        const auto& v = s[key];
        if (!v.is_array() || v.size() != 4 ||
            !std::all_of(v.begin(), v.end(), [](const nlohmann::json& x) { return x.is_number() && x.get<double>() >= 0 && x.get<double>() < 1e6; })) {
            error = "sprite '" + name + "': \"" + key + "\" must be four numbers of pixels (left, bottom, right, top), none negative";
            return false;
        }
    }
    // Runs after the loop, which has proved that border and padding hold four numbers. Entries 0
    // and 2 are horizontal, 1 and 3 vertical. Padding adds to the room: a rect 100 wide with
    // padding 4 and 6 allows left and right borders of up to 110 together.
    if (s.contains("border")) {
        const auto& b = s["border"];
        const double pl = s.contains("padding") ? s["padding"][0].get<double>() + s["padding"][2].get<double>() : 0;
        const double pb = s.contains("padding") ? s["padding"][1].get<double>() + s["padding"][3].get<double>() : 0;
        if (b[0].get<double>() + b[2].get<double>() > rect[2].get<double>() + pl || b[1].get<double>() + b[3].get<double>() > rect[3].get<double>() + pb) {
            error = "sprite '" + name + "': the borders are wider or taller than the sprite";
            return false;
        }
    }
    // The comparison is written as not above 0, so a NaN is rejected along with zero and
    // negatives.
    if (s.contains("pixelsPerUnit") && (!s["pixelsPerUnit"].is_number() || !(s["pixelsPerUnit"].get<double>() > 0) ||
                                        s["pixelsPerUnit"].get<double>() > 1e6)) {
        error = "sprite '" + name + "': \"pixelsPerUnit\" must be a number above 0";
        return false;
    }
    return true;
}

// Writes the layout the "atlas" loader reads: a length of 300 goes out as 44, 1, 0, 0, followed by
// the JSON and the image. The length field has 32 bits, which the JSON's size must fit. Neither
// part is checked here; that happens when the asset is prepared.
std::vector<uint8_t> EncodeAtlasAsset(const std::string& spritesJson, std::span<const uint8_t> pageImage)
{
    std::vector<uint8_t> out;
    const uint32_t n = static_cast<uint32_t>(spritesJson.size());
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(n >> (8 * i)));
    out.insert(out.end(), spritesJson.begin(), spritesJson.end());
    out.insert(out.end(), pageImage.begin(), pageImage.end());
    return out;
}

} // namespace engine
