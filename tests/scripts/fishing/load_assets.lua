-- Assets packed by `fishpack data` and read from the content's built-in resources: tracks and a lineup
-- load once per path, the depth layers come from the bundle's track_info, and a fish on the far track
-- is scaled by its depth as it swims.
local E, F = CS.Engine, CS.FishingGame
CS.Common.Util.AssetUtilU5.AddResourceDirKey("Battle")

F.FishTrackUtil.LoadTrackData("Battle/Track/stage1")
F.FishTrackUtil.LoadTrackData("Battle/Track/stage1")
local ids = F.FishTrackUtil.GetTrackIds()
assert(ids.Count == 2 and ids[0] == 101 and ids[1] == 102, "both tracks, once")
assert(F.FishTrackUtil.GetTrack(101).iTrackDegree == 3)
assert(F.FishTrackUtil.GetTrackPoint(101, 3).x == 4)
assert(F.FishTrackUtil.GetTrack(101).vTrackPoint[3].aniSpeed == 120)

F.FishLineupUtil.LoadFishLineupData("Battle/Lineup/stage1")
local lineup = F.FishLineupUtil.GetLineUp(3)
assert(lineup.Count == 2 and lineup:GetFrameByIndex(1).iStartFrame == 40)
assert(F.FishLineupUtil.JudgeIfHaveFish(3, 5003).iActFrame == 45)

F.FG_TrackInfo.LoadConf("Battle")
assert(F.FG_TrackInfo.iCloseupZDepath == 10 and F.FG_TrackInfo.fCloseupScale == 2, "sorted layers")
assert(F.FG_TrackInfo.iFarAwayZDepth == 30 and F.FG_TrackInfo.iFarFarAwayZDepth == 50)
assert(F.FG_TrackInfo.iCloseupCatchZDepth == 5 and F.FG_TrackInfo.iFarAwayCatchZDepth == 20)

local fish = E.GameObject("fish")
local ctrl = F.FG_TrackControler()
ctrl.rotation = 1
ctrl:Init(fish.transform, 101, 3) -- at point 1, z = 20: between closeup (10, x2) and faraway (30, x0.5)
ctrl:Update()
assert(math.abs(fish.transform.localScale.x - 1.25) < 1e-5, "scale " .. fish.transform.localScale.x)
assert(ctrl.playShow == 1, "the show animation of point 1")

-- A missing asset is logged once and not tried again.
F.FishTrackUtil.LoadTrackData("Battle/Track/none")
assert(F.FishTrackUtil.m_dicTrackLoaded["Battle/Track/none"] == true)
print("fishing assets loaded")
os.exit(0)
