/*
 * Hands trigger rules and queries on to m_triggers and the clearing of bookmarks to m_find, adding
 * only the start position and decoder table that the rules need.
 */
#include "engine/VirtualLineFile.h"
#include "engine/internal/FindState.h"
#include "engine/internal/TriggerState.h"

namespace vuna {

void VirtualLineFile::SetTriggers(const std::vector<TriggerPattern>& rules, std::int32_t mode) {
    std::int64_t start = m_index.SectionSize();
    // A negative section size gives way to the reader's size.
    if (start < 0) start = m_reader.GetSize();
    m_triggers->Set(rules, mode, start, m_wide ? nullptr : m_decoder.Table());
}

bool VirtualLineFile::HasTriggers() const { return m_triggers->HasRules(); }

TriggerMatch VirtualLineFile::TakeTriggerMatch() { return m_triggers->Take(); }

std::int64_t VirtualLineFile::GetTriggerMatchCount() { return m_triggers->GetMatchCount(); }

TracedCriticalSection& VirtualLineFile::TriggerLock() { return m_triggers->Lock(); }

void VirtualLineFile::ClearBookmarks() { m_find->ClearBookmarks(); }

}  // namespace vuna
