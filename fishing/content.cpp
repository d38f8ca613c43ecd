/*
 * Registers a factory for each component name that a scene description may use. A factory adds its
 * component, copies plain values from the JSON with defaults, and hands references to other
 * objects to link. Those cannot be resolved yet, so link queues them in a TemplateLinks component
 * on the same object, whose Awake finds the targets and passes them to the stored setters.
 * RegisterContent is the entry point and does the registration once.
 */
#include "fishing/content.h"

#include "fishing/collision/bodies.h"
#include "fishing/collision/mesh_bump.h"
#include "fishing/data/data_assets.h"
#include "fishing/look/fish_mat.h"
#include "fishing/showcase/editor_components.h"
#include "fishing/showcase/hero_rotate_mode.h"
#include "fishing/showcase/multi_render_texture.h"
#include "platform/engine/gameobject.h"
#include "platform/engine/log.h"
#include "platform/engine/scene_file.h"

#include <nlohmann/json.hpp>

#include <functional>
#include <string>
#include <vector>

namespace FishingGame {
namespace {

using nlohmann::json;

// References of a described component to objects of its template, given as paths below its object
// ("collision", "Body/Collsion"): resolved when the object wakes, once the whole tree exists.
class TemplateLinks : public engine::ScriptBehaviour {
public:
    // The path drives the lookup and the setter stores the result; the field name serves only the
    // error message.
    struct Link {
        std::string field, path;
        std::function<void(engine::Transform*)> set;
    };
    std::vector<Link> links;

    // Resolves the queued links in the order they were added, then removes this helper from the
    // object. A path that is not found is logged and its setter is not called, so that field keeps
    // its default while the remaining links still resolve.
    void Awake() override
    {
        for (const Link& l : links) {
            engine::Transform* t = transform()->Find(l.path);
            if (!t) engine::Debug::LogError("Scene: '" + gameObject()->name() + "' has no object '" + l.path + "' for " + l.field);
            else l.set(t);
        }
        // Drops the setters and the references they captured without waiting for the component
        // itself to be destroyed.
        links.clear();
        engine::Object::Destroy(this);
    }
};

// Adds a link for `key` when the description gives a path.
void link(engine::GameObject& go, const json& s, const char* key, std::function<void(engine::Transform*)> set)
{
    // A missing key and an explicit null both mean no reference. Any other value that is not a
    // string throws, which stops the factory that called this.
    auto it = s.find(key);
    if (it == s.end() || it->is_null()) return;
    if (!it->is_string()) throw std::invalid_argument(std::string("\"") + key + "\" must be a path below the object");
    auto* links = go.GetComponent<TemplateLinks>();
    // One helper serves the whole object: an FG_Collision that gives both "collision" and
    // "autoFire" ends up with one TemplateLinks holding two entries.
    if (!links) links = go.AddComponent<TemplateLinks>();
    links->links.push_back({key, it->get<std::string>(), std::move(set)});
}

// For components that take nothing from their description: the JSON is ignored.
template <class T>
void registerPlain(const char* name)
{
    engine::ComponentFactory::Register(name, [](engine::GameObject& go, const json&) -> engine::Component* { return go.AddComponent<T>(); });
}

void registerComponents()
{
    engine::ComponentFactory::Register("FG_Collision", [](engine::GameObject& go, const json& s) -> engine::Component* {
        // The setters run later, in Awake, so they capture a Ref and test it first; a component
        // destroyed in between is then skipped.
        engine::Ref<FG_Collision> c = go.AddComponent<FG_Collision>();
        link(go, s, "collision", [c](engine::Transform* t) { if (c) c->collision = t; });
        link(go, s, "autoFire", [c](engine::Transform* t) { if (c) c->autoFire = t; });
        return c.get();
    });
    engine::ComponentFactory::Register("FG_MeshBump", [](engine::GameObject& go, const json& s) -> engine::Component* {
        auto* c = go.AddComponent<FG_MeshBump>();
        // A missing key takes the default, but unlike in link a null or a value of the wrong type
        // throws.
        c->depthTest = s.value("depthTest", true);
        c->heightTest = s.value("heightTest", false);
        return c;
    });
    engine::ComponentFactory::Register("FG_FishMat", [](engine::GameObject& go, const json& s) -> engine::Component* {
        auto* c = go.AddComponent<FG_FishMat>();
        c->m_fAutoHideHitTime = s.value("autoHideHitTime", 0.3f);
        return c;
    });
    engine::ComponentFactory::Register("MultiRenderTexture", [](engine::GameObject& go, const json& s) -> engine::Component* {
        engine::Ref<MultiRenderTexture> c = go.AddComponent<MultiRenderTexture>();
        c->MAX_ROW = s.value("MAX_ROW", 8);
        c->MAX_COL = s.value("MAX_COL", 8);
        link(go, s, "renderCamera", [c](engine::Transform* t) {
            if (!c) return;
            c->renderCamera = t->gameObject()->GetComponent<engine::Camera>();
            // The transform is never null here, because Awake calls a setter only for an object it
            // found. That object may still lack a camera, which leaves renderCamera empty and is
            // logged.
            if (!c->renderCamera) engine::Debug::LogError("Scene: '" + t->gameObject()->name() + "' has no camera for renderCamera");
        });
        link(go, s, "model", [c](engine::Transform* t) { if (c) c->model = t; });
        return c.get();
    });
    engine::ComponentFactory::Register("AtlasLateBinding", [](engine::GameObject& go, const json& s) -> engine::Component* {
        auto* c = go.AddComponent<ProjectEditor::AtlasLateBinding>();
        c->bundles = s.value("bundles", std::vector<std::string>{});
        return c;
    });
    engine::ComponentFactory::Register("CalculateGunPos", [](engine::GameObject& go, const json& s) -> engine::Component* {
        engine::Ref<ProjectEditor::CalculateGunPos> c = go.AddComponent<ProjectEditor::CalculateGunPos>();
        c->xGunOffset = s.value("xGunOffset", 0.0f);
        c->yGunOffset = s.value("yGunOffset", 0.0f);
        c->zGunOffset = s.value("zGunOffset", 0.0f);
        c->xFireOffset = s.value("xFireOffset", 0.0f);
        c->yFireOffset = s.value("yFireOffset", 0.0f);
        c->zFireOffset = s.value("zFireOffset", 0.0f);
        link(go, s, "weaponObj", [c](engine::Transform* t) { if (c) c->weaponObj = t->gameObject(); });
        return c.get();
    });
    engine::ComponentFactory::Register("HeroRotateMode", [](engine::GameObject& go, const json& s) -> engine::Component* {
        auto* c = go.AddComponent<Game::HeroRotateMode>();
        c->speed = s.value("speed", 15.0f);
        return c;
    });
    registerPlain<ProjectEditor::AwardFishSamples>("AwardFishSamples");
    registerPlain<ProjectEditor::GameTurnableSamples>("GameTurnableSamples");
    registerPlain<ProjectEditor::PeguinShotExample>("PeguinShotExample");
    registerPlain<ProjectEditor::RTRawImageSamples>("RTRawImageSamples");
    registerPlain<ProjectEditor::Shot156Example1>("Shot156Example1");
}

} // namespace

void RegisterContent()
{
    static bool done = false;
    if (done) return;
    // Set before the work, so a call made during registration returns at once instead of
    // registering again.
    done = true;
    DataAssets::Register();
    registerComponents();
}

} // namespace FishingGame
