#include "shell/local/local_msg_dispatch.h"

#include "platform/engine/log.h"
#include "platform/engine/time.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <stdexcept>

namespace GameBase {

void LocalMsgUpdater::Update() { LocalMsgDispatch::CallUpdate(); }

void LocalMsgDispatch::Init()
{
    m_bHasInit = static_cast<bool>(g_updater);
    if (m_bHasInit) return;
    engine::GameObject* go = engine::GameObject::Create(kObjectName);
    go->AddComponent<LocalMsgUpdater>();
    engine::Object::DontDestroyOnLoad(go);
    g_updater = go;
    m_bHasInit = true;
}

void LocalMsgDispatch::ListenersChanged()
{
    ++g_iListenerVersion;
    g_listenerSnapshot.reset(); // an offer in progress keeps its own copy
}

void LocalMsgDispatch::RegistListener(const ListenerPtr& listener)
{
    if (!listener) return;
    std::erase(m_listMsgListener, listener);
    m_listMsgListener.push_back(listener);
    std::stable_sort(m_listMsgListener.begin(), m_listMsgListener.end(), [](const ListenerPtr& a, const ListenerPtr& b) {
        return a->GetLocalListenerPriority() < b->GetLocalListenerPriority();
    });
    ListenersChanged();
}

void LocalMsgDispatch::RemoveListener(const ListenerPtr& listener)
{
    if (std::erase(m_listMsgListener, listener) > 0) ListenersChanged();
}

void LocalMsgDispatch::CleanListener()
{
    m_listMsgListener.clear();
    ListenersChanged();
}

void LocalMsgDispatch::SendMsg(std::any objData, int iMsgType, float fDelayTime)
{
    if (!std::isfinite(fDelayTime))
        throw std::invalid_argument("LocalMsgDispatch.SendMsg: the delay of message " + std::to_string(iMsgType) +
                                    " is not a finite number");
    LocalMsgIterm msg(iMsgType, std::move(objData), fDelayTime);
    if (fDelayTime <= 0) Offer(msg);
    else m_msgCache.push_back(std::move(msg));
}

void LocalMsgDispatch::CleanMsg()
{
    m_msgCache.clear();
    ++g_iCleanVersion;
}

void LocalMsgDispatch::Offer(const LocalMsgIterm& msg)
{
    if (!g_listenerSnapshot || g_iSnapshotVersion != g_iListenerVersion) {
        g_listenerSnapshot = std::make_shared<const std::vector<ListenerPtr>>(m_listMsgListener);
        g_iSnapshotVersion = g_iListenerVersion;
    }
    const auto listeners = g_listenerSnapshot;
    const uint64_t version = g_iSnapshotVersion;
    for (const ListenerPtr& l : *listeners) {
        if (version != g_iListenerVersion &&
            std::find(m_listMsgListener.begin(), m_listMsgListener.end(), l) == m_listMsgListener.end())
            continue; // removed by an earlier listener
        try {
            if (l->HandleLocalMsg(msg.iMsgType, msg.objData)) break;
        } catch (const std::exception& e) {
            engine::Debug::LogException("LocalMsgDispatch: the listener of message " + std::to_string(msg.iMsgType) +
                                        " failed: " + e.what());
            break;
        }
    }
}

void LocalMsgDispatch::CallUpdate()
{
    if (m_bPause || m_msgCache.empty() || g_bInPass) return;
    g_bInPass = true;
    // The pass works on the cached messages of the frame's start; messages posted meanwhile collect in
    // m_msgCache and follow the survivors. The scratch lists keep their storage from frame to frame.
    static std::vector<LocalMsgIterm> pass, kept;
    pass.swap(m_msgCache);
    const float dt = engine::Time::deltaTime();
    const uint64_t clean = g_iCleanVersion;
    for (LocalMsgIterm& msg : pass) {
        if (clean != g_iCleanVersion) break; // cleaned by a handler: the rest are dropped
        if (m_bPause) {                      // paused by a handler: the rest keep their delay
            kept.push_back(std::move(msg));
            continue;
        }
        msg.fDelayTime -= dt;
        if (msg.fDelayTime <= 0) Offer(msg);
        else kept.push_back(std::move(msg));
    }
    if (clean == g_iCleanVersion) {
        kept.insert(kept.end(), std::make_move_iterator(m_msgCache.begin()), std::make_move_iterator(m_msgCache.end()));
        m_msgCache.swap(kept);
    }
    kept.clear();
    pass.clear();
    g_bInPass = false;
}

void LocalMsgDispatch::ResetForTests()
{
    m_bHasInit = false;
    m_bPause = false;
    m_listMsgListener.clear();
    m_msgCache.clear();
    g_updater.reset();
    ListenersChanged();
}

} // namespace GameBase
