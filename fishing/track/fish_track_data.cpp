/*
 * Converts between a table of tracks and eleven flat lists, and moves those lists to and from
 * their stored forms. Tracks lie one behind the other in the point lists, and only their sizes are
 * kept, so a track's start is the sum of the sizes before it. Compression writes that layout and
 * Decompression walks it with a running cursor. FromFile and OnAfterDeserialize only fill the
 * lists; whether their lengths agree is checked when Decompression runs.
 */
#include "fishing/track/fish_track_data.h"

#include "core/util/const_data.h"
#include "fishing/data/asset_lists.h"
#include "platform/engine/log.h"

#include <algorithm>
#include <initializer_list>

namespace FishingGame::TollGate::Data {
namespace {

using Common::Util::ConstData;
using engine::Debug;

// Coordinates are stored as scaled integers and lose what is left of the fraction, so a packed and
// unpacked value may lie slightly nearer to zero: 1.23456 comes back as 1.2345.
int packCoordinate(float v) { return engine::Mathf::SaturateToInt(v * ConstData::TRACK_P); }
// A float holds integers exactly only up to 16777216, so larger stored values are rounded on the
// way back.
float unpackCoordinate(int v) { return static_cast<float>(v) / ConstData::TRACK_P; }

// These are the names used in storage, and the code below refers to them by index: 0..2 are per
// track, 3..8 are coordinates, 9..10 are the remaining point values. A change of order must be
// made in ToFile, FromFile and OnAfterDeserialize together.
constexpr const char* kFields[] = {"m_lisTrackIds", "m_lisTrackSizes", "m_lisTrackDegree", "m_lisX", "m_lisY", "m_lisZ",
                                   "m_lisX2", "m_lisY2", "m_lisZ2", "m_lisShow", "m_lisAniSpeed"};

} // namespace

// Only adds to the table, so several assets can be unpacked into it one after another and the
// first holder of an id wins. Refused tracks do not stop the walk; later ones are still tried.
bool FG_FishTrackData::Decompression(TrackTable& tracks) const
{
    const auto& ids = m_lisTrackIds.items();
    const auto& sizes = m_lisTrackSizes.items();
    const auto& degrees = m_lisTrackDegree.items();
    const auto& x = m_lisX.items();
    const auto& y = m_lisY.items();
    const auto& z = m_lisZ.items();
    const auto& x2 = m_lisX2.items();
    const auto& y2 = m_lisY2.items();
    const auto& z2 = m_lisZ2.items();
    const auto& show = m_lisShow.items();
    const auto& aniSpeed = m_lisAniSpeed.items();
    bool complete = true;

    // A track needs an entry in all three lists, so the shortest one sets the number. With 4 ids,
    // 3 sizes and 3 degrees, the track at index 3 is refused. Surplus sizes or degrees are not
    // reported, since only the ids are compared.
    const size_t trackCount = std::min({ids.size(), sizes.size(), degrees.size()});
    if (trackCount < ids.size()) {
        complete = false;
        Debug::LogError("FG_FishTrackData Decompression refused " + std::to_string(ids.size() - trackCount) + " track(s) from index " +
                        std::to_string(trackCount) + ": " + std::to_string(ids.size()) + " ids but " + std::to_string(sizes.size()) +
                        " sizes and " + std::to_string(degrees.size()) + " degrees");
    }
    // An index below the shortest length is valid in all eight lists, so a single bounds check per
    // track is enough for the loop over its points.
    const size_t pointCount = std::min({x.size(), y.size(), z.size(), x2.size(), y2.size(), z2.size(), show.size(), aniSpeed.size()});
    const size_t longest = std::max({x.size(), y.size(), z.size(), x2.size(), y2.size(), z2.size(), show.size(), aniSpeed.size()});
    if (pointCount != longest) {
        complete = false;
        Debug::LogError("FG_FishTrackData Decompression: the point lists differ in length (" + std::to_string(pointCount) + " to " +
                        std::to_string(longest) + "); only the first " + std::to_string(pointCount) + " points are read");
    }

    size_t cursor = 0;
    for (size_t k = 0; k < trackCount; ++k) {
        const int id = ids[k];
        const size_t size = sizes[k];
        // This comes before the bounds check, so a duplicate id is never counted as refused, even
        // if its points would run past the data.
        if (tracks.ContainsKey(id)) {
            Debug::LogError("FG_FishTrackData Decompression has key " + std::to_string(id));
            cursor += size;
            continue;
        }
        // Ending exactly at pointCount is allowed. Once the cursor has passed the end, even a
        // track of size 0 is refused, for example at cursor 7 with 4 points.
        if (cursor + size > pointCount) {
            complete = false;
            Debug::LogError("FG_FishTrackData Decompression refused track " + std::to_string(id) + ": its points " + std::to_string(cursor) +
                            ".." + std::to_string(cursor + size) + " run past the " + std::to_string(pointCount) + " points of the data");
            // The refused points are stepped over as well, so that the next track is not built
            // from points that belong to this one.
            cursor += size;
            continue;
        }
        auto info = std::make_shared<VectorTrackInfo>();
        info->iTrackDegree = degrees[k];
        auto& points = info->vTrackPoint.items();
        points.reserve(size);
        for (size_t j = cursor; j < cursor + size; ++j) {
            TrackPointDef p;
            p.position = {unpackCoordinate(x[j]), unpackCoordinate(y[j]), unpackCoordinate(z[j])};
            p.position2 = {unpackCoordinate(x2[j]), unpackCoordinate(y2[j]), unpackCoordinate(z2[j])};
            p.show = show[j];
            p.aniSpeed = aniSpeed[j];
            points.push_back(p);
        }
        cursor += size;
        // The track enters the table only after all its points are read, and the check above
        // ensures that the id is new.
        tracks.Add(id, std::move(info));
    }
    return complete;
}

// Both limit checks come before the first Add for a track. When false is returned, the lists
// therefore hold whole tracks and still agree with each other.
bool FG_FishTrackData::Compression(const TrackTable& tracks)
{
    // Three statements are needed because the lists have three element types, and one braced list
    // of pointers must have a single type.
    for (auto* list : {&m_lisTrackIds, &m_lisTrackSizes, &m_lisTrackDegree, &m_lisAniSpeed}) list->Clear();
    for (auto* list : {&m_lisX, &m_lisY, &m_lisZ, &m_lisX2, &m_lisY2, &m_lisZ2}) list->Clear();
    m_lisShow.Clear();

    for (const auto& [id, info] : tracks.entries()) {
        // A null track is written with size 0 and degree 0, so it comes back as an empty track
        // rather than null. The count stays an int for the check, because 65536 cast to 16 bits
        // would turn into 0.
        const int count = info ? info->Count() : 0;
        if (id < 0 || id > 65535 || count > 65535) {
            Debug::LogError("1Number Too Big key:" + std::to_string(id) + " count:" + std::to_string(count));
            return false;
        }
        const int degree = info ? info->iTrackDegree : 0;
        // Without this check a degree of -1 would be stored as 65535.
        if (degree < 0 || degree > 65535) {
            Debug::LogError("track degree error! " + std::to_string(degree));
            return false;
        }
        m_lisTrackIds.Add(static_cast<uint16_t>(id));
        m_lisTrackSizes.Add(static_cast<uint16_t>(count));
        m_lisTrackDegree.Add(static_cast<uint16_t>(degree));
        // Skipped only after the three track lists got their entries, since a missing entry would
        // shift all later tracks.
        if (!info) continue;
        for (const TrackPointDef& p : info->vTrackPoint.items()) {
            m_lisX.Add(packCoordinate(p.position.x));
            m_lisY.Add(packCoordinate(p.position.y));
            m_lisZ.Add(packCoordinate(p.position.z));
            m_lisX2.Add(packCoordinate(p.position2.x));
            m_lisY2.Add(packCoordinate(p.position2.y));
            m_lisZ2.Add(packCoordinate(p.position2.z));
            m_lisShow.Add(p.show);
            m_lisAniSpeed.Add(p.aniSpeed);
        }
    }
    return true;
}

// Writes the lists as they are, without comparing their lengths. The type name matters as much as
// the fields, because reading picks the class by it.
DataFile::File FG_FishTrackData::ToFile() const
{
    DataFile::File f;
    f.type = kTypeName;
    AssetLists::Put(f, kFields[0], m_lisTrackIds);
    AssetLists::Put(f, kFields[1], m_lisTrackSizes);
    AssetLists::Put(f, kFields[2], m_lisTrackDegree);
    AssetLists::Put(f, kFields[3], m_lisX);
    AssetLists::Put(f, kFields[4], m_lisY);
    AssetLists::Put(f, kFields[5], m_lisZ);
    AssetLists::Put(f, kFields[6], m_lisX2);
    AssetLists::Put(f, kFields[7], m_lisY2);
    AssetLists::Put(f, kFields[8], m_lisZ2);
    AssetLists::Put(f, kFields[9], m_lisShow);
    AssetLists::Put(f, kFields[10], m_lisAniSpeed);
    return f;
}

bool FG_FishTrackData::FromFile(const DataFile::File& file, FG_FishTrackData& data, std::string& error)
{
    using DataFile::Kind;
    // Names and element kinds are checked before anything is taken, so data is left untouched when
    // this fails.
    if (!DataFile::CheckFields(file,
                               {{kFields[0], Kind::U16}, {kFields[1], Kind::U16}, {kFields[2], Kind::U16}, {kFields[3], Kind::I32},
                                {kFields[4], Kind::I32}, {kFields[5], Kind::I32}, {kFields[6], Kind::I32}, {kFields[7], Kind::I32},
                                {kFields[8], Kind::I32}, {kFields[9], Kind::U8}, {kFields[10], Kind::U16}},
                               error))
        return false;
    AssetLists::Take(file, kFields[0], data.m_lisTrackIds);
    AssetLists::Take(file, kFields[1], data.m_lisTrackSizes);
    AssetLists::Take(file, kFields[2], data.m_lisTrackDegree);
    AssetLists::Take(file, kFields[3], data.m_lisX);
    AssetLists::Take(file, kFields[4], data.m_lisY);
    AssetLists::Take(file, kFields[5], data.m_lisZ);
    AssetLists::Take(file, kFields[6], data.m_lisX2);
    AssetLists::Take(file, kFields[7], data.m_lisY2);
    AssetLists::Take(file, kFields[8], data.m_lisZ2);
    AssetLists::Take(file, kFields[9], data.m_lisShow);
    AssetLists::Take(file, kFields[10], data.m_lisAniSpeed);
    return true;
}

// The record supplies plain ints. The narrow lists pass through TakeInts with the limits of their
// element type, 0..65535 or 0..255, while the coordinate lists hold ints already and are assigned
// directly.
void FG_FishTrackData::OnAfterDeserialize()
{
    const engine::DataRecord& r = data();
    const std::string owner = "FG_FishTrackData " + name();
    AssetLists::TakeInts(r, kFields[0], m_lisTrackIds, owner, 0, 65535);
    AssetLists::TakeInts(r, kFields[1], m_lisTrackSizes, owner, 0, 65535);
    AssetLists::TakeInts(r, kFields[2], m_lisTrackDegree, owner, 0, 65535);
    m_lisX.items() = r.GetInts(kFields[3]);
    m_lisY.items() = r.GetInts(kFields[4]);
    m_lisZ.items() = r.GetInts(kFields[5]);
    m_lisX2.items() = r.GetInts(kFields[6]);
    m_lisY2.items() = r.GetInts(kFields[7]);
    m_lisZ2.items() = r.GetInts(kFields[8]);
    AssetLists::TakeInts(r, kFields[9], m_lisShow, owner, 0, 255);
    AssetLists::TakeInts(r, kFields[10], m_lisAniSpeed, owner, 0, 65535);
}

std::vector<uint8_t> FG_FishTrackData::ConvertShortToByteArray(int16_t value)
{
    // The cast keeps the bits, so -2 becomes 0xFFFE and gives {0xFE, 0xFF}. It also selects the
    // unsigned overload; without it the method would call itself without end.
    return ConvertShortToByteArray(static_cast<uint16_t>(value));
}

std::vector<uint8_t> FG_FishTrackData::ConvertShortToByteArray(uint16_t value)
{
    // The low byte comes first: 0x1234 gives {0x34, 0x12}.
    return {static_cast<uint8_t>(value & 0xFF), static_cast<uint8_t>(value >> 8)};
}

int16_t FG_FishTrackData::ConvertByteArrayToShort(const std::vector<uint8_t>& bytes)
{
    // Reads the bits unsigned first and then reinterprets them, so {0xFE, 0xFF} gives -2.
    return static_cast<int16_t>(ConvertByteArrayToUShort(bytes));
}

uint16_t FG_FishTrackData::ConvertByteArrayToUShort(const std::vector<uint8_t>& bytes)
{
    // Missing bytes count as zero and those after the second are ignored: an empty vector gives 0
    // and {0x34} gives 0x34.
    const uint16_t lo = bytes.size() > 0 ? bytes[0] : 0;
    const uint16_t hi = bytes.size() > 1 ? bytes[1] : 0;
    return static_cast<uint16_t>(lo | (hi << 8));
}

} // namespace FishingGame::TollGate::Data
