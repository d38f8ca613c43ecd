/*
 * Converts a JSON text into the bytes of one binary asset. Convert parses the text and picks a
 * builder by the "type" value; the builder walks the document through Node, fills the asset
 * class's source data and lets that class write itself to a DataFile, which is encoded last. Node
 * checks each value as it is read and throws SourceError with the path of the value, which Convert
 * returns as its error. Nodes refer to the parsed document without copying it, so they are of use
 * only while Convert runs.
 */
#include "fishing/data/source_form.h"

#include "fishing/look/dead_ani_data.h"
#include "fishing/route/lineup.h"
#include "fishing/route/rand_swatch.h"
#include "fishing/route/script_data.h"
#include "fishing/showcase/transform_data.h"
#include "fishing/track/fish_track_data.h"

#include <nlohmann/json.hpp>

#include <cmath>
#include <set>
#include <stdexcept>

namespace FishingGame::SourceForm {
namespace {

using nlohmann::json;
using namespace TollGate::Data;

// Thrown for a source that breaks a rule. Having its own type keeps these messages apart from
// other exceptions, which Convert lets through.
struct SourceError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// A value of the source and where it sits ("tracks[2].points[0].position").
class Node {
public:
    // Holds a reference, so the json value must outlive the node; the path is the node's own copy.
    Node(const json& j, std::string path)
        : m_j(j), m_path(std::move(path))
    {
    }
    [[noreturn]] void fail(const std::string& what) const { throw SourceError((m_path.empty() ? std::string("the source") : m_path) + ": " + what); }
    bool has(const char* key) const { return m_j.is_object() && m_j.contains(key); }
    Node at(const char* key) const
    {
        // Both checks come before m_j.at, so a wrong shape is reported with its path and not as an
        // exception of the JSON library.
        if (!m_j.is_object()) fail("expected an object");
        if (!m_j.contains(key)) fail(std::string("\"") + key + "\" is missing");
        // The root's path is empty, so its children get no leading dot: first "tracks", then
        // "tracks[2].id".
        return Node(m_j.at(key), m_path.empty() ? key : m_path + "." + key);
    }
    // The default limit of 65535 entries is the largest count that 16 bits hold. A longer list is
    // refused before any node is made.
    std::vector<Node> items(size_t max = 65535) const
    {
        if (!m_j.is_array()) fail("expected a list");
        if (m_j.size() > max) fail("holds " + std::to_string(m_j.size()) + " entries, more than " + std::to_string(max));
        std::vector<Node> out;
        for (size_t i = 0; i < m_j.size(); ++i) out.emplace_back(m_j[i], m_path + "[" + std::to_string(i) + "]");
        return out;
    }
    int64_t integer(int64_t min, int64_t max) const
    {
        if (!m_j.is_number_integer()) fail("expected a whole number");
        // Values above INT64_MAX are refused first, because the cast on the next line would turn
        // 18446744073709551615 into -1, which the range of i32 would accept.
        if (m_j.is_number_unsigned() && m_j.get<uint64_t>() > static_cast<uint64_t>(INT64_MAX)) fail("is above " + std::to_string(max));
        const int64_t v = m_j.is_number_unsigned() ? static_cast<int64_t>(m_j.get<uint64_t>()) : m_j.get<int64_t>();
        if (v < min || v > max) fail(std::to_string(v) + " is outside " + std::to_string(min) + ".." + std::to_string(max));
        return v;
    }
    int i32() const { return static_cast<int>(integer(INT32_MIN, INT32_MAX)); }
    // The default limit lies below the largest float, about 3.4e38, so the cast from double cannot
    // overflow to infinity. The test is made on the double, before precision is lost.
    float number(double limit = 3.0e38) const
    {
        if (!m_j.is_number()) fail("expected a number");
        const double v = m_j.get<double>();
        if (!std::isfinite(v) || std::fabs(v) > limit) fail(std::to_string(v) + " is outside -" + std::to_string(limit) + ".." + std::to_string(limit));
        return static_cast<float>(v);
    }
    bool boolean() const
    {
        if (!m_j.is_boolean()) fail("expected true or false");
        return m_j.get<bool>();
    }
    std::string text() const
    {
        if (!m_j.is_string()) fail("expected a text");
        return m_j.get<std::string>();
    }
    engine::Vector3 vec3(double limit = 3.0e38) const
    {
        // items(3) refuses a fourth number and the size check a missing one, so [1, 2] and [1, 2,
        // 3, 4] both fail.
        const auto v = items(3);
        if (v.size() != 3) fail("expected three numbers");
        return {v[0].number(limit), v[1].number(limit), v[2].number(limit)};
    }
    const std::string& path() const { return m_path; }

private:
    const json& m_j;
    std::string m_path;
};

void uniqueId(std::set<int64_t>& seen, const Node& idNode, int64_t id)
{
    // insert reports false when the id is already in the set, so the error carries the path of the
    // second occurrence.
    if (!seen.insert(id).second) idNode.fail("the id " + std::to_string(id) + " appears twice");
}

// A coordinate times 10000 must fit the stored 32-bit integer.
constexpr double kMaxCoordinate = 214748.0;

DataFile::File tracks(const Node& root)
{
    TrackTable table;
    std::set<int64_t> seen;
    for (const Node& t : root.at("tracks").items()) {
        const Node idNode = t.at("id");
        const int id = static_cast<int>(idNode.integer(0, 65535));
        uniqueId(seen, idNode, id);
        auto info = std::make_shared<VectorTrackInfo>();
        info->iTrackDegree = static_cast<int>(t.at("degree").integer(0, 65535));
        for (const Node& p : t.at("points").items()) {
            TrackPointDef point;
            // At the limit of 214748 a coordinate is stored as 2147480000, just under the 32-bit
            // maximum of 2147483647; 214749 would give 2147490000 and overflow.
            point.position = p.at("position").vec3(kMaxCoordinate);
            point.position2 = p.has("position2") ? p.at("position2").vec3(kMaxCoordinate) : point.position;
            // The range is checked before the cast, so a show of 256 is an error and does not wrap
            // to 0.
            point.show = static_cast<uint8_t>(p.has("show") ? p.at("show").integer(0, 255) : 0);
            point.aniSpeed = static_cast<uint16_t>(p.has("aniSpeed") ? p.at("aniSpeed").integer(0, 65535) : 0);
            info->vTrackPoint.Add(point);
        }
        table.Add(id, std::move(info));
    }
    FG_FishTrackData data;
    // The class can still refuse a table whose single values all passed. It does not say which
    // entry is at fault, so the error names the whole source.
    if (!data.Compression(table)) root.fail("the tracks do not pack");
    return data.ToFile();
}

// Lineup ids may use the full signed 32-bit range, unlike the ids of tracks, batches and scripts.
// Groups, and the fish in them, are added in source order.
DataFile::File lineups(const Node& root)
{
    LineupSource source;
    std::set<int64_t> seen;
    for (const Node& l : root.at("lineups").items()) {
        const Node idNode = l.at("id");
        const int id = idNode.i32();
        uniqueId(seen, idNode, id);
        LineupGroups groups;
        for (const Node& g : l.at("groups").items()) {
            auto group = std::make_shared<LineupInfoDef>();
            group->iStartFrame = g.at("start").i32();
            group->iEndFrame = g.at("end").i32();
            for (const Node& f : g.at("fish").items()) {
                const auto triple = f.items(3);
                // items(3) stops a longer list and this check a shorter one, since triple[2] is
                // read without a bounds check.
                if (triple.size() != 3) f.fail("expected [scriptId, actFrame, mainId]");
                auto fish = std::make_shared<FishInLineupDef>();
                fish->iScriptID = triple[0].i32();
                fish->iActFrame = triple[1].i32();
                fish->iMainID = triple[2].i32();
                group->vcFishLineup.Add(std::move(fish));
            }
            groups.Add(std::move(group));
        }
        source.Add(id, std::move(groups));
    }
    FG_FishLineUpData data;
    data.Compression(source);
    return data.ToFile();
}

DataFile::File batches(const Node& root)
{
    SwatchSource source;
    std::set<int64_t> seen;
    for (const Node& b : root.at("batches").items()) {
        const Node idNode = b.at("id");
        const int id = static_cast<int>(idNode.integer(-32768, 65535));
        uniqueId(seen, idNode, id);
        SwatchFish list;
        for (const Node& f : b.at("fish").items()) {
            auto fish = std::make_shared<FishInSwatchDef>();
            fish->iMainID = static_cast<uint16_t>(f.at("mainId").integer(0, 65535));
            fish->iFishType = static_cast<uint16_t>(f.at("fishType").integer(0, 65535));
            // The one field of a batch fish with the full 32-bit range; in a script entry the
            // actFrame is limited to 0..65535.
            fish->iActFrame = f.at("actFrame").i32();
            fish->iTrackOrScriptID = static_cast<uint16_t>(f.at("trackOrScriptId").integer(0, 65535));
            list.Add(std::move(fish));
        }
        source.Add(id, std::move(list));
    }
    FG_FishRandSwatchData data;
    if (!data.Compression(source)) root.fail("the batches do not pack");
    return data.ToFile();
}

DataFile::File scripts(const Node& root)
{
    ScriptSource source;
    std::set<int64_t> seen;
    for (const Node& s : root.at("scripts").items()) {
        const Node idNode = s.at("id");
        const int id = static_cast<int>(idNode.integer(-32768, 65535));
        uniqueId(seen, idNode, id);
        ScriptFrames frames;
        for (const Node& e : s.at("entries").items()) {
            auto entry = std::make_shared<ScriptFrameDef>();
            // has is tested first, so a missing key means false, while a present key must hold
            // true or false: 1 or "yes" is an error.
            entry->bBigFish = e.has("bigFish") && e.at("bigFish").boolean();
            entry->iActFrameIndex = static_cast<uint16_t>(e.at("actFrame").integer(0, 65535));
            entry->iTrackID = static_cast<uint16_t>(e.at("trackId").integer(0, 65535));
            entry->iFishType = static_cast<uint16_t>(e.at("fishType").integer(0, 65535));
            // Script positions are limited only to what a float holds; the coordinate limit of the
            // tracks is not applied.
            const engine::Vector3 p = e.at("position").vec3();
            entry->iX = p.x;
            entry->iY = p.y;
            entry->iZ = p.z;
            frames.Add(std::move(entry));
        }
        source.Add(id, std::move(frames));
    }
    FG_FishScriptData data;
    if (!data.Compression(source)) root.fail("the scripts do not pack");
    return data.ToFile();
}

DataFile::File transforms(const Node& root)
{
    FG_TransformData data;
    std::set<std::string> seen;
    for (const Node& t : root.at("transforms").items()) {
        const Node nameNode = t.at("name");
        auto d = std::make_shared<TransformData>();
        d->name = nameNode.text();
        // Transforms are told apart by name, compared exactly, so "boss" and "Boss" are two
        // entries.
        if (!seen.insert(d->name).second) nameNode.fail("the name \"" + d->name + "\" appears twice");
        // A missing scale means (1, 1, 1), since zero would shrink the object to nothing; position
        // and rotation default to zero.
        d->localScale = t.has("scale") ? t.at("scale").vec3() : engine::Vector3{1, 1, 1};
        d->localPosition = t.has("position") ? t.at("position").vec3() : engine::Vector3::zero();
        d->localRotate = t.has("rotation") ? t.at("rotation").vec3() : engine::Vector3::zero();
        data.AddTransformData(d);
    }
    return data.ToFile();
}

engine::AnimationCurve curve(const Node& c)
{
    engine::AnimationCurve out;
    auto wrap = [&](const char* key) {
        if (!c.has(key)) return engine::WrapMode::Clamp;
        const Node n = c.at(key);
        const int64_t v = n.integer(0, 8);
        // The range check alone would let 3, 5, 6 and 7 through. This one leaves just the values
        // named in the message before the cast to the enum.
        if (v != 0 && v != 1 && v != 2 && v != 4 && v != 8) n.fail("a wrap mode is 0, 1, 2, 4 or 8");
        return static_cast<engine::WrapMode>(v);
    };
    out.preWrapMode = wrap("preWrapMode");
    out.postWrapMode = wrap("postWrapMode");
    std::vector<engine::Keyframe> keys;
    for (const Node& k : c.at("keys").items()) {
        const auto v = k.items(4);
        // With items(4) above, sizes 0, 1 and 3 are left to refuse here. A two-number key keeps
        // the tangents a new Keyframe starts with.
        if (v.size() != 2 && v.size() != 4) k.fail("expected [time, value] or [time, value, inTangent, outTangent]");
        engine::Keyframe key;
        key.time = v[0].number();
        key.value = v[1].number();
        if (v.size() == 4) {
            key.inTangent = v[2].number();
            key.outTangent = v[3].number();
        }
        keys.push_back(key);
    }
    out.setKeys(keys);
    return out;
}

DataFile::File deadAnimation(const Node& root)
{
    FG_DeadAniData data;
    // Besides the type, the duration is the one required value. A curve that is not given stays as
    // the new object has it.
    data.fDuration = root.at("duration").number();
    if (root.has("curveScale")) data.curveScale = curve(root.at("curveScale"));
    if (root.has("curveRotate")) data.curveRotate = curve(root.at("curveRotate"));
    data.iXAngle = root.has("xAngle") ? root.at("xAngle").i32() : 0;
    data.iYAngle = root.has("yAngle") ? root.at("yAngle").i32() : 0;
    data.iZAngle = root.has("zAngle") ? root.at("zAngle").i32() : 0;
    return data.ToFile();
}

std::string shortName(std::string type)
{
    const size_t dot = type.rfind('.');
    return dot == std::string::npos ? type : type.substr(dot + 1);
}

} // namespace

bool Convert(const std::string& sourceText, std::vector<uint8_t>& asset, std::string& error)
{
    // The last argument turns parse exceptions off: broken text gives a discarded value, which is
    // tested next.
    const json doc = json::parse(sourceText, nullptr, false);
    if (doc.is_discarded()) {
        error = "the source is not valid JSON";
        return false;
    }
    try {
        const Node root(doc, "");
        const std::string type = shortName(root.at("type").text());
        DataFile::File file;
        if (type == "FG_FishTrackData") file = tracks(root);
        else if (type == "FG_FishLineUpData") file = lineups(root);
        else if (type == "FG_FishRandSwatchData") file = batches(root);
        else if (type == "FG_FishScriptData") file = scripts(root);
        else if (type == "FG_TransformData") file = transforms(root);
        else if (type == "FG_DeadAniData") file = deadAnimation(root);
        else throw SourceError("type: \"" + type + "\" is not a data asset class (FG_FishTrackData, FG_FishLineUpData, "
                               "FG_FishRandSwatchData, FG_FishScriptData, FG_TransformData or FG_DeadAniData)");
        // Written only when the whole conversion has succeeded, so a refused source leaves the
        // caller's bytes as they were.
        asset = DataFile::Encode(file);
        return true;
    } catch (const SourceError& e) {
        error = e.what();
        return false;
    }
}

} // namespace FishingGame::SourceForm
