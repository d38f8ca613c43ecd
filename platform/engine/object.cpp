/*
 * Implements objects, components, scripts and game objects on top of the shared EngineCore. An
 * object's lifetime is visible through its control block, whose back pointer is cleared when the
 * object goes, so queues and snapshots can hold Refs and check them before use. Scripts keep a
 * table of handlers by name, which messages and invokes look up. Game objects own their
 * components, and sit in a scene's root list or under a parent transform. Copying builds an
 * inactive tree, re-points its references, places it, and activates it last.
 */
#include "platform/engine/core.h"
#include "platform/engine/time.h"
#include "platform/engine/transform.h"

#include <atomic>
#include <unordered_map>
#include <cxxabi.h>

namespace engine {

namespace {
// Atomic, so objects constructed on different threads still get distinct ids; numbering starts at
// 1.
std::atomic<int> g_nextId{1};
}

// Reduces a type to its bare class name. Template arguments are cut first, because they may
// contain "::" themselves: "engine::Foo<engine::Bar>" becomes "engine::Foo", then "Foo"; in the
// other order the result would be "Bar>". If demangling fails, the raw type name goes through the
// same steps.
std::string DemangledTypeName(const std::type_info& type)
{
    int status = 0;
    char* raw = abi::__cxa_demangle(type.name(), nullptr, nullptr, &status);
    std::string name = (status == 0 && raw) ? raw : type.name();
    // __cxa_demangle allocates with malloc, so the buffer needs free, not delete; null is fine
    // here.
    std::free(raw);
    if (auto lt = name.find('<'); lt != std::string::npos) name.resize(lt);
    if (auto colon = name.rfind("::"); colon != std::string::npos) name = name.substr(colon + 2);
    return name;
}

// ---------------- Object ----------------

Object::Object(std::string name)
    : m_id(g_nextId++), m_name(std::move(name)), m_control(std::make_shared<detail::ObjectControl>())
{
    m_control->object = this;
}

// Delegates to the name constructor, so a copy gets its own id and control block, and handles to
// the source never lead to the copy.
Object::Object(const Object& other)
    : Object(other.m_name)
{
    hideFlags = other.hideFlags;
}

Object::~Object() { ReleaseHandles(); }

// Clears the back pointer while the control block lives on for whoever shares it. Running it twice
// is harmless: AdoptTransform calls it before the destructor does.
void Object::ReleaseHandles()
{
    if (m_control) m_control->object = nullptr;
}

std::string Object::TypeName() const { return DemangledTypeName(typeid(*this)); }

// Queues the object; it is still alive when this returns. A positive delay stores a due time, so
// at time 10 a delay of 2.5 gives 12.5. Null or already released objects are ignored.
void Object::Destroy(Object* object, float delaySeconds)
{
    if (!object || !object->m_control->object) return;
    auto& core = EngineCore::get();
    if (delaySeconds > 0) {
        // Does not set destroyPending, so an undelayed Destroy can still queue the object earlier.
        // The Ref lets the entry notice that the object is already gone.
        core.delayedDestroys.emplace_back(Ref<Object>(object), detail::timeState().time + delaySeconds);
        return;
    }
    // Keeps an object from entering destroyQueue twice through this method.
    if (object->m_control->destroyPending) return;
    object->m_control->destroyPending = true;
    core.destroyQueue.emplace_back(object);
}

void Object::DestroyImmediate(Object* object)
{
    if (!object || !object->m_control->object) return;
    EngineCore::get().DestroyNow(object);
}

// Accepts a game object or one of its components, which stands for its owner. An object with a
// parent is refused with a warning, since only a root can be kept on its own.
void Object::DontDestroyOnLoad(Object* object)
{
    if (!object) return;
    GameObject* go = dynamic_cast<GameObject*>(object);
    if (!go)
        if (auto* c = dynamic_cast<Component*>(object)) go = c->gameObject();
    if (!go) return; // assets are not part of a scene
    if (go->transform()->parent()) {
        Debug::LogWarning("DontDestroyOnLoad only works for root objects or components on root objects.");
        return;
    }
    EngineCore::get().KeepAcrossLoads(go);
}

// ---------------- Component / Behaviour ----------------

Transform* Component::transform() const { return m_gameObject ? m_gameObject->transform() : nullptr; }
const std::string& Component::tag() const
{
    // The function returns a reference, so the fallback for an unattached component needs static
    // storage.
    static const std::string untagged = "Untagged";
    return m_gameObject ? m_gameObject->tag() : untagged;
}
bool Component::CompareTag(std::string_view tag) const { return this->tag() == tag; }
// The name is shared: renaming a component renames its game object, which passes the name on to
// its other components. The last line covers a component with no game object.
void Component::setName(std::string name)
{
    if (m_gameObject) m_gameObject->setName(name);
    Object::setName(std::move(name));
}

// Setting the current value does nothing. The flag is stored before EnabledChanged runs, so
// overrides already see the new state.
void Behaviour::setEnabled(bool value)
{
    if (m_enabled == value) return;
    m_enabled = value;
    EnabledChanged(value);
}

bool Behaviour::isActiveAndEnabled() const
{
    return m_enabled && gameObject() && gameObject()->activeInHierarchy();
}

// ---------------- ScriptBehaviour ----------------

ScriptBehaviour::ScriptBehaviour() = default;
// Copies the handler table but not the wanted hooks or the enable state, which start from their
// defaults in the copy.
ScriptBehaviour::ScriptBehaviour(const ScriptBehaviour& other)
    : Behaviour(other), m_methods(other.m_methods)
{
}

ScriptBehaviour::~ScriptBehaviour() { EngineCore::get().UnregisterScript(this); }

// OnDisable runs only if m_enableCalled is set, so a script that was never enabled gets no
// unmatched OnDisable. The flag is cleared and the hooks are synced before user code runs.
void ScriptBehaviour::EnabledChanged(bool nowEnabled)
{
    auto& core = EngineCore::get();
    if (nowEnabled) core.ActivateComponent(this);
    else if (m_enableCalled) {
        m_enableCalled = false;
        core.SyncHooks(this);
        EngineCore::Safe([&] { OnDisable(); });
    }
}

// Hooks are bits in m_wanted. With bits 101, dropping 100 leaves 001 and syncs; dropping it again
// changes nothing and skips the sync.
void ScriptBehaviour::WantFrameHook(FrameHook hook, bool wanted)
{
    const unsigned before = m_wanted;
    if (wanted) m_wanted |= hook;
    else m_wanted &= ~static_cast<unsigned>(hook);
    if (m_wanted != before) EngineCore::get().SyncHooks(this);
}

// Wraps the handler to ignore the argument, so both kinds share one table. Registering a name
// again replaces the earlier handler, whichever kind it was.
void ScriptBehaviour::RegisterMethod(std::string name, std::function<void()> method)
{
    m_methods[std::move(name)] = [m = std::move(method)](const MessageArg&) { m(); };
}

void ScriptBehaviour::RegisterMessage(std::string name, std::function<void(const MessageArg&)> handler)
{
    m_methods[std::move(name)] = std::move(handler);
}

bool ScriptBehaviour::HasMethod(std::string_view name) const { return m_methods.find(name) != m_methods.end(); }

// The result says whether a handler was found, not how it fared.
bool ScriptBehaviour::CallMethod(std::string_view name, const MessageArg& arg)
{
    auto it = m_methods.find(name);
    if (it == m_methods.end()) return false;
    auto method = it->second; // the handler may replace itself
    EngineCore::Safe([&] { method(arg); });
    return true;
}

// Schedules by name, checking now that a handler exists. Called at time 4 with a delay of 1.5, the
// entry is due at 5.5.
void ScriptBehaviour::Invoke(std::string_view methodName, float time)
{
    if (!HasMethod(methodName)) {
        Debug::LogError("Trying to Invoke method: " + TypeName() + "." + std::string(methodName) + " couldn't be called.");
        return;
    }
    auto& core = EngineCore::get();
    // The rate of -1 marks a single call; InvokeRepeating rejects rates up to 0.00001, so the two
    // cannot be confused.
    core.invokes.push_back({Ref<ScriptBehaviour>(this), std::string(methodName), detail::timeState().time + time, -1.0f});
}

void ScriptBehaviour::InvokeRepeating(std::string_view methodName, float time, float repeatRate)
{
    if (repeatRate <= 0.00001f) {
        Debug::LogError("InvokeRepeating: the repeat rate has to be larger than 0.00001");
        return;
    }
    if (!HasMethod(methodName)) {
        Debug::LogError("Trying to Invoke method: " + TypeName() + "." + std::string(methodName) + " couldn't be called.");
        return;
    }
    auto& core = EngineCore::get();
    core.invokes.push_back({Ref<ScriptBehaviour>(this), std::string(methodName), detail::timeState().time + time, repeatRate});
}

void ScriptBehaviour::CancelInvoke() { EngineCore::get().CancelInvokesOf(this, {}, true); }
void ScriptBehaviour::CancelInvoke(std::string_view methodName) { EngineCore::get().CancelInvokesOf(this, methodName, false); }

bool ScriptBehaviour::IsInvoking() const
{
    // Cancelled entries can still be in the list, so the flag has to be checked as well as the
    // owner.
    for (auto& e : EngineCore::get().invokes)
        if (!e.cancelled && e.owner.get() == this) return true;
    return false;
}

bool ScriptBehaviour::IsInvoking(std::string_view methodName) const
{
    for (auto& e : EngineCore::get().invokes)
        if (!e.cancelled && e.owner.get() == this && e.method == methodName) return true;
    return false;
}

// Runs the routine's first step before returning, so its effects are visible to the caller. A
// routine that finishes in that step never enters the core's list. The script must be attached to
// an active game object, otherwise an error is logged and an empty handle returned.
Coroutine ScriptBehaviour::StartCoroutine(std::shared_ptr<IEnumerator> routine)
{
    if (!routine) return {};
    if (!gameObject() || !gameObject()->activeInHierarchy()) {
        Debug::LogError("Coroutine couldn't be started because the game object '" + (gameObject() ? gameObject()->name() : std::string()) +
                        "' is inactive!");
        return {};
    }
    auto& core = EngineCore::get();
    auto state = std::make_shared<detail::RoutineState>();
    state->owner = Ref<ScriptBehaviour>(this);
    state->stack.push_back(std::move(routine));
    core.Resume(*state);
    if (!state->done) core.routines.push_back(state);
    else state->stack.clear();
    return Coroutine(state);
}

Coroutine ScriptBehaviour::StartCoroutine(Routine routine)
{
    return StartCoroutine(std::make_shared<Routine>(std::move(routine)));
}

// Ignores empty handles and routines owned by another script.
void ScriptBehaviour::StopCoroutine(const Coroutine& routine)
{
    auto& s = routine.state();
    if (!s || s->owner.get() != this) return;
    s->done = true;
    // A routine may stop itself from inside a step. Clearing the stack then could destroy the
    // enumerator that is executing, so only the done mark is set.
    if (!s->running) s->stack.clear();
}

void ScriptBehaviour::StopAllCoroutines() { EngineCore::get().StopRoutinesOf(this); }

bool Coroutine::isRunning() const { return m_state && !m_state->done; }

// ---------------- GameObject ----------------

GameObject::GameObject(std::string name)
    : Object(std::move(name))
{
}

GameObject::~GameObject() = default;

// Creates an active-scene or kept root, as the core decides. The core takes ownership through
// Register, and the returned pointer is only borrowed. The transform is put in first and stays at
// m_components[0], which AdoptTransform and CopyTree rely on.
GameObject* GameObject::Create(std::string name)
{
    auto& core = EngineCore::get();
    auto owned = std::unique_ptr<GameObject>(new GameObject(std::move(name)));
    GameObject* go = owned.get();
    auto t = std::make_unique<Transform>();
    t->Object::setName(go->name());
    t->m_gameObject = go;
    go->m_transform = t.get();
    go->m_components.push_back(std::move(t));
    go->m_scene = core.sceneForNewObjects();
    go->m_scene->m_roots.push_back(go->m_transform);
    core.Register(std::move(owned));
    return go;
}

// Swaps in another transform while keeping parent, children and place among the siblings. Handles
// to the old transform become null; they do not move to the new one.
void GameObject::AdoptTransform(std::unique_ptr<Transform> transform, bool keepOwnPose)
{
    Transform* old = m_transform;
    transform->Object::setName(name());
    transform->m_gameObject = this;
    if (!keepOwnPose) transform->CopyPoseFrom(*old);
    transform->m_parent = old->m_parent;
    transform->m_children = std::move(old->m_children);
    // The children still point at the old transform, which is destroyed below.
    for (Transform* child : transform->m_children) child->m_parent = transform.get();
    auto& siblings = old->m_parent ? old->m_parent->m_children : m_scene->m_roots;
    for (auto& s : siblings)
        if (s == old) s = transform.get();
    m_transform = transform.get();
    old->ReleaseHandles();
    // Destroys the old transform, so everything read from it must have been taken by now.
    m_components[0] = std::move(transform);
}

Scene* GameObject::scene() const { return m_scene; }

void GameObject::setName(std::string name)
{
    // Calls Object::setName explicitly; Component::setName would call back into this method
    // without end.
    for (auto& c : m_components) c->Object::setName(name);
    Object::setName(std::move(name));
}

GameObject* GameObject::parentObject() const
{
    return m_transform->parent() ? m_transform->parent()->gameObject() : nullptr;
}

void GameObject::SetActive(bool value)
{
    if (m_activeSelf == value) return;
    m_activeSelf = value;
    EngineCore::get().RefreshActive(this);
}

// Takes ownership; a refused transform is destroyed on return. Owner and name are set before
// ComponentAdded, so the core sees a fully attached component.
Component* GameObject::AttachComponent(std::unique_ptr<Component> component)
{
    if (!component) return nullptr;
    if (dynamic_cast<Transform*>(component.get())) {
        Debug::LogError("An object has exactly one transform; AddComponent of a transform is refused.");
        return nullptr;
    }
    Component* raw = component.get();
    raw->m_gameObject = this;
    raw->Object::setName(name());
    m_components.push_back(std::move(component));
    EngineCore::get().ComponentAdded(this, raw);
    return raw;
}

// Delivers at once, inside the call, to scripts only. An inactive object receives nothing, which
// counts as having no receiver.
bool GameObject::SendMessage(std::string_view method, const MessageArg& arg, SendMessageOptions options)
{
    bool received = false;
    if (m_activeInHierarchy) {
        // Snapshot: a handler may add or destroy components.
        std::vector<Ref<ScriptBehaviour>> targets;
        for (auto& c : m_components)
            if (auto* s = dynamic_cast<ScriptBehaviour*>(c.get())) targets.emplace_back(s);
        for (auto& t : targets)
            if (ScriptBehaviour* s = t.get(); s && s->HasMethod(method)) {
                s->CallMethod(method, arg);
                received = true;
            }
    }
    if (!received && options == SendMessageOptions::RequireReceiver)
        Debug::LogError("SendMessage " + std::string(method) + " has no receiver!");
    return received;
}

// Collects the subtree before sending, because handlers may change it; objects destroyed meanwhile
// are skipped. Individual sends stay quiet, so a missing receiver is reported once for the whole
// tree.
bool GameObject::BroadcastMessage(std::string_view method, const MessageArg& arg, SendMessageOptions options)
{
    std::vector<Ref<GameObject>> targets;
    VisitSubtree(false, [&](const GameObject* g) {
        targets.emplace_back(const_cast<GameObject*>(g));
        return true;
    });
    bool received = false;
    for (auto& t : targets)
        if (GameObject* g = t.get()) received |= g->SendMessage(method, arg, SendMessageOptions::DontRequireReceiver);
    if (!received && options == SendMessageOptions::RequireReceiver)
        Debug::LogError("BroadcastMessage " + std::string(method) + " has no receiver!");
    return received;
}

namespace {
// Every root of the loaded scenes: the active scene first, then the kept objects.
template <class F>
bool forEachRoot(F&& f)
{
    // Iterates over copies of the root lists, so the callback may change the lists. The copied
    // pointers are raw, so it must not free a root still to be visited. A callback returning false
    // ends the walk, including the kept scene.
    auto& core = EngineCore::get();
    if (core.activeScene)
        for (Transform* r : std::vector<Transform*>(core.activeScene->roots()))
            if (!f(r)) return false;
    for (Transform* r : std::vector<Transform*>(core.keptScene.roots()))
        if (!f(r)) return false;
    return true;
}

// Empty parts are kept: "a/b" gives "a" and "b", "a/" gives "a" and "", and an empty path gives
// one empty part, so parts[0] exists for any input. The views point into the caller's text.
std::vector<std::string_view> splitPath(std::string_view path)
{
    std::vector<std::string_view> parts;
    size_t start = 0;
    while (start <= path.size()) {
        size_t slash = path.find('/', start);
        if (slash == std::string_view::npos) slash = path.size();
        parts.push_back(path.substr(start, slash - start));
        start = slash + 1;
    }
    return parts;
}

// Matches parts[i] onwards below `from`, with backtracking: if two siblings are named "B" and only
// the second has a "C", "B/C" is still found.
GameObject* descendActive(GameObject* from, const std::vector<std::string_view>& parts, size_t i)
{
    if (i == parts.size()) return from;
    for (Transform* child : from->transform()->children()) {
        GameObject* g = child->gameObject();
        if (g->activeInHierarchy() && g->name() == parts[i])
            if (GameObject* found = descendActive(g, parts, i + 1)) return found;
    }
    return nullptr;
}
} // namespace

// Returns the first match or null. A plain name matches at any depth. "/A/B" must start at a root
// named "A", while "A/B" may start at any visited object.
GameObject* GameObject::Find(std::string_view nameOrPath)
{
    GameObject* found = nullptr;
    if (nameOrPath.find('/') == std::string_view::npos) {
        forEachRoot([&](Transform* root) {
            return root->gameObject()->VisitSubtree(false, [&](const GameObject* g) {
                if (g->name() == nameOrPath) found = const_cast<GameObject*>(g);
                return found == nullptr;
            });
        });
        return found;
    }
    // An empty name has no slash and was handled above, so front() has a character to read.
    const bool anchored = nameOrPath.front() == '/';
    auto parts = splitPath(anchored ? nameOrPath.substr(1) : nameOrPath);
    forEachRoot([&](Transform* root) {
        if (anchored) {
            GameObject* g = root->gameObject();
            if (g->activeInHierarchy() && g->name() == parts[0]) found = descendActive(g, parts, 1);
            return found == nullptr;
        }
        return root->gameObject()->VisitSubtree(false, [&](const GameObject* g) {
            if (g->name() == parts[0]) found = descendActive(const_cast<GameObject*>(g), parts, 1);
            return found == nullptr;
        });
    });
    return found;
}

// Walks all roots even though only the first match is returned.
GameObject* GameObject::FindWithTag(std::string_view tag)
{
    auto all = FindGameObjectsWithTag(tag);
    return all.empty() ? nullptr : all.front();
}

std::vector<GameObject*> GameObject::FindGameObjectsWithTag(std::string_view tag)
{
    std::vector<GameObject*> out;
    forEachRoot([&](Transform* root) {
        return root->gameObject()->VisitSubtree(false, [&](const GameObject* g) {
            if (g->tag() == tag) out.push_back(const_cast<GameObject*>(g));
            return true;
        });
    });
    return out;
}

// Originals and their copies, for re-pointing references inside a copied tree.
struct GameObject::CopyMap : ReferenceVisitor {
    std::unordered_map<const Object*, Object*> copies;
    // Targets outside the copied tree, and null, are returned unchanged, so the copy shares
    // outside references with its original.
    Object* Visit(Object* target) override
    {
        auto it = copies.find(target);
        return it == copies.end() ? target : it->second;
    }
};

// Copies one object and then its children, recording each pair in the map. The returned copy is
// still inactive; Instantiate sets its final state.
GameObject* GameObject::CopyTree(const GameObject* original, Transform* parent, CopyMap& map)
{
    GameObject* copy = GameObject::Create(original->name());
    copy->setTag(original->tag());
    copy->setLayer(original->layer());
    copy->hideFlags = original->hideFlags;
    // The copy is built inactive so that Awake/OnEnable run once the whole tree exists.
    copy->SetActive(false);
    const Transform* from = original->transform();
    // A derived transform's clone carries its pose and its own data; placed under the copied parent
    // without keeping the world pose, it lays itself out from that data.
    const bool derived = typeid(*from) != typeid(Transform);
    if (derived) copy->AdoptTransform(from->CloneTransform(), true);
    if (parent) copy->transform()->SetParent(parent, false);
    // Written after SetParent, so the local pose ends up equal to the original's.
    if (!derived) copy->transform()->CopyPoseFrom(*from);
    map.copies[original] = copy;
    map.copies[from] = copy->transform();
    // Starts at 1 because slot 0 is the transform, handled above.
    for (size_t i = 1; i < original->components().size(); ++i) {
        const Component* c = original->components()[i].get();
        if (!c->control()->object) continue;
        if (auto clone = c->Clone()) map.copies[c] = copy->AttachComponent(std::move(clone));
        else Debug::LogWarning("Instantiate: component " + c->TypeName() + " of '" + original->name() + "' cannot be copied");
    }
    for (Transform* child : original->transform()->children()) {
        GameObject* childCopy = CopyTree(child->gameObject(), copy->transform(), map);
        // Restores the child's own flag; nothing wakes yet, as the topmost copy is still inactive.
        childCopy->SetActive(child->gameObject()->activeSelf());
    }
    return copy;
}

// Copies the tree, fixes references, places the copy and only then activates it, so waking scripts
// see final references and position. An original that was inactive gives an inactive copy.
GameObject* GameObject::Instantiate(const GameObject* original, Transform* parent, bool worldPositionStays)
{
    if (!original || !original->control()->object) {
        Debug::LogError("Instantiate: the object to copy is null");
        return nullptr;
    }
    CopyMap map;
    GameObject* copy = CopyTree(original, nullptr, map);
    // References into the original tree now point at the copies (before any copy wakes).
    for (const auto& [from, to] : map.copies)
        if (auto* c = dynamic_cast<Component*>(to); c && to->control()->object)
            EngineCore::Safe([&] { c->VisitReferences(map); });
    if (parent) {
        if (worldPositionStays) {
            // Takes the original's world pose while still a root, then keeps it: from world x 5
            // under an unrotated, unscaled parent at 2, local x becomes 3. In the other branch, a
            // local x of 5 is kept and ends at world 7.
            copy->transform()->SetPositionAndRotation(original->transform()->position(), original->transform()->rotation());
            copy->transform()->SetParent(parent, true);
        } else {
            copy->transform()->SetParent(parent, false);
        }
    } else {
        copy->transform()->CopyPoseFrom(*original->transform()); // a root copy keeps the local pose
    }
    copy->SetActive(original->activeSelf());
    return copy;
}

} // namespace engine
