#pragma once
// The stored form of the fishing data assets (".asset" files): a type name and named, typed fields in
// order, little-endian.
//
//   "FGDA" u8 version(1)  u16 typeLength type  u16 fieldCount  field*
//   field: u8 nameLength name  u8 kind  payload
//     u8 / u16 / i32 / f32 / vec3 lists: u32 count, then count elements (vec3: three f32)
//     text list: u32 count, then per text u32 length and its UTF-8 bytes
//     curve: u8 preWrapMode, u8 postWrapMode, u32 keyCount, then per key time, value, inTangent,
//            outTangent (f32), weightedMode (i32), inWeight, outWeight (f32)
//
// A scalar field is a list of one element. Reading checks every length against the bytes that are left
// and refuses trailing bytes, so a torn or hostile file gives an error, never a read past its end.
#include "platform/engine/math/curve.h"
#include "platform/engine/math/vector.h"

#include <cstdint>
#include <initializer_list>
#include <span>
#include <string>
#include <utility>
#include <variant>
#include <vector>

namespace FishingGame::DataFile {

enum class Kind : uint8_t { U8 = 1, U16 = 2, I32 = 3, F32 = 4, Text = 5, Vec3 = 6, Curve = 7 };
const char* KindName(Kind kind);

using Value = std::variant<std::vector<uint8_t>, std::vector<uint16_t>, std::vector<int32_t>, std::vector<float>,
                           std::vector<std::string>, std::vector<engine::Vector3>, engine::AnimationCurve>;
Kind KindOf(const Value& value);

struct Field {
    std::string name;
    Value value;
};

struct File {
    std::string type; // the asset class, e.g. "FishingGame.TollGate.Data.FG_FishTrackData"
    std::vector<Field> fields;

    const Field* Find(const std::string& name) const;
    template <class T>
    void Add(std::string name, T value)
    {
        fields.push_back(Field{std::move(name), Value(std::move(value))});
    }
};

constexpr uint8_t kVersion = 1;
constexpr size_t kMaxFields = 64;

std::vector<uint8_t> Encode(const File& file);
// False with a reason when the bytes are not a well-formed file.
bool Decode(std::span<const uint8_t> bytes, File& file, std::string& error);
// Whether the bytes start like a data-asset file.
bool LooksLikeFile(std::span<const uint8_t> bytes);

// Checks a decoded file against the fields its type has: every field must be one of them, of its kind.
// Missing fields read as empty.
bool CheckFields(const File& file, std::initializer_list<std::pair<const char*, Kind>> known, std::string& error);

// The field's elements, or nothing when the field is absent (CheckFields has checked the kind).
template <class T>
const T* Get(const File& file, const std::string& name)
{
    const Field* f = file.Find(name);
    return f ? std::get_if<T>(&f->value) : nullptr;
}

} // namespace FishingGame::DataFile
