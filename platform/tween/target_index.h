#pragma once
// Internal: an open-addressing map from a target object to the first tween of its list. It grows by
// doubling and never allocates while its size stays within what it has held before.
#include <cstddef>
#include <cstdint>
#include <vector>

namespace tween::detail {

class TargetIndex {
public:
    static constexpr uint32_t kNone = 0xFFFFFFFFu;

    // The value stored for key, or kNone.
    uint32_t Find(const void* key) const;
    // Stores or replaces the value of key.
    void Set(const void* key, uint32_t value);
    void Erase(const void* key);
    bool empty() const { return m_size == 0; }
    void Clear();
    void Release(); // Clear and free the table

private:
    struct Cell {
        const void* key = nullptr;
        uint32_t value = kNone;
    };
    size_t Home(const void* key) const;
    void Grow();

    std::vector<Cell> m_cells; // power-of-two size, or empty
    size_t m_size = 0;
};

} // namespace tween::detail
