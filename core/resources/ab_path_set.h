#pragma once
// A set of package paths that keeps the order in which paths were added.
#include <string>
#include <unordered_set>
#include <vector>

namespace Common::Util {

class ABPathSet {
public:
    // False when the path is already in the set.
    bool Add(const std::string& path)
    {
        if (!m_members.insert(path).second) return false;
        m_order.push_back(path);
        return true;
    }
    bool Contains(const std::string& path) const { return m_members.count(path) != 0; }
    size_t Count() const { return m_order.size(); }
    bool empty() const { return m_order.empty(); }
    void Clear()
    {
        m_order.clear();
        m_members.clear();
    }
    auto begin() const { return m_order.begin(); }
    auto end() const { return m_order.end(); }
    const std::vector<std::string>& items() const { return m_order; }

private:
    std::vector<std::string> m_order;
    std::unordered_set<std::string> m_members;
};

} // namespace Common::Util
