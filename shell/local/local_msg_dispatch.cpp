/*
 * Offers in-process messages to listeners, either directly from SendMsg or, for delayed ones, from
 * a pass that the updater component runs once per frame. Delayed messages collect in m_msgCache;
 * CallUpdate swaps that list out, counts it down and puts the survivors back ahead of whatever was
 * posted meanwhile. A handler running inside the pass influences the loop around it through
 * m_bPause and g_iCleanVersion.
 */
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

void LocalMsgDispatch::RegistListener(const ListenerPtr& listener)
{
    m_listMsgListener.Add(listener, [](const ListenerPtr& l) { return l->GetLocalListenerPriority(); });
}

void LocalMsgDispatch::RemoveListener(const ListenerPtr& listener) { m_listMsgListener.Remove(listener); }

void LocalMsgDispatch::CleanListener() { m_listMsgListener.Clear(); }

void LocalMsgDispatch::SendMsg(std::any objData, int iMsgType, float fDelayTime)
{
    // A NaN would fail the comparison below and every later one, so the message would be cached
    // and never come due.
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
    // During a pass the waiting messages have been swapped out of m_msgCache, where the clear
    // cannot reach them; the changed number tells the pass to drop them.
    ++g_iCleanVersion;
}

void LocalMsgDispatch::Offer(const LocalMsgIterm& msg)
{
    m_listMsgListener.Offer([&](const ListenerPtr& l) {
        try {
            return l->HandleLocalMsg(msg.iMsgType, msg.objData);
        } catch (const std::exception& e) {
            engine::Debug::LogException("LocalMsgDispatch: the listener of message " + std::to_string(msg.iMsgType) +
                                        " failed: " + e.what());
            // Counts as handled, so listeners of later priority do not see the message.
            return true;
        }
    });
}

void LocalMsgDispatch::CallUpdate()
{
    // A handler that calls this again must not get in: the scratch lists are static and in use by
    // the outer pass.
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
        // With a delay of 0.05 and frames of 0.02 the rest is 0.03, 0.01 and then -0.01, so the
        // message is offered in the third frame.
        msg.fDelayTime -= dt;
        if (msg.fDelayTime <= 0) Offer(msg);
        else kept.push_back(std::move(msg));
    }
    // After a clean, m_msgCache holds only what was posted since, and that must stay; the
    // survivors in kept are dropped below. Otherwise kept [A, C] and a new D become [A, C, D].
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
    m_listMsgListener.Clear();
    m_msgCache.clear();
    g_updater.reset();
}

} // namespace GameBase
