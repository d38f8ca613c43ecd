// Depth layers from the configuration file and the track controller moving a fish along a track.
#include "fishing_fixture.h"

#include "fishing/track/track_controler.h"
#include "platform/engine/camera.h"

namespace fishtest {
namespace {

using FishingGame::FG_TrackControler;
using FishingGame::FG_TrackInfo;
using FishingGame::FishTrackUtil;
using FishingGame::TrackPointDef;
using FishingGame::VectorTrackInfo;
using engine::Vector3;

// All tracks built here go under this one id, so each addTrack replaces the one before. A
// controller notices the new track only at its next Init.
constexpr int kTrack = 8;

// Degree 3: four points reached at frames 0, 3, 6 and 9.
std::shared_ptr<VectorTrackInfo> addTrack(std::vector<Vector3> positions, int degree = 3, std::vector<uint8_t> show = {})
{
    auto t = std::make_shared<VectorTrackInfo>();
    // The degree is the number of frames per segment: point i is reached at frame i x degree.
    t->iTrackDegree = degree;
    for (size_t i = 0; i < positions.size(); ++i) {
        TrackPointDef p;
        p.position = positions[i];
        // The mirrored path, with x negated. It is used only after setSymmetry(true).
        p.position2 = {-positions[i].x, positions[i].y, positions[i].z};
        // Points beyond the end of the show list get 0, so a test without shows can leave the list
        // out.
        p.show = i < show.size() ? show[i] : 0;
        // Ten times the index, so the speed tells which point the controller is at: 10 means point
        // 1.
        p.aniSpeed = static_cast<uint16_t>(10 * i);
        t->vTrackPoint.Add(p);
    }
    FishTrackUtil::AddTmpTrack(kTrack, t);
    return t;
}

// The fish is created with the fixture object, before SetUp runs, and has no parent, so its local
// and world positions are the same. The controller is shared by all steps of a test: settings such
// as rotation, cycle or extra scale stay in force over repeated placeAt calls.
class TrackControler : public FishingTest {
protected:
    // Binds the fish at the frame and places it (no engine frame has run, so Update adds no time).
    void placeAt(int frame)
    {
        ctrl.Init(fish->transform(), kTrack, frame);
        ctrl.Update();
    }
    Vector3 pos() const { return fish->transform()->localPosition(); }
    engine::GameObject* fish = engine::GameObject::Create("fish");
    FG_TrackControler ctrl;
};

// Four points with three frames each last 12 frames. Frames 9 to 11 belong to the last point,
// which has no segment after it, so the fish stays where frame 8 put it and does not reach the
// last point. The end is reported only at frame 12.
TEST_F(TrackControler, MovesBetweenPointsAndEndsAfterTheLastSegment)
{
    addTrack({{0, 0, 0}, {10, 0, 0}, {20, 10, 0}, {30, 0, 0}});
    placeAt(8);
    const Vector3 lastPlaced = pos();
    for (int frame : {9, 10, 11}) {
        placeAt(frame); // within the last point's window the fish keeps its place
        EXPECT_EQ(pos(), lastPlaced) << frame;
        EXPECT_FALSE(ctrl.moveEnd()) << frame;
    }
    placeAt(12);
    EXPECT_TRUE(ctrl.moveEnd());
    EXPECT_EQ(ctrl.aniSpeed(), 0); // past the points

    // Binding again starts over: the end reached above must not carry into the new run.
    ctrl.Init(fish->transform(), kTrack, 0);
    EXPECT_FALSE(ctrl.m_bStoped);
    EXPECT_EQ(ctrl.trackDegree(), 3);
    // A frame lasts 0.05 s, so 0.075 s is one and a half frames. The index is cut to 1, but the
    // position uses the exact time: 1.5 of 3 frames is half of the way from 0 to 10.
    engine::Engine::SetFrameTime(0.075f);
    engine::Engine::Step();
    ctrl.Update(); // t = 0.075 s: frame 1, halfway from point 0 to point 1
    EXPECT_EQ(ctrl.serverFrameIndex, 1);
    EXPECT_NEAR(pos().x, 5.0f, 1e-4f);
}

// The show byte holds two values: the low four bits are the show, the high four the locked axis.
// 0x21 gives show 1 and axis 2; 0x13 gives show 3 and axis 1. The show is reported only on the
// point's first frame, the axis during all three.
TEST_F(TrackControler, ShowAnimationOnlyOnTheFirstFrameAtAPoint)
{
    addTrack({{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {3, 0, 0}}, 3, {0x21, 0x02, 0x00, 0x13});
    std::vector<int> shows, locks;
    for (int frame = 0; frame < 12; ++frame) {
        // Each frame binds the fish anew, so the first frame at a point must be recognised from
        // the frame number and not from what was played before.
        placeAt(frame);
        shows.push_back(ctrl.playShow());
        locks.push_back(ctrl.lockAxis());
    }
    EXPECT_EQ(shows, (std::vector<int>{1, 0, 0, 2, 0, 0, 0, 0, 0, 3, 0, 0}));
    EXPECT_EQ(locks, (std::vector<int>{2, 2, 2, 0, 0, 0, 0, 0, 0, 1, 1, 1}));
    placeAt(4);
    // Frame 4 lies in the window of point 1, frames 3 to 5, and so reads that point's speed.
    EXPECT_EQ(ctrl.aniSpeed(), 10);
}

TEST_F(TrackControler, CyclingWrapsTheLocalTimeOnly)
{
    addTrack({{0, 0, 0}, {10, 0, 0}, {20, 0, 0}, {30, 0, 0}}, 3, {0x10, 0x10, 0x10, 0x10});
    ctrl.setCycle(true);
    placeAt(2); // 0.1 s
    const Vector3 atTenth = pos();
    placeAt(14); // 0.7 s, one lap of 0.6 s later
    EXPECT_NEAR(pos().x, atTenth.x, 1e-3f);
    EXPECT_EQ(ctrl.serverFrameIndex, 14);
    EXPECT_EQ(ctrl.lockAxis(), 0); // frame 14 is past the points: the properties read 0 from the second lap
    // A cycling track has no end, even after more than one lap.
    EXPECT_FALSE(ctrl.moveEnd());
}

// Degree 100 makes the track last 15 s, so the fish cannot reach its end during the test.
TEST_F(TrackControler, ReplenishCatchesUpTimeLostToTheTimeScale)
{
    addTrack({{0, 0, 0}, {100, 0, 0}, {200, 0, 0}}, 100);
    ctrl.Init(fish->transform(), kTrack, 0);
    engine::Engine::SetFrameTime(0.05f);
    // At half speed, 20 frames of 0.05 s take 1 s but move the fish only 0.5 s. The other 0.5 s is
    // collected as the time to be caught up.
    engine::Time::setTimeScale(0.5f);
    for (int i = 0; i < 20; ++i) {
        engine::Engine::Step();
        ctrl.Update();
    }
    EXPECT_NEAR(ctrl.totalScaledTimeSeconds(), 0.5f, 1e-4f);
    EXPECT_NEAR(ctrl.moveTimeSeconds(), 0.5f, 1e-4f);
    engine::Time::setTimeScale(1.0f);
    ctrl.setReplenish(true);
    int frames = 0;
    // The limit of 20 keeps the test from hanging if the catching up never finishes.
    while (ctrl.replenish() && frames < 20) {
        const float before = ctrl.moveTimeSeconds();
        engine::Engine::Step();
        ctrl.Update();
        // Each frame adds its own 0.05 s and another 0.05 s taken from the lost time.
        EXPECT_NEAR(ctrl.moveTimeSeconds() - before, 0.1f, 1e-4f); // double speed
        ++frames;
    }
    EXPECT_FALSE(ctrl.replenish());
    EXPECT_GE(frames, 8);
    // Catching up stops while up to 0.1 s is still owed. From 0.5 s, eight frames bring the rest
    // down to 0.1 s, and float rounding decides whether a ninth is needed.
    EXPECT_LE(frames, 9);
    EXPECT_LE(ctrl.totalScaledTimeSeconds(), 0.1f + 1e-5f);
}

// Zero and negative counts are ignored. Skipping works on a stopped controller, because Stop holds
// back only the time added by Update.
TEST_F(TrackControler, SkipFrameMovesAheadEvenWhenStopped)
{
    addTrack({{0, 0, 0}, {10, 0, 0}, {20, 0, 0}, {30, 0, 0}});
    placeAt(0);
    ctrl.SkipFrame(0);
    ctrl.SkipFrame(-2);
    EXPECT_EQ(ctrl.serverFrameIndex, 0);
    ctrl.Stop(true);
    ctrl.SkipFrame(4);
    EXPECT_NEAR(ctrl.moveTimeSeconds(), 0.2f, 1e-6f);
    EXPECT_EQ(ctrl.serverFrameIndex, 4);
    // Frame 4 is one third of the way from point 1 to point 2: 10 + 10/3.
    EXPECT_NEAR(pos().x, 13.3333f, 1e-3f);
    // The frame supplies time that Update could add, so the unchanged value below is due to the
    // stop.
    engine::Engine::Step();
    ctrl.Update(); // stopped: nothing
    EXPECT_NEAR(ctrl.moveTimeSeconds(), 0.2f, 1e-6f);
    ctrl.Freeze(false);
    ctrl.SetMoveOffset(0, 5, 0);
    // The offset is added to the track's y of 0 and shows at once, without another Update.
    EXPECT_NEAR(pos().y, 5.0f, 1e-4f);
}

TEST_F(TrackControler, RotationModesTurnOrMirrorTheFish)
{
    // Down, then up again.
    addTrack({{0, 0, 0}, {10, -10, 0}, {20, -20, 0}, {30, 0, 0}, {40, 10, 0}});
    // Mode 4 turns the fish by 180 degrees when it heads down and does not turn it back on the way
    // up.
    ctrl.setRotation(4);
    placeAt(0); // Init turns the fish back to the identity first
    for (int frame = 0; frame < 12; frame += 3) {
        EXPECT_NEAR(fish->transform()->localEulerAngles().z, 180.0f, 1e-3f) << frame; // and it stays 180 on the way up
        // Moves on by one segment without binding again. placeAt would reset the rotation through
        // Init and hide whether the turn is kept.
        ctrl.SkipFrame(3);
    }

    // Mode 3 follows the direction along x: 180 degrees while x grows from 0 to 10, then 0 on the
    // way back. Unlike mode 4 it does turn back.
    ctrl.setRotation(3);
    addTrack({{0, 0, 0}, {10, 0, 0}, {0, 0, 0}, {0, 0, 0}, {0, 0, 0}});
    placeAt(0);
    EXPECT_NEAR(fish->transform()->localEulerAngles().z, 180.0f, 1e-3f);
    ctrl.SkipFrame(3);
    EXPECT_NEAR(fish->transform()->localEulerAngles().z, 0.0f, 1e-3f);

    // Mode 5 makes the same choice on the same track by the sign of the x scale, not by a
    // rotation.
    ctrl.setRotation(5);
    placeAt(0);
    EXPECT_EQ(fish->transform()->localScale(), (Vector3{-1, 1, 1}));
    placeAt(3);
    EXPECT_EQ(fish->transform()->localScale(), (Vector3{1, 1, 1}));
    // Mode 6 mirrors y in the same manner: a segment that goes down gives a y scale of -1.
    ctrl.setRotation(6);
    addTrack({{0, 0, 0}, {0, -5, 0}, {0, 0, 0}});
    placeAt(0);
    EXPECT_EQ(fish->transform()->localScale(), (Vector3{1, -1, 1}));

    // Mode 0 turns from the look along the segment to the look along the next one.
    ctrl.setRotation(0);
    addTrack({{0, 0, 0}, {0, 0, 10}, {10, 0, 10}, {20, 0, 10}});
    placeAt(0);
    EXPECT_EQ(fish->transform()->localRotation(), engine::Quaternion::LookRotation({0, 0, 1}));
    // The mirrored path uses position2 (x negated).
    ctrl.setSymmetry(true);
    placeAt(3);
    EXPECT_NEAR(pos().x, 0.0f, 1e-4f);
    placeAt(4);
    // Frame 4 is a third of the way to the mirrored point at x = -10, so about -3.3; without
    // symmetry x would be positive.
    EXPECT_LT(pos().x, -1.0f);
}

// Mode 2 needs a camera. Without one the rotation stays and the lack is logged once, although the
// fish is placed twice.
TEST_F(TrackControler, LookAtCameraWithoutACameraKeepsTheRotation)
{
    addTrack({{0, 0, 0}, {10, 0, 0}, {20, 0, 0}});
    ctrl.setRotation(2);
    fish->transform()->setLocalRotation(engine::Quaternion::identity());
    placeAt(0);
    placeAt(1);
    EXPECT_EQ(fish->transform()->localRotation(), engine::Quaternion::identity());
    int warnings = 0;
    // Counts the matching lines, because a check for mere presence would not notice a repeated
    // warning.
    for (const auto& l : capture.lines) warnings += l.find("rotation 2: no camera") != std::string::npos;
    EXPECT_EQ(warnings, 1);

    engine::GameObject* cam = engine::GameObject::Create("Main Camera");
    cam->setTag("MainCamera");
    cam->AddComponent<engine::Camera>();
    cam->transform()->setPosition({0, 0, -10});
    FG_TrackControler other;
    other.setRotation(2);
    other.Init(fish->transform(), kTrack, 0);
    other.Update(); // turns from where the fish stood, then moves it
    other.Update(); // the same place again: now it looks at the camera from there
    // The camera is kept in a static member, so every controller shares the one that was found.
    EXPECT_EQ(FG_TrackControler::_cameraTrans.get(), cam->transform());
    EXPECT_NEAR(Vector3::Angle(fish->transform()->forward(), cam->transform()->position() - fish->transform()->position()), 0.0f, 1e-2f);
}

// Up to the first depth and from the last one on, the scale is constant; between two layers it is
// interpolated. Depth 20 lies halfway between 10 and 30, so (2 + 0.5) / 2 = 1.25, and depth 40
// gives (0.5 + 0.25) / 2 = 0.375.
TEST_F(TrackControler, ScalesByDepthLayers)
{
    FG_TrackInfo::iCloseupZDepath = 10;
    FG_TrackInfo::fCloseupScale = 2.0f;
    FG_TrackInfo::iFarAwayZDepth = 30;
    FG_TrackInfo::fFarAwayScale = 0.5f;
    FG_TrackInfo::iFarFarAwayZDepth = 50;
    FG_TrackInfo::fFarFarAwayScale = 0.25f;
    struct Case {
        float z, scale;
    };
    for (const Case& c : {Case{0, 2}, Case{10, 2}, Case{20, 1.25f}, Case{30, 0.5f}, Case{40, 0.375f}, Case{50, 0.25f}, Case{90, 0.25f}}) {
        addTrack({{0, 0, c.z}, {1, 0, c.z}, {2, 0, c.z}});
        // A factor on top of the depth scale: at depth 20 the fish ends up at 1.25 x 2 = 2.5.
        ctrl.extraScale = 2.0f;
        placeAt(0);
        EXPECT_NEAR(fish->transform()->localScale().y, c.scale * 2.0f, 1e-5f) << c.z;
    }
}

// Init takes hold of the points, so a fish under way does not change course when its id gets a new
// track or the table is emptied. The replacement runs towards negative x, so using it by mistake
// would show at once.
TEST_F(TrackControler, KeepsItsPointsWhenTheTrackIsReplacedOrCleared)
{
    addTrack({{0, 0, 0}, {10, 0, 0}, {20, 0, 0}, {30, 0, 0}});
    placeAt(3);
    EXPECT_NEAR(pos().x, 10.0f, 1e-4f);
    addTrack({{0, 0, 0}, {-10, 0, 0}}); // replaced under the same id
    FishTrackUtil::ClearAllTrackData();
    ctrl.SkipFrame(3);
    EXPECT_NEAR(pos().x, 20.0f, 1e-4f); // still the old track's points
    EXPECT_EQ(ctrl.trackPoints.Count(), 4);
}

TEST_F(TrackControler, MissingTracksAndDegreeZeroMoveNothing)
{
    // An unknown id is logged with the fish's name and is no failure. The degree then reads 1, and
    // the first Update reports the end because there are no points.
    ctrl.Init(fish->transform(), 404, 0);
    EXPECT_TRUE(logged("Error: FG_TrackControler Init Track Error! 404 fish:fish"));
    EXPECT_EQ(ctrl.trackDegree(), 1);
    ctrl.Update();
    EXPECT_TRUE(ctrl.moveEnd());
    ctrl.setCycle(true);
    EXPECT_FALSE(ctrl.moveEnd());

    // With degree 0 there is no time between points. The fish is put on the first point and stays
    // there, whatever the start frame, the skip or the cycle setting.
    addTrack({{3, 0, 0}, {10, 0, 0}, {20, 0, 0}}, 0);
    FG_TrackControler zero;
    zero.setCycle(true);
    zero.Init(fish->transform(), kTrack, 7);
    zero.Update();
    zero.SkipFrame(5);
    EXPECT_EQ(pos(), (Vector3{3, 0, 0}));
    // A null transform is a caller's error and throws, while a missing track is only logged.
    EXPECT_THROW(zero.Init(nullptr, kTrack, 0), std::invalid_argument);

    // The fish goes away while the controller still runs.
    addTrack({{0, 0, 0}, {10, 0, 0}, {20, 0, 0}});
    placeAt(1);
    engine::Object::DestroyImmediate(fish);
    // The transform is gone, so neither call may touch it. The frame count still goes on from 1 to
    // 2.
    ctrl.SkipFrame(1);
    ctrl.Update();
    EXPECT_EQ(ctrl.serverFrameIndex, 2);
}

class TrackInfoConf : public FishingTest {
protected:
    // The order matters: the file has to exist and its folder has to be registered before LoadConf
    // looks for it. The layer values are static, so the tests read them from the class.
    void load(const std::string& text)
    {
        writeResource("Battle/Conf/track_info.txt", text);
        Common::Util::AssetUtilU5::AddResourceDirKey("Battle");
        FG_TrackInfo::LoadConf("Battle");
    }
};

// The three fish layers are sorted as pairs, so a scale moves together with its depth. Depths 30,
// 10 and 0 with scales 0.5, 2 and the default 1 become 0/1, 10/2 and 30/0.5. The two catch depths
// are sorted separately: 20 and 5 become 5 and 20.
TEST_F(TrackInfoConf, LayersAreSortedByDepth)
{
    // The far-far layer keeps its default depth 0, so it becomes the nearest.
    load("[FISH_CLOSEUP]\nZ_DEPTH=30\nSCALE=0.5\n[FISH_FARAWAY]\nZ_DEPTH=10\nSCALE=2\n[CATCH_CLOSEUP]\nZ_DEPTH=20\n[CATCH_FARAWAY]\nZ_DEPTH=5\n");
    EXPECT_EQ(FG_TrackInfo::iCloseupZDepath, 0);
    EXPECT_EQ(FG_TrackInfo::fCloseupScale, 1.0f);
    EXPECT_EQ(FG_TrackInfo::iFarAwayZDepth, 10);
    EXPECT_EQ(FG_TrackInfo::fFarAwayScale, 2.0f);
    EXPECT_EQ(FG_TrackInfo::iFarFarAwayZDepth, 30);
    EXPECT_EQ(FG_TrackInfo::fFarFarAwayScale, 0.5f);
    EXPECT_EQ(FG_TrackInfo::iCloseupCatchZDepth, 5);
    EXPECT_EQ(FG_TrackInfo::iFarAwayCatchZDepth, 20);
}

// Here all three layers are given. Close-up and far-away change places, and 45 stays last because
// it is already the deepest.
TEST_F(TrackInfoConf, FarthestLayerBeyondThirty)
{
    load("[FISH_CLOSEUP]\nZ_DEPTH=30.9\nSCALE=0.5\n[FISH_FARAWAY]\nZ_DEPTH=10\nSCALE=2\n[FISH_FARFARAWAY]\nZ_DEPTH=45\nSCALE=0.3\n");
    EXPECT_EQ(FG_TrackInfo::iCloseupZDepath, 10);
    EXPECT_EQ(FG_TrackInfo::fCloseupScale, 2.0f);
    EXPECT_EQ(FG_TrackInfo::iFarAwayZDepth, 30); // truncated
    EXPECT_EQ(FG_TrackInfo::fFarAwayScale, 0.5f);
    EXPECT_EQ(FG_TrackInfo::iFarFarAwayZDepth, 45);
    EXPECT_FLOAT_EQ(FG_TrackInfo::fFarFarAwayScale, 0.3f);
}

TEST_F(TrackInfoConf, MissingFileGivesDefaults)
{
    // A value other than the default, so the test shows that loading without a file resets the
    // layers and does not just leave them alone.
    FG_TrackInfo::iCloseupZDepath = 7;
    FG_TrackInfo::LoadConf("Nowhere");
    EXPECT_EQ(FG_TrackInfo::iCloseupZDepath, 0);
    EXPECT_EQ(FG_TrackInfo::fFarFarAwayScale, 1.0f);
}

} // namespace
} // namespace fishtest
