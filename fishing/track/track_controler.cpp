/*
 * Moves a transform along the points of a track and turns and scales it on the way. Init must come
 * first: it takes the points and the degree, which is the number of 50 ms frames spent per point.
 * Update and SkipFrame advance moveTime, and UpdatePositionAndRotation turns that time into a
 * frame, a segment and a fraction within it. The frame is kept in serverFrameIndex, from which the
 * query methods at the end derive their answers.
 */
#include "fishing/track/track_controler.h"

#include "fishing/common/int_math.h"
#include "fishing/track/fish_track_util.h"
#include "fishing/track/track_info.h"
#include "platform/engine/camera.h"
#include "platform/engine/gameobject.h"
#include "platform/engine/log.h"
#include "platform/engine/time.h"

#include <stdexcept>

namespace FishingGame {

using engine::Quaternion;
using engine::Vector3;
namespace IM = IntMath;

void FG_TrackControler::Init(engine::Transform* body, int iTrackId, int iServerFrameIndex)
{
    // Thrown before any field is changed, so a failed call leaves the earlier state as it was.
    if (!body) throw std::invalid_argument("FG_TrackControler.Init: the fish transform is null");
    fishBody = body;
    if (VectorTrackInfoPtr track = FishTrackUtil::GetTrack(iTrackId)) {
        trackPoints = track->vTrackPoint;
        m_trackDegree = track->iTrackDegree;
    } else {
        trackPoints = TrackPoints();
        // Without a track the point list is empty and Update does nothing, while degree 1 keeps
        // the divisions by the degree in the query methods valid.
        m_trackDegree = 1;
        engine::Debug::LogError("FG_TrackControler Init Track Error! " + std::to_string(iTrackId) + " fish:" + body->gameObject()->name());
    }
    m_bStoped = false;
    moveTime = FishSecondsOf(iServerFrameIndex);
    serverFrameIndex = iServerFrameIndex;
    // The length of one lap in seconds: degree 3 with 4 points gives 3 * 0.05 * 4 = 0.6.
    cycleTime = static_cast<float>(m_trackDegree) * 0.05f * static_cast<float>(trackPoints.Count());
    body->setLocalRotation(Quaternion::identity());
    if (!_cameraTrans)
        if (engine::Camera* main = engine::Camera::main()) _cameraTrans = main->transform();
}

void FG_TrackControler::Update()
{
    if (m_bStoped || trackPoints.Count() == 0) return;
    const float dt = engine::Time::deltaTime();
    // Sums up how far scaled time has fallen behind real time, also while m_replenish is off.
    totalScaledTime += engine::Time::unscaledDeltaTime() - dt;
    // Catches up by adding dt a second time, which doubles the speed until the lag is at most 0.1
    // s. With a lag of 0.22 and dt 0.05 it goes 0.17, 0.12, 0.07, and the third call switches the
    // flag off.
    if (m_replenish && totalScaledTime > 0.1f) {
        totalScaledTime -= dt;
        if (totalScaledTime <= 0.1f) m_replenish = false;
        moveTime += dt;
    }
    moveTime += dt;
    UpdatePositionAndRotation();
}

void FG_TrackControler::SkipFrame(int iSkipFrame)
{
    // Zero and negative counts are ignored, so a skip cannot move the fish backwards.
    if (iSkipFrame <= 0) return;
    moveTime += FishSecondsOf(iSkipFrame);
    UpdatePositionAndRotation();
}

void FG_TrackControler::SetMoveOffset(float x, float y, float z)
{
    m_vOffset = {x, y, z};
    Update();
}

void FG_TrackControler::UpdatePositionAndRotation()
{
    const auto& points = trackPoints.items();
    const int count = static_cast<int>(points.size());
    if (count == 0) return;
    int frame = FishFrameOf(moveTime);
    // Stored before the transform is checked, so the frame count, and with it moveEnd, goes on
    // after the transform is gone.
    serverFrameIndex = frame;
    engine::Transform* body = fishBody.get();
    if (!body) return;

    const int degree = m_trackDegree;
    float t = moveTime;
    if (m_cycle && t > cycleTime) {
        // Whole laps are removed by integer division. With degree 3 and 4 points, frame 29 gives
        // 29 / 3 = 9 and 9 / 4 = 2 laps, so 1.2 s are subtracted.
        const int laps = IM::Div(IM::Div(frame, degree), count);
        t -= cycleTime * static_cast<float>(laps);
        frame = FishFrameOf(t);
    }
    const int i = IM::Div(frame, degree);
    // A segment needs a following point, so on the last point and beyond it the transform keeps
    // its place, rotation and scale.
    if (i < 0 || i >= count || i + 1 >= count) return;

    auto at = [&](int k) -> const Vector3& { return m_symmetry ? points[static_cast<size_t>(k)].position2 : points[static_cast<size_t>(k)].position; };
    const Vector3& from = at(i);
    const Vector3& to = at(i + 1);
    const bool hasNext = i + 2 < count;
    // Holds milliseconds, not frames: degree 3 gives 150. For segment 1 at t = 0.21, u is (0.21 -
    // 0.15) / 0.15 = 0.4.
    const int segmentFrames = IM::Mul(degree, 50);
    float u = 0.0f; // a segment of no frames divides nothing
    if (segmentFrames != 0)
        u = (t - static_cast<float>(IM::Mul(segmentFrames, i)) / 1000.0f) / (static_cast<float>(segmentFrames) / 1000.0f);

    int flip = 0;
    switch (m_rotation) {
    case 0: {
        Vector3 d1 = to - from;
        // Blends from the direction of this segment to that of the next, so the turn is spread
        // over the segment. A locked axis is removed from both directions, and if either ends up
        // zero the rotation is kept, since a zero vector has no direction to look along.
        Vector3 d2 = hasNext ? at(i + 2) - to : Vector3::zero();
        switch (lockAxis()) {
        case 1: d1.x = d2.x = 0.0f; break;
        case 2: d1.y = d2.y = 0.0f; break;
        case 3: d1.z = d2.z = 0.0f; break;
        default: break;
        }
        if (hasNext && d1 != Vector3::zero() && d2 != Vector3::zero())
            body->setLocalRotation(Quaternion::Lerp(Quaternion::LookRotation(d1), Quaternion::LookRotation(d2), u));
        break;
    }
    case 2:
        if (engine::Transform* cam = _cameraTrans.get()) {
            body->LookAt(cam);
        } else if (!m_loggedNoCamera) {
            // This branch may run on each update, so the flag limits the warning to one.
            m_loggedNoCamera = true;
            engine::Debug::LogWarning("FG_TrackControler rotation 2: no camera to look at, the rotation is kept (fish:" +
                                      body->gameObject()->name() + ")");
        }
        break;
    case 3:
        // With equal x neither branch applies and the previous rotation stays.
        if (to.x > from.x) body->setLocalEulerAngles({0.0f, 0.0f, 180.0f});
        else if (to.x < from.x) body->setLocalEulerAngles({0.0f, 0.0f, 0.0f});
        break;
    case 4:
        if (to.y < from.y) body->setLocalEulerAngles({0.0f, 0.0f, 180.0f});
        break;
    // Modes 5 and 6 mirror through the scale instead of rotating: 1 negates x and 2 negates y in
    // UpdateScale.
    case 5: flip = to.x > from.x ? 1 : 0; break;
    case 6: flip = to.y < from.y ? 2 : 0; break;
    case 7: {
        Vector3 d1 = to - from;
        Vector3 d2 = hasNext ? at(i + 2) - to : Vector3::zero();
        d1.z = 0.0f;
        d2.z = 0.0f;
        // The up vector changes sign with the x direction, and a purely vertical direction gives
        // the identity rotation.
        auto look = [](const Vector3& d) {
            if (d.x > 0.0f) return Quaternion::LookRotation(d, Vector3::up());
            if (d.x < 0.0f) return Quaternion::LookRotation(d, -Vector3::up());
            return Quaternion::identity();
        };
        if (hasNext && d1 != Vector3::zero() && d2 != Vector3::zero()) body->setLocalRotation(Quaternion::Lerp(look(d1), look(d2), u));
        break;
    }
    default: break;
    }

    // The position must be set before the scale, because UpdateScale reads the new z, including
    // the part that comes from m_vOffset.
    body->setLocalPosition(Vector3::Lerp(from, to, u) + m_vOffset);
    UpdateScale(flip);
}

void FG_TrackControler::UpdateScale(int iFlipStatus)
{
    engine::Transform* body = fishBody.get();
    if (!body) return;
    const float z = body->localPosition().z;
    const int ci = FG_TrackInfo::iCloseupZDepath, fi = FG_TrackInfo::iFarAwayZDepth, ffi = FG_TrackInfo::iFarFarAwayZDepth;
    const float c = static_cast<float>(ci), f = static_cast<float>(fi), ff = static_cast<float>(ffi);
    float s;
    // The scale is linear between the depth limits and constant outside them. Halfway between the
    // first two limits it is the mean of their scales. A division is reached only when z lies
    // between two different limits, so the divisor is not zero.
    if (z <= c) s = FG_TrackInfo::fCloseupScale;
    else if (z <= f) s = engine::Mathf::Lerp(FG_TrackInfo::fCloseupScale, FG_TrackInfo::fFarAwayScale, (z - c) / static_cast<float>(IM::Sub(fi, ci)));
    else if (z <= ff) s = engine::Mathf::Lerp(FG_TrackInfo::fFarAwayScale, FG_TrackInfo::fFarFarAwayScale, (z - f) / static_cast<float>(IM::Sub(ffi, fi)));
    else s = FG_TrackInfo::fFarFarAwayScale;
    const float se = s * extraScale;
    if (iFlipStatus == 1) body->setLocalScale({-se, se, se});
    else if (iFlipStatus == 2) body->setLocalScale({se, -se, se});
    else body->setLocalScale({se, se, se});
}

// The pointer refers into trackPoints and holds only until that list changes. It is null once the
// frame lies past the last point.
const TrackPointDef* FG_TrackControler::currentPoint() const
{
    const auto& points = trackPoints.items();
    const int i = IM::Div(serverFrameIndex, m_trackDegree);
    if (i < 0 || i >= static_cast<int>(points.size())) return nullptr;
    return &points[static_cast<size_t>(i)];
}

bool FG_TrackControler::moveEnd() const
{
    if (m_cycle) return false;
    // With 4 points and degree 3 the end is reached at frame 12, after the last point has had its
    // frames too.
    return serverFrameIndex >= IM::Mul(trackPoints.Count(), m_trackDegree);
}

int FG_TrackControler::lockAxis() const
{
    const TrackPointDef* p = currentPoint();
    // The upper half of show names the axis: 0x31 gives 3, which removes z in rotation mode 0.
    return p ? p->show >> 4 : 0;
}

int FG_TrackControler::aniSpeed() const
{
    const TrackPointDef* p = currentPoint();
    return p ? p->aniSpeed : 0;
}

int FG_TrackControler::playShow() const
{
    const TrackPointDef* p = currentPoint();
    if (!p) return 0;
    const int i = IM::Div(serverFrameIndex, m_trackDegree);
    // The lower half of show is reported only on the first frame of a point. With degree 3, frame
    // 6 is 2 * 3 and returns it, while frames 7 and 8 return 0.
    return serverFrameIndex == IM::Mul(i, m_trackDegree) ? (p->show & 0x0F) : 0;
}

} // namespace FishingGame
