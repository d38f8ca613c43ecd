/*
 * Keeps one shared table of clip lengths in fish frames, by fish id and clip name, and starts
 * clips on an animator. InitFishAnim has to run for an id before AnimFrame can give anything but 0
 * for it. The play methods do not use the table.
 */
#include "fishing/look/anim_helper.h"

#include "fishing/track/track_types.h"

#include <fmt/format.h>

namespace FishingGame {

void FG_AnimHelper::InitFishAnim(int fishId, const engine::Animator* animator)
{
    // A null animator leaves no entry, so a later call with a real one can still fill the id.
    if (!animator || g_dicFishAnimTime.count(fishId)) return;
    std::map<std::string, int> clips;
    if (const auto& controller = animator->runtimeAnimatorController)
        for (const auto& ref : controller->animationClips) {
            const engine::AnimationClip* clip = ref.get();
            if (!clip || clip->name().empty() || clips.count(clip->name())) continue;
            clips.emplace(clip->name(), FishFrameOf(clip->length()));
        }
    g_dicFishAnimTime.emplace(fishId, std::move(clips)); // also when empty, so the id is not read again
}

int FG_AnimHelper::AnimFrame(int fishId, const std::string& clipName)
{
    // find is used and not operator[], which would add an empty entry and make InitFishAnim skip
    // the id.
    auto fish = g_dicFishAnimTime.find(fishId);
    if (fish == g_dicFishAnimTime.end()) return 0;
    auto clip = fish->second.find(clipName);
    return clip == fish->second.end() ? 0 : clip->second;
}

void FG_AnimHelper::Clear() { g_dicFishAnimTime.clear(); }

void FG_AnimHelper::PlayShowAni(engine::Animator* animator, int showIndex)
{
    if (!animator || showIndex <= 0) return;
    PlayAni(animator, showIndex == 1 ? std::string(ANI_SHOW) : fmt::format("{}{:02d}", ANI_SHOW, showIndex));
}

void FG_AnimHelper::PlayAni(engine::Animator* animator, const std::string& aniName)
{
    if (!animator) return;
    const std::string fade = aniName + "_fade";
    for (const auto& p : animator->parameters()) {
        // A parameter of that name with another type is passed over; a float of 0 or less ends the
        // search and leads to Play.
        if (p.name != fade || p.type != engine::AnimatorControllerParameterType::Float) continue;
        const float value = animator->GetFloat(fade);
        if (value > 0.0f) {
            animator->CrossFade(aniName, value);
            return;
        }
        break;
    }
    animator->Play(aniName);
}

} // namespace FishingGame
