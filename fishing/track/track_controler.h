#pragma once
// Moves one fish along a track of the track table: fish frames of 50 ms from the elapsed time, the
// position between two points, one of eight rotation modes, a script offset and the depth scale.
#include "fishing/track/track_types.h"
#include "platform/engine/object.h"
#include "platform/engine/transform.h"

namespace FishingGame {

class FG_TrackControler {
public:
    TrackPoints trackPoints; // the bound track's points, shared with the track table
    engine::Ref<engine::Transform> fishBody;
    bool m_bStoped = true;
    // The main camera's transform, captured by the first Init that finds it unset; shared by all.
    static inline engine::Ref<engine::Transform> _cameraTrans;
    engine::Vector3 m_vOffset{0.0f, 0.0f, 0.0f};
    float extraScale = 1.0f;
    int serverFrameIndex = 0; // current fish frame, never wrapped

    // Binds the fish to a track and starts it at the frame; the first Update places it. A null fish is
    // std::invalid_argument.
    void Init(engine::Transform* fishBody, int iTrackId, int iServerFrameIndex);
    void Update();
    // Moves the fish count frames ahead (also while stopped); nothing for a count <= 0.
    void SkipFrame(int iSkipFrame);
    void SetMoveOffset(float x, float y, float z);
    void Stop(bool stop) { m_bStoped = stop; }
    void Freeze(bool bFreeze) { m_bStoped = bFreeze; }

    bool cycle() const { return m_cycle; }
    void setCycle(bool v) { m_cycle = v; }
    int rotation() const { return m_rotation; }
    void setRotation(int v) { m_rotation = v; }
    bool symmetry() const { return m_symmetry; }
    void setSymmetry(bool v) { m_symmetry = v; }
    bool replenish() const { return m_replenish; }
    void setReplenish(bool v) { m_replenish = v; }
    int trackDegree() const { return m_trackDegree; }
    void setTrackDegree(int v) { m_trackDegree = v; }

    bool moveEnd() const;
    int playShow() const;
    int lockAxis() const;
    int aniSpeed() const;

    float moveTimeSeconds() const { return moveTime; }
    float totalScaledTimeSeconds() const { return totalScaledTime; }

protected:
    void UpdatePositionAndRotation();
    void UpdateScale(int iFlipStatus);

private:
    // The point of the current frame, or null when the frame is past the track.
    const TrackPointDef* currentPoint() const;
    bool m_cycle = false;
    int m_rotation = 0;
    bool m_symmetry = false;
    float moveTime = 0.0f;
    float cycleTime = 0.0f;
    float totalScaledTime = 0.0f;
    bool m_replenish = false;
    int m_trackDegree = 0;
    bool m_loggedNoCamera = false;
};

} // namespace FishingGame
