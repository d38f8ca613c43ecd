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

// Writes the head over the first bytes of data.
template <class Head>
void writeHead(Bytes& data, const Head& head)
{
    const VelmoCommon::MarshalResult r = XConvert::ToByte(head);
    std::copy(r.bytes.begin(), r.bytes.end(), data.begin());
}

} // namespace

const RecordLayout& GameMsgPack::MsgHead::Layout()
{
    static const auto layout = DescribeRecord<MsgHead>("MsgHead")
                                   .Field<&MsgHead::iMsgType>("iMsgType")
                                   .Field<&MsgHead::iSocketIndex>("iSocketIndex")
                                   .Field<&MsgHead::iVersion>("iVersion")
                                   .Build();
    return layout;
}

void GameMsgPack::Pack(Bytes& pData, int iMsgType)
{
    requireHead(pData, kHeadSize, "GameMsgPack");
    MsgHead head = readHead<MsgHead>(pData);
    head.iMsgType = iMsgType;
    head.iVersion = MESSAGE_VERSION;
    writeHead(pData, head);
}

int GameMsgPack::UnPack(const Bytes& pData)
{
    if (pData.size() < static_cast<size_t>(kHeadSize)) return 0;
    return readHead<MsgHead>(pData).iMsgType;
}

const RecordLayout& SMGameMsgPack::MsgHead::Layout()
{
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
    requireHead(pData, kHeadSize, "SMGameMsgPack");
    MsgHead head = readHead<MsgHead>(pData);
    head.iMsgType = static_cast<uint32_t>(iMsgType);
    head.iVersion = MESSAGE_VERSION;
    writeHead(pData, head);
}

int SMGameMsgPack::UnPack(const Bytes& pData)
{
    if (pData.size() < static_cast<size_t>(kHeadSize)) return 0;
    return static_cast<int>(readHead<MsgHead>(pData).iMsgType);
}

const RecordLayout& MailMsgPack::MsgHead::Layout()
{
    static const auto layout = DescribeRecord<MsgHead>("MsgHead")
                                   .Field<&MsgHead::iMsgType>("iMsgType")
                                   .Field<&MsgHead::iVersion>("iVersion")
                                   .Field<&MsgHead::iSocketIndex>("iSocketIndex")
                                   .Build();
    return layout;
}

void MailMsgPack::Pack(Bytes& pData, int iMsgType)
{
    requireHead(pData, kHeadSize, "MailMsgPack");
    MsgHead head = readHead<MsgHead>(pData);
    head.iMsgType = static_cast<uint16_t>(static_cast<uint32_t>(iMsgType) & 0xFFFFu);
    head.iVersion = static_cast<uint16_t>(MESSAGE_VERSION);
    writeHead(pData, head);
}

int MailMsgPack::UnPack(const Bytes& pData)
{
    if (pData.size() < static_cast<size_t>(kHeadSize)) return 0;
    return readHead<MsgHead>(pData).iMsgType;
}

const RecordLayout& GameUdpMsgPack::MsgHeadUdp::Layout()
{
    static const auto layout = DescribeRecord<MsgHeadUdp>("MsgHeadUdp").Field<&MsgHeadUdp::cMsgType>("cMsgType").Build();
    return layout;
}

void GameUdpMsgPack::Pack(Bytes& pData, int iMsgType)
{
    requireHead(pData, kHeadSize, "GameUdpMsgPack");
    MsgHeadUdp head = readHead<MsgHeadUdp>(pData);
    head.cMsgType = static_cast<uint8_t>(static_cast<uint32_t>(iMsgType) & 0xFFu);
    writeHead(pData, head);
}

int GameUdpMsgPack::UnPack(const Bytes& pData)
{
    if (pData.empty()) return 0;
    return readHead<MsgHeadUdp>(pData).cMsgType;
}

} // namespace GameBase
