#pragma once
// The after-load callback: components and data assets that implement it hear OnAfterDeserialize once
// their stored fields are read (for a template or scene: once the whole tree exists, before any
// component wakes). OnBeforeSerialize is kept for callers that save.
namespace engine {

class GameObject;

class ISerializationCallbackReceiver {
public:
    virtual ~ISerializationCallbackReceiver() = default;
    virtual void OnBeforeSerialize() {}
    virtual void OnAfterDeserialize() {}
};

// Calls OnAfterDeserialize of every component below `root` (itself included) that implements it, in
// depth-first order, inactive objects included. An exception it throws is logged.
void NotifyAfterLoad(GameObject* root);

} // namespace engine
