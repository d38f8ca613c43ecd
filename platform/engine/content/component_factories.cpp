// The engine's own components in scene files and object templates: cameras, mesh filters and renderers,
// lines, sorting groups, colliders, particle systems, animators, lights and projectors, each configured
// from its entry's keys (docs/packages.md lists them). Settings are read and checked before the
// component is added, so a bad entry adds nothing.
#include "platform/engine/content/component_factories.h"

#include "platform/engine/animator.h"
#include "platform/engine/camera.h"
#include "platform/engine/content/content_kinds.h"
#include "platform/engine/engine.h"
#include "platform/engine/gameobject.h"
#include "platform/engine/layers.h"
#include "platform/engine/particles/particle_system.h"
#include "platform/engine/physics/collider.h"
#include "platform/engine/render/lighting.h"
#include "platform/engine/render/mesh.h"
#include "platform/engine/render/renderer.h"
#include "platform/engine/render/sorting.h"

#include <nlohmann/json.hpp>

#include <cmath>
#include <stdexcept>

namespace engine::detail {

namespace {

using json = nlohmann::json;

// Every failed check ends here, with the key quoted in front of the reason. Being noreturn, it
// also lets functions that return a value end on a call to it, as clearFlags and parameterType do.
[[noreturn]] void bad(const std::string& key, const std::string& why) { throw std::invalid_argument("\"" + key + "\" " + why); }

// Meshes, materials and controllers written inline are shared by every object made from the same
// description, as assets are: instantiating a template a thousand times makes them once. Emptied when
// the engine is reset (the objects go with it).
template <class T>
struct Shared {
    // Starts at the largest value, so the first get() sees a different count and records the real
    // one.
    uint64_t resets = ~uint64_t{0};
    std::map<std::string, T, std::less<>> byDescription;
    std::map<std::string, T, std::less<>>& get()
    {
        // The reset is noticed lazily, on the next access, so the engine needs no link to these
        // caches. It works only if callers go through get() each time instead of keeping a
        // reference to the map across a reset.
        if (resets != Engine::ResetCount()) {
            byDescription.clear();
            resets = Engine::ResetCount();
        }
        return byDescription;
    }
};
// Keyed by the mesh's JSON text. An entry whose Ref yields null counts as missing, and mesh() then
// builds the mesh again and replaces the entry.
Shared<Ref<Mesh>> g_meshes;
Shared<Ref<Material>> g_materials;
// Held weakly: the animators share ownership of a controller, and this cache does not keep it
// alive. Once the last owner lets go, the entry expires and the next request builds a new
// controller.
Shared<std::weak_ptr<RuntimeAnimatorController>> g_controllers;

// The default stands in only for an absent key. A key that is present with the wrong type, JSON
// null included, throws instead of falling back; the readers below follow the same rule.
float num(const json& s, const char* key, float def)
{
    auto it = s.find(key);
    if (it == s.end()) return def;
    if (!it->is_number() || !std::isfinite(it->get<double>())) bad(key, "must be a number");
    return it->get<float>();
}

int whole(const json& s, const char* key, int def)
{
    auto it = s.find(key);
    if (it == s.end()) return def;
    // The test is on the JSON type, so 3 passes while 3.0, which is parsed as a floating-point
    // number, is refused.
    if (!it->is_number_integer() || it->get<int64_t>() < INT32_MIN || it->get<int64_t>() > INT32_MAX) bad(key, "must be a whole number");
    return it->get<int>();
}

bool flag(const json& s, const char* key, bool def)
{
    auto it = s.find(key);
    if (it == s.end()) return def;
    // There is no conversion from numbers: 0 and 1 are refused here.
    if (!it->is_boolean()) bad(key, "must be true or false");
    return it->get<bool>();
}

std::string text(const json& s, const char* key, std::string def)
{
    // On a JSON value that is not an object, find returns end(), so the default comes back.
    // materials() relies on this when it asks an unchecked entry for its name.
    auto it = s.find(key);
    if (it == s.end()) return def;
    if (!it->is_string()) bad(key, "must be a text");
    return it->get<std::string>();
}

// Reads exactly n numbers; n may be at most 4, the size of the buffer. Components past n come from
// def: [1, 0, 0] read with n = 3 and a def whose w is 1 gives (1, 0, 0, 1).
Vector4 numbers(const json& v, const std::string& key, size_t n, Vector4 def)
{
    if (!v.is_array() || v.size() != n) bad(key, "must be a list of " + std::to_string(n) + " numbers");
    float c[4] = {def.x, def.y, def.z, def.w};
    for (size_t i = 0; i < n; ++i) {
        if (!v[i].is_number() || !std::isfinite(v[i].get<double>())) bad(key, "must be a list of numbers");
        c[i] = v[i].get<float>();
    }
    return {c[0], c[1], c[2], c[3]};
}

Vector3 vec3(const json& s, const char* key, Vector3 def)
{
    auto it = s.find(key);
    if (it == s.end()) return def;
    // All three components must be given; def replaces the whole vector, not single missing parts.
    const Vector4 v = numbers(*it, key, 3, {});
    return {v.x, v.y, v.z};
}

Color color(const json& s, const char* key, Color def)
{
    auto it = s.find(key);
    if (it == s.end()) return def;
    // Three numbers make an opaque colour, since the fourth component is taken from the 1 in the
    // default. Any other shape goes to the check below, which demands exactly four.
    if (it->is_array() && it->size() == 3) return Color::FromVector4(numbers(*it, key, 3, {0, 0, 0, 1}));
    return Color::FromVector4(numbers(*it, key, 4, {}));
}

// A layer mask: a number, or a list of layer names.
int mask(const json& s, const char* key, int def)
{
    auto it = s.find(key);
    if (it == s.end()) return def;
    // Going through uint32_t keeps the low 32 bits as they are, so -1 and 4294967295 both give a
    // mask with every bit set.
    if (it->is_number_integer()) return static_cast<int>(static_cast<uint32_t>(it->get<int64_t>()));
    if (!it->is_array()) bad(key, "must be a number or a list of layer names");
    // An empty list leaves this at 0, a mask with no layers, which differs from leaving the key
    // out.
    int m = 0;
    for (const auto& n : *it) {
        if (!n.is_string()) bad(key, "must be a number or a list of layer names");
        // A negative result marks an unknown name and must be refused before the shift below,
        // where a negative count would be undefined.
        const int layer = LayerMask::NameToLayer(n.get<std::string>());
        if (layer < 0) bad(key, "names an unknown layer \"" + n.get<std::string>() + "\"");
        // Layers 3 and 5 give 8 | 32 = 40. The shift is done on an unsigned 1 so that layer 31 can
        // use the top bit.
        m |= static_cast<int>(1u << layer);
    }
    return m;
}

// A mesh: a primitive's name, or { "vertices", "triangles", "uv", "colors", "normals" }.
Mesh* mesh(const json& s, const char* key)
{
    auto it = s.find(key);
    // No key means no mesh. The callers pass the null on to setSharedMesh, so the component is
    // still added.
    if (it == s.end()) return nullptr;
    if (it->is_string()) {
        const std::string n = it->get<std::string>();
        const std::pair<const char*, PrimitiveType> names[] = {
            {"Cube", PrimitiveType::Cube}, {"Quad", PrimitiveType::Quad}, {"Plane", PrimitiveType::Plane}, {"Sphere", PrimitiveType::Sphere}};
        // Names are compared exactly, case included. Primitives come from PrimitiveMesh and do not
        // pass through the cache of described meshes.
        for (const auto& [name, type] : names)
            if (n == name) return PrimitiveMesh(type);
        bad(key, "names no primitive mesh (Cube, Quad, Plane, Sphere)");
    }
    if (!it->is_object()) bad(key, "must be a primitive's name or a mesh object");
    const json& m = *it;
    // The JSON library keeps object keys sorted, so two descriptions that differ only in key order
    // or spacing give the same text and share one mesh. Any other difference, the name included,
    // makes a separate mesh.
    const std::string description = m.dump();
    // Finding the entry is not enough: its Ref may have gone null, and then the code below builds
    // the mesh anew.
    if (auto known = g_meshes.get().find(description); known != g_meshes.get().end())
        if (Mesh* shared = known->second.get()) return shared;
    std::vector<Vector3> vertices;
    std::vector<int> triangles;
    std::vector<Vector2> uv;
    std::vector<Color> colors;
    // Returns a reference into the description, or to a static empty array when the key is absent,
    // so an omitted list simply leaves its vector empty.
    auto list = [&](const char* k) -> const json& {
        static const json empty = json::array();
        auto f = m.find(k);
        if (f == m.end()) return empty;
        // The size limit is tested before the callers loop over the list, so an oversized list is
        // refused without copying any of it.
        if (!f->is_array() || f->size() > 1000000) bad(std::string(key) + "." + k, "must be a list");
        return *f;
    };
    for (const auto& v : list("vertices")) {
        const Vector4 p = numbers(v, "vertices", 3, {});
        vertices.push_back({p.x, p.y, p.z});
    }
    for (const auto& t : list("triangles")) {
        if (!t.is_number_integer()) bad("triangles", "must be whole numbers");
        triangles.push_back(t.get<int>());
    }
    for (const auto& v : list("uv")) {
        const Vector4 p = numbers(v, "uv", 2, {});
        uv.push_back({p.x, p.y});
    }
    for (const auto& v : list("colors")) colors.push_back(Color::FromVector4(numbers(v, "colors", 4, {})));
    // The lists are read before this point, so a malformed one throws while there is no mesh
    // object to clean up.
    Mesh* out = Mesh::Create();
    out->setName(text(m, "name", ""));
    // Stops at the first setter that refuses its data. Vertices go first, because the triangles
    // index them and the other lists describe them.
    bool ok = out->setVertices(std::move(vertices)) && out->setTriangles(std::move(triangles)) && out->setUv(std::move(uv)) &&
              out->setColors(std::move(colors));
    if (!ok) {
        // The refused mesh is already an engine object, so it has to be destroyed before the
        // exception leaves, or nothing would refer to it any more.
        Object::DestroyImmediate(out);
        bad(key, "is not a valid mesh");
    }
    // Stored only after every setter accepted its data, so a failed description is never cached.
    // The assignment also overwrites an entry whose mesh is gone.
    g_meshes.get()[description] = Ref<Mesh>(out);
    return out;
}

std::vector<Material*> materials(const json& s, const std::string& objectName)
{
    // Both keys may be used together: the single "material" comes first, followed by the
    // "materials" in list order. The pointers refer into s, which outlives this call.
    std::vector<const json*> entries;
    if (auto it = s.find("material"); it != s.end()) entries.push_back(&*it);
    if (auto it = s.find("materials"); it != s.end()) {
        if (!it->is_array()) bad("materials", "must be a list of materials");
        for (const auto& m : *it) entries.push_back(&m);
    }
    std::vector<Material*> out;
    for (const json* e : entries) {
        const std::string name = text(*e, "name", objectName);
        // The name is part of the key because it can come from the object. The same unnamed entry
        // on objects A and B makes two materials, one named after each, while an entry with its
        // own name is shared between them.
        const std::string description = name + '\n' + e->dump();
        Material* m = nullptr;
        // A cached Ref that has gone null leaves m null, so the material is made again below and
        // the entry replaced.
        if (auto known = g_materials.get().find(description); known != g_materials.get().end()) m = known->second.get();
        if (!m) {
            std::string error;
            m = MaterialFromJson(*e, name, error);
            // MaterialFromJson reports problems through its return value and error text; this
            // turns them into the exception the other readers throw.
            if (!m) bad("material", error);
            g_materials.get()[description] = Ref<Material>(m);
        }
        out.push_back(m);
    }
    return out;
}

// Carries checked values from the reading step to configureRenderer, so that AddComponent can be
// called between the two.
struct RendererSettings {
    std::vector<Material*> materials;
    int sortingLayer = 0;
    int sortingOrder = 0;
    bool enabled = true;
};

// Read before anything is made, but the materials (made last, so a bad key leaves none behind).
RendererSettings rendererSettings(const json& s, const std::string& objectName)
{
    RendererSettings r;
    r.sortingLayer = SortingLayer::NameToID(text(s, "sortingLayer", "Default"));
    r.sortingOrder = whole(s, "sortingOrder", 0);
    r.enabled = flag(s, "enabled", true);
    r.materials = materials(s, objectName);
    return r;
}

void configureRenderer(Renderer& r, const RendererSettings& s)
{
    // Without any material entry the renderer keeps the materials it was created with, instead of
    // having them replaced by an empty list.
    if (!s.materials.empty()) r.setSharedMaterials(s.materials);
    r.sortingLayerID = s.sortingLayer;
    r.sortingOrder = s.sortingOrder;
    r.setEnabled(s.enabled);
}

struct ColliderSettings {
    // colliderSettings fills these by position, so their order must match its braces.
    bool isTrigger, enabled;
};
ColliderSettings colliderSettings(const json& s) { return {flag(s, "isTrigger", false), flag(s, "enabled", true)}; }
void configureCollider(Collider& c, const ColliderSettings& s)
{
    c.isTrigger = s.isTrigger;
    c.setEnabled(s.enabled);
}

// One number gives a constant, a list of two gives a range: 5 becomes MinMaxCurve(5) and [2, 4]
// becomes MinMaxCurve(2, 4).
MinMaxCurve curve(const json& s, const char* key, MinMaxCurve def)
{
    auto it = s.find(key);
    if (it == s.end()) return def;
    // num looks the key up again to apply its finite check. The 0 is never used, since the key is
    // known to exist.
    if (it->is_number()) return MinMaxCurve(num(s, key, 0));
    const Vector4 v = numbers(*it, key, 2, {});
    return MinMaxCurve(v.x, v.y);
}

CameraClearFlags clearFlags(const std::string& n)
{
    if (n == "Skybox") return CameraClearFlags::Skybox;
    // Two spellings are accepted for the same value. Matching is case-sensitive, and an unknown
    // name throws instead of falling back to a default.
    if (n == "SolidColor" || n == "Color") return CameraClearFlags::SolidColor;
    if (n == "Depth") return CameraClearFlags::Depth;
    if (n == "Nothing") return CameraClearFlags::Nothing;
    bad("clearFlags", "must be Skybox, SolidColor, Depth or Nothing");
}

AnimatorControllerParameterType parameterType(const std::string& n)
{
    if (n == "Float") return AnimatorControllerParameterType::Float;
    if (n == "Int") return AnimatorControllerParameterType::Int;
    if (n == "Bool") return AnimatorControllerParameterType::Bool;
    if (n == "Trigger") return AnimatorControllerParameterType::Trigger;
    bad("type", "must be Float, Int, Bool or Trigger");
}

// Builds a controller from its description in a fixed order: the clips, then the states that refer
// to them, then the parameters. A throw part way frees the unfinished controller through its
// shared_ptr.
std::shared_ptr<RuntimeAnimatorController> controller(const json& c)
{
    if (!c.is_object()) bad("controller", "must be an object");
    auto out = std::make_shared<RuntimeAnimatorController>();
    out->name = text(c, "name", "");
    auto list = [&](const char* k) -> const json& {
        static const json empty = json::array();
        auto f = c.find(k);
        if (f == c.end()) return empty;
        if (!f->is_array() || f->size() > 10000) bad(k, "must be a list");
        return *f;
    };
    // Clips must be added before the states, since AddState below fails for a state whose clip the
    // controller does not have.
    for (const auto& clip : list("clips")) {
        const float length = num(clip, "length", 0);
        if (length < 0) bad("length", "must be 0 or more");
        out->AddClip(text(clip, "name", ""), length, flag(clip, "loop", false));
    }
    for (const auto& st : list("states")) {
        const std::string name = text(st, "name", "");
        // A state without a "clip" uses the clip of its own name, so { "name": "Run" } needs a
        // clip called "Run".
        if (!out->AddState(name, text(st, "clip", name), num(st, "speed", 1))) bad("states", "names a clip the controller lacks");
        // AddState has just succeeded, so back() is the state it added.
        out->states.back().tag = text(st, "tag", "");
    }
    for (const auto& p : list("parameters")) {
        AnimatorControllerParameter param;
        param.name = text(p, "name", "");
        param.type = parameterType(text(p, "type", "Float"));
        // The type decides how "default" is read: a number for Float, a whole number for Int, and
        // true or false for both Bool and Trigger, which share defaultBool.
        if (param.type == AnimatorControllerParameterType::Float) param.defaultFloat = num(p, "default", 0);
        else if (param.type == AnimatorControllerParameterType::Int) param.defaultInt = whole(p, "default", 0);
        else param.defaultBool = flag(p, "default", false);
        out->AddParameter(std::move(param));
    }
    out->defaultState = text(c, "defaultState", "");
    return out;
}

} // namespace

// Fills the map from component name to factory. A name already in the map is overwritten. The
// lambdas capture nothing and get both the object and its entry as arguments, so they can be
// stored and called at any later time.
void AddEngineComponentFactories(std::map<std::string, ComponentFactory::Factory, std::less<>>& f)
{
    f["Camera"] = [](GameObject& go, const json& s) -> Component* {
        const bool ortho = flag(s, "orthographic", false);
        const float fov = num(s, "fieldOfView", 60), size = num(s, "orthographicSize", 5);
        const float nearPlane = num(s, "nearClipPlane", 0.3f), farPlane = num(s, "farClipPlane", 1000);
        const float depth = num(s, "depth", 0);
        // The default of -1 has every bit set, so a camera without this key includes all layers.
        const int cull = mask(s, "cullingMask", -1);
        const CameraClearFlags clear = clearFlags(text(s, "clearFlags", "Skybox"));
        const Color bg = color(s, "backgroundColor", Color{0.19215687f, 0.3019608f, 0.4745098f, 0.0f});
        // The default starts at 0, 0 with a width and height of 1. A given rect must supply all
        // four numbers, in the order x, y, width, height.
        Rect rect{0, 0, 1, 1};
        if (auto it = s.find("rect"); it != s.end()) {
            const Vector4 r = numbers(*it, "rect", 4, {});
            rect = {r.x, r.y, r.z, r.w};
        }
        const bool enabled = flag(s, "enabled", true);
        auto* c = go.AddComponent<Camera>();
        c->orthographic = ortho;
        c->fieldOfView = fov;
        c->orthographicSize = size;
        c->nearClipPlane = nearPlane;
        c->farClipPlane = farPlane;
        c->depth = depth;
        c->cullingMask = cull;
        c->clearFlags = clear;
        c->backgroundColor = bg;
        c->rect = rect;
        // Comes after the other values, so the switch acts on a camera that is already set up.
        c->setEnabled(enabled);
        return c;
    };
    f["MeshFilter"] = [](GameObject& go, const json& s) -> Component* {
        Mesh* m = mesh(s, "mesh");
        auto* c = go.AddComponent<MeshFilter>();
        c->setSharedMesh(m);
        return c;
    };
    f["MeshRenderer"] = [](GameObject& go, const json& s) -> Component* {
        // The object's name is passed along as the fallback name for materials that have none.
        const RendererSettings settings = rendererSettings(s, go.name());
        auto* r = go.AddComponent<MeshRenderer>();
        configureRenderer(*r, settings);
        return r;
    };
    f["SkinnedMeshRenderer"] = [](GameObject& go, const json& s) -> Component* {
        const RendererSettings settings = rendererSettings(s, go.name());
        Mesh* m = mesh(s, "mesh");
        auto* r = go.AddComponent<SkinnedMeshRenderer>();
        r->setSharedMesh(m);
        configureRenderer(*r, settings);
        return r;
    };
    f["LineRenderer"] = [](GameObject& go, const json& s) -> Component* {
        std::vector<Vector3> points;
        if (auto it = s.find("positions"); it != s.end()) {
            if (!it->is_array() || it->size() > 100000) bad("positions", "must be a list of points");
            for (const auto& p : *it) {
                const Vector4 v = numbers(p, "positions", 3, {});
                points.push_back({v.x, v.y, v.z});
            }
        }
        const float startWidth = num(s, "startWidth", 1), endWidth = num(s, "endWidth", 1);
        const Color startColor = color(s, "startColor", Color::white()), endColor = color(s, "endColor", Color::white());
        const bool world = flag(s, "useWorldSpace", true), loop = flag(s, "loop", false);
        const RendererSettings settings = rendererSettings(s, go.name());
        auto* r = go.AddComponent<LineRenderer>();
        // An absent key leaves the line's own starting points alone, while an empty list is passed
        // on and sets no points.
        if (s.contains("positions")) r->SetPositions(points);
        r->startWidth = startWidth;
        r->endWidth = endWidth;
        r->startColor = startColor;
        r->endColor = endColor;
        r->useWorldSpace = world;
        r->loop = loop;
        configureRenderer(*r, settings);
        return r;
    };
    f["SortingGroup"] = [](GameObject& go, const json& s) -> Component* {
        const int layer = SortingLayer::NameToID(text(s, "sortingLayer", "Default"));
        const int order = whole(s, "sortingOrder", 0);
        auto* g = go.AddComponent<SortingGroup>();
        g->sortingLayerID = layer;
        g->sortingOrder = order;
        return g;
    };
    f["BoxCollider"] = [](GameObject& go, const json& s) -> Component* {
        // Without keys this is a box of size 1 on each axis, centred on the object's own origin.
        const Vector3 center = vec3(s, "center", {}), size = vec3(s, "size", {1, 1, 1});
        const ColliderSettings settings = colliderSettings(s);
        auto* c = go.AddComponent<BoxCollider>();
        c->center = center;
        c->size = size;
        configureCollider(*c, settings);
        return c;
    };
    f["SphereCollider"] = [](GameObject& go, const json& s) -> Component* {
        const Vector3 center = vec3(s, "center", {});
        const float radius = num(s, "radius", 0.5f);
        const ColliderSettings settings = colliderSettings(s);
        auto* c = go.AddComponent<SphereCollider>();
        c->center = center;
        c->radius = radius;
        configureCollider(*c, settings);
        return c;
    };
    f["MeshCollider"] = [](GameObject& go, const json& s) -> Component* {
        const bool convex = flag(s, "convex", false);
        const ColliderSettings settings = colliderSettings(s);
        // Read after the flags because it may create a mesh: a bad flag then throws before
        // anything is made.
        Mesh* m = mesh(s, "mesh");
        auto* c = go.AddComponent<MeshCollider>();
        c->setSharedMesh(m);
        c->convex = convex;
        // The enabled switch is set last, when the collider already has its mesh and convex
        // setting.
        configureCollider(*c, settings);
        return c;
    };
    f["ParticleSystem"] = [](GameObject& go, const json& s) -> Component* {
        // Main and emission values are collected in local structs and assigned whole further down,
        // so a bad key throws while the object is still untouched.
        ParticleSystemMain main;
        main.duration = num(s, "duration", 5);
        main.loop = flag(s, "loop", true);
        main.playOnAwake = flag(s, "playOnAwake", true);
        main.startDelay = curve(s, "startDelay", MinMaxCurve(0.0f));
        main.startLifetime = curve(s, "startLifetime", MinMaxCurve(5.0f));
        main.startSpeed = curve(s, "startSpeed", MinMaxCurve(5.0f));
        main.startSizeX = curve(s, "startSize", MinMaxCurve(1.0f));
        main.gravityModifier = curve(s, "gravityModifier", MinMaxCurve(0.0f));
        main.maxParticles = whole(s, "maxParticles", 1000);
        const std::string space = text(s, "simulationSpace", "Local");
        // Local needs no assignment, as it leaves the struct's own starting value in place; other
        // names are refused.
        if (space == "World") main.simulationSpace = ParticleSystemSimulationSpace::World;
        else if (space != "Local") bad("simulationSpace", "must be Local or World");
        ParticleSystemEmission emission;
        emission.rateOverTime = curve(s, "rateOverTime", MinMaxCurve(10.0f));
        if (auto it = s.find("bursts"); it != s.end()) {
            if (!it->is_array() || it->size() > 1000) bad("bursts", "must be a list");
            for (const auto& b : *it)
                emission.bursts.push_back({num(b, "time", 0), curve(b, "count", MinMaxCurve(30.0f)), whole(b, "cycles", 1),
                                           num(b, "interval", 0.01f)});
        }
        auto* ps = go.AddComponent<ParticleSystem>();
        ps->main = main;
        ps->emission = emission;
        // A particle system is paired with a renderer component. One that is already on the object
        // is kept, so a second is not added.
        if (!go.GetComponent<ParticleSystemRenderer>()) go.AddComponent<ParticleSystemRenderer>();
        return ps;
    };
    f["Animator"] = [](GameObject& go, const json& s) -> Component* {
        std::shared_ptr<RuntimeAnimatorController> c;
        if (auto it = s.find("controller"); it != s.end()) {
            const std::string description = it->dump();
            // operator[] adds an empty slot for a new description, and lock() gives null for that
            // just as for an expired one, so both cases take the same path. The reference stays
            // valid during the build because a std::map does not move its elements. If the build
            // throws, the empty slot stays and the next request tries again.
            auto& known = g_controllers.get()[description];
            c = known.lock();
            if (!c) {
                c = controller(*it);
                known = c;
            }
        }
        const float speed = num(s, "speed", 1);
        auto* a = go.AddComponent<Animator>();
        // This shared_ptr is what keeps the controller alive after the factory returns. It is null
        // when the entry has no "controller".
        a->runtimeAnimatorController = c;
        a->speed = speed;
        return a;
    };
    f["Light"] = [](GameObject& go, const json& s) -> Component* {
        const std::string type = text(s, "lightType", "Point");
        LightType t = LightType::Point;
        if (type == "Spot") t = LightType::Spot;
        else if (type == "Directional") t = LightType::Directional;
        else if (type == "Area") t = LightType::Area;
        else if (type != "Point") bad("lightType", "must be Spot, Directional, Point or Area");
        // A separate Light that belongs to no object holds the values while they are read. Its
        // fields are then copied one by one, so the added component keeps its own identity and its
        // link to the object.
        Light settings;
        settings.type = t;
        settings.color = color(s, "color", Color::white());
        settings.intensity = num(s, "intensity", 1);
        settings.range = num(s, "range", 10);
        settings.spotAngle = num(s, "spotAngle", 30);
        settings.cullingMask = mask(s, "cullingMask", -1);
        auto* l = go.AddComponent<Light>();
        l->type = settings.type;
        l->color = settings.color;
        l->intensity = settings.intensity;
        l->range = settings.range;
        l->spotAngle = settings.spotAngle;
        l->cullingMask = settings.cullingMask;
        return l;
    };
    f["Projector"] = [](GameObject& go, const json& s) -> Component* {
        Projector settings;
        settings.nearClipPlane = num(s, "nearClipPlane", 0.1f);
        settings.farClipPlane = num(s, "farClipPlane", 100);
        settings.fieldOfView = num(s, "fieldOfView", 60);
        settings.aspectRatio = num(s, "aspectRatio", 1);
        settings.orthographic = flag(s, "orthographic", false);
        settings.orthographicSize = num(s, "orthographicSize", 10);
        // Here the mask names the layers to leave out, so the default is 0, the opposite of the -1
        // used for culling masks.
        settings.ignoreLayers = mask(s, "ignoreLayers", 0);
        const auto mats = materials(s, go.name());
        auto* p = go.AddComponent<Projector>();
        p->nearClipPlane = settings.nearClipPlane;
        p->farClipPlane = settings.farClipPlane;
        p->fieldOfView = settings.fieldOfView;
        p->aspectRatio = settings.aspectRatio;
        p->orthographic = settings.orthographic;
        p->orthographicSize = settings.orthographicSize;
        p->ignoreLayers = settings.ignoreLayers;
        // A projector takes one material: the first entry is used, and "material" comes before
        // "materials". With no entry its own material stays.
        if (!mats.empty()) p->setMaterial(mats.front());
        return p;
    };
}

} // namespace engine::detail
