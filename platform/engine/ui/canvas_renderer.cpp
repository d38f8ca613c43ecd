/*
 * Stores the mesh, materials, texture and clip rectangle that canvas drawing reads back; material
 * slots grow on demand, and reading a slot that doesn't exist gives null.
 */
#include "platform/engine/ui/canvas_renderer.h"

#include "platform/engine/render/material.h"
#include "platform/engine/texture.h"

namespace engine {

// Apart from the base part and this one setting, members take their defaults: no mesh, white
// colour, no clipping, depth -1.
CanvasRenderer::CanvasRenderer(const CanvasRenderer& other)
    : Component(other), cullTransparentMesh(other.cullTransparentMesh)
{
}

// The elements are copied, so the helper can be refilled afterwards without changing this mesh.
void CanvasRenderer::SetMesh(const VertexHelper& mesh)
{
    m_vertices.assign(mesh.vertices().begin(), mesh.vertices().end());
    m_indices.assign(mesh.indices().begin(), mesh.indices().end());
}

// Colour, clipping, pop materials and the alpha texture survive a clear.
void CanvasRenderer::Clear()
{
    m_vertices.clear();
    m_indices.clear();
    m_materials.clear();
    m_texture.reset();
}

void CanvasRenderer::setMaterialCount(int n) { m_materials.resize(static_cast<size_t>(std::max(0, n))); }

void CanvasRenderer::SetMaterial(Material* material, int index)
{
    if (index < 0) return;
    // Setting index 2 on an empty list makes three slots, with 0 and 1 empty; DrawBatch falls back
    // to the graphic's own material when slot 0 is empty.
    if (static_cast<size_t>(index) >= m_materials.size()) m_materials.resize(static_cast<size_t>(index) + 1);
    m_materials[static_cast<size_t>(index)] = Ref<Material>(material);
}

void CanvasRenderer::SetMaterial(Material* material, Texture* texture)
{
    setMaterialCount(1);
    SetMaterial(material, 0);
    SetTexture(texture);
}

Material* CanvasRenderer::GetMaterial(int index) const
{
    if (index < 0 || static_cast<size_t>(index) >= m_materials.size()) return nullptr;
    return m_materials[static_cast<size_t>(index)].get();
}

void CanvasRenderer::setPopMaterialCount(int n) { m_popMaterials.resize(static_cast<size_t>(std::max(0, n))); }

void CanvasRenderer::SetPopMaterial(Material* material, int index)
{
    if (index < 0) return;
    if (static_cast<size_t>(index) >= m_popMaterials.size()) m_popMaterials.resize(static_cast<size_t>(index) + 1);
    m_popMaterials[static_cast<size_t>(index)] = Ref<Material>(material);
}

Material* CanvasRenderer::GetPopMaterial(int index) const
{
    if (index < 0 || static_cast<size_t>(index) >= m_popMaterials.size()) return nullptr;
    return m_popMaterials[static_cast<size_t>(index)].get();
}

void CanvasRenderer::SetTexture(Texture* texture) { m_texture = Ref<Texture>(texture); }

void CanvasRenderer::EnableRectClipping(const Rect& rect)
{
    m_hasClip = true;
    m_clipRect = rect;
}

// The old rectangle stays stored, so readers must test hasRectClipping before using clipRect.
void CanvasRenderer::DisableRectClipping() { m_hasClip = false; }

} // namespace engine
