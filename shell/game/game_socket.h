#pragma once
// The game-socket hub: named TCP connections to the game servers, each with the message-head codec of
// its socket type and an optional keep-alive message; once per frame it drains every connection's
// received messages and then its status changes and offers them, in registration order, to the listeners
// that accept the connection's key, until one handles it.
//
// Everything is static and main-thread only; the component on "[GameSocket]" runs the per-frame drain.
// Handlers may close, create and clean sockets and bind or unbind listeners while the drain runs: it
// walks snapshots that hold the connections and listeners alive, looks each connection up again before
// taking its next message, and skips listeners no longer registered.
#include "platform/engine/behaviour.h"
#include "platform/engine/object.h"
#include "shell/game/game_socket_listener.h"
#include "transport/socket_dispatcher.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace GameBase {

class GameSocket : public engine::ScriptBehaviour {
public:
    struct KeepMsgInfo {
        float fSendTime = 0;  // seconds between sends
        float fCurTime = 0;   // seconds counted since the last send
        Bytes byteMsg;        // the message (its head is rewritten at every send)
        int iMsgType = 0;
    };
    using ListenerPtr = std::shared_ptr<IGameSocketListener>;
    using SocketPtr = std::shared_ptr<VelmoCommon::SocketDispatcher>;

    static constexpr const char* kObjectName = "[GameSocket]";
    // Keep-alive entries are checked every this many unscaled seconds.
    static constexpr float kKeepAliveStep = 5.0f;
    // Receive buffers: 256, 512, 1024 and 2048 bytes; a longer message gets the oversize buffer.
    static constexpr int kBuffSize1 = 256;
    static constexpr int kBuffSize2 = 512;
    static constexpr int kBuffSize3 = 1024;
    static constexpr int kBuffSize4 = 2048;

    static inline engine::Ref<GameSocket> g_gameSocket;
    static inline bool g_bHasInit = false;
    static inline std::vector<ListenerPtr> g_listListener;
    static inline std::map<std::string, SocketPtr> g_dicSocket;
    static inline std::map<std::string, KeepMsgInfo> g_dicKeepMsgInfo;
    static inline std::string g_strDefSocketKey;
    static inline Bytes m_byteBuff1 = Bytes(kBuffSize1);
    static inline Bytes m_byteBuff2 = Bytes(kBuffSize2);
    static inline Bytes m_byteBuff3 = Bytes(kBuffSize3);
    static inline Bytes m_byteBuff4 = Bytes(kBuffSize4);
    // Grown on demand to the next power of two of the longest message above 2048 bytes, then reused.
    static inline Bytes m_byteBuffLarge;

    float m_fSecondTimer = 0;

    // Creates "[GameSocket]" with the hub component, kept across scene loads, unless the component exists.
    static void Init();
    // Appends the listener (moving it to the end when it is registered already).
    static void RegistListener(const ListenerPtr& listener);
    static void RemoveListener(const ListenerPtr& listener);
    // Stores or replaces the key's keep-alive entry when byteKeepMsg is given, then creates the connection
    // (not connected): socket type 3 mail heads, 2 SM heads, 1 one-byte heads, anything else game heads.
    // A second connection under a key is refused with a logged error.
    static void CreateSock(const std::string& strKey, int iSockType, float fSendKeepTime,
                           std::optional<Bytes> byteKeepMsg, int iKeepMsgType);
    static bool IsConnect(const std::string& strKey);
    // Connects (blocking the main thread up to 5 s per address tried).
    static void Connect(const std::string& strKey, const std::string& strIP, uint32_t iPort,
                        const std::string& strIntranetIP, uint32_t iIntranetPort);
    static void CloseSocket(const std::string& strKey);
    // Closes every connected socket and empties the connections, keep-alive entries and listeners.
    static void CleanAll();
    static void SetDefaultSocketKey(const std::string& strKey);
    // Sends; an unknown key does nothing. The bytes forms write the head over byteMsg in place.
    static void SendMsg(const std::string& strSocketKey, const VelmoCommon::RecordRef& obj, int iType);
    static void SendMsg(const VelmoCommon::RecordRef& obj, int iType);
    static void SendMsgByte(const std::string& strSocketKey, Bytes& byteMsg, int iType);
    static void SendMsgByte(Bytes& byteMsg, int iType);
    static void ResetProxy(const std::string& strSocketKey);
    static bool IsProxy(const std::string& strSocketKey);
    static void SetProxy(const std::string& strSocketKey, std::vector<std::string> lisProxyIp,
                         std::vector<uint32_t> lisProxyPort, const std::string& aimIp, int aimPort);
    static void SetUseProxyFirst(const std::string& strSocketKey, bool bUseProxyFirst);

    // The head length of a socket type's codec.
    static int HeadSize(int iSockType);
    // The zero-filled shared buffer for a message of iLen bytes (at least iLen long).
    static Bytes& BufferFor(int iLen);

    void Update() override;

private:
    struct SocketEntry {
        std::string key;
        SocketPtr socket;
        int headSize;
    };
    using ListenerList = std::vector<ListenerPtr>;

    static void KeepAliveCheck();
    // One pass over every connection's queues; a failing listener ends it.
    static void Drain();
    static bool StillCurrent(const SocketEntry& entry, uint64_t version);
    static bool StillRegistered(const ListenerPtr& listener, uint64_t version);
    static std::shared_ptr<const ListenerList> Listeners(uint64_t& version);
    static void ListenersChanged();
    static void Offer(const std::string& key, const std::function<bool(IGameSocketListener&)>& handle);
    static void DeliverMsg(const SocketEntry& entry, const VelmoCommon::Decompression& msg);
    static void DeliverStatus(const SocketEntry& entry, const VelmoCommon::SocketStatusInfo& status);

    static inline std::map<std::string, int> g_dicHeadSize;
    // Bumped whenever a connection or a listener is added or removed.
    static inline uint64_t g_iSocketVersion = 0;
    static inline uint64_t g_iListenerVersion = 0;
    static inline std::shared_ptr<const ListenerList> g_listenerSnapshot;
    static inline uint64_t g_iSnapshotVersion = ~uint64_t{0};
};

} // namespace GameBase
