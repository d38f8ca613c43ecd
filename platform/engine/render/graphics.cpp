/*
 * Copies images on the CPU, scaling when sizes differ, and adds an entry to the frame's record for
 * each blit. A material does not alter the copied pixels: it receives the source as its main
 * texture, and its float values are stored with the entry. Command buffers run at once go to
 * ExecuteCommands, and the frustum helpers pass on to the camera maths.
 */
#include "platform/engine/render/graphics.h"

#include "platform/engine/camera.h"
#include "platform/engine/render/camera_pass.h"
#include "platform/engine/render/draw_geometry.h"
#include "platform/engine/render/material.h"
#include "platform/engine/render/raster.h"
#include "platform/engine/texture.h"

#include <algorithm>
#include <cstring>

namespace engine {

namespace {

void copyScaled(const Texture& source, RenderTexture& destination)
{
    // Copying a texture onto itself would change nothing, and memcpy must not be given overlapping
    // ranges.
    if (static_cast<const Texture*>(&destination) == &source) return;
    auto& dst = destination.pixelBuffer();
    const auto& src = source.pixels();
    if (src.empty() || dst.empty()) return;
    if (source.width() == destination.width() && source.height() == destination.height()) {
        // The length comes from the source, so equal dimensions must also mean equally long pixel
        // buffers.
        std::memcpy(dst.data(), src.data(), src.size() * sizeof(Color32));
        return;
    }
    const int w = destination.width(), h = destination.height();
    for (int y = 0; y < h; ++y) {
        // Samples at pixel centres: a height of 4 gives v = 0.125, 0.375, 0.625 and 0.875.
        const float v = (static_cast<float>(y) + 0.5f) / static_cast<float>(h);
        for (int x = 0; x < w; ++x) {
            const float u = (static_cast<float>(x) + 0.5f) / static_cast<float>(w);
            dst[static_cast<size_t>(y) * static_cast<size_t>(w) + static_cast<size_t>(x)] =
                Color32::FromColor(raster::Sample(source, {u, v}, true, false));
        }
    }
}

} // namespace

void Graphics::Blit(Texture* source, RenderTexture* destination)
{
    RenderTexture& dst = destination ? *destination : RenderTexture::screenBuffer();
    // The cast gives null for a source that is not a render texture, so it is recorded with id 0,
    // just like a null source.
    RenderPipeline::RecordBlit(dynamic_cast<RenderTexture*>(source), destination, nullptr, -1);
    if (source) copyScaled(*source, dst);
}

void Graphics::Blit(Texture* source, RenderTexture* destination, Material* material, int pass)
{
    if (!material) return Blit(source, destination);
    static const int mainTex = Shader::PropertyToID("_MainTex");
    // The material keeps this source after the blit, until something sets the property again.
    material->SetTexture(mainTex, source);
    RenderPipeline::RecordBlit(dynamic_cast<RenderTexture*>(source), destination, material, pass);
    RenderTexture& dst = destination ? *destination : RenderTexture::screenBuffer();
    if (source) copyScaled(*source, dst);
}

void Graphics::Blit(Texture* source, Material* material, int pass) { Blit(source, RenderTexture::active(), material, pass); }

void Graphics::ExecuteCommandBuffer(CommandBuffer& buffer)
{
    // With a null target, CameraTarget means the active texture or the screen, even while a camera
    // is rendering.
    detail::ExecuteCommands(buffer, RenderPipeline::currentCamera(), -1, nullptr);
}

std::array<Plane, 6> GeometryUtility::CalculateFrustumPlanes(const Camera& camera)
{
    return CameraProjection::CalculateFrustumPlanes(camera.projectionMatrix() * camera.worldToCameraMatrix());
}

std::array<Plane, 6> GeometryUtility::CalculateFrustumPlanes(const Matrix4x4& worldToProjection)
{
    return CameraProjection::CalculateFrustumPlanes(worldToProjection);
}

bool GeometryUtility::TestPlanesAABB(const std::array<Plane, 6>& planes, const Bounds& bounds)
{
    // Qualified to reach the free function; the bare name would find this method and call it
    // without end.
    return engine::TestPlanesAABB(planes, bounds);
}

void RenderPipeline::RecordBlit(const RenderTexture* source, const RenderTexture* destination, const Material* material, int pass)
{
    RenderRecord& rec = mutableRecord();
    RenderRecord::Blit b{};
    Camera* camera = currentCamera();
    b.cameraId = camera ? camera->GetInstanceID() : 0;
    b.sourceId = source ? source->GetInstanceID() : 0;
    b.destinationId = destination ? destination->GetInstanceID() : 0;
    b.materialId = material ? material->GetInstanceID() : 0;
    b.pass = pass;
    // An index rather than a pointer, since the shared list may reallocate as it grows. With 7
    // floats already there and 3 added, the entry holds firstFloat 7 and floatCount 3, which
    // FloatsOf turns back into a span.
    b.firstFloat = rec.floats.size();
    if (material) {
        // Declared floats first (their value or default), then other floats the material holds.
        if (const Shader* s = material->shader())
            for (int i = 0; i < s->GetPropertyCount(); ++i) {
                const ShaderPropertyType t = s->GetPropertyType(i);
                if (t != ShaderPropertyType::Float && t != ShaderPropertyType::Range && t != ShaderPropertyType::Int) continue;
                const int id = s->PropertyIdAt(i);
                rec.floats.emplace_back(id, material->GetFloat(id));
            }
        for (const auto& e : material->values().entries())
            if (e.kind() == PropertyKind::Float && !material->HasProperty(e.id)) rec.floats.emplace_back(e.id, std::get<float>(e.value));
    }
    b.floatCount = rec.floats.size() - b.firstFloat;
    rec.blits.push_back(b);
}

} // namespace engine
