#pragma once
// Data assets: records of typed fields (numbers, texts, vectors, colours, curves, nested records, and
// lists of each) stored as JSON ".asset" files:
//
//   { "type": "FG_TransformData",
//     "fields": { "listNames":  { "type": "string[]",  "value": ["a", "b"] },
//                 "listScales": { "type": "Vector3[]", "value": [[1, 1, 1], [2, 2, 2]] },
//                 "fDuration":  { "type": "float",     "value": 1.5 },
//                 "curveScale": { "type": "curve",     "value": { "keys": [ { "time": 0, "value": 1 } ] } },
//                 "info":       { "type": "record",    "value": { "iCount": { "type": "int", "value": 3 } } } } }
//
// Types: bool, int, float, string, Vector2, Vector3, Vector4, Color, curve, record; "[]" makes a list.
// A curve is { "keys": [ { "time", "value", "inTangent", "outTangent" } ], "preWrapMode", "postWrapMode" }
// (wrap modes by name: "Clamp", "Loop", "PingPong", "ClampForever").
//
// Loading by kind: a C++ class registered for the "type" (DataAssetTypes) is made for the asset and
// hears OnAfterDeserialize once its record is filled; other types give a plain DataAsset.
#include "platform/engine/content/serialization.h"
#include "platform/engine/math/math.h"
#include "platform/engine/object.h"

#include <nlohmann/json_fwd.hpp>

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class DataKind : int { Bool, Int, Float, String, Vector2, Vector3, Vector4, Color, Curve, Record };

struct DataRecord;

// One field: its kind, whether it is a list, and its values (a single value is a list of one).
struct DataField {
    std::string name;
    DataKind kind = DataKind::Int;
    bool list = false;
    std::vector<bool> bools;
    std::vector<int> ints;
    std::vector<float> floats;
    std::vector<std::string> strings;
    std::vector<Vector4> vectors; // Vector2/3/4 and colours (r, g, b, a)
    std::vector<AnimationCurve> curves;
    std::vector<DataRecord> records;

    size_t size() const;
};

struct DataRecord {
    std::vector<DataField> fields;

    const DataField* Find(std::string_view name) const;
    bool Has(std::string_view name) const { return Find(name) != nullptr; }

    // Single values: the default when absent or of another kind.
    bool GetBool(std::string_view name, bool def = false) const;
    int GetInt(std::string_view name, int def = 0) const;
    float GetFloat(std::string_view name, float def = 0.0f) const; // ints read as floats
    std::string GetString(std::string_view name, std::string def = {}) const;
    Vector2 GetVector2(std::string_view name, Vector2 def = {}) const;
    Vector3 GetVector3(std::string_view name, Vector3 def = {}) const;
    Vector4 GetVector4(std::string_view name, Vector4 def = {}) const;
    Color GetColor(std::string_view name, Color def = Color::white()) const;
    AnimationCurve GetCurve(std::string_view name) const;
    // Lists: empty when absent or of another kind.
    std::vector<bool> GetBools(std::string_view name) const;
    std::vector<int> GetInts(std::string_view name) const;
    std::vector<float> GetFloats(std::string_view name) const;
    std::vector<std::string> GetStrings(std::string_view name) const;
    std::vector<Vector2> GetVector2s(std::string_view name) const;
    std::vector<Vector3> GetVector3s(std::string_view name) const;
    std::vector<Vector4> GetVector4s(std::string_view name) const;
    std::vector<Color> GetColors(std::string_view name) const;
    std::vector<AnimationCurve> GetCurves(std::string_view name) const;
    std::vector<DataRecord> GetRecords(std::string_view name) const;
    const DataRecord* GetRecord(std::string_view name) const;

    // Setters replace a field of that name (or add it at the end).
    void Set(DataField field);

    // The JSON "fields" object; false with a reason when malformed. Nesting is limited to 32 records.
    static bool FromJson(const nlohmann::json& fields, DataRecord& out, std::string& error, int depth = 0);
    nlohmann::json ToJson() const;
};

class DataAsset : public Object, public ISerializationCallbackReceiver {
public:
    DataAsset() = default;
    DataAsset(std::string name, std::string typeName, DataRecord data);
    ~DataAsset() override = default;

    const std::string& typeName() const { return m_typeName; }
    const DataRecord& data() const { return m_data; }
    DataRecord& data() { return m_data; }

    // A new engine-owned asset of the same class with a copy of the record, named "<name>(Clone)"; the
    // copy hears OnAfterDeserialize too.
    DataAsset* Copy() const;

    // The whole asset as the stored JSON.
    std::string ToJson() const;
    // Reads the stored JSON; false with a reason when malformed.
    static bool Parse(std::string_view text, std::string& typeName, DataRecord& out, std::string& error);

    // Makes the asset of its type (a registered class, else DataAsset), engine-owned, and runs its
    // after-load callback.
    static DataAsset* Create(std::string name, std::string typeName, DataRecord data);

private:
    friend class DataAssetTypes;
    std::string m_typeName;
    DataRecord m_data;
};

// C++ classes for data-asset types. A class derives from DataAsset, reads data() in OnAfterDeserialize.
class DataAssetTypes {
public:
    using Factory = std::function<std::unique_ptr<DataAsset>()>;
    static void Register(std::string typeName, Factory factory);
    template <class T>
    static void Register(std::string typeName)
    {
        Register(std::move(typeName), [] { return std::make_unique<T>(); });
    }
    static bool Has(std::string_view typeName);
    static std::unique_ptr<DataAsset> Make(std::string_view typeName);
};

} // namespace engine
