/*
 * Records rendering work as values in one list, which ExecuteCommands later replays in the order
 * added. Each recording method fills only the fields its command kind reads and leaves the rest at
 * their defaults; no target is resolved and nothing is drawn while recording. Renderers, materials
 * and textures are kept as Ref handles, so what they refer to is looked up when the command runs.
 */
#include "platform/engine/render/command_buffer.h"

#include "platform/engine/core.h"
#include "platform/engine/render/material.h"
#include "platform/engine/render/renderer.h"
#include "platform/engine/texture.h"

namespace engine {

// Null stands for the camera's target here, whereas a default-constructed identifier is None
// without a texture and resolves to no target.
RenderTargetIdentifier::RenderTargetIdentifier(RenderTexture* t)
    : builtin(t ? BuiltinRenderTextureType::None : BuiltinRenderTextureType::CameraTarget), texture(t)
{
}

CommandBuffer::CommandBuffer()
    : Object("")
{
}

CommandBuffer* CommandBuffer::Create()
{
    auto b = std::make_unique<CommandBuffer>();
    // Taken before the move, since b is empty once Register has been given the buffer.
    CommandBuffer* raw = b.get();
    EngineCore::get().Register(std::move(b));
    return raw;
}

void CommandBuffer::ClearRenderTarget(bool clearDepth, bool clearColor, const Color& backgroundColor, float depth)
{
    RenderCommand c;
    c.kind = CommandKind::ClearRenderTarget;
    c.clearDepth = clearDepth;
    c.clearColor = clearColor;
    c.backgroundColor = backgroundColor;
    c.depth = depth;
    m_commands.push_back(std::move(c));
}

void CommandBuffer::SetRenderTarget(const RenderTargetIdentifier& color) { SetRenderTarget(color, color); }

void CommandBuffer::SetRenderTarget(const RenderTargetIdentifier& color, const RenderTargetIdentifier& depth)
{
    RenderCommand c;
    c.kind = CommandKind::SetRenderTarget;
    c.first = color;
    c.second = depth;
    m_commands.push_back(std::move(c));
}

void CommandBuffer::DrawRenderer(Renderer* renderer, Material* material, int submeshIndex, int shaderPass)
{
    if (!renderer || !material) {
        Debug::LogError(std::string("CommandBuffer.DrawRenderer: the ") + (renderer ? "material" : "renderer") + " is null");
        return;
    }
    RenderCommand c;
    c.kind = CommandKind::DrawRenderer;
    c.renderer = Ref<Renderer>(renderer);
    c.material = Ref<Material>(material);
    c.submeshIndex = submeshIndex;
    c.shaderPass = shaderPass;
    m_commands.push_back(std::move(c));
}

void CommandBuffer::Blit(const RenderTargetIdentifier& source, const RenderTargetIdentifier& dest, Material* material, int pass)
{
    RenderCommand c;
    c.kind = CommandKind::Blit;
    c.first = source;
    c.second = dest;
    c.material = Ref<Material>(material);
    c.pass = pass;
    m_commands.push_back(std::move(c));
}

void CommandBuffer::Dispose()
{
    // Emptied at once, so a buffer disposed by one of its own commands stops at the next size
    // check in ExecuteCommands.
    m_commands.clear();
    Object::Destroy(this);
}

} // namespace engine
