/*
 * Resolves the references in JSON object descriptions and checks such descriptions before anything
 * is built from them. Running builds form a stack through one shared pointer; work that needs the
 * finished tree is queued on the innermost build, and leftovers move outward until the outermost
 * runs them. References are followed by name from the tree's root, assets are sought in the loaded
 * packages and then in the built-in resources. Validation reads only the JSON: it gathers the
 * paths of the objects first, then checks the objects against them.
 */
#include "platform/engine/ui/template.h"

#include "platform/engine/gameobject.h"
#include "platform/engine/log.h"
#include "platform/engine/resources/resource_package.h"
#include "platform/engine/resources/resources.h"
#include "platform/engine/ui/rect_transform.h"
#include "platform/engine/ui/template_types.h"

#include <nlohmann/json.hpp>

#include <cmath>
#include <limits>
#include <map>
#include <set>

namespace engine {

using json = nlohmann::json;

// ---------------- builds ----------------

namespace {
// Top of the stack of builds, linked downward through m_outer. It is one plain static for the
// whole program, so builds must run on one thread and end in reverse order of their start.
TemplateBuild*& innermost()
{
    static TemplateBuild* b = nullptr;
    return b;
}
} // namespace

TemplateBuild::TemplateBuild()
    : m_outer(innermost())
{
    innermost() = this;
}

TemplateBuild::~TemplateBuild()
{
    // Popped before Resolve runs. Under the outermost build current() is then null, so a reference
    // deferred by the running work is resolved at once instead of being queued on a build that is
    // going away.
    innermost() = m_outer;
    if (!m_work.empty()) {
        // Work left to an inner build goes to the outer one; the outermost resolves what remains.
        if (m_outer) {
            for (auto& w : m_work) m_outer->m_work.push_back(std::move(w));
        } else {
            Resolve();
        }
    }
}

TemplateBuild* TemplateBuild::current() { return innermost(); }

void TemplateBuild::Defer(std::function<void()> work) { m_work.push_back(std::move(work)); }

void TemplateBuild::Resolve()
{
    // The list is moved out first because the work may call Defer, which would otherwise grow the
    // vector during the loop. Such late work waits for the next Resolve or the destructor.
    auto work = std::move(m_work);
    m_work.clear();
    for (auto& w : work) w();
}

// ---------------- references ----------------

namespace {
// Empty and "." parts are dropped, so "./Panel//Title/" gives Panel, Title, and both "" and "."
// give no parts, which means the root. ".." has no special meaning here.
std::vector<std::string> splitPath(const std::string& path)
{
    std::vector<std::string> parts;
    size_t start = 0;
    while (start <= path.size()) {
        size_t slash = path.find('/', start);
        if (slash == std::string::npos) slash = path.size();
        std::string part = path.substr(start, slash - start);
        if (!part.empty() && part != ".") parts.push_back(std::move(part));
        start = slash + 1;
    }
    return parts;
}

bool componentMatches(const Component* c, const std::string& type)
{
    if (c->TypeName() == type) return true;
    // A registered type also matches components derived from it, so "Selectable" finds a Button.
    if (const ui::TemplateType* t = ui::TemplateTypes::Find(type); t && t->isA) return t->isA(c);
    return false;
}
} // namespace

Object* ResolveTemplateReference(GameObject* owner, const json& ref, std::string& error)
{
    if (!owner) {
        error = "no object to resolve from";
        return nullptr;
    }
    if (!ref.is_object() || !ref.contains("ref") || !ref["ref"].is_string()) {
        error = "a reference is { \"ref\": \"path\" }";
        return nullptr;
    }
    // Paths start at the root of the owner's tree, not at the owner, and leave out the root's own
    // name.
    GameObject* at = owner->transform()->root()->gameObject();
    const std::string path = ref["ref"].get<std::string>();
    for (const std::string& name : splitPath(path)) {
        GameObject* next = nullptr;
        // Among siblings of the same name the first one wins.
        for (Transform* child : at->transform()->children())
            if (child->gameObject()->name() == name) {
                next = child->gameObject();
                break;
            }
        if (!next) {
            error = "no object '" + path + "' in the template";
            return nullptr;
        }
        at = next;
    }
    if (!ref.contains("component")) return at;
    const std::string type = ref["component"].is_string() ? ref["component"].get<std::string>() : std::string();
    int index = ref.contains("index") && ref["index"].is_number_integer() ? ref["index"].get<int>() : 0;
    // The index is only counted down on live components of the type: with index 1 the first match
    // lowers it to 0 and the second is returned.
    for (const auto& c : at->components())
        if (c->control()->object && componentMatches(c.get(), type) && index-- == 0) return c.get();
    error = "'" + path + "' has no " + type + " component" + (ref.contains("index") ? " of that index" : "");
    return nullptr;
}

Object* ResolveTemplateAsset(const json& ref, std::string& error)
{
    if (!ref.is_object() || !ref.contains("asset") || !ref["asset"].is_string()) {
        error = "an asset reference is { \"asset\": \"Module/path.ext\" }";
        return nullptr;
    }
    const std::string name = ref["asset"].get<std::string>();
    Object* found = nullptr;
    // The first loaded package that has the asset wins.
    for (ResourcePackage* p : ResourcePackage::GetAllLoadedPackages())
        if ((found = p->LoadAsset(name))) break;
    if (!found) {
        // Built-in resources are found by their path without the suffix.
        std::string path = name;
        const size_t slash = path.find_last_of('/');
        const size_t dot = path.find_last_of('.');
        // Only a dot after the last slash starts a suffix: "UI/v1.2/btn.png" becomes
        // "UI/v1.2/btn", but "UI/v1.2/btn" stays whole.
        if (dot != std::string::npos && (slash == std::string::npos || dot > slash)) path.resize(dot);
        found = Resources::Load(path);
    }
    if (!found) {
        error = "no asset '" + name + "'";
        return nullptr;
    }
    // With "sprite" the asset must be an atlas; another kind of asset ends in the same error as an
    // unknown sprite name.
    if (ref.contains("sprite")) {
        auto* atlas = dynamic_cast<SpriteAtlas*>(found);
        const std::string sprite = ref["sprite"].is_string() ? ref["sprite"].get<std::string>() : std::string();
        Sprite* s = atlas ? atlas->GetSprite(sprite) : nullptr;
        if (!s) error = "'" + name + "' has no sprite '" + sprite + "'";
        return s;
    }
    return found;
}

namespace {
bool finiteFloat(const json& v)
{
    if (!v.is_number()) return false;
    const double d = v.get<double>();
    // A finite double such as 1e300 is still refused, since it does not fit a float.
    return std::isfinite(d) && std::fabs(d) <= std::numeric_limits<float>::max();
}
} // namespace

void ApplyRectTransformDescription(RectTransform* rt, const json& d)
{
    if (!rt) return;
    if (!d.is_object()) {
        Debug::LogError("Template: \"rectTransform\" of '" + rt->gameObject()->name() + "' must be an object");
        return;
    }
    auto v2 = [&](const char* key, auto set) {
        auto it = d.find(key);
        if (it == d.end()) return;
        if (!it->is_array() || it->size() != 2 || !finiteFloat((*it)[0]) || !finiteFloat((*it)[1])) {
            Debug::LogError("Template: \"rectTransform\" \"" + std::string(key) + "\" of '" + rt->gameObject()->name() + "' must be two numbers");
            return;
        }
        (rt->*set)(Vector2{(*it)[0].get<float>(), (*it)[1].get<float>()});
    };
    // Fields are set in this order whatever the order of the JSON keys. A missing key leaves its
    // field alone, and a malformed one is logged without stopping the rest.
    v2("anchorMin", &RectTransform::setAnchorMin);
    v2("anchorMax", &RectTransform::setAnchorMax);
    v2("pivot", &RectTransform::setPivot);
    v2("sizeDelta", &RectTransform::setSizeDelta);
    v2("anchoredPosition", &RectTransform::setAnchoredPosition);
    // Must follow "anchoredPosition": x and y are read back and written again together with z.
    if (auto it = d.find("z"); it != d.end() && finiteFloat(*it)) {
        const Vector2 ap = rt->anchoredPosition();
        rt->setAnchoredPosition3D({ap.x, ap.y, it->get<float>()});
    }
}

// ---------------- validation ----------------

namespace {
void collectPaths(const json& d, const std::string& path, std::set<std::string>& out)
{
    // The root is stored as "", so its children get no leading slash: "Panel", then "Panel/Title".
    out.insert(path);
    if (auto it = d.find("children"); it != d.end() && it->is_array())
        for (const auto& c : *it)
            if (c.is_object()) collectPaths(c, path.empty() ? c.value("name", std::string("New Game Object")) : path + "/" + c.value("name", std::string("New Game Object")), out);
}

// Every reference and asset reference inside a component entry.
bool checkReferences(const json& v, const std::set<std::string>& paths, const std::function<bool(const std::string&)>& assetExists,
                     std::string& error, int depth = 0)
{
    // Bounds the recursion, which follows the depth of the given data.
    if (depth > 32) {
        error = "fields nest too deep";
        return false;
    }
    if (v.is_object()) {
        if (auto it = v.find("ref"); it != v.end()) {
            if (!it->is_string()) {
                error = "\"ref\" must be a path";
                return false;
            }
            // Rebuilt from its parts so that "./Panel//Title" equals the stored "Panel/Title".
            std::string p;
            for (const auto& part : splitPath(it->get<std::string>())) p += (p.empty() ? "" : "/") + part;
            if (!paths.count(p)) {
                error = "the reference '" + it->get<std::string>() + "' names no object of the template";
                return false;
            }
        }
        if (auto it = v.find("asset"); it != v.end()) {
            if (!it->is_string()) {
                error = "\"asset\" must be an asset name";
                return false;
            }
            if (assetExists && !assetExists(it->get<std::string>())) {
                error = "the asset '" + it->get<std::string>() + "' is not in the module";
                return false;
            }
        }
        // Descends into every value, which reaches references nested in listeners and navigation
        // links.
        for (const auto& [k, x] : v.items())
            if (!checkReferences(x, paths, assetExists, error, depth + 1)) return false;
    } else if (v.is_array()) {
        for (const auto& x : v)
            if (!checkReferences(x, paths, assetExists, error, depth + 1)) return false;
    }
    return true;
}

bool checkRect(const json& d, std::string& error)
{
    if (!d.is_object()) {
        error = "\"rectTransform\" must be an object";
        return false;
    }
    for (const auto& [k, v] : d.items()) {
        if (k == "z") {
            if (!finiteFloat(v)) {
                error = "\"rectTransform\" \"z\" must be a number";
                return false;
            }
            continue;
        }
        if (k != "anchorMin" && k != "anchorMax" && k != "pivot" && k != "sizeDelta" && k != "anchoredPosition") {
            error = "\"rectTransform\" has no field '" + k + "'";
            return false;
        }
        if (!v.is_array() || v.size() != 2 || !finiteFloat(v[0]) || !finiteFloat(v[1])) {
            error = "\"rectTransform\" \"" + k + "\" must be two numbers";
            return false;
        }
    }
    return true;
}

// Stops at the first problem and names the place, as in "Title: Text: 'fontSize' must be a whole
// number".
bool validateObject(const json& d, const std::set<std::string>& paths, const std::function<bool(const std::string&)>& assetExists,
                    std::string& error)
{
    const std::string name = d.value("name", std::string("New Game Object"));
    if (auto it = d.find("rectTransform"); it != d.end() && !checkRect(*it, error)) {
        error = name + ": " + error;
        return false;
    }
    if (auto it = d.find("components"); it != d.end() && it->is_array())
        for (const auto& c : *it) {
            // A component of unknown type passes the first check, but its references are still
            // checked.
            if (!ui::TemplateTypes::ValidateComponent(c, error) || !checkReferences(c, paths, assetExists, error)) {
                error = name + ": " + c.value("type", std::string("?")) + ": " + error;
                return false;
            }
        }
    if (auto it = d.find("children"); it != d.end() && it->is_array())
        for (const auto& c : *it)
            if (c.is_object() && !validateObject(c, paths, assetExists, error)) return false;
    return true;
}
} // namespace

bool ValidateTemplate(const json& description, std::string& error, const std::function<bool(const std::string&)>& assetExists)
{
    if (!description.is_object()) {
        error = "an object description must be a JSON object";
        return false;
    }
    // Must come before the lookups, or unregistered engine types would pass as unknown with their
    // fields unchecked.
    ui::TemplateTypes::RegisterEngineTypes();
    std::set<std::string> paths;
    // The whole tree is gathered first because a reference may name an object that comes later.
    collectPaths(description, "", paths);
    return validateObject(description, paths, assetExists, error);
}

} // namespace engine
