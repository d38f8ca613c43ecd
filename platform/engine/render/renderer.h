#pragma once
// Renderers: what the camera pass draws. Each has shared materials (one per submesh) and makes its own
// copies once, on first access of `material` / `materials` (named "<name> (Instance)"); a property block
// whose values draw over the material's; world bounds; sorting layer and order; lightmap index and
// scale-offset; and whether some camera selected it in the last frame.
#include "platform/engine/component.h"
#include "platform/engine/math/math.h"
#include "platform/engine/render/material.h"

#include <memory>
#include <optional>
#include <vector>

namespace engine {

class Camera;
class Mesh;
class Sprite;
class Texture;

enum class ShadowCastingMode : int { Off = 0, On = 1, TwoSided = 2, ShadowsOnly = 3 };

// What a renderer draws: a mesh, or vertices it generates (kept in reused storage), in object space.
struct RenderGeometry {
    const Mesh* mesh = nullptr;
    std::vector<Vector3> positions;
    std::vector<Color> colors;
    std::vector<Vector2> uvs;
    std::vector<int> indices;
    bool worldSpace = false;       // generated positions are already in world space
    const Texture* texture = nullptr; // drawn in place of the material's main texture (sprites)
    void Clear()
    {
        mesh = nullptr;
        positions.clear();
        colors.clear();
        uvs.clear();
        indices.clear();
        worldSpace = false;
        texture = nullptr;
    }
};

class Renderer : public Behaviour {
public:
    ~Renderer() override;

    // Every live renderer, in creation order.
    static const std::vector<Renderer*>& All();

    Material* sharedMaterial() const;
    void setSharedMaterial(Material* material);
    std::vector<Material*> sharedMaterials() const;
    void setSharedMaterials(const std::vector<Material*>& materials);
    int sharedMaterialCount() const { return static_cast<int>(m_shared.size()); }
    // The material of a slot (null when the slot is empty or out of range), without copying.
    Material* SharedMaterialAt(int slot) const;

    // The renderer's own copy of the first / every shared material, made on first access and kept.
    Material* material();
    void setMaterial(Material* material) { setSharedMaterial(material); }
    std::vector<Material*> materials();
    void setMaterials(const std::vector<Material*>& materials) { setSharedMaterials(materials); }

    // Copies the renderer's block into `out` (empty when it has none).
    void GetPropertyBlock(MaterialPropertyBlock& out) const;
    // Takes a copy of the block; null or an empty block removes it.
    void SetPropertyBlock(const MaterialPropertyBlock* block);
    bool HasPropertyBlock() const { return m_block != nullptr; }
    const MaterialPropertyBlock* propertyBlock() const { return m_block.get(); }

    // World-space box around what it draws.
    virtual Bounds bounds() const;
    // The box in the renderer's own space.
    virtual Bounds localBounds() const;
    // Selected by a camera in the last rendered frame (or by an on-demand render since).
    bool isVisible() const { return m_visible; }

    int sortingLayerID = 0;
    int sortingOrder = 0;
    std::string sortingLayerName() const;
    void setSortingLayerName(std::string_view name);

    int lightmapIndex = -1;
    Vector4 lightmapScaleOffset{1, 1, 0, 0};
    int realtimeLightmapIndex = -1;
    ShadowCastingMode shadowCastingMode = ShadowCastingMode::On;
    bool receiveShadows = true;

    Matrix4x4 localToWorldMatrix() const;
    Matrix4x4 worldToLocalMatrix() const;

    // What the camera pass draws this frame; false when there is nothing to draw.
    virtual bool Geometry(const Camera& camera, RenderGeometry& out) const = 0;
    // Particle renderers draw nothing but report how many particles they hold.
    virtual bool drawsParticles() const { return false; }
    virtual int particleCount() const { return 0; }

    // Used by the camera pass: selected by a camera since visibility was last settled.
    bool seenSinceSettle = false;
    void setVisible(bool visible) { m_visible = visible; }

protected:
    Renderer();
    Renderer(const Renderer& other);

private:
    std::vector<Ref<Material>> m_shared;
    std::vector<Ref<Material>> m_instances; // per slot: the copy made for this renderer
    std::unique_ptr<MaterialPropertyBlock> m_block;
    bool m_visible = false;
};

// The mesh a mesh renderer on the same object draws.
class MeshFilter : public Component {
public:
    MeshFilter() = default;
    MeshFilter(const MeshFilter& other);
    std::unique_ptr<Component> Clone() const override { return std::make_unique<MeshFilter>(*this); }

    Mesh* sharedMesh() const { return m_mesh.get(); }
    void setSharedMesh(Mesh* mesh);
    // The filter's own copy of the shared mesh, made on first access ("<name> Instance"); setting it sets
    // the shared mesh.
    Mesh* mesh();
    void setMesh(Mesh* mesh) { setSharedMesh(mesh); }

private:
    Ref<Mesh> m_mesh;
    Ref<Mesh> m_instance;
};

class MeshRenderer : public Renderer {
public:
    MeshRenderer() = default;
    MeshRenderer(const MeshRenderer& other) = default;
    std::unique_ptr<Component> Clone() const override { return std::make_unique<MeshRenderer>(*this); }

    Bounds localBounds() const override;
    bool Geometry(const Camera& camera, RenderGeometry& out) const override;
    const Mesh* drawnMesh() const;
};

// Draws its shared mesh as it stands (no bone animation headless); its bounds are the local bounds
// placed by the root bone (or its own transform).
class SkinnedMeshRenderer : public Renderer {
public:
    SkinnedMeshRenderer() = default;
    SkinnedMeshRenderer(const SkinnedMeshRenderer& other);
    std::unique_ptr<Component> Clone() const override { return std::make_unique<SkinnedMeshRenderer>(*this); }

    Mesh* sharedMesh() const { return m_mesh.get(); }
    void setSharedMesh(Mesh* mesh);
    Transform* rootBone() const { return m_rootBone.get(); }
    void setRootBone(Transform* bone);
    std::vector<Transform*> bones() const;
    void setBones(const std::vector<Transform*>& bones);
    bool updateWhenOffscreen = false;

    // The shared mesh's bounds until set.
    Bounds localBounds() const override;
    void setLocalBounds(const Bounds& b) { m_localBounds = b; }
    Bounds bounds() const override;
    // Copies the current pose (the shared mesh) into `mesh`.
    void BakeMesh(Mesh& mesh) const;

    bool Geometry(const Camera& camera, RenderGeometry& out) const override;

private:
    Ref<Mesh> m_mesh;
    Ref<Transform> m_rootBone;
    std::vector<Ref<Transform>> m_bones;
    std::optional<Bounds> m_localBounds;
};

// A sprite as a quad in the XY plane: its rectangle at the sprite's pixels per unit, around its pivot.
class SpriteRenderer : public Renderer {
public:
    SpriteRenderer();
    SpriteRenderer(const SpriteRenderer& other);
    std::unique_ptr<Component> Clone() const override { return std::make_unique<SpriteRenderer>(*this); }

    Sprite* sprite() const { return m_sprite.get(); }
    void setSprite(Sprite* sprite);
    Color color = Color::white();
    bool flipX = false;
    bool flipY = false;

    Bounds localBounds() const override;
    bool Geometry(const Camera& camera, RenderGeometry& out) const override;

private:
    Ref<Sprite> m_sprite;
};

// A strip through its points, facing the camera, from startWidth to endWidth and startColor to endColor.
class LineRenderer : public Renderer {
public:
    LineRenderer();
    LineRenderer(const LineRenderer& other) = default;
    std::unique_ptr<Component> Clone() const override { return std::make_unique<LineRenderer>(*this); }

    int positionCount() const { return static_cast<int>(m_points.size()); }
    // New points start at the origin; fewer drops the last ones; more than 2^20 is cut there (an error).
    void setPositionCount(int count);
    // Outside 0 .. positionCount - 1: an error is logged and nothing changes (zero is returned).
    void SetPosition(int index, const Vector3& position);
    Vector3 GetPosition(int index) const;
    void SetPositions(const std::vector<Vector3>& positions);
    const std::vector<Vector3>& GetPositions() const { return m_points; }

    bool useWorldSpace = true;
    bool loop = false;
    float startWidth = 1.0f;
    float endWidth = 1.0f;
    float widthMultiplier = 1.0f;
    Color startColor = Color::white();
    Color endColor = Color::white();

    Bounds bounds() const override;
    Bounds localBounds() const override;
    bool Geometry(const Camera& camera, RenderGeometry& out) const override;

private:
    std::vector<Vector3> m_points;
};

// The world box around a box in a space placed by `localToWorld`.
Bounds TransformBounds(const Matrix4x4& localToWorld, const Bounds& local);

// The engine's default material of new renderers ("Default-Material", drawn unlit and opaque).
Material* DefaultMaterial();
// The default material of sprite renderers ("Sprites-Default").
Material* DefaultSpriteMaterial();

} // namespace engine
