#pragma once
// Copies between render targets and command buffers run at once; frustum tests.
#include "platform/engine/math/math.h"
#include "platform/engine/render/command_buffer.h"

#include <array>

namespace engine {

class Camera;
class Material;
class RenderTexture;
class Texture;

class Graphics {
public:
    // Copies the source's pixels into the destination, scaled (bilinear) to its size; a null destination
    // is the screen. Through a material, the material's "_MainTex" becomes the source and the blit is
    // recorded with the material, the pass and its float values (the pixels are copied as they are).
    static void Blit(Texture* source, RenderTexture* destination);
    static void Blit(Texture* source, RenderTexture* destination, Material* material, int pass = -1);
    static void Blit(Texture* source, Material* material, int pass = -1);
    // Runs the buffer's commands now, into the active render target (the screen when none), drawing
    // through the camera being rendered, else the main camera.
    static void ExecuteCommandBuffer(CommandBuffer& buffer);
};

class GeometryUtility {
public:
    // Left, right, bottom, top, near, far; normals point inside.
    static std::array<Plane, 6> CalculateFrustumPlanes(const Camera& camera);
    static std::array<Plane, 6> CalculateFrustumPlanes(const Matrix4x4& worldToProjection);
    static bool TestPlanesAABB(const std::array<Plane, 6>& planes, const Bounds& bounds);
};

} // namespace engine
