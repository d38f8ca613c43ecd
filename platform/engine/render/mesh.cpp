/*
 * Holds mesh geometry as parallel per-vertex lists plus one index list per submesh, and builds the
 * shared cube, quad, plane and sphere. The vertex and triangle setters check their whole input
 * before storing it, so a refused call logs an error, returns false and leaves the mesh as it was.
 * Together they keep each index inside the vertex list, which RecalculateNormals relies on when it
 * reads vertices unchecked. Vertices must therefore be set before the triangles that use them.
 * PrimitiveMesh builds a shape on first request and afterwards returns the cached one.
 */
#include "platform/engine/render/mesh.h"

#include "platform/engine/core.h"
#include "platform/engine/log.h"

#include <array>
#include <cmath>
#include <map>

namespace engine {

Mesh::Mesh()
    : Object("")
{
}

// Each list is named here and again in CopyFrom and Clear; a new per-vertex list has to be added
// to all three, and to setVertices.
Mesh::Mesh(const Mesh& other)
    : Object(other), m_vertices(other.m_vertices), m_submeshes(other.m_submeshes), m_uv(other.m_uv), m_uv2(other.m_uv2),
      m_colors(other.m_colors), m_normals(other.m_normals), m_tangents(other.m_tangents), m_bounds(other.m_bounds)
{
}

Mesh* Mesh::Create()
{
    auto m = std::make_unique<Mesh>();
    Mesh* raw = m.get();
    EngineCore::get().Register(std::move(m));
    return raw;
}

Mesh* Mesh::Create(const Mesh& source)
{
    auto m = std::make_unique<Mesh>(source);
    Mesh* raw = m.get();
    EngineCore::get().Register(std::move(m));
    return raw;
}

void Mesh::refuse(const std::string& message) const
{
    Debug::LogError(message + (name().empty() ? std::string() : " (mesh '" + name() + "')"));
}

// Existing triangles must fit the new list: if one uses index 3, passing three vertices is
// refused. To shrink a mesh, call Clear or set smaller triangles first. With an unchanged count
// the other lists are kept as they are, so normals are not recomputed for moved vertices.
bool Mesh::setVertices(std::vector<Vector3> vertices)
{
    for (const auto& sub : m_submeshes)
        for (int i : sub)
            if (i >= static_cast<int>(vertices.size())) {
                refuse("Mesh.vertices: the triangles reference vertex " + std::to_string(i) + " but only " +
                       std::to_string(vertices.size()) + " vertices are given");
                return false;
            }
    // Compared before the move below, which replaces the old list and its size.
    const bool sameCount = vertices.size() == m_vertices.size();
    m_vertices = std::move(vertices);
    if (!sameCount) {
        // Per-vertex lists of another length no longer fit.
        m_uv.clear();
        m_uv2.clear();
        m_colors.clear();
        m_normals.clear();
        m_tangents.clear();
    }
    RecalculateBounds();
    return true;
}

std::vector<int> Mesh::triangles() const
{
    std::vector<int> all;
    for (const auto& sub : m_submeshes) all.insert(all.end(), sub.begin(), sub.end());
    return all;
}

// Other submeshes are dropped only after submesh 0 has accepted the list, so a refusal keeps them
// all.
bool Mesh::setTriangles(std::vector<int> triangles)
{
    if (!SetTriangles(std::vector<int>(triangles), 0)) return false;
    m_submeshes.resize(1);
    return true;
}

// The submesh must already exist, so raise the count with setSubMeshCount first. An empty list
// passes the checks and empties the submesh.
bool Mesh::SetTriangles(std::vector<int> triangles, int submesh, bool calculateBounds)
{
    if (submesh < 0 || submesh >= subMeshCount()) {
        refuse("Mesh.SetTriangles: submesh " + std::to_string(submesh) + " is out of range (the mesh has " +
               std::to_string(subMeshCount()) + ")");
        return false;
    }
    if (triangles.size() % 3 != 0) {
        refuse("Mesh.triangles: the number of indices (" + std::to_string(triangles.size()) + ") is not a multiple of 3");
        return false;
    }
    for (int i : triangles)
        if (i < 0 || i >= vertexCount()) {
            refuse("Mesh.triangles: index " + std::to_string(i) + " is outside the " + std::to_string(vertexCount()) +
                   " vertices");
            return false;
        }
    m_submeshes[static_cast<size_t>(submesh)] = std::move(triangles);
    // The bounds cover all vertices, not just those the triangles use.
    if (calculateBounds) RecalculateBounds();
    return true;
}

const std::vector<int>& Mesh::GetTriangles(int submesh) const
{
    // The result is a reference, so an out-of-range submesh needs an empty list that outlives the
    // call.
    static const std::vector<int> none;
    if (submesh < 0 || submesh >= subMeshCount()) return none;
    return m_submeshes[static_cast<size_t>(submesh)];
}

// Zero and negative counts become 1; the cast comes after std::max because a negative int would
// turn into a huge size_t. Shrinking drops the last lists, growing adds empty ones.
void Mesh::setSubMeshCount(int count) { m_submeshes.resize(static_cast<size_t>(std::max(1, count))); }

std::vector<Color32> Mesh::colors32() const
{
    std::vector<Color32> out;
    out.reserve(m_colors.size());
    for (const Color& c : m_colors) out.push_back(Color32::FromColor(c));
    return out;
}

bool Mesh::setColors32(const std::vector<Color32>& colors)
{
    std::vector<Color> c;
    c.reserve(colors.size());
    for (const Color32& v : colors) c.push_back(v.ToColor());
    return setColors(std::move(c));
}

void Mesh::RecalculateBounds()
{
    if (m_vertices.empty()) {
        m_bounds = Bounds{};
        return;
    }
    // Starting from a real vertex rather than zero keeps the origin out of the box: vertices at x
    // 2 and 5 give 2 to 5, not 0 to 5.
    Vector3 lo = m_vertices[0], hi = m_vertices[0];
    for (const Vector3& v : m_vertices) {
        lo = Vector3::Min(lo, v);
        hi = Vector3::Max(hi, v);
    }
    m_bounds = Bounds::FromMinMax(lo, hi);
}

// Adds each triangle's face vector to its three corners, then normalises the sums. The cross
// product is left unnormalised, and its length is twice the triangle's area, so larger triangles
// weigh more. Corners are matched by index, not position, so duplicated vertices keep separate
// normals and hard edges stay hard.
void Mesh::RecalculateNormals()
{
    std::vector<Vector3> n(m_vertices.size(), Vector3::zero());
    for (const auto& sub : m_submeshes)
        for (size_t t = 0; t + 2 < sub.size(); t += 3) {
            const Vector3 &a = m_vertices[static_cast<size_t>(sub[t])], &b = m_vertices[static_cast<size_t>(sub[t + 1])],
                          &c = m_vertices[static_cast<size_t>(sub[t + 2])];
            // Clockwise front faces in a left-handed space: (b - a) x (c - a) points out.
            const Vector3 face = Vector3::Cross(b - a, c - a);
            for (size_t k = 0; k < 3; ++k) n[static_cast<size_t>(sub[t + k])] += face;
        }
    for (Vector3& v : n) v = v.normalized();
    m_normals = std::move(n);
}

void Mesh::Clear(bool)
{
    m_vertices.clear();
    // One empty submesh is kept, so setTriangles can fill submesh 0 right after a Clear.
    m_submeshes.assign(1, {});
    m_uv.clear();
    m_uv2.clear();
    m_colors.clear();
    m_normals.clear();
    m_tangents.clear();
    m_bounds = Bounds{};
}

// Copies the geometry only; this mesh keeps its own name.
void Mesh::CopyFrom(const Mesh& from)
{
    if (&from == this) return;
    m_vertices = from.m_vertices;
    m_submeshes = from.m_submeshes;
    m_uv = from.m_uv;
    m_uv2 = from.m_uv2;
    m_colors = from.m_colors;
    m_normals = from.m_normals;
    m_tangents = from.m_tangents;
    m_bounds = from.m_bounds;
}

// ---------------- primitives ----------------

namespace {

void buildCube(Mesh& m)
{
    // Four vertices per face, faces +z, -z, +y, -y, +x, -x; each face wound clockwise seen from outside.
    struct Face {
        // u and v span the face along the texture's axes. The winding comes from them, so v x u
        // must equal the normal: for the -z face, (0,1,0) x (1,0,0) is (0,0,-1).
        Vector3 normal, u, v;
    };
    const Face faces[] = {
        {{0, 0, 1}, {-1, 0, 0}, {0, 1, 0}}, {{0, 0, -1}, {1, 0, 0}, {0, 1, 0}}, {{0, 1, 0}, {1, 0, 0}, {0, 0, 1}},
        {{0, -1, 0}, {1, 0, 0}, {0, 0, -1}}, {{1, 0, 0}, {0, 0, 1}, {0, 1, 0}}, {{-1, 0, 0}, {0, 0, -1}, {0, 1, 0}},
    };
    std::vector<Vector3> v, n;
    std::vector<Vector2> uv;
    std::vector<int> tri;
    for (const Face& f : faces) {
        const int base = static_cast<int>(v.size());
        const Vector3 c = f.normal * 0.5f;
        const Vector3 corners[4] = {c - f.u * 0.5f - f.v * 0.5f, c - f.u * 0.5f + f.v * 0.5f, c + f.u * 0.5f + f.v * 0.5f,
                                    c + f.u * 0.5f - f.v * 0.5f};
        const Vector2 uvs[4] = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
        for (int k = 0; k < 4; ++k) {
            v.push_back(corners[k]);
            n.push_back(f.normal);
            uv.push_back(uvs[k]);
        }
        // Splits the face into two triangles sharing the diagonal 0-2. The third face starts at
        // base 8 and adds 8, 9, 10, 10, 11, 8.
        for (int k : {0, 1, 2, 2, 3, 0}) tri.push_back(base + k);
    }
    // Vertices go first: a changed vertex count clears the normals and UVs, and triangles are
    // checked against the vertices present.
    m.setVertices(std::move(v));
    m.setNormals(std::move(n));
    m.setUv(std::move(uv));
    m.setTriangles(std::move(tri));
}

// A 1 by 1 square in the xy plane, wound to face -z like its normals.
void buildQuad(Mesh& m)
{
    m.setVertices({{-0.5f, -0.5f, 0}, {-0.5f, 0.5f, 0}, {0.5f, 0.5f, 0}, {0.5f, -0.5f, 0}});
    m.setNormals({{0, 0, -1}, {0, 0, -1}, {0, 0, -1}, {0, 0, -1}});
    m.setUv({{0, 0}, {0, 1}, {1, 1}, {1, 0}});
    m.setTriangles({0, 1, 2, 2, 3, 0});
}

// A 10 by 10 plane facing +y, made of 11 x 11 = 121 vertices and 200 triangles. Positions run from
// +5 down to -5 while the UVs run from 0 to 1.
void buildPlane(Mesh& m)
{
    std::vector<Vector3> v, n;
    std::vector<Vector2> uv;
    std::vector<int> tri;
    for (int z = 0; z <= 10; ++z)
        for (int x = 0; x <= 10; ++x) {
            v.push_back({5.0f - static_cast<float>(x), 0, 5.0f - static_cast<float>(z)});
            n.push_back({0, 1, 0});
            uv.push_back({static_cast<float>(x) / 10.0f, static_cast<float>(z) / 10.0f});
        }
    for (int z = 0; z < 10; ++z)
        for (int x = 0; x < 10; ++x) {
            // a and b are neighbours in one row, c and d the same columns in the next. The last
            // cell has a = 108 and d = 120, the final vertex.
            const int a = z * 11 + x, b = a + 1, c = a + 11, d = c + 1;
            for (int k : {a, c, d, d, b, a}) tri.push_back(k);
        }
    m.setVertices(std::move(v));
    m.setNormals(std::move(n));
    m.setUv(std::move(uv));
    m.setTriangles(std::move(tri));
}

// A sphere of radius 0.5, built in rows from the top pole (r = 0) to the bottom. Each row has 25
// vertices for 24 segments: the last repeats the first position, so the texture's u can end at 1
// where the first has 0.
void buildSphere(Mesh& m)
{
    constexpr int rings = 12, segments = 24;
    std::vector<Vector3> v, n;
    std::vector<Vector2> uv;
    std::vector<int> tri;
    for (int r = 0; r <= rings; ++r) {
        const float phi = Mathf::PI * static_cast<float>(r) / rings;
        for (int s = 0; s <= segments; ++s) {
            const float theta = 2.0f * Mathf::PI * static_cast<float>(s) / segments;
            // A unit vector, so it serves as the normal and, halved, as the position.
            const Vector3 dir{std::sin(phi) * std::cos(theta), std::cos(phi), std::sin(phi) * std::sin(theta)};
            v.push_back(dir * 0.5f);
            n.push_back(dir);
            uv.push_back({static_cast<float>(s) / segments, 1.0f - static_cast<float>(r) / rings});
        }
    }
    for (int r = 0; r < rings; ++r)
        for (int s = 0; s < segments; ++s) {
            // b lies directly below a; the first cell has a = 0 and b = 25, giving 0, 1, 26 and
            // 26, 25, 0. In the rows touching a pole, one of the two triangles collapses to no
            // area.
            const int a = r * (segments + 1) + s, b = a + segments + 1;
            for (int k : {a, a + 1, b + 1, b + 1, b, a}) tri.push_back(k);
        }
    m.setVertices(std::move(v));
    m.setNormals(std::move(n));
    m.setUv(std::move(uv));
    m.setTriangles(std::move(tri));
}

// Engine-owned: an engine reset destroys them and they are made again on next use.
std::map<int, Ref<Mesh>>& primitiveMeshes()
{
    static std::map<int, Ref<Mesh>> meshes;
    return meshes;
}

} // namespace

// Callers asking for the same type share one mesh, so editing the result changes it for all of
// them.
Mesh* PrimitiveMesh(PrimitiveType type)
{
    auto& cache = primitiveMeshes();
    // An entry can outlive its mesh, so the reference is tested as well; a null one falls through
    // to a rebuild.
    if (auto it = cache.find(static_cast<int>(type)); it != cache.end())
        if (Mesh* m = it->second.get()) return m;
    void (*build)(Mesh&) = nullptr;
    const char* name = "";
    switch (type) {
    case PrimitiveType::Cube: build = buildCube, name = "Cube"; break;
    case PrimitiveType::Quad: build = buildQuad, name = "Quad"; break;
    case PrimitiveType::Plane: build = buildPlane, name = "Plane"; break;
    case PrimitiveType::Sphere: build = buildSphere, name = "Sphere"; break;
    // Leaves before Mesh::Create, so an unsupported type registers no empty mesh.
    default: return nullptr;
    }
    Mesh* m = Mesh::Create();
    m->setName(name);
    build(*m);
    // Assigning through the index overwrites a stale entry, which emplace would leave in place.
    cache[static_cast<int>(type)] = Ref<Mesh>(m);
    return m;
}

} // namespace engine
