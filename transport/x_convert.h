#pragma once
// The record marshaller: message records to little-endian bytes and back.
//
// A record type describes itself once, at run time, as a RecordLayout: its name, how to make a default
// instance, and its fields in declaration order, each with a name, a kind, the size N of a text or the
// element count of an array (MyAttribute), the nested layout of record fields, and an accessor pair. The
// same description drives writing, reading and the script binding. Declaring a record:
//
//   struct MsgHead {
//       int32_t iMsgType = 0;
//       std::string szName;
//       static const VelmoCommon::RecordLayout& Layout()
//       {
//           static const auto layout = VelmoCommon::DescribeRecord<MsgHead>("MsgHead")
//               .Field<&MsgHead::iMsgType>("iMsgType")
//               .Field<&MsgHead::szName>("szName", MyAttribute(32))
//               .Build();
//           return layout;
//       }
//   };
//
// C++ field types and their kinds: 8/16/32/64-bit integers (not bool or char), float, std::string (text,
// size required), std::vector or std::array of integers (array, count required), a record type with a
// Layout() (nested record), std::vector or std::array of records (array of records, count required).
// Any other type (double, bool, char, enums, float arrays...) is accepted in the description and fails
// when the record is written or read, as the marshaller's rules say. An empty std::vector stands for an
// absent array: written as N zero elements (N default records), given N elements when read.
#include "transport/bytes.h"

#include <array>
#include <cmath>
#include <concepts>
#include <cstdint>
#include <limits>
#include <memory>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <variant>
#include <vector>

// The byte size of a text field or the element count of an array field.
class MyAttribute {
public:
    explicit MyAttribute(int size)
        : m_iSize(size)
    {
    }
    int SizeConst() const { return m_iSize; }

private:
    int m_iSize;
};

namespace VelmoCommon {

enum class FieldKind : uint8_t {
    Int8, UInt8, Int16, UInt16, Int32, UInt32, Int64, UInt64, Float32,
    Text,        // N bytes of UTF-8
    Array,       // N integers of elementKind
    Record,      // a nested record
    RecordArray, // N nested records
    Unsupported, // a type the marshaller does not allow
};

// A field value as the accessors hand it over: signed integers as int64_t, unsigned ones as uint64_t,
// floats as float, texts as std::string.
using FieldValue = std::variant<std::monostate, int64_t, uint64_t, float, std::string>;

class RecordLayout;

// Access to one field of an instance. Only the members that fit the field's kind are set.
struct FieldAccess {
    // integer, float and text fields
    FieldValue (*get)(const void* record) = nullptr;
    void (*set)(void* record, const FieldValue& value) = nullptr;
    // arrays of integers and of records: the elements held (0 for an absent array) and a resize (false
    // when the array has a fixed other length)
    size_t (*count)(const void* record) = nullptr;
    bool (*resize)(void* record, size_t count) = nullptr;
    // arrays of integers: element i
    FieldValue (*getAt)(const void* record, size_t index) = nullptr;
    void (*setAt)(void* record, size_t index, const FieldValue& value) = nullptr;
    // nested records: the instance (index 0), or element i of an array of records
    void* (*nested)(void* record, size_t index) = nullptr;
};

struct FieldDesc {
    std::string name;
    FieldKind kind = FieldKind::Unsupported;
    FieldKind elementKind = FieldKind::Unsupported; // integer kind of an Array
    int size = 0;                                   // N of texts and arrays
    const RecordLayout* nested = nullptr;           // Record and RecordArray
    std::string typeName;                           // the C++ type, named in failure texts
    int offset = 0;                                 // place in the record
    FieldAccess access;
};

class RecordLayout {
public:
    RecordLayout() = default;

    const std::string& Name() const { return m_name; }
    const std::vector<FieldDesc>& Fields() const { return m_fields; }
    const FieldDesc* FindField(std::string_view name) const;
    // The largest field alignment (1 without fields) and the padded size.
    int Alignment() const { return m_alignment; }
    int Size() const { return m_size; }

    // A default instance, owned by the pointer.
    std::shared_ptr<void> CreateInstance() const { return std::shared_ptr<void>(m_create(), m_destroy); }

private:
    template <class T>
    friend class RecordLayoutBuilder;
    void finish();

    std::string m_name;
    std::vector<FieldDesc> m_fields;
    int m_alignment = 1;
    int m_size = 0;
    void* (*m_create)() = nullptr;
    void (*m_destroy)(void*) = nullptr;
};

template <class T>
concept LayoutRecord = requires {
    { T::Layout() } -> std::same_as<const RecordLayout&>;
};

// A record (layout and instance) or a byte array, as handed to ToByte and to the sends.
class RecordRef {
public:
    template <LayoutRecord T>
    RecordRef(const T& record)
        : m_layout(&T::Layout())
        , m_record(&record)
    {
    }
    RecordRef(const RecordLayout& layout, const void* record)
        : m_layout(&layout)
        , m_record(record)
    {
    }
    RecordRef(const Bytes& bytes)
        : m_bytes(&bytes)
    {
    }

    const RecordLayout* layout() const { return m_layout; }
    const void* record() const { return m_record; }
    const Bytes* bytes() const { return m_bytes; }

private:
    const RecordLayout* m_layout = nullptr;
    const void* m_record = nullptr;
    const Bytes* m_bytes = nullptr;
};

// The bytes of a record; `error` holds the failure text when a field could not be written, in which
// case the bytes end before that field and must not be used as a message.
struct MarshalResult {
    Bytes bytes;
    std::string error;
    bool ok() const { return error.empty(); }
};

// Raised by reading for a field of a type the marshaller does not allow and for an array of another
// length than its count. A buffer too short raises std::out_of_range.
class MarshalError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class XConvert {
public:
    [[nodiscard]] static MarshalResult ToByte(const RecordRef& o);
    // A byte array is its own bytes.
    static const Bytes& ToByte(const Bytes& bytes) { return bytes; }

    template <LayoutRecord M>
    static M ToObject(std::span<const uint8_t> buffer)
    {
        int offset = 0;
        return ToObject<M>(buffer, offset);
    }
    // Reads from unAlignOffset and advances it by the record's size.
    template <LayoutRecord M>
    static M ToObject(std::span<const uint8_t> buffer, int& unAlignOffset)
    {
        M record{};
        ReadInto(M::Layout(), &record, buffer, unAlignOffset);
        unAlignOffset += M::Layout().Size();
        return record;
    }
    // Fills `record` (an instance of layout's type) from buffer at offset.
    static void ReadInto(const RecordLayout& layout, void* record, std::span<const uint8_t> buffer, int offset);

private:
    friend class RecordLayout;
    static int GetAlignSize(const RecordLayout& layout);
};

namespace detail {

template <class U>
constexpr bool kIntegerField = std::is_integral_v<U> && !std::is_same_v<U, bool> && !std::is_same_v<U, char> &&
                               !std::is_same_v<U, wchar_t> && !std::is_same_v<U, char8_t> &&
                               !std::is_same_v<U, char16_t> && !std::is_same_v<U, char32_t>;

template <class U>
constexpr FieldKind IntegerKind()
{
    if constexpr (sizeof(U) == 1) return std::is_signed_v<U> ? FieldKind::Int8 : FieldKind::UInt8;
    else if constexpr (sizeof(U) == 2) return std::is_signed_v<U> ? FieldKind::Int16 : FieldKind::UInt16;
    else if constexpr (sizeof(U) == 4) return std::is_signed_v<U> ? FieldKind::Int32 : FieldKind::UInt32;
    else if constexpr (sizeof(U) == 8) return std::is_signed_v<U> ? FieldKind::Int64 : FieldKind::UInt64;
    else return FieldKind::Unsupported;
}

template <class U>
struct ArrayTraits {
    static constexpr bool isArray = false;
};
template <class E, class A>
struct ArrayTraits<std::vector<E, A>> {
    static constexpr bool isArray = true;
    static constexpr bool fixed = false;
    static constexpr size_t extent = 0;
    using Element = E;
};
template <class E, size_t K>
struct ArrayTraits<std::array<E, K>> {
    static constexpr bool isArray = true;
    static constexpr bool fixed = true;
    static constexpr size_t extent = K;
    using Element = E;
};

template <class M>
struct MemberTraits;
template <class C, class U>
struct MemberTraits<U C::*> {
    using Class = C;
    using Type = U;
};

std::string DemangledName(const std::type_info& type);

template <class U>
std::string TypeName()
{
    if constexpr (std::is_same_v<U, double>) return "double";
    else if constexpr (std::is_same_v<U, bool>) return "bool";
    else if constexpr (std::is_same_v<U, char>) return "char";
    else if constexpr (std::is_same_v<U, std::string>) return "string";
    else if constexpr (std::is_same_v<U, float>) return "float";
    else if constexpr (ArrayTraits<U>::isArray) return TypeName<typename ArrayTraits<U>::Element>() + "[]";
    else return DemangledName(typeid(U));
}

template <class U>
FieldValue ToValue(const U& v)
{
    if constexpr (std::is_same_v<U, std::string>) return v;
    else if constexpr (std::is_same_v<U, float>) return v;
    else if constexpr (std::is_signed_v<U>) return static_cast<int64_t>(v);
    else return static_cast<uint64_t>(v);
}

// Numbers convert like the scripts' numbers: integers wrap to the field's width, floats are truncated
// and saturated (NaN gives 0). A text goes only into a text field.
template <class U>
U FromValue(const FieldValue& value)
{
    if constexpr (std::is_same_v<U, std::string>) {
        if (std::holds_alternative<std::monostate>(value)) return {};
        if (const auto* s = std::get_if<std::string>(&value)) return *s;
        throw std::invalid_argument("a number cannot be stored in a text field");
    } else {
        if (std::holds_alternative<std::monostate>(value)) return U{};
        if (std::holds_alternative<std::string>(value))
            throw std::invalid_argument("a text cannot be stored in a number field");
        if (const auto* i = std::get_if<int64_t>(&value)) return static_cast<U>(*i);
        if (const auto* u = std::get_if<uint64_t>(&value)) return static_cast<U>(*u);
        const float f = std::get<float>(value);
        if constexpr (std::is_same_v<U, float>) {
            return f;
        } else {
            if (std::isnan(f)) return U{};
            if (f <= static_cast<float>(std::numeric_limits<U>::min())) return std::numeric_limits<U>::min();
            if (f >= static_cast<float>(std::numeric_limits<U>::max())) return std::numeric_limits<U>::max();
            return static_cast<U>(f);
        }
    }
}

} // namespace detail

// Builds the layout of record type T, field by field in declaration order.
template <class T>
class RecordLayoutBuilder {
public:
    explicit RecordLayoutBuilder(std::string name)
    {
        m_layout.m_name = std::move(name);
        m_layout.m_create = [] { return static_cast<void*>(new T()); };
        m_layout.m_destroy = [](void* p) { delete static_cast<T*>(p); };
    }

    template <auto Member>
    RecordLayoutBuilder& Field(std::string name)
    {
        add<Member>(std::move(name), -1);
        return *this;
    }
    template <auto Member>
    RecordLayoutBuilder& Field(std::string name, MyAttribute attribute)
    {
        add<Member>(std::move(name), attribute.SizeConst());
        return *this;
    }

    // A text or array field without a size, or a negative size, is a definition error
    // (std::logic_error).
    RecordLayout Build()
    {
        m_layout.finish();
        return std::move(m_layout);
    }

private:
    template <auto Member>
    void add(std::string name, int size)
    {
        using Traits = detail::MemberTraits<decltype(Member)>;
        using U = typename Traits::Type;
        static_assert(std::is_same_v<typename Traits::Class, T>, "the field must be a member of the record");

        FieldDesc f;
        f.name = std::move(name);
        f.size = size;
        f.typeName = detail::TypeName<U>();
        if constexpr (detail::kIntegerField<U> || std::is_same_v<U, float>) {
            if constexpr (std::is_same_v<U, float>) f.kind = FieldKind::Float32;
            else f.kind = detail::IntegerKind<U>();
            f.access.get = [](const void* r) { return detail::ToValue(static_cast<const T*>(r)->*Member); };
            f.access.set = [](void* r, const FieldValue& v) { static_cast<T*>(r)->*Member = detail::FromValue<U>(v); };
        } else if constexpr (std::is_same_v<U, std::string>) {
            f.kind = FieldKind::Text;
            f.access.get = [](const void* r) { return detail::ToValue(static_cast<const T*>(r)->*Member); };
            f.access.set = [](void* r, const FieldValue& v) { static_cast<T*>(r)->*Member = detail::FromValue<U>(v); };
        } else if constexpr (LayoutRecord<U>) {
            f.kind = FieldKind::Record;
            f.nested = &U::Layout();
            f.access.nested = [](void* r, size_t) -> void* { return &(static_cast<T*>(r)->*Member); };
        } else if constexpr (detail::ArrayTraits<U>::isArray) {
            using A = detail::ArrayTraits<U>;
            using E = typename A::Element;
            constexpr bool integers = detail::kIntegerField<E>;
            constexpr bool records = LayoutRecord<E>;
            if constexpr (integers || records) {
                if constexpr (integers) {
                    f.kind = FieldKind::Array;
                    f.elementKind = detail::IntegerKind<E>();
                    f.access.getAt = [](const void* r, size_t i) {
                        return detail::ToValue((static_cast<const T*>(r)->*Member)[i]);
                    };
                    f.access.setAt = [](void* r, size_t i, const FieldValue& v) {
                        (static_cast<T*>(r)->*Member)[i] = detail::FromValue<E>(v);
                    };
                } else {
                    f.kind = FieldKind::RecordArray;
                    f.nested = &E::Layout();
                    f.access.nested = [](void* r, size_t i) -> void* { return &(static_cast<T*>(r)->*Member)[i]; };
                }
                f.access.count = [](const void* r) { return (static_cast<const T*>(r)->*Member).size(); };
                if constexpr (A::fixed) {
                    f.access.resize = [](void*, size_t n) { return n == A::extent; };
                    if (size >= 0 && static_cast<size_t>(size) != A::extent)
                        throw std::logic_error(m_layout.m_name + "::" + f.name + " holds " +
                                               std::to_string(A::extent) + " elements, declared " +
                                               std::to_string(size));
                } else {
                    f.access.resize = [](void* r, size_t n) {
                        (static_cast<T*>(r)->*Member).resize(n);
                        return true;
                    };
                }
            } else {
                f.kind = FieldKind::Unsupported;
            }
        } else {
            f.kind = FieldKind::Unsupported;
        }
        m_layout.m_fields.push_back(std::move(f));
    }

    RecordLayout m_layout;
};

template <class T>
RecordLayoutBuilder<T> DescribeRecord(std::string name)
{
    return RecordLayoutBuilder<T>(std::move(name));
}

} // namespace VelmoCommon
