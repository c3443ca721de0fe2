#include "toolkit/RandomColorPicker.h"

#include <algorithm>
#include <cstdlib>

namespace vuna {

RandomColorPicker::RandomColorPicker() { m_recent.fill(-1); }

RandomColorPicker& RandomColorPicker::GetInstance() {
    static RandomColorPicker picker;
    return picker;
}

int64_t RandomColorPicker::Pick() {
    int64_t index = 0;
    do {
        index = int64_t(std::rand()) % kColorCount;
    } while (std::find(m_recent.begin(), m_recent.end(), index) != m_recent.end());
    m_recent[size_t(m_next)] = index;
    m_next = (m_next + 1) % int64_t(kRecentCount);
    return index;
}

}  // namespace vuna
