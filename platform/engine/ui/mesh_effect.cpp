/*
 * Rewrites a graphic's vertices after its mesh is built. Property changes and enabling or
 * disabling call Dirty, which asks the graphic to rebuild, and the rebuild hands the mesh to
 * ModifyMesh. Shadow and Outline expand the mesh into a triangle stream in a shared buffer, add
 * offset copies and put the stream back, while PositionAsUV1 edits the vertices in place.
 */
#include "platform/engine/ui/mesh_effect.h"

#include "platform/engine/gameobject.h"

namespace engine::ui {

Graphic* BaseMeshEffect::graphic() const { return gameObject() ? gameObject()->GetComponent<Graphic>() : nullptr; }

void BaseMeshEffect::Dirty()
{
    if (Graphic* g = graphic()) g->SetVerticesDirty();
}

void Shadow::setEffectColor(const Color& c)
{
    m_effectColor = c;
    Dirty();
}

void Shadow::setEffectDistance(Vector2 d)
{
    d.x = Mathf::Clamp(d.x, -kMaxEffectDistance, kMaxEffectDistance);
    d.y = Mathf::Clamp(d.y, -kMaxEffectDistance, kMaxEffectDistance);
    // Compared after clamping, so asking for 700 when 600 is already stored causes no rebuild.
    if (d.x == m_effectDistance.x && d.y == m_effectDistance.y) return;
    m_effectDistance = d;
    Dirty();
}

void Shadow::setUseGraphicAlpha(bool v)
{
    m_useGraphicAlpha = v;
    Dirty();
}

void Shadow::ApplyShadow(std::vector<UIVertex>& verts, Color32 color, int start, int end, float x, float y) const
{
    verts.reserve(verts.size() + static_cast<size_t>(end - start));
    for (int i = start; i < end; ++i) {
        UIVertex v = verts[static_cast<size_t>(i)];
        // The untouched copy goes to the end so that it is drawn after, and therefore over, its
        // shadow.
        verts.push_back(v);
        v.position.x += x;
        v.position.y += y;
        Color32 c = color;
        // Entry i still holds the source colour here, as it is overwritten only below. Alphas 128
        // and 128 give 16384 / 255 = 64.
        if (m_useGraphicAlpha) c.a = static_cast<uint8_t>((c.a * verts[static_cast<size_t>(i)].color.a) / 255);
        v.color = c;
        verts[static_cast<size_t>(i)] = v;
    }
}

namespace {
std::vector<UIVertex>& scratch()
{
    // Keeps its capacity between calls. Both ModifyMesh methods use it, so its contents must not
    // be held across another effect's run.
    static std::vector<UIVertex> s;
    return s;
}
} // namespace

void Shadow::ModifyMesh(VertexHelper& vh)
{
    if (!IsActive()) return;
    auto& stream = scratch();
    vh.GetUIVertexStream(stream);
    ApplyShadow(stream, Color32::FromColor(m_effectColor), 0, static_cast<int>(stream.size()), m_effectDistance.x, m_effectDistance.y);
    vh.Clear();
    vh.AddUIVertexTriangleStream(stream);
}

void Outline::ModifyMesh(VertexHelper& vh)
{
    if (!IsActive()) return;
    auto& stream = scratch();
    vh.GetUIVertexStream(stream);
    const Color32 c = Color32::FromColor(m_effectColor);
    const float x = m_effectDistance.x, y = m_effectDistance.y;
    stream.reserve(stream.size() * 5);
    int start = 0, end = static_cast<int>(stream.size());
    const float offsets[4][2] = {{x, y}, {x, -y}, {-x, y}, {-x, -y}};
    for (const auto& o : offsets) {
        ApplyShadow(stream, c, start, static_cast<int>(stream.size()), o[0], o[1]);
        // Moves on to the originals the last pass appended. With 6 entries the passes shadow
        // [0,6), [6,12), [12,18) and [18,24), leaving the originals in [24,30), on top of all four
        // copies.
        start = end;
        end = static_cast<int>(stream.size());
    }
    vh.Clear();
    vh.AddUIVertexTriangleStream(stream);
}

void PositionAsUV1::ModifyMesh(VertexHelper& vh)
{
    UIVertex v;
    for (int i = 0; i < vh.currentVertCount(); ++i) {
        vh.PopulateUIVertex(v, i);
        v.uv1 = Vector4{v.position.x, v.position.y, 0, 0};
        vh.SetUIVertex(v, i);
    }
}

} // namespace engine::ui
