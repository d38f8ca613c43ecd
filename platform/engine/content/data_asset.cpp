/*
 * Converts records of typed fields to and from JSON, and builds engine-owned assets from them.
 * Reading goes from the asset text through Parse to DataRecord::FromJson, which settles the kind
 * of each field and hands its values to valueOf; a record value enters FromJson again one level
 * deeper. Writing takes the mirrored path through ToJson and jsonAt. The readers build their
 * result in a local and move it out only on success, so a refused input leaves the caller's record
 * as it was. Create gets its object from a mutex-guarded table of factories, fills it, registers
 * it with the core and then runs its callback.
 */
#include "platform/engine/content/data_asset.h"

#include "platform/engine/core.h"

#include <nlohmann/json.hpp>

#include <cmath>
#include <map>
#include <mutex>

namespace engine {

namespace {

// Bounds the recursion between FromJson and valueOf. The outermost record has depth 0 and the test
// is "greater than", so 32 levels below it pass and the 33rd is refused.
constexpr int kMaxDepth = 32;

struct KindName {
    DataKind kind;
    const char* name;
};
// Serves both reading and writing, so renaming an entry makes files stored under the old name fail
// as an unknown type. A new DataKind needs an entry here, or it is written as "?", which FromJson
// refuses.
constexpr KindName kKinds[] = {
    {DataKind::Bool, "bool"},       {DataKind::Int, "int"},         {DataKind::Float, "float"},
    {DataKind::String, "string"},   {DataKind::Vector2, "Vector2"}, {DataKind::Vector3, "Vector3"},
    {DataKind::Vector4, "Vector4"}, {DataKind::Color, "Color"},     {DataKind::Curve, "curve"},
    {DataKind::Record, "record"},
};

const char* kindName(DataKind k)
{
    for (const auto& e : kKinds)
        if (e.kind == k) return e.name;
    return "?";
}

// The number of components of a vector kind, 0 for kinds not kept in DataField::vectors. valueOf
// demands exactly this many numbers and jsonAt writes as many, which is what makes a vector
// survive a round trip.
int arity(DataKind k)
{
    switch (k) {
    case DataKind::Vector2: return 2;
    case DataKind::Vector3: return 3;
    case DataKind::Vector4:
    case DataKind::Color: return 4;
    default: return 0;
    }
}

const char* wrapName(WrapMode m)
{
    switch (m) {
    case WrapMode::Loop: return "Loop";
    case WrapMode::PingPong: return "PingPong";
    case WrapMode::ClampForever: return "ClampForever";
    default: return "Clamp";
    }
}

// "Once" and "Default" are accepted as other names for Clamp, and wrapName writes them back as
// "Clamp". On failure `out` is not touched.
bool wrapOf(const nlohmann::json& j, WrapMode& out)
{
    if (!j.is_string()) return false;
    const std::string s = j.get<std::string>();
    if (s == "Clamp" || s == "Once" || s == "Default") out = WrapMode::Clamp;
    else if (s == "Loop") out = WrapMode::Loop;
    else if (s == "PingPong") out = WrapMode::PingPong;
    else if (s == "ClampForever") out = WrapMode::ClampForever;
    else return false;
    return true;
}

// The type test must come first, since get<double>() throws on a value that is not a number.
bool finite(const nlohmann::json& j) { return j.is_number() && std::isfinite(j.get<double>()); }

bool curveOf(const nlohmann::json& j, AnimationCurve& out, std::string& error)
{
    if (!j.is_object() || !j.contains("keys") || !j["keys"].is_array()) {
        error = "a curve is an object with a \"keys\" list";
        return false;
    }
    // Checked before any key is copied; exactly 100000 keys still pass.
    if (j["keys"].size() > 100000) {
        error = "a curve has too many keys";
        return false;
    }
    std::vector<Keyframe> keys;
    for (const auto& k : j["keys"]) {
        if (!k.is_object() || !k.contains("time") || !k.contains("value") || !finite(k["time"]) || !finite(k["value"])) {
            error = "every curve key needs a numeric \"time\" and \"value\"";
            return false;
        }
        Keyframe f;
        f.time = k["time"].get<float>();
        f.value = k["value"].get<float>();
        // Both tangents are optional, and a missing one keeps the value a new Keyframe starts
        // with. The names are compared as string_view because == on two char pointers would
        // compare addresses, not text.
        for (const char* t : {"inTangent", "outTangent"})
            if (k.contains(t)) {
                if (!k[t].is_number()) {
                    error = std::string("curve key \"") + t + "\" must be a number";
                    return false;
                }
                (std::string_view(t) == "inTangent" ? f.inTangent : f.outTangent) = k[t].get<float>();
            }
        keys.push_back(f);
    }
    // The wrap modes are members of the curve, so it is built from its keys first; a mode absent
    // from the JSON keeps what the constructor gave it.
    AnimationCurve c(keys);
    for (const char* w : {"preWrapMode", "postWrapMode"})
        if (j.contains(w)) {
            // Left unset here: wrapOf fills it only when it returns true, and the failing path
            // returns before it is read.
            WrapMode m;
            if (!wrapOf(j[w], m)) {
                error = std::string("\"") + w + "\" must be Clamp, Loop, PingPong or ClampForever";
                return false;
            }
            (std::string_view(w) == "preWrapMode" ? c.preWrapMode : c.postWrapMode) = m;
        }
    out = std::move(c);
    return true;
}

// Writes both tangents and both wrap modes even if the source left them out, so a loaded curve is
// saved in its full form.
nlohmann::json curveJson(const AnimationCurve& c)
{
    nlohmann::json keys = nlohmann::json::array();
    for (const Keyframe& k : c.keys())
        keys.push_back({{"time", k.time}, {"value", k.value}, {"inTangent", k.inTangent}, {"outTangent", k.outTangent}});
    return {{"keys", keys}, {"preWrapMode", wrapName(c.preWrapMode)}, {"postWrapMode", wrapName(c.postWrapMode)}};
}

// Appends one value to the vector that belongs to f.kind, so the kind must be set before the call.
// Appending lets FromJson use it once for a single value and once per element for a list. For the
// simple kinds `error` gets only a phrase such as "a number", which the caller completes to
// "expected a number".
bool valueOf(const nlohmann::json& v, DataField& f, std::string& error, int depth)
{
    switch (f.kind) {
    case DataKind::Bool:
        // The comma expression stores the message and then yields false as the return value.
        if (!v.is_boolean()) return error = "a bool", false;
        f.bools.push_back(v.get<bool>());
        return true;
    case DataKind::Int:
        // The range is compared in 64 bits before narrowing: 2147483648 is refused instead of
        // wrapping to a negative int. 3.0 is refused too, because the JSON library keeps it as a
        // floating-point number.
        if (!v.is_number_integer() || v.get<int64_t>() < INT32_MIN || v.get<int64_t>() > INT32_MAX) return error = "a 32-bit whole number", false;
        f.ints.push_back(v.get<int>());
        return true;
    case DataKind::Float:
        // Whole numbers pass as well, so 2 is a valid value for a float field.
        if (!finite(v)) return error = "a number", false;
        f.floats.push_back(v.get<float>());
        return true;
    case DataKind::String:
        if (!v.is_string()) return error = "a text", false;
        f.strings.push_back(v.get<std::string>());
        return true;
    case DataKind::Vector2:
    case DataKind::Vector3:
    case DataKind::Vector4:
    case DataKind::Color: {
        const int n = arity(f.kind);
        if (!v.is_array() || static_cast<int>(v.size()) != n) return error = "a list of " + std::to_string(n) + " numbers", false;
        // Every vector kind is widened to four components: the Vector2 [3, 4] is stored as (3, 4,
        // 0, 0).
        float c[4] = {0, 0, 0, f.kind == DataKind::Color ? 1.0f : 0.0f};
        for (int i = 0; i < n; ++i) {
            if (!finite(v[static_cast<size_t>(i)])) return error = "a list of " + std::to_string(n) + " numbers", false;
            c[i] = v[static_cast<size_t>(i)].get<float>();
        }
        f.vectors.push_back({c[0], c[1], c[2], c[3]});
        return true;
    }
    case DataKind::Curve: {
        AnimationCurve c;
        if (!curveOf(v, c, error)) return false;
        f.curves.push_back(std::move(c));
        return true;
    }
    case DataKind::Record: {
        DataRecord r;
        // The only place where the depth grows; lists and plain fields stay on the level of their
        // record.
        if (!DataRecord::FromJson(v, r, error, depth + 1)) return false;
        f.records.push_back(std::move(r));
        return true;
    }
    }
    return false;
}

// The JSON form of value i. The index is not checked, so callers must keep it below f.size().
nlohmann::json jsonAt(const DataField& f, size_t i)
{
    switch (f.kind) {
    // Indexing a std::vector<bool> gives a proxy object; the cast turns it into a real bool, so
    // that JSON stores true or false.
    case DataKind::Bool: return static_cast<bool>(f.bools[i]);
    case DataKind::Int: return f.ints[i];
    case DataKind::Float: return f.floats[i];
    case DataKind::String: return f.strings[i];
    case DataKind::Curve: return curveJson(f.curves[i]);
    case DataKind::Record: return f.records[i].ToJson();
    // The four vector kinds. arity cuts the padding off again, so (3, 4, 0, 0) of a Vector2 is
    // written as [3, 4].
    default: {
        const Vector4& v = f.vectors[i];
        const float c[4] = {v.x, v.y, v.z, v.w};
        nlohmann::json a = nlohmann::json::array();
        for (int k = 0; k < arity(f.kind); ++k) a.push_back(c[k]);
        return a;
    }
    }
}

// Gives null both for a missing field and for one of another kind, which is why the getters treat
// the two alike. The pointer leads into r.fields and must not be kept across a change to that
// vector.
template <class T>
const DataField* fieldOf(const DataRecord& r, std::string_view name, DataKind kind)
{
    const DataField* f = r.Find(name);
    return f && f->kind == kind ? f : nullptr;
}

} // namespace

// Counts only the vector that belongs to the current kind; values left in another vector are
// ignored. The default case covers the four kinds that share `vectors`.
size_t DataField::size() const
{
    switch (kind) {
    case DataKind::Bool: return bools.size();
    case DataKind::Int: return ints.size();
    case DataKind::Float: return floats.size();
    case DataKind::String: return strings.size();
    case DataKind::Curve: return curves.size();
    case DataKind::Record: return records.size();
    default: return vectors.size();
    }
}

// A linear search in which the first match wins. Adding a field may move the storage, which leaves
// an earlier result dangling.
const DataField* DataRecord::Find(std::string_view name) const
{
    for (const auto& f : fields)
        if (f.name == name) return &f;
    return nullptr;
}

// Replaces the whole field, its kind and list flag included, and keeps its position. After an int
// field is replaced by a string one, GetInt returns its default.
void DataRecord::Set(DataField field)
{
    for (auto& f : fields)
        if (f.name == field.name) {
            f = std::move(field);
            return;
        }
    fields.push_back(std::move(field));
}

// The list flag is not consulted, here or in the other single-value getters: a list [true, false]
// reads as its first element, true, and an empty list gives the default.
bool DataRecord::GetBool(std::string_view n, bool def) const
{
    const DataField* f = fieldOf<bool>(*this, n, DataKind::Bool);
    return f && !f->bools.empty() ? static_cast<bool>(f->bools[0]) : def;
}
int DataRecord::GetInt(std::string_view n, int def) const
{
    const DataField* f = fieldOf<int>(*this, n, DataKind::Int);
    return f && !f->ints.empty() ? f->ints[0] : def;
}
// A Float field is tried first, then an Int one, so a stored int 3 reads as 3.0. Ints beyond 2^24
// may be rounded: 16777217 becomes 16777216.
float DataRecord::GetFloat(std::string_view n, float def) const
{
    if (const DataField* f = fieldOf<float>(*this, n, DataKind::Float); f && !f->floats.empty()) return f->floats[0];
    if (const DataField* f = fieldOf<int>(*this, n, DataKind::Int); f && !f->ints.empty()) return static_cast<float>(f->ints[0]);
    return def;
}
std::string DataRecord::GetString(std::string_view n, std::string def) const
{
    const DataField* f = fieldOf<std::string>(*this, n, DataKind::String);
    return f && !f->strings.empty() ? f->strings[0] : def;
}
Vector2 DataRecord::GetVector2(std::string_view n, Vector2 def) const
{
    const DataField* f = fieldOf<Vector2>(*this, n, DataKind::Vector2);
    return f && !f->vectors.empty() ? Vector2{f->vectors[0].x, f->vectors[0].y} : def;
}
// The kind must match exactly: a Vector4 or Color field is not cut down to three components but
// gives the default.
Vector3 DataRecord::GetVector3(std::string_view n, Vector3 def) const
{
    const DataField* f = fieldOf<Vector3>(*this, n, DataKind::Vector3);
    return f && !f->vectors.empty() ? Vector3{f->vectors[0].x, f->vectors[0].y, f->vectors[0].z} : def;
}
Vector4 DataRecord::GetVector4(std::string_view n, Vector4 def) const
{
    const DataField* f = fieldOf<Vector4>(*this, n, DataKind::Vector4);
    return f && !f->vectors.empty() ? f->vectors[0] : def;
}
// Colours are stored as Vector4 with r, g, b, a in x, y, z, w, and converted back here.
Color DataRecord::GetColor(std::string_view n, Color def) const
{
    const DataField* f = fieldOf<Color>(*this, n, DataKind::Color);
    return f && !f->vectors.empty() ? Color::FromVector4(f->vectors[0]) : def;
}
AnimationCurve DataRecord::GetCurve(std::string_view n) const
{
    const DataField* f = fieldOf<AnimationCurve>(*this, n, DataKind::Curve);
    return f && !f->curves.empty() ? f->curves[0] : AnimationCurve{};
}
// A single value comes back as a list of one, since the list flag is not looked at. The other list
// getters do the same.
std::vector<bool> DataRecord::GetBools(std::string_view n) const
{
    const DataField* f = fieldOf<bool>(*this, n, DataKind::Bool);
    return f ? f->bools : std::vector<bool>{};
}
std::vector<int> DataRecord::GetInts(std::string_view n) const
{
    const DataField* f = fieldOf<int>(*this, n, DataKind::Int);
    return f ? f->ints : std::vector<int>{};
}
// Unlike GetFloat this does not fall back to ints: an "int[]" field gives an empty list.
std::vector<float> DataRecord::GetFloats(std::string_view n) const
{
    const DataField* f = fieldOf<float>(*this, n, DataKind::Float);
    return f ? f->floats : std::vector<float>{};
}
std::vector<std::string> DataRecord::GetStrings(std::string_view n) const
{
    const DataField* f = fieldOf<std::string>(*this, n, DataKind::String);
    return f ? f->strings : std::vector<std::string>{};
}
std::vector<Vector2> DataRecord::GetVector2s(std::string_view n) const
{
    std::vector<Vector2> out;
    if (const DataField* f = fieldOf<Vector2>(*this, n, DataKind::Vector2))
        for (const Vector4& v : f->vectors) out.push_back({v.x, v.y});
    return out;
}
std::vector<Vector3> DataRecord::GetVector3s(std::string_view n) const
{
    std::vector<Vector3> out;
    if (const DataField* f = fieldOf<Vector3>(*this, n, DataKind::Vector3))
        for (const Vector4& v : f->vectors) out.push_back({v.x, v.y, v.z});
    return out;
}
std::vector<Vector4> DataRecord::GetVector4s(std::string_view n) const
{
    const DataField* f = fieldOf<Vector4>(*this, n, DataKind::Vector4);
    return f ? f->vectors : std::vector<Vector4>{};
}
std::vector<Color> DataRecord::GetColors(std::string_view n) const
{
    std::vector<Color> out;
    if (const DataField* f = fieldOf<Color>(*this, n, DataKind::Color))
        for (const Vector4& v : f->vectors) out.push_back(Color::FromVector4(v));
    return out;
}
std::vector<AnimationCurve> DataRecord::GetCurves(std::string_view n) const
{
    const DataField* f = fieldOf<AnimationCurve>(*this, n, DataKind::Curve);
    return f ? f->curves : std::vector<AnimationCurve>{};
}
std::vector<DataRecord> DataRecord::GetRecords(std::string_view n) const
{
    const DataField* f = fieldOf<DataRecord>(*this, n, DataKind::Record);
    return f ? f->records : std::vector<DataRecord>{};
}
// Points into this record instead of copying, so the result is valid only until the field is
// replaced or `fields` changes. For a list it is the first record.
const DataRecord* DataRecord::GetRecord(std::string_view n) const
{
    const DataField* f = fieldOf<DataRecord>(*this, n, DataKind::Record);
    return f && !f->records.empty() ? &f->records[0] : nullptr;
}

// Strict: one bad field refuses the whole record. Fields end up in name order, not file order,
// because nlohmann::json keeps object keys sorted.
bool DataRecord::FromJson(const nlohmann::json& fields, DataRecord& out, std::string& error, int depth)
{
    if (depth > kMaxDepth) {
        error = "records nest too deep";
        return false;
    }
    if (!fields.is_object()) {
        error = "the fields are an object of { \"type\", \"value\" } entries";
        return false;
    }
    DataRecord r;
    for (auto it = fields.begin(); it != fields.end(); ++it) {
        const auto& e = it.value();
        // Puts the field's name before the reason. Nested records add one prefix per level, as in:
        // field "info": expected field "iCount": expected a 32-bit whole number.
        auto fail = [&](const std::string& why) {
            error = "field \"" + it.key() + "\": " + why;
            return false;
        };
        if (!e.is_object() || !e.contains("type") || !e["type"].is_string() || !e.contains("value"))
            return fail("needs a \"type\" text and a \"value\"");
        std::string type = e["type"].get<std::string>();
        DataField f;
        f.name = it.key();
        // "string[]" is marked as a list and shortened to "string". A bare "[]" has no element
        // type, fails the length test and is refused below as unknown.
        f.list = type.size() > 2 && type.ends_with("[]");
        if (f.list) type.resize(type.size() - 2);
        bool known = false;
        for (const auto& k : kKinds)
            if (type == k.name) {
                f.kind = k.kind;
                known = true;
            }
        if (!known) return fail("unknown type \"" + e["type"].get<std::string>() + "\"");
        // Kept apart from `error`, because fail() builds the final message around it.
        std::string why;
        // An empty list is valid and leaves a field with its kind and list flag but no values.
        if (f.list) {
            if (!e["value"].is_array()) return fail("a list type needs a list value");
            for (size_t i = 0; i < e["value"].size(); ++i)
                if (!valueOf(e["value"][i], f, why, depth)) return fail("element " + std::to_string(i) + ": expected " + why);
        } else if (!valueOf(e["value"], f, why, depth)) {
            return fail("expected " + why);
        }
        r.fields.push_back(std::move(f));
    }
    out = std::move(r);
    return true;
}

// The object is keyed by field name, so if `fields` holds a name twice, the later one is written.
nlohmann::json DataRecord::ToJson() const
{
    nlohmann::json out = nlohmann::json::object();
    for (const DataField& f : fields) {
        nlohmann::json value;
        if (f.list) {
            value = nlohmann::json::array();
            for (size_t i = 0; i < f.size(); ++i) value.push_back(jsonAt(f, i));
        } else {
            // A single field writes only its first value, or null when it holds none.
            value = f.size() ? jsonAt(f, 0) : nlohmann::json();
        }
        out[f.name] = {{"type", std::string(kindName(f.kind)) + (f.list ? "[]" : "")}, {"value", value}};
    }
    return out;
}

// ---------------- DataAsset ----------------

DataAsset::DataAsset(std::string name, std::string typeName, DataRecord data)
    : Object(std::move(name)), m_typeName(std::move(typeName)), m_data(std::move(data))
{
}

// The name, type and record are set before the callback runs, so OnAfterDeserialize sees a filled
// asset. The core owns the result; callers must not delete the returned pointer.
DataAsset* DataAsset::Create(std::string name, std::string typeName, DataRecord data)
{
    std::unique_ptr<DataAsset> a = DataAssetTypes::Make(typeName);
    // An unregistered type still keeps its type name below, so ToJson writes the same "type" that
    // was read.
    if (!a) a = std::make_unique<DataAsset>();
    a->setName(std::move(name));
    a->m_typeName = std::move(typeName);
    a->m_data = std::move(data);
    // Taken before the move into Register, which leaves `a` empty.
    DataAsset* raw = a.get();
    EngineCore::get().Register(std::move(a));
    EngineCore::Safe([raw] { raw->OnAfterDeserialize(); });
    return raw;
}

// The record is passed by value, so the two assets share no fields. Members that a derived class
// added are not copied; its callback has to rebuild them from the record. hideFlags is set after
// Create, so the callback does not see it yet.
DataAsset* DataAsset::Copy() const
{
    DataAsset* copy = Create(name() + "(Clone)", m_typeName, m_data);
    copy->hideFlags = hideFlags;
    return copy;
}

std::string DataAsset::ToJson() const { return nlohmann::json{{"type", m_typeName}, {"fields", m_data.ToJson()}}.dump(2); }

// "type" must be a non-empty text, while a missing "fields" gives an empty record. Both outputs
// are written only after every check has passed.
bool DataAsset::Parse(std::string_view text, std::string& typeName, DataRecord& out, std::string& error)
{
    // The last argument turns parse exceptions off; malformed text gives a discarded value
    // instead, which is tested next.
    const nlohmann::json doc = nlohmann::json::parse(text.begin(), text.end(), nullptr, false);
    if (doc.is_discarded() || !doc.is_object()) {
        error = "a data asset is a JSON object";
        return false;
    }
    if (!doc.contains("type") || !doc["type"].is_string() || doc["type"].get<std::string>().empty()) {
        error = "a data asset needs a \"type\" text";
        return false;
    }
    DataRecord r;
    if (doc.contains("fields") && !DataRecord::FromJson(doc["fields"], r, error)) return false;
    typeName = doc["type"].get<std::string>();
    out = std::move(r);
    return true;
}

// ---------------- types ----------------

namespace {
// Must be held around each use of types(), which does no locking itself.
std::mutex g_typesMutex;
// Built on first use, so static initialisers in other source files can register types in whatever
// order they run. std::less<> lets find() take a string_view without building a string.
std::map<std::string, DataAssetTypes::Factory, std::less<>>& types()
{
    static std::map<std::string, DataAssetTypes::Factory, std::less<>> t;
    return t;
}
} // namespace

// Registering a name again replaces its factory; assets already made are not affected.
void DataAssetTypes::Register(std::string typeName, Factory factory)
{
    std::lock_guard lock(g_typesMutex);
    types()[std::move(typeName)] = std::move(factory);
}

bool DataAssetTypes::Has(std::string_view typeName)
{
    std::lock_guard lock(g_typesMutex);
    return types().find(typeName) != types().end();
}

// Returns null for an unregistered type. The factory is copied under the lock and called after its
// release: the mutex is not recursive, so a factory that itself used DataAssetTypes would
// otherwise deadlock.
std::unique_ptr<DataAsset> DataAssetTypes::Make(std::string_view typeName)
{
    Factory f;
    {
        std::lock_guard lock(g_typesMutex);
        auto it = types().find(typeName);
        if (it == types().end()) return nullptr;
        f = it->second;
    }
    return f();
}

} // namespace engine
