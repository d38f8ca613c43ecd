#pragma once
// Many models on one orthographic camera's view, laid out in a grid of cells so that one render texture
// holds them all; the scripts read each model's cell as texture coordinates.
#include "platform/engine/behaviour.h"
#include "platform/engine/camera.h"
#include "platform/engine/math/rect.h"
#include "platform/engine/transform.h"

#include <map>
#include <memory>
#include <string>

namespace FishingGame {

class RenderInfo {
public:
    std::string name;
    int iRowIndex = -1;
    int iColIndex = -1;
};
using RenderInfoPtr = std::shared_ptr<RenderInfo>;

class MultiRenderTexture : public engine::ScriptBehaviour {
public:
    MultiRenderTexture() = default;
    MultiRenderTexture(const MultiRenderTexture& other) = default;
    std::unique_ptr<engine::Component> Clone() const override { return std::make_unique<MultiRenderTexture>(*this); }

    int MAX_ROW = 8;
    int MAX_COL = 8;
    engine::Ref<engine::Camera> renderCamera;
    engine::Ref<engine::Transform> model; // its children are the models, named by integer ids
    void VisitReferences(engine::ReferenceVisitor& visit) override
    {
        visit(renderCamera);
        visit(model);
    }

    // Places every child not placed yet in the next free cell, row by row. The view's side is the
    // camera's height truncated to whole units.
    void Refresh();
    engine::Vector2 uv(const std::string& name) const;
    engine::Vector2 size(const std::string& name) const;
    engine::Rect uvRect(const std::string& name) const;

protected:
    int iRowIndex = 0;
    int iColIndex = 0;
    std::map<std::string, RenderInfoPtr> m_dicRenderInfo;
};

} // namespace FishingGame
