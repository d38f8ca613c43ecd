#pragma once
// Command buffers: lists of rendering commands (clear, set target, clear target, draw a renderer with a
// material, blit) run at a camera event or at once with Graphics::ExecuteCommandBuffer. A buffer is an
// engine object, so that cameras and scripts share it.
#include "platform/engine/math/math.h"
#include "platform/engine/object.h"

#include <string>
#include <vector>

namespace engine {

class Material;
class Renderer;
class RenderTexture;

// The points of a camera's rendering where attached buffers run.
enum class CameraEvent : int {
    BeforeDepthTexture = 0,
    AfterDepthTexture = 1,
    BeforeDepthNormalsTexture = 2,
    AfterDepthNormalsTexture = 3,
    BeforeGBuffer = 4,
    AfterGBuffer = 5,
    BeforeLighting = 6,
    AfterLighting = 7,
    BeforeFinalPass = 8,
    AfterFinalPass = 9,
    BeforeForwardOpaque = 10,
    AfterForwardOpaque = 11,
    BeforeImageEffectsOpaque = 12,
    AfterImageEffectsOpaque = 13,
    BeforeSkybox = 14,
    AfterSkybox = 15,
    BeforeForwardAlpha = 16,
    AfterForwardAlpha = 17,
    BeforeImageEffects = 18,
    AfterImageEffects = 19,
    AfterEverything = 20,
    BeforeReflections = 21,
    AfterReflections = 22,
    BeforeHaloAndLensFlares = 23,
    AfterHaloAndLensFlares = 24,
};
inline constexpr int kCameraEventCount = 25;

enum class BuiltinRenderTextureType : int { None = 0, CurrentActive = 1, CameraTarget = 2 };

// A render target: a render texture, or a built-in one (the active target, the camera's target).
struct RenderTargetIdentifier {
    BuiltinRenderTextureType builtin = BuiltinRenderTextureType::None;
    Ref<RenderTexture> texture;

    RenderTargetIdentifier() = default;
    RenderTargetIdentifier(RenderTexture* t);
    RenderTargetIdentifier(BuiltinRenderTextureType type)
        : builtin(type)
    {
    }
};

enum class CommandKind : int { ClearRenderTarget = 0, SetRenderTarget = 1, DrawRenderer = 2, Blit = 3 };

struct RenderCommand {
    CommandKind kind = CommandKind::ClearRenderTarget;
    // ClearRenderTarget
    bool clearDepth = false, clearColor = false;
    Color backgroundColor;
    float depth = 1.0f;
    // SetRenderTarget (color, depth) / Blit (source, destination)
    RenderTargetIdentifier first, second;
    // DrawRenderer
    Ref<Renderer> renderer;
    int submeshIndex = 0;
    int shaderPass = -1;
    // DrawRenderer / Blit
    Ref<Material> material;
    int pass = -1;
};

class CommandBuffer : public Object {
public:
    CommandBuffer();
    // An engine-owned buffer.
    static CommandBuffer* Create();

    int sizeInBytes() const { return static_cast<int>(m_commands.size() * sizeof(RenderCommand)); }
    const std::vector<RenderCommand>& commands() const { return m_commands; }

    void Clear() { m_commands.clear(); }
    void ClearRenderTarget(bool clearDepth, bool clearColor, const Color& backgroundColor, float depth = 1.0f);
    void SetRenderTarget(const RenderTargetIdentifier& color);
    void SetRenderTarget(const RenderTargetIdentifier& color, const RenderTargetIdentifier& depth);
    // A null renderer or material: an error is logged and nothing is added.
    void DrawRenderer(Renderer* renderer, Material* material, int submeshIndex = 0, int shaderPass = -1);
    void Blit(const RenderTargetIdentifier& source, const RenderTargetIdentifier& dest, Material* material = nullptr,
              int pass = -1);
    // Empties the buffer and destroys it at the end of the frame; cameras drop it then.
    void Dispose();
    void Release() { Dispose(); }

private:
    std::vector<RenderCommand> m_commands;
};

} // namespace engine
