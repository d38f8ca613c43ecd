/*
 * Converts data assets between a File in memory and its little-endian bytes. Encode and Decode are
 * mirror images: a change to the order or width of a value in one must be made in the other, with
 * a new kVersion if stored files are affected. Decode checks the header, then reads field by field
 * through readField, where Reader::need must approve a byte count before anything is taken.
 * CheckFields is a separate later step that compares the decoded fields with those a type knows.
 */
#include "fishing/data/asset_file.h"

#include <cmath>
#include <cstring>
#include <set>

namespace FishingGame::DataFile {
namespace {

// Four separate characters without a terminating zero, so the array is exactly the four bytes
// stored.
constexpr char kMagic[4] = {'F', 'G', 'D', 'A'};
constexpr size_t kMaxTypeLength = 256;
// One stored key is seven 4-byte values: time, value, two tangents, weightedMode and two weights.
constexpr size_t kKeyBytes = 28;

class Writer {
public:
    void u8(uint8_t v) { out.push_back(v); }
    void u16(uint16_t v)
    {
        out.push_back(static_cast<uint8_t>(v));
        out.push_back(static_cast<uint8_t>(v >> 8));
    }
    void u32(uint32_t v)
    {
        // Lowest byte first by shifting, so the result does not depend on the machine's byte
        // order: 0x01020304 is stored as 04 03 02 01.
        for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(v >> (8 * i)));
    }
    void f32(float v)
    {
        // Copies the bit pattern rather than converting the number, so 1.0f goes out as
        // 0x3F800000.
        uint32_t bits;
        std::memcpy(&bits, &v, 4);
        u32(bits);
    }
    void bytes(const std::string& s) { out.insert(out.end(), s.begin(), s.end()); }
    std::vector<uint8_t> out;
};

// A cursor over bytes it does not own; the data must outlive it. The reading methods do no checks
// of their own, so each read has to be covered by an earlier successful need.
class Reader {
public:
    explicit Reader(std::span<const uint8_t> b)
        : data(b)
    {
    }
    size_t left() const { return data.size() - pos; }
    bool need(size_t n, std::string& error, const std::string& what)
    {
        // Comparing with what is left, rather than adding n to pos, cannot overflow for a large n.
        // It relies on pos never passing the size, which holds while reads stay within what need
        // approved.
        if (n <= left()) return true;
        error = what + " runs past the end of the data (" + std::to_string(n) + " bytes needed, " + std::to_string(left()) + " left)";
        return false;
    }
    uint8_t u8() { return data[pos++]; }
    uint16_t u16()
    {
        // The bytes 34 12 give 0x1234.
        const uint16_t v = static_cast<uint16_t>(data[pos] | (data[pos + 1] << 8));
        pos += 2;
        return v;
    }
    uint32_t u32()
    {
        uint32_t v = 0;
        for (int i = 0; i < 4; ++i) v |= static_cast<uint32_t>(data[pos + static_cast<size_t>(i)]) << (8 * i);
        pos += 4;
        return v;
    }
    float f32()
    {
        const uint32_t bits = u32();
        float v;
        std::memcpy(&v, &bits, 4);
        return v;
    }
    std::string text(size_t n)
    {
        std::string s(reinterpret_cast<const char*>(data.data() + pos), n);
        pos += n;
        return s;
    }
    std::span<const uint8_t> data;
    size_t pos = 0;
};

// Reads a count and that many fixed-size elements. The read callback must consume exactly
// elementSize bytes, since the single check before the loop covers all of them.
template <class T, class Read>
bool readList(Reader& r, size_t elementSize, Value& value, const std::string& what, std::string& error, Read read)
{
    if (!r.need(4, error, what + " count")) return false;
    const uint32_t count = r.u32();
    // Checked before reserve, so a false count cannot trigger a huge allocation: a count of
    // 1000000 four-byte elements with 10 bytes left fails here.
    if (!r.need(static_cast<size_t>(count) * elementSize, error, what)) return false;
    std::vector<T> items;
    items.reserve(count);
    for (uint32_t i = 0; i < count; ++i) items.push_back(read());
    value = std::move(items);
    return true;
}

// Reads the name, the kind byte and the payload. On failure the field may be half filled; Decode
// then returns without adding it.
bool readField(Reader& r, Field& field, std::string& error)
{
    if (!r.need(1, error, "a field name")) return false;
    const size_t nameLength = r.u8();
    if (nameLength == 0) {
        error = "a field has an empty name";
        return false;
    }
    // The extra byte is the kind that follows the name, so reading it below needs no check.
    if (!r.need(nameLength + 1, error, "a field name")) return false;
    field.name = r.text(nameLength);
    const std::string what = "field \"" + field.name + "\"";
    const uint8_t kind = r.u8();
    // Kind has a fixed underlying type, so any byte may be cast to it; one that matches no case
    // falls through to the error at the end.
    switch (static_cast<Kind>(kind)) {
    case Kind::U8: return readList<uint8_t>(r, 1, field.value, what, error, [&] { return r.u8(); });
    case Kind::U16: return readList<uint16_t>(r, 2, field.value, what, error, [&] { return r.u16(); });
    case Kind::I32: return readList<int32_t>(r, 4, field.value, what, error, [&] { return static_cast<int32_t>(r.u32()); });
    case Kind::F32: return readList<float>(r, 4, field.value, what, error, [&] { return r.f32(); });
    case Kind::Vec3:
        return readList<engine::Vector3>(r, 12, field.value, what, error, [&] {
            engine::Vector3 v;
            v.x = r.f32();
            v.y = r.f32();
            v.z = r.f32();
            return v;
        });
    case Kind::Text: {
        if (!r.need(4, error, what + " count")) return false;
        const uint32_t count = r.u32();
        // Every text takes at least its 4-byte length.
        if (!r.need(static_cast<size_t>(count) * 4, error, what)) return false;
        std::vector<std::string> texts;
        texts.reserve(count);
        for (uint32_t i = 0; i < count; ++i) {
            // The check on the count proved only the minimum, 12 bytes for three texts, so each
            // length and each body is checked again as it is reached.
            if (!r.need(4, error, what + " text length")) return false;
            const uint32_t n = r.u32();
            if (!r.need(n, error, what + " text")) return false;
            texts.push_back(r.text(n));
        }
        field.value = std::move(texts);
        return true;
    }
    case Kind::Curve: {
        // Two wrap mode bytes and the 4-byte key count.
        if (!r.need(6, error, what + " header")) return false;
        engine::AnimationCurve curve;
        curve.preWrapMode = static_cast<engine::WrapMode>(r.u8());
        curve.postWrapMode = static_cast<engine::WrapMode>(r.u8());
        const uint32_t count = r.u32();
        if (!r.need(static_cast<size_t>(count) * kKeyBytes, error, what + " keys")) return false;
        std::vector<engine::Keyframe> keys(count);
        for (auto& k : keys) {
            k.time = r.f32();
            k.value = r.f32();
            k.inTangent = r.f32();
            k.outTangent = r.f32();
            k.weightedMode = static_cast<int32_t>(r.u32());
            k.inWeight = r.f32();
            k.outWeight = r.f32();
            // An infinite or NaN time refuses the file before the keys reach the curve.
            if (!std::isfinite(k.time)) {
                error = what + " has a key whose time is not a finite number";
                return false;
            }
        }
        curve.setKeys(keys);
        field.value = std::move(curve);
        return true;
    }
    }
    error = what + " has the unknown kind " + std::to_string(kind);
    return false;
}

template <class T, class Write>
void writeList(Writer& w, const std::vector<T>& items, Write write)
{
    w.u32(static_cast<uint32_t>(items.size()));
    for (const T& v : items) write(v);
}

} // namespace

const char* KindName(Kind kind)
{
    switch (kind) {
    case Kind::U8: return "byte list";
    case Kind::U16: return "ushort list";
    case Kind::I32: return "int list";
    case Kind::F32: return "float list";
    case Kind::Text: return "text list";
    case Kind::Vec3: return "vector list";
    case Kind::Curve: return "curve";
    }
    return "unknown";
}

Kind KindOf(const Value& value)
{
    // Indexed by the variant's position, so the order must follow the alternatives of Value: index
    // 0 is the byte list, whose Kind is 1. Reordering either side alone would store payloads under
    // the wrong kind.
    static constexpr Kind kinds[] = {Kind::U8, Kind::U16, Kind::I32, Kind::F32, Kind::Text, Kind::Vec3, Kind::Curve};
    return kinds[value.index()];
}

// A linear search that returns the first match. The pointer goes stale when fields grows or is
// replaced.
const Field* File::Find(const std::string& name) const
{
    for (const Field& f : fields)
        if (f.name == name) return &f;
    return nullptr;
}

// Writes the fields in their given order. A type "A" without fields takes 10 bytes: 4 of magic, 1
// version, 2 length, 1 name and 2 field count.
std::vector<uint8_t> Encode(const File& file)
{
    Writer w;
    for (char c : kMagic) w.u8(static_cast<uint8_t>(c));
    w.u8(kVersion);
    w.u16(static_cast<uint16_t>(file.type.size()));
    w.bytes(file.type);
    w.u16(static_cast<uint16_t>(file.fields.size()));
    for (const Field& f : file.fields) {
        w.u8(static_cast<uint8_t>(f.name.size()));
        w.bytes(f.name);
        w.u8(static_cast<uint8_t>(KindOf(f.value)));
        // The lambda is compiled once per alternative and picks its branch by type. The last
        // branch takes whatever is left, which is the curve, so a new list type needs its own
        // branch before it.
        std::visit(
            [&](const auto& v) {
                using T = std::decay_t<decltype(v)>;
                if constexpr (std::is_same_v<T, std::vector<uint8_t>>) writeList(w, v, [&](uint8_t x) { w.u8(x); });
                else if constexpr (std::is_same_v<T, std::vector<uint16_t>>) writeList(w, v, [&](uint16_t x) { w.u16(x); });
                else if constexpr (std::is_same_v<T, std::vector<int32_t>>) writeList(w, v, [&](int32_t x) { w.u32(static_cast<uint32_t>(x)); });
                else if constexpr (std::is_same_v<T, std::vector<float>>) writeList(w, v, [&](float x) { w.f32(x); });
                else if constexpr (std::is_same_v<T, std::vector<engine::Vector3>>)
                    writeList(w, v, [&](const engine::Vector3& x) {
                        w.f32(x.x);
                        w.f32(x.y);
                        w.f32(x.z);
                    });
                else if constexpr (std::is_same_v<T, std::vector<std::string>>)
                    writeList(w, v, [&](const std::string& s) {
                        w.u32(static_cast<uint32_t>(s.size()));
                        w.bytes(s);
                    });
                else {
                    w.u8(static_cast<uint8_t>(v.preWrapMode));
                    w.u8(static_cast<uint8_t>(v.postWrapMode));
                    writeList(w, v.keys(), [&](const engine::Keyframe& k) {
                        w.f32(k.time);
                        w.f32(k.value);
                        w.f32(k.inTangent);
                        w.f32(k.outTangent);
                        w.u32(static_cast<uint32_t>(k.weightedMode));
                        w.f32(k.inWeight);
                        w.f32(k.outWeight);
                    });
                }
            },
            f.value);
    }
    // The result is a member of w, not a local variable, so without the move it would be copied.
    return std::move(w.out);
}

bool LooksLikeFile(std::span<const uint8_t> bytes)
{
    return bytes.size() >= 4 && std::memcmp(bytes.data(), kMagic, 4) == 0;
}

// Clears file first and fills it as reading proceeds, so after a false return it may hold the type
// and some fields and should not be used.
bool Decode(std::span<const uint8_t> bytes, File& file, std::string& error)
{
    file = File{};
    if (!LooksLikeFile(bytes)) {
        error = "not a data asset (no \"FGDA\" header)";
        return false;
    }
    Reader r(bytes);
    // Skips the magic that LooksLikeFile has just matched.
    r.pos = 4;
    if (!r.need(1, error, "the version")) return false;
    if (const uint8_t version = r.u8(); version != kVersion) {
        error = "data asset version " + std::to_string(version) + " is not supported";
        return false;
    }
    if (!r.need(2, error, "the type name")) return false;
    const size_t typeLength = r.u16();
    if (typeLength == 0 || typeLength > kMaxTypeLength) {
        error = "the type name length " + std::to_string(typeLength) + " is outside 1.." + std::to_string(kMaxTypeLength);
        return false;
    }
    if (!r.need(typeLength, error, "the type name")) return false;
    file.type = r.text(typeLength);
    if (!r.need(2, error, "the field count")) return false;
    const size_t fieldCount = r.u16();
    if (fieldCount > kMaxFields) {
        error = "the field count " + std::to_string(fieldCount) + " is above " + std::to_string(kMaxFields);
        return false;
    }
    std::set<std::string> seen;
    for (size_t i = 0; i < fieldCount; ++i) {
        Field field;
        if (!readField(r, field, error)) return false;
        // Names must be unique because Find returns only the first match, which would hide a
        // second field.
        if (!seen.insert(field.name).second) {
            error = "field \"" + field.name + "\" appears twice";
            return false;
        }
        file.fields.push_back(std::move(field));
    }
    if (r.left() != 0) {
        error = std::to_string(r.left()) + " bytes follow the last field";
        return false;
    }
    return true;
}

// Stops at the first field that is unknown or of the wrong kind. The loop runs over the file's
// fields, not the known ones, so an absent field passes and Get later returns null for it.
bool CheckFields(const File& file, std::initializer_list<std::pair<const char*, Kind>> known, std::string& error)
{
    for (const Field& f : file.fields) {
        bool found = false;
        for (const auto& [name, kind] : known) {
            if (f.name != name) continue;
            found = true;
            if (KindOf(f.value) != kind) {
                error = file.type + ": field \"" + f.name + "\" must be a " + KindName(kind) + ", not a " + KindName(KindOf(f.value));
                return false;
            }
        }
        if (!found) {
            error = file.type + " has no field \"" + f.name + "\"";
            return false;
        }
    }
    return true;
}

} // namespace FishingGame::DataFile
