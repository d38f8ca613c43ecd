#pragma once
// Scenes registered by name and built by a function; loading is deferred to the end of the frame.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class GameObject;
class Transform;

class Scene {
public:
    const std::string& name() const { return m_name; }
    int handle() const { return m_handle; }
    bool isLoaded() const { return m_loaded; }
    int rootCount() const { return static_cast<int>(m_roots.size()); }
    std::vector<GameObject*> GetRootGameObjects() const;
    const std::vector<Transform*>& roots() const { return m_roots; }

private:
    friend class EngineCore;
    friend class Transform;
    friend class SceneManager;
    friend class GameObject;
    std::string m_name;
    int m_handle = 0;
    bool m_loaded = false;
    std::vector<Transform*> m_roots;
};

class SceneManager {
public:
    using Builder = std::function<void()>;
    // Registers a scene: loading it destroys every object not kept across loads, then runs the builder,
    // whose new objects belong to the scene.
    static void RegisterScene(std::string name, Builder builder);
    static bool HasScene(std::string_view name);
    // Loads at the end of the current frame. An unknown name is logged and changes nothing.
    static void LoadScene(std::string_view name);
    // Loads at once (for the host before its first frame).
    static bool LoadSceneNow(std::string_view name);
    static Scene* GetActiveScene();
    // Called after a scene has been built: (scene).
    static int AddSceneLoadedHandler(std::function<void(Scene*)> handler);
    static void RemoveSceneLoadedHandler(int token);
};

} // namespace engine
