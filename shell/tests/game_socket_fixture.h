#pragma once
// Shared set-up of the game-socket tests: a clean engine with the hub initialised, loopback game servers
// on ephemeral ports, and a listener that records what it is offered.
#include "shell/game/game_socket.h"
#include "shell/game/game_socket_listener.h"

#include "platform/engine/engine.h"
#include "platform/engine/log.h"
#include "platform/engine/time.h"
#include "platform/testing/sandbox.h"
#include "transport/tests/loopback.h"
#include "transport/transport_codec.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace gstest {

using GameBase::GameSocket;
using GameBase::IGameSocketListener;
using GameBase::LuaGameSocketListener;
using VelmoCommon::Bytes;

// The frame of one body as a server sends it.
inline Bytes Frame(const Bytes& body) { return VelmoCommon::DataPackDefault().Pack(body, false); }

// A game-head body (socket type 0): the type, 8 head bytes of zero, then the payload.
inline Bytes GameBody(int type, const Bytes& payload = {})
{
    Bytes b(12, 0);
    for (int i = 0; i < 4; ++i) b[static_cast<size_t>(i)] = static_cast<uint8_t>(static_cast<uint32_t>(type) >> (8 * i));
    b.insert(b.end(), payload.begin(), payload.end());
    return b;
}

// One connected socket of the hub and the server's side of it.
struct Link {
    std::string key;
    loopback::Listener server;
    std::optional<loopback::Peer> peer;

    VelmoCommon::SocketDispatcher& socket() const { return *GameSocket::g_dicSocket.at(key); }
    // Sends bodies from the server and waits until the connection has queued them all.
    void Send(const std::vector<Bytes>& bodies) const
    {
        const auto& s = GameSocket::g_dicSocket.at(key);
        const size_t before = s->PendingMessages();
        Bytes all;
        for (const Bytes& b : bodies) {
            const Bytes f = Frame(b);
            all.insert(all.end(), f.begin(), f.end());
        }
        peer->Write(all);
        ASSERT_TRUE(loopback::WaitFor([&] { return s->PendingMessages() >= before + bodies.size(); }))
            << "the messages did not arrive on " << key;
    }
    // The next frame the hub sent, without its 4 header bytes (empty when none arrives in time).
    Bytes ReadBody(int timeoutMs = 2000) const
    {
        const Bytes header = peer->Read(4, timeoutMs);
        if (header.size() < 4) return {};
        const size_t length = (static_cast<size_t>(header[2]) << 8) | header[3];
        return peer->Read(length - 4, timeoutMs);
    }
};

// What a listener was offered.
struct Offer {
    std::string listener;
    std::string what; // "msg" or the status name
    int type = 0;
    std::string key;
    Bytes message;        // the first iLen bytes of the buffer (msg), or the status text
    size_t bufferSize = 0;
    bool tailZero = true; // the buffer after the message holds zeros only
    const uint8_t* buffer = nullptr;
};

inline std::vector<Offer>& Journal()
{
    static std::vector<Offer> j;
    return j;
}

class RecordingListener : public IGameSocketListener {
public:
    explicit RecordingListener(std::string n, std::string acceptKey = {}, bool handles = false)
        : name(std::move(n)), accept(std::move(acceptKey)), handle(handles)
    {
    }
    bool HandleNetMsg(int iMsgType, const Bytes& pMsg, int iLen, const std::string& strSocketKey) override
    {
        Offer o{name, "msg", iMsgType, strSocketKey, Bytes(pMsg.begin(), pMsg.begin() + iLen), pMsg.size(), true, pMsg.data()};
        o.tailZero = std::all_of(pMsg.begin() + iLen, pMsg.end(), [](uint8_t b) { return b == 0; });
        Journal().push_back(std::move(o));
        if (onMsg) onMsg(iMsgType, strSocketKey);
        return handle;
    }
    bool HandleNetStatus(int iMsgType, const std::string& strStatusType, const std::string& strInfo,
                         const std::string& strSocketKey) override
    {
        Journal().push_back({name, strStatusType, iMsgType, strSocketKey, Bytes(strInfo.begin(), strInfo.end())});
        if (onStatus) onStatus(strStatusType, strSocketKey);
        return handle;
    }
    std::string AcceptSocketKey() override { return accept; }
    int GetSocketListenerPriority() override { return 0; }

    std::string name;
    std::string accept;
    bool handle;
    std::function<void(int type, const std::string& key)> onMsg;
    std::function<void(const std::string& status, const std::string& key)> onStatus;
};

class GameSocketTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        Journal().clear();
        GameSocket::m_byteBuffLarge = Bytes(); // grown by earlier tests of this process
        engine::Engine::SetFrameTime(0.25f);
        GameSocket::Init();
    }
    void TearDown() override
    {
        GameSocket::CleanAll();
        LuaGameSocketListener::g_dicAllListener.clear();
        GameSocket::g_strDefSocketKey.clear();
        GameSocket::g_bHasInit = false;
        engine::Time::setTimeScale(1);
        Journal().clear();
    }

    // Creates the socket and connects it to a new loopback server.
    std::unique_ptr<Link> Open(const std::string& key, int sockType = 0)
    {
        auto link = std::make_unique<Link>();
        link->key = key;
        GameSocket::CreateSock(key, sockType, 0, std::nullopt, 0);
        GameSocket::Connect(key, "127.0.0.1", link->server.port(), "", 0);
        link->peer.emplace(link->server.Accept());
        EXPECT_TRUE(link->peer->valid() && GameSocket::IsConnect(key)) << key;
        return link;
    }

    std::shared_ptr<RecordingListener> Listen(std::string name, std::string accept = {}, bool handles = false)
    {
        auto l = std::make_shared<RecordingListener>(std::move(name), std::move(accept), handles);
        GameSocket::RegistListener(l);
        return l;
    }

    // The journal's offers of one kind ("msg" or a status name), as "listener:type" texts.
    static std::vector<std::string> Seen(const std::string& what)
    {
        std::vector<std::string> out;
        for (const Offer& o : Journal())
            if (o.what == what) out.push_back(o.listener + ":" + std::to_string(o.type));
        return out;
    }
    // One engine frame: the hub's drain runs in it.
    static void Step() { engine::Engine::Step(); }

    engine::testing::Sandbox sandbox{"game_socket"};
    engine::testing::LogCapture log;
};

} // namespace gstest
