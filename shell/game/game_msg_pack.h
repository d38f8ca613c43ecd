#pragma once
// The message heads of the game sockets, one codec per socket type. A script that builds a message
// reserves the head's bytes at its start; Pack reads the head found there, replaces its type and version
// fields and writes it back, so every other head field keeps what the script wrote. UnPack gives the type
// of a received message. Heads are little-endian records without padding.
//
// A message shorter than its head: Pack raises std::length_error and writes nothing (the connection's
// send then gives -3); UnPack reads nothing and gives 0 (the hub drops such a message).
#include "transport/transport_codec.h"
#include "transport/x_convert.h"

#include <cstdint>
#include <memory>

namespace GameBase {

using VelmoCommon::Bytes;

// Socket types 0 and every value without a codec of its own: 12 bytes.
class GameMsgPack : public VelmoCommon::ILogicDataPack {
public:
    struct MsgHead {
        int32_t iMsgType = 0;
        uint32_t iSocketIndex = 0;
        int32_t iVersion = 0;
        static const VelmoCommon::RecordLayout& Layout();
    };
    static constexpr int kHeadSize = 12;

    explicit GameMsgPack(int iVersion = 0x00ABCDEF)
        : MESSAGE_VERSION(iVersion)
    {
    }
    void Pack(Bytes& pData, int iMsgType) override;
    int UnPack(const Bytes& pData) override;
    std::unique_ptr<VelmoCommon::ILogicDataPack> NewInstance() const override
    {
        return std::make_unique<GameMsgPack>(MESSAGE_VERSION);
    }

private:
    int MESSAGE_VERSION;
};

// Socket type 2: 24 bytes.
class SMGameMsgPack : public VelmoCommon::ILogicDataPack {
public:
    struct MsgHead {
        uint32_t iMsgType = 0;
        uint32_t iSocketIndex = 0;
        int32_t iVersion = 0;
        int32_t iFlagID = 0;
        uint8_t cMsgFromType = 0;
        uint8_t cFlag = 0;
        int16_t usEmpty = 0;
        uint32_t iFlag = 0;
        static const VelmoCommon::RecordLayout& Layout();
    };
    static constexpr int kHeadSize = 24;

    explicit SMGameMsgPack(int iVersion = 0x00ABCDEF)
        : MESSAGE_VERSION(iVersion)
    {
    }
    void Pack(Bytes& pData, int iMsgType) override;
    // The unsigned type taken as an int.
    int UnPack(const Bytes& pData) override;
    std::unique_ptr<VelmoCommon::ILogicDataPack> NewInstance() const override
    {
        return std::make_unique<SMGameMsgPack>(MESSAGE_VERSION);
    }

private:
    int MESSAGE_VERSION;
};

// Socket type 3: 8 bytes; the type is cut to its low 16 bits.
class MailMsgPack : public VelmoCommon::ILogicDataPack {
public:
    struct MsgHead {
        uint16_t iMsgType = 0;
        uint16_t iVersion = 0;
        uint32_t iSocketIndex = 0;
        static const VelmoCommon::RecordLayout& Layout();
    };
    static constexpr int kHeadSize = 8;

    explicit MailMsgPack(int iVersion = 170)
        : MESSAGE_VERSION(iVersion)
    {
    }
    void Pack(Bytes& pData, int iMsgType) override;
    int UnPack(const Bytes& pData) override;
    std::unique_ptr<VelmoCommon::ILogicDataPack> NewInstance() const override
    {
        return std::make_unique<MailMsgPack>(MESSAGE_VERSION);
    }

private:
    int MESSAGE_VERSION;
};

// Socket type 1: 1 byte, the low 8 bits of the type.
class GameUdpMsgPack : public VelmoCommon::ILogicDataPack {
public:
    struct MsgHeadUdp {
        uint8_t cMsgType = 0;
        static const VelmoCommon::RecordLayout& Layout();
    };
    static constexpr int kHeadSize = 1;

    void Pack(Bytes& pData, int iMsgType) override;
    int UnPack(const Bytes& pData) override;
    std::unique_ptr<VelmoCommon::ILogicDataPack> NewInstance() const override
    {
        return std::make_unique<GameUdpMsgPack>();
    }
};

} // namespace GameBase
