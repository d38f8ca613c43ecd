// Meshes, renderers, sorting and primitives under CS.Engine.
#include "platform/engine/render/mesh.h"
#include "platform/engine/render/primitives.h"
#include "platform/engine/render/renderer.h"
#include "platform/engine/render/sorting.h"
#include "platform/engine/resources/asset_types.h"
#include "platform/lua/bind_engine_internal.h"
#include "platform/lua/bind_render.h"

namespace lua::renderbind {

using namespace engine;
using enginebind::Int;

namespace {

// Binds the mesh data class together with primitive creation, which needs the enum registered
// first here.
void registerMesh()
{
    // The argument type of GameObject.CreatePrimitive at the end of this function.
    lua::Enum<PrimitiveType>("Engine.PrimitiveType", {{"Sphere", PrimitiveType::Sphere},
                                                      {"Capsule", PrimitiveType::Capsule},
                                                      {"Cylinder", PrimitiveType::Cylinder},
                                                      {"Cube", PrimitiveType::Cube},
                                                      {"Plane", PrimitiveType::Plane},
                                                      {"Quad", PrimitiveType::Quad}});
    // Scripts get new meshes through Mesh::Create, not a bound constructor. Most array setters
    // take their vector by value and move it on, so the list made for the call is not copied once
    // more on the way in; colors32 is passed by const reference instead. SetVertices, SetColors
    // and SetNormals end in the same engine setters as the properties of those names. The
    // vertexCount and isReadable properties have no setter.
    lua::Class<Mesh>("Engine.Mesh")
        .Base<Object>()
        .Factory([] { return Mesh::Create(); })
        .Property("vertices", &Mesh::vertices, [](Mesh& m, std::vector<Vector3> v) { m.setVertices(std::move(v)); })
        .Property("triangles", &Mesh::triangles, [](Mesh& m, std::vector<int> t) { m.setTriangles(std::move(t)); })
        .Property("uv", &Mesh::uv, [](Mesh& m, std::vector<Vector2> v) { m.setUv(std::move(v)); })
        .Property("uv2", &Mesh::uv2, [](Mesh& m, std::vector<Vector2> v) { m.setUv2(std::move(v)); })
        .Property("colors", &Mesh::colors, [](Mesh& m, std::vector<Color> v) { m.setColors(std::move(v)); })
        .Property("colors32", &Mesh::colors32, [](Mesh& m, const std::vector<Color32>& v) { m.setColors32(v); })
        .Property("normals", &Mesh::normals, [](Mesh& m, std::vector<Vector3> v) { m.setNormals(std::move(v)); })
        .Property("tangents", &Mesh::tangents, [](Mesh& m, std::vector<Vector4> v) { m.setTangents(std::move(v)); })
        .Property("bounds", [](Mesh& m) { return m.bounds(); }, &Mesh::setBounds)
        .Property("vertexCount", &Mesh::vertexCount)
        .Property("subMeshCount", &Mesh::subMeshCount, &Mesh::setSubMeshCount)
        .Property("isReadable", &Mesh::isReadable)
        .Method("SetTriangles", [](Mesh& m, std::vector<int> t, int sub) { m.SetTriangles(std::move(t), sub); })
        .Method("SetTriangles", [](Mesh& m, std::vector<int> t, int sub, bool bounds) { m.SetTriangles(std::move(t), sub, bounds); })
        .Method("GetTriangles", [](Mesh& m, int sub) { return m.GetTriangles(sub); })
        .Method("GetIndices", [](Mesh& m, int sub) { return m.GetIndices(sub); })
        .Method("SetVertices", [](Mesh& m, std::vector<Vector3> v) { m.setVertices(std::move(v)); })
        .Method("SetUVs", [](Mesh& m, int channel, std::vector<Vector2> v) {
            // Channel 0 goes to uv and channel 1 to uv2, the same setters the two properties use.
            // Any other number throws before the mesh is touched: channel 2 gives "Mesh.SetUVs:
            // channel 2 is not 0 or 1".
            if (channel == 0) m.setUv(std::move(v));
            else if (channel == 1) m.setUv2(std::move(v));
            else throw std::invalid_argument("Mesh.SetUVs: channel " + std::to_string(channel) + " is not 0 or 1");
        })
        .Method("SetColors", [](Mesh& m, std::vector<Color> v) { m.setColors(std::move(v)); })
        .Method("SetNormals", [](Mesh& m, std::vector<Vector3> v) { m.setNormals(std::move(v)); })
        .Method("RecalculateBounds", &Mesh::RecalculateBounds)
        .Method("RecalculateNormals", &Mesh::RecalculateNormals)
        .Method("Clear", [](Mesh& m) { m.Clear(); })
        .Method("Clear", [](Mesh& m, bool keep) { m.Clear(keep); })
        .Method("MarkDynamic", &Mesh::MarkDynamic)
        .Method("UploadMeshData", &Mesh::UploadMeshData);

    // Names no base, constructor or other member: this call only puts CreatePrimitive on
    // Engine.GameObject.
    lua::Class<GameObject>("Engine.GameObject").Static("CreatePrimitive", [](PrimitiveType t) { return CreatePrimitive(t); });
}

// Binds the common Renderer first, then the classes that name it as their base and add only their
// own members, and last the factories. A member placed on Renderer therefore reaches all the
// renderer kinds below.
void registerRenderers()
{
    // The values for Renderer.shadowCastingMode, in the Rendering sub-namespace and not directly
    // under Engine.
    lua::Enum<ShadowCastingMode>("Engine.Rendering.ShadowCastingMode", {{"Off", ShadowCastingMode::Off},
                                                                        {"On", ShadowCastingMode::On},
                                                                        {"TwoSided", ShadowCastingMode::TwoSided},
                                                                        {"ShadowsOnly", ShadowCastingMode::ShadowsOnly}});
    // The shared and non-shared material properties go to separate engine accessors, so one must
    // not be swapped for the other. GetSharedMaterials and GetMaterials are method spellings of
    // the two list properties. The sorting layer can be set by ID, a plain field, or by name,
    // which goes through a setter. Bounds, visibility and the two matrices can only be read here.
    lua::Class<Renderer>("Engine.Renderer")
        .Base<Behaviour>()
        .Property("sharedMaterial", &Renderer::sharedMaterial, &Renderer::setSharedMaterial)
        .Property("sharedMaterials", &Renderer::sharedMaterials, &Renderer::setSharedMaterials)
        .Property("material", &Renderer::material, &Renderer::setMaterial)
        .Property("materials", &Renderer::materials, &Renderer::setMaterials)
        .Property("bounds", &Renderer::bounds)
        .Property("localBounds", &Renderer::localBounds)
        .Property("isVisible", &Renderer::isVisible)
        .Field("sortingLayerID", &Renderer::sortingLayerID)
        .Field("sortingOrder", &Renderer::sortingOrder)
        .Property("sortingLayerName", &Renderer::sortingLayerName,
                  [](Renderer& r, const std::string& n) { r.setSortingLayerName(n); })
        .Field("lightmapIndex", &Renderer::lightmapIndex)
        .Field("lightmapScaleOffset", &Renderer::lightmapScaleOffset)
        .Field("realtimeLightmapIndex", &Renderer::realtimeLightmapIndex)
        .Field("shadowCastingMode", &Renderer::shadowCastingMode)
        .Field("receiveShadows", &Renderer::receiveShadows)
        .Property("localToWorldMatrix", &Renderer::localToWorldMatrix)
        .Property("worldToLocalMatrix", &Renderer::worldToLocalMatrix)
        .Method("GetPropertyBlock", [](Renderer& r, MaterialPropertyBlock& b) { r.GetPropertyBlock(b); })
        .Method("SetPropertyBlock", [](Renderer& r, std::optional<MaterialPropertyBlock> b) {
            // An empty optional becomes a null pointer, which is how a script passes no block.
            // Otherwise the pointer is to this lambda's own parameter, which ends with the call,
            // so the engine side must copy the block and not keep the pointer.
            r.SetPropertyBlock(b ? &*b : nullptr);
        })
        .Method("HasPropertyBlock", &Renderer::HasPropertyBlock)
        .Method("GetSharedMaterials", [](Renderer& r) { return r.sharedMaterials(); })
        .Method("GetMaterials", [](Renderer& r) { return r.materials(); });

    // A plain Component, not a Renderer, so it has none of the material or sorting members. As
    // with materials, sharedMesh and mesh have separate accessors.
    lua::Class<MeshFilter>("Engine.MeshFilter")
        .Base<Component>()
        .Property("sharedMesh", &MeshFilter::sharedMesh, &MeshFilter::setSharedMesh)
        .Property("mesh", &MeshFilter::mesh, &MeshFilter::setMesh);
    // Adds nothing to Renderer and has no mesh property; for this kind the mesh is set on the
    // MeshFilter.
    lua::Class<MeshRenderer>("Engine.MeshRenderer").Base<Renderer>();
    // Binds localBounds again because the Renderer entry has no setter; this one can be written.
    // BakeMesh fills a mesh that the caller supplies and returns nothing, so a script has to
    // create the target first.
    lua::Class<SkinnedMeshRenderer>("Engine.SkinnedMeshRenderer")
        .Base<Renderer>()
        .Property("sharedMesh", &SkinnedMeshRenderer::sharedMesh, &SkinnedMeshRenderer::setSharedMesh)
        .Property("rootBone", &SkinnedMeshRenderer::rootBone, &SkinnedMeshRenderer::setRootBone)
        .Property("bones", &SkinnedMeshRenderer::bones, &SkinnedMeshRenderer::setBones)
        .Property("localBounds", &SkinnedMeshRenderer::localBounds, &SkinnedMeshRenderer::setLocalBounds)
        .Field("updateWhenOffscreen", &SkinnedMeshRenderer::updateWhenOffscreen)
        .Method("BakeMesh", [](SkinnedMeshRenderer& r, Mesh& m) { r.BakeMesh(m); });
    // Only sprite goes through a setter; the colour and the two flips are plain fields.
    lua::Class<SpriteRenderer>("Engine.SpriteRenderer")
        .Base<Renderer>()
        .Property("sprite", &SpriteRenderer::sprite, &SpriteRenderer::setSprite)
        .Field("color", &SpriteRenderer::color)
        .Field("flipX", &SpriteRenderer::flipX)
        .Field("flipY", &SpriteRenderer::flipY);
    // SetVertexCount is a second name for the positionCount setter. SetWidth and SetColors are
    // written here and just store the two end fields: SetWidth(1, 0.5) leaves startWidth at 1 and
    // endWidth at 0.5, and widthMultiplier keeps its value.
    lua::Class<LineRenderer>("Engine.LineRenderer")
        .Base<Renderer>()
        .Property("positionCount", &LineRenderer::positionCount, &LineRenderer::setPositionCount)
        .Field("useWorldSpace", &LineRenderer::useWorldSpace)
        .Field("loop", &LineRenderer::loop)
        .Field("startWidth", &LineRenderer::startWidth)
        .Field("endWidth", &LineRenderer::endWidth)
        .Field("widthMultiplier", &LineRenderer::widthMultiplier)
        .Field("startColor", &LineRenderer::startColor)
        .Field("endColor", &LineRenderer::endColor)
        .Method("SetPosition", &LineRenderer::SetPosition)
        .Method("GetPosition", &LineRenderer::GetPosition)
        .Method("SetPositions", &LineRenderer::SetPositions)
        .Method("GetPositions", [](LineRenderer& l) { return l.GetPositions(); })
        .Method("SetVertexCount", &LineRenderer::setPositionCount)
        .Method("SetWidth", [](LineRenderer& l, float a, float b) { l.startWidth = a, l.endWidth = b; })
        .Method("SetColors", [](LineRenderer& l, const Color& a, const Color& b) { l.startColor = a, l.endColor = b; });

    // Only concrete components get a factory. Renderer is left out, so a new renderer kind needs
    // both its class above and a line here.
    RegisterComponentFactory<MeshFilter>();
    RegisterComponentFactory<MeshRenderer>();
    RegisterComponentFactory<SkinnedMeshRenderer>();
    RegisterComponentFactory<SpriteRenderer>();
    RegisterComponentFactory<LineRenderer>();
}

// Binds the layer table and the group component, whose sorting members match the ones on Renderer.
void registerSorting()
{
    // Layers are read-only to scripts. A layer has an id, a name and a value, and the static
    // functions go between them: name to id, id to name, and either one to the value. Renderers
    // and groups store the id, so code that has only the name can use NameToID or set
    // sortingLayerName.
    lua::Class<SortingLayer>("Engine.SortingLayer")
        .ReadOnlyField("id", &SortingLayer::id)
        .ReadOnlyField("name", &SortingLayer::name)
        .ReadOnlyField("value", &SortingLayer::value)
        .StaticProperty("layers", &SortingLayer::layers)
        .Static("NameToID", [](const std::string& n) { return SortingLayer::NameToID(n); })
        .Static("IDToName", &SortingLayer::IDToName)
        .Static("IsValid", &SortingLayer::IsValid)
        .Static("GetLayerValueFromID", &SortingLayer::GetLayerValueFromID)
        .Static("GetLayerValueFromName", [](const std::string& n) { return SortingLayer::GetLayerValueFromName(n); });
    // Carries the same three sorting members as Renderer, with the name again going through a
    // setter. GetGoverningGroup is static and takes the renderer to look up; on the C++ side it is
    // called GoverningGroup.
    lua::Class<SortingGroup>("Engine.Rendering.SortingGroup")
        .Base<Behaviour>()
        .Field("sortingLayerID", &SortingGroup::sortingLayerID)
        .Field("sortingOrder", &SortingGroup::sortingOrder)
        .Property("sortingLayerName", &SortingGroup::sortingLayerName,
                  [](SortingGroup& g, const std::string& n) { g.setSortingLayerName(n); })
        .Static("GetGoverningGroup", [](Renderer& r) { return SortingGroup::GoverningGroup(r); });
    // SortingGroup derives from Behaviour and not from Renderer, so it is registered here beside
    // its class.
    RegisterComponentFactory<SortingGroup>();
}

} // namespace

// The entry point for this group of bindings; the helpers above are local to the file and run only
// from here.
void RegisterScene()
{
    registerMesh();
    registerRenderers();
    registerSorting();
}

} // namespace lua::renderbind
