/*
 * Stores a pose per object relative to its parent and derives the world pose on demand by walking
 * up the parent links; no world value is cached, so a parent's move shows in its descendants at
 * the next read. World setters convert their input to local values, and pose setters end in Touch,
 * which raises hasChanged and calls the PoseChanged hook. SetParent relinks the tree, moves the
 * subtree to another scene if needed and sends the callbacks before and after. Roots have no
 * parent and are listed in their scene instead.
 */
#include "platform/engine/core.h"
#include "platform/engine/transform.h"

#include <algorithm>

namespace engine {

namespace {
// Divides per axis, with 0 for an axis whose scale is 0, so a flattened object yields no
// infinities or NaN: 6 / 2 gives 3, 6 / 0 gives 0.
Vector3 divideScale(const Vector3& a, const Vector3& b)
{
    auto div = [](float x, float y) { return y == 0.0f ? 0.0f : x / y; };
    return {div(a.x, b.x), div(a.y, b.y), div(a.z, b.z)};
}
// OnBeforeTransformParentChanged / OnTransformParentChanged of every component below `t`.
void notifyParentChange(Transform* t, bool before)
{
    // Targets are gathered before the first callback, because a callback may add, remove or
    // destroy components and so change the lists being walked. The references are checked again
    // just before each call.
    std::vector<Ref<Component>> targets;
    t->gameObject()->VisitSubtree(true, [&](const GameObject* g) {
        for (const auto& c : g->components())
            if (c->control()->object) targets.emplace_back(c.get());
        return true;
    });
    for (auto& r : targets)
        if (Component* c = r.get()) EngineCore::Safe([&] { before ? c->OnBeforeTransformParentChanged() : c->OnTransformParentChanged(); });
}
// OnTransformChildrenChanged of the components of `parent`'s object.
void notifyChildrenChanged(Transform* parent)
{
    std::vector<Ref<Component>> targets;
    for (const auto& c : parent->gameObject()->components())
        if (c->control()->object) targets.emplace_back(c.get());
    for (auto& r : targets)
        if (Component* c = r.get()) EngineCore::Safe([&] { c->OnTransformChildrenChanged(); });
}
} // namespace

Transform::~Transform() = default;

// Builds a plain Transform holding the pose alone; a derived class has to override this to keep
// its type and extra data.
std::unique_ptr<Transform> Transform::CloneTransform() const
{
    auto t = std::make_unique<Transform>();
    t->CopyPoseFrom(*this);
    return t;
}

// SetParent does not come through here: it raises the flag itself and calls ParentChanged instead
// of PoseChanged.
void Transform::Touch()
{
    hasChanged = true;
    PoseChanged();
}

// ---------------- tree ----------------

Transform* Transform::root() const
{
    const Transform* t = this;
    while (t->m_parent) t = t->m_parent;
    return const_cast<Transform*>(t);
}

Transform* Transform::GetChild(int index) const
{
    if (index < 0 || index >= childCount()) return nullptr;
    return m_children[static_cast<size_t>(index)];
}

// Resolves one name per round: for "a/b", start goes 0, 2, 4 and the loop ends past the length of
// 3. The first child with a matching name is taken without backtracking, so with two children "a"
// where the second alone holds "b", the result is null. An empty path or a trailing slash looks
// for a child with an empty name.
Transform* Transform::Find(std::string_view path) const
{
    const Transform* at = this;
    size_t start = 0;
    while (at && start <= path.size()) {
        size_t slash = path.find('/', start);
        if (slash == std::string_view::npos) slash = path.size();
        const std::string_view part = path.substr(start, slash - start);
        const Transform* next = nullptr;
        for (Transform* c : at->m_children)
            if (c->gameObject()->name() == part) {
                next = c;
                break;
            }
        at = next;
        start = slash + 1;
    }
    return const_cast<Transform*>(at);
}

bool Transform::IsChildOf(const Transform* ancestor) const
{
    for (const Transform* t = this; t; t = t->m_parent)
        if (t == ancestor) return true;
    return false;
}

// Also gives 0 when the transform is not in the list, so 0 alone does not prove that it is first.
int Transform::GetSiblingIndex() const
{
    const auto& list = m_parent ? m_parent->m_children : gameObject()->scene()->roots();
    auto it = std::find(list.begin(), list.end(), this);
    return it == list.end() ? 0 : static_cast<int>(it - list.begin());
}

// The index counts positions after this transform has been taken out: in A, B, C, moving A to 2
// leaves B, C and inserts at the end, giving B, C, A. Values out of range are clamped. Reordering
// roots sends no callback, as there is no parent object to tell.
void Transform::SetSiblingIndex(int index)
{
    GameObject* go = gameObject();
    auto& list = m_parent ? m_parent->m_children : go->m_scene->m_roots;
    auto it = std::find(list.begin(), list.end(), this);
    if (it == list.end()) return;
    list.erase(it);
    index = std::clamp(index, 0, static_cast<int>(list.size()));
    list.insert(list.begin() + index, this);
    ++EngineCore::get().hierarchyVersion;
    if (m_parent) notifyChildrenChanged(m_parent);
}

void Transform::SetAsFirstSibling() { SetSiblingIndex(0); }
// Larger than any realistic child count; the clamp in SetSiblingIndex turns it into the last
// place.
void Transform::SetAsLastSibling() { SetSiblingIndex(1 << 30); }

void Transform::DetachChildren()
{
    // Works on a copy, since SetParent erases each child from m_children during the loop.
    auto children = m_children;
    for (Transform* c : children) c->SetParent(nullptr, true);
}

// Setting the current parent again does nothing and sends no callbacks. The cycle check matters
// because the upward walks in this class, such as root() and rotation(), would never end on a
// loop.
void Transform::SetParent(Transform* parent, bool worldPositionStays)
{
    if (parent == m_parent) return;
    if (parent && parent->IsChildOf(this)) {
        Debug::LogError("SetParent: a transform cannot become a child of itself or of its descendants.");
        return;
    }
    GameObject* go = gameObject();
    notifyParentChange(this, true);
    // The world pose must be read before relinking, as these getters follow m_parent. Reading it
    // after the first callbacks includes pose changes made by them.
    const Vector3 worldPos = position();
    const Quaternion worldRot = rotation();
    const Vector3 worldScale = lossyScale();

    Transform* oldParent = m_parent;
    if (m_parent) std::erase(m_parent->m_children, this);
    else std::erase(go->m_scene->m_roots, this);
    m_parent = parent;
    // A detached object stays in its current scene; under a parent it takes the parent's scene,
    // and the whole subtree follows below.
    Scene* scene = parent ? parent->gameObject()->m_scene : go->m_scene;
    if (parent) parent->m_children.push_back(this);
    else scene->m_roots.push_back(this);
    if (scene != go->m_scene)
        go->VisitSubtree(true, [&](const GameObject* g) {
            const_cast<GameObject*>(g)->m_scene = scene;
            return true;
        });

    // When the world pose is not kept, the local values stay as they are and the object shifts
    // with its new parent.
    if (worldPositionStays) {
        if (parent) {
            m_localPosition = parent->InverseTransformPoint(worldPos);
            // World rotation is parent * local, so the parent's inverse goes on the left. Scale is
            // divided per axis: world 2 under a parent of 4 becomes local 0.5.
            m_localRotation = Quaternion::Inverse(parent->rotation()) * worldRot;
            m_localScale = divideScale(worldScale, parent->lossyScale());
        } else {
            m_localPosition = worldPos;
            m_localRotation = worldRot;
            m_localScale = worldScale;
        }
    }
    hasChanged = true;
    ParentChanged(worldPositionStays);
    // Runs after the links are in place, so it works from the new ancestors. The later callbacks
    // then see the finished tree.
    EngineCore::get().RefreshActive(go);
    notifyParentChange(this, false);
    if (oldParent) notifyChildrenChanged(oldParent);
    if (parent) notifyChildrenChanged(parent);
}

// ---------------- local pose ----------------

void Transform::setLocalPosition(const Vector3& v)
{
    m_localPosition = v;
    Touch();
}
void Transform::setLocalRotation(const Quaternion& q)
{
    m_localRotation = q;
    Touch();
}
void Transform::setLocalScale(const Vector3& v)
{
    m_localScale = v;
    Touch();
}
Vector3 Transform::localEulerAngles() const { return m_localRotation.eulerAngles(); }
void Transform::setLocalEulerAngles(const Vector3& euler) { setLocalRotation(Quaternion::Euler(euler)); }
void Transform::SetLocalPositionAndRotation(const Vector3& position, const Quaternion& rotation)
{
    m_localPosition = position;
    m_localRotation = rotation;
    Touch();
}

// Copies local values, so under a different parent the same numbers give a different world pose.
void Transform::CopyPoseFrom(const Transform& other)
{
    m_localPosition = other.m_localPosition;
    m_localRotation = other.m_localRotation;
    m_localScale = other.m_localScale;
    Touch();
}

// ---------------- world pose ----------------

Vector3 Transform::position() const
{
    return m_parent ? m_parent->TransformPoint(m_localPosition) : m_localPosition;
}

void Transform::setPosition(const Vector3& v)
{
    m_localPosition = m_parent ? m_parent->InverseTransformPoint(v) : v;
    Touch();
}

// Multiplies ancestors on from the left: for A > B > C the result is A * B * C, with C's own
// rotation applied first.
Quaternion Transform::rotation() const
{
    Quaternion q = m_localRotation;
    for (const Transform* p = m_parent; p; p = p->m_parent) q = p->m_localRotation * q;
    return q;
}

void Transform::setRotation(const Quaternion& q)
{
    m_localRotation = m_parent ? Quaternion::Inverse(m_parent->rotation()) * q : q;
    Touch();
}

Vector3 Transform::eulerAngles() const { return rotation().eulerAngles(); }
void Transform::setEulerAngles(const Vector3& euler) { setRotation(Quaternion::Euler(euler)); }

// A per-axis product up the chain that ignores rotations between levels; a turned child under an
// unevenly scaled parent is skewed in a way that one vector cannot express.
Vector3 Transform::lossyScale() const
{
    Vector3 s = m_localScale;
    for (const Transform* p = m_parent; p; p = p->m_parent) s = Vector3::Scale(s, p->m_localScale);
    return s;
}

// Touches twice, so PoseChanged also runs twice, the first time with the old rotation.
void Transform::SetPositionAndRotation(const Vector3& position, const Quaternion& rotation)
{
    setPosition(position);
    setRotation(rotation);
}

Vector3 Transform::right() const { return rotation() * Vector3::right(); }
Vector3 Transform::up() const { return rotation() * Vector3::up(); }
Vector3 Transform::forward() const { return rotation() * Vector3::forward(); }
// These replace the whole rotation, starting from the world axis; the previous turn about the new
// direction is not kept.
void Transform::setRight(const Vector3& v) { setRotation(Quaternion::FromToRotation(Vector3::right(), v)); }
void Transform::setUp(const Vector3& v) { setRotation(Quaternion::FromToRotation(Vector3::up(), v)); }
void Transform::setForward(const Vector3& v) { setRotation(Quaternion::LookRotation(v)); }

Matrix4x4 Transform::localToWorldMatrix() const
{
    Matrix4x4 m = Matrix4x4::TRS(m_localPosition, m_localRotation, m_localScale);
    return m_parent ? m_parent->localToWorldMatrix() * m : m;
}

Matrix4x4 Transform::worldToLocalMatrix() const { return localToWorldMatrix().inverse(); }

// Scales, rotates, then moves, and hands the result to the parent. With position x = 1, scale 2
// and no rotation, x = 3 becomes 3 * 2 + 1 = 7.
Vector3 Transform::TransformPoint(const Vector3& p) const
{
    Vector3 v = m_localRotation * Vector3::Scale(p, m_localScale) + m_localPosition;
    return m_parent ? m_parent->TransformPoint(v) : v;
}

// Undoes TransformPoint in reverse, outermost ancestor first: 7 becomes (7 - 1) / 2 = 3. On an
// axis with zero scale the result is 0.
Vector3 Transform::InverseTransformPoint(const Vector3& p) const
{
    Vector3 local = m_parent ? m_parent->InverseTransformPoint(p) : p;
    return divideScale(Quaternion::Inverse(m_localRotation) * (local - m_localPosition), m_localScale);
}

// Rotation alone, so length is kept; TransformVector also applies scale, and neither adds
// position.
Vector3 Transform::TransformDirection(const Vector3& d) const { return rotation() * d; }
Vector3 Transform::InverseTransformDirection(const Vector3& d) const { return Quaternion::Inverse(rotation()) * d; }

Vector3 Transform::TransformVector(const Vector3& v) const
{
    Vector3 r = m_localRotation * Vector3::Scale(v, m_localScale);
    return m_parent ? m_parent->TransformVector(r) : r;
}

Vector3 Transform::InverseTransformVector(const Vector3& v) const
{
    Vector3 local = m_parent ? m_parent->InverseTransformVector(v) : v;
    return divideScale(Quaternion::Inverse(m_localRotation) * local, m_localScale);
}

// Self space uses the rotation but not the scale, so a step of 1 forward is one world unit even on
// an enlarged object.
void Transform::Translate(const Vector3& translation, Space relativeTo)
{
    if (relativeTo == Space::World) setPosition(position() + translation);
    else setPosition(position() + TransformDirection(translation));
}

void Transform::Translate(const Vector3& translation, const Transform* relativeTo)
{
    if (relativeTo) setPosition(position() + relativeTo->TransformDirection(translation));
    else setPosition(position() + translation);
}

// Multiplying on the right turns about the object's own axes, on the left about the world axes.
void Transform::Rotate(const Vector3& eulers, Space relativeTo)
{
    const Quaternion q = Quaternion::Euler(eulers);
    if (relativeTo == Space::Self) setLocalRotation(m_localRotation * q);
    else setRotation(q * rotation());
}

void Transform::Rotate(const Vector3& axis, float angle, Space relativeTo)
{
    if (relativeTo == Space::Self) setLocalRotation(m_localRotation * Quaternion::AngleAxis(angle, axis));
    else setRotation(Quaternion::AngleAxis(angle, axis) * rotation());
}

// Swings the offset from the point and turns the object by the same rotation, so its distance to
// the point stays: (1, 0, 0) turned 180 degrees about y around the origin lands at (-1, 0, 0).
void Transform::RotateAround(const Vector3& point, const Vector3& axis, float angle)
{
    const Quaternion q = Quaternion::AngleAxis(angle, axis);
    setPosition(point + q * (position() - point));
    setRotation(q * rotation());
}

void Transform::LookAt(const Vector3& worldPosition, const Vector3& worldUp)
{
    const Vector3 dir = worldPosition - position();
    // At zero distance there is no direction to look in, so the rotation is left alone.
    if (dir.sqrMagnitude() == 0.0f) return;
    setRotation(Quaternion::LookRotation(dir, worldUp));
}

void Transform::LookAt(const Transform* target, const Vector3& worldUp)
{
    if (target) LookAt(target->position(), worldUp);
}

} // namespace engine
