/*
 * Controls how the renderers of one fish look, by two means: a property block shared by all of
 * them for single values such as alpha or the hit flash, and sets of materials swapped in for the
 * frozen, transparent and custom looks. InitRenderer comes first, as it finds the renderers,
 * creates the block and records the original materials from which the other sets are made. Each
 * set is a list in renderer order, then slot order. Materials given up wait in m_pendingFree until
 * no renderer that stays draws with them.
 */
#include "fishing/look/fish_mat.h"

#include "core/resources/asset_util_u5.h"
#include "platform/engine/gameobject.h"
#include "platform/engine/log.h"

#include <algorithm>

namespace FishingGame {
namespace {

using engine::Material;
using engine::Renderer;

// The renderer and everything above it stay (nothing on the way is being destroyed).
bool staying(const Renderer* r)
{
    // A renderer counts as going when it or an object above it is being destroyed, so a dying fish
    // does not keep its own materials in use.
    if (r->IsDestroyPending()) return false;
    for (const engine::GameObject* go = r->gameObject(); go; go = go->parentObject())
        if (go->IsDestroyPending()) return false;
    return true;
}

bool drawnWith(const Material* m)
{
    for (const Renderer* r : Renderer::All()) {
        if (!staying(r)) continue;
        for (int slot = 0; slot < r->sharedMaterialCount(); ++slot)
            if (r->SharedMaterialAt(slot) == m) return true;
    }
    return false;
}

// A material or shader by path; null (the error logged) when the path holds an asset of another kind.
template <class Load>
auto load(Load loadFn, const std::string& path) -> decltype(loadFn(path, true))
{
    try {
        return loadFn(path, true);
    } catch (const std::exception& e) {
        engine::Debug::LogError("FG_FishMat: " + path + ": " + e.what());
        return nullptr;
    }
}

} // namespace

// Invoke refers to the method by this name. The lambda holds this, so the copy constructor
// registers one of its own for the new object.
FG_FishMat::FG_FishMat() { RegisterMethod("CancelShot", [this] { CancelShot(); }); }

// A copy takes the settings; renderers and materials are bound again by InitRenderer.
FG_FishMat::FG_FishMat(const FG_FishMat& other)
    : engine::ScriptBehaviour(other), m_fAutoHideHitTime(other.m_fAutoHideHitTime)
{
    RegisterMethod("CancelShot", [this] { CancelShot(); });
}

void FG_FishMat::InitRenderer(engine::Transform* fishBody, int fishId)
{
    m_fishRender.clear();
    if (fishBody) {
        const std::string id = std::to_string(fishId);
        if (engine::Transform* t = fishBody->Find(id))
            if (auto* r = t->gameObject()->GetComponent<engine::SkinnedMeshRenderer>()) m_fishRender.emplace_back(r);
        // For id 12 the children "12_1" to "12_9" are tried after "12". The first missing number
        // ends the search; a child without a skinned renderer is only passed over.
        for (int n = 1; n <= 9; ++n) {
            engine::Transform* t = fishBody->Find(id + "_" + std::to_string(n));
            if (!t) break;
            if (auto* r = t->gameObject()->GetComponent<engine::SkinnedMeshRenderer>()) m_fishRender.emplace_back(r);
        }
    }
    m_fishMpb = std::make_unique<engine::MaterialPropertyBlock>();
    m_lisOriginMat.clear();
    for (const auto& ref : m_fishRender) {
        Materials own;
        if (engine::SkinnedMeshRenderer* r = ref.get())
            for (Material* m : r->materials()) own.emplace_back(m);
        // Pushed even when empty, so that entry i of this list belongs to entry i of m_fishRender.
        m_lisOriginMat.push_back(std::move(own));
    }
    // These copies were made from the previously recorded materials; once emptied, the lists are
    // built anew on their next use.
    ClearMaterials(m_lisAlphaMat);
    ClearMaterials(m_lisFreezeMat);
}

void FG_FishMat::AddOtherRender(engine::GameObject* go)
{
    auto* r = go ? go->GetComponent<engine::SkinnedMeshRenderer>() : nullptr;
    if (!r) return;
    m_fishRender.emplace_back(r);
    Materials own;
    for (Material* m : r->materials()) own.emplace_back(m);
    m_lisOriginMat.push_back(std::move(own));
}

// ---------------- property block ----------------

void FG_FishMat::UpdateRender()
{
    for (const auto& ref : m_fishRender)
        if (engine::SkinnedMeshRenderer* r = ref.get()) r->SetPropertyBlock(m_fishMpb.get());
}

// Stops the flash timer and empties the block apart from the hit toggle, set to 0. The block is
// handed to the renderers by UpdateRender, not here.
void FG_FishMat::ResetMpb()
{
    CancelInvoke("CancelShot");
    if (!m_fishMpb) return;
    m_fishMpb->Clear();
    m_fishMpb->SetFloat(g_iHitToggleId, 0.0f);
}

void FG_FishMat::UpdateMpb()
{
    if (m_fishMpb) m_fishMpb->SetFloat(g_iHitToggleId, m_bShoted ? 1.0f : 0.0f);
}

void FG_FishMat::Clear()
{
    ResetMpb();
    UpdateRender();
}

void FG_FishMat::SetAlpha(float alpha)
{
    if (!m_fishMpb) return;
    // Clear makes this value the only one in the block: a colour or hit toggle set earlier is gone
    // from it. The other value setters work the same way.
    m_fishMpb->Clear();
    m_fishMpb->SetFloat(g_iAlphaId, alpha);
    UpdateRender();
}

void FG_FishMat::SetFloatValue(const std::string& name, float value)
{
    if (!m_fishMpb) return;
    m_fishMpb->Clear();
    m_fishMpb->SetFloat(name, value);
    UpdateRender();
}

void FG_FishMat::SetIntValue(const std::string& name, int value)
{
    if (!m_fishMpb) return;
    m_fishMpb->Clear();
    m_fishMpb->SetInt(name, value);
    UpdateRender();
}

void FG_FishMat::SetColorValue(const std::string& name, const engine::Color& color)
{
    if (!m_fishMpb) return;
    m_fishMpb->Clear();
    m_fishMpb->SetColor(name, color);
    UpdateRender();
}

void FG_FishMat::SetTexture(const std::string& name, engine::Texture* texture)
{
    if (!m_fishMpb) return;
    m_fishMpb->Clear();
    m_fishMpb->SetTexture(name, texture);
    UpdateRender();
}

// ---------------- hit flash ----------------

void FG_FishMat::Shoted(bool bShoted)
{
    if (bShoted == m_bShoted) {
        ResetShotTimer(bShoted); // a hit while flashing extends the flash
        return;
    }
    m_bShoted = bShoted;
    ResetShotTimer(bShoted);
    UpdateMpb();
    UpdateRender();
}

void FG_FishMat::ResetShotTimer(bool bShoted)
{
    // The pending call is cancelled first, so at most one is waiting and the time counts from the
    // latest hit.
    CancelInvoke("CancelShot");
    if (bShoted) Invoke("CancelShot", m_fAutoHideHitTime);
}

// ---------------- material modes ----------------

template <class Make>
std::vector<FG_FishMat::Materials> FG_FishMat::copiesPerSlot(Make make) const
{
    std::vector<Materials> out;
    for (const Materials& origin : m_lisOriginMat) {
        Materials copies;
        // A null slot goes through make too, which keeps the slot numbers equal, so make must
        // accept null.
        for (const auto& slot : origin) copies.emplace_back(make(slot.get()));
        out.push_back(std::move(copies));
    }
    return out;
}

void FG_FishMat::assign(const std::vector<Materials>& list)
{
    // An empty list changes nothing, so when a material could not be loaded the fish keeps the
    // look it has.
    const size_t n = std::min(m_fishRender.size(), list.size());
    for (size_t i = 0; i < n; ++i) {
        engine::SkinnedMeshRenderer* r = m_fishRender[i].get();
        if (!r) continue;
        std::vector<Material*> materials;
        for (const auto& m : list[i]) materials.push_back(m.get());
        r->setSharedMaterials(materials);
    }
}

void FG_FishMat::Freeze(bool freeze)
{
    if (freeze == m_bFreeze) return;
    m_bFreeze = freeze;
    if (freeze) UseFreezeMat();
    else ResetMaterial();
}

void FG_FishMat::InitFreezeShader()
{
    // The copies are made once and kept. After a failed load the list is still empty, so the next
    // call tries again.
    if (!m_lisFreezeMat.empty()) return;
    Material* ice = load(&Common::Util::AssetUtilU5::LoadMaterial, kIceMaterial);
    if (!ice) {
        engine::Debug::LogError(std::string("FG_FishMat: the ice material ") + kIceMaterial + " cannot be loaded");
        return;
    }
    m_lisFreezeMat = copiesPerSlot([&](const Material* origin) {
        Material* m = Material::Create(*ice);
        m->SetFloat(g_iHitToggleId, 0.0f);
        m->SetFloat(g_iFreezeToggleId, 0.2f);
        m->SetTexture(g_iMainTexId, origin ? origin->mainTexture() : nullptr);
        return m;
    });
}

void FG_FishMat::UseFreezeMat()
{
    InitFreezeShader();
    ResetMpb();
    assign(m_lisFreezeMat);
}

void FG_FishMat::InitAlphaShader()
{
    if (!m_lisAlphaMat.empty()) return;
    engine::Shader* shader = load(&Common::Util::AssetUtilU5::LoadShader, kAlphaShader);
    if (!shader) {
        engine::Debug::LogError(std::string("FG_FishMat: the transparent shader ") + kAlphaShader + " cannot be loaded");
        return;
    }
    m_lisAlphaMat = copiesPerSlot([&](const Material* origin) {
        Material* m = Material::Create(shader);
        m->SetTexture(g_iMainTexId, origin ? origin->mainTexture() : nullptr);
        m->SetFloat(g_iAlphaId, 1.0f);
        return m;
    });
}

void FG_FishMat::UseAlphaMat()
{
    InitAlphaShader();
    ResetMpb();
    assign(m_lisAlphaMat);
}

void FG_FishMat::InitCustomMat(const std::string& path)
{
    // The old set is given up before the load, so if the load fails the list is empty and
    // UseCustomMat swaps nothing.
    ClearMaterials(m_lisCustomMat);
    Material* custom = load(&Common::Util::AssetUtilU5::LoadMaterial, path);
    if (!custom) {
        engine::Debug::LogError("FG_FishMat: the custom material " + path + " cannot be loaded");
        return;
    }
    m_lisCustomMat = copiesPerSlot([&](const Material*) { return Material::Create(*custom); });
}

void FG_FishMat::UseCustomMat()
{
    ResetMpb();
    assign(m_lisCustomMat);
}

void FG_FishMat::SetCustomMatUseOriginTexture()
{
    // Works on the copies made by InitCustomMat, so it has to be called after it, and again after
    // each new InitCustomMat.
    const size_t n = std::min(m_lisCustomMat.size(), m_lisOriginMat.size());
    for (size_t i = 0; i < n; ++i) {
        const size_t slots = std::min(m_lisCustomMat[i].size(), m_lisOriginMat[i].size());
        for (size_t k = 0; k < slots; ++k) {
            Material* custom = m_lisCustomMat[i][k].get();
            const Material* origin = m_lisOriginMat[i][k].get();
            if (custom && origin) custom->setMainTexture(origin->mainTexture());
        }
    }
}

void FG_FishMat::ResetMaterial()
{
    // The originals go back on first; only then can freeUnused find that this fish no longer draws
    // with the waiting materials.
    assign(m_lisOriginMat);
    ResetMpb();
    UpdateRender();
    freeUnused();
}

// The name is ignored: the result is the main texture of the first slot of renderer `index`, or
// null when there is none.
engine::Texture* FG_FishMat::GetOriginTexture(const std::string&, int index) const
{
    if (index < 0 || static_cast<size_t>(index) >= m_fishRender.size() || static_cast<size_t>(index) >= m_lisOriginMat.size()) return nullptr;
    const Materials& origin = m_lisOriginMat[static_cast<size_t>(index)];
    const Material* first = origin.empty() ? nullptr : origin.front().get();
    return first ? first->mainTexture() : nullptr;
}

// Counts renderers with at least one original slot, not the materials: slot counts of 2, 0 and 1
// give 2.
int FG_FishMat::GetOriginMatCount() const
{
    return static_cast<int>(std::count_if(m_lisOriginMat.begin(), m_lisOriginMat.end(), [](const Materials& m) { return !m.empty(); }));
}

// ---------------- freeing ----------------

void FG_FishMat::ClearMaterials(std::vector<Materials>& list)
{
    // The materials go to the waiting list first, because a renderer may still draw with them;
    // those stay there for a later freeUnused.
    for (Materials& slots : list)
        for (auto& m : slots)
            if (m) m_pendingFree.push_back(m);
    list.clear();
    freeUnused();
}

void FG_FishMat::freeUnused()
{
    std::erase_if(m_pendingFree, [](const engine::Ref<Material>& m) {
        Material* material = m.get();
        // A reference whose material is already gone is dropped; one still drawn with is kept for
        // the next pass.
        if (!material) return true;
        if (drawnWith(material)) return false;
        engine::Object::Destroy(material);
        return true;
    });
}

void FG_FishMat::OnDestroy()
{
    CancelInvoke("CancelShot");
    ClearMaterials(m_lisOriginMat);
    ClearMaterials(m_lisAlphaMat);
    ClearMaterials(m_lisFreezeMat);
    ClearMaterials(m_lisCustomMat);
}

} // namespace FishingGame
