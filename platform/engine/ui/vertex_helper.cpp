/*
 * Collects the vertices and triangle indices of a mesh in two parallel-growing lists. The methods
 * that add whole shapes note the vertex count first and offset their indices by it, so shapes can
 * be appended one after another. Indices are not checked when added; they are checked when the
 * triangles are read out as a stream.
 */
#include "platform/engine/ui/vertex_helper.h"

#include <stdexcept>
#include <string>

namespace engine {

// Takes both lists by value and moves them in, so a caller that passes temporaries or moved lists
// avoids a copy.
VertexHelper::VertexHelper(std::vector<UIVertex> vertices, std::vector<int> indices)
    : m_vertices(std::move(vertices)), m_indices(std::move(indices))
{
}

void VertexHelper::Clear()
{
    m_vertices.clear();
    m_indices.clear();
}

void VertexHelper::PopulateUIVertex(UIVertex& vertex, int i) const
{
    // Checked before the write, so on a throw the caller's vertex is unchanged.
    if (i < 0 || i >= currentVertCount()) throw std::out_of_range("vertex " + std::to_string(i) + " is outside the mesh");
    vertex = m_vertices[static_cast<size_t>(i)];
}

void VertexHelper::SetUIVertex(const UIVertex& vertex, int i)
{
    if (i < 0 || i >= currentVertCount()) throw std::out_of_range("vertex " + std::to_string(i) + " is outside the mesh");
    m_vertices[static_cast<size_t>(i)] = vertex;
}

void VertexHelper::AddVert(const Vector3& position, Color32 color, const Vector4& uv0, const Vector4& uv1, const Vector3& normal,
                           const Vector4& tangent)
{
    UIVertex v;
    v.position = position;
    v.color = color;
    v.uv0 = uv0;
    v.uv1 = uv1;
    v.normal = normal;
    v.tangent = tangent;
    m_vertices.push_back(v);
}

// Normal and tangent keep the defaults of UIVertex, (0, 0, -1) and (1, 0, 0, -1).
void VertexHelper::AddVert(const Vector3& position, Color32 color, const Vector4& uv0, const Vector4& uv1)
{
    UIVertex v;
    v.position = position;
    v.color = color;
    v.uv0 = uv0;
    v.uv1 = uv1;
    m_vertices.push_back(v);
}

void VertexHelper::AddVert(const Vector3& position, Color32 color, const Vector2& uv0)
{
    AddVert(position, color, Vector4{uv0.x, uv0.y, 0, 0});
}

void VertexHelper::AddVert(const Vector3& position, Color32 color, const Vector2& uv0, const Vector2& uv1)
{
    AddVert(position, color, Vector4{uv0.x, uv0.y, 0, 0}, Vector4{uv1.x, uv1.y, 0, 0});
}

// The indices are absolute positions in the vertex list, not relative to the vertices added last.
void VertexHelper::AddTriangle(int idx0, int idx1, int idx2)
{
    m_indices.push_back(idx0);
    m_indices.push_back(idx1);
    m_indices.push_back(idx2);
}

void VertexHelper::AddUIVertexQuad(const std::array<UIVertex, 4>& quad)
{
    // Must be read before the vertices go in. With 8 vertices present, the quad gets the triangles
    // (8, 9, 10) and (10, 11, 8).
    const int start = currentVertCount();
    for (const UIVertex& v : quad) m_vertices.push_back(v);
    AddTriangle(start, start + 1, start + 2);
    AddTriangle(start + 2, start + 3, start);
}

void VertexHelper::AddUIVertexStream(const std::vector<UIVertex>& vertices, const std::vector<int>& indices)
{
    const int start = currentVertCount();
    m_vertices.insert(m_vertices.end(), vertices.begin(), vertices.end());
    // Shifts each index past the vertices already there: with 4 present, 0, 1, 2 become 4, 5, 6.
    for (int i : indices) m_indices.push_back(start + i);
}

void VertexHelper::AddUIVertexTriangleStream(const std::vector<UIVertex>& vertices)
{
    const int start = currentVertCount();
    m_vertices.insert(m_vertices.end(), vertices.begin(), vertices.end());
    // Integer division drops an incomplete triangle. Seven entries give two triangles, and the
    // seventh vertex is stored without an index.
    const int triangles = static_cast<int>(vertices.size()) / 3;
    for (int t = 0; t < triangles; ++t) AddTriangle(start + 3 * t, start + 3 * t + 1, start + 3 * t + 2);
}

void VertexHelper::GetUIVertexStream(std::vector<UIVertex>& stream) const
{
    // Replaces the caller's contents, while AddUIVertexTriangleStream appends. To write an edited
    // stream back, call Clear first; a quad then returns as 6 vertices instead of 4.
    stream.clear();
    stream.reserve(m_indices.size());
    // Indices outside the vertex list are skipped, so the stream can be shorter than the index
    // list.
    for (int i : m_indices)
        if (i >= 0 && i < currentVertCount()) stream.push_back(m_vertices[static_cast<size_t>(i)]);
}

} // namespace engine
