/*
 * Stamps the message type, and for most heads a version, onto the front of a byte buffer and reads
 * the type back. Each codec supplies a record layout and a small lambda for the fields it owns;
 * the shared templates do the length check, the conversion through XConvert and the copy back. The
 * caller must have reserved room for the head before Pack, because the buffer is never grown.
 */
#include "shell/game/game_msg_pack.h"

#include <algorithm>
#include <stdexcept>
#include <string>

namespace GameBase {

using VelmoCommon::DescribeRecord;
using VelmoCommon::RecordLayout;
using VelmoCommon::XConvert;

namespace {

void requireHead(const Bytes& data, int headSize, const char* codec)
{
    if (data.size() < static_cast<size_t>(headSize))
        throw std::length_error(std::string(codec) + ": a message of " + std::to_string(data.size()) +
                                " bytes is shorter than its " + std::to_string(headSize) + "-byte head");
}

// The head found at the start of data (which holds at least the head).
template <class Head>
Head readHead(const Bytes& data)
{
    return XConvert::ToObject<Head>(std::span<const uint8_t>(data.data(), data.size()));
}

// Reads the head at the start of data, lets `set` change its fields and writes it back over the first
// bytes; the other head fields keep what was there.
template <class Head, class F>
void packHead(Bytes& data, int headSize, const char* codec, F&& set)
{
    requireHead(data, headSize, codec);
    Head head = readHead<Head>(data);
    set(head);
    const VelmoCommon::MarshalResult r = XConvert::ToByte(head);
    // Only headSize bytes were checked above, so a layout must not convert to more than that, or
    // this copy could run past the end of data. Change a head's fields, its Layout and its
    // kHeadSize together.
    std::copy(r.bytes.begin(), r.bytes.end(), data.begin());
}

// The type `get` reads from the head; 0 for data shorter than the head.
template <class Head, class F>
int unpackType(const Bytes& data, int headSize, F&& get)
{
    // A head that really holds type 0 gives the same result, so a caller that must tell the two
    // apart has to check the length itself, as GameSocket::DeliverMsg does.
    if (data.size() < static_cast<size_t>(headSize)) return 0;
    return static_cast<int>(get(readHead<Head>(data)));
}

} // namespace

const RecordLayout& GameMsgPack::MsgHead::Layout()
{
    // Built on the first call and shared by all later ones. The fields stand in wire order.
    static const auto layout = DescribeRecord<MsgHead>("MsgHead")
                                   .Field<&MsgHead::iMsgType>("iMsgType")
                                   .Field<&MsgHead::iSocketIndex>("iSocketIndex")
                                   .Field<&MsgHead::iVersion>("iVersion")
                                   .Build();
    return layout;
}

void GameMsgPack::Pack(Bytes& pData, int iMsgType)
{
    packHead<MsgHead>(pData, kHeadSize, "GameMsgPack", [&](MsgHead& h) {
        h.iMsgType = iMsgType;
        h.iVersion = MESSAGE_VERSION;
    });
}

int GameMsgPack::UnPack(const Bytes& pData)
{
    return unpackType<MsgHead>(pData, kHeadSize, [](const MsgHead& h) { return h.iMsgType; });
}

const RecordLayout& SMGameMsgPack::MsgHead::Layout()
{
    // Four 4-byte fields, two single bytes and the 2-byte usEmpty put iFlag at offset 20, which
    // makes 24 bytes with no gaps.
    static const auto layout = DescribeRecord<MsgHead>("MsgHead")
                                   .Field<&MsgHead::iMsgType>("iMsgType")
                                   .Field<&MsgHead::iSocketIndex>("iSocketIndex")
                                   .Field<&MsgHead::iVersion>("iVersion")
                                   .Field<&MsgHead::iFlagID>("iFlagID")
                                   .Field<&MsgHead::cMsgFromType>("cMsgFromType")
                                   .Field<&MsgHead::cFlag>("cFlag")
                                   .Field<&MsgHead::usEmpty>("usEmpty")
                                   .Field<&MsgHead::iFlag>("iFlag")
                                   .Build();
    return layout;
}

void SMGameMsgPack::Pack(Bytes& pData, int iMsgType)
{
    packHead<MsgHead>(pData, kHeadSize, "SMGameMsgPack", [&](MsgHead& h) {
        // The field is unsigned, so -1 travels as 4294967295; the cast in unpackType turns it back
        // into -1.
        h.iMsgType = static_cast<uint32_t>(iMsgType);
        h.iVersion = MESSAGE_VERSION;
    });
}

int SMGameMsgPack::UnPack(const Bytes& pData)
{
    return unpackType<MsgHead>(pData, kHeadSize, [](const MsgHead& h) { return h.iMsgType; });
}

const RecordLayout& MailMsgPack::MsgHead::Layout()
{
    // The version comes before the socket index here, unlike in the two larger heads: 2 + 2 + 4
    // bytes.
    static const auto layout = DescribeRecord<MsgHead>("MsgHead")
                                   .Field<&MsgHead::iMsgType>("iMsgType")
                                   .Field<&MsgHead::iVersion>("iVersion")
                                   .Field<&MsgHead::iSocketIndex>("iSocketIndex")
                                   .Build();
    return layout;
}

void MailMsgPack::Pack(Bytes& pData, int iMsgType)
{
    packHead<MsgHead>(pData, kHeadSize, "MailMsgPack", [&](MsgHead& h) {
        // Type 65537 (0x10001) is sent as 1, so types that share their low 16 bits look the same
        // to the receiver, and UnPack gives 0 to 65535.
        h.iMsgType = static_cast<uint16_t>(static_cast<uint32_t>(iMsgType) & 0xFFFFu);
        h.iVersion = static_cast<uint16_t>(MESSAGE_VERSION);
    });
}

int MailMsgPack::UnPack(const Bytes& pData)
{
    return unpackType<MsgHead>(pData, kHeadSize, [](const MsgHead& h) { return h.iMsgType; });
}

const RecordLayout& GameUdpMsgPack::MsgHeadUdp::Layout()
{
    static const auto layout = DescribeRecord<MsgHeadUdp>("MsgHeadUdp").Field<&MsgHeadUdp::cMsgType>("cMsgType").Build();
    return layout;
}

void GameUdpMsgPack::Pack(Bytes& pData, int iMsgType)
{
    // No version is stored in this head. Type 300 (0x12C) goes out as 44 (0x2C), so only types 0
    // to 255 survive the trip.
    packHead<MsgHeadUdp>(pData, kHeadSize, "GameUdpMsgPack",
                         [&](MsgHeadUdp& h) { h.cMsgType = static_cast<uint8_t>(static_cast<uint32_t>(iMsgType) & 0xFFu); });
}

int GameUdpMsgPack::UnPack(const Bytes& pData)
{
    return unpackType<MsgHeadUdp>(pData, kHeadSize, [](const MsgHeadUdp& h) { return h.cMsgType; });
}

} // namespace GameBase
