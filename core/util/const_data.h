#pragma once
// Shared vectors, the fixed-point scale of fish tracks and two reusable temporaries (main thread only).
#include "platform/engine/math/vector.h"

#include <string>

namespace Common::Util {

class ConstData {
public:
    static inline engine::Vector3 V_X_POINT_THREE{0.3f, 0.0f, 0.0f};
    static inline engine::Vector3 V_HALF{0.5f, 0.5f, 0.5f};
    static inline engine::Vector3 V_Z_180{0.0f, 0.0f, 180.0f};
    static inline engine::Vector3 V_Z_360{0.0f, 0.0f, 360.0f};
    static inline engine::Vector3 V_Z_POINT_FOUR{0.0f, 0.0f, 0.4f};
    static inline engine::Vector3 V_Z_JX{1.0f, 1.0f, -1.0f};
    static inline engine::Vector3 V3_TEMP{0.0f, 0.0f, 0.0f};
    static inline engine::Vector2 V2_TEMP{0.0f, 0.0f};
    static inline std::string SB_TEMP = [] {
        std::string s;
        s.reserve(20);
        return s;
    }();
    // Track coordinates are stored as integers: the coordinate times TRACK_P.
    static inline float TRACK_P = 10000.0f;
    // Degrees in one radian (180 / pi).
    static constexpr double PI = 57.29577951308238;
    static constexpr int TRACK_DEGREE = 3;

    // Stores the components into V3_TEMP / V2_TEMP and returns a copy.
    static engine::Vector3 V3(float x, float y, float z);
    static engine::Vector2 V2(float x, float y);
};

} // namespace Common::Util
