#pragma once
// Delayed show/hide and timed removal: the global scheduler DelayDo with which scripts activate or
// deactivate objects after a delay, the show-or-hide cycle DelayRQMB and the effect remover
// ParticleDestroyer. DelayDo counts down in game time every frame; the other two use the engine's timed
// calls by name.
#include "platform/engine/behaviour.h"
#include "platform/engine/gameobject.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace Common::GameTools {

struct DelayDoIterm {
    std::string strFuncName;
    bool bValue = true;
    float fDelayTime = 0.0f; // seconds left
    engine::Ref<engine::GameObject> gameObject;
    // Performed in the current pass and not armed again since; dropped after the pass.
    bool done = false;
};

class DelayDo : public engine::ScriptBehaviour {
public:
    // Makes the host object "goDelayDo" (kept across scene loads) when there is none.
    static void CheckInit();
    // Sets go active or inactive after fDelayTime seconds of game time; a pending action of the same
    // object is replaced and counts again from the new delay.
    static void DelayDoSetActive(engine::GameObject* go, float fDelayTime, bool bActive);
    // Every pending action of go with that name; every action of go for an empty name.
    static void CancleDelayDo(engine::GameObject* go, const std::string& strFuncName);
    static void CancleAllDelayDo();

    static engine::GameObject* host() { return goDelayDo.get(); }
    static const std::vector<std::shared_ptr<DelayDoIterm>>& pending() { return m_listDelays; }

    void Update() override;

private:
    static void Forget(const DelayDoIterm& item);

    static inline engine::Ref<engine::GameObject> goDelayDo;
    static inline std::vector<std::shared_ptr<DelayDoIterm>> m_listDelays;
    // The pass walks this copy, so actions may change the pending list.
    static inline std::vector<std::shared_ptr<DelayDoIterm>> m_listRemove;
    static inline uint64_t s_engineReset = 0;
};

class DelayRQMB : public engine::ScriptBehaviour {
public:
    enum class DelayType : int { DelayShow = 1, DelayHide = 2 };

    DelayType m_DelayType = DelayType::DelayShow;
    int m_iIterations = -1;
    float m_fDelayTime = 1.0f;

    DelayRQMB();
    DelayRQMB(const DelayRQMB& other);
    std::unique_ptr<engine::Component> Clone() const override { return std::make_unique<DelayRQMB>(*this); }

    void CancelDelay(bool bComplete);

    void Start() override;
    void OnEnable() override;

private:
    void RegisterMethods();
    void InvokeDelayFunc();
    void DelayFunc();

    bool m_bFlag = false; // a run finished or was cancelled, so the next enable may start one
};

class ParticleDestroyer : public engine::ScriptBehaviour {
public:
    using DoEvent = std::function<void()>;

    float delayTime = -1.0f;  // seconds until removal; none when 0 or less
    float notifyTime = -1.0f; // seconds until the notification; none when 0 or less
    engine::Ref<engine::GameObject> destroyParticle; // removed instead of this object when set

    ParticleDestroyer();
    ParticleDestroyer(const ParticleDestroyer& other);
    std::unique_ptr<engine::Component> Clone() const override { return std::make_unique<ParticleDestroyer>(*this); }
    void VisitReferences(engine::ReferenceVisitor& visitor) override { visitor(destroyParticle); }

    // Every registered delegate fires, in registration order.
    void registEvent(DoEvent evt);

    void Start() override;

protected:
    std::vector<DoEvent> m_doEvent;

private:
    void RegisterMethods();
};

} // namespace Common::GameTools
