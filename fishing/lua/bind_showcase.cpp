// Script bindings of the showcase helpers: named transforms and the grid of models on one camera.
#include "fishing/lua/bind_support.h"

#include "fishing/showcase/multi_render_texture.h"
#include "fishing/showcase/transform_data.h"
#include "platform/lua/bind_engine.h"
#include "platform/engine/object_owner.h"

namespace FishingGame::Binding {

// A class bound through RefClass lives in a shared_ptr and can be edited by several scripts at
// once, while engine types keep the engine's own creation path. Choose the form by the type's
// kScriptRef entry in bind_support.h, because the nil handling and handle conversion are enabled
// by that trait.
void BindShowcase()
{
    // Only the string list is registered here, since the int, float and Vector3 lists are already
    // registered by bindLists in BindTracks.
    lua::BindList<std::string>("FishingGame.Lists.String");

    auto data = RefClass<TransformData>("FishingGame.TransformData");
    Field(data, "name", &TransformData::name);
    Field(data, "localScale", &TransformData::localScale);
    Field(data, "localPosition", &TransformData::localPosition);
    Field(data, "localRotate", &TransformData::localRotate);

    using T = FG_TransformData;
    // This class derives from engine::Object and is not in kScriptRef, so its factory calls
    // CreateOwnedObject where RefClass would call make_shared.
    lua::Class<T>("FishingGame.FG_TransformData")
        .Base<engine::Object>()
        .Factory([] { return engine::CreateOwnedObject<T>(); })
        .Field("listNames", &T::listNames)
        .Field("listScales", &T::listScales)
        .Field("listPositions", &T::listPositions)
        .Field("listRotate", &T::listRotate)
        .Method("AddTransformData", &T::AddTransformData)
        .Method("TryGetTransformData", &T::TryGetTransformData)
        .Method("Copy", &T::Copy);

    auto info = RefClass<RenderInfo>("FishingGame.RenderInfo");
    Field(info, "name", &RenderInfo::name);
    Field(info, "iRowIndex", &RenderInfo::iRowIndex);
    Field(info, "iColIndex", &RenderInfo::iColIndex);

    using M = MultiRenderTexture;
    // The camera and the model are held in wrapper members, so the getters unwrap them with get()
    // and the setters assign a raw pointer back into the wrapper.
    lua::Class<M>("FishingGame.MultiRenderTexture")
        .Base<engine::ScriptBehaviour>()
        .Field("MAX_ROW", &M::MAX_ROW)
        .Field("MAX_COL", &M::MAX_COL)
        .Property("renderCamera", [](M& m) { return m.renderCamera.get(); }, [](M& m, engine::Camera* c) { m.renderCamera = c; })
        .Property("model", [](M& m) { return m.model.get(); }, [](M& m, engine::Transform* t) { m.model = t; })
        .Method("Refresh", &M::Refresh)
        .Method("uv", &M::uv)
        .Method("size", &M::size)
        .Method("uvRect", &M::uvRect);
    lua::RegisterComponentFactory<M>();
}

} // namespace FishingGame::Binding
