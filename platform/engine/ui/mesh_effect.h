#pragma once
// Mesh effects: components that change their graphic's mesh after it is built. The stock ones: a shadow
// (a darker copy offset under the mesh), an outline (four shadows) and one that writes positions into the
// second UVs.
#include "platform/engine/events/ui_behaviour.h"
#include "platform/engine/ui/graphic.h"

namespace engine::ui {

class BaseMeshEffect : public events::UIBehaviour, public IMeshModifier {
public:
    // The graphic on the same object (or null).
    Graphic* graphic() const;
    void ModifyMesh(VertexHelper& vh) override = 0;

protected:
    BaseMeshEffect() = default;
    BaseMeshEffect(const BaseMeshEffect& o)
        : UIBehaviour(o), IMeshModifier(o)
    {
    }
    void OnEnable() override { Dirty(); }
    void OnDisable() override { Dirty(); }
    void OnDidApplyAnimationProperties() override { Dirty(); }
    void Dirty();
};

class Shadow : public BaseMeshEffect {
public:
    static constexpr float kMaxEffectDistance = 600.0f;
    Shadow() = default;
    Shadow(const Shadow&) = default;
    std::unique_ptr<Component> Clone() const override { return std::make_unique<Shadow>(*this); }

    Color effectColor() const { return m_effectColor; }
    void setEffectColor(const Color& c);
    Vector2 effectDistance() const { return m_effectDistance; }
    void setEffectDistance(Vector2 d); // each axis limited to ±600
    bool useGraphicAlpha() const { return m_useGraphicAlpha; }
    void setUseGraphicAlpha(bool v);

    void ModifyMesh(VertexHelper& vh) override;

protected:
    // Copies the stream entries [start, end) to the end, and turns the originals into the shadow: moved by
    // (x, y) and coloured (alpha times the vertex's when useGraphicAlpha, truncated).
    void ApplyShadow(std::vector<UIVertex>& verts, Color32 color, int start, int end, float x, float y) const;

    Color m_effectColor{0, 0, 0, 0.5f};
    Vector2 m_effectDistance{1, -1};
    bool m_useGraphicAlpha = true;
};

class Outline : public Shadow {
public:
    std::unique_ptr<Component> Clone() const override { return std::make_unique<Outline>(*this); }
    void ModifyMesh(VertexHelper& vh) override;
};

class PositionAsUV1 : public BaseMeshEffect {
public:
    std::unique_ptr<Component> Clone() const override { return std::make_unique<PositionAsUV1>(*this); }
    void ModifyMesh(VertexHelper& vh) override;
};

} // namespace engine::ui
