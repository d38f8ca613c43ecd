/*
 * Runs a burst of flying coins from launch to arrival. Emit clears the previous burst, then
 * computes a start time, speed and direction for the coins in advance. Update creates the visible
 * copy when a coin's time comes, brakes it, then speeds it up while turning it towards the target.
 * Arrivals are counted and reported to script, and the last one clears the burst. Script calls can
 * re-enter this object, so Update compares a burst counter before touching the list again.
 */
#include "toolkit/gametools/coin_fly.h"

#include "platform/engine/math/quaternion.h"
#include "platform/engine/time.h"
#include "platform/engine/transform.h"
#include "toolkit/lua/script_call.h"

namespace Common::GameTools {

// Copies the settings but no flight state, so a clone made during a burst starts idle with its own
// empty list. The random generator is held by a unique_ptr and cannot be copied.
CoinFly::CoinFly(const CoinFly& other)
    : engine::ScriptBehaviour(other), fromObj(other.fromObj), toObj(other.toObj), flyObj(other.flyObj),
      amount(other.amount), speed(other.speed), speedOffset(other.speedOffset), rotateSpeed(other.rotateSpeed),
      spreadAngle(other.spreadAngle), timeInteval(other.timeInteval), timeOffset(other.timeOffset),
      decelerator(other.decelerator), speedThreashold(other.speedThreashold), accelerator(other.accelerator),
      midPos(other.midPos), duration(other.duration), onAllFinish(other.onAllFinish), onOneFinish(other.onOneFinish),
      ignoreDist(other.ignoreDist)
{
}

void CoinFly::VisitReferences(engine::ReferenceVisitor& visitor)
{
    visitor(fromObj);
    visitor(toObj);
    visitor(flyObj);
}

// The generator is created in Emit, so a positive n needs Emit to have run first.
int CoinFly::Next(int n) { return n > 0 ? random->Range(0, n) : 0; }

void CoinFly::Reset()
{
    // Update holds a reference into flyList while script runs; the raised counter tells it that
    // the clear below has made that reference invalid.
    ++m_burst;
    for (FlyObj& coin : flyList)
        if (engine::GameObject* copy = coin.go.get()) engine::Object::Destroy(copy);
    flyList.clear();
    run = false;
    finishCount = 0;
}

void CoinFly::Emit()
{
    Reset();
    random = std::make_unique<engine::RandomState>(static_cast<int>(engine::DeviceClock::NowUtcMicros()));
    flyList = {};
    // The template is hidden even if the check below then gives up for lack of a start or target.
    if (engine::GameObject* fly = flyObj.get()) fly->SetActive(false);
    if (!flyObj || !fromObj || !toObj) return;

    const float now = engine::Time::time();
    for (int i = 0; i < amount; ++i) {
        FlyObj coin;
        coin.fromPos = fromObj->transform()->position();
        coin.targetPos = toObj->transform()->position();
        coin.maxDistance = engine::Vector3::Distance(coin.fromPos, coin.targetPos);
        coin.pos = coin.fromPos;
        // With an offset of 20 the draw is 0..19, less 10, so -10 to +9 percent: a speed of 15
        // becomes 13.5 to 16.35.
        coin.speed = speed + speed * static_cast<float>(Next(speedOffset) - speedOffset / 2) / 100.0f;
        // The middle point sets just the launch direction; the steering in Update still heads for
        // targetPos.
        const engine::Vector3 aim = midPos != engine::Vector3{1, 1, 1} ? midPos : coin.targetPos;
        const engine::Vector3 direction = (aim - coin.fromPos).normalized();
        const float turn = static_cast<float>(Next(spreadAngle) - spreadAngle / 2);
        coin.vectorSpeed = engine::Quaternion::AngleAxis(turn, engine::Vector3::forward()) * (direction * coin.speed);
        // The jitter only lengthens the interval for a positive offset: 0.04 becomes 0.04 to
        // 0.0436. It is multiplied by the index, so coins can swap order: coin 12 may start at
        // 0.523 and coin 13 at 0.52.
        const float interval = timeInteval + timeInteval * static_cast<float>(Next(timeOffset)) / 100.0f;
        coin.startTime = now + interval * static_cast<float>(i);
        coin.phase = 1;
        flyList.push_back(coin);
    }
    if (flyList.empty()) return; // nothing flies
    // Spans the first to the last launch, without the flight time. A nonzero value is kept,
    // including one filled in by an earlier burst.
    if (duration == 0.0f) duration = flyList.back().startTime - flyList.front().startTime;
    run = true;
}

// Coins copy both positions in Emit, so moving the objects here affects the path of later bursts,
// not of one in flight.
void CoinFly::setPos(const engine::Vector3& fromPos, const engine::Vector3& toPos)
{
    if (fromObj) fromObj->transform()->setPosition(fromPos);
    if (toObj) toObj->transform()->setPosition(toPos);
}

void CoinFly::Update()
{
    if (!run) return;
    const float now = engine::Time::time();
    const float dt = engine::Time::deltaTime();
    const unsigned burst = m_burst;
    for (size_t i = 0; i < flyList.size(); ++i) {
        FlyObj& coin = flyList[i];
        if (coin.arrived) continue;
        // Arrival is measured as distance from the start, not to the target: with 10 between them
        // and ignoreDist 2, a coin arrives 8 away from its start in whatever direction. If start
        // and target coincide it arrives before a copy is made.
        if (engine::Vector3::Distance(coin.pos, coin.fromPos) >= coin.maxDistance - static_cast<float>(ignoreDist)) {
            coin.arrived = true;
            if (engine::GameObject* copy = coin.go.get()) copy->SetActive(false);
            ++finishCount;
            toolkit::CallScript(onOneFinish, static_cast<engine::Object*>(this), finishCount);
            if (burst != m_burst) return; // the call started or ended a burst
            // onAllFinish runs before the reset, so the hidden copies still exist during that
            // call.
            if (finishCount == amount) {
                toolkit::CallScript(onAllFinish, static_cast<engine::Object*>(this));
                if (burst != m_burst) return;
                Reset();
                return;
            }
            continue;
        }
        if (now < coin.startTime) continue;
        if (!coin.go) {
            engine::GameObject* template_ = flyObj.get();
            engine::GameObject* from = fromObj.get();
            if (!template_) continue; // the template went: the coin cannot be shown
            engine::GameObject* copy = engine::GameObject::Instantiate(template_);
            copy->transform()->setPosition(from ? from->transform()->position() : coin.fromPos);
            copy->transform()->setRotation(engine::Quaternion::identity());
            copy->transform()->SetParent(transform(), true);
            // Set after the parent, so that the template's local scale holds whatever SetParent
            // did to it.
            copy->transform()->setLocalScale(template_->transform()->localScale());
            copy->SetActive(true);
            coin.go = copy;
        }
        if (coin.phase == 1) {
            // Speed shrinks by a share per frame: from 15 with a decelerator of 0.9 and steps of
            // 0.02 it drops below 8 after 35 frames, about 0.7 seconds. The phase does not go back
            // to 1.
            coin.vectorSpeed -= coin.vectorSpeed * decelerator * dt;
            if (coin.vectorSpeed.magnitude() < speedThreashold) coin.phase = 2;
        } else {
            coin.vectorSpeed += coin.vectorSpeed * accelerator * dt;
        }
        coin.pos += coin.vectorSpeed * dt;
        if (engine::GameObject* copy = coin.go.get()) copy->transform()->setPosition(coin.pos);
        // Turned after the move, so the aim uses the new position. The last argument of 0 leaves
        // the speed unchanged.
        coin.vectorSpeed = engine::Vector3::RotateTowards(coin.vectorSpeed, coin.targetPos - coin.pos, rotateSpeed * dt, 0.0f);
    }
}

void CoinFly::OnDestroy()
{
    // The copies live below this object and go with it.
    flyList.clear();
    run = false;
}

} // namespace Common::GameTools
