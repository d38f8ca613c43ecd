/*
 * Supplies what the dispatcher tests share: simple codecs to plug into a SocketDispatcher,
 * builders for the exact bytes a server would send, and a fixture that reads results back in
 * comparable form. A test calls make(), connects the dispatcher to a loopback Listener, and
 * exchanges frames through the accepted Peer. Reading statuses empties the dispatcher's status
 * list, while log checks first deliver lines queued by other threads to the fixture's capture.
 */
#pragma once
// Shared parts of the game-connection tests: a type head codec, frames, the status list and the fixture.
#include "transport/socket_dispatcher.h"

#include "loopback.h"

#include "platform/engine/log.h"
#include "platform/testing/sandbox.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <ostream>

namespace sockettest {

using namespace VelmoCommon;
using loopback::ClosedPort;
using loopback::Listener;
using loopback::Peer;
using loopback::WaitFor;


// Head: the message type as a little-endian int32 over the first 4 bytes.
class TypeHead : public ILogicDataPack {
public:
    // Overwrites the first four bytes in place, so the sender must leave room for them; a shorter
    // message throws and stays unchanged.
    void Pack(Bytes& pData, int iMsgType) override
    {
        if (pData.size() < 4) throw std::out_of_range("message shorter than its head");
        // Lowest byte first: type 77 becomes 77, 0, 0, 0.
        for (int i = 0; i < 4; ++i) pData[static_cast<size_t>(i)] = static_cast<uint8_t>(static_cast<uint32_t>(iMsgType) >> (8 * i));
    }
    int UnPack(const Bytes& pData) override
    {
        if (pData.size() < 4) throw std::out_of_range("message shorter than its head");
        // The top byte is widened to unsigned first, as shifting a value of 128 or more by 24
        // would overflow int.
        return static_cast<int>(pData[0] | pData[1] << 8 | pData[2] << 16 | static_cast<uint32_t>(pData[3]) << 24);
    }
    std::unique_ptr<ILogicDataPack> NewInstance() const override { return std::make_unique<TypeHead>(); }
};

// No head at all.
class NoHead : public ILogicDataPack {
public:
    void Pack(Bytes&, int) override {}
    int UnPack(const Bytes&) override { return 0; }
    std::unique_ptr<ILogicDataPack> NewInstance() const override { return std::make_unique<NoHead>(); }
};

class MapHost : public IGetIpType {
public:
    void GetIPType(const std::string& serverIp, const std::string&, std::string& newServerIp, AddressFamily& family) override
    {
        // Only game.test is translated; other addresses pass through unchanged.
        newServerIp = serverIp == "game.test" ? "127.0.0.1" : serverIp;
        family = AddressFamily::IPv4;
    }
};

struct Ping {
    // Holds the place of the head: TypeHead writes the message type over these four bytes when the
    // record is sent.
    int32_t type = 0;
    int32_t value = 0;
    std::vector<int16_t> extra;
    static const RecordLayout& Layout()
    {
        // Built once on first use and kept for the whole run, so the returned reference stays
        // valid.
        static const auto l = DescribeRecord<Ping>("Ping")
                                  .Field<&Ping::type>("type")
                                  .Field<&Ping::value>("value")
                                  .Field<&Ping::extra>("extra", MyAttribute(2))
                                  .Build();
        return l;
    }
};

// Builds the bytes a server sends for one message. frame(3, {8}) is 9 bytes long: 4 of framing, 4
// of type head and 1 of payload.
inline Bytes frame(int type, const Bytes& payload)
{
    Bytes body(4);
    TypeHead().Pack(body, type);
    body.insert(body.end(), payload.begin(), payload.end());
    return DataPackDefault().Pack(body, false);
}

// Joins pieces so that one Write can carry them together, as when a proxy answer and the first
// game frame arrive at once.
inline Bytes concat(std::initializer_list<Bytes> parts)
{
    Bytes out;
    for (const auto& p : parts) out.insert(out.end(), p.begin(), p.end());
    return out;
}

struct Status {
    std::string name;
    std::string text;
    int code = 0;
    // Compares all three fields, which lets a test match a whole status list in one check.
    bool operator==(const Status&) const = default;
};

// Lets GoogleTest print a readable status when a comparison fails.
inline std::ostream& operator<<(std::ostream& os, const Status& s) { return os << "{" << s.name << ", " << s.text << ", " << s.code << "}"; }

class SocketDispatcherTest : public ::testing::Test {
protected:
    // The defaults give a plain body, the type head and no address translation. New codecs are
    // made for each call, since the dispatcher takes ownership of them.
    std::unique_ptr<SocketDispatcher> make(std::unique_ptr<IAesDec> body = std::make_unique<AesDecNo>(),
                                           std::unique_ptr<ILogicDataPack> head = std::make_unique<TypeHead>(),
                                           std::shared_ptr<IGetIpType> translator = nullptr)
    {
        return std::make_unique<SocketDispatcher>("game", std::move(body), std::make_unique<DataPackDefault>(),
                                                  std::move(head), std::move(translator));
    }

    // Takes statuses until none is left, so a second call returns only what was queued in between.
    // Tests also call it just to discard the connect statuses.
    static std::vector<Status> statuses(SocketDispatcher& d)
    {
        std::vector<Status> out;
        while (auto s = d.GetSocketStatus()) {
            Status st{s->m_strMsgType, {}, 0};
            if (const auto* t = s->Text()) st.text = *t;
            // An error detail supplies both text and code; a status without one keeps code 0.
            if (const auto* e = s->Detail()) {
                st.text = e->errorContent;
                st.code = e->iErroCode;
                EXPECT_EQ(e->reqType, 0);
                EXPECT_EQ(e->reqHttpStatus, "");
            }
            out.push_back(st);
        }
        return out;
    }

    static std::string addr(uint16_t port) { return "127.0.0.1:" + std::to_string(port); }

    // Log lines, including those the receive thread queued.
    bool logged(std::string_view needle)
    {
        // Lines queued by another thread reach the capture only when dispatched here.
        engine::Debug::DispatchQueued();
        return log.logged(needle);
    }
    size_t countLogged(std::string_view needle)
    {
        engine::Debug::DispatchQueued();
        return static_cast<size_t>(std::count_if(log.lines.begin(), log.lines.end(),
                                                 [&](const std::string& l) { return l.find(needle) != std::string::npos; }));
    }

    // Delivers leftover lines while the capture still exists, as members are destroyed after
    // TearDown.
    void TearDown() override { engine::Debug::DispatchQueued(); }

    engine::testing::LogCapture log;
};

} // namespace sockettest
