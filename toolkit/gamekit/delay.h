#pragma once
// Delay shows or hides its own object a set time after it is enabled, as often as its iteration count
// allows; DelayManager completes or restarts the Delay components below it when it is disabled or
// enabled. Runs use the engine's timed calls by name (scaled game time, firing while the object is
// inactive), since a Delay hides its own object and shows it again from the timed call.
#include "platform/engine/gameobject.h"
#include "toolkit/gamekit/gamekit_behaviour.h"

#include <vector>

namespace GameKit {

class DelayManager;

class Delay : public GameKitBehaviour {
public:
    enum class DelayType : int { DelayShow = 1, DelayHide = 2 };
    enum class DelayState : int { None = 0, Start = 1, Delaying = 2, End = 3 };

    Delay();
    Delay(const Delay& other);
    std::unique_ptr<engine::Component> Clone() const override { return std::make_unique<Delay>(*this); }

    DelayType delayType() const { return m_delayType; }
    void setDelayType(DelayType v) { m_delayType = v; }
    int iterations() const { return m_iIterations; }
    void setIterations(int v) { m_iIterations = v; }
    float delayTime() const { return m_fDelayTime; }
    void setDelayTime(float v) { m_fDelayTime = v; }
    bool ignoreDelayManager() const { return m_bIgnoreDelayManager; }
    void setIgnoreDelayManager(bool v) { m_bIgnoreDelayManager = v; }
    bool useEnable() const { return m_bUseEnable; }
    void setUseEnable(bool v) { m_bUseEnable = v; }
    DelayManager* delayManager() const { return m_delayManager.get(); }
    void setDelayManager(DelayManager* v) { m_delayManager = v; }
    DelayState delayState() const { return m_delayState; }

    void OnDelayManagerEnable();
    void OnDelayManagerDisable();
    // Cancels the pending run; with bComplete (and iterations left) the run ends now.
    void CancelDelay(bool bComplete);
    void CancelDelay() { CancelDelay(false); }
    // false: the start look; true: the end look.
    void SetActive(bool bComplete);
    void ResetDelay();
    void SetStartActive() { SetActive(false); }
    void SetEndActive() { SetActive(true); }

    void OnEnable() override;
    void Start() override;
    void OnDisable() override;

private:
    void RegisterMethods();
    void OnExcuteDelay();
    void OnCompleteDelay();

    DelayType m_delayType = DelayType::DelayShow;
    int m_iIterations = -1; // negative: endless
    float m_fDelayTime = 1.0f;
    bool m_bIgnoreDelayManager = false;
    bool m_bUseEnable = true;
    engine::Ref<DelayManager> m_delayManager;
    DelayState m_delayState = DelayState::None;
    bool m_bStarted = false;
};

class DelayManager : public GameKitBehaviour {
public:
    DelayManager() = default;
    DelayManager(const DelayManager& other)
        : GameKitBehaviour(other)
    {
    }
    std::unique_ptr<engine::Component> Clone() const override { return std::make_unique<DelayManager>(*this); }

    std::vector<DelayManager*> listDelayManagers() const;
    std::vector<Delay*> listDelays() const;
    DelayManager* parentDelayManager() const { return m_parentDelayManager.get(); }
    void setParentDelayManager(DelayManager* v) { m_parentDelayManager = v; }

    void ExcuteDelayManagerEnable();
    void ExcuteDelayManagerDisable();
    void Collect();
    void CollectDelayManagers();
    void CollectDelays();

    void OnEnable() override;
    void OnDisable() override;

private:
    std::vector<engine::Ref<DelayManager>> m_listDelayManagers;
    std::vector<engine::Ref<Delay>> m_listDelays;
    engine::Ref<DelayManager> m_parentDelayManager;
    bool m_bCollect = false;
};

} // namespace GameKit
