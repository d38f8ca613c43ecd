/*
 * Moves the settings of a death animation between the object and its stored forms: the binary
 * DataFile, written by ToFile and read by FromFile, and the engine's record, read by
 * OnAfterDeserialize. All three methods take the field names from kFields by index, so its order
 * must match their use. In the binary form each scalar is a list of one element.
 */
#include "fishing/look/dead_ani_data.h"

namespace FishingGame {
namespace {
// The names are also the keys in stored assets, so a renamed one no longer matches files already
// written.
constexpr const char* kFields[] = {"fDuration", "curveScale", "curveRotate", "iXAngle", "iYAngle", "iZAngle"};

// A scalar field: a list of exactly one element, or absent (the default stays).
template <class T>
bool scalar(const DataFile::File& file, const char* name, T& out, std::string& error)
{
    const auto* v = DataFile::Get<std::vector<T>>(file, name);
    if (!v) return true;
    if (v->size() != 1) {
        error = file.type + ": field \"" + name + "\" holds " + std::to_string(v->size()) + " values, not one";
        return false;
    }
    out = v->front();
    return true;
}
} // namespace

void FG_DeadAniData::OnAfterDeserialize()
{
    fDuration = data().GetFloat(kFields[0]);
    curveScale = data().GetCurve(kFields[1]);
    curveRotate = data().GetCurve(kFields[2]);
    iXAngle = data().GetInt(kFields[3]);
    iYAngle = data().GetInt(kFields[4]);
    iZAngle = data().GetInt(kFields[5]);
}

DataFile::File FG_DeadAniData::ToFile() const
{
    DataFile::File f;
    f.type = kTypeName;
    f.Add(kFields[0], std::vector<float>{fDuration});
    f.Add(kFields[1], curveScale);
    f.Add(kFields[2], curveRotate);
    f.Add(kFields[3], std::vector<int32_t>{iXAngle});
    f.Add(kFields[4], std::vector<int32_t>{iYAngle});
    f.Add(kFields[5], std::vector<int32_t>{iZAngle});
    return f;
}

bool FG_DeadAniData::FromFile(const DataFile::File& file, FG_DeadAniData& data, std::string& error)
{
    using DataFile::Kind;
    if (!DataFile::CheckFields(file,
                               {{kFields[0], Kind::F32}, {kFields[1], Kind::Curve}, {kFields[2], Kind::Curve}, {kFields[3], Kind::I32},
                                {kFields[4], Kind::I32}, {kFields[5], Kind::I32}},
                               error))
        return false;
    if (const auto* c = DataFile::Get<engine::AnimationCurve>(file, kFields[1])) data.curveScale = *c;
    if (const auto* c = DataFile::Get<engine::AnimationCurve>(file, kFields[2])) data.curveRotate = *c;
    // The chain stops at the first bad scalar, after the curves have been copied. On false the
    // object may be partly filled and is to be discarded, as the reader in DataAssets does.
    return scalar(file, kFields[0], data.fDuration, error) && scalar(file, kFields[3], data.iXAngle, error) &&
           scalar(file, kFields[4], data.iYAngle, error) && scalar(file, kFields[5], data.iZAngle, error);
}

} // namespace FishingGame
