#include "transport/lua/bind_transport.h"

#include "platform/lua/bind_engine.h"
#include "platform/lua/live.h"
#include "transport/data_stream.h"

#include <memory>

namespace lua {
namespace {

// A reading stream over bytes it keeps alive (a Lua string or a byte array may go away meanwhile).
struct InputStream {
    std::shared_ptr<const Bytes> bytes;
    std::shared_ptr<Common::Util::DataInputStream> s;
    InputStream(std::shared_ptr<const Bytes> b, int offset)
        : bytes(std::move(b)), s(std::make_shared<Common::Util::DataInputStream>(std::span<const uint8_t>(*bytes), offset))
    {
    }
};

} // namespace

void BindTransport()
{
    static bool done = false;
    if (done) return;
    done = true;
    BindEngine();
    BindByteArray();
    using Common::Util::DataOutputStream;
    using I = InputStream;
    Class<I>("Common.Util.DataInputStream")
        .Factory([](const Bytes& bs, int offset) { return I(std::make_shared<const Bytes>(bs), offset); })
        .Factory([](const ByteArray& bs, int offset) { return I(bs.shared(), offset); })
        .Method("ReSeek", [](I& i, int o) { i.s->ReSeek(o); })
        .Method("ReadEmpty", [](I& i, int n) { i.s->ReadEmpty(n); })
        .Method("ReadByte", [](I& i) { return i.s->ReadByte(); })
        .Method("ReadSByte", [](I& i) { return i.s->ReadSByte(); })
        .Method("ReadShort", [](I& i) { return i.s->ReadShort(); })
        .Method("ReadUShort", [](I& i) { return i.s->ReadUShort(); })
        .Method("ReadInt", [](I& i) { return i.s->ReadInt(); })
        .Method("ReadUInt", [](I& i) { return i.s->ReadUInt(); })
        .Method("ReadLong", [](I& i) { return i.s->ReadLong(); })
        .Method("ReadULong", [](I& i) { return static_cast<int64_t>(i.s->ReadULong()); })
        .Method("ReadFloat", [](I& i) { return i.s->ReadFloat(); })
        .Method("ReadDouble", [](I& i) { return i.s->ReadDouble(); })
        .Method("ReadString", [](I& i, int len) { return i.s->ReadString(len); })
        .Property("Position", [](const I& i) { return i.s->Position(); })
        .Property("Length", [](const I& i) { return static_cast<int64_t>(i.s->Length()); });
    Class<DataOutputStream>("Common.Util.DataOutputStream")
        .Constructor<>()
        .Method("WriteByte", [](DataOutputStream& o, int v) { o.WriteByte(static_cast<uint8_t>(v)); })
        .Method("WriteSByte", [](DataOutputStream& o, int v) { o.WriteSByte(static_cast<int8_t>(v)); })
        .Method("WriteShort", [](DataOutputStream& o, int v) { o.WriteShort(static_cast<int16_t>(v)); })
        .Method("WriteUShort", [](DataOutputStream& o, int v) { o.WriteUShort(static_cast<uint16_t>(v)); })
        .Method("WriteInt", [](DataOutputStream& o, int64_t v) { o.WriteInt(static_cast<int32_t>(v)); })
        .Method("WriteUInt", [](DataOutputStream& o, int64_t v) { o.WriteUInt(static_cast<uint32_t>(v)); })
        .Method("WriteLong", &DataOutputStream::WriteLong)
        .Method("WriteULong", [](DataOutputStream& o, int64_t v) { o.WriteULong(static_cast<uint64_t>(v)); })
        .Method("WriteFloat", &DataOutputStream::WriteFloat)
        .Method("WriteDouble", &DataOutputStream::WriteDouble)
        .Method("WriteBytes", [](DataOutputStream& o, const Bytes& b) { o.WriteBytes(b); })
        .Method("WriteBytes", [](DataOutputStream& o, const ByteArray& b) { o.WriteBytes(b.bytes()); })
        .Method("WriteString", [](DataOutputStream& o, const std::string& s, int len) { o.WriteString(s, len); })
        .Method("WriteEmpty", &DataOutputStream::WriteEmpty)
        .Method("ToByteArray", &DataOutputStream::ToByteArray)
        .Property("Length", [](const DataOutputStream& o) { return static_cast<int64_t>(o.Length()); });
}

} // namespace lua
