/*
 * Builds vectors in shared static storage, so a call overwrites what the last same-sized one left.
 */
#include "core/util/const_data.h"

namespace Common::Util {

engine::Vector3 ConstData::V3(float x, float y, float z)
{
    V3_TEMP.x = x;
    V3_TEMP.y = y;
    V3_TEMP.z = z;
    return V3_TEMP;
}

engine::Vector2 ConstData::V2(float x, float y)
{
    V2_TEMP.x = x;
    V2_TEMP.y = y;
    return V2_TEMP;
}

} // namespace Common::Util
