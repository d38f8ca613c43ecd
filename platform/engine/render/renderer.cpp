/*
 * Keeps the list of live renderers and turns each kind (mesh, skinned mesh, sprite, line) into
 * geometry and bounds for a camera to draw. Constructing a renderer adds it to a shared registry
 * and makes sure the pipeline is installed; destroying it takes it out again. Geometry() first
 * empties the caller's RenderGeometry, then either points it at a mesh or fills in generated
 * vertices, and returns false when nothing is to be drawn. World bounds come from localBounds()
 * placed by a matrix, so most subclasses need only supply the local box. Materials and meshes are
 * shared until a caller asks for its own copy, which then takes the shared one's place.
 */
#include "platform/engine/render/renderer.h"

#include "platform/engine/camera.h"
#include "platform/engine/gameobject.h"
#include "platform/engine/log.h"
#include "platform/engine/render/camera_pass.h"
#include "platform/engine/render/mesh.h"
#include "platform/engine/render/sorting.h"
#include "platform/engine/resources/asset_types.h"
#include "platform/engine/transform.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {
// The list is a function-local static, so it is built on first use and exists before the first
// renderer registers, whatever the initialisation order of other statics.
std::vector<Renderer*>& registry()
{
    static std::vector<Renderer*> all;
    return all;
}

// Makes the material only while the slot gives null, so repeated calls return the same object. The
// caller's static Ref is what holds it between calls.
Material* namedDefault(const char* name, const char* shaderName, Ref<Material>& slot)
{
    if (Material* m = slot.get()) return m;
    Material* m = Material::Create(Shader::Find(shaderName));
    m->setName(name);
    slot = Ref<Material>(m);
    return m;
}
} // namespace

// Transforms the centre as a point but the extents by the absolute values of the 3x3 part, which
// gives the smallest axis-aligned box around the turned one without visiting eight corners. A
// quarter turn about z (m01 = -1, m10 = 1) takes extents (2, 1, 0) to (1, 2, 0); without fabs the
// first would come out as -1.
Bounds TransformBounds(const Matrix4x4& m, const Bounds& local)
{
    const Vector3 c = m.MultiplyPoint3x4(local.center);
    const Vector3 e = local.extents;
    const Vector3 ext{std::fabs(m.m00) * e.x + std::fabs(m.m01) * e.y + std::fabs(m.m02) * e.z,
                      std::fabs(m.m10) * e.x + std::fabs(m.m11) * e.y + std::fabs(m.m12) * e.z,
                      std::fabs(m.m20) * e.x + std::fabs(m.m21) * e.y + std::fabs(m.m22) * e.z};
    return {c, ext};
}

Material* DefaultMaterial()
{
    static Ref<Material> slot;
    return namedDefault("Default-Material", "Standard", slot);
}

Material* DefaultSpriteMaterial()
{
    static Ref<Material> slot;
    return namedDefault("Sprites-Default", "Sprites/Default", slot);
}

// ---------------- Renderer ----------------

Renderer::Renderer()
{
    registry().push_back(this);
    RenderPipeline::EnsureInstalled();
}

// The member list is written by hand, so a new copyable field must be added here too. The
// visibility flags are left out and start as false in the copy.
Renderer::Renderer(const Renderer& other)
    : Behaviour(other), sortingLayerID(other.sortingLayerID), sortingOrder(other.sortingOrder),
      lightmapIndex(other.lightmapIndex), lightmapScaleOffset(other.lightmapScaleOffset),
      realtimeLightmapIndex(other.realtimeLightmapIndex), shadowCastingMode(other.shadowCastingMode),
      receiveShadows(other.receiveShadows), m_shared(other.m_shared)
{
    // A copy shares the materials and makes its own instances when asked; a property block is run-time
    // state of the original and is not copied.
    registry().push_back(this);
    RenderPipeline::EnsureInstalled();
}

// std::erase keeps the order of the remaining entries, so the registry stays in creation order. It
// searches the whole list, so the cost grows with the number of renderers.
Renderer::~Renderer() { std::erase(registry(), this); }

// Returns the live list itself, not a snapshot: creating or destroying a renderer while looping
// over it invalidates the iterators.
const std::vector<Renderer*>& Renderer::All() { return registry(); }

Material* Renderer::sharedMaterial() const { return SharedMaterialAt(0); }

Material* Renderer::SharedMaterialAt(int slot) const
{
    if (slot < 0 || slot >= static_cast<int>(m_shared.size())) return nullptr;
    return m_shared[static_cast<size_t>(slot)].get();
}

// Replaces slot 0 and leaves further slots alone. A null material still leaves one slot in place,
// so the slot count does not drop to zero.
void Renderer::setSharedMaterial(Material* material)
{
    if (m_shared.empty()) m_shared.resize(1);
    m_shared[0] = Ref<Material>(material);
}

std::vector<Material*> Renderer::sharedMaterials() const
{
    std::vector<Material*> out;
    out.reserve(m_shared.size());
    for (const auto& m : m_shared) out.push_back(m.get());
    return out;
}

void Renderer::setSharedMaterials(const std::vector<Material*>& materials)
{
    m_shared.clear();
    for (Material* m : materials) m_shared.emplace_back(m);
}

// Goes through materials(), so asking for the first material makes copies for all filled slots,
// not just slot 0. The empty check keeps front() from being called on an empty vector.
Material* Renderer::material()
{
    if (m_shared.empty()) return nullptr;
    return materials().front();
}

// A slot is copied when its shared material is not the instance recorded for it. With shared A and
// no instance, the first call makes A' and stores it in both lists; the next call finds them equal
// and returns A'. If B is assigned later, B differs from A' and is copied in turn. From then on
// sharedMaterial() returns the copy as well.
std::vector<Material*> Renderer::materials()
{
    m_instances.resize(m_shared.size());
    std::vector<Material*> out;
    out.reserve(m_shared.size());
    for (size_t i = 0; i < m_shared.size(); ++i) {
        Material* shared = m_shared[i].get();
        // Empty slots stay in the result as null, so an index there matches the slot index.
        if (!shared) {
            out.push_back(nullptr);
            continue;
        }
        // The slot already holds this renderer's copy: no new one.
        if (m_instances[i].get() != shared) {
            Material* copy = Material::Create(*shared);
            copy->setName(shared->name() + " (Instance)");
            m_instances[i] = Ref<Material>(copy);
            m_shared[i] = Ref<Material>(copy);
        }
        out.push_back(m_shared[i].get());
    }
    return out;
}

void Renderer::GetPropertyBlock(MaterialPropertyBlock& out) const
{
    // Clearing matters when the caller reuses one block for several renderers: values from the
    // previous one would otherwise remain.
    if (m_block) out = *m_block;
    else out.Clear();
}

void Renderer::SetPropertyBlock(const MaterialPropertyBlock* block)
{
    if (!block || block->isEmpty()) {
        m_block.reset();
        return;
    }
    // Assigning into the existing block keeps its address, so a pointer from propertyBlock()
    // survives an update but not a removal.
    if (m_block) *m_block = *block;
    else m_block = std::make_unique<MaterialPropertyBlock>(*block);
}

Bounds Renderer::localBounds() const { return {}; }

// localBounds() is virtual, so this places the subclass's box, not the default one above.
Bounds Renderer::bounds() const { return TransformBounds(localToWorldMatrix(), localBounds()); }

std::string Renderer::sortingLayerName() const { return SortingLayer::IDToName(sortingLayerID); }
void Renderer::setSortingLayerName(std::string_view name) { sortingLayerID = SortingLayer::NameToID(name); }

Matrix4x4 Renderer::localToWorldMatrix() const
{
    const Transform* t = transform();
    return t ? t->localToWorldMatrix() : Matrix4x4::identity();
}

Matrix4x4 Renderer::worldToLocalMatrix() const
{
    const Transform* t = transform();
    return t ? t->worldToLocalMatrix() : Matrix4x4::identity();
}

// ---------------- MeshFilter / MeshRenderer ----------------

MeshFilter::MeshFilter(const MeshFilter& other)
    : Component(other), m_mesh(other.m_mesh)
{
}

void MeshFilter::setSharedMesh(Mesh* mesh) { m_mesh = Ref<Mesh>(mesh); }

// Works like Renderer::materials(): the copy replaces the shared mesh, and a mesh assigned later
// no longer matches m_instance and is copied on the next call. A cloned filter takes over m_mesh
// but not m_instance, so it makes a copy of its own.
Mesh* MeshFilter::mesh()
{
    Mesh* shared = m_mesh.get();
    if (!shared) return nullptr;
    if (m_instance.get() == shared) return shared;
    Mesh* copy = Mesh::Create(*shared);
    copy->setName(shared->name() + " Instance");
    m_instance = Ref<Mesh>(copy);
    m_mesh = Ref<Mesh>(copy);
    return copy;
}

// The first filter in component order whose control block still has an object decides the result.
// If that filter has no mesh the answer is null, and later filters are not tried. The list is
// walked on each call, so a changed filter takes effect at once.
const Mesh* MeshRenderer::drawnMesh() const
{
    const GameObject* go = gameObject();
    if (!go) return nullptr;
    for (const auto& c : go->components())
        if (auto* f = dynamic_cast<const MeshFilter*>(c.get()); f && f->control()->object) return f->sharedMesh();
    return nullptr;
}

Bounds MeshRenderer::localBounds() const
{
    const Mesh* m = drawnMesh();
    return m ? m->bounds() : Bounds{};
}

// Hands over a pointer to the mesh, not a copy, so the mesh must outlive the use of `out`. A mesh
// without vertices counts as nothing to draw.
bool MeshRenderer::Geometry(const Camera&, RenderGeometry& out) const
{
    out.Clear();
    out.mesh = drawnMesh();
    return out.mesh && out.mesh->vertexCount() > 0;
}

// ---------------- SkinnedMeshRenderer ----------------

SkinnedMeshRenderer::SkinnedMeshRenderer(const SkinnedMeshRenderer& other)
    : Renderer(other), updateWhenOffscreen(other.updateWhenOffscreen), m_mesh(other.m_mesh), m_rootBone(other.m_rootBone),
      m_bones(other.m_bones), m_localBounds(other.m_localBounds)
{
}

void SkinnedMeshRenderer::setSharedMesh(Mesh* mesh) { m_mesh = Ref<Mesh>(mesh); }
void SkinnedMeshRenderer::setRootBone(Transform* bone) { m_rootBone = Ref<Transform>(bone); }

// Null bones are kept, so positions in the result match those given to setBones().
std::vector<Transform*> SkinnedMeshRenderer::bones() const
{
    std::vector<Transform*> out;
    for (const auto& b : m_bones) out.push_back(b.get());
    return out;
}

void SkinnedMeshRenderer::setBones(const std::vector<Transform*>& bones)
{
    m_bones.clear();
    for (Transform* t : bones) m_bones.emplace_back(t);
}

// A box set by hand wins over the mesh's own, and goes on doing so after the mesh is changed.
Bounds SkinnedMeshRenderer::localBounds() const
{
    if (m_localBounds) return *m_localBounds;
    const Mesh* m = m_mesh.get();
    return m ? m->bounds() : Bounds{};
}

// The root bone's matrix replaces the renderer's own, it is not combined with it.
Bounds SkinnedMeshRenderer::bounds() const
{
    const Transform* root = m_rootBone.get();
    const Matrix4x4 placement = root ? root->localToWorldMatrix() : localToWorldMatrix();
    return TransformBounds(placement, localBounds());
}

void SkinnedMeshRenderer::BakeMesh(Mesh& mesh) const
{
    if (const Mesh* m = m_mesh.get()) mesh.CopyFrom(*m);
    else mesh.Clear();
}

bool SkinnedMeshRenderer::Geometry(const Camera&, RenderGeometry& out) const
{
    out.Clear();
    out.mesh = m_mesh.get();
    return out.mesh && out.mesh->vertexCount() > 0;
}

// ---------------- SpriteRenderer ----------------

namespace {
constexpr float kPixelsPerUnit = 100.0f;
}

SpriteRenderer::SpriteRenderer() { setSharedMaterial(DefaultSpriteMaterial()); }

// The materials come from the base copy, so the default sprite material is not assigned here as it
// is in the default constructor.
SpriteRenderer::SpriteRenderer(const SpriteRenderer& other)
    : Renderer(other), color(other.color), flipX(other.flipX), flipY(other.flipY), m_sprite(other.m_sprite)
{
}

void SpriteRenderer::setSprite(Sprite* sprite) { m_sprite = Ref<Sprite>(sprite); }

// The pivot is a fraction of the rectangle and sits at the local origin. A 200 x 100 pixel sprite
// with pivot (0, 0) is 2 x 1 units with its centre at (1, 0.5); flipX moves that centre to (-1,
// 0.5), mirroring the box about the pivot.
Bounds SpriteRenderer::localBounds() const
{
    const Sprite* s = m_sprite.get();
    if (!s) return {};
    const Rect r = s->rect();
    const Vector2 size{r.width / kPixelsPerUnit, r.height / kPixelsPerUnit};
    const Vector2 pivot = s->pivot();
    Vector2 centre{(0.5f - pivot.x) * size.x, (0.5f - pivot.y) * size.y};
    if (flipX) centre.x = -centre.x;
    if (flipY) centre.y = -centre.y;
    return {{centre.x, centre.y, 0}, {size.x * 0.5f, size.y * 0.5f, 0}};
}

bool SpriteRenderer::Geometry(const Camera&, RenderGeometry& out) const
{
    out.Clear();
    const Sprite* s = m_sprite.get();
    if (!s) return false;
    const Texture2D* tex = s->texture();
    const Rect r = s->rect();
    const Bounds b = localBounds();
    const Vector3 lo = b.min(), hi = b.max();
    out.positions = {{lo.x, lo.y, 0}, {lo.x, hi.y, 0}, {hi.x, hi.y, 0}, {hi.x, lo.y, 0}};
    // Without a texture the size counts as 1, which avoids dividing by zero.
    const float tw = tex ? static_cast<float>(tex->width()) : 1.0f, th = tex ? static_cast<float>(tex->height()) : 1.0f;
    float u0 = r.x / tw, u1 = (r.x + r.width) / tw, v0 = r.y / th, v1 = (r.y + r.height) / th;
    // The positions come from a box that is already mirrored, so swapping the UV ends is what
    // turns the picture round inside it. Both steps are needed for a flip about the pivot.
    if (flipX) std::swap(u0, u1);
    if (flipY) std::swap(v0, v1);
    out.uvs = {{u0, v0}, {u0, v1}, {u1, v1}, {u1, v0}};
    out.colors.assign(4, color);
    // The corners run lower left, upper left, upper right, lower right, matching the order of the
    // UVs; the two triangles share the diagonal from corner 0 to corner 2.
    out.indices = {0, 1, 2, 2, 3, 0};
    out.texture = tex;
    return true;
}

// ---------------- LineRenderer ----------------

LineRenderer::LineRenderer() { m_points = {{0, 0, 0}, {0, 0, 1}}; }

void LineRenderer::setPositionCount(int count)
{
    constexpr int kMaxPoints = 1 << 20;
    // The count is cut before the resize, so a huge value cannot ask for a huge allocation.
    // Negative counts become 0 below.
    if (count > kMaxPoints) {
        Debug::LogError("LineRenderer.positionCount: " + std::to_string(count) + " is more than " + std::to_string(kMaxPoints) + " points");
        count = kMaxPoints;
    }
    m_points.resize(static_cast<size_t>(std::max(0, count)));
}

void LineRenderer::SetPosition(int index, const Vector3& position)
{
    if (index < 0 || index >= positionCount()) {
        Debug::LogError("LineRenderer.SetPosition: index " + std::to_string(index) + " is out of range (" +
                        std::to_string(positionCount()) + " points)");
        return;
    }
    m_points[static_cast<size_t>(index)] = position;
}

Vector3 LineRenderer::GetPosition(int index) const
{
    if (index < 0 || index >= positionCount()) {
        Debug::LogError("LineRenderer.GetPosition: index " + std::to_string(index) + " is out of range (" +
                        std::to_string(positionCount()) + " points)");
        return {};
    }
    return m_points[static_cast<size_t>(index)];
}

void LineRenderer::SetPositions(const std::vector<Vector3>& positions) { m_points = positions; }

Bounds LineRenderer::localBounds() const
{
    if (m_points.empty()) return {};
    Vector3 lo = m_points[0], hi = m_points[0];
    for (const Vector3& p : m_points) {
        lo = Vector3::Min(lo, p);
        hi = Vector3::Max(hi, p);
    }
    Bounds b = Bounds::FromMinMax(lo, hi);
    // The width between the ends is interpolated, so the larger of the two absolute widths covers
    // the whole strip.
    b.Expand(std::max(std::fabs(startWidth), std::fabs(endWidth)) * std::fabs(widthMultiplier));
    return b;
}

Bounds LineRenderer::bounds() const
{
    const Bounds local = localBounds();
    return useWorldSpace ? local : TransformBounds(localToWorldMatrix(), local);
}

// Builds a separate quad for each segment, turned towards the camera, so the result depends on the
// camera and must be made anew for each one. Neighbouring quads share no vertices and bends are
// not joined.
bool LineRenderer::Geometry(const Camera& camera, RenderGeometry& out) const
{
    out.Clear();
    const size_t n = m_points.size();
    if (n < 2) return false;
    const Matrix4x4 toWorld = useWorldSpace ? Matrix4x4::identity() : localToWorldMatrix();
    const Vector3 eye = camera.transform() ? camera.transform()->position() : Vector3{};
    // A loop adds one segment from the last point back to the first: 4 points give 3 segments open
    // and 4 looped. The modulo below wraps the index for that closing segment.
    const size_t segments = loop ? n : n - 1;
    for (size_t s = 0; s < segments; ++s) {
        const Vector3 a = toWorld.MultiplyPoint3x4(m_points[s]);
        const Vector3 b = toWorld.MultiplyPoint3x4(m_points[(s + 1) % n]);
        // Width and colour run by segment count, not by length. With 3 segments the steps are 0,
        // 1/3, 2/3 and 1, however far apart the points lie. In a loop, t = 1 lands on the first
        // point, where the end values meet the start values.
        const float ta = static_cast<float>(s) / static_cast<float>(segments);
        const float tb = static_cast<float>(s + 1) / static_cast<float>(segments);
        const float wa = Mathf::Lerp(startWidth, endWidth, ta) * widthMultiplier * 0.5f;
        const float wb = Mathf::Lerp(startWidth, endWidth, tb) * widthMultiplier * 0.5f;
        // Sideways across the segment, facing the camera.
        Vector3 side = Vector3::Cross(b - a, eye - (a + b) * 0.5f).normalized();
        // The cross product vanishes when the segment points straight at the camera, so the
        // world's up direction stands in. If the segment is vertical too, or both ends coincide,
        // this is zero as well and the quad has no area.
        if (side == Vector3::zero()) side = Vector3::Cross(b - a, Vector3::up()).normalized();
        // Taken before the four corners are added, so the indices refer to this quad: the third
        // segment has base 8 and gets 8, 9, 10, 10, 11, 8.
        const int base = static_cast<int>(out.positions.size());
        out.positions.push_back(a - side * wa);
        out.positions.push_back(a + side * wa);
        out.positions.push_back(b + side * wb);
        out.positions.push_back(b - side * wb);
        const Color ca = Color::Lerp(startColor, endColor, ta), cb = Color::Lerp(startColor, endColor, tb);
        out.colors.insert(out.colors.end(), {ca, ca, cb, cb});
        out.uvs.insert(out.uvs.end(), {{ta, 0}, {ta, 1}, {tb, 1}, {tb, 0}});
        for (int k : {0, 1, 2, 2, 3, 0}) out.indices.push_back(base + k);
    }
    // Set even when useWorldSpace is false, because toWorld has already been applied to the
    // points; applying the object's matrix again would move the line twice.
    out.worldSpace = true;
    return true;
}

} // namespace engine
