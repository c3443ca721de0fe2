#include "automation/ScriptErrorList.h"

#include <limits>
#include <stdexcept>

namespace vuna {

ScriptErrorList& ScriptErrorList::Instance() {
    static ScriptErrorList list;
    return list;
}

void ScriptErrorList::Append(ScriptError error) {
    // The count travels as a 32-bit integer.
    if (m_errors.size() >= size_t(std::numeric_limits<int32_t>::max()))
        throw std::length_error("list too long");
    m_errors.push_back(std::move(error));
}

}  // namespace vuna
