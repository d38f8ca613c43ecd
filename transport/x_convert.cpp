/*
 * Computes record layouts and converts records to and from little-endian bytes with C-like
 * padding. RecordLayout::finish() derives alignment, offsets and size from the field descriptions,
 * and it needs the layouts of nested records to be finished already. Writing appends to a growing
 * array and pads as it goes, while reading jumps to the stored offsets, so both must round
 * positions by the same rules. A failed write returns an error text with the bytes so far; a
 * failed read throws.
 */
#include "transport/x_convert.h"

#include "platform/engine/log.h"

#include <cxxabi.h>

#include <cstdlib>
#include <cstring>

namespace VelmoCommon {

namespace {

// Texts, records and unsupported kinds have no scalar width and give 0; fieldAlignment and
// fieldSize treat them in cases of their own.
int scalarSize(FieldKind kind)
{
    switch (kind) {
    case FieldKind::Int8:
    case FieldKind::UInt8: return 1;
    case FieldKind::Int16:
    case FieldKind::UInt16: return 2;
    case FieldKind::Int32:
    case FieldKind::UInt32:
    case FieldKind::Float32: return 4;
    case FieldKind::Int64:
    case FieldKind::UInt64: return 8;
    default: return 0;
    }
}

int fieldAlignment(const FieldDesc& f)
{
    switch (f.kind) {
    case FieldKind::Text: return 1;
    case FieldKind::Array: return scalarSize(f.elementKind);
    case FieldKind::Record:
    case FieldKind::RecordArray: return f.nested->Alignment();
    // 1 and not 0, because roundUp divides by the alignment.
    case FieldKind::Unsupported: return 1;
    default: return scalarSize(f.kind);
    }
}

// Bytes the field takes, without the padding before it. A nested Size() includes that record's
// trailing padding, so array elements stay aligned: two records of 8 bytes take 16.
int fieldSize(const FieldDesc& f)
{
    switch (f.kind) {
    case FieldKind::Text: return f.size;
    case FieldKind::Array: return f.size * scalarSize(f.elementKind);
    case FieldKind::Record: return f.nested->Size();
    case FieldKind::RecordArray: return f.size * f.nested->Size();
    case FieldKind::Unsupported: return 0;
    default: return scalarSize(f.kind);
    }
}

// Integer division drops the remainder: 5 with alignment 4 gives (5 + 3) / 4 * 4 = 8, while 8
// stays 8. The alignment must not be 0.
size_t roundUp(size_t value, size_t alignment) { return (value + alignment - 1) / alignment * alignment; }

// Padding is counted from the start of the current record, not of the whole output, because field
// offsets are relative to their own record.
void padTo(Bytes& out, size_t start, size_t alignment)
{
    const size_t used = out.size() - start;
    out.resize(start + roundUp(used, alignment), 0);
}

// Shifting makes the result independent of the host's byte order. Only the low size bytes go out,
// which is right for sign-extended values too: -2 in two bytes is FE FF.
void putLittleEndian(Bytes& out, uint64_t value, int size)
{
    for (int i = 0; i < size; ++i) out.push_back(static_cast<uint8_t>(value >> (8 * i)));
}

// Gives the bits to write, widened to 64. A float field yields its IEEE pattern, copied with
// memcpy because reading it through a cast pointer would be undefined.
uint64_t scalarBits(FieldKind kind, const FieldValue& value)
{
    if (kind == FieldKind::Float32) {
        const float f = detail::FromValue<float>(value);
        uint32_t bits;
        std::memcpy(&bits, &f, 4);
        return bits;
    }
    if (const auto* i = std::get_if<int64_t>(&value)) return static_cast<uint64_t>(*i);
    if (const auto* u = std::get_if<uint64_t>(&value)) return *u;
    // A float value for an integer field is converted as a number, not by its bits.
    if (const auto* f = std::get_if<float>(&value)) return static_cast<uint64_t>(detail::FromValue<int64_t>(*f));
    return 0;
}

uint64_t getLittleEndian(const uint8_t* p, int size)
{
    uint64_t v = 0;
    for (int i = 0; i < size; ++i) v |= static_cast<uint64_t>(p[i]) << (8 * i);
    return v;
}

FieldValue scalarValue(FieldKind kind, const uint8_t* p)
{
    const uint64_t bits = getLittleEndian(p, scalarSize(kind));
    switch (kind) {
    // The narrow cast restores the sign before widening: the byte 0xFF becomes -1, where the plain
    // bits would give 255. Unsigned kinds take the default branch and stay as they are.
    case FieldKind::Int8: return static_cast<int64_t>(static_cast<int8_t>(bits));
    case FieldKind::Int16: return static_cast<int64_t>(static_cast<int16_t>(bits));
    case FieldKind::Int32: return static_cast<int64_t>(static_cast<int32_t>(bits));
    case FieldKind::Int64: return static_cast<int64_t>(bits);
    case FieldKind::Float32: {
        const uint32_t b32 = static_cast<uint32_t>(bits);
        float f;
        std::memcpy(&f, &b32, 4);
        return f;
    }
    default: return bits;
    }
}

std::string unsupportedText(const RecordLayout& layout, const FieldDesc& f)
{
    return layout.Name() + "::" + f.name + " not support typeof " + f.typeName;
}

std::string lengthText(const RecordLayout& layout, const FieldDesc& f)
{
    return layout.Name() + "::" + f.name + " not match array length !";
}

// Writes one record at the end of out; a field that cannot be written ends the record there.
void writeRecord(const RecordLayout& layout, const void* record, Bytes& out, std::string& error)
{
    // Nested calls begin in the middle of out; their padding counts from here.
    const size_t start = out.size();
    void* mutableRecord = const_cast<void*>(record); // accessors hand out nested instances; nothing is changed
    for (const FieldDesc& f : layout.Fields()) {
        std::string failure;
        // Checked before this field adds padding or bytes, so a cut record ends right behind its
        // last good field. An array with a count of 0 passes, as it is written with defaults.
        if (f.kind == FieldKind::Unsupported) {
            failure = unsupportedText(layout, f);
        } else if ((f.kind == FieldKind::Array || f.kind == FieldKind::RecordArray) &&
                   f.access.count(record) != 0 && f.access.count(record) != static_cast<size_t>(f.size)) {
            failure = lengthText(layout, f);
        }
        if (!failure.empty()) {
            engine::Debug::Log(failure);
            // Nested calls share error, so the caller gets the earliest failure, while each one is
            // logged.
            if (error.empty()) error = failure;
            break;
        }
        padTo(out, start, static_cast<size_t>(fieldAlignment(f)));
        switch (f.kind) {
        case FieldKind::Text: {
            const std::string text = std::get<std::string>(f.access.get(record));
            // The cut counts bytes, so it can split a multi-byte UTF-8 character.
            const size_t n = std::min(text.size(), static_cast<size_t>(f.size));
            out.insert(out.end(), text.begin(), text.begin() + static_cast<std::ptrdiff_t>(n));
            out.resize(out.size() + (static_cast<size_t>(f.size) - n), 0);
            break;
        }
        case FieldKind::Array: {
            const int elementSize = scalarSize(f.elementKind);
            if (f.access.count(record) == 0) {
                out.resize(out.size() + static_cast<size_t>(f.size) * elementSize, 0);
            } else {
                for (int i = 0; i < f.size; ++i)
                    putLittleEndian(out, scalarBits(f.elementKind, f.access.getAt(record, i)), elementSize);
            }
            break;
        }
        // The padding above has already aligned the nested start. A failure inside ends only the
        // nested record; this loop goes on.
        case FieldKind::Record: writeRecord(*f.nested, f.access.nested(mutableRecord, 0), out, error); break;
        case FieldKind::RecordArray: {
            const bool absent = f.access.count(record) == 0;
            // One default instance serves all the places, since writing does not change it.
            std::shared_ptr<void> fallback = absent ? f.nested->CreateInstance() : nullptr;
            for (int i = 0; i < f.size; ++i) {
                padTo(out, start, static_cast<size_t>(f.nested->Alignment()));
                writeRecord(*f.nested, absent ? fallback.get() : f.access.nested(mutableRecord, i), out, error);
            }
            break;
        }
        default: putLittleEndian(out, scalarBits(f.kind, f.access.get(record)), scalarSize(f.kind)); break;
        }
    }
    // Runs for cut records too, so their length is still a multiple of the alignment.
    padTo(out, start, static_cast<size_t>(layout.Alignment()));
}

// Fills the record field by field, so a throw leaves the fields before it already set. Trailing
// padding of the outermost record is not required: an int64 and an int32 can be read from 12 bytes
// although the size is 16.
void readRecord(const RecordLayout& layout, void* record, std::span<const uint8_t> buffer, size_t base)
{
    for (const FieldDesc& f : layout.Fields()) {
        if (f.kind == FieldKind::Unsupported) throw MarshalError(unsupportedText(layout, f));
        if ((f.kind == FieldKind::Array || f.kind == FieldKind::RecordArray)) {
            const size_t held = f.access.count(record);
            // An absent array is first given its declared count; one that already holds another
            // count is an error, not resized.
            if (held == 0 && f.size > 0) {
                if (!f.access.resize(record, static_cast<size_t>(f.size))) throw MarshalError(lengthText(layout, f));
            } else if (held != static_cast<size_t>(f.size)) {
                throw MarshalError(lengthText(layout, f));
            }
        }
        const size_t at = base + static_cast<size_t>(f.offset);
        const size_t size = static_cast<size_t>(fieldSize(f));
        // Comparing the position first keeps the unsigned subtraction from wrapping. With 40
        // bytes, 4 bytes at 38 fail because only 2 remain.
        if (at > buffer.size() || buffer.size() - at < size)
            throw std::out_of_range(layout.Name() + "::" + f.name + " needs " + std::to_string(size) +
                                    " bytes at offset " + std::to_string(at) + " of a buffer of " +
                                    std::to_string(buffer.size()) + " bytes");
        const uint8_t* p = buffer.data() + at;
        switch (f.kind) {
        case FieldKind::Text: {
            std::string text = DecodeUtf8UntilNul(p, size);
            // An empty text leaves the value the record already had, such as a default.
            if (!text.empty()) f.access.set(record, std::move(text));
            break;
        }
        case FieldKind::Array: {
            const int elementSize = scalarSize(f.elementKind);
            for (int i = 0; i < f.size; ++i)
                f.access.setAt(record, static_cast<size_t>(i), scalarValue(f.elementKind, p + i * elementSize));
            break;
        }
        case FieldKind::Record: readRecord(*f.nested, f.access.nested(record, 0), buffer, at); break;
        case FieldKind::RecordArray:
            // Elements lie a full nested size apart, trailing padding included.
            for (int i = 0; i < f.size; ++i)
                readRecord(*f.nested, f.access.nested(record, static_cast<size_t>(i)), buffer,
                           at + static_cast<size_t>(i) * static_cast<size_t>(f.nested->Size()));
            break;
        default: f.access.set(record, scalarValue(f.kind, p)); break;
        }
    }
}

} // namespace

// Returns a pointer into the layout's own field list, so it must not outlive the layout. Of two
// equal names the first is found.
const FieldDesc* RecordLayout::FindField(std::string_view name) const
{
    for (const auto& f : m_fields)
        if (f.name == name) return &f;
    return nullptr;
}

// Sizes are checked before any offset is computed, since a negative one would corrupt the offsets
// behind it. A size of 0 is accepted.
void RecordLayout::finish()
{
    for (const FieldDesc& f : m_fields) {
        const bool sized = f.kind == FieldKind::Text || f.kind == FieldKind::Array || f.kind == FieldKind::RecordArray;
        if (sized && f.size < 0)
            throw std::logic_error(m_name + "::" + f.name + " needs a size (MyAttribute)");
    }
    m_alignment = XConvert::GetAlignSize(*this);
    size_t offset = 0;
    // For an int64 and a byte: offsets 0 and 8, data end 9, and the record size below becomes 16.
    for (FieldDesc& f : m_fields) {
        offset = roundUp(offset, static_cast<size_t>(fieldAlignment(f)));
        f.offset = static_cast<int>(offset);
        offset += static_cast<size_t>(fieldSize(f));
    }
    m_size = static_cast<int>(roundUp(offset, static_cast<size_t>(m_alignment)));
}

// Starts at 1 so that a record without fields still has a usable divisor. Otherwise the strictest
// field decides.
int XConvert::GetAlignSize(const RecordLayout& layout)
{
    int alignment = 1;
    for (const FieldDesc& f : layout.Fields()) alignment = std::max(alignment, std::min(fieldAlignment(f), 8));
    return alignment;
}

// Raw bytes are copied unchanged. For records, bytes and error can both be filled, so callers have
// to check the error before using the bytes.
MarshalResult XConvert::ToByte(const RecordRef& o)
{
    MarshalResult result;
    if (o.bytes()) {
        result.bytes = *o.bytes();
        return result;
    }
    if (!o.layout() || !o.record()) {
        result.error = "no record to convert";
        return result;
    }
    writeRecord(*o.layout(), o.record(), result.bytes, result.error);
    return result;
}

void XConvert::ReadInto(const RecordLayout& layout, void* record, std::span<const uint8_t> buffer, int offset)
{
    // Must come before the cast, which would turn -1 into a huge position; a record without fields
    // would even accept it, as only fields are checked against the buffer.
    if (offset < 0)
        throw std::out_of_range(layout.Name() + ": negative offset " + std::to_string(offset));
    readRecord(layout, record, buffer, static_cast<size_t>(offset));
}

namespace detail {
std::string DemangledName(const std::type_info& type)
{
    int status = 0;
    // The returned name is allocated with malloc, so it is copied into a string and released with
    // free, which also accepts the null of a failed call. The raw type name then serves as the
    // result.
    char* name = abi::__cxa_demangle(type.name(), nullptr, nullptr, &status);
    std::string result = (status == 0 && name) ? name : type.name();
    std::free(name);
    return result;
}
} // namespace detail

} // namespace VelmoCommon
