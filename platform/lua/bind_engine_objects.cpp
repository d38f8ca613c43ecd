// Objects by identity: Object, GameObject, Component, Behaviour, ScriptBehaviour, Transform, Camera and
// the textures; scenes and the scene manager.
#include "platform/engine/camera.h"
#include "platform/engine/routine.h"
#include "platform/engine/gameobject.h"
#include "platform/engine/scene.h"
#include "platform/engine/texture.h"
#include "platform/engine/transform.h"
#include "platform/lua/bind_engine_internal.h"

#include <stdexcept>
#include <typeinfo>
#include <vector>

namespace lua::enginebind {
namespace {

using namespace engine;

// A scene as scripts see it: a value naming a scene, which reads as not loaded once that scene is gone.
struct SceneValue {
    const Scene* scene = nullptr; // only dereferenced while live() confirms it
    // A value made from no scene keeps -1 here and a null scene pointer, so live() returns null
    // before it ever looks at the handle.
    int handle = -1;
    // Holds the scene's name as it was when the value was made, so a script can still read it
    // after the scene is gone.
    std::string name;

    // A null scene gives the default value (null pointer, handle -1, empty name) instead of an
    // error, so an object without a scene still yields a value scripts can query.
    static SceneValue Of(const Scene* s) { return s ? SceneValue{s, s->handle(), s->name()} : SceneValue{}; }
    // The scene while it is loaded: the active one, or the scene of the objects kept across loads
    // (handle 0, which lives as long as the engine).
    const Scene* live() const
    {
        // The empty value made by Of(nullptr) ends here, before its handle is compared with
        // anything.
        if (!scene) return nullptr;
        // The kept scene is answered from the stored pointer, because it need not be the active
        // scene and the comparison below could miss it.
        if (handle == 0) return scene;
        // For other scenes the stored pointer is not followed, since its target may be gone; the
        // handle is compared with that of the active scene instead. A value holding handle 3 gives
        // null once the active scene has handle 4.
        const Scene* active = SceneManager::GetActiveScene();
        return active && active->handle() == handle ? active : nullptr;
    }
};

// ---- component lookups by a type given by the script ----

const ClassInfo* componentClass(const TypeArg& type, const char* member, bool required)
{
    // An unknown type is an error only where the caller cannot go on without a class. The lookups
    // pass false and turn the null into "nothing found", so a script may ask for a type that was
    // never registered; addComponent passes true and reports the name.
    if (!type.cls) {
        if (required) throw std::invalid_argument(std::string(member) + ": unknown type '" + type.name + "'");
        return nullptr;
    }
    // A known class outside the Component hierarchy throws even when required is false. Asking for
    // an unknown type therefore gives null or an empty list, while asking for, say, the texture
    // class raises an error.
    if (!ClassDerivesFrom(type.cls, ClassTag<Component>::info))
        throw std::invalid_argument(std::string(member) + ": " + type.cls->fullName + " is not a component type");
    return type.cls;
}

// Returns the first match in the order of the object's component list, or null. The match is
// decided by cls->cast rather than by comparing classes.
Component* firstOf(const GameObject& go, const ClassInfo* cls)
{
    // Entries whose control block has no object any more are passed over before the cast, so they
    // are never handed to a script even while they still sit in the list.
    for (const auto& c : go.components())
        if (c->control()->object && cls->cast(c.get())) return c.get();
    return nullptr;
}

// Appends to out without clearing it, which lets allInChildren and allInParent gather the matches
// of many objects in one vector by calling this once per object.
void allOf(const GameObject& go, const ClassInfo* cls, std::vector<Component*>& out)
{
    for (const auto& c : go.components())
        if (c->control()->object && cls->cast(c.get())) out.push_back(c.get());
}

// An unknown type and a component that is not there both come back as null; only a type that is no
// component throws.
Component* getComponent(const GameObject& go, const TypeArg& type)
{
    const ClassInfo* cls = componentClass(type, "GetComponent", false);
    return cls ? firstOf(go, cls) : nullptr;
}

// The result is an empty vector, not null, both for an unknown type and for an object without a
// match, so a caller can loop over it unchecked.
std::vector<Component*> getComponents(const GameObject& go, const TypeArg& type)
{
    std::vector<Component*> out;
    if (const ClassInfo* cls = componentClass(type, "GetComponents", false)) allOf(go, cls, out);
    return out;
}

// Searches the subtree through VisitSubtree and keeps the first hit. includeInactive is handed on
// to the visit, which decides which objects the callback gets to see.
Component* inChildren(const GameObject& go, const TypeArg& type, bool includeInactive)
{
    const ClassInfo* cls = componentClass(type, "GetComponentInChildren", false);
    Component* found = nullptr;
    if (cls)
        go.VisitSubtree(includeInactive, [&](const GameObject* g) {
            // found is overwritten on every visit, so the search must end at the first hit: a
            // later object without a match would set it back to null.
            found = firstOf(*g, cls);
            // True asks for the next object and false ends the visit, so this reads as "go on
            // while nothing is found".
            return found == nullptr;
        });
    return found;
}

// The counterpart of inChildren that never ends early: its callback always returns true, and allOf
// adds each object's matches in the order of the visit.
std::vector<Component*> allInChildren(const GameObject& go, const TypeArg& type, bool includeInactive)
{
    std::vector<Component*> out;
    if (const ClassInfo* cls = componentClass(type, "GetComponentsInChildren", false))
        go.VisitSubtree(includeInactive, [&](const GameObject* g) {
            allOf(*g, cls, out);
            return true;
        });
    return out;
}

// Starts at the object itself and climbs to the root, so the nearest match wins and a component on
// the object comes before one on its parent.
Component* inParent(const GameObject& go, const TypeArg& type, bool includeInactive)
{
    const ClassInfo* cls = componentClass(type, "GetComponentInParent", false);
    if (!cls) return nullptr;
    // The activity test skips an object but not the rest of the climb. If a child is switched off
    // and its parent is active, the default search passes over the child's own components and can
    // still find one on the parent.
    for (const GameObject* g = &go; g; g = g->parentObject())
        if (includeInactive || g->activeInHierarchy())
            if (Component* c = firstOf(*g, cls)) return c;
    return nullptr;
}

// Same climb as inParent, but it runs to the root every time; matches are listed from the object
// outwards, and within one object in component order.
std::vector<Component*> allInParent(const GameObject& go, const TypeArg& type, bool includeInactive)
{
    std::vector<Component*> out;
    if (const ClassInfo* cls = componentClass(type, "GetComponentsInParent", false))
        for (const GameObject* g = &go; g; g = g->parentObject())
            if (includeInactive || g->activeInHierarchy()) allOf(*g, cls, out);
    return out;
}

Component* addComponent(GameObject& go, const TypeArg& type)
{
    // With required set to true, componentClass either returns a class or throws, so
    // AddComponentOfClass never receives null. Both AddComponent and the constructors with
    // component types come through here.
    return AddComponentOfClass(go, componentClass(type, "AddComponent", true));
}

GameObject& objectOf(Component& c)
{
    // A component without an object cannot answer anything asked of its object, so the script gets
    // an error with a message rather than a null dereference on the next line.
    if (!c.gameObject()) throw std::invalid_argument("the component has no object");
    return *c.gameObject();
}

// GetComponent and its relatives, on a scene object or on a component (which asks its object).
template <class Self, class Go>
lua::Class<Self>& lookups(lua::Class<Self>& c, Go go)
{
    // go maps the bound Self to the GameObject to search. It is copied into every lambda and runs
    // at each call, not at registration, so a component's object is looked up afresh and objectOf
    // can throw when there is none. Forms without the bool pass false and thus see active objects
    // only. SendMessage and BroadcastMessage take the same route, with optional value and options
    // arguments added one at a time.
    c.Method("GetComponent", [go](Self& s, TypeArg t) { return getComponent(go(s), t); })
        .Method("GetComponents", [go](Self& s, TypeArg t) { return getComponents(go(s), t); })
        .Method("GetComponentInChildren", [go](Self& s, TypeArg t) { return inChildren(go(s), t, false); })
        .Method("GetComponentInChildren", [go](Self& s, TypeArg t, bool inactive) { return inChildren(go(s), t, inactive); })
        .Method("GetComponentsInChildren", [go](Self& s, TypeArg t) { return allInChildren(go(s), t, false); })
        .Method("GetComponentsInChildren", [go](Self& s, TypeArg t, bool inactive) { return allInChildren(go(s), t, inactive); })
        .Method("GetComponentInParent", [go](Self& s, TypeArg t) { return inParent(go(s), t, false); })
        .Method("GetComponentInParent", [go](Self& s, TypeArg t, bool inactive) { return inParent(go(s), t, inactive); })
        .Method("GetComponentsInParent", [go](Self& s, TypeArg t) { return allInParent(go(s), t, false); })
        .Method("GetComponentsInParent", [go](Self& s, TypeArg t, bool inactive) { return allInParent(go(s), t, inactive); })
        .Method("SendMessage", [go](Self& s, const std::string& m) { go(s).SendMessage(m); })
        .Method("SendMessage", [go](Self& s, const std::string& m, MessageValue v) { go(s).SendMessage(m, v.value); })
        .Method("SendMessage",
                [go](Self& s, const std::string& m, MessageValue v, SendMessageOptions o) { go(s).SendMessage(m, v.value, o); })
        .Method("BroadcastMessage", [go](Self& s, const std::string& m) { go(s).BroadcastMessage(m); })
        .Method("BroadcastMessage", [go](Self& s, const std::string& m, MessageValue v) { go(s).BroadcastMessage(m, v.value); })
        .Method("BroadcastMessage", [go](Self& s, const std::string& m, MessageValue v, SendMessageOptions o) {
            go(s).BroadcastMessage(m, v.value, o);
        });
    // Handing the class back lets the caller continue its chain of registrations after this call,
    // as registerObjects does with .Base and .Property.
    return c;
}

// ---- Instantiate ----

Object* instantiate(Object& original, Transform* parent, bool worldPositionStays, const Vector3* position,
                    const Quaternion* rotation)
{
    // The argument is only known as an Object, so its dynamic type decides: a GameObject is copied
    // directly, a Component leads to its owner, and anything else, such as a texture, leaves go
    // null.
    auto* go = dynamic_cast<GameObject*>(&original);
    auto* component = dynamic_cast<Component*>(&original);
    // A component is not copied alone; its whole object is, and the matching component of the copy
    // is looked up further down. A component without an object ends in the same error as an
    // unsupported type.
    if (component) go = component->gameObject();
    if (!go) throw std::invalid_argument("Instantiate: only scene objects and components can be copied");
    GameObject* copy = GameObject::Instantiate(go, parent, worldPositionStays);
    if (!copy) return nullptr;
    // rotation is dereferenced whenever position is set, so callers must pass both or neither. The
    // pose is applied after the copy has been given its parent, through SetPositionAndRotation
    // rather than the local variant.
    if (position) copy->transform()->SetPositionAndRotation(*position, *rotation);
    // A GameObject original is finished here; only a component needs the search below, because the
    // script expects the same kind of thing back as it passed in.
    if (!component) return copy;
    // The copy of a component: the one at the same place among the components of its class.
    const std::type_info& type = typeid(*component);
    // Counts the components of exactly the same dynamic type that stand before the original. For
    // the list Transform, A, B, A and the second A as original, nth ends as 1.
    int nth = 0;
    for (const auto& c : go->components()) {
        // The test comes before the count, so the original itself is not included and the first of
        // its type gives 0.
        if (c.get() == component) break;
        const Component& each = *c;
        if (typeid(each) == type) ++nth;
    }
    // Repeats the walk on the copy while counting nth down. In the example the first A finds nth
    // at 1 and lowers it to 0, B is ignored, and the second A finds 0 and is returned.
    for (const auto& c : copy->components()) {
        const Component& each = *c;
        // The order of the two conditions matters: nth-- runs only when the type matches, so
        // components of other types do not use up the count.
        if (typeid(each) == type && nth-- == 0) return c.get();
    }
    // Reached only if the copy holds fewer components of that exact type than the original's place
    // calls for.
    return nullptr;
}

// Destroy, DestroyImmediate, DontDestroyOnLoad and Instantiate, reachable from Object and GameObject.
template <class T>
lua::Class<T>& objectStatics(lua::Class<T>& c)
{
    // The overloads of one name differ in number or type of arguments and all lead to the same
    // engine call or to instantiate(). DestroyImmediate accepts a second bool so that scripts
    // passing it still match, but its value is ignored. Instantiate without a bool passes false
    // for worldPositionStays.
    c.Static("Destroy", [](Object* o) { Object::Destroy(o); })
        .Static("Destroy", [](Object* o, float t) { Object::Destroy(o, t); })
        .Static("DestroyImmediate", [](Object* o) { Object::DestroyImmediate(o); })
        .Static("DestroyImmediate", [](Object* o, bool) { Object::DestroyImmediate(o); })
        .Static("DontDestroyOnLoad", [](Object* o) { Object::DontDestroyOnLoad(o); })
        .Static("Instantiate", [](Object& o) { return instantiate(o, nullptr, false, nullptr, nullptr); })
        .Static("Instantiate", [](Object& o, Transform* parent) { return instantiate(o, parent, false, nullptr, nullptr); })
        .Static("Instantiate",
                [](Object& o, Transform* parent, bool inWorldSpace) {
                    // The one form where the script itself chooses whether the copy keeps its
                    // world position under the new parent; no pose is passed, so nothing overrides
                    // that choice afterwards.
                    return instantiate(o, parent, inWorldSpace, nullptr, nullptr);
                })
        .Static("Instantiate",
                [](Object& o, const Vector3& p, const Quaternion& r) { return instantiate(o, nullptr, false, &p, &r); })
        .Static("Instantiate", [](Object& o, const Vector3& p, const Quaternion& r, Transform* parent) {
            // The pose is set after parenting, so the false here does not decide where the copy
            // ends up. The addresses of p and r are used only during the call.
            return instantiate(o, parent, false, &p, &r);
        });
    // Returned for chaining, which lets registerObjects nest this call inside lookups() for
    // GameObject.
    return c;
}

// new GameObject(name, type, ...): the object with components of the given types.
void addGameObjectConstructors(ClassInfo& cls)
{
    // n counts all arguments including the name, so 2 to 8 stands for a name with one to seven
    // types. A bare name or no argument at all is served by the two Factory entries of the class.
    // Each pass registers its own entry, and the lambdas capture n by value because the loop goes
    // on changing it.
    for (int n = 2; n <= 8; ++n) {
        cls.constructors.list.push_back(Raw(
            n,
            [n](lua_State* L, int first) {
                // This first lambda only decides whether the arguments fit: a string, then a type
                // in each remaining place. Returning false rejects this entry without raising an
                // error.
                if (!Stack<std::string>::is(L, first)) return false;
                for (int i = first + 1; i < first + n; ++i)
                    if (!Stack<TypeArg>::is(L, i)) return false;
                return true;
            },
            [n](lua_State* L, int first) {
                // The types are collected before the object is created, so the try block below
                // holds just the creation and the adding of components.
                std::vector<TypeArg> types;
                for (int i = first + 1; i < first + n; ++i)
                    types.push_back(Stack<TypeArg>::get(L, i));
                // Declared outside the try so that the catch block can reach the object when one
                // of the types is refused.
                GameObject* go = nullptr;
                try {
                    go = GameObject::Create(Stack<std::string>::get(L, first));
                    // Components are added in argument order, and an unknown or unsuitable type
                    // throws out of addComponent. With a good first type and a bad second, the
                    // object already carries the first component when the catch block destroys it.
                    for (const TypeArg& t : types)
                        addComponent(*go, t);
                } catch (const std::exception& e) {
                    Object::DestroyImmediate(go); // no half-built object is left behind
                    RaiseError(L, e.what());
                }
                PushObject(L, go);
                // The number of results left on the Lua stack, as Lua expects from a C function:
                // just the new object.
                return 1;
            }));
    }
}

void registerObjects()
{
    lua::Enum<SendMessageOptions>("Engine.SendMessageOptions",
                                  {{"RequireReceiver", SendMessageOptions::RequireReceiver},
                                   {"DontRequireReceiver", SendMessageOptions::DontRequireReceiver}});
    lua::Enum<Space>("Engine.Space", {{"World", Space::World}, {"Self", Space::Self}});

    lua::Class<Object> object("Engine.Object");
    // objectStatics goes on both Object and GameObject, so scripts can write either Object.Destroy
    // or GameObject.Destroy and reach the same functions.
    objectStatics(object).Property("name", &Object::name, &Object::setName).Method("GetInstanceID", &Object::GetInstanceID);

    lua::Class<GameObject> gameObject("Engine.GameObject");
    // The explicit GameObject& return type is needed: without it the lambda's deduced type would
    // drop the reference and return by value. Reading gameObject on a GameObject gives the object
    // itself, so scripts can use that property without knowing whether they hold an object or a
    // component. FindWithTag and FindGameObjectWithTag are two names for one function.
    lookups(objectStatics(gameObject), [](GameObject& g) -> GameObject& { return g; })
        .Base<Object>()
        .Factory([] { return GameObject::Create(); })
        .Factory([](const std::string& name) { return GameObject::Create(name); })
        .Property("transform", &GameObject::transform)
        .Property("gameObject", [](GameObject& g) { return &g; })
        .Property("activeSelf", &GameObject::activeSelf)
        .Property("activeInHierarchy", &GameObject::activeInHierarchy)
        .Property("layer", &GameObject::layer, &GameObject::setLayer)
        .Property("tag", &GameObject::tag, &GameObject::setTag)
        .Property("scene", [](GameObject& g) { return SceneValue::Of(g.scene()); })
        .Method("SetActive", &GameObject::SetActive)
        .Method("CompareTag", &GameObject::CompareTag)
        .Method("AddComponent", [](GameObject& g, TypeArg t) { return addComponent(g, t); })
        .Static("Find", &GameObject::Find)
        .Static("FindWithTag", &GameObject::FindWithTag)
        .Static("FindGameObjectWithTag", &GameObject::FindWithTag)
        .Static("FindGameObjectsWithTag", &GameObject::FindGameObjectsWithTag);
    // A Factory lambda has a fixed signature, which cannot express a varying number of types, so
    // these entries are appended to the class's constructor list directly.
    addGameObjectConstructors(*ClassTag<GameObject>::info);

    lua::Class<Component> component("Engine.Component");
    // objectOf serves as the mapping here, so every lookup or message on a component runs on its
    // object. Reading name and writing tag use it too and raise its error when there is no object.
    lookups(component, objectOf)
        .Base<Object>()
        // A component's name is its object's name.
        .Property(
            "name", [](Component& c) { return objectOf(c).name(); }, &Component::setName)
        .Property("gameObject", &Component::gameObject)
        .Property("transform", &Component::transform)
        .Property("tag", &Component::tag, [](Component& c, const std::string& tag) { objectOf(c).setTag(tag); })
        .Method("CompareTag", &Component::CompareTag);

    lua::Class<Behaviour>("Engine.Behaviour")
        .Base<Component>()
        .Property("enabled", &Behaviour::enabled, &Behaviour::setEnabled)
        .Property("isActiveAndEnabled", &Behaviour::isActiveAndEnabled);

    // Routine bodies the host hands out (ABResources.LoadAsync) and the handles of started routines.
    lua::Class<std::shared_ptr<IEnumerator>>("Engine.IEnumerator");
    // Started routines are handed to scripts as these handles; StartCoroutine below returns them
    // and StopCoroutine takes them back.
    lua::Class<Coroutine>("Engine.Coroutine").Property("isRunning", &Coroutine::isRunning);
    // CancelInvoke and IsInvoking are bound through lambdas because each exists with and without a
    // method name, and a member pointer alone can neither pick an overload nor carry a default
    // argument. Invoke and InvokeRepeating have one form and are bound directly.
    lua::Class<ScriptBehaviour>("Engine.ScriptBehaviour")
        .Base<Behaviour>()
        .Method("Invoke", &ScriptBehaviour::Invoke)
        .Method("InvokeRepeating", &ScriptBehaviour::InvokeRepeating)
        .Method("CancelInvoke", [](ScriptBehaviour& s) { s.CancelInvoke(); })
        .Method("CancelInvoke", [](ScriptBehaviour& s, const std::string& m) { s.CancelInvoke(m); })
        .Method("IsInvoking", [](ScriptBehaviour& s) { return s.IsInvoking(); })
        .Method("IsInvoking", [](ScriptBehaviour& s, const std::string& m) { return s.IsInvoking(m); })
        .Method("StartCoroutine",
                [](ScriptBehaviour& s, const std::shared_ptr<IEnumerator>& routine) -> std::optional<Coroutine> {
                    // The shared pointer may be empty, so it is refused here with a clear message
                    // before the behaviour is asked to start anything.
                    if (!routine) throw std::invalid_argument("StartCoroutine: the routine is null");
                    Coroutine c = s.StartCoroutine(routine);
                    // A handle that is not valid becomes an empty optional, so scripts can test
                    // the result itself instead of receiving a handle that stands for nothing.
                    return c.valid() ? std::optional<Coroutine>(std::move(c)) : std::nullopt;
                })
        .Method("StopCoroutine", [](ScriptBehaviour& s, const Coroutine& c) { s.StopCoroutine(c); })
        .Method("StopAllCoroutines", &ScriptBehaviour::StopAllCoroutines);
}

// Methods with a single form are bound by member pointer, those with several through one lambda
// per form. SpaceArg stands in for Space where another overload differs only in that last
// argument: Translate(v, space) against Translate(v, transform), or Rotate(eulers, space) against
// Rotate(axis, angle). Plain Space is used where no such rival exists.
void registerTransform()
{
    using V3 = const Vector3&;
    lua::Class<Transform>("Engine.Transform")
        .Base<Component>()
        .Property("parent", &Transform::parent, &Transform::setParent)
        .Property("root", &Transform::root)
        .Property("childCount", &Transform::childCount)
        .Property("localPosition", &Transform::localPosition, &Transform::setLocalPosition)
        .Property("localRotation", &Transform::localRotation, &Transform::setLocalRotation)
        .Property("localScale", &Transform::localScale, &Transform::setLocalScale)
        .Property("localEulerAngles", &Transform::localEulerAngles, &Transform::setLocalEulerAngles)
        .Property("position", &Transform::position, &Transform::setPosition)
        .Property("rotation", &Transform::rotation, &Transform::setRotation)
        .Property("eulerAngles", &Transform::eulerAngles, &Transform::setEulerAngles)
        .Property("lossyScale", &Transform::lossyScale)
        .Property("right", &Transform::right, &Transform::setRight)
        .Property("up", &Transform::up, &Transform::setUp)
        .Property("forward", &Transform::forward, &Transform::setForward)
        .Property("localToWorldMatrix", &Transform::localToWorldMatrix)
        .Property("worldToLocalMatrix", &Transform::worldToLocalMatrix)
        .Field("hasChanged", &Transform::hasChanged)
        .Method("SetParent", [](Transform& t, Transform* p) { t.SetParent(p); })
        .Method("SetParent", [](Transform& t, Transform* p, bool stays) { t.SetParent(p, stays); })
        .Method("GetChild", &Transform::GetChild)
        .Method("Find", &Transform::Find)
        .Method("IsChildOf", &Transform::IsChildOf)
        .Method("GetSiblingIndex", &Transform::GetSiblingIndex)
        .Method("SetSiblingIndex", &Transform::SetSiblingIndex)
        .Method("SetAsFirstSibling", &Transform::SetAsFirstSibling)
        .Method("SetAsLastSibling", &Transform::SetAsLastSibling)
        .Method("DetachChildren", &Transform::DetachChildren)
        .Method("SetLocalPositionAndRotation", &Transform::SetLocalPositionAndRotation)
        .Method("SetPositionAndRotation", &Transform::SetPositionAndRotation)
        .Method("TransformPoint", [](Transform& t, V3 p) { return t.TransformPoint(p); })
        .Method("TransformPoint",
                [](Transform& t, float x, float y, float z) {
                    // Here and in the five methods after it, the form with three numbers packs
                    // them into a vector and calls the same function as the vector form, so both
                    // give the same result.
                    return t.TransformPoint({x, y, z});
                })
        .Method("InverseTransformPoint", [](Transform& t, V3 p) { return t.InverseTransformPoint(p); })
        .Method("InverseTransformPoint",
                [](Transform& t, float x, float y, float z) {
                    return t.InverseTransformPoint({x, y, z});
                })
        .Method("TransformDirection", [](Transform& t, V3 d) { return t.TransformDirection(d); })
        .Method("TransformDirection",
                [](Transform& t, float x, float y, float z) {
                    return t.TransformDirection({x, y, z});
                })
        .Method("InverseTransformDirection", [](Transform& t, V3 d) { return t.InverseTransformDirection(d); })
        .Method("InverseTransformDirection",
                [](Transform& t, float x, float y, float z) {
                    return t.InverseTransformDirection({x, y, z});
                })
        .Method("TransformVector", [](Transform& t, V3 v) { return t.TransformVector(v); })
        .Method("TransformVector",
                [](Transform& t, float x, float y, float z) {
                    return t.TransformVector({x, y, z});
                })
        .Method("InverseTransformVector", [](Transform& t, V3 v) { return t.InverseTransformVector(v); })
        .Method("InverseTransformVector",
                [](Transform& t, float x, float y, float z) {
                    return t.InverseTransformVector({x, y, z});
                })
        .Method("Translate", [](Transform& t, V3 v) { t.Translate(v); })
        .Method("Translate", [](Transform& t, V3 v, SpaceArg s) { t.Translate(v, s.v); })
        .Method("Translate", [](Transform& t, V3 v, const Transform* relativeTo) { t.Translate(v, relativeTo); })
        .Method("Translate",
                [](Transform& t, float x, float y, float z) {
                    t.Translate({x, y, z});
                })
        .Method("Translate",
                [](Transform& t, float x, float y, float z, SpaceArg s) {
                    t.Translate({x, y, z}, s.v);
                })
        .Method("Translate",
                [](Transform& t, float x, float y, float z, const Transform* r) {
                    // Has as many arguments as the form above and is told apart from it by the
                    // last one alone: a transform to move relative to instead of a space.
                    t.Translate({x, y, z}, r);
                })
        .Method("Rotate", [](Transform& t, V3 eulers) { t.Rotate(eulers); })
        .Method("Rotate", [](Transform& t, V3 eulers, SpaceArg s) { t.Rotate(eulers, s.v); })
        .Method("Rotate", [](Transform& t, V3 axis, float angle) { t.Rotate(axis, angle); })
        .Method("Rotate", [](Transform& t, V3 axis, float angle, Space s) { t.Rotate(axis, angle, s); })
        .Method("Rotate",
                [](Transform& t, float x, float y, float z) {
                    // The three numbers are Euler angles, as in the form taking one vector. They
                    // are not an axis; that reading needs a vector followed by an angle.
                    t.Rotate(Vector3{x, y, z});
                })
        .Method("Rotate",
                [](Transform& t, float x, float y, float z, Space s) {
                    t.Rotate(Vector3{x, y, z}, s);
                })
        .Method("RotateAround", &Transform::RotateAround)
        .Method("LookAt", [](Transform& t, V3 p) { t.LookAt(p); })
        .Method("LookAt", [](Transform& t, V3 p, V3 up) { t.LookAt(p, up); })
        .Method("LookAt", [](Transform& t, Transform& target) { t.LookAt(&target); })
        .Method("LookAt", [](Transform& t, Transform& target, V3 up) { t.LookAt(&target, up); });
}

void registerCamera()
{
    // SolidColor and Color are two names for the same value, so scripts may use either and
    // comparisons between them hold.
    lua::Enum<CameraClearFlags>("Engine.CameraClearFlags",
                                {{"Skybox", CameraClearFlags::Skybox},
                                 {"SolidColor", CameraClearFlags::SolidColor},
                                 {"Color", CameraClearFlags::SolidColor},
                                 {"Depth", CameraClearFlags::Depth},
                                 {"Nothing", CameraClearFlags::Nothing}});
    // Members bound with Field are plain data that scripts can read and write. Those bound with
    // Property and a single accessor, such as aspect, pixelRect and the matrices, can only be
    // read; targetTexture has a setter and goes through it.
    lua::Class<Camera>("Engine.Camera")
        .Base<Behaviour>()
        .StaticProperty("main", &Camera::main)
        .StaticProperty("allCameras", &Camera::allCameras)
        .StaticProperty("allCamerasCount", &Camera::allCamerasCount)
        .Field("orthographic", &Camera::orthographic)
        .Field("fieldOfView", &Camera::fieldOfView)
        .Field("orthographicSize", &Camera::orthographicSize)
        .Field("nearClipPlane", &Camera::nearClipPlane)
        .Field("farClipPlane", &Camera::farClipPlane)
        .Field("rect", &Camera::rect)
        .Field("depth", &Camera::depth)
        .Field("cullingMask", &Camera::cullingMask)
        .Field("clearFlags", &Camera::clearFlags)
        .Field("backgroundColor", &Camera::backgroundColor)
        .Property("targetTexture", &Camera::targetTexture, &Camera::setTargetTexture)
        .Property("pixelWidth", &Camera::pixelWidth)
        .Property("pixelHeight", &Camera::pixelHeight)
        .Property("pixelRect", &Camera::pixelRect)
        .Property("aspect", &Camera::aspect)
        .Property("worldToCameraMatrix", &Camera::worldToCameraMatrix)
        .Property("cameraToWorldMatrix", &Camera::cameraToWorldMatrix)
        .Property("projectionMatrix", &Camera::projectionMatrix)
        .Method("Render", &Camera::Render)
        .Method("WorldToScreenPoint", &Camera::WorldToScreenPoint)
        .Method("ScreenToWorldPoint", &Camera::ScreenToWorldPoint)
        .Method("WorldToViewportPoint", &Camera::WorldToViewportPoint)
        .Method("ViewportToWorldPoint", &Camera::ViewportToWorldPoint)
        .Method("ScreenToViewportPoint", &Camera::ScreenToViewportPoint)
        .Method("ViewportToScreenPoint", &Camera::ViewportToScreenPoint)
        .Method("ScreenPointToRay", &Camera::ScreenPointToRay)
        .Method("ViewportPointToRay", &Camera::ViewportPointToRay)
        .Method("GetFrustumPlanes", [](Camera& c) {
            // The planes are copied into a vector, the form in which the other bindings here
            // return their lists, and keep the order the camera gives them in.
            const auto planes = c.GetFrustumPlanes();
            return std::vector<Plane>(planes.begin(), planes.end());
        });
    // Camera is the one class bound here with a component factory; Transform, Behaviour and
    // ScriptBehaviour are registered without this call.
    RegisterComponentFactory<Camera>();
}

void registerTextures()
{
    lua::Enum<FilterMode>(
        "Engine.FilterMode",
        {{"Point", FilterMode::Point}, {"Bilinear", FilterMode::Bilinear}, {"Trilinear", FilterMode::Trilinear}});
    lua::Enum<TextureWrapMode>("Engine.TextureWrapMode",
                               {{"Repeat", TextureWrapMode::Repeat},
                                {"Clamp", TextureWrapMode::Clamp},
                                {"Mirror", TextureWrapMode::Mirror},
                                {"MirrorOnce", TextureWrapMode::MirrorOnce}});
    lua::Enum<TextureFormat>("Engine.TextureFormat",
                             {{"Alpha8", TextureFormat::Alpha8},
                              {"RGB24", TextureFormat::RGB24},
                              {"RGBA32", TextureFormat::RGBA32},
                              {"ARGB32", TextureFormat::ARGB32}});
    lua::Class<Texture>("Engine.Texture")
        .Base<Object>()
        .Property("width", &Texture::width)
        .Property("height", &Texture::height)
        .Field("filterMode", &Texture::filterMode)
        .Field("wrapMode", &Texture::wrapMode);

    // Creation takes either two arguments or four. The fourth, a bool, is accepted so that such
    // calls match, but it is not passed on. Apply, LoadImage, EncodeToJPG and ReadPixels have one
    // form for each number of arguments, and the shorter ones leave the rest to the engine's
    // defaults.
    lua::Class<Texture2D>("Engine.Texture2D")
        .Base<Texture>()
        .Factory([](int w, int h) { return Texture2D::Create(w, h); })
        .Factory([](int w, int h, TextureFormat f, bool) { return Texture2D::Create(w, h, f); })
        .Property("format", &Texture2D::format)
        .Method("GetPixel", &Texture2D::GetPixel)
        .Method("GetPixel32", &Texture2D::GetPixel32)
        .Method("SetPixel", &Texture2D::SetPixel)
        .Method("SetPixel32", &Texture2D::SetPixel32)
        .Method("GetPixels32", &Texture2D::GetPixels32)
        .Method("SetPixels32", [](Texture2D& t, const std::vector<Color32>& p) { return t.SetPixels32(p); })
        .Method("GetPixelBilinear", &Texture2D::GetPixelBilinear)
        .Method("Apply", [](Texture2D& t) { t.Apply(); })
        .Method("Apply", [](Texture2D& t, bool mips) { t.Apply(mips); })
        .Method("Apply", [](Texture2D& t, bool mips, bool noLongerReadable) { t.Apply(mips, noLongerReadable); })
        .Method("Reinitialize", &Texture2D::Reinitialize)
        .Method("LoadImage", [](Texture2D& t, const Bytes& b) { return t.LoadImage(b); })
        .Method("LoadImage", [](Texture2D& t, const Bytes& b, bool nonReadable) { return t.LoadImage(b, nonReadable); })
        .Method("EncodeToPNG", &Texture2D::EncodeToPNG)
        .Method("EncodeToJPG", [](Texture2D& t) { return t.EncodeToJPG(); })
        .Method("EncodeToJPG", [](Texture2D& t, int quality) { return t.EncodeToJPG(quality); })
        .Method("ReadPixels", [](Texture2D& t, const Rect& r, int x, int y) { t.ReadPixels(r, x, y); })
        .Method("ReadPixels", [](Texture2D& t, const Rect& r, int x, int y, bool mips) { t.ReadPixels(r, x, y, mips); });

    // No Factory is registered, so a script cannot construct one directly and obtains it from
    // GetTemporary, handing it back through ReleaseTemporary. active can be read and assigned,
    // unlike the depth of a texture, which is read-only.
    lua::Class<RenderTexture>("Engine.RenderTexture")
        .Base<Texture>()
        .StaticProperty("active", &RenderTexture::active, &RenderTexture::setActive)
        .Static("GetTemporary", [](int w, int h) { return RenderTexture::GetTemporary(w, h); })
        .Static("GetTemporary", [](int w, int h, int depth) { return RenderTexture::GetTemporary(w, h, depth); })
        .Static("ReleaseTemporary", &RenderTexture::ReleaseTemporary)
        .Property("depth", &RenderTexture::depth)
        .Method("IsCreated", &RenderTexture::IsCreated)
        .Method("Create", &RenderTexture::Create)
        .Method("Release", &RenderTexture::Release);
}

void registerScenes()
{
    // name and handle come from the value itself and still answer after the scene is gone. The
    // others ask live() on each access and fall back to false, 0 or an empty list. IsValid needs
    // only a live scene, isLoaded also the scene's own word. Equality compares handle and pointer
    // without following the pointer, so two empty values are equal.
    lua::Class<SceneValue>("Engine.Scene")
        .Property("name", [](const SceneValue& s) { return s.name; })
        .Property("handle", [](const SceneValue& s) { return s.handle; })
        .Property("isLoaded", [](const SceneValue& s) { return s.live() && s.live()->isLoaded(); })
        .Property("rootCount", [](const SceneValue& s) { return s.live() ? s.live()->rootCount() : 0; })
        .Method("IsValid", [](const SceneValue& s) { return s.live() != nullptr; })
        .Method("GetRootGameObjects",
                [](const SceneValue& s) { return s.live() ? s.live()->GetRootGameObjects() : std::vector<GameObject*>{}; })
        .Meta("__eq", [](const SceneValue& a, const SceneValue& b) { return a.handle == b.handle && a.scene == b.scene; })
        .Meta("__tostring", [](const SceneValue& s) { return s.name; });
    AddEqualityFallback(*ClassTag<SceneValue>::info);

    // GetActiveScene takes a fresh value at each call. A script that keeps one while another scene
    // becomes active sees the old value turn invalid, because live() compares handles; it has to
    // ask again for the new scene.
    lua::Class<SceneManager>("Engine.SceneManager")
        .Static("LoadScene", [](const std::string& name) { SceneManager::LoadScene(name); })
        .Static("GetActiveScene", [] { return SceneValue::Of(SceneManager::GetActiveScene()); });
}

} // namespace

// registerObjects comes first because it registers Object, Component and Behaviour, which the
// later steps name as bases: Transform builds on Component, Camera on Behaviour and Texture on
// Object. A new class belongs after its base in this sequence.
void RegisterObjects()
{
    registerObjects();
    registerTransform();
    registerCamera();
    registerTextures();
    registerScenes();
}

} // namespace lua::enginebind
