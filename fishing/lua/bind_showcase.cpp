// Script bindings of the showcase helpers: named transforms.
#include "fishing/lua/bind_support.h"

#include "fishing/showcase/transform_data.h"
#include "platform/engine/object_owner.h"

namespace FishingGame::Binding {

void BindShowcase()
{
    lua::BindList<std::string>("FishingGame.Lists.String");

    auto data = RefClass<TransformData>("FishingGame.TransformData");
    Field(data, "name", &TransformData::name);
    Field(data, "localScale", &TransformData::localScale);
    Field(data, "localPosition", &TransformData::localPosition);
    Field(data, "localRotate", &TransformData::localRotate);

    using T = FG_TransformData;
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
}

} // namespace FishingGame::Binding
