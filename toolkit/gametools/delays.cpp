/*
 * Three ways of acting on objects after a delay. The first keeps a shared list of pending
 * activations that a single host object counts down by the frame step; entries carry a done mark,
 * so cancelling or arming again works even while the list is being processed. The second shows or
 * hides its own object in repeatable rounds, and the third destroys an object and calls registered
 * delegates. These two register their methods by name and leave the timing to Invoke.
 */
#include "toolkit/gametools/delays.h"

#include "platform/engine/engine.h"
#include "platform/engine/time.h"

#include <algorithm>

namespace Common::GameTools {

// ---------------- DelayDo ----------------

void DelayDo::CheckInit()
{
    if (s_engineReset != engine::Engine::ResetCount()) {
        // A reset engine took the host and every object: the pending actions go with them.
        s_engineReset = engine::Engine::ResetCount();
        m_listDelays.clear();
        m_listRemove.clear();
        goDelayDo.reset();
    }
    if (goDelayDo) return;
    engine::GameObject* go = engine::GameObject::Create("goDelayDo");
    go->AddComponent<DelayDo>();
    // The host must outlive scene changes, or the countdown would stop with the old scene.
    engine::Object::DontDestroyOnLoad(go);
    goDelayDo = go;
}

// An object has one pending activation, and a second call rewrites it. Hiding in 2 seconds, then
// after 1 second asking to show in 3, leaves just the show, 3 seconds from the second call.
void DelayDo::DelayDoSetActive(engine::GameObject* go, float fDelayTime, bool bActive)
{
    CheckInit();
    std::shared_ptr<DelayDoIterm> item;
    for (const auto& i : m_listDelays)
        if (i->gameObject == go && i->strFuncName == "SetActive") {
            item = i;
            break;
        }
    if (!item) {
        item = std::make_shared<DelayDoIterm>();
        m_listDelays.push_back(item);
    }
    item->gameObject = go;
    item->fDelayTime = fDelayTime;
    item->bValue = bActive;
    item->strFuncName = "SetActive";
    // Needed when the action itself arms the same entry again: Update has marked it done and would
    // otherwise remove it.
    item->done = false;
}

// Matches by address, so another entry with equal contents stays.
void DelayDo::Forget(const DelayDoIterm& item)
{
    std::erase_if(m_listDelays, [&item](const std::shared_ptr<DelayDoIterm>& i) { return i.get() == &item; });
}

// An empty function name cancels whatever is pending for the object.
void DelayDo::CancleDelayDo(engine::GameObject* go, const std::string& strFuncName)
{
    std::erase_if(m_listDelays, [&](const std::shared_ptr<DelayDoIterm>& i) {
        if (i->gameObject != go || (!strFuncName.empty() && i->strFuncName != strFuncName)) return false;
        i->done = true; // a pass holding it skips it
        return true;
    });
}

void DelayDo::CancleAllDelayDo()
{
    // Marked before clearing, because a running pass holds its own copy of the pointers and would
    // still fire them.
    for (const auto& i : m_listDelays) i->done = true;
    m_listDelays.clear();
}

void DelayDo::Update()
{
    // Only the host counts down.
    if (m_listDelays.empty() || gameObject() != goDelayDo.get()) return;
    // Actions can add or cancel entries, so the pass walks a copy whose shared pointers keep the
    // entries alive. New entries start counting in the next pass.
    m_listRemove = m_listDelays;
    const float step = engine::Time::deltaTime();
    for (size_t k = 0; k < m_listRemove.size(); ++k) {
        DelayDoIterm& item = *m_listRemove[k];
        if (item.done) continue; // cancelled by an earlier action of this pass
        item.fDelayTime -= step;
        // Fires once nothing is left: 0.05 with steps of 0.02 goes to 0.03, 0.01, -0.01 and fires
        // on the third pass. A delay of 0 waits for the next pass.
        if (item.fDelayTime > 0.0f) continue;
        item.done = true;
        if (item.strFuncName == "SetActive")
            if (engine::GameObject* go = item.gameObject.get()) go->SetActive(item.bValue);
    }
    // Actions armed again during the pass stay.
    std::erase_if(m_listDelays, [](const std::shared_ptr<DelayDoIterm>& i) { return i->done; });
    m_listRemove.clear();
}

// ---------------- DelayRQMB ----------------

DelayRQMB::DelayRQMB() { RegisterMethods(); }

DelayRQMB::DelayRQMB(const DelayRQMB& other)
    : engine::ScriptBehaviour(other), m_DelayType(other.m_DelayType), m_iIterations(other.m_iIterations),
      m_fDelayTime(other.m_fDelayTime)
{
    RegisterMethods();
}

// The lambdas capture this, so each constructor registers its own set; copied ones would act on
// the original object.
void DelayRQMB::RegisterMethods()
{
    RegisterMethod("InvokeDelayFunc", [this] { InvokeDelayFunc(); });
    RegisterMethod("DelayFunc", [this] { DelayFunc(); });
}

void DelayRQMB::Start() { InvokeDelayFunc(); }

// Sets the opposite of the final state first: a delayed hide shows the object now, a delayed show
// hides it. The show depends on Invoke firing while the object is inactive.
void DelayRQMB::InvokeDelayFunc()
{
    gameObject()->SetActive(m_DelayType == DelayType::DelayHide);
    Invoke("DelayFunc", m_fDelayTime);
}

void DelayRQMB::DelayFunc()
{
    if (m_DelayType == DelayType::DelayHide) gameObject()->SetActive(false);
    else if (m_DelayType == DelayType::DelayShow) gameObject()->SetActive(true);
    // A negative count is not reduced and so repeats without end.
    if (m_iIterations > 0) --m_iIterations;
    // Raised after SetActive, so an OnEnable caused by showing the object does not start another
    // round on the strength of this one.
    m_bFlag = true;
}

// Starts a round only after the previous one ended and while the count is not 0. With a count of
// 2, Start's round leaves 1, the next enabling leaves 0, and later ones do nothing. Going through
// Invoke keeps the SetActive call out of the enabling itself.
void DelayRQMB::OnEnable()
{
    if (!m_bFlag || m_iIterations == 0) return;
    CancelInvoke("InvokeDelayFunc");
    Invoke("InvokeDelayFunc", 0.0f);
    m_bFlag = false;
}

// Leaves the object shown or hidden as it is. The raised flag lets the next enabling start a
// round, and bComplete counts the cancelled one as used.
void DelayRQMB::CancelDelay(bool bComplete)
{
    if (bComplete && m_iIterations > 0) --m_iIterations;
    m_bFlag = true;
    CancelInvoke("InvokeDelayFunc");
    CancelInvoke("DelayFunc");
}

// ---------------- ParticleDestroyer ----------------

ParticleDestroyer::ParticleDestroyer() { RegisterMethods(); }

ParticleDestroyer::ParticleDestroyer(const ParticleDestroyer& other)
    : engine::ScriptBehaviour(other), delayTime(other.delayTime), notifyTime(other.notifyTime),
      destroyParticle(other.destroyParticle)
{
    // Delegates registered on the original stay with it.
    RegisterMethods();
}

void ParticleDestroyer::RegisterMethods()
{
    // Falls back to the component's own object when no particle object is set or it is gone.
    RegisterMethod("destroy", [this] {
        if (engine::GameObject* go = destroyParticle.get()) engine::Object::Destroy(go);
        else engine::Object::Destroy(gameObject());
    });
    RegisterMethod("notifyEvent", [this] {
        // A delegate may register another: call the ones registered now.
        const std::vector<DoEvent> events = m_doEvent;
        for (const DoEvent& e : events)
            if (e) e();
    });
}

void ParticleDestroyer::registEvent(DoEvent evt) { m_doEvent.push_back(std::move(evt)); }

// The two timers are independent, and a time of 0 or less leaves its action off. Delegates are
// read when notifyTime runs out, so they may be registered after Start but must be there by then.
void ParticleDestroyer::Start()
{
    if (delayTime > 0.0f) Invoke("destroy", delayTime);
    if (notifyTime > 0.0f) Invoke("notifyEvent", notifyTime);
}

} // namespace Common::GameTools
