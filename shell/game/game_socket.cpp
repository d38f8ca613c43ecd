/*
 * Keeps the named connections and hands what they receive to the registered listeners once per
 * frame. A key needs CreateSock before Connect; from then on Update ages the keep-alive entries
 * and drains each connection, messages before statuses. Handlers run inside that drain and may
 * change connections or listeners, so it walks copies, and two version counters tell it when a
 * copy may be out of date. Message bytes reach listeners in static buffers that are reused from
 * one message to the next.
 */
#include "shell/game/game_socket.h"

#include "core/util/ctools.h"
#include "platform/engine/gameobject.h"
#include "platform/engine/log.h"
#include "platform/engine/time.h"
#include "shell/game/game_get_ip_type.h"
#include "shell/game/game_msg_pack.h"

#include <algorithm>
#include <cstring>
#include <exception>

namespace GameBase {

using VelmoCommon::Decompression;
using VelmoCommon::SocketDetailInfo;
using VelmoCommon::SocketDispatcher;
using VelmoCommon::SocketStatusInfo;

namespace {

// Keep this switch in step with HeadSize: the drain rejects short messages by that size, so a type
// must map to the same codec in both.
std::unique_ptr<VelmoCommon::ILogicDataPack> CodecFor(int iSockType)
{
    switch (iSockType) {
    case 3: return std::make_unique<MailMsgPack>(170);
    case 2: return std::make_unique<SMGameMsgPack>(0x00ABCDEF);
    case 1: return std::make_unique<GameUdpMsgPack>();
    default: return std::make_unique<GameMsgPack>(0x00ABCDEF);
    }
}

size_t NextPowerOfTwo(size_t n)
{
    // Starts at 2048, so the result is never smaller: 2049 and 3000 both give 4096, 5000 gives
    // 8192.
    size_t p = static_cast<size_t>(GameSocket::kBuffSize4);
    while (p < n) p *= 2;
    return p;
}

} // namespace

// ---------------- set-up ----------------

void GameSocket::Init()
{
    if (g_gameSocket) return;
    engine::GameObject* go = engine::GameObject::Create(kObjectName);
    g_gameSocket = go->AddComponent<GameSocket>();
    engine::Object::DontDestroyOnLoad(go);
    g_bHasInit = true;
}

void GameSocket::RegistListener(const ListenerPtr& listener)
{
    if (!listener) return;
    // Erasing first keeps a listener in the list at most once, so a single RemoveListener undoes
    // any number of registrations.
    std::erase(g_listListener, listener);
    g_listListener.push_back(listener);
    ListenersChanged();
}

void GameSocket::RemoveListener(const ListenerPtr& listener)
{
    if (std::erase(g_listListener, listener) > 0) ListenersChanged();
}

int GameSocket::HeadSize(int iSockType)
{
    switch (iSockType) {
    case 3: return MailMsgPack::kHeadSize;
    case 2: return SMGameMsgPack::kHeadSize;
    case 1: return GameUdpMsgPack::kHeadSize;
    default: return GameMsgPack::kHeadSize;
    }
}

// ---------------- connections ----------------

void GameSocket::CreateSock(const std::string& strKey, int iSockType, float fSendKeepTime,
                            std::optional<Bytes> byteKeepMsg, int iKeepMsgType)
{
    // Stored before the duplicate check, so a call that is refused below still replaces the
    // keep-alive message of the existing connection and restarts its count.
    if (byteKeepMsg) g_dicKeepMsgInfo[strKey] = KeepMsgInfo{fSendKeepTime, 0.0f, std::move(*byteKeepMsg), iKeepMsgType};
    if (g_dicSocket.count(strKey)) {
        engine::Debug::LogError("GameSocket:CreateSock error can not build more then one same socket:" + strKey);
        return;
    }
    g_dicSocket[strKey] = std::make_shared<SocketDispatcher>(strKey, std::make_unique<VelmoCommon::AesDecNo>(),
                                                             std::make_unique<VelmoCommon::DataPackDefault>(),
                                                             CodecFor(iSockType), std::make_shared<GameGetIpType>());
    g_dicHeadSize[strKey] = HeadSize(iSockType);
    ++g_iSocketVersion;
}

bool GameSocket::IsConnect(const std::string& strKey)
{
    auto it = g_dicSocket.find(strKey);
    return it != g_dicSocket.end() && it->second->IsConnect();
}

void GameSocket::Connect(const std::string& strKey, const std::string& strIP, uint32_t iPort,
                         const std::string& strIntranetIP, uint32_t iIntranetPort)
{
    auto it = g_dicSocket.find(strKey);
    if (it == g_dicSocket.end()) {
        engine::Debug::LogError("GameSocket:Connect failed not create the socket:" + strKey);
        return;
    }
    // This copy of the pointer keeps the connection alive until the call returns, even if its map
    // entry is erased meanwhile.
    const SocketPtr socket = it->second;
    socket->ChangeConnect(strIP, iPort, strIntranetIP, iIntranetPort);
}

void GameSocket::CloseSocket(const std::string& strKey)
{
    auto it = g_dicSocket.find(strKey);
    if (it == g_dicSocket.end()) return;
    const SocketPtr socket = it->second; // a drain in progress may hold it too
    if (socket->IsConnect()) socket->Close();
    // The keep-alive entry is left in place; KeepAliveCheck drops it when it next falls due and
    // finds no connection under the key.
    g_dicSocket.erase(it);
    g_dicHeadSize.erase(strKey);
    ++g_iSocketVersion;
    if (!g_strDefSocketKey.empty() && g_strDefSocketKey == strKey) g_strDefSocketKey.clear();
}

void GameSocket::CleanAll()
{
    // Closing walks a copy, so a change to g_dicSocket during Close cannot invalidate the loop.
    const auto sockets = g_dicSocket;
    for (auto& [key, socket] : sockets)
        if (socket->IsConnect()) socket->Close();
    g_dicSocket.clear();
    g_dicHeadSize.clear();
    g_dicKeepMsgInfo.clear();
    g_listListener.clear();
    ++g_iSocketVersion;
    ListenersChanged();
}

void GameSocket::SetDefaultSocketKey(const std::string& strKey) { g_strDefSocketKey = strKey; }

// ---------------- sends and proxies ----------------

void GameSocket::SendMsg(const std::string& strSocketKey, const VelmoCommon::RecordRef& obj, int iType)
{
    auto it = g_dicSocket.find(strSocketKey);
    if (it == g_dicSocket.end()) return;
    const SocketPtr socket = it->second;
    socket->SendMsg(obj, iType, false);
}

void GameSocket::SendMsg(const VelmoCommon::RecordRef& obj, int iType) { SendMsg(g_strDefSocketKey, obj, iType); }

void GameSocket::SendMsgByte(const std::string& strSocketKey, Bytes& byteMsg, int iType)
{
    auto it = g_dicSocket.find(strSocketKey);
    if (it == g_dicSocket.end()) return;
    const SocketPtr socket = it->second;
    socket->SendMsgByte(byteMsg, iType, false);
}

void GameSocket::SendMsgByte(Bytes& byteMsg, int iType)
{
    const std::string key = g_strDefSocketKey;
    SendMsgByte(key, byteMsg, iType);
}

void GameSocket::ResetProxy(const std::string& strSocketKey)
{
    if (auto it = g_dicSocket.find(strSocketKey); it != g_dicSocket.end()) it->second->RestProxy();
}

bool GameSocket::IsProxy(const std::string& strSocketKey)
{
    auto it = g_dicSocket.find(strSocketKey);
    return it != g_dicSocket.end() && it->second->IsProxy();
}

void GameSocket::SetProxy(const std::string& strSocketKey, std::vector<std::string> lisProxyIp,
                          std::vector<uint32_t> lisProxyPort, const std::string& aimIp, int aimPort)
{
    if (auto it = g_dicSocket.find(strSocketKey); it != g_dicSocket.end())
        it->second->SetProxyServerInfo(std::move(lisProxyIp), std::move(lisProxyPort), aimIp, aimPort);
}

void GameSocket::SetUseProxyFirst(const std::string& strSocketKey, bool bUseProxyFirst)
{
    if (auto it = g_dicSocket.find(strSocketKey); it != g_dicSocket.end()) it->second->SetUseProxyFirst(bUseProxyFirst);
}

// ---------------- the frame ----------------

void GameSocket::Update()
{
    // With no connections the timer stands still too, and leftover keep-alive entries stay until a
    // connection exists again.
    if (g_dicSocket.empty()) return;
    m_fSecondTimer += engine::Time::unscaledDeltaTime();
    if (m_fSecondTimer >= kKeepAliveStep) {
        KeepAliveCheck();
        // The excess is discarded, not carried over: a single 12-second frame counts as one
        // 5-second step.
        m_fSecondTimer = 0;
    }
    Drain();
}

void GameSocket::KeepAliveCheck()
{
    // Keys are collected here and erased after the loop, because erasing the current entry would
    // invalidate the loop's iterator.
    std::vector<std::string> dropped;
    for (auto& [key, info] : g_dicKeepMsgInfo) {
        if (info.byteMsg.empty()) {
            dropped.push_back(key);
            continue;
        }
        info.fCurTime += kKeepAliveStep;
        // Time is counted in whole steps, so the interval rounds up to a multiple of 5 seconds:
        // with fSendTime 12 the count goes 5, 10, 15 and the message is sent at 15.
        if (info.fSendTime > info.fCurTime) continue;
        info.fCurTime = 0;
        auto it = g_dicSocket.find(key);
        if (it == g_dicSocket.end()) {
            dropped.push_back(key);
            continue;
        }
        const SocketPtr socket = it->second;
        socket->SendMsgByte(info.byteMsg, info.iMsgType, false);
    }
    for (const auto& key : dropped) g_dicKeepMsgInfo.erase(key);
}

bool GameSocket::StillCurrent(const SocketEntry& entry, uint64_t version)
{
    // An unchanged counter means no connection was added or removed since the snapshot, which
    // saves a map lookup per message.
    if (version == g_iSocketVersion) return true;
    auto it = g_dicSocket.find(entry.key);
    // Comparing the pointer as well as the key catches a connection that was closed and created
    // again under the same key. The entry holds the old object, so its address cannot be reused
    // for the new one.
    return it != g_dicSocket.end() && it->second == entry.socket;
}

bool GameSocket::StillRegistered(const ListenerPtr& listener, uint64_t version)
{
    if (version == g_iListenerVersion) return true;
    return std::find(g_listListener.begin(), g_listListener.end(), listener) != g_listListener.end();
}

// Must follow each change to g_listListener; otherwise Listeners keeps giving out the old snapshot
// and StillRegistered still accepts a removed listener.
void GameSocket::ListenersChanged()
{
    ++g_iListenerVersion;
    g_listenerSnapshot.reset(); // an offer in progress keeps its own copy
}

std::shared_ptr<const GameSocket::ListenerList> GameSocket::Listeners(uint64_t& version)
{
    // The list is copied only after a change, so a run of messages shares one snapshot.
    if (!g_listenerSnapshot || g_iSnapshotVersion != g_iListenerVersion) {
        g_listenerSnapshot = std::make_shared<const ListenerList>(g_listListener);
        g_iSnapshotVersion = g_iListenerVersion;
    }
    version = g_iSnapshotVersion;
    return g_listenerSnapshot;
}

void GameSocket::Drain()
{
    // Handlers may alter g_dicSocket, so the pass walks this copy. A connection created during the
    // pass is first served in a later one.
    std::vector<SocketEntry> sockets;
    sockets.reserve(g_dicSocket.size());
    for (auto& [key, socket] : g_dicSocket) {
        auto head = g_dicHeadSize.find(key);
        sockets.push_back({key, socket, head == g_dicHeadSize.end() ? 0 : head->second});
    }
    const uint64_t version = g_iSocketVersion;
    // The try encloses the whole pass, so one failing listener also holds back the connections
    // after it. The message being delivered has already left its queue and is not offered again.
    try {
        for (const SocketEntry& entry : sockets) {
            while (StillCurrent(entry, version)) {
                std::optional<Decompression> msg = entry.socket->GetMsg();
                if (!msg) break;
                DeliverMsg(entry, *msg);
            }
            // Statuses wait until the messages are drained, so data queued before a disconnect is
            // offered ahead of the status that reports it.
            while (StillCurrent(entry, version)) {
                std::optional<SocketStatusInfo> status = entry.socket->GetSocketStatus();
                if (!status) break;
                DeliverStatus(entry, *status);
            }
        }
    } catch (const ListenerFailure& e) {
        engine::Debug::LogWarning(std::string("GameSocket: ") + e.what() +
                                  "; the remaining messages wait for the next frame");
    } catch (const std::exception& e) {
        engine::Debug::LogError(std::string("GameSocket: a listener failed: ") + e.what() +
                                "; the remaining messages wait for the next frame");
    }
}

Bytes& GameSocket::BufferFor(int iLen)
{
    Bytes* buffer;
    if (iLen <= kBuffSize1) buffer = &m_byteBuff1;
    else if (iLen <= kBuffSize2) buffer = &m_byteBuff2;
    else if (iLen <= kBuffSize3) buffer = &m_byteBuff3;
    else if (iLen <= kBuffSize4) buffer = &m_byteBuff4;
    else {
        // Grows but never shrinks: after a 3000-byte message the buffer has 4096 bytes, and a
        // 4000-byte one reuses it.
        if (m_byteBuffLarge.size() < static_cast<size_t>(iLen)) m_byteBuffLarge.assign(NextPowerOfTwo(iLen), 0);
        buffer = &m_byteBuffLarge;
    }
    // The whole buffer is cleared, not just iLen bytes, so a listener reading past the message
    // finds zeros and no remains of an earlier one.
    Common::Util::CTools::ArryMemset(*buffer, uint8_t{0});
    return *buffer;
}

// Offers to the listeners registered now, in order, that accept the key; the first that handles it wins.
// A listener removed meanwhile (by an earlier one) is skipped.
void GameSocket::Offer(const std::string& key, const std::function<bool(IGameSocketListener&)>& handle)
{
    uint64_t version = 0;
    const std::shared_ptr<const ListenerList> listeners = Listeners(version);
    for (const ListenerPtr& listener : *listeners) {
        if (!StillRegistered(listener, version)) continue;
        const std::string accept = listener->AcceptSocketKey();
        // An empty accept key takes messages from every connection.
        if (!accept.empty() && accept != key) continue;
        if (handle(*listener)) break;
    }
}

void GameSocket::DeliverMsg(const SocketEntry& entry, const Decompression& msg)
{
    const int len = static_cast<int>(msg.pMsg.size());
    // The codec reports type 0 for such a message, so it is dropped here before a listener could
    // take it for a real type 0.
    if (len < entry.headSize) {
        engine::Debug::LogWarning("GameSocket: dropped a message of " + std::to_string(len) + " bytes on socket " +
                                  entry.key + ", shorter than its " + std::to_string(entry.headSize) + "-byte head");
        return;
    }
    // The buffer is usually longer than the message, so listeners must go by len. A later message
    // of the same size class overwrites it, so bytes needed after the handler returns have to be
    // copied.
    Bytes& buffer = BufferFor(len);
    if (len > 0) std::memcpy(buffer.data(), msg.pMsg.data(), static_cast<size_t>(len));
    Offer(entry.key, [&](IGameSocketListener& l) { return l.HandleNetMsg(msg.iMsgType, buffer, len, entry.key); });
}

void GameSocket::DeliverStatus(const SocketEntry& entry, const SocketStatusInfo& status)
{
    // A status with neither detail nor text is still offered, with type 0 and no text.
    int type = 0;
    std::string text;
    if (const SocketDetailInfo* detail = status.Detail()) {
        type = detail->reqType;
        text = detail->errorContent;
    } else if (const std::string* content = status.Text()) {
        text = *content;
    }
    Offer(entry.key, [&](IGameSocketListener& l) { return l.HandleNetStatus(type, status.m_strMsgType, text, entry.key); });
}

} // namespace GameBase
