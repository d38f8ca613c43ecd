#pragma once
// Meshes: vertices with optional per-vertex uv, uv2, colours, normals and tangents, and one index list
// per submesh. Every change is checked: triangles must reference existing vertices and per-vertex lists
// must match the vertex count (a refused change logs an error and leaves the mesh as it was). The bounds
// follow the vertices.
#include "platform/engine/math/math.h"
#include "platform/engine/object.h"

#include <span>
#include <string>
#include <vector>

namespace engine {

class Mesh : public Object {
public:
    Mesh();
    // A copy with every list; named as the source.
    Mesh(const Mesh& other);
    // An engine-owned mesh (destroyed with Object::Destroy or with the engine).
    static Mesh* Create();
    static Mesh* Create(const Mesh& source);

    const std::vector<Vector3>& vertices() const { return m_vertices; }
    // Refused when the triangles reference a vertex beyond the new count.
    bool setVertices(std::vector<Vector3> vertices);
    int vertexCount() const { return static_cast<int>(m_vertices.size()); }

    // Every submesh's indices, in submesh order.
    std::vector<int> triangles() const;
    // Makes the mesh one submesh of these triangles. Refused when the count is not a multiple of 3 or an
    // index is outside 0 .. vertexCount - 1.
    bool setTriangles(std::vector<int> triangles);
    bool SetTriangles(std::vector<int> triangles, int submesh, bool calculateBounds = true);
    const std::vector<int>& GetTriangles(int submesh) const;
    std::vector<int> GetIndices(int submesh) const { return GetTriangles(submesh); }
    int subMeshCount() const { return static_cast<int>(m_submeshes.size()); }
    // Adds empty submeshes or drops the last ones (at least 1).
    void setSubMeshCount(int count);

    // Per-vertex lists: empty, or one entry per vertex.
    const std::vector<Vector2>& uv() const { return m_uv; }
    bool setUv(std::vector<Vector2> uv) { return setPerVertex(m_uv, std::move(uv), "uv"); }
    const std::vector<Vector2>& uv2() const { return m_uv2; }
    bool setUv2(std::vector<Vector2> uv) { return setPerVertex(m_uv2, std::move(uv), "uv2"); }
    const std::vector<Color>& colors() const { return m_colors; }
    bool setColors(std::vector<Color> colors) { return setPerVertex(m_colors, std::move(colors), "colors"); }
    std::vector<Color32> colors32() const;
    bool setColors32(const std::vector<Color32>& colors);
    const std::vector<Vector3>& normals() const { return m_normals; }
    bool setNormals(std::vector<Vector3> normals) { return setPerVertex(m_normals, std::move(normals), "normals"); }
    const std::vector<Vector4>& tangents() const { return m_tangents; }
    bool setTangents(std::vector<Vector4> tangents) { return setPerVertex(m_tangents, std::move(tangents), "tangents"); }

    // The box around every vertex (centre and extents zero for an empty mesh).
    const Bounds& bounds() const { return m_bounds; }
    void setBounds(const Bounds& b) { m_bounds = b; }
    void RecalculateBounds();
    // Area-weighted face normals averaged per vertex (front faces wind clockwise).
    void RecalculateNormals();
    // Drops every list; the submesh count goes back to 1.
    void Clear(bool keepVertexLayout = true);
    bool isReadable() const { return true; }
    void MarkDynamic() {}
    void UploadMeshData(bool) {}

    // Copies the lists of `from` (used by skinned renderers' bake).
    void CopyFrom(const Mesh& from);

private:
    template <class T>
    bool setPerVertex(std::vector<T>& slot, std::vector<T> values, const char* what)
    {
        if (!values.empty() && values.size() != m_vertices.size()) {
            refuse(std::string("Mesh.") + what + " needs one entry per vertex (" + std::to_string(m_vertices.size()) +
                   "), not " + std::to_string(values.size()));
            return false;
        }
        slot = std::move(values);
        return true;
    }
    void refuse(const std::string& message) const;

    std::vector<Vector3> m_vertices;
    std::vector<std::vector<int>> m_submeshes{1};
    std::vector<Vector2> m_uv, m_uv2;
    std::vector<Color> m_colors;
    std::vector<Vector3> m_normals;
    std::vector<Vector4> m_tangents;
    Bounds m_bounds;
};

enum class PrimitiveType : int { Sphere = 0, Capsule = 1, Cylinder = 2, Cube = 3, Plane = 4, Quad = 5 };

// The engine's shared mesh of a primitive (made once per engine run; Capsule and Cylinder are not
// available and give null). Cube: unit cube centred on the origin, 24 vertices; Quad: 1 x 1 in the XY
// plane facing -z; Plane: 10 x 10 in the XZ plane facing +y (11 x 11 vertices); Sphere: radius 0.5.
Mesh* PrimitiveMesh(PrimitiveType type);

} // namespace engine
