/*
 * Keeps a table of UI component types and uses it to check JSON component entries and to turn them
 * into live components. Each type carries an adder and a list of fields, and each field pairs a
 * kind, which decides the accepted JSON, with a function that writes the value. Registering a type
 * also registers a component factory, which adds the component and then applies its entry. Plain
 * values and assets are set at once, while references to other objects wait for the running
 * TemplateBuild to finish the tree. Apply checks a value before handing it to its writer, so the
 * writers read the JSON without testing its shape again.
 */
#include "platform/engine/ui/template_types.h"

#include "platform/engine/behaviour.h"
#include "platform/engine/camera.h"
#include "platform/engine/events/event_system.h"
#include "platform/engine/events/event_trigger.h"
#include "platform/engine/events/input_module.h"
#include "platform/engine/events/raycaster.h"
#include "platform/engine/gameobject.h"
#include "platform/engine/log.h"
#include "platform/engine/render/material.h"
#include "platform/engine/resources/asset_types.h"
#include "platform/engine/scene_file.h"
#include "platform/engine/texture.h"
#include "platform/engine/ui/canvas.h"
#include "platform/engine/ui/canvas_renderer.h"
#include "platform/engine/ui/canvas_scaler.h"
#include "platform/engine/ui/dropdown.h"
#include "platform/engine/ui/font.h"
#include "platform/engine/ui/image.h"
#include "platform/engine/ui/input_field.h"
#include "platform/engine/ui/layout.h"
#include "platform/engine/ui/layout_group.h"
#include "platform/engine/ui/mask.h"
#include "platform/engine/ui/mesh_effect.h"
#include "platform/engine/ui/rect_transform.h"
#include "platform/engine/ui/scroll_rect.h"
#include "platform/engine/ui/selectable.h"
#include "platform/engine/ui/template.h"
#include "platform/engine/ui/text.h"
#include "platform/engine/ui/toggle.h"
#include "platform/engine/utf16.h"

#include <map>
#include <type_traits>

namespace engine::ui {

using json = nlohmann::json;
using Kind = TemplateField::Kind;

namespace {

// A function-local static, so the table exists on first use whatever the start-up order. Map nodes
// do not move when others are added, so a pointer from Find stays valid as more types are
// registered; registering the same name again replaces the contents behind it.
std::map<std::string, TemplateType>& types()
{
    static std::map<std::string, TemplateType> t;
    return t;
}

// Wants exactly n entries, whole or fractional. Because a value that is not an array fails first,
// code behind this check may index v[0] to v[n - 1] directly.
bool isNumbers(const json& v, size_t n)
{
    if (!v.is_array() || v.size() != n) return false;
    for (const auto& x : v)
        if (!x.is_number()) return false;
    return true;
}

// ---------------- reading values ----------------

template <class V>
V read(const json& v)
{
    // Expects a value that has passed CheckValue for the matching kind: indexing past the end of a
    // const JSON array is undefined, and a wrong type makes get throw. A colour of three numbers
    // gets alpha 1, so [1, 0, 0] is opaque red. A type without a branch stops the build at the
    // static_assert, whose condition depends on V so that it only fires when such a type is used.
    if constexpr (std::is_same_v<V, float>) return v.get<float>();
    else if constexpr (std::is_same_v<V, int>) return v.get<int>();
    else if constexpr (std::is_same_v<V, bool>) return v.get<bool>();
    else if constexpr (std::is_same_v<V, std::string>) return v.get<std::string>();
    else if constexpr (std::is_same_v<V, Color>) return Color{v[0].get<float>(), v[1].get<float>(), v[2].get<float>(), v.size() > 3 ? v[3].get<float>() : 1.0f};
    else if constexpr (std::is_same_v<V, Vector2>) return Vector2{v[0].get<float>(), v[1].get<float>()};
    else if constexpr (std::is_same_v<V, Vector3>) return Vector3{v[0].get<float>(), v[1].get<float>(), v[2].get<float>()};
    else if constexpr (std::is_same_v<V, Vector4>) return Vector4{v[0].get<float>(), v[1].get<float>(), v[2].get<float>(), v[3].get<float>()};
    else if constexpr (std::is_same_v<V, Rect>) return Rect{v[0].get<float>(), v[1].get<float>(), v[2].get<float>(), v[3].get<float>()};
    else static_assert(sizeof(V) == 0, "no reader");
}

// Goes with read: value() feeds the same V to both, so the check and the reader of a field cannot
// drift apart. The last branch takes whatever is left as Rect, and an unsupported type is still
// caught by read. A new value type needs a branch in both, and a case in CheckValue.
template <class V>
constexpr Kind kindOf()
{
    if constexpr (std::is_same_v<V, float>) return Kind::Number;
    else if constexpr (std::is_same_v<V, int>) return Kind::Int;
    else if constexpr (std::is_same_v<V, bool>) return Kind::Bool;
    else if constexpr (std::is_same_v<V, std::string>) return Kind::String;
    else if constexpr (std::is_same_v<V, Color>) return Kind::Color;
    else if constexpr (std::is_same_v<V, Vector2>) return Kind::Vector2;
    else if constexpr (std::is_same_v<V, Vector3>) return Kind::Vector3;
    else if constexpr (std::is_same_v<V, Vector4>) return Kind::Vector4;
    else return Kind::Rect;
}

// Calls a setter (member function or callable) or assigns a data member.
template <class C, class S, class V>
void assign(C& c, const S& set, V&& value)
{
    // A pointer to a data member is written with a plain assignment, so no setter runs and nothing
    // is told of the change. It needs its own branch because std::invoke on a data member takes no
    // value. Member functions and lambdas taking the component first both go through std::invoke.
    if constexpr (std::is_member_object_pointer_v<S>) c.*set = std::forward<V>(value);
    else std::invoke(set, c, std::forward<V>(value));
}

// ---------------- field builders ----------------

template <class V, class C, class S>
TemplateField value(std::string name, S set)
{
    TemplateField f;
    f.name = std::move(name);
    f.kind = kindOf<V>();
    // The setter is captured by value because the field outlives this call. The cast lets a field
    // written for a base class serve its derived types, such as a Graphic field on an Image; on an
    // unrelated component the value is dropped without a message.
    f.apply = [set](Component* c, const json& v) {
        if (auto* x = dynamic_cast<C*>(c)) assign(*x, set, read<V>(v));
    };
    return f;
}

// These three wrappers fix the value type, so an entry in the tables names only the component
// class and the setter's type is deduced.
template <class C, class S>
TemplateField number(std::string name, S set) { return value<float, C>(std::move(name), set); }
template <class C, class S>
TemplateField integer(std::string name, S set) { return value<int, C>(std::move(name), set); }
template <class C, class S>
TemplateField boolean(std::string name, S set) { return value<bool, C>(std::move(name), set); }

template <class C, class E, class S>
TemplateField enumeration(std::string name, std::vector<std::string> names, S set)
{
    TemplateField f;
    f.name = std::move(name);
    f.kind = Kind::Enum;
    // The position of a name is the value cast to the enum, so the list must follow the enum from
    // 0 without gaps. For "imageType", "Sliced" is at position 1 and becomes Image::Type 1;
    // leaving out a name would shift those after it.
    f.enumNames = std::move(names);
    // The names are copied from f.enumNames because the parameter was moved from just above. The
    // writer is given only the component and the JSON, so it rebuilds a small field to reuse
    // EnumValue. The -1 for an unknown name does not get here through Apply, which checks the
    // value first.
    f.apply = [set, names = f.enumNames](Component* c, const json& v) {
        TemplateField probe;
        probe.kind = Kind::Enum;
        probe.enumNames = names;
        if (auto* x = dynamic_cast<C*>(c)) assign(*x, set, static_cast<E>(TemplateTypes::EnumValue(probe, v)));
    };
    return f;
}

// The object of type T a resolved reference stands for: itself, the object's transform, or the
// object's first component of that type.
template <class T>
T* pick(Object* o)
{
    // Lets { "ref": "Panel" } without "component" fill a Graphic field with the first Graphic on
    // Panel. The last step goes the other way: a field that wants a GameObject accepts a component
    // and takes its object. For asset types such as Sprite both searches are compiled out and only
    // this cast remains.
    if (auto* t = dynamic_cast<T*>(o)) return t;
    if constexpr (std::is_base_of_v<Component, T>) {
        if (auto* go = dynamic_cast<GameObject*>(o)) {
            // The transform is tried before the component list, so a RectTransform field can be
            // given by a plain object reference.
            if (auto* t = dynamic_cast<T*>(go->transform())) return t;
            for (const auto& c : go->components())
                if (auto* t = dynamic_cast<T*>(c.get()); t && c->control()->object) return t;
        }
    }
    if constexpr (std::is_same_v<T, GameObject>) {
        if (auto* c = dynamic_cast<Component*>(o)) return c->gameObject();
    }
    return nullptr;
}

// Builds the fields that hold an object. applyObject returns false only when an object was given
// that cannot stand for a T; its caller then logs the type name. Null is a valid value and clears
// the field, and a component of another class counts as handled.
template <class C, class T, class S>
TemplateField objectField(std::string name, Kind kind, std::string typeName, S set)
{
    TemplateField f;
    f.name = std::move(name);
    f.kind = kind;
    f.objectType = std::move(typeName);
    f.applyObject = [set](Component* c, Object* o) {
        auto* x = dynamic_cast<C*>(c);
        if (!x) return true;
        T* t = o ? pick<T>(o) : nullptr;
        if (o && !t) return false;
        assign(*x, set, t);
        return true;
    };
    return f;
}

// reference and asset differ only in their kind, which makes Apply either wait for the tree or
// load the asset at once.
template <class C, class T, class S>
TemplateField reference(std::string name, std::string typeName, S set) { return objectField<C, T>(std::move(name), Kind::Reference, std::move(typeName), set); }
template <class C, class T, class S>
TemplateField asset(std::string name, std::string typeName, S set) { return objectField<C, T>(std::move(name), Kind::Asset, std::move(typeName), set); }

// A sprite field also takes a texture: the sprite covers the whole texture.
template <class C, class S>
TemplateField spriteAsset(std::string name, S set)
{
    TemplateField f = asset<C, Sprite>(std::move(name), "Sprite", set);
    // Replaces the writer made by asset() but keeps its name, kind and type name. A 256 by 128
    // texture is wrapped in a new sprite with the rectangle (0, 0, 256, 128), once for each time
    // the field is applied. Null passes both casts as null and clears the sprite.
    f.applyObject = [set](Component* c, Object* o) {
        auto* x = dynamic_cast<C*>(c);
        if (!x) return true;
        Sprite* s = dynamic_cast<Sprite*>(o);
        if (!s) {
            if (auto* t = dynamic_cast<Texture2D*>(o))
                s = Sprite::Create(t, Rect{0, 0, static_cast<float>(t->width()), static_cast<float>(t->height())});
            else if (o) return false;
        }
        assign(*x, set, s);
        return true;
    };
    return f;
}

// For fields whose JSON has its own structure. The check runs before the writer, both in
// validation and in Apply, so the writer may index and convert whatever the check guarantees.
// Loosening a check therefore means looking at its writer too.
template <class C, class T>
TemplateField custom(std::string name, std::function<bool(const json&, std::string&)> check, T apply)
{
    TemplateField f;
    f.name = std::move(name);
    f.kind = Kind::Custom;
    f.check = std::move(check);
    f.apply = [apply](Component* c, const json& v) {
        if (auto* x = dynamic_cast<C*>(c)) apply(*x, v);
    };
    return f;
}

// ---------------- saved listeners ----------------

const std::vector<std::string> kCallStates{"Off", "EditorAndRuntime", "RuntimeOnly"};

// Looks only for the key; the shape is tested by checkReferenceShape beforehand.
bool isReference(const json& v) { return v.is_object() && v.contains("ref"); }

bool checkReferenceShape(const json& v, std::string& error)
{
    // Null is a well-formed reference that names nothing. It differs from leaving the field out,
    // which keeps the component's value.
    if (v.is_null()) return true;
    if (!v.is_object() || !v.contains("ref") || !v["ref"].is_string()) {
        error = "a reference is { \"ref\": \"path\" } or null";
        return false;
    }
    // Unknown keys are refused so that a misspelt one is reported instead of ignored. A known key
    // with a wrong value, such as "index": -1, falls through the tests to the same message, which
    // then names that key.
    for (const auto& [k, x] : v.items()) {
        if (k == "ref") continue;
        if (k == "component" && x.is_string()) continue;
        if (k == "index" && x.is_number_integer() && x.get<int>() >= 0) continue;
        error = "a reference has \"ref\", a text \"component\" and a whole \"index\" from 0 (not '" + k + "')";
        return false;
    }
    return true;
}

bool checkAssetShape(const json& v, std::string& error)
{
    if (v.is_null()) return true;
    if (!v.is_object() || !v.contains("asset") || !v["asset"].is_string()) {
        error = "an asset reference is { \"asset\": \"Module/path.ext\" } or null";
        return false;
    }
    // "sprite" with a value other than text falls through to the error as well. Whether the asset
    // exists is not tested here; this looks at the shape only.
    for (const auto& [k, x] : v.items()) {
        if (k == "asset" || (k == "sprite" && x.is_string())) continue;
        error = "an asset reference has \"asset\" and a text \"sprite\" (not '" + k + "')";
        return false;
    }
    return true;
}

bool checkListeners(const json& v, std::string& error)
{
    if (!v.is_array()) {
        error = "saved listeners are an array";
        return false;
    }
    // The first bad listener ends the check. "method" must be a text that is not empty, but
    // whether the target has such a method is not looked at.
    for (const auto& l : v) {
        if (!l.is_object() || !l.contains("method") || !l["method"].is_string() || l["method"].get<std::string>().empty()) {
            error = "every listener needs a \"method\" name";
            return false;
        }
        if (!l.contains("target") || !checkReferenceShape(l["target"], error)) {
            // A malformed target keeps the more exact message from checkReferenceShape. When the
            // key is missing that function was not called and the error may hold older text, so
            // the general message is set.
            if (error.empty() || !l.contains("target")) error = "every listener needs a \"target\" reference";
            return false;
        }
        for (const auto& [k, x] : l.items()) {
            if (k == "method" || k == "target") continue;
            if (k == "argument") {
                // An object must be a reference, while other values must be null or a simple
                // value, which rules out arrays. The message below is set only for the latter, so
                // that the text from checkReferenceShape is kept.
                if (x.is_object() ? !checkReferenceShape(x, error) : !(x.is_null() || x.is_boolean() || x.is_number() || x.is_string())) {
                    if (!x.is_object()) error = "an argument is null, true or false, a number, a text or a reference";
                    return false;
                }
                continue;
            }
            if (k == "callState") {
                // EnumValue works on a field, so a temporary one holding just the names stands in.
                // addListeners does the same when it reads the value.
                TemplateField probe;
                probe.kind = Kind::Enum;
                probe.enumNames = kCallStates;
                if (TemplateTypes::EnumValue(probe, x) < 0) {
                    error = "\"callState\" is Off, EditorAndRuntime or RuntimeOnly";
                    return false;
                }
                continue;
            }
            error = "a listener has no field '" + k + "'";
            return false;
        }
    }
    return true;
}

// Adds the saved listeners; their targets (and reference arguments) are resolved with the tree.
void addListeners(Component* owner, std::function<UIEventBase*()> eventOf, const json& list)
{
    for (const auto& l : list) {
        // The event is asked for through eventOf each time instead of being held by pointer,
        // because the deferred setters below run later, when the component may be gone or its
        // events may have moved.
        UIEventBase* event = eventOf();
        if (!event) return;
        PersistentCall call;
        call.method = l["method"].get<std::string>();
        if (auto it = l.find("callState"); it != l.end()) {
            TemplateField probe;
            probe.kind = Kind::Enum;
            probe.enumNames = kCallStates;
            call.callState = static_cast<EventCallState>(TemplateTypes::EnumValue(probe, *it));
        }
        auto arg = l.find("argument");
        // The order of the tests matters: is_number is also true for whole numbers, so the integer
        // test comes first. 3 becomes Int and 3.0 becomes Float. A reference is stored as a null
        // object for now, which already gives the call its mode, and is filled in once resolved.
        if (arg == l.end()) call.mode = PersistentCall::Mode::EventDefined;
        else if (arg->is_null()) call.mode = PersistentCall::Mode::Void;
        else if (arg->is_boolean()) call.mode = PersistentCall::Mode::Bool, call.argument = arg->get<bool>();
        else if (arg->is_number_integer()) call.mode = PersistentCall::Mode::Int, call.argument = arg->get<int>();
        else if (arg->is_number()) call.mode = PersistentCall::Mode::Float, call.argument = arg->get<float>();
        else if (arg->is_string()) call.mode = PersistentCall::Mode::String, call.argument = arg->get<std::string>();
        else call.mode = PersistentCall::Mode::Object, call.argument = static_cast<Object*>(nullptr);
        // Read before the call is added, so it is the new call's position: with two saved
        // listeners the new one is at 2. The deferred setters keep this number because it still
        // fits after more listeners are appended.
        const int index = event->GetPersistentEventCount();
        event->AddPersistentListener(std::move(call));
        // Makes the function that stores a resolved object, either as the call's target or as its
        // argument. The captures are copies since it usually runs after addListeners has returned.
        auto setter = [eventOf, index](bool target) {
            return [eventOf, index, target](Object* o) {
                UIEventBase* e = eventOf();
                // Ends quietly if the component is gone or its list of listeners has become
                // shorter in the meantime.
                if (!e || index >= e->GetPersistentEventCount()) return;
                if (target) e->persistentCall(index).target = Ref<Object>(o);
                else e->persistentCall(index).argument = o;
            };
        };
        // A listener with a null target is still added; it just gets no target from here.
        if (!l["target"].is_null()) TemplateTypes::DeferReference(owner, l["target"], setter(true));
        if (arg != l.end() && isReference(*arg)) TemplateTypes::DeferReference(owner, *arg, setter(false));
    }
}

template <class C, class G>
TemplateField event(std::string name, G get)
{
    TemplateField f;
    f.name = std::move(name);
    f.kind = Kind::Event;
    f.apply = [get](Component* c, const json& v) {
        auto* x = dynamic_cast<C*>(c);
        if (!x) return;
        // Held as a Ref so that the function below can tell later that the component is gone. The
        // cast of a null pointer gives null, which makes eventOf return null and the deferred
        // setter stop.
        Ref<Component> owner(c);
        addListeners(c, [owner, get]() -> UIEventBase* {
            auto* y = dynamic_cast<C*>(owner.get());
            return y ? &get(*y) : nullptr;
        }, v);
    };
    return f;
}

// ---------------- structured fields ----------------

// An object of named values of the given kinds (every key optional).
std::function<bool(const json&, std::string&)> checkRecord(std::string what, std::map<std::string, TemplateField> members)
{
    // The returned function owns copies of the name and the members, since it is stored in a field
    // that outlives the caller. An empty object passes because no member is required. Errors are
    // built up in layers, for example: "colors" 'fadeDuration': must be a number.
    return [what, members](const json& v, std::string& error) {
        if (!v.is_object()) {
            error = what + " is an object";
            return false;
        }
        for (const auto& [k, x] : v.items()) {
            auto it = members.find(k);
            if (it == members.end()) {
                error = what + " has no field '" + k + "'";
                return false;
            }
            if (!TemplateTypes::CheckValue(it->second, x, error)) {
                error = what + " '" + k + "': " + error;
                return false;
            }
        }
        return true;
    };
}

// A field with neither name nor writer, good only for CheckValue and EnumValue. Records and list
// entries use it to reuse the checks of ordinary fields.
TemplateField kindOnly(Kind kind, std::vector<std::string> names = {})
{
    TemplateField f;
    f.kind = kind;
    f.enumNames = std::move(names);
    return f;
}

// Positions are cast to TextAnchor, row by row from the top: MiddleCenter is 3 + 1 = 4.
const std::vector<std::string> kAnchors{"UpperLeft", "UpperCenter", "UpperRight", "MiddleLeft", "MiddleCenter",
                                        "MiddleRight", "LowerLeft", "LowerCenter", "LowerRight"};
// Used for both Slider::Direction and Scrollbar::Direction, so the two enums have to number their
// directions alike.
const std::vector<std::string> kDirections{"LeftToRight", "RightToLeft", "BottomToTop", "TopToBottom"};

// The fields shared by Image, RawImage and Text. "raycastPadding" is written straight into its
// member, unlike its neighbours, which use setters. "maskable" casts to MaskableGraphic, so a
// graphic that is not one would skip it.
std::vector<TemplateField> graphicFields()
{
    std::vector<TemplateField> f;
    f.push_back(value<Color, Graphic>("color", &Graphic::setColor));
    f.push_back(boolean<Graphic>("raycastTarget", &Graphic::setRaycastTarget));
    f.push_back(value<Vector4, Graphic>("raycastPadding", &Graphic::raycastPadding));
    f.push_back(asset<Graphic, Material>("material", "Material", [](Graphic& g, Material* m) { g.setMaterial(m); }));
    f.push_back(boolean<MaskableGraphic>("maskable", &MaskableGraphic::setMaskable));
    return f;
}

// Put in front of the widgets' own fields by join. As Apply follows the list, the common settings
// are written before the widget's own values.
std::vector<TemplateField> selectableFields()
{
    std::vector<TemplateField> f;
    f.push_back(boolean<Selectable>("interactable", &Selectable::setInteractable));
    f.push_back(enumeration<Selectable, Selectable::Transition>("transition", {"None", "ColorTint", "SpriteSwap", "Animation"},
                                                               &Selectable::setTransition));
    f.push_back(reference<Selectable, Graphic>("targetGraphic", "Graphic", &Selectable::setTargetGraphic));
    const TemplateField color = kindOnly(Kind::Color), number = kindOnly(Kind::Number);
    f.push_back(custom<Selectable>(
        "colors",
        checkRecord("\"colors\"", {{"normalColor", color}, {"highlightedColor", color}, {"pressedColor", color}, {"selectedColor", color},
                                   {"disabledColor", color}, {"colorMultiplier", number}, {"fadeDuration", number}}),
        [](Selectable& s, const json& v) {
            // Starts from the present colours so that keys left out keep their values: {
            // "pressedColor": [1, 0, 0] } changes one tint. The block is written back once at the
            // end, so the setter runs a single time for the whole record.
            ColorBlock b = s.colors();
            // Pairs each key with the member it fills. A colour added to ColorBlock needs a line
            // here and a key in the checkRecord above, which would otherwise refuse it.
            const std::pair<const char*, Color ColorBlock::*> colors[] = {
                {"normalColor", &ColorBlock::normalColor}, {"highlightedColor", &ColorBlock::highlightedColor},
                {"pressedColor", &ColorBlock::pressedColor}, {"selectedColor", &ColorBlock::selectedColor},
                {"disabledColor", &ColorBlock::disabledColor}};
            for (const auto& [key, member] : colors)
                if (v.contains(key)) b.*member = read<Color>(v[key]);
            if (v.contains("colorMultiplier")) b.colorMultiplier = v["colorMultiplier"].get<float>();
            if (v.contains("fadeDuration")) b.fadeDuration = v["fadeDuration"].get<float>();
            s.setColors(b);
        }));
    const TemplateField assetRef = kindOnly(Kind::Asset);
    f.push_back(custom<Selectable>(
        "spriteState",
        checkRecord("\"spriteState\"", {{"highlightedSprite", assetRef}, {"pressedSprite", assetRef}, {"selectedSprite", assetRef},
                                        {"disabledSprite", assetRef}}),
        [](Selectable& s, const json& v) {
            SpriteState st = s.spriteState();
            const std::pair<const char*, Ref<Sprite> SpriteState::*> sprites[] = {
                {"highlightedSprite", &SpriteState::highlightedSprite}, {"pressedSprite", &SpriteState::pressedSprite},
                {"selectedSprite", &SpriteState::selectedSprite}, {"disabledSprite", &SpriteState::disabledSprite}};
            for (const auto& [key, member] : sprites)
                if (v.contains(key)) {
                    // Sprites are loaded at once, since they do not depend on the tree. Null
                    // empties the sprite, and so does a load that fails, which LoadAsset logs; a
                    // missing key leaves it alone.
                    Object* o = v[key].is_null() ? nullptr : TemplateTypes::LoadAsset(v[key]);
                    auto* sp = dynamic_cast<Sprite*>(o);
                    // A plain texture is accepted here as in spriteAsset and becomes a sprite
                    // covering it whole.
                    if (auto* t = dynamic_cast<Texture2D*>(o))
                        sp = Sprite::Create(t, Rect{0, 0, static_cast<float>(t->width()), static_cast<float>(t->height())});
                    if (o && !sp) Debug::LogError(std::string("Template: \"spriteState\" '") + key + "' is not a sprite");
                    st.*member = Ref<Sprite>(sp);
                }
            s.setSpriteState(st);
        }));
    const TemplateField text = kindOnly(Kind::String);
    f.push_back(custom<Selectable>(
        "animationTriggers",
        checkRecord("\"animationTriggers\"", {{"normalTrigger", text}, {"highlightedTrigger", text}, {"pressedTrigger", text},
                                              {"selectedTrigger", text}, {"disabledTrigger", text}}),
        [](Selectable& s, const json& v) {
            // Starts from the present names, so triggers that are not given keep theirs.
            AnimationTriggers t = s.animationTriggers();
            const std::pair<const char*, std::string AnimationTriggers::*> names[] = {
                {"normalTrigger", &AnimationTriggers::normalTrigger}, {"highlightedTrigger", &AnimationTriggers::highlightedTrigger},
                {"pressedTrigger", &AnimationTriggers::pressedTrigger}, {"selectedTrigger", &AnimationTriggers::selectedTrigger},
                {"disabledTrigger", &AnimationTriggers::disabledTrigger}};
            for (const auto& [key, member] : names)
                if (v.contains(key)) t.*member = v[key].get<std::string>();
            s.setAnimationTriggers(t);
        }));
    const TemplateField ref = kindOnly(Kind::Reference);
    f.push_back(custom<Selectable>(
        "navigation",
        checkRecord("\"navigation\"", {{"mode", kindOnly(Kind::Enum, {"None", "Horizontal", "Vertical", "Automatic", "Explicit"})},
                                       {"wrapAround", kindOnly(Kind::Bool)}, {"selectOnUp", ref}, {"selectOnDown", ref},
                                       {"selectOnLeft", ref}, {"selectOnRight", ref}}),
        [](Selectable& s, const json& v) {
            // Mode and wrapping are known now, but the four links name other objects of the
            // template and have to wait for the tree. That is why this field is written in two
            // steps.
            Navigation n = s.navigation();
            if (v.contains("mode")) {
                TemplateField probe = kindOnly(Kind::Enum, {"None", "Horizontal", "Vertical", "Automatic", "Explicit"});
                n.mode = static_cast<Navigation::Mode>(TemplateTypes::EnumValue(probe, v["mode"]));
            }
            if (v.contains("wrapAround")) n.wrapAround = v["wrapAround"].get<bool>();
            // Must come before the links: these read the stored navigation again, change one link
            // and write it back, so a later call with this copy would undo them.
            s.setNavigation(n);
            const std::pair<const char*, Ref<Selectable> Navigation::*> links[] = {
                {"selectOnUp", &Navigation::selectOnUp}, {"selectOnDown", &Navigation::selectOnDown},
                {"selectOnLeft", &Navigation::selectOnLeft}, {"selectOnRight", &Navigation::selectOnRight}};
            Ref<Selectable> self(&s);
            for (const auto& [key, member] : links) {
                if (!v.contains(key)) continue;
                if (v[key].is_null()) {
                    Navigation m = s.navigation();
                    m.*member = nullptr;
                    s.setNavigation(m);
                    continue;
                }
                // The pair's parts are captured through initialisers because a lambda cannot
                // capture structured bindings directly before C++20. The widget is held as a Ref
                // since the work may run long after this function.
                TemplateTypes::DeferReference(&s, v[key], [self, member = member, key = std::string(key)](Object* o) {
                    Selectable* me = self.get();
                    if (!me) return;
                    // A reference to a plain object is enough: pick takes its first Selectable. If
                    // there is none, the mistake is logged and the link is emptied.
                    auto* target = pick<Selectable>(o);
                    if (o && !target) Debug::LogError("Template: navigation '" + key + "' of '" + me->gameObject()->name() + "' is not a selectable");
                    // Reads the navigation afresh instead of keeping a copy from the start. Were
                    // "selectOnUp" and "selectOnDown" each to write an early copy, the second
                    // would wipe out the first.
                    Navigation m = me->navigation();
                    m.*member = Ref<Selectable>(target);
                    me->setNavigation(m);
                });
            }
        }));
    return f;
}

// Appends the lists in the order given, which becomes the order in which Apply writes the fields.
// Names should be unique across the lists: with a repeated name Apply would write both fields,
// while ValidateComponent would check only against the later one.
template <class... Lists>
std::vector<TemplateField> join(Lists... lists)
{
    std::vector<TemplateField> out;
    (out.insert(out.end(), lists.begin(), lists.end()), ...);
    return out;
}

bool checkPadding(const json& v, std::string& error)
{
    // Takes [left, right, top, bottom] or an object with those keys. isNumbers also accepts
    // fractions, so [8, 8, 4.5, 4] passes it and is refused by the loop. An array of another
    // length falls through to checkRecord, which asks for an object.
    if (isNumbers(v, 4)) {
        for (const auto& x : v)
            if (!x.is_number_integer()) {
                error = "\"padding\" is four whole numbers: left, right, top, bottom";
                return false;
            }
        return true;
    }
    const TemplateField i = kindOnly(Kind::Int);
    return checkRecord("\"padding\"", {{"left", i}, {"right", i}, {"top", i}, {"bottom", i}})(v, error);
}

template <class C>
TemplateField paddingField()
{
    return custom<C>("padding", checkPadding, [](C& g, const json& v) {
        // The object form changes only the sides it names, so { "top": 10 } keeps the other three;
        // the array form replaces all four. It is a template because the line groups and the grid
        // are bound through different classes.
        RectOffset p = g.padding();
        if (v.is_array()) p = RectOffset{v[0].get<int>(), v[1].get<int>(), v[2].get<int>(), v[3].get<int>()};
        else {
            p.left = v.value("left", p.left);
            p.right = v.value("right", p.right);
            p.top = v.value("top", p.top);
            p.bottom = v.value("bottom", p.bottom);
        }
        g.setPadding(p);
    });
}

// Hides the component class behind a common signature so that types of different classes fit in
// one table.
template <class T>
std::function<Component*(GameObject&)> adder()
{
    return [](GameObject& go) -> Component* { return go.AddComponent<T>(); };
}

template <class T>
std::function<bool(const Component*)> isA()
{
    // Also true for derived classes. References rely on this: a "component" of "Selectable"
    // matches a Button through it.
    return [](const Component* c) { return dynamic_cast<const T*>(c) != nullptr; };
}

template <class T>
TemplateType type(std::string name, std::vector<TemplateField> fields)
{
    // Keeps the adder, the field writers and the type test on the same T. Registering
    // CanvasRenderer spells this out by hand because it needs another adder.
    return TemplateType{std::move(name), adder<T>(), std::move(fields), isA<T>()};
}

// Fills the table. The order inside a field list matters, since Apply writes in that order and not
// in the order of the JSON keys; where one value builds on another, the one it needs stands first.
// Names in an enumeration must match the enum's values by position.
void registerAll()
{
    // Graphics.
    TemplateTypes::Register(type<Image>("Image", join(graphicFields(), std::vector<TemplateField>{
        spriteAsset<Image>("sprite", &Image::setSprite),
        enumeration<Image, Image::Type>("imageType", {"Simple", "Sliced", "Tiled", "Filled"}, &Image::setType),
        boolean<Image>("preserveAspect", &Image::setPreserveAspect),
        boolean<Image>("fillCenter", &Image::setFillCenter),
        enumeration<Image, Image::FillMethod>("fillMethod", {"Horizontal", "Vertical", "Radial90", "Radial180", "Radial360"}, &Image::setFillMethod),
        integer<Image>("fillOrigin", &Image::setFillOrigin),
        number<Image>("fillAmount", &Image::setFillAmount),
        boolean<Image>("fillClockwise", &Image::setFillClockwise),
        boolean<Image>("useSpriteMesh", &Image::setUseSpriteMesh),
        number<Image>("pixelsPerUnitMultiplier", &Image::setPixelsPerUnitMultiplier),
        number<Image>("alphaHitTestMinimumThreshold", &Image::alphaHitTestMinimumThreshold),
    })));
    // The texture is used as it is, with no sprite made from it; "uvRect" picks the part by [x, y,
    // width, height].
    TemplateTypes::Register(type<RawImage>("RawImage", join(graphicFields(), std::vector<TemplateField>{
        asset<RawImage, Texture>("texture", "Texture", &RawImage::setTexture),
        value<Rect, RawImage>("uvRect", &RawImage::setUVRect),
    })));
    // "text" stands last, so the font, size and overflow settings from the entry are in place when
    // it is set.
    TemplateTypes::Register(type<Text>("Text", join(graphicFields(), std::vector<TemplateField>{
        asset<Text, Font>("font", "Font", &Text::setFont),
        integer<Text>("fontSize", &Text::setFontSize),
        enumeration<Text, FontStyle>("fontStyle", {"Normal", "Bold", "Italic", "BoldAndItalic"}, &Text::setFontStyle),
        enumeration<Text, TextAnchor>("alignment", kAnchors, &Text::setAlignment),
        boolean<Text>("alignByGeometry", &Text::setAlignByGeometry),
        boolean<Text>("supportRichText", &Text::setSupportRichText),
        number<Text>("lineSpacing", &Text::setLineSpacing),
        enumeration<Text, HorizontalWrapMode>("horizontalOverflow", {"Wrap", "Overflow"}, &Text::setHorizontalOverflow),
        enumeration<Text, VerticalWrapMode>("verticalOverflow", {"Truncate", "Overflow"}, &Text::setVerticalOverflow),
        boolean<Text>("resizeTextForBestFit", &Text::setResizeTextForBestFit),
        integer<Text>("resizeTextMinSize", &Text::setResizeTextMinSize),
        integer<Text>("resizeTextMaxSize", &Text::setResizeTextMaxSize),
        value<std::string, Text>("text", &Text::setText),
    })));
    TemplateTypes::Register(TemplateType{"CanvasRenderer",
                                         [](GameObject& go) -> Component* {
                                             // A renderer that is already on the object is reused,
                                             // so the entry's fields go to that one instead of a
                                             // second being added.
                                             if (auto* r = go.GetComponent<CanvasRenderer>()) return r;
                                             return go.AddComponent<CanvasRenderer>();
                                         },
                                         {boolean<CanvasRenderer>("cullTransparentMesh", &CanvasRenderer::cullTransparentMesh)},
                                         isA<CanvasRenderer>()});

    // Canvases.
    TemplateTypes::Register(type<Canvas>("Canvas", {
        enumeration<Canvas, RenderMode>("renderMode", {"ScreenSpaceOverlay", "ScreenSpaceCamera", "WorldSpace"}, &Canvas::setRenderMode),
        reference<Canvas, Camera>("worldCamera", "Camera", &Canvas::setWorldCamera),
        number<Canvas>("planeDistance", &Canvas::setPlaneDistance),
        boolean<Canvas>("pixelPerfect", &Canvas::setPixelPerfect),
        boolean<Canvas>("overridePixelPerfect", &Canvas::overridePixelPerfect),
        boolean<Canvas>("overrideSorting", &Canvas::setOverrideSorting),
        integer<Canvas>("sortingOrder", &Canvas::setSortingOrder),
        value<std::string, Canvas>("sortingLayerName", &Canvas::setSortingLayerName),
        integer<Canvas>("targetDisplay", &Canvas::targetDisplay),
        integer<Canvas>("additionalShaderChannels", &Canvas::additionalShaderChannels),
    }));
    // Apart from "matchWidthOrHeight" these are written straight into data members, so no setter
    // runs when they are applied.
    TemplateTypes::Register(type<CanvasScaler>("CanvasScaler", {
        enumeration<CanvasScaler, CanvasScaler::ScaleMode>("uiScaleMode", {"ConstantPixelSize", "ScaleWithScreenSize", "ConstantPhysicalSize"},
                                                           &CanvasScaler::uiScaleMode),
        number<CanvasScaler>("scaleFactor", &CanvasScaler::scaleFactor),
        number<CanvasScaler>("referencePixelsPerUnit", &CanvasScaler::referencePixelsPerUnit),
        value<Vector2, CanvasScaler>("referenceResolution", &CanvasScaler::referenceResolution),
        enumeration<CanvasScaler, CanvasScaler::ScreenMatchMode>("screenMatchMode", {"MatchWidthOrHeight", "Expand", "Shrink"},
                                                                 &CanvasScaler::screenMatchMode),
        number<CanvasScaler>("matchWidthOrHeight", &CanvasScaler::setMatchWidthOrHeight),
        enumeration<CanvasScaler, CanvasScaler::Unit>("physicalUnit", {"Centimeters", "Millimeters", "Inches", "Points", "Picas"},
                                                      &CanvasScaler::physicalUnit),
        number<CanvasScaler>("fallbackScreenDPI", &CanvasScaler::fallbackScreenDPI),
        number<CanvasScaler>("defaultSpriteDPI", &CanvasScaler::defaultSpriteDPI),
        number<CanvasScaler>("dynamicPixelsPerUnit", &CanvasScaler::dynamicPixelsPerUnit),
    }));
    // "interactable" is a key of the selectables as well. They do not clash, because a component's
    // keys are looked up only in the list of its own type.
    TemplateTypes::Register(type<CanvasGroup>("CanvasGroup", {
        number<CanvasGroup>("alpha", &CanvasGroup::setAlpha),
        boolean<CanvasGroup>("interactable", &CanvasGroup::setInteractable),
        boolean<CanvasGroup>("blocksRaycasts", &CanvasGroup::setBlocksRaycasts),
        boolean<CanvasGroup>("ignoreParentGroups", &CanvasGroup::setIgnoreParentGroups),
    }));

    // Event system.
    using namespace engine::events;
    TemplateTypes::Register(type<GraphicRaycaster>("GraphicRaycaster", {
        boolean<GraphicRaycaster>("ignoreReversedGraphics", &GraphicRaycaster::ignoreReversedGraphics),
        enumeration<GraphicRaycaster, GraphicRaycaster::BlockingObjects>("blockingObjects", {"None", "TwoD", "ThreeD", "All"},
                                                                         &GraphicRaycaster::blockingObjects),
        integer<GraphicRaycaster>("blockingMask", &GraphicRaycaster::blockingMask),
    }));
    TemplateTypes::Register(type<PhysicsRaycaster>("PhysicsRaycaster", {
        integer<PhysicsRaycaster>("eventMask", &PhysicsRaycaster::eventMask),
        integer<PhysicsRaycaster>("maxRayIntersections", &PhysicsRaycaster::maxRayIntersections),
    }));
    // "firstSelectedGameObject" may also name a component, in which case pick takes the object it
    // is on. The other two fields are set at once, while this one waits for the tree.
    TemplateTypes::Register(type<EventSystem>("EventSystem", {
        boolean<EventSystem>("sendNavigationEvents", &EventSystem::sendNavigationEvents),
        integer<EventSystem>("pixelDragThreshold", &EventSystem::setPixelDragThreshold),
        reference<EventSystem, GameObject>("firstSelectedGameObject", "GameObject", &EventSystem::setFirstSelectedGameObject),
    }));
    TemplateTypes::Register(type<StandaloneInputModule>("StandaloneInputModule", {
        boolean<StandaloneInputModule>("forceModuleActive", &StandaloneInputModule::forceModuleActive),
        number<StandaloneInputModule>("inputActionsPerSecond", &StandaloneInputModule::inputActionsPerSecond),
        number<StandaloneInputModule>("repeatDelay", &StandaloneInputModule::repeatDelay),
    }));
    // Positions are cast to EventTriggerType: PointerEnter is 0, PointerClick 4 and Cancel 16.
    // Both lambdas below copy the list, as this local variable is gone when they run.
    const std::vector<std::string> triggerNames{"PointerEnter", "PointerExit", "PointerDown", "PointerUp", "PointerClick", "Drag",
                                                "Drop", "Scroll", "UpdateSelected", "Select", "Deselect", "Move",
                                                "InitializePotentialDrag", "BeginDrag", "EndDrag", "Submit", "Cancel"};
    TemplateTypes::Register(type<EventTrigger>("EventTrigger", {
        custom<EventTrigger>(
            "triggers",
            [triggerNames](const json& v, std::string& error) {
                if (!v.is_array()) {
                    error = "\"triggers\" is an array of { \"eventID\": ..., \"callback\": [listeners] }";
                    return false;
                }
                for (const auto& t : v) {
                    // The tests run from left to right: "eventID" may be read only once it is
                    // known to be there, because indexing a const object with a missing key is
                    // undefined. A name or a number from 0 to 16 is accepted.
                    if (!t.is_object() || !t.contains("eventID") || TemplateTypes::EnumValue(kindOnly(Kind::Enum, triggerNames), t["eventID"]) < 0) {
                        error = "every trigger needs an \"eventID\" (PointerClick, Drag, ...)";
                        return false;
                    }
                    for (const auto& [k, x] : t.items())
                        if (k != "eventID" && k != "callback") {
                            error = "a trigger has no field '" + k + "'";
                            return false;
                        }
                    // "callback" may be left out; the trigger is then created without saved
                    // listeners.
                    if (t.contains("callback") && !checkListeners(t["callback"], error)) return false;
                }
                return true;
            },
            [triggerNames](EventTrigger& trigger, const json& v) {
                Ref<Component> owner(&trigger);
                for (const auto& t : v) {
                    EventTrigger::Entry entry;
                    entry.eventID = static_cast<EventTriggerType>(TemplateTypes::EnumValue(kindOnly(Kind::Enum, triggerNames), t["eventID"]));
                    // The entry has to be in the list before its listeners are added, because
                    // addListeners finds the event through the list. Entries are appended to those
                    // the component already has.
                    trigger.triggers.push_back(std::move(entry));
                    // The deferred work keeps this position instead of a pointer to the entry.
                    // When a second trigger is added the vector may move its contents, and a
                    // pointer to the first callback would then dangle.
                    const size_t index = trigger.triggers.size() - 1;
                    if (t.contains("callback"))
                        addListeners(&trigger, [owner, index]() -> UIEventBase* {
                            auto* tr = dynamic_cast<EventTrigger*>(owner.get());
                            return tr && index < tr->triggers.size() ? &tr->triggers[index].callback : nullptr;
                        }, t["callback"]);
                }
            }),
    }));

    // Masks, layout and effects.
    TemplateTypes::Register(type<RectMask2D>("RectMask2D", {
        value<Vector4, RectMask2D>("padding", &RectMask2D::setPadding),
        custom<RectMask2D>("softness",
                           [](const json& v, std::string& error) {
                               // isNumbers comes first so that both entries exist before they are
                               // read. [0, 4] passes, while [1.5, 2] and [-1, 2] are refused.
                               if (isNumbers(v, 2) && v[0].is_number_integer() && v[1].is_number_integer() && v[0].get<int>() >= 0 && v[1].get<int>() >= 0)
                                   return true;
                               error = "\"softness\" is two whole numbers from 0";
                               return false;
                           },
                           [](RectMask2D& m, const json& v) { m.setSoftness(Vector2Int{v[0].get<int>(), v[1].get<int>()}); }),
    }));
    TemplateTypes::Register(type<Mask>("Mask", {boolean<Mask>("showMaskGraphic", &Mask::setShowMaskGraphic)}));
    TemplateTypes::Register(type<LayoutElement>("LayoutElement", {
        boolean<LayoutElement>("ignoreLayout", &LayoutElement::setIgnoreLayout),
        number<LayoutElement>("minWidth", &LayoutElement::setMinWidth),
        number<LayoutElement>("minHeight", &LayoutElement::setMinHeight),
        number<LayoutElement>("preferredWidth", &LayoutElement::setPreferredWidth),
        number<LayoutElement>("preferredHeight", &LayoutElement::setPreferredHeight),
        number<LayoutElement>("flexibleWidth", &LayoutElement::setFlexibleWidth),
        number<LayoutElement>("flexibleHeight", &LayoutElement::setFlexibleHeight),
        integer<LayoutElement>("layoutPriority", &LayoutElement::setLayoutPriority),
    }));
    // Bound to the base class G, so one list serves the horizontal and the vertical group through
    // the cast in the writers. It is a function because Register takes over the list it is given,
    // and two are needed.
    const auto lineGroup = [] {
        using G = HorizontalOrVerticalLayoutGroup;
        return std::vector<TemplateField>{
            paddingField<G>(),
            enumeration<G, TextAnchor>("childAlignment", kAnchors, &G::setChildAlignment),
            number<G>("spacing", &G::setSpacing),
            boolean<G>("childForceExpandWidth", &G::setChildForceExpandWidth),
            boolean<G>("childForceExpandHeight", &G::setChildForceExpandHeight),
            boolean<G>("childControlWidth", &G::setChildControlWidth),
            boolean<G>("childControlHeight", &G::setChildControlHeight),
            boolean<G>("childScaleWidth", &G::setChildScaleWidth),
            boolean<G>("childScaleHeight", &G::setChildScaleHeight),
            boolean<G>("reverseArrangement", &G::setReverseArrangement),
        };
    };
    TemplateTypes::Register(type<HorizontalLayoutGroup>("HorizontalLayoutGroup", lineGroup()));
    TemplateTypes::Register(type<VerticalLayoutGroup>("VerticalLayoutGroup", lineGroup()));
    // Repeats padding and alignment with its own class, as the fields of lineGroup are written for
    // another one. "spacing" is a pair [x, y] here but a single number in the line groups.
    TemplateTypes::Register(type<GridLayoutGroup>("GridLayoutGroup", {
        paddingField<GridLayoutGroup>(),
        enumeration<GridLayoutGroup, TextAnchor>("childAlignment", kAnchors, &GridLayoutGroup::setChildAlignment),
        enumeration<GridLayoutGroup, GridLayoutGroup::Corner>("startCorner", {"UpperLeft", "UpperRight", "LowerLeft", "LowerRight"},
                                                              &GridLayoutGroup::setStartCorner),
        enumeration<GridLayoutGroup, GridLayoutGroup::Axis>("startAxis", {"Horizontal", "Vertical"}, &GridLayoutGroup::setStartAxis),
        value<Vector2, GridLayoutGroup>("cellSize", &GridLayoutGroup::setCellSize),
        value<Vector2, GridLayoutGroup>("spacing", [](GridLayoutGroup& g, Vector2 v) { g.setSpacing(v); }),
        enumeration<GridLayoutGroup, GridLayoutGroup::Constraint>("constraint", {"Flexible", "FixedColumnCount", "FixedRowCount"},
                                                                  &GridLayoutGroup::setConstraint),
        integer<GridLayoutGroup>("constraintCount", &GridLayoutGroup::setConstraintCount),
    }));
    // Positions are cast to FitMode and serve both axes, so "PreferredSize" is 2 for width and
    // height alike.
    const std::vector<std::string> fits{"Unconstrained", "MinSize", "PreferredSize"};
    TemplateTypes::Register(type<ContentSizeFitter>("ContentSizeFitter", {
        enumeration<ContentSizeFitter, ContentSizeFitter::FitMode>("horizontalFit", fits, &ContentSizeFitter::setHorizontalFit),
        enumeration<ContentSizeFitter, ContentSizeFitter::FitMode>("verticalFit", fits, &ContentSizeFitter::setVerticalFit),
    }));
    // The writers cast to Shadow and also serve Outline. This depends on Outline being a Shadow;
    // otherwise the values would be dropped without a message.
    const auto shadowFields = [] {
        return std::vector<TemplateField>{
            value<Color, Shadow>("effectColor", &Shadow::setEffectColor),
            value<Vector2, Shadow>("effectDistance", &Shadow::setEffectDistance),
            boolean<Shadow>("useGraphicAlpha", &Shadow::setUseGraphicAlpha),
        };
    };
    TemplateTypes::Register(type<Shadow>("Shadow", shadowFields()));
    TemplateTypes::Register(type<Outline>("Outline", shadowFields()));
    // Has no fields, so an entry may hold only "type" and "enabled"; another key is reported as
    // unknown.
    TemplateTypes::Register(type<PositionAsUV1>("PositionAsUV1", {}));

    // Widgets.
    TemplateTypes::Register(type<Selectable>("Selectable", selectableFields()));
    // The lambda spells out its return type because it must return the button's own event. With a
    // deduced type it would return a copy, and listeners could not be added to the event itself.
    TemplateTypes::Register(type<Button>("Button", join(selectableFields(), std::vector<TemplateField>{
        event<Button>("onClick", [](Button& b) -> UIEventBase& { return b.onClick; }),
    })));
    // "isOn" is set through the variant without notification and before the saved listeners are
    // added. "graphic" and "group" are references, so inside a build they arrive after the state
    // has been set.
    TemplateTypes::Register(type<Toggle>("Toggle", join(selectableFields(), std::vector<TemplateField>{
        enumeration<Toggle, Toggle::ToggleTransition>("toggleTransition", {"None", "Fade"}, &Toggle::toggleTransition),
        reference<Toggle, Graphic>("graphic", "Graphic", [](Toggle& t, Graphic* g) { t.graphic = Ref<Graphic>(g); }),
        boolean<Toggle>("isOn", &Toggle::SetIsOnWithoutNotify),
        reference<Toggle, ToggleGroup>("group", "ToggleGroup", &Toggle::setGroup),
        event<Toggle>("onValueChanged", [](Toggle& t) -> UIEventBase& { return t.onValueChanged; }),
    })));
    TemplateTypes::Register(type<ToggleGroup>("ToggleGroup", {boolean<ToggleGroup>("allowSwitchOff", &ToggleGroup::setAllowSwitchOff)}));
    // The limits and "wholeNumbers" are written before "value", so { "value": 5, "maxValue": 10 }
    // sets the maximum first although the JSON names it last. The two rects stand first in the
    // list, but inside a build they are set after the value, when the tree exists.
    TemplateTypes::Register(type<Slider>("Slider", join(selectableFields(), std::vector<TemplateField>{
        reference<Slider, RectTransform>("fillRect", "RectTransform", &Slider::setFillRect),
        reference<Slider, RectTransform>("handleRect", "RectTransform", &Slider::setHandleRect),
        enumeration<Slider, Slider::Direction>("direction", kDirections, &Slider::setDirection),
        number<Slider>("minValue", &Slider::setMinValue),
        number<Slider>("maxValue", &Slider::setMaxValue),
        boolean<Slider>("wholeNumbers", &Slider::setWholeNumbers),
        number<Slider>("value", &Slider::SetValueWithoutNotify),
        event<Slider>("onValueChanged", [](Slider& s) -> UIEventBase& { return s.onValueChanged; }),
    })));
    // "size" and "numberOfSteps" come before "value", so the position is set on a scrollbar that
    // already has its steps.
    TemplateTypes::Register(type<Scrollbar>("Scrollbar", join(selectableFields(), std::vector<TemplateField>{
        reference<Scrollbar, RectTransform>("handleRect", "RectTransform", &Scrollbar::setHandleRect),
        enumeration<Scrollbar, Scrollbar::Direction>("direction", kDirections, &Scrollbar::setDirection),
        number<Scrollbar>("size", &Scrollbar::setSize),
        integer<Scrollbar>("numberOfSteps", &Scrollbar::setNumberOfSteps),
        number<Scrollbar>("value", &Scrollbar::SetValueWithoutNotify),
        event<Scrollbar>("onValueChanged", [](Scrollbar& s) -> UIEventBase& { return s.onValueChanged; }),
    })));
    // Shared by the horizontal and the vertical scrollbar; positions are cast to
    // ScrollbarVisibility.
    const std::vector<std::string> visibility{"Permanent", "AutoHide", "AutoHideAndExpandViewport"};
    // Does not take the selectable fields, so keys such as "interactable" or "colors" are refused
    // here. The scrollbars may be given as plain objects, from which pick takes the Scrollbar.
    TemplateTypes::Register(type<ScrollRect>("ScrollRect", {
        reference<ScrollRect, RectTransform>("content", "RectTransform", &ScrollRect::setContent),
        boolean<ScrollRect>("horizontal", &ScrollRect::horizontal),
        boolean<ScrollRect>("vertical", &ScrollRect::vertical),
        enumeration<ScrollRect, ScrollRect::MovementType>("movementType", {"Unrestricted", "Elastic", "Clamped"}, &ScrollRect::movementType),
        number<ScrollRect>("elasticity", &ScrollRect::elasticity),
        boolean<ScrollRect>("inertia", &ScrollRect::inertia),
        number<ScrollRect>("decelerationRate", &ScrollRect::decelerationRate),
        number<ScrollRect>("scrollSensitivity", &ScrollRect::scrollSensitivity),
        reference<ScrollRect, RectTransform>("viewport", "RectTransform", &ScrollRect::setViewport),
        reference<ScrollRect, Scrollbar>("horizontalScrollbar", "Scrollbar", &ScrollRect::setHorizontalScrollbar),
        reference<ScrollRect, Scrollbar>("verticalScrollbar", "Scrollbar", &ScrollRect::setVerticalScrollbar),
        enumeration<ScrollRect, ScrollRect::ScrollbarVisibility>("horizontalScrollbarVisibility", visibility,
                                                                 &ScrollRect::horizontalScrollbarVisibility),
        enumeration<ScrollRect, ScrollRect::ScrollbarVisibility>("verticalScrollbarVisibility", visibility,
                                                                 &ScrollRect::verticalScrollbarVisibility),
        number<ScrollRect>("horizontalScrollbarSpacing", &ScrollRect::horizontalScrollbarSpacing),
        number<ScrollRect>("verticalScrollbarSpacing", &ScrollRect::verticalScrollbarSpacing),
        event<ScrollRect>("onValueChanged", [](ScrollRect& s) -> UIEventBase& { return s.onValueChanged; }),
    }));
    // "contentType" is written before "lineType", "inputType" and "characterValidation", so values
    // given for these have the last word. "text" follows the limit and the validation and is set
    // without notification.
    TemplateTypes::Register(type<InputField>("InputField", join(selectableFields(), std::vector<TemplateField>{
        reference<InputField, Text>("textComponent", "Text", &InputField::setTextComponent),
        reference<InputField, Graphic>("placeholder", "Graphic", &InputField::setPlaceholder),
        integer<InputField>("characterLimit", &InputField::setCharacterLimit),
        enumeration<InputField, InputField::ContentType>("contentType",
                                                         {"Standard", "Autocorrected", "IntegerNumber", "DecimalNumber", "Alphanumeric",
                                                          "Name", "EmailAddress", "Password", "Pin", "Custom"},
                                                         &InputField::setContentType),
        enumeration<InputField, InputField::LineType>("lineType", {"SingleLine", "MultiLineSubmit", "MultiLineNewline"}, &InputField::setLineType),
        enumeration<InputField, InputField::InputType>("inputType", {"Standard", "AutoCorrect", "Password"}, &InputField::setInputType),
        enumeration<InputField, InputField::CharacterValidation>("characterValidation",
                                                                 {"None", "Integer", "Decimal", "Alphanumeric", "Name", "EmailAddress"},
                                                                 &InputField::setCharacterValidation),
        boolean<InputField>("readOnly", &InputField::readOnly),
        custom<InputField>("asteriskChar",
                           [](const json& v, std::string& error) {
                               // Counts UTF-16 units, because the field stores a single one. A
                               // bullet is three bytes in UTF-8 but one unit and passes; an emoji
                               // outside the basic plane takes two units and is refused, as is an
                               // empty text.
                               if (v.is_string() && Utf8ToUtf16(v.get<std::string>()).size() == 1) return true;
                               error = "\"asteriskChar\" is one character";
                               return false;
                           },
                           [](InputField& f, const json& v) { f.asteriskChar = Utf8ToUtf16(v.get<std::string>())[0]; }),
        boolean<InputField>("onFocusSelectAll", &InputField::onFocusSelectAll),
        number<InputField>("caretBlinkRate", &InputField::caretBlinkRate),
        integer<InputField>("caretWidth", &InputField::caretWidth),
        boolean<InputField>("customCaretColor", &InputField::customCaretColor),
        value<Color, InputField>("caretColor", &InputField::caretColor),
        value<Color, InputField>("selectionColor", &InputField::selectionColor),
        value<std::string, InputField>("text", &InputField::SetTextWithoutNotify),
        event<InputField>("onValueChanged", [](InputField& f) -> UIEventBase& { return f.onValueChanged; }),
        event<InputField>("onEndEdit", [](InputField& f) -> UIEventBase& { return f.onEndEdit; }),
    })));
    // "options" is written before "value", so the chosen number refers to the options of the same
    // entry and not to those the component started with.
    TemplateTypes::Register(type<Dropdown>("Dropdown", join(selectableFields(), std::vector<TemplateField>{
        reference<Dropdown, RectTransform>("template", "RectTransform", &Dropdown::setTemplate),
        reference<Dropdown, Text>("captionText", "Text", &Dropdown::setCaptionText),
        reference<Dropdown, Image>("captionImage", "Image", &Dropdown::setCaptionImage),
        reference<Dropdown, Text>("itemText", "Text", &Dropdown::setItemText),
        reference<Dropdown, Image>("itemImage", "Image", &Dropdown::setItemImage),
        custom<Dropdown>("options",
                         [](const json& v, std::string& error) {
                             if (!v.is_array()) {
                                 error = "\"options\" is an array of texts or { \"text\": ..., \"image\": asset }";
                                 return false;
                             }
                             // An option is a text or a record. Neither key is required, so {} is
                             // a valid option with an empty text and no image.
                             const auto check = checkRecord("an option", {{"text", kindOnly(Kind::String)}, {"image", kindOnly(Kind::Asset)}});
                             for (const auto& o : v)
                                 if (!o.is_string() && !check(o, error)) return false;
                             return true;
                         },
                         [](Dropdown& d, const json& v) {
                             // The given list replaces the component's options, unlike "triggers",
                             // which adds to what is there. An empty array leaves the drop-down
                             // without options.
                             d.options.clear();
                             for (const auto& o : v) {
                                 Dropdown::OptionData data;
                                 if (o.is_string()) {
                                     data.text = o.get<std::string>();
                                 } else {
                                     data.text = o.value("text", std::string());
                                     // A missing or null image gives an option without one, and
                                     // nothing is loaded or logged for it.
                                     if (o.contains("image") && !o["image"].is_null()) {
                                         Object* a = TemplateTypes::LoadAsset(o["image"]);
                                         auto* s = dynamic_cast<Sprite*>(a);
                                         // A texture is wrapped whole, as in sprite fields. The
                                         // option is still added when its image cannot be used;
                                         // the problem is only logged.
                                         if (auto* t = dynamic_cast<Texture2D*>(a))
                                             s = Sprite::Create(t, Rect{0, 0, static_cast<float>(t->width()), static_cast<float>(t->height())});
                                         if (a && !s) Debug::LogError("Template: a drop-down option's image is not a sprite");
                                         data.image = Ref<Sprite>(s);
                                     }
                                 }
                                 d.options.push_back(std::move(data));
                             }
                         }),
        number<Dropdown>("alphaFadeSpeed", &Dropdown::alphaFadeSpeed),
        integer<Dropdown>("value", &Dropdown::SetValueWithoutNotify),
        event<Dropdown>("onValueChanged", [](Dropdown& d) -> UIEventBase& { return d.onValueChanged; }),
    })));
    // "text" is a reference to a Text component here, not a string as in Text or InputField. The
    // lambdas wrap the plain pointers into the Ref members.
    TemplateTypes::Register(type<DropdownItem>("DropdownItem", {
        reference<DropdownItem, Text>("text", "Text", [](DropdownItem& i, Text* t) { i.text = Ref<Text>(t); }),
        reference<DropdownItem, Image>("image", "Image", [](DropdownItem& i, Image* m) { i.image = Ref<Image>(m); }),
        reference<DropdownItem, RectTransform>("rectTransform", "RectTransform", [](DropdownItem& i, RectTransform* r) { i.rectTransform = Ref<RectTransform>(r); }),
        reference<DropdownItem, Toggle>("toggle", "Toggle", [](DropdownItem& i, Toggle* t) { i.toggle = Ref<Toggle>(t); }),
    }));
}

// Kept out of the type lists because it is common to all behaviours and is applied after a type's
// own fields. On a component that is not a Behaviour the cast fails and the value has no effect.
const TemplateField& enabledField()
{
    static const TemplateField f = boolean<Behaviour>("enabled", &Behaviour::setEnabled);
    return f;
}

} // namespace

// ---------------- the table ----------------

void TemplateTypes::Register(TemplateType t)
{
    // Copied before t is moved from on the next line; the name is also needed for the factory.
    const std::string name = t.name;
    types()[name] = std::move(t);
    // The factory keeps the name and looks the type up whenever it creates a component, so
    // registering a type again under the same name also changes what later entries produce. Null
    // is returned when the type has no adder. The component is added first and gets its fields
    // afterwards.
    ComponentFactory::Register(name, [name](GameObject& go, const json& entry) -> Component* {
        const TemplateType* type = Find(name);
        if (!type || !type->add) return nullptr;
        Component* c = type->add(go);
        if (c) Apply(*type, c, entry);
        return c;
    });
}

// Null for a name that is not registered, which callers treat as a type they know nothing about.
const TemplateType* TemplateTypes::Find(const std::string& name)
{
    auto it = types().find(name);
    return it == types().end() ? nullptr : &it->second;
}

void TemplateTypes::RegisterEngineTypes()
{
    static bool done = false;
    if (done) return;
    // Set before the table is filled, so a nested call returns at once. Later calls do nothing, so
    // they do not overwrite a type that was registered again in the meantime.
    done = true;
    registerAll();
}

// Returns the position in the names or -1. With four names the numbers 0 to 3 are accepted and 4
// gives -1. Names must match exactly, so "sliced" is not "Sliced", and 1.0 is refused because it
// is not a whole number in JSON.
int TemplateTypes::EnumValue(const TemplateField& field, const json& v)
{
    if (v.is_number_integer()) {
        const int n = v.get<int>();
        return n >= 0 && n < static_cast<int>(field.enumNames.size()) ? n : -1;
    }
    if (v.is_string())
        for (size_t i = 0; i < field.enumNames.size(); ++i)
            if (field.enumNames[i] == v.get_ref<const std::string&>()) return static_cast<int>(i);
    return -1;
}

// Says what is wrong without naming the field; the callers put the name in front. The error is
// written only on failure, so its text means nothing after a true result.
bool TemplateTypes::CheckValue(const TemplateField& field, const json& v, std::string& error)
{
    // Returns false so that it can stand behind || as the failing branch of a test.
    auto fail = [&](const std::string& what) {
        error = what;
        return false;
    };
    switch (field.kind) {
    case Kind::Number: return v.is_number() || fail("must be a number");
    case Kind::Int: return v.is_number_integer() || fail("must be a whole number");
    case Kind::Bool: return v.is_boolean() || fail("must be true or false");
    case Kind::String: return v.is_string() || fail("must be a text");
    case Kind::Color: return isNumbers(v, 3) || isNumbers(v, 4) || fail("must be a colour [r, g, b] or [r, g, b, a] from 0 to 1");
    case Kind::Vector2: return isNumbers(v, 2) || fail("must be two numbers");
    case Kind::Vector3: return isNumbers(v, 3) || fail("must be three numbers");
    case Kind::Vector4: return isNumbers(v, 4) || fail("must be four numbers");
    case Kind::Rect: return isNumbers(v, 4) || fail("must be a rectangle [x, y, width, height]");
    case Kind::Enum: {
        if (EnumValue(field, v) >= 0) return true;
        std::string names;
        for (const auto& n : field.enumNames) names += (names.empty() ? "" : ", ") + n;
        return fail("must be one of " + names + " (or its number)");
    }
    case Kind::Reference: return checkReferenceShape(v, error);
    case Kind::Asset: return checkAssetShape(v, error);
    case Kind::Event: return checkListeners(v, error);
    // A custom field without a check accepts whatever it is given.
    case Kind::Custom: return !field.check || field.check(v, error);
    }
    return true;
}

bool TemplateTypes::ValidateComponent(const json& entry, std::string& error)
{
    if (!entry.is_object()) {
        error = "a component entry must be an object";
        return false;
    }
    const TemplateType* t = entry.contains("type") && entry["type"].is_string() ? Find(entry["type"].get<std::string>()) : nullptr;
    // Unknown types pass, because the table holds no fields to judge them by; so does an entry
    // without a text "type".
    if (!t) return true;
    for (const auto& [k, v] : entry.items()) {
        if (k == "type") continue;
        // "enabled" is accepted for each known type without being in its list. The loop below may
        // replace it, so a type that lists its own field of that name is checked against that one.
        const TemplateField* f = k == "enabled" ? &enabledField() : nullptr;
        for (const auto& field : t->fields)
            if (field.name == k) f = &field;
        if (!f) {
            error = "no field '" + k + "'";
            return false;
        }
        if (!CheckValue(*f, v, error)) {
            error = "'" + k + "' " + error;
            return false;
        }
    }
    return true;
}

// Unlike ValidateComponent, it does not stop at a problem: the field is logged and skipped, and
// the rest of the entry still applies. A faulty entry therefore gives a component with the
// remaining values set.
void TemplateTypes::Apply(const TemplateType& type, Component* c, const json& entry)
{
    // Starts the messages so that they name the component and its object, as in: Template: Image
    // on 'Panel': 'color' must be ...
    const std::string where = "Template: " + type.name + " on '" + (c->gameObject() ? c->gameObject()->name() : std::string()) + "'";
    // This pass only reports unknown keys. It is needed because the loop below walks the type's
    // fields and would not notice them.
    for (const auto& [k, v] : entry.items()) {
        if (k == "type" || k == "enabled") continue;
        bool known = false;
        for (const auto& f : type.fields) known = known || f.name == k;
        if (!known) Debug::LogError(where + " has no field '" + k + "'");
    }
    // Walks the type's list instead of the entry, which fixes the order of writing whatever the
    // order of the keys. Fields the entry does not give keep the component's values.
    for (const auto& f : type.fields) {
        auto it = entry.find(f.name);
        if (it == entry.end()) continue;
        std::string error;
        // This test is what the writers depend on: they index and convert the value without
        // looking at its shape again.
        if (!CheckValue(f, *it, error)) {
            Debug::LogError(where + ": '" + f.name + "' " + error);
            continue;
        }
        if (f.kind == Kind::Reference) {
            // Null names no object, so it needs no tree and clears the field at once.
            if (it->is_null()) {
                f.applyObject(c, nullptr);
                continue;
            }
            Ref<Component> owner(c);
            // The field is captured by copy, as this work may run after the table has changed, and
            // the component as a Ref, since it may be gone by then. applyObject returning false
            // means that the object was found but does not fit the field.
            DeferReference(c, *it, [owner, f, where](Object* o) {
                if (Component* me = owner.get(); me && o && !f.applyObject(me, o))
                    Debug::LogError(where + ": '" + f.name + "' names no " + f.objectType);
            });
        } else if (f.kind == Kind::Asset) {
            Object* o = it->is_null() ? nullptr : LoadAsset(*it);
            // A failed load has been logged by LoadAsset and leaves the field as it was. Only an
            // explicit null goes on to clear it.
            if (!it->is_null() && !o) continue;
            if (!f.applyObject(c, o)) Debug::LogError(where + ": '" + f.name + "' is not a " + f.objectType);
        } else if (f.apply) {
            f.apply(c, *it);
        }
    }
    // Comes after the fields above, so a behaviour is switched on or off with its direct values
    // already set. References deferred to a running build still arrive later than this.
    if (auto it = entry.find("enabled"); it != entry.end()) {
        if (it->is_boolean()) enabledField().apply(c, *it);
        else Debug::LogError(where + ": 'enabled' must be true or false");
    }
}

void TemplateTypes::DeferReference(Component* component, const json& ref, std::function<void(Object*)> set)
{
    Ref<Component> owner(component);
    // Takes its own copy of the JSON and a Ref to the component, because both may be gone when a
    // build gets to it. If the component no longer exists the work ends silently; if the reference
    // names nothing this is logged and `set` is not called, so the old value stays.
    auto resolve = [owner, ref, set = std::move(set)] {
        Component* c = owner.get();
        if (!c) return;
        std::string error;
        Object* o = ResolveTemplateReference(c->gameObject(), ref, error);
        if (!o) {
            Debug::LogError("Template: " + c->TypeName() + " on '" + c->gameObject()->name() + "': " + error);
            return;
        }
        set(o);
    };
    // Inside a build the work waits for the whole tree. Outside one it runs at once, so the object
    // it names must already exist.
    if (TemplateBuild* build = TemplateBuild::current()) build->Defer(std::move(resolve));
    else resolve();
}

// Logs the reason when nothing is found, so callers only need to handle the null. A null reference
// has to be sorted out by the caller first, as it would be logged as a malformed one.
Object* TemplateTypes::LoadAsset(const json& ref)
{
    std::string error;
    Object* o = ResolveTemplateAsset(ref, error);
    if (!o) Debug::LogError("Template: " + error);
    return o;
}

} // namespace engine::ui
