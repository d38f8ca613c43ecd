// The fishing classes as scripts see them: shared records, live lists and tables, points changed in
// place, body handles that know when their body was recycled.
#include "lua_fixture.h"

namespace fishtest {
namespace {

class FishingLua : public FishingLuaTest {};

// The script and the C++ table hold the same record, so a lookup compares equal to the object the
// script made, and an unknown id reads as nil.
TEST_F(FishingLua, TracksAreSharedRecordsInALiveTable)
{
    // The three points lie at x 0, 1 and 2. Their show value 0x12 is read back below in decimal,
    // as 18.
    run("t = F.VectorTrackInfo(); t.iTrackDegree = 2\n"
        "for i = 0, 2 do local p = F.TrackPointDef(); p.position = V3(i, 0, 0); p.show = 0x12; t.vTrackPoint:Add(p) end\n"
        "id = F.FishTrackUtil.AddTmpTrack(F.FishTrackUtil.TMP_TRACK_ID, t)");
    EXPECT_EQ(value("id"), "-9999");
    EXPECT_EQ(value("F.FishTrackUtil.GetTrack(-9999) == t"), "true");
    EXPECT_EQ(value("F.FishTrackUtil.GetTrack(5)"), "nil");
    EXPECT_EQ(value("t.Count .. ' ' .. #t.vTrackPoint .. ' ' .. t.vTrackPoint[1].position.x .. ' ' .. t.vTrackPoint[1].show"), "3 3 1.0 18");
    EXPECT_EQ(value("F.FishTrackUtil.GetTrackPoint(-9999, 2).x"), "2.0");
    // Lists keep their C++ indexing in scripts: the first element is at 0, unlike in a plain Lua
    // table.
    EXPECT_EQ(value("F.FishTrackUtil.GetTrackIds()[0]"), "-9999");
    EXPECT_EQ(value("F.FishTrackUtil.m_mapVcTrackPoint[-9999] == t"), "true");
    EXPECT_EQ(value("F.FG_ConstData.FRAME_TIME"), "50");

    // Packing from a script-made table and unpacking into another.
    run("src = F.TrackTable(); src:Add(4, t)\n"
        "d = D.FG_FishTrackData(); ok = d:Compression(src)\n"
        "out = F.TrackTable(); ok2 = d:Decompression(out)");
    // Coordinates are packed as whole numbers scaled by 10000, so x = 2 of the third point becomes
    // 20000. The show list has one entry per point, and the degree survives the round trip.
    EXPECT_EQ(value("tostring(ok) .. ' ' .. tostring(ok2) .. ' ' .. d.m_lisX[2] .. ' ' .. #d.m_lisShow .. ' ' .. out[4].iTrackDegree"),
              "true true 20000 3 2");
    // The id 70000 does not fit in 16 bits, so packing returns false and logs the key with its
    // point count.
    run("big = F.TrackTable(); big:Add(70000, t)");
    EXPECT_EQ(value("d:Compression(big)"), "false");
    EXPECT_TRUE(logged("1Number Too Big key:70000 count:3"));
}

TEST_F(FishingLua, ControllerMovesAFishFromAScript)
{
    // Four points from x = 0 to x = 30 with degree 3. Init gets track 1 and frame 3; after one
    // Update the fish is at x = 10, a third of the way, and the extra scale of 2 shows in its
    // local scale.
    run("t = F.VectorTrackInfo(); t.iTrackDegree = 3\n"
        "for i = 0, 3 do local p = F.TrackPointDef(); p.position = V3(10 * i, 0, 0); t.vTrackPoint:Add(p) end\n"
        "F.FishTrackUtil.AddTmpTrack(1, t)\n"
        "fish = E.GameObject('fish')\n"
        "c = F.FG_TrackControler(); c.rotation = 1; c.extraScale = 2\n"
        "c:Init(fish.transform, 1, 3); c:Update()");
    EXPECT_EQ(value("fish.transform.localPosition.x"), "10.0");
    EXPECT_EQ(value("fish.transform.localScale.y"), "2.0");
    EXPECT_EQ(value("c.serverFrameIndex .. ' ' .. tostring(c.moveEnd) .. ' ' .. c.trackDegree"), "3 false 3");
    // Skipping 9 frames is enough to finish this track, which is what turns moveEnd on.
    run("c:SkipFrame(9)");
    EXPECT_EQ(value("c.moveEnd"), "true");
    // Scripts can read moveEnd but not set it; the assignment raises an error instead of being
    // ignored.
    expectError("c.moveEnd = false", "read-only");
    expectError("c:Init(nil, 1, 0)", "the fish transform is null");
}

TEST_F(FishingLua, PointsAndPolygonsChangeWhereTheyLive)
{
    // GetLength leaves the difference in its first argument: (5,5) minus (2,1) is (3,4), whose
    // length is 5. The script sees the change because its own point is passed, not a copy.
    run("a = F.CollisionPoint(5, 5); b = F.CollisionPoint(2, 1)\n"
        "len = F.AlgorithmColl.GetLength(a, b)");
    EXPECT_EQ(value("len .. ' ' .. tostring(a)"), "5.0 x:3y:4");
    run("t = F.CollisionPoint(); r = F.FG_FishCollision.GetTargetPt(F.CollisionPoint(0, 0), F.CollisionPoint(10, 10), "
        "F.CollisionPoint(0, 10), F.CollisionPoint(10, 0), t)");
    EXPECT_EQ(value("r .. ' ' .. t.x .. ' ' .. t.y"), "1 5 5");

    // Adding point 3 first creates points 0 to 3 at (0,0), so the Set calls only change points
    // that exist. Get hands out the stored point itself: p.x = 20 moves the corner (10,10) to
    // (20,10) inside the bump, and the polygon list shows it as well.
    run("bump = F.FG_Bump(); bump:Add(0, 3, 0, 0); bump:Set(0, 1, 10, 0); bump:Set(0, 2, 10, 10); bump:Set(0, 3, 0, 10)\n"
        "p = bump:Get(0, 2); p.x = 20\n"
        "set = bump:Get()");
    EXPECT_EQ(value("bump:Get(0, 2).x .. ' ' .. #set .. ' ' .. #set[0] .. ' ' .. set[0][2].x"), "20 1 4 20");
    // A point that does not exist raises a script error naming the polygon and the point.
    expectError("bump:Get(3, 0)", "there is no point 0 in polygon 3");
    // Adding index 2 to an empty polygon yields three points, all at (5,5), which lie inside the
    // fish polygon.
    run("shot = F.FG_Bump(); shot:Add(0, 2, 5, 5)");
    EXPECT_EQ(value("F.FG_Bump.CollisionObject(bump, shot)"), "true");
    EXPECT_EQ(value("F.FG_Bump.CollisionObject(bump, nil)"), "false");
    // Plain tables of points serve as polygons too.
    EXPECT_EQ(value("F.FG_FishCollision.OccurCollision(set[0], { F.CollisionPoint(1, 1), F.CollisionPoint(2, 2), F.CollisionPoint(3, 1) })"),
              "true");
    // The centre at x = 16 is 6 away from the vertical edge at x = 10, more than the radius of 5.
    EXPECT_EQ(value("F.FG_FishCollision.PtInCircle({ F.CollisionPoint(10, 0), F.CollisionPoint(10, 20) }, F.CollisionPoint(16, 10), 5)"),
              "false");
    EXPECT_EQ(value("F.FG_FishCollision.OccurCollisions({ set[0] }, shot:Get())"), "true");
}

TEST_F(FishingLua, BodyHandlesReadAsReleasedOnceRecycled)
{
    // The fish has no collision root, which is logged, yet AddFish still returns a usable body.
    // The body remembers tbl by identity, so a different table does not match in IsLua.
    run("cam = E.GameObject('cam'):AddComponent(E.Camera)\n"
        "c = F.FG_CollisionContain(); c:Init(cam, cam)\n"
        "fishGo = E.GameObject('fish'); col = fishGo:AddComponent(F.FG_Collision)\n"
        "tbl = { name = 'f' }\n"
        "body = c:AddFish(tbl, fishGo.transform)");
    EXPECT_TRUE(logged("the collision root of fg_collision is missing from the template of fish"));
    EXPECT_EQ(value("body:IsLua(tbl) and not body:IsLua({})"), "true");
    EXPECT_EQ(value("body:GetBodyObj() == fishGo"), "true");
    EXPECT_EQ(value("c.collisionEnabled"), "true");
    run("c:RemoveFish(body)");
    EXPECT_EQ(value("body:IsLua(tbl)"), "false");
    // A released handle answers IsLua with false, but reading a field through it raises. Code that
    // keeps handles must therefore expect an error once the fish is removed.
    expectError("return body.bInView", "FG_FishBump: the body has been released");
    run("c:RemoveFish(body)"); // a released handle is left alone
    run("again = c:AddFish({ name = 'g' }, fishGo.transform)");
    EXPECT_EQ(value("again == body"), "false"); // the pooled body, but not the old one
    // The angle is brought into one positive turn: -390 plus two turns of 360 is 330.
    run("shot = c:AddShot({}, E.GameObject('s').transform, -390)");
    EXPECT_EQ(value("shot.m_fSelfAngle .. ' ' .. tostring(shot.m_bIsLeftDir)"), "330.0 true");
    run("shot.m_bIsLocked = true; c:Update()");
    EXPECT_EQ(value("shot.m_bIsLocked"), "true");
}

TEST_F(FishingLua, RouteRecordsAndTables)
{
    // A plain Lua table of groups is accepted as the lineup. The search for main id 9 returns the
    // very record the script added, not a copy.
    run("g = F.LineupInfoDef(); g.iStartFrame = 3\n"
        "f = F.FishInLineupDef(); f.iMainID = 9; g.vcFishLineup:Add(f)\n"
        "F.FishLineupUtil.AddTmpLineup(F.FishLineupUtil.TRACK_EDITOR_TMP_LINEUP_ID, { g })");
    EXPECT_EQ(value("F.FishLineupUtil.JudgeIfHaveFish(-9999, 9) == f"), "true");
    EXPECT_EQ(value("F.FishLineupUtil.GetLineUp(-9999):GetFrameByIndex(0).iStartFrame"), "3");
    EXPECT_EQ(value("F.FishInLineupDef(f).iMainID"), "9");
    // The high half of the word is the batch id, read as signed 16 bits, and the low half the
    // count: 40000 becomes 40000 - 65536 = -25536, with one fish. Each of the four lists needs an
    // entry for that fish.
    run("d = D.FG_FishRandSwatchData(); d.m_lisIndexAndSize:Add((40000 << 16) | 1)\n"
        "for _, l in ipairs({ d.m_lisMainID, d.m_lisActFrame, d.m_lisFishType, d.m_listTrackOrSrciptId }) do l:Add(7) end\n"
        "F.FishRandSwatchUtil.SetRandSwatchData(d)");
    EXPECT_EQ(value("F.FishRandSwatchUtil.GetRandSwatch(-25536):GetFishInSwatchByIndex(0).iFishType"), "7");
    // The assignment reaches the C++ static itself, which is why the table reset restores it.
    run("F.FishRandSwatchUtil.TMP_RANDSWATCH_ID = 5");
    EXPECT_EQ(FishingGame::FishRandSwatchUtil::TMP_RANDSWATCH_ID, 5);
    // Each word carries two values: (3 << 16) | 1 is script 3 with one entry, (1 << 16) + 42 a big
    // fish at frame index 42, and (8 << 16) | 2 track 8 with fish type 2.
    run("s = D.FG_FishScriptData(); s.m_lisIndex:Add((3 << 16) | 1); s.m_lisBigFishActFrameIndex:Add((1 << 16) + 42)\n"
        "s.m_iTrackIDFishType:Add((8 << 16) | 2); s.m_iX:Add(1.5); s.m_iY:Add(0); s.m_iZ:Add(0)\n"
        "F.FishScriptUtil.SetFishScriptData(s); e = F.FishScriptUtil.GetScriptInfoByID(3):GetFrameByIndex(0)");
    EXPECT_EQ(value("tostring(e.bBigFish) .. ' ' .. e.iActFrameIndex .. ' ' .. e.iTrackID .. ' ' .. e.iFishType .. ' ' .. e.iX"),
              "true 42 8 2 1.5");
    expectError("F.FishScriptUtil.GetScriptInfoByID(3):GetFrameByIndex(1)", "out of range");
}

TEST_F(FishingLua, ShowcaseAndLookAssetsFromAScript)
{
    // The out parameter becomes a second return value. When the name is unknown, a default record
    // comes back beside false, not nil, so zero.name can still be read.
    run("poses = F.FG_TransformData(); a = F.TransformData(); a.name = 'boss'; a.localScale = V3(2, 2, 2)\n"
        "poses:AddTransformData(a); found, got = poses:TryGetTransformData('boss'); missing, zero = poses:TryGetTransformData('none')");
    EXPECT_EQ(value("tostring(found) .. ' ' .. got.localScale.x .. ' ' .. tostring(missing) .. ' ' .. zero.name .. '|' .. #poses.listNames"),
              "true 2.0 false |1");
    // The copy has its own name list: adding to it leaves the original at one entry.
    run("copy = poses:Copy(); copy.listNames:Add('x')");
    EXPECT_EQ(value("#poses.listNames .. ' ' .. #copy.listNames"), "1 2");
    // The curve is assigned back after the key is added, so the check does not depend on whether
    // reading the field gives the curve itself or a copy.
    run("dead = F.FG_DeadAniData(); dead.fDuration = 1.5; c = dead.curveScale; c:AddKey(0, 1); dead.curveScale = c");
    EXPECT_EQ(value("dead.curveScale:Evaluate(0) .. ' ' .. dead.fDuration"), "1.0 1.5");
    // The object is bare, so there are no original materials to count, and the shot flag is still
    // set.
    run("go = E.GameObject('fish'); m = go:AddComponent(F.FG_FishMat); m.autoHideHitTime = 0.5; m:Shoted(true)");
    EXPECT_EQ(value("tostring(m.m_bShoted) .. ' ' .. m:GetOriginMatCount()"), "true 0");
    expectError("return m.autoHideHitTime", "write-only");
    EXPECT_EQ(value("F.FG_AnimHelper.ANI_DEAD .. ' ' .. F.FG_AnimHelper.AnimFrame(1, 'dead')"), "dead 0");
    // An orthographic size of 5 makes the view 10 units high. Each cell takes an eighth, 1.25
    // units, so the centre of the first one lies at -5 + 0.625 = -4.375, and its uv width is
    // 0.125.
    run("cam = E.GameObject('rt'):AddComponent(E.Camera); cam.orthographic = true; cam.orthographicSize = 5\n"
        "model = E.GameObject('model'); E.GameObject('1001').transform:SetParent(model.transform, false)\n"
        "grid = E.GameObject('grid'):AddComponent(F.MultiRenderTexture); grid.renderCamera = cam; grid.model = model.transform\n"
        "grid:Refresh(); r = grid:uvRect('1001')");
    EXPECT_EQ(value("r.width .. ' ' .. model.transform:GetChild(0).localPosition.x"), "0.125 -4.375");
    run("prop = E.GameObject('prop'):AddComponent(F.FG_MeshBump)");
    EXPECT_EQ(value("tostring(prop.depthTest) .. ' ' .. tostring(prop.heightTest)"), "true false");
}

} // namespace
} // namespace fishtest
