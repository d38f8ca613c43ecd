/*
 * Turns the bytes of JSON content files into materials, shaders, animation clips and data assets.
 * The work is split in two: a prepare step checks the bytes and fills a plain description without
 * making an asset, and a create step builds the engine object from that description. Between the
 * two the description travels as an untyped shared pointer, so a create function must only be
 * given what its own prepare function returned; the table at the end keeps the pairs together. A
 * failed prepare returns null and puts the reason in the error text. Materials written inline in a
 * scene use the same checks and construction through MaterialFromJson.
 */
#include "platform/engine/content/content_kinds.h"

#include "platform/engine/animator.h"
#include "platform/engine/content/data_asset.h"
#include "platform/engine/render/material.h"
#include "platform/engine/render/shader.h"

#include <nlohmann/json.hpp>

#include <cmath>

namespace engine::detail {

namespace {

nlohmann::json parse(std::span<const uint8_t> bytes, std::string& error)
{
    // The last argument turns exceptions off, so broken input comes back as a discarded value and
    // is reported as error text.
    nlohmann::json doc = nlohmann::json::parse(bytes.begin(), bytes.end(), nullptr, false);
    if (doc.is_discarded()) error = "not valid JSON";
    else if (!doc.is_object()) error = "not a JSON object";
    // Null is the failure signal the prepare functions test for. An empty object {} is not null
    // and passes on to their own checks.
    return doc.is_object() ? doc : nlohmann::json();
}

// Accepts lo to hi numbers, with hi at most 4. Only the components present are written, so the
// caller puts its defaults in out beforehand. After a failure out may be partly overwritten and
// must not be used.
bool numbers(const nlohmann::json& v, size_t lo, size_t hi, float out[4])
{
    if (!v.is_array() || v.size() < lo || v.size() > hi) return false;
    for (size_t i = 0; i < v.size(); ++i) {
        if (!v[i].is_number() || !std::isfinite(v[i].get<double>())) return false;
        out[i] = v[i].get<float>();
    }
    return true;
}

// ---- materials ----

struct MaterialDescription {
    std::string shader;
    int renderQueue = -1;
    std::vector<std::string> keywords;
    // Holds the "floats" and the "ints" group alike, as both are set through SetFloat.
    std::vector<std::pair<std::string, float>> floats;
    std::vector<std::pair<std::string, Vector4>> vectors; // colours and vectors
    // Scale in x and y, offset in z and w.
    std::vector<std::pair<std::string, Vector4>> textureST;
};

std::shared_ptr<MaterialDescription> describeMaterial(const nlohmann::json& j, std::string& error)
{
    if (!j.is_object()) {
        error = "a material is a JSON object";
        return nullptr;
    }
    auto d = std::make_shared<MaterialDescription>();
    // Sets the error and yields the null result in one step, so each failed check is a single
    // return.
    auto fail = [&](std::string why) -> std::shared_ptr<MaterialDescription> {
        error = std::move(why);
        return nullptr;
    };
    // contains comes first because reading a missing key with [] on a const JSON object is
    // undefined. The same order is kept for the optional keys below.
    if (!j.contains("shader") || !j["shader"].is_string() || j["shader"].get<std::string>().empty())
        return fail("a material needs a \"shader\" name");
    d->shader = j["shader"].get<std::string>();
    if (j.contains("renderQueue")) {
        // The range is tested on the 64-bit value, before it is narrowed to int. The lower limit,
        // -1, is also the value used when the key is absent.
        if (!j["renderQueue"].is_number_integer() || j["renderQueue"].get<int64_t>() < -1 || j["renderQueue"].get<int64_t>() > 5000)
            return fail("\"renderQueue\" must be a whole number from -1 to 5000");
        d->renderQueue = j["renderQueue"].get<int>();
    }
    if (j.contains("keywords")) {
        if (!j["keywords"].is_array()) return fail("\"keywords\" must be a list of texts");
        for (const auto& k : j["keywords"]) {
            if (!k.is_string()) return fail("\"keywords\" must be a list of texts");
            d->keywords.push_back(k.get<std::string>());
        }
    }
    for (const char* group : {"floats", "ints"})
        if (j.contains(group)) {
            if (!j[group].is_object()) return fail(std::string("\"") + group + "\" must be an object of numbers");
            for (auto it = j[group].begin(); it != j[group].end(); ++it) {
                // "ints" goes by the JSON type, so 2 is accepted and 2.0 is not; "floats" takes
                // either form.
                const bool ok = std::string_view(group) == "ints" ? it.value().is_number_integer()
                                                                   : it.value().is_number() && std::isfinite(it.value().get<double>());
                if (!ok) return fail(std::string(group) + " \"" + it.key() + "\" must be a number");
                d->floats.emplace_back(it.key(), it.value().get<float>());
            }
        }
    for (const char* group : {"colors", "vectors"})
        if (j.contains(group)) {
            if (!j[group].is_object()) return fail(std::string("\"") + group + "\" must be an object of number lists");
            for (auto it = j[group].begin(); it != j[group].end(); ++it) {
                const bool colour = std::string_view(group) == "colors";
                // Defaults for components left out: the colour [1, 0.5, 0] becomes (1, 0.5, 0, 1),
                // and the vector [2] becomes (2, 0, 0, 0). A colour needs at least three numbers,
                // a vector one.
                float v[4] = {0, 0, 0, colour ? 1.0f : 0.0f};
                if (!numbers(it.value(), colour ? 3 : 1, 4, v)) return fail(std::string(group) + " \"" + it.key() + "\" must be 1 to 4 numbers");
                d->vectors.emplace_back(it.key(), Vector4{v[0], v[1], v[2], v[3]});
            }
        }
    if (j.contains("textures")) {
        if (!j["textures"].is_object()) return fail("\"textures\" must be an object");
        for (auto it = j["textures"].begin(); it != j["textures"].end(); ++it) {
            const auto& t = it.value();
            // An absent scale is 1, 1 and an absent offset 0, 0, so { "scale": [2, 3] } is stored
            // as (2, 3, 0, 0).
            float offset[4] = {0, 0, 0, 0}, scale[4] = {1, 1, 0, 0};
            if (!t.is_object() || (t.contains("offset") && !numbers(t["offset"], 2, 2, offset)) ||
                (t.contains("scale") && !numbers(t["scale"], 2, 2, scale)))
                return fail("texture \"" + it.key() + "\" takes an \"offset\" and a \"scale\" of two numbers");
            d->textureST.emplace_back(it.key(), Vector4{scale[0], scale[1], offset[0], offset[1]});
        }
    }
    return d;
}

std::shared_ptr<void> prepareMaterial(std::span<const uint8_t> bytes, std::string& error)
{
    const nlohmann::json j = parse(bytes, error);
    if (j.is_null()) return nullptr;
    return describeMaterial(j, error);
}

// Expects a description that has passed describeMaterial and repeats none of its checks. The
// material is created without a shader and is then given the shader's name.
Material* makeMaterial(const MaterialDescription& d, const std::string& name)
{
    Material* m = Material::Create(nullptr);
    m->setName(name);
    m->setShaderName(d.shader);
    m->setRenderQueue(d.renderQueue);
    for (const auto& k : d.keywords) m->EnableKeyword(k);
    for (const auto& [n, v] : d.floats) m->SetFloat(n, v);
    for (const auto& [n, v] : d.vectors) m->SetVector(n, v);
    // A texture's scale and offset are set as a vector named after it: an entry "_MainTex" sets
    // "_MainTex_ST".
    for (const auto& [n, st] : d.textureST) m->SetVector(n + "_ST", st);
    return m;
}

Object* createMaterial(const std::string& name, const AssetKinds::Prepared& p, std::string&)
{
    // The cast back is unchecked. It holds because the loader table pairs this function with
    // prepareMaterial.
    return makeMaterial(*std::static_pointer_cast<MaterialDescription>(p), name);
}

// ---- shaders ----

std::shared_ptr<void> prepareShader(std::span<const uint8_t> bytes, std::string& error)
{
    nlohmann::json j = parse(bytes, error);
    if (j.is_null()) return nullptr;
    const bool named = j.contains("name");
    if (!named) j["name"] = "?"; // the asset's own name, given at creation
    auto d = std::make_shared<ShaderDescription>();
    if (!ShaderDescription::FromJson(j, *d, error)) return nullptr;
    // Takes the placeholder out again, so that createShader can tell an unnamed shader by its
    // empty name.
    if (!named) d->name.clear();
    return d;
}

Object* createShader(const std::string& name, const AssetKinds::Prepared& p, std::string&)
{
    // Works on a copy, since the prepared description is shared and the name may be filled in; the
    // copy is then moved into Register.
    ShaderDescription d = *std::static_pointer_cast<ShaderDescription>(p);
    if (d.name.empty()) d.name = name;
    return Shader::Register(std::move(d));
}

// ---- clips ----

struct ClipDescription {
    float length = 0.0f;
    bool loop = false;
    float frameRate = 30.0f;
    std::vector<AnimationEvent> events;
};

std::shared_ptr<void> prepareClip(std::span<const uint8_t> bytes, std::string& error)
{
    const nlohmann::json j = parse(bytes, error);
    if (j.is_null()) return nullptr;
    auto fail = [&](std::string why) -> std::shared_ptr<void> {
        error = std::move(why);
        return nullptr;
    };
    auto d = std::make_shared<ClipDescription>();
    auto number = [](const nlohmann::json& v) { return v.is_number() && std::isfinite(v.get<double>()); };
    // The length is the one required key. Zero is accepted here, whereas a frame rate of zero is
    // refused below.
    if (!j.contains("length") || !number(j["length"]) || j["length"].get<double>() < 0)
        return fail("a clip needs a \"length\" of 0 or more seconds");
    d->length = j["length"].get<float>();
    if (j.contains("loop")) {
        if (!j["loop"].is_boolean()) return fail("\"loop\" must be true or false");
        d->loop = j["loop"].get<bool>();
    }
    if (j.contains("frameRate")) {
        if (!number(j["frameRate"]) || j["frameRate"].get<double>() <= 0) return fail("\"frameRate\" must be a positive number");
        d->frameRate = j["frameRate"].get<float>();
    }
    if (j.contains("events")) {
        if (!j["events"].is_array() || j["events"].size() > 10000) return fail("\"events\" must be a list");
        for (const auto& e : j["events"]) {
            // One event without a proper time or function name fails the whole clip. The three
            // parameters further down are optional: one of the wrong type is skipped and the event
            // keeps its initial value.
            if (!e.is_object() || !e.contains("time") || !number(e["time"]) || !e.contains("functionName") ||
                !e["functionName"].is_string())
                return fail("every event needs a numeric \"time\" and a \"functionName\"");
            AnimationEvent ev;
            ev.time = e["time"].get<float>();
            ev.functionName = e["functionName"].get<std::string>();
            if (e.contains("stringParameter") && e["stringParameter"].is_string()) ev.stringParameter = e["stringParameter"].get<std::string>();
            if (e.contains("floatParameter") && number(e["floatParameter"])) ev.floatParameter = e["floatParameter"].get<float>();
            if (e.contains("intParameter") && e["intParameter"].is_number_integer()) ev.intParameter = e["intParameter"].get<int>();
            d->events.push_back(std::move(ev));
        }
    }
    return d;
}

Object* createClip(const std::string& name, const AssetKinds::Prepared& p, std::string&)
{
    const auto& d = *std::static_pointer_cast<ClipDescription>(p);
    AnimationClip* clip = AnimationClip::Create(name, d.length, d.loop, d.frameRate);
    clip->setEvents(d.events);
    return clip;
}

// ---- data assets ----

struct DataDescription {
    std::string type;
    DataRecord record;
};

std::shared_ptr<void> prepareData(std::span<const uint8_t> bytes, std::string& error)
{
    auto d = std::make_shared<DataDescription>();
    // A view of the caller's bytes, not a copy, so it is good only while they live. Parse does its
    // own reading of the text and fills both the type and the record.
    const std::string_view text(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    if (!DataAsset::Parse(text, d->type, d->record, error)) return nullptr;
    return d;
}

Object* createData(const std::string& name, const AssetKinds::Prepared& p, std::string&)
{
    const auto& d = *std::static_pointer_cast<DataDescription>(p);
    return DataAsset::Create(name, d.type, d.record);
}

} // namespace

// Runs both material steps at once for a description that is already parsed. On failure it returns
// null with the reason in error, and no material has been made.
Material* MaterialFromJson(const nlohmann::json& description, const std::string& name, std::string& error)
{
    auto d = describeMaterial(description, error);
    return d ? makeMaterial(*d, name) : nullptr;
}

std::vector<ContentLoader> ContentAssetLoaders()
{
    // Each row ties a kind's name to its prepare and create functions. The two must match, because
    // the create function casts the prepared pointer to its own description type without a check.
    return {{"mat", prepareMaterial, createMaterial},
            {"shader", prepareShader, createShader},
            {"anim", prepareClip, createClip},
            {"asset", prepareData, createData}};
}

} // namespace engine::detail
