#pragma once
// Fish animations: the length of each clip of a fish kind in fish frames, cached by fish id, and clips
// played at once or cross-faded by the animator's "<clip>_fade" parameter.
#include "platform/engine/animator.h"

#include <map>
#include <string>

namespace FishingGame {

class FG_AnimHelper {
public:
    static constexpr const char* ANI_IDLE = "idle01";
    static constexpr const char* ANI_SHOW = "show";
    static constexpr const char* ANI_DEAD = "dead";
    static constexpr const char* ANI_ATTACK = "attacked";
    static constexpr const char* ANI_APPEAR = "appear";

    // Caches the frame count of every named clip of the animator's controller under the id, once.
    static void InitFishAnim(int fishId, const engine::Animator* animator);
    // The cached frame count of the clip; 0 when the id or the clip is not cached.
    static int AnimFrame(int fishId, const std::string& clipName);
    static void Clear();
    // Plays "show" (index 1) or "show02", "show03", ... (larger indices); nothing for an index <= 0.
    static void PlayShowAni(engine::Animator* animator, int showIndex);
    // Cross-fades to the state over the value of the float parameter "<name>_fade" when it is above 0,
    // else plays it at once.
    static void PlayAni(engine::Animator* animator, const std::string& aniName);

protected:
    static inline std::map<int, std::map<std::string, int>> g_dicFishAnimTime;
};

} // namespace FishingGame
