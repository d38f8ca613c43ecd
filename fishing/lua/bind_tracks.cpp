// Script bindings of the fish timeline, tracks, the track asset, the track table, depth layers and the
// track controller.
#include "fishing/lua/bind_support.h"

#include "fishing/track/fish_track_data.h"
#include "fishing/track/fish_track_util.h"
#include "fishing/track/track_controler.h"
#include "fishing/track/track_info.h"
#include "platform/engine/object_owner.h"
#include "platform/engine/transform.h"

namespace FishingGame::Binding {
namespace {

using TollGate::Data::FG_FishTrackData;

void bindLists()
{
    // One registration is needed per element type, because each BindList instantiation is a
    // separate script class. A new list field with another element type needs its own line here or
    // in another binder.
    lua::BindList<int>("FishingGame.Lists.Int");
    lua::BindList<uint16_t>("FishingGame.Lists.UShort");
    lua::BindList<uint8_t>("FishingGame.Lists.Byte");
    lua::BindList<float>("FishingGame.Lists.Float");
    lua::BindList<engine::Vector3>("FishingGame.Lists.Vector3");
    lua::BindList<TrackPointDef>("FishingGame.Lists.TrackPointDef");
}

void bindTrackTypes()
{
    lua::Class<FG_ConstData>("FishingGame.FG_ConstData")
        .Constant("FRAME_TIME", FG_ConstData::FRAME_TIME)
        .Constant("FAST_FRAME_TIME", FG_ConstData::FAST_FRAME_TIME)
        .Constant("g_iMaxSwatchFishID", FG_ConstData::g_iMaxSwatchFishID);

    // Points are bound as plain values with a default constructor, not through RefClass. Their
    // equality therefore goes through TrackPointDef's own operator==, whereas two track handles
    // are equal only when they point to the same object.
    lua::Class<TrackPointDef>("FishingGame.TrackPointDef")
        .Constructor<>()
        .Field("position", &TrackPointDef::position)
        .Field("position2", &TrackPointDef::position2)
        .Field("show", &TrackPointDef::show)
        .Field("aniSpeed", &TrackPointDef::aniSpeed)
        .Meta("__eq", [](const TrackPointDef& a, const TrackPointDef& b) { return a == b; });

    // Tracks cross as shared handles, so a script that changes the points or the degree of a track
    // changes it for every other holder of that handle.
    auto info = RefClass<VectorTrackInfo>("FishingGame.VectorTrackInfo");
    Field(info, "vTrackPoint", &VectorTrackInfo::vTrackPoint);
    Field(info, "iTrackDegree", &VectorTrackInfo::iTrackDegree);
    // Count comes from a method, so it cannot go through Field, which takes a data member. With no
    // setter given, scripts can only read it. Self throws std::invalid_argument when the handle is
    // nil.
    info.Property("Count", [](const VectorTrackInfoPtr& p) { return Self(p).Count(); });

    // The values are handles, so an id that is not in the table gives a null handle, which Stack
    // pushes to the script as nil.
    BindIdTable<VectorTrackInfoPtr>("FishingGame.TrackTable");
}

void bindTrackData()
{
    // The asset is an engine object, hence the owned-object factory. The flat lists are exposed
    // directly, so a script can fill them itself before calling Decompression. That lambda takes
    // its table by value, so what it adds reaches the script's table only as long as copies of an
    // IdTable share their contents; keep that in mind when changing IdTable.
    lua::Class<FG_FishTrackData>("FishingGame.TollGate.Data.FG_FishTrackData")
        .Base<engine::Object>()
        .Factory([] { return engine::CreateOwnedObject<FG_FishTrackData>(); })
        .Field("m_lisTrackIds", &FG_FishTrackData::m_lisTrackIds)
        .Field("m_lisTrackSizes", &FG_FishTrackData::m_lisTrackSizes)
        .Field("m_lisTrackDegree", &FG_FishTrackData::m_lisTrackDegree)
        .Field("m_lisX", &FG_FishTrackData::m_lisX)
        .Field("m_lisY", &FG_FishTrackData::m_lisY)
        .Field("m_lisZ", &FG_FishTrackData::m_lisZ)
        .Field("m_lisX2", &FG_FishTrackData::m_lisX2)
        .Field("m_lisY2", &FG_FishTrackData::m_lisY2)
        .Field("m_lisZ2", &FG_FishTrackData::m_lisZ2)
        .Field("m_lisShow", &FG_FishTrackData::m_lisShow)
        .Field("m_lisAniSpeed", &FG_FishTrackData::m_lisAniSpeed)
        .Method("Decompression", [](FG_FishTrackData& d, TrackTable tracks) { return d.Decompression(tracks); })
        .Method("Compression", [](FG_FishTrackData& d, const TrackTable& tracks) { return d.Compression(tracks); });

    // Only static members are bound and there is no factory, so scripts use this class as a set of
    // functions over shared state. The m_dicTrackLoaded getter returns by value and has no setter,
    // so a script sees a copy of the load marks, and editing that copy does not change them.
    lua::Class<FishTrackUtil>("FishingGame.FishTrackUtil")
        .ReadOnlyStaticField("m_mapVcTrackPoint", &FishTrackUtil::m_mapVcTrackPoint)
        .StaticProperty("m_dicTrackLoaded", [] { return FishTrackUtil::m_dicTrackLoaded; })
        .Constant("TMP_TRACK_ID", FishTrackUtil::TMP_TRACK_ID)
        .Static("LoadTrackData", &FishTrackUtil::LoadTrackData)
        .Static("SetFishTrackData", [](FG_FishTrackData* data) { FishTrackUtil::SetFishTrackData(data); })
        .Static("GetTrack", &FishTrackUtil::GetTrack)
        .Static("GetTrackPoint", &FishTrackUtil::GetTrackPoint)
        .Static("GetTrackIds", &FishTrackUtil::GetTrackIds)
        .Static("AddTmpTrack", &FishTrackUtil::AddTmpTrack)
        .Static("ClearAllTrackData", &FishTrackUtil::ClearAllTrackData);
}

void bindDepthAndControler()
{
    // The layer depths and scales are statics bound as writable fields, so a value set by a script
    // applies to the whole program and not to one track.
    lua::Class<FG_TrackInfo>("FishingGame.FG_TrackInfo")
        .StaticField("iCloseupZDepath", &FG_TrackInfo::iCloseupZDepath)
        .StaticField("iFarAwayZDepth", &FG_TrackInfo::iFarAwayZDepth)
        .StaticField("iFarFarAwayZDepth", &FG_TrackInfo::iFarFarAwayZDepth)
        .StaticField("fCloseupScale", &FG_TrackInfo::fCloseupScale)
        .StaticField("fFarAwayScale", &FG_TrackInfo::fFarAwayScale)
        .StaticField("fFarFarAwayScale", &FG_TrackInfo::fFarFarAwayScale)
        .StaticField("iCloseupCatchZDepth", &FG_TrackInfo::iCloseupCatchZDepth)
        .StaticField("iFarAwayCatchZDepth", &FG_TrackInfo::iFarAwayCatchZDepth)
        .Static("LoadConf", &FG_TrackInfo::LoadConf);

    using C = FG_TrackControler;
    using P = std::shared_ptr<C>;
    auto c = RefClass<C>("FishingGame.FG_TrackControler");
    // These two are data members, so Field can bind them by member pointer. The rest of the
    // controller's state sits behind accessors and is bound with lambdas below.
    Field(c, "extraScale", &C::extraScale);
    Field(c, "serverFrameIndex", &C::serverFrameIndex);
    // The camera transform is static, so setting it from one script changes it for all
    // controllers. The methods cannot be bound as plain member pointers, because the bound class
    // is the shared_ptr and not the controller; each lambda unwraps it with Self, which turns a
    // call on a nil handle into an exception. The properties from cycle to trackDegree can be
    // written, while moveEnd, playShow, lockAxis and aniSpeed have a getter alone, because they
    // report results of the controller.
    c.StaticProperty(
         "_cameraTrans", [] { return C::_cameraTrans.get(); }, [](engine::Transform* t) { C::_cameraTrans = t; })
        .Method("Init", [](const P& p, engine::Transform* body, int id, int frame) { Self(p).Init(body, id, frame); })
        .Method("Update", [](const P& p) { Self(p).Update(); })
        .Method("SkipFrame", [](const P& p, int n) { Self(p).SkipFrame(n); })
        .Method("SetMoveOffset", [](const P& p, float x, float y, float z) { Self(p).SetMoveOffset(x, y, z); })
        .Method("Stop", [](const P& p, bool v) { Self(p).Stop(v); })
        .Method("Freeze", [](const P& p, bool v) { Self(p).Freeze(v); })
        .Property("cycle", [](const P& p) { return Self(p).cycle(); }, [](const P& p, bool v) { Self(p).setCycle(v); })
        .Property("rotation", [](const P& p) { return Self(p).rotation(); }, [](const P& p, int v) { Self(p).setRotation(v); })
        .Property("symmetry", [](const P& p) { return Self(p).symmetry(); }, [](const P& p, bool v) { Self(p).setSymmetry(v); })
        .Property("replenish", [](const P& p) { return Self(p).replenish(); }, [](const P& p, bool v) { Self(p).setReplenish(v); })
        .Property("trackDegree", [](const P& p) { return Self(p).trackDegree(); }, [](const P& p, int v) { Self(p).setTrackDegree(v); })
        .Property("moveEnd", [](const P& p) { return Self(p).moveEnd(); })
        .Property("playShow", [](const P& p) { return Self(p).playShow(); })
        .Property("lockAxis", [](const P& p) { return Self(p).lockAxis(); })
        .Property("aniSpeed", [](const P& p) { return Self(p).aniSpeed(); });
}

} // namespace

void BindTracks()
{
    // The list classes and the track types are registered ahead of the asset and the utility
    // functions that hand them to scripts. A new group of track bindings has to be called from
    // here, since the helpers above are local to this file.
    bindLists();
    bindTrackTypes();
    bindTrackData();
    bindDepthAndControler();
}

} // namespace FishingGame::Binding
