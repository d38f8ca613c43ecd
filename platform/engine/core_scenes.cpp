/*
 * Switches scenes and delivers platform messages to named objects. A load destroys the roots of
 * the active scene, puts a fresh Scene in its place, runs the registered builder to fill it and
 * then tells the loaded handlers. LoadScene only records a name for later, while LoadSceneNow does
 * all of this before returning; both refuse names that have no builder. Objects in the kept scene
 * are not touched by a load.
 */
#include "platform/engine/core.h"

#include "platform/engine/main_thread.h"
#include "platform/engine/messaging.h"
#include "platform/engine/time.h"
#include "platform/engine/transform.h"

#include <algorithm>

namespace engine {

using detail::timeState;

// ---------------- scenes ----------------

void EngineCore::DoLoadScene(const std::string& name)
{
    // The lookup comes before any destruction, so an unknown name leaves the current scene as it
    // is.
    auto it = builders.find(name);
    if (it == builders.end()) return;
    if (activeScene) {
        // Destroying a root removes it from m_roots, so the walk uses a separate list of handles;
        // a root freed by another's OnDestroy reads null.
        std::vector<Ref<GameObject>> roots;
        for (Transform* r : activeScene->m_roots) roots.emplace_back(r->gameObject());
        for (auto& r : roots)
            if (GameObject* g = r.get()) DestroyGameObject(g);
        // Destroys still queued by the old scene's scripts are finished before the new scene
        // exists.
        ProcessDestroys();
    }
    activeScene = std::make_unique<Scene>();
    activeScene->m_name = name;
    activeScene->m_handle = nextSceneHandle++;
    timeState().levelLoadTime = timeState().time;
    // The builder is copied, so registering the same name again from inside it does not replace
    // the function being run.
    auto builder = it->second;
    Safe([&] { builder(); });
    // Safe logs an exception from the builder, so the scene counts as loaded even when it was only
    // partly built.
    activeScene->m_loaded = true;
    Scene* scene = activeScene.get();
    // Handlers may add or remove handlers. The copy keeps this walk intact, and one removed during
    // it still gets this call.
    auto handlers = sceneLoadedHandlers;
    for (auto& [token, h] : handlers) Safe([&] { h(scene); });
}

std::vector<GameObject*> Scene::GetRootGameObjects() const
{
    std::vector<GameObject*> out;
    for (Transform* t : m_roots) out.push_back(t->gameObject());
    return out;
}

void SceneManager::RegisterScene(std::string name, Builder builder)
{
    EngineCore::get().builders[std::move(name)] = std::move(builder);
}

bool SceneManager::HasScene(std::string_view name)
{
    auto& b = EngineCore::get().builders;
    return b.find(name) != b.end();
}

void SceneManager::LoadScene(std::string_view name)
{
    if (!HasScene(name)) {
        Debug::LogError("Scene '" + std::string(name) + "' couldn't be loaded because it has not been registered.");
        return;
    }
    // A later request overwrites an earlier one that is still pending, so only the last name is
    // loaded.
    EngineCore::get().pendingLoad = std::string(name);
}

bool SceneManager::LoadSceneNow(std::string_view name)
{
    if (!HasScene(name)) {
        Debug::LogError("Scene '" + std::string(name) + "' couldn't be loaded because it has not been registered.");
        return false;
    }
    EngineCore::get().DoLoadScene(std::string(name));
    return true;
}

Scene* SceneManager::GetActiveScene() { return EngineCore::get().sceneForNewObjects(); }

int SceneManager::AddSceneLoadedHandler(std::function<void(Scene*)> handler)
{
    auto& core = EngineCore::get();
    const int token = core.nextToken++;
    core.sceneLoadedHandlers.emplace_back(token, std::move(handler));
    return token;
}

void SceneManager::RemoveSceneLoadedHandler(int token)
{
    std::erase_if(EngineCore::get().sceneLoadedHandlers, [token](auto& h) { return h.first == token; });
}

// ---------------- messages from the platform ----------------

void PostObjectMessage(std::string objectName, std::string method, std::string text)
{
    // The closure owns its strings, and the object is looked up when it runs, so a target created
    // or destroyed after posting is judged by its state then.
    PostToMainThread([objectName = std::move(objectName), method = std::move(method), text = std::move(text)] {
        GameObject* go = GameObject::Find(objectName);
        if (!go) {
            Debug::LogWarning("SendMessage: object " + objectName + " not found!");
            return;
        }
        go->SendMessage(method, MessageArg(text), SendMessageOptions::RequireReceiver);
    });
}

} // namespace engine
