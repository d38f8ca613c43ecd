/*
 * Turns shader descriptions, from JSON or a built-in table, into engine-owned Shader objects and
 * finds them again by name. Lookup tables and global values live in one RenderState, which is
 * emptied and refilled once the core's reset counter has moved; renderState() is the call that
 * notices this, so it is made anew for each use. Property names become integer ids in a separate
 * table with its own mutex, which outlives those resets and keys the global values.
 */
#include "platform/engine/render/shader.h"

#include "platform/engine/core.h"
#include "platform/engine/render/render_state.h"
#include "platform/engine/texture.h"

#include <nlohmann/json.hpp>

#include <mutex>
#include <stdexcept>

namespace engine {

namespace detail {

namespace {
// The list sits outside RenderState, so a reset that clears the state leaves it intact for replay.
// As a function-local static it is also ready when another source file adds to it during static
// initialisation.
std::vector<std::function<void(RenderState&)>>& startWork()
{
    static std::vector<std::function<void(RenderState&)>> work;
    return work;
}
} // namespace

// When the stored generation differs from the core's reset count, clears the tables and runs the
// start functions again in the order they were added. The object is static, so the reference stays
// good, but entries taken from its tables do not outlast a reset.
RenderState& renderState()
{
    static RenderState state;
    const uint64_t now = EngineCore::get().resets;
    if (state.generation != now) {
        state.shaders.clear();
        state.builtIns.clear();
        state.globalFloats.clear();
        state.globalVectors.clear();
        state.globalTextures.clear();
        // Stored before the start functions run: one that calls back into renderState(), as
        // Shader::Register does, then finds matching numbers. With the old number in place it
        // would clear and start over without end.
        state.generation = now;
        for (auto& work : startWork()) work(state);
    }
    return state;
}

void AddRenderStateStart(std::function<void(RenderState&)> start)
{
    // Brings the state up to date before the push. If a reset were pending and the function
    // already listed, the replay would run it and the direct call below would run it a second
    // time.
    RenderState& state = renderState();
    startWork().push_back(start);
    start(state);
}

} // namespace detail

// ---------------- property ids ----------------

namespace {
// Two-way table: names[id] is the name, byName the reverse. Entries are added but not removed, so
// an id holds for the life of the process and shaders can keep theirs.
struct PropertyIds {
    std::mutex lock;
    std::unordered_map<std::string, int> byName;
    std::vector<std::string> names{""}; // id 0 is unused
};
PropertyIds& propertyIds()
{
    static PropertyIds ids;
    return ids;
}
} // namespace

// A new name gets the next index in names, so the first gets 1 and the second 2. Search and insert
// share one lock, so two threads asking for the same new name get the same id.
int Shader::PropertyToID(std::string_view name)
{
    auto& ids = propertyIds();
    std::lock_guard guard(ids.lock);
    auto it = ids.byName.find(std::string(name));
    if (it != ids.byName.end()) return it->second;
    const int id = static_cast<int>(ids.names.size());
    ids.names.emplace_back(name);
    ids.byName.emplace(std::string(name), id);
    return id;
}

const std::string& Shader::IDToName(int id)
{
    auto& ids = propertyIds();
    std::lock_guard guard(ids.lock);
    // Slot 0 is not handed out as an id, so its entry serves as the answer for 0, negative ids and
    // ids not given out yet.
    if (id <= 0 || id >= static_cast<int>(ids.names.size())) return ids.names[0];
    return ids.names[static_cast<size_t>(id)];
}

const char* ShaderPropertyTypeName(ShaderPropertyType type)
{
    switch (type) {
    case ShaderPropertyType::Color: return "Color";
    case ShaderPropertyType::Vector: return "Vector";
    case ShaderPropertyType::Float: return "Float";
    case ShaderPropertyType::Range: return "Range";
    case ShaderPropertyType::Texture: return "Texture";
    case ShaderPropertyType::Int: return "Int";
    }
    return "Float";
}

// ---------------- descriptions ----------------

namespace {

ShaderPropertyDesc prop(std::string name, ShaderPropertyType type, Vector4 value = {}, std::string texture = {})
{
    ShaderPropertyDesc p;
    p.name = std::move(name);
    p.type = type;
    p.defaultValue = value;
    p.defaultTexture = std::move(texture);
    return p;
}

constexpr Vector4 kWhite{1, 1, 1, 1};

ShaderPropertyDesc tex(std::string name, std::string def = "white") { return prop(std::move(name), ShaderPropertyType::Texture, {}, std::move(def)); }
ShaderPropertyDesc color(std::string name, Vector4 def = kWhite) { return prop(std::move(name), ShaderPropertyType::Color, def); }
ShaderPropertyDesc number(std::string name, float def) { return prop(std::move(name), ShaderPropertyType::Float, {def, 0, 0, 0}); }

// Built on the first call and kept. The order here is the order BuiltInNames reports.
const std::vector<ShaderDescription>& builtInDescriptions()
{
    static const std::vector<ShaderDescription> cached = [] {
    std::vector<ShaderDescription> all;
    auto add = [&](std::string name, std::vector<ShaderPropertyDesc> props, int queue, ShaderBlend blend,
                   std::map<std::string, std::string, std::less<>> tags, bool zWrite = true) {
        ShaderDescription d;
        // Culling follows from the blend: opaque shaders drop back faces, Alpha and Additive ones
        // draw both sides. passCount and zTest are not set here and keep their defaults of 1 and
        // true.
        d.cull = blend == ShaderBlend::Opaque ? CullMode::Back : CullMode::Off;
        d.name = std::move(name);
        d.properties = std::move(props);
        d.renderQueue = queue;
        d.blend = blend;
        d.tags = std::move(tags);
        d.zWrite = zWrite;
        all.push_back(std::move(d));
    };
    // The "Queue" tag and the numeric queue reach add separately and neither is derived from the
    // other, so moving a shader to another queue means editing both.
    const std::map<std::string, std::string, std::less<>> transparent{
        {"Queue", "Transparent"}, {"RenderType", "Transparent"}, {"IgnoreProjector", "True"}};
    const std::map<std::string, std::string, std::less<>> opaque{{"RenderType", "Opaque"}};
    add("UI/Default",
        {tex("_MainTex"), color("_Color"), number("_StencilComp", 8), number("_Stencil", 0), number("_StencilOp", 0),
         number("_StencilWriteMask", 255), number("_StencilReadMask", 255), number("_ColorMask", 15),
         number("_UseUIAlphaClip", 0)},
        3000, ShaderBlend::Alpha,
        {{"Queue", "Transparent"}, {"RenderType", "Transparent"}, {"IgnoreProjector", "True"},
         {"PreviewType", "Plane"}, {"CanUseSpriteAtlas", "True"}},
        false);
    add("GUI/Text Shader", {tex("_MainTex"), color("_Color")}, 3000, ShaderBlend::Alpha, transparent, false);
    add("Sprites/Default", {tex("_MainTex"), color("_Color"), number("PixelSnap", 0)}, 3000, ShaderBlend::Alpha,
        {{"Queue", "Transparent"}, {"RenderType", "Transparent"}, {"IgnoreProjector", "True"},
         {"PreviewType", "Plane"}, {"CanUseSpriteAtlas", "True"}},
        false);
    add("Unlit/Texture", {tex("_MainTex")}, 2000, ShaderBlend::Opaque, opaque);
    add("Unlit/Color", {color("_Color")}, 2000, ShaderBlend::Opaque, opaque);
    add("Unlit/Transparent", {tex("_MainTex")}, 3000, ShaderBlend::Alpha, transparent, false);
    add("Standard",
        {color("_Color"), tex("_MainTex"), number("_Cutoff", 0.5f), number("_Glossiness", 0.5f),
         number("_Metallic", 0), tex("_BumpMap", "bump"), color("_EmissionColor", {0, 0, 0, 1}), tex("_EmissionMap", "white")},
        2000, ShaderBlend::Opaque, opaque);
    add("Mobile/Diffuse", {tex("_MainTex")}, 2000, ShaderBlend::Opaque, opaque);
    add("Particles/Standard Unlit", {tex("_MainTex"), color("_Color")}, 3000, ShaderBlend::Alpha, transparent, false);
    add("Legacy Shaders/Particles/Additive", {color("_TintColor", {0.5f, 0.5f, 0.5f, 0.5f}), tex("_MainTex")}, 3000,
        ShaderBlend::Additive, transparent, false);
    add("Legacy Shaders/Particles/Alpha Blended", {color("_TintColor", {0.5f, 0.5f, 0.5f, 0.5f}), tex("_MainTex")},
        3000, ShaderBlend::Alpha, transparent, false);
    add("Hidden/BlitCopy", {tex("_MainTex")}, 2000, ShaderBlend::Opaque, {}, false);
    // These two edits act on the entry just added, so they must stay directly after it. add picked
    // Back culling because the blend is opaque, and it has no parameter for the depth test.
    all.back().zTest = false;
    all.back().cull = CullMode::Off;
    return all;
    }();
    return cached;
}

} // namespace

bool ShaderDescription::Parse(std::string_view text, ShaderDescription& out, std::string& error)
{
    // The last argument turns parse exceptions off: bad text comes back as a discarded value, so a
    // syntax error reaches the caller as false plus a reason.
    nlohmann::json json = nlohmann::json::parse(text.begin(), text.end(), nullptr, false);
    if (json.is_discarded()) {
        error = "not valid JSON";
        return false;
    }
    return FromJson(json, out, error);
}

// Fills a local description and stops at the first problem, so on failure error is written and out
// keeps its earlier content. Unknown keys are ignored, and a missing optional key leaves the
// struct's default.
bool ShaderDescription::FromJson(const nlohmann::json& json, ShaderDescription& out, std::string& error)
{
    auto fail = [&](std::string why) {
        error = std::move(why);
        return false;
    };
    if (!json.is_object()) return fail("a shader is a JSON object");
    ShaderDescription d;
    auto name = json.find("name");
    if (name == json.end() || !name->is_string() || name->get<std::string>().empty())
        return fail("the shader needs a \"name\"");
    d.name = name->get<std::string>();
    if (auto q = json.find("renderQueue"); q != json.end()) {
        // The range is tested on the 64-bit value before narrowing to int: 4294969296, which would
        // wrap to 2000, is rejected. 2000.0 fails too, because it parses as floating point.
        if (!q->is_number_integer() || q->get<int64_t>() < 0 || q->get<int64_t>() > 5000)
            return fail("\"renderQueue\" must be a whole number from 0 to 5000");
        d.renderQueue = q->get<int>();
    }
    if (auto p = json.find("passCount"); p != json.end()) {
        if (!p->is_number_integer() || p->get<int64_t>() < 1 || p->get<int64_t>() > 64)
            return fail("\"passCount\" must be a whole number from 1 to 64");
        d.passCount = p->get<int>();
    }
    // Without this key blend stays unset, which hasDrawing() reports as false while blend()
    // answers Alpha.
    if (auto b = json.find("blend"); b != json.end()) {
        const std::string v = b->is_string() ? b->get<std::string>() : "";
        if (v == "Opaque") d.blend = ShaderBlend::Opaque;
        else if (v == "Alpha") d.blend = ShaderBlend::Alpha;
        else if (v == "Additive") d.blend = ShaderBlend::Additive;
        else return fail("\"blend\" must be \"Opaque\", \"Alpha\" or \"Additive\"");
    }
    if (auto c = json.find("cull"); c != json.end()) {
        const std::string v = c->is_string() ? c->get<std::string>() : "";
        if (v == "Back") d.cull = CullMode::Back;
        else if (v == "Front") d.cull = CullMode::Front;
        else if (v == "Off") d.cull = CullMode::Off;
        else return fail("\"cull\" must be \"Back\", \"Front\" or \"Off\"");
    }
    for (const char* key : {"zWrite", "zTest"})
        if (auto z = json.find(key); z != json.end()) {
            if (!z->is_boolean()) return fail(std::string("\"") + key + "\" must be true or false");
            (std::string_view(key) == "zWrite" ? d.zWrite : d.zTest) = z->get<bool>();
        }
    if (auto tags = json.find("tags"); tags != json.end()) {
        if (!tags->is_object()) return fail("\"tags\" must be an object of texts");
        for (auto it = tags->begin(); it != tags->end(); ++it) {
            if (!it.value().is_string()) return fail("tag \"" + it.key() + "\" must be a text");
            d.tags[it.key()] = it.value().get<std::string>();
        }
    }
    if (auto props = json.find("properties"); props != json.end()) {
        if (!props->is_array()) return fail("\"properties\" must be a list");
        if (props->size() > 1024) return fail("too many properties");
        for (const auto& pj : *props) {
            if (!pj.is_object() || !pj.contains("name") || !pj["name"].is_string() || pj["name"].get<std::string>().empty())
                return fail("every property needs a \"name\"");
            ShaderPropertyDesc p;
            p.name = pj["name"].get<std::string>();
            const std::string type = pj.value("type", std::string("Float"));
            if (type == "Color") p.type = ShaderPropertyType::Color;
            else if (type == "Vector") p.type = ShaderPropertyType::Vector;
            else if (type == "Float") p.type = ShaderPropertyType::Float;
            else if (type == "Range") p.type = ShaderPropertyType::Range;
            else if (type == "Texture") p.type = ShaderPropertyType::Texture;
            else if (type == "Int") p.type = ShaderPropertyType::Int;
            else return fail("property \"" + p.name + "\" has an unknown type \"" + type + "\"");
            // Names must be unique because FindPropertyIndex and FindProperty stop at the first
            // match, which would leave a second entry out of their reach.
            for (const auto& other : d.properties)
                if (other.name == p.name) return fail("property \"" + p.name + "\" is declared twice");
            auto def = pj.find("default");
            const bool vectorKind = p.type == ShaderPropertyType::Color || p.type == ShaderPropertyType::Vector;
            // Set before the default is read, so a colour without one is white while the other
            // types keep the struct's initial value.
            if (p.type == ShaderPropertyType::Color) p.defaultValue = kWhite;
            if (def != pj.end()) {
                if (p.type == ShaderPropertyType::Texture) {
                    if (!def->is_string()) return fail("property \"" + p.name + "\": a texture default is a name such as \"white\"");
                    p.defaultTexture = def->get<std::string>();
                } else if (vectorKind) {
                    if (!def->is_array() || def->empty() || def->size() > 4)
                        return fail("property \"" + p.name + "\": the default is a list of 1 to 4 numbers");
                    // Parts the list leaves out come from here: 0, except that a colour's fourth
                    // is 1. A default of [0.5, 0.2] becomes (0.5, 0.2, 0, 1) for a Color and (0.5,
                    // 0.2, 0, 0) for a Vector.
                    float v[4] = {0, 0, 0, p.type == ShaderPropertyType::Color ? 1.0f : 0.0f};
                    for (size_t k = 0; k < def->size(); ++k) {
                        if (!(*def)[k].is_number()) return fail("property \"" + p.name + "\": the default is a list of numbers");
                        v[k] = (*def)[k].get<float>();
                    }
                    p.defaultValue = {v[0], v[1], v[2], v[3]};
                } else {
                    if (!def->is_number()) return fail("property \"" + p.name + "\": the default is a number");
                    p.defaultValue.x = def->get<float>();
                }
            } else if (p.type == ShaderPropertyType::Texture) {
                p.defaultTexture = "white";
            }
            if (auto range = pj.find("range"); range != pj.end()) {
                if (!range->is_array() || range->size() != 2 || !(*range)[0].is_number() || !(*range)[1].is_number())
                    return fail("property \"" + p.name + "\": \"range\" is two numbers");
                p.rangeMin = (*range)[0].get<float>();
                p.rangeMax = (*range)[1].get<float>();
            }
            d.properties.push_back(std::move(p));
        }
    }
    out = std::move(d);
    return true;
}

// ---------------- Shader ----------------

Shader::Shader(ShaderDescription description)
    : Object(description.name), m_desc(std::move(description))
{
    // Ids are added in declaration order, which gives m_ids[i] and properties[i] the same owner;
    // FindProperty and PropertyIdAt rely on that. Since ids outlive engine resets, they need no
    // refresh later.
    m_ids.reserve(m_desc.properties.size());
    for (const auto& p : m_desc.properties) m_ids.push_back(PropertyToID(p.name));
}

Shader* Shader::Register(ShaderDescription description)
{
    auto shader = std::make_unique<Shader>(std::move(description));
    Shader* raw = shader.get();
    // The core takes ownership here and the unique_ptr is empty afterwards, hence raw. The table
    // below gets a Ref, so an entry can outlive its shader; Find copes with that.
    EngineCore::get().Register(std::move(shader));
    detail::renderState().shaders[raw->name()] = Ref<Shader>(raw);
    return raw;
}

// Tries registered shaders, then built-ins already made, then the descriptions, so a registered
// "UI/Default" hides the built-in one. Built-ins are made on first request and remembered, so
// repeated lookups give the same object while it lives and the engine is not reset.
Shader* Shader::Find(std::string_view name)
{
    auto& state = detail::renderState();
    if (auto it = state.shaders.find(name); it != state.shaders.end()) {
        if (Shader* s = it->second.get()) return s;
        // The shader behind this entry is gone. Dropping the entry and going on lets a built-in of
        // the same name be found again.
        state.shaders.erase(it);
    }
    if (auto it = state.builtIns.find(name); it != state.builtIns.end())
        if (Shader* s = it->second.get()) return s;
    for (const auto& d : builtInDescriptions()) {
        if (d.name != name) continue;
        auto shader = std::make_unique<Shader>(d);
        Shader* raw = shader.get();
        EngineCore::get().Register(std::move(shader));
        state.builtIns[raw->name()] = Ref<Shader>(raw);
        return raw;
    }
    return nullptr;
}

std::vector<std::string> Shader::BuiltInNames()
{
    std::vector<std::string> names;
    for (const auto& d : builtInDescriptions()) names.push_back(d.name);
    return names;
}

int Shader::FindPropertyIndex(std::string_view name) const
{
    for (size_t i = 0; i < m_desc.properties.size(); ++i)
        if (m_desc.properties[i].name == name) return static_cast<int>(i);
    return -1;
}

const std::string& Shader::GetPropertyName(int index) const
{
    if (index < 0 || index >= GetPropertyCount())
        throw std::out_of_range("Shader.GetPropertyName: index " + std::to_string(index) + " is out of range");
    return m_desc.properties[static_cast<size_t>(index)].name;
}

ShaderPropertyType Shader::GetPropertyType(int index) const
{
    if (index < 0 || index >= GetPropertyCount())
        throw std::out_of_range("Shader.GetPropertyType: index " + std::to_string(index) + " is out of range");
    return m_desc.properties[static_cast<size_t>(index)].type;
}

// Searches m_ids and returns the description at the same position. The pointer refers into this
// shader's own list, so it must not be kept beyond the shader's life. Id 0 finds nothing, since
// PropertyToID starts at 1.
const ShaderPropertyDesc* Shader::FindProperty(int id) const
{
    for (size_t i = 0; i < m_ids.size(); ++i)
        if (m_ids[i] == id) return &m_desc.properties[i];
    return nullptr;
}

std::string Shader::FindTag(std::string_view tag) const
{
    auto it = m_desc.tags.find(tag);
    return it == m_desc.tags.end() ? std::string() : it->second;
}

// ---------------- global values ----------------

void Shader::SetGlobalFloat(int id, float value) { detail::renderState().globalFloats[id] = value; }
// The name overloads translate to an id first, so even reading an unknown name gives that name an
// id for good.
void Shader::SetGlobalFloat(std::string_view name, float value) { SetGlobalFloat(PropertyToID(name), value); }
float Shader::GetGlobalFloat(int id)
{
    // Uses find because operator[] would insert an entry and make HasGlobalFloat true for a value
    // that was never set.
    auto& m = detail::renderState().globalFloats;
    auto it = m.find(id);
    return it == m.end() ? 0.0f : it->second;
}
float Shader::GetGlobalFloat(std::string_view name) { return GetGlobalFloat(PropertyToID(name)); }
// Ints share the float table, as SetGlobalInt casts to float. Whole numbers are exact up to
// 16777216; 16777217 is stored as 16777216.
int Shader::GetGlobalInt(std::string_view name) { return Mathf::SaturateToInt(GetGlobalFloat(name)); }
bool Shader::HasGlobalFloat(int id) { return detail::renderState().globalFloats.contains(id); }

void Shader::SetGlobalVector(int id, const Vector4& value) { detail::renderState().globalVectors[id] = value; }
void Shader::SetGlobalVector(std::string_view name, const Vector4& value) { SetGlobalVector(PropertyToID(name), value); }
Vector4 Shader::GetGlobalVector(int id)
{
    auto& m = detail::renderState().globalVectors;
    auto it = m.find(id);
    return it == m.end() ? Vector4{} : it->second;
}
Vector4 Shader::GetGlobalVector(std::string_view name) { return GetGlobalVector(PropertyToID(name)); }
bool Shader::HasGlobalVector(int id) { return detail::renderState().globalVectors.contains(id); }
// Colours share the vector table, so a colour set here also answers GetGlobalVector, and setting a
// vector of that name replaces it.
void Shader::SetGlobalColor(std::string_view name, const Color& value) { SetGlobalVector(name, static_cast<Vector4>(value)); }
Color Shader::GetGlobalColor(std::string_view name) { return Color::FromVector4(GetGlobalVector(name)); }

// The table holds a Ref, as for shaders, so GetGlobalTexture can answer null for an entry whose
// texture is gone as well as for a missing one.
void Shader::SetGlobalTexture(int id, Texture* value) { detail::renderState().globalTextures[id] = Ref<Texture>(value); }
void Shader::SetGlobalTexture(std::string_view name, Texture* value) { SetGlobalTexture(PropertyToID(name), value); }
Texture* Shader::GetGlobalTexture(int id)
{
    auto& m = detail::renderState().globalTextures;
    auto it = m.find(id);
    return it == m.end() ? nullptr : it->second.get();
}
Texture* Shader::GetGlobalTexture(std::string_view name) { return GetGlobalTexture(PropertyToID(name)); }

} // namespace engine
