#include "toolkit/gamekit/reference_collector.h"

#include "toolkit/gamebase/game_tools.h"

#include <algorithm>

namespace GameKit {

engine::Object* ReferenceTable::GetObject(const std::string& key) const
{
    auto it = m_dictObject.find(key);
    return it == m_dictObject.end() ? nullptr : it->second.get();
}

void ReferenceTable::SortReference()
{
    std::stable_sort(m_listReference.begin(), m_listReference.end(), ReferenceCollectorDataComparer{});
}

void ReferenceTable::OnAfterDeserialize()
{
    m_dictObject.clear();
    for (const ReferenceCollectorData& data : m_listReference) m_dictObject.emplace(data.key, data.gameObject);
}

engine::Transform* ReferenceTable::FindChild(engine::Transform* parent, const std::string& findName)
{
    return GameBase::GameTools::GameTools::FindChild(parent, findName);
}

void ReferenceTable::VisitReferences(engine::ReferenceVisitor& visitor)
{
    for (ReferenceCollectorData& data : m_listReference) visitor(data.gameObject);
    OnAfterDeserialize();
}

ReferenceCollector::ReferenceCollector(const ReferenceCollector& other)
    : GameKitBehaviour(other), ReferenceTable(other)
{
}

void ReferenceCollector::VisitReferences(engine::ReferenceVisitor& visitor) { ReferenceTable::VisitReferences(visitor); }

} // namespace GameKit

ReferenceCollector::ReferenceCollector(const ReferenceCollector& other)
    : engine::ScriptBehaviour(other), GameKit::ReferenceTable(other)
{
}

void ReferenceCollector::VisitReferences(engine::ReferenceVisitor& visitor) { GameKit::ReferenceTable::VisitReferences(visitor); }
