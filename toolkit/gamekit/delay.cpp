#include "toolkit/gamekit/delay.h"

namespace GameKit {

namespace {
constexpr const char* kExecute = "OnExcuteDelay";
constexpr const char* kComplete = "OnCompleteDelay";
} // namespace

Delay::Delay() { RegisterMethods(); }

Delay::Delay(const Delay& other)
    : GameKitBehaviour(other), m_delayType(other.m_delayType), m_iIterations(other.m_iIterations),
      m_fDelayTime(other.m_fDelayTime), m_bIgnoreDelayManager(other.m_bIgnoreDelayManager),
      m_bUseEnable(other.m_bUseEnable)
{
    RegisterMethods();
}

void Delay::RegisterMethods()
{
    RegisterMethod(kExecute, [this] { OnExcuteDelay(); });
    RegisterMethod(kComplete, [this] { OnCompleteDelay(); });
}

void Delay::SetActive(bool bComplete)
{
    switch (m_delayType) {
    case DelayType::DelayShow:
        gameObject()->SetActive(bComplete);
        break;
    case DelayType::DelayHide:
        gameObject()->SetActive(!bComplete);
        break;
    }
}

void Delay::Start()
{
    m_bStarted = true;
    m_delayState = DelayState::None;
    OnExcuteDelay();
}

void Delay::OnExcuteDelay()
{
    m_delayState = DelayState::Start;
    SetActive(false);
    Invoke(kComplete, m_fDelayTime);
    m_delayState = DelayState::Delaying;
}

void Delay::OnCompleteDelay()
{
    m_delayState = DelayState::End;
    SetActive(true);
    if (m_iIterations > 0) --m_iIterations;
    m_delayState = DelayState::None;
}

void Delay::OnEnable()
{
    if (!m_bStarted || m_iIterations == 0) return;
    if (m_delayState != DelayState::None && m_delayState != DelayState::Delaying) return;
    CancelDelay(false);
    Invoke(kExecute, 0.0f);
}

void Delay::OnDisable()
{
    if (m_delayType == DelayType::DelayHide && m_delayState == DelayState::Delaying) CancelDelay(false);
}

void Delay::CancelDelay(bool bComplete)
{
    CancelInvoke(kExecute);
    CancelInvoke(kComplete);
    if (bComplete && m_iIterations != 0) {
        m_delayState = DelayState::End;
        SetActive(true);
        if (m_iIterations > 0) --m_iIterations;
    }
    m_delayState = DelayState::None;
}

void Delay::ResetDelay()
{
    if (m_delayState == DelayState::Delaying) CancelDelay(true);
}

void Delay::OnDelayManagerEnable()
{
    if (m_bIgnoreDelayManager) return;
    if (m_bUseEnable && !gameObject()->activeSelf()) gameObject()->SetActive(true);
}

void Delay::OnDelayManagerDisable()
{
    if (m_bIgnoreDelayManager) return;
    if (m_delayState == DelayState::Delaying) CancelDelay(true);
}

// ---------------- DelayManager ----------------

std::vector<DelayManager*> DelayManager::listDelayManagers() const
{
    std::vector<DelayManager*> out;
    for (const auto& m : m_listDelayManagers)
        if (m) out.push_back(m.get());
    return out;
}

std::vector<Delay*> DelayManager::listDelays() const
{
    std::vector<Delay*> out;
    for (const auto& d : m_listDelays)
        if (d) out.push_back(d.get());
    return out;
}

void DelayManager::OnEnable()
{
    if (!m_bCollect) {
        m_bCollect = true;
        CollectDelayManagers();
        CollectDelays();
    }
    ExcuteDelayManagerEnable();
}

void DelayManager::OnDisable() { ExcuteDelayManagerDisable(); }

void DelayManager::Collect()
{
    m_bCollect = true;
    CollectDelayManagers();
    CollectDelays();
}

void DelayManager::CollectDelayManagers()
{
    m_listDelayManagers.clear();
    for (DelayManager* m : gameObject()->GetComponentsInChildren<DelayManager>(false)) {
        if (m == this || m->m_parentDelayManager) continue;
        m->m_parentDelayManager = this;
        m_listDelayManagers.emplace_back(m);
    }
}

void DelayManager::CollectDelays()
{
    m_listDelays.clear();
    for (Delay* d : gameObject()->GetComponentsInChildren<Delay>(false)) {
        if (d->delayManager()) continue;
        d->setDelayManager(this);
        m_listDelays.emplace_back(d);
    }
}

void DelayManager::ExcuteDelayManagerEnable()
{
    // A Delay's activation may reach back into this list (its enable hook): walk a copy.
    const std::vector<engine::Ref<Delay>> delays = m_listDelays;
    for (const auto& ref : delays)
        if (Delay* d = ref.get(); d && !d->ignoreDelayManager()) d->OnDelayManagerEnable();
}

void DelayManager::ExcuteDelayManagerDisable()
{
    const std::vector<engine::Ref<Delay>> delays = m_listDelays;
    for (const auto& ref : delays)
        if (Delay* d = ref.get(); d && !d->ignoreDelayManager() && d->delayState() == Delay::DelayState::Delaying)
            d->CancelDelay(true);
}

} // namespace GameKit
