#pragma once
// Built-in resources: files below the content folder's resources root (Application::resourcesPath()),
// loaded by their path without suffix ("StartUp/UIStartUp/UIRootStart" finds UIRootStart.prefab). The
// file's suffix gives the asset kind (see AssetKinds::KindForFile). Loading a file again returns the
// same object while it lives.
#include "platform/engine/resources/asset_types.h"

#include <string_view>

namespace engine {

class Resources {
public:
    // The first file (in name order) of that path whose asset is of the type; null when none.
    static Object* Load(std::string_view path, const AssetType& type);
    static Object* Load(std::string_view path) { return Load(path, AssetType::Of<Object>()); }
    // The first file of that path whose suffix is of the asset kind (AssetKinds::KindForFile); null when
    // none: "text" finds "a.txt" beside "a.png".
    static Object* LoadKind(std::string_view path, std::string_view kind);
    template <class T>
    static T* Load(std::string_view path)
    {
        return static_cast<T*>(Load(path, AssetType::Of<T>()));
    }

    // The engine cannot see which objects the system or the scripts still hold, so it releases only what
    // it keeps itself: the table of built-in resources already loaded (the objects stay valid; later loads
    // read the files again and make new objects).
    static void ReleaseUnused();
};

} // namespace engine
