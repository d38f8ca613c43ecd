#pragma once
// An in-process message queue for host components (not offered to scripts): a sender posts a typed
// message with any payload, at once or after a delay in game seconds, and the listeners are offered it in
// ascending priority until one handles it. The updater object "goLocalMsgDispatch" (kept across scene
// loads) counts the delays down once per frame.
//
// Main thread only. Listeners may post, register, remove, clean and pause from inside a handler: a message
// posted during a frame's pass starts counting in the next frame, listeners added during an offer are
// offered the next message, and cleaning drops what the pass has not reached yet. A listener that throws
// is logged and ends the offer of that message.
#include "core/util/listener_list.h"
#include "platform/engine/behaviour.h"
#include "platform/engine/gameobject.h"
#include "platform/engine/object.h"

#include <any>
#include <cstdint>
#include <memory>
#include <vector>

namespace GameBase {

class ILocalMsgListener {
public:
    virtual ~ILocalMsgListener() = default;
    // True: handled, offer it to nobody else.
    virtual bool HandleLocalMsg(int iMsgType, const std::any& objData) = 0;
    // Lower values are offered first.
    virtual int GetLocalListenerPriority() = 0;
};

struct LocalMsgIterm {
    LocalMsgIterm(int type, std::any payload, float delay)
        : fDelayTime(delay), iMsgType(type), objData(std::move(payload))
    {
    }
    float fDelayTime; // game seconds left
    int iMsgType;
    std::any objData;
};

// Runs LocalMsgDispatch::CallUpdate every frame.
class LocalMsgUpdater : public engine::ScriptBehaviour {
public:
    void Update() override;
};

class LocalMsgDispatch {
public:
    using ListenerPtr = std::shared_ptr<ILocalMsgListener>;
    static constexpr const char* kObjectName = "goLocalMsgDispatch";

    static inline bool m_bHasInit = false; // the updater object exists
    static inline bool m_bPause = false;   // delayed delivery is paused
    static inline Common::Util::ListenerList<ListenerPtr> m_listMsgListener; // ascending priority
    static inline std::vector<LocalMsgIterm> m_msgCache; // delayed messages in posting order

    // Read and written by its owner; the queue does not use it.
    std::any UserData;

    // Creates the updater object unless it exists.
    static void Init();
    // One frame: counts every delayed message down by the frame's game time and offers those due, in
    // posting order. Nothing while paused.
    static void CallUpdate();
    // Removes the listener when present, appends it and sorts by ascending priority (stable).
    static void RegistListener(const ListenerPtr& listener);
    static void RemoveListener(const ListenerPtr& listener);
    // A delay of 0 or less offers the message at once (also while paused); otherwise it waits. A delay that
    // is not a finite number is std::invalid_argument.
    static void SendMsg(std::any objData, int iMsgType, float fDelayTime);
    static void CleanMsg();
    static void CleanListener();
    static void Pause() { m_bPause = true; }
    static void Resume() { m_bPause = false; }

    static void ResetForTests();

private:
    static void Offer(const LocalMsgIterm& msg);

    static inline engine::Ref<engine::GameObject> g_updater;
    static inline uint64_t g_iCleanVersion = 0;
    static inline bool g_bInPass = false;
};

} // namespace GameBase
