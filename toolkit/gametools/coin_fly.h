#pragma once
// Bursts copies of a coin object out of a start object and steers each into a target object; every
// arrival and the last one are reported to script functions. Game clock and scaled frame step.
#include "platform/engine/behaviour.h"
#include "platform/engine/gameobject.h"
#include "platform/engine/math/random.h"
#include "platform/engine/math/vector.h"
#include "platform/lua/refs.h"

#include <memory>
#include <vector>

namespace Common::GameTools {

class CoinFly : public engine::ScriptBehaviour {
public:
    struct FlyObj {
        engine::Vector3 pos{0, 0, 0};
        engine::Ref<engine::GameObject> go; // the copy, made when the coin starts
        engine::Vector3 fromPos{0, 0, 0};
        engine::Vector3 targetPos{0, 0, 0};
        engine::Vector3 vectorSpeed{0, 0, 0};
        float speed = 0.0f;
        float maxDistance = 0.0f;
        float startTime = 0.0f;
        int phase = 1; // 1 braking, 2 accelerating
        bool arrived = false;
    };

    engine::Ref<engine::GameObject> fromObj;
    engine::Ref<engine::GameObject> toObj;
    engine::Ref<engine::GameObject> flyObj; // the template, hidden by Emit
    int amount = 20;
    float speed = 15.0f;
    int speedOffset = 20; // percent of speed
    float rotateSpeed = 0.7f; // radians per second
    int spreadAngle = 50;     // degrees
    float timeInteval = 0.04f;
    int timeOffset = 10; // percent
    float decelerator = 0.9f;
    float speedThreashold = 8.0f;
    float accelerator = 1.0f;
    engine::Vector3 midPos{1, 1, 1}; // (1, 1, 1): none, the coins aim at the target
    float duration = 0.0f;
    lua::FunctionRef onAllFinish; // (this)
    lua::FunctionRef onOneFinish; // (this, arrivals so far)
    int finishCount = 0;
    int ignoreDist = 0;

    CoinFly() = default;
    CoinFly(const CoinFly& other);
    std::unique_ptr<engine::Component> Clone() const override { return std::make_unique<CoinFly>(*this); }
    void VisitReferences(engine::ReferenceVisitor& visitor) override;

    // Starts a burst; a running one is dropped first.
    void Emit();
    void setPos(const engine::Vector3& fromPos, const engine::Vector3& toPos);

    bool running() const { return run; }
    const std::vector<FlyObj>& coins() const { return flyList; }

    void Update() override;
    void OnDestroy() override;

private:
    void Reset();
    // A random integer in [0, n); 0 when n is 0 or less.
    int Next(int n);

    std::vector<FlyObj> flyList;
    std::unique_ptr<engine::RandomState> random;
    bool run = false;
    unsigned m_burst = 0; // counts the resets, so a call back that starts a burst ends the old pass
};

} // namespace Common::GameTools
