#pragma once
// UI vertices and the vertex builder graphics fill their meshes with.
//
// A quad added as four vertices a, b, c, d gets the triangles (a, b, c) and (c, d, a). The triangle stream
// lists each triangle's three vertices in index order, so vertices shared by triangles appear once per
// triangle; writing a stream back makes one vertex per stream entry.
#include "platform/engine/math/math.h"

#include <array>
#include <vector>

namespace engine {

struct UIVertex {
    Vector3 position;
    Vector3 normal{0.0f, 0.0f, -1.0f};
    Vector4 tangent{1.0f, 0.0f, 0.0f, -1.0f};
    Color32 color{255, 255, 255, 255};
    Vector4 uv0, uv1, uv2, uv3;

    // White, facing the viewer, at the origin.
    static UIVertex simpleVert() { return {}; }
};

class VertexHelper {
public:
    VertexHelper() = default;
    // Starts from a mesh's vertices and indices.
    VertexHelper(std::vector<UIVertex> vertices, std::vector<int> indices);

    // Empties the lists, keeping their storage.
    void Clear();
    int currentVertCount() const { return static_cast<int>(m_vertices.size()); }
    int currentIndexCount() const { return static_cast<int>(m_indices.size()); }

    // Reads and writes vertex i (outside the list: std::out_of_range).
    void PopulateUIVertex(UIVertex& vertex, int i) const;
    void SetUIVertex(const UIVertex& vertex, int i);

    void AddVert(const Vector3& position, Color32 color, const Vector4& uv0, const Vector4& uv1, const Vector3& normal,
                 const Vector4& tangent);
    void AddVert(const Vector3& position, Color32 color, const Vector4& uv0, const Vector4& uv1 = {});
    void AddVert(const Vector3& position, Color32 color, const Vector2& uv0);
    void AddVert(const Vector3& position, Color32 color, const Vector2& uv0, const Vector2& uv1);
    void AddVert(const UIVertex& vertex) { m_vertices.push_back(vertex); }
    void AddTriangle(int idx0, int idx1, int idx2);
    // Four vertices a, b, c, d and the triangles (a, b, c), (c, d, a).
    void AddUIVertexQuad(const std::array<UIVertex, 4>& quad);
    // Vertices and indices appended as they are (indices relative to the first added vertex).
    void AddUIVertexStream(const std::vector<UIVertex>& vertices, const std::vector<int>& indices);
    // One triangle per three entries.
    void AddUIVertexTriangleStream(const std::vector<UIVertex>& vertices);
    // Every triangle's vertices in index order.
    void GetUIVertexStream(std::vector<UIVertex>& stream) const;

    const std::vector<UIVertex>& vertices() const { return m_vertices; }
    const std::vector<int>& indices() const { return m_indices; }
    std::vector<UIVertex>& vertexData() { return m_vertices; }

private:
    std::vector<UIVertex> m_vertices;
    std::vector<int> m_indices;
};

} // namespace engine
