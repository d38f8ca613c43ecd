#pragma once
// Position, rotation and scale of a scene object, and the object tree.
#include "platform/engine/component.h"
#include "platform/engine/math/math.h"

#include <string_view>
#include <vector>

namespace engine {

enum class Space { World = 0, Self = 1 };

class Transform : public Component {
public:
    Transform() = default;
    ~Transform() override;

    // ---- tree ----
    Transform* parent() const { return m_parent; }
    // Null makes it a root of its scene. With worldPositionStays the world pose is kept.
    void SetParent(Transform* parent, bool worldPositionStays = true);
    void setParent(Transform* parent) { SetParent(parent, true); }
    Transform* root() const;
    int childCount() const { return static_cast<int>(m_children.size()); }
    Transform* GetChild(int index) const; // null when out of range
    const std::vector<Transform*>& children() const { return m_children; }
    // A descendant by a relative path of names "a/b/c" (inactive objects included); null when missing.
    Transform* Find(std::string_view path) const;
    bool IsChildOf(const Transform* ancestor) const; // true for itself too
    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsFirstSibling();
    void SetAsLastSibling();
    void DetachChildren();

    // ---- local pose ----
    Vector3 localPosition() const { return m_localPosition; }
    void setLocalPosition(const Vector3& v);
    Quaternion localRotation() const { return m_localRotation; }
    void setLocalRotation(const Quaternion& q);
    Vector3 localScale() const { return m_localScale; }
    void setLocalScale(const Vector3& v);
    Vector3 localEulerAngles() const;
    void setLocalEulerAngles(const Vector3& euler);
    void SetLocalPositionAndRotation(const Vector3& position, const Quaternion& rotation);

    // ---- world pose ----
    Vector3 position() const;
    void setPosition(const Vector3& v);
    Quaternion rotation() const;
    void setRotation(const Quaternion& q);
    Vector3 eulerAngles() const;
    void setEulerAngles(const Vector3& euler);
    Vector3 lossyScale() const;
    void SetPositionAndRotation(const Vector3& position, const Quaternion& rotation);

    Vector3 right() const;
    Vector3 up() const;
    Vector3 forward() const;
    void setRight(const Vector3& v);
    void setUp(const Vector3& v);
    void setForward(const Vector3& v);

    Matrix4x4 localToWorldMatrix() const;
    Matrix4x4 worldToLocalMatrix() const;

    Vector3 TransformPoint(const Vector3& p) const;
    Vector3 InverseTransformPoint(const Vector3& p) const;
    Vector3 TransformDirection(const Vector3& d) const;
    Vector3 InverseTransformDirection(const Vector3& d) const;
    Vector3 TransformVector(const Vector3& v) const;
    Vector3 InverseTransformVector(const Vector3& v) const;

    void Translate(const Vector3& translation, Space relativeTo = Space::Self);
    void Translate(const Vector3& translation, const Transform* relativeTo);
    void Rotate(const Vector3& eulers, Space relativeTo = Space::Self);
    void Rotate(const Vector3& axis, float angle, Space relativeTo = Space::Self);
    void RotateAround(const Vector3& point, const Vector3& axis, float angle);
    void LookAt(const Vector3& worldPosition, const Vector3& worldUp = Vector3::up());
    void LookAt(const Transform* target, const Vector3& worldUp = Vector3::up());

    // Set by every change of the pose; the reader clears it.
    bool hasChanged = true;

    // Transforms cannot be copied on their own; Instantiate copies the pose.
    void CopyPoseFrom(const Transform& other);
    // A new transform of the same class with the same pose and settings, outside any tree (Instantiate
    // keeps a derived transform's class and data this way).
    virtual std::unique_ptr<Transform> CloneTransform() const;

protected:
    // Called after the local pose changed (derived transforms keep their layout data in step).
    virtual void PoseChanged() {}
    // Called after SetParent: the local pose was kept (worldPositionStays false) or recomputed so that
    // the world pose stays.
    virtual void ParentChanged(bool worldPositionStays) {}
    // Sets the local position without PoseChanged (derived transforms placing themselves).
    void SetLocalPositionSilently(const Vector3& v)
    {
        m_localPosition = v;
        hasChanged = true;
    }

private:
    friend class GameObject;
    friend class EngineCore;
    void Touch();

    Transform* m_parent = nullptr;
    std::vector<Transform*> m_children;
    Vector3 m_localPosition{0, 0, 0};
    Quaternion m_localRotation{0, 0, 0, 1};
    Vector3 m_localScale{1, 1, 1};
};

} // namespace engine
