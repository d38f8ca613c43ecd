#pragma once
// How a fish looks: a hit flash and shader values on all its skinned renderers through one shared
// property block, and swaps of their materials to ice, transparent or custom copies and back.
#include "platform/engine/behaviour.h"
#include "platform/engine/render/material.h"
#include "platform/engine/render/renderer.h"
#include "platform/engine/render/shader.h"

#include <memory>
#include <string>
#include <vector>

namespace FishingGame {

class FG_FishMat : public engine::ScriptBehaviour {
public:
    using Materials = std::vector<engine::Ref<engine::Material>>; // one per material slot of a renderer

    static constexpr const char* kIceMaterial = "MainGame/Shaders/VQfish_ICE02";
    static constexpr const char* kAlphaShader = "MainGame/Shaders/VQFish_Alpha";
    static inline const int g_iHitToggleId = engine::Shader::PropertyToID("_Hit");
    static inline const int g_iFreezeToggleId = engine::Shader::PropertyToID("_FrezonToggle");
    static inline const int g_iMainTexId = engine::Shader::PropertyToID("_MainTex");
    static inline const int g_iAlphaId = engine::Shader::PropertyToID("_Alpha");

    FG_FishMat();
    FG_FishMat(const FG_FishMat& other);
    std::unique_ptr<engine::Component> Clone() const override { return std::make_unique<FG_FishMat>(*this); }

    bool m_bFreeze = false;
    bool m_bShoted = false;
    std::unique_ptr<engine::MaterialPropertyBlock> m_fishMpb; // none until InitRenderer
    std::vector<engine::Ref<engine::SkinnedMeshRenderer>> m_fishRender;
    std::vector<Materials> m_lisOriginMat; // per renderer its own material instances
    std::vector<Materials> m_lisAlphaMat;
    std::vector<Materials> m_lisFreezeMat;
    std::vector<Materials> m_lisCustomMat;
    float m_fAutoHideHitTime = 0.3f;

    // The skinned renderers of the child named by the id and of the children "<id>_1".."<id>_9" (up to
    // the first missing one), with their own materials; the ice and transparent copies are dropped.
    void InitRenderer(engine::Transform* fishBody, int fishId);
    void AddOtherRender(engine::GameObject* go);

    void Shoted(bool bShoted);
    void Freeze(bool freeze);
    void UseFreezeMat();
    void UseAlphaMat();
    void SetAlpha(float alpha);
    void ResetMaterial();
    void Clear();
    void InitCustomMat(const std::string& path);
    void UseCustomMat();
    void SetCustomMatUseOriginTexture();
    void SetFloatValue(const std::string& name, float value);
    void SetIntValue(const std::string& name, int value);
    void SetColorValue(const std::string& name, const engine::Color& color);
    void SetTexture(const std::string& name, engine::Texture* texture);
    engine::Texture* GetOriginTexture(const std::string& name, int index) const;
    int GetOriginMatCount() const;
    void setAutoHideHitTime(float seconds) { m_fAutoHideHitTime = seconds; }

    void OnDestroy() override;

protected:
    void CancelShot() { Shoted(false); }
    void ResetShotTimer(bool bShoted);
    // Destroys the materials of the list that no renderer draws with any more, and empties it.
    void ClearMaterials(std::vector<Materials>& list);
    void ResetMpb();
    void UpdateMpb();
    void UpdateRender();
    void InitAlphaShader();
    void InitFreezeShader();

private:
    // Gives renderer i the materials of list entry i, for i below the shorter of the two.
    void assign(const std::vector<Materials>& list);
    // Copies of `source` (a material, or a material of `shader`) per renderer and origin slot.
    template <class Make>
    std::vector<Materials> copiesPerSlot(Make make) const;
    // Frees the set-aside materials no renderer draws with any more.
    void freeUnused();
    Materials m_pendingFree; // dropped while a renderer still drew with them
};

} // namespace FishingGame
