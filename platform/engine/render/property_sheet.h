#pragma once
// A bag of shader property values by id: what a material and a property block hold. Colours and vectors
// share one storage (a colour reads back as a vector and the other way round); ints are stored as floats,
// as the engine's int properties are.
#include "platform/engine/math/math.h"
#include "platform/engine/object.h"

#include <variant>
#include <vector>

namespace engine {

class Texture;

using PropertyValue =
    std::variant<float, Vector4, Ref<Texture>, std::vector<float>, std::vector<Vector4>, Matrix4x4, int>;

enum class PropertyKind : int { Float = 0, Vector = 1, Texture = 2, FloatArray = 3, VectorArray = 4, Matrix = 5, Integer = 6 };

class PropertySheet {
public:
    struct Entry {
        int id = 0;
        PropertyValue value;
        PropertyKind kind() const { return static_cast<PropertyKind>(value.index()); }
    };

    // The value of that id, or null. A value of another kind is not returned.
    const float* GetFloat(int id) const { return get<float>(id); }
    const int* GetInteger(int id) const { return get<int>(id); }
    const Vector4* GetVector(int id) const { return get<Vector4>(id); }
    const Matrix4x4* GetMatrix(int id) const { return get<Matrix4x4>(id); }
    const std::vector<float>* GetFloatArray(int id) const { return get<std::vector<float>>(id); }
    const std::vector<Vector4>* GetVectorArray(int id) const { return get<std::vector<Vector4>>(id); }
    // Set: whether a texture entry exists (it may hold null); the texture itself through `texture`.
    bool GetTexture(int id, Texture*& texture) const
    {
        const Ref<Texture>* t = get<Ref<Texture>>(id);
        texture = t ? t->get() : nullptr;
        return t != nullptr;
    }

    // A value of one of the kinds (a float, a Vector4, a Ref<Texture>, ...).
    template <class T>
    void Set(int id, T&& value)
    {
        for (auto& e : m_entries)
            if (e.id == id) {
                e.value = std::forward<T>(value);
                return;
            }
        Entry& e = m_entries.emplace_back();
        e.id = id;
        e.value = std::forward<T>(value);
    }
    bool Has(int id) const { return find(id) != nullptr; }
    // Whether the id holds a value of that kind.
    bool Has(int id, PropertyKind kind) const
    {
        const Entry* e = find(id);
        return e && e->kind() == kind;
    }
    void Remove(int id) { std::erase_if(m_entries, [id](const Entry& e) { return e.id == id; }); }
    void Clear() { m_entries.clear(); }
    bool empty() const { return m_entries.empty(); }
    const std::vector<Entry>& entries() const { return m_entries; }

    const Entry* find(int id) const
    {
        for (const auto& e : m_entries)
            if (e.id == id) return &e;
        return nullptr;
    }

private:
    template <class T>
    const T* get(int id) const
    {
        const Entry* e = find(id);
        return e ? std::get_if<T>(&e->value) : nullptr;
    }
    std::vector<Entry> m_entries;
};

} // namespace engine
