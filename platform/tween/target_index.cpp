/*
 * Maps object addresses to tween indices with linear probing over a power-of-two table. Lookups
 * walk from a key's home cell to the first empty one, so Set keeps empty cells available and Erase
 * closes the gaps it makes.
 */
#include "platform/tween/target_index.h"

namespace tween::detail {

size_t TargetIndex::Home(const void* key) const
{
    auto h = static_cast<uint64_t>(reinterpret_cast<uintptr_t>(key));
    h ^= h >> 29;
    h *= 0x9E3779B97F4A7C15ull;
    // Masking replaces a modulo and needs a power-of-two table that is not empty.
    return static_cast<size_t>(h >> 17) & (m_cells.size() - 1);
}

uint32_t TargetIndex::Find(const void* key) const
{
    if (m_size == 0 || !key) return kNone;
    const size_t mask = m_cells.size() - 1;
    // Ends because Set leaves at least a quarter of the cells empty.
    for (size_t i = Home(key);; i = (i + 1) & mask) {
        if (m_cells[i].key == key) return m_cells[i].value;
        if (!m_cells[i].key) return kNone;
    }
}

void TargetIndex::Set(const void* key, uint32_t value)
{
    if (!key) return;
    // A table of 16 holds 12 keys; the next Set doubles it.
    if ((m_size + 1) * 4 > m_cells.size() * 3) Grow();
    const size_t mask = m_cells.size() - 1;
    for (size_t i = Home(key);; i = (i + 1) & mask) {
        if (m_cells[i].key == key) {
            m_cells[i].value = value;
            return;
        }
        if (!m_cells[i].key) {
            m_cells[i] = {key, value};
            ++m_size;
            return;
        }
    }
}

void TargetIndex::Erase(const void* key)
{
    if (m_size == 0 || !key) return;
    const size_t mask = m_cells.size() - 1;
    size_t i = Home(key);
    while (m_cells[i].key != key) {
        if (!m_cells[i].key) return;
        i = (i + 1) & mask;
    }
    // Backward shift: pull later cells of the run into the gap when the gap lies on their way home.
    for (size_t j = (i + 1) & mask; m_cells[j].key; j = (j + 1) & mask) {
        const size_t home = Home(m_cells[j].key);
        // True when the cell's home lies after the gap, up to the cell itself, wrapping included;
        // moving it would put it before its home.
        const bool between = i <= j ? (home > i && home <= j) : (home > i || home <= j);
        if (!between) {
            m_cells[i] = m_cells[j];
            i = j;
        }
    }
    m_cells[i] = Cell{};
    --m_size;
}

void TargetIndex::Clear()
{
    for (auto& c : m_cells) c = Cell{};
    m_size = 0;
}

void TargetIndex::Release()
{
    std::vector<Cell>().swap(m_cells);
    m_size = 0;
}

void TargetIndex::Grow()
{
    std::vector<Cell> old = std::move(m_cells);
    // Homes depend on the table size, so the keys are inserted again.
    m_cells.assign(old.empty() ? 16 : old.size() * 2, Cell{});
    m_size = 0;
    for (const Cell& c : old)
        if (c.key) Set(c.key, c.value);
}

} // namespace tween::detail
