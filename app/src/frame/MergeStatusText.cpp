/*
 * Holds one line of text about a running merge, replaced at each stage and handed out as a copy,
 * under a lock so that threads can share it.
 */
#include "app/frame/MergeStatusText.h"

#include <mutex>

#include "orvik/TextConvert.h"

namespace vuna {

void MergeStatusText::Searching() {
    std::lock_guard hold(m_lock);
    m_text = u"Searching for the files...";
}

void MergeStatusText::Merging(std::size_t count, std::u16string_view target, bool byTimeStamps) {
    std::u16string text = byTimeStamps ? u"Merging " : u"Appending ";
    text += Orvik::fromUtf8(std::to_string(count));
    text += count == 1 ? u" file" : u" files";
    text += byTimeStamps ? u" by time stamp into " : u" one after the other into ";
    text += target;
    // The text is complete by now, so the lock covers only the move.
    std::lock_guard hold(m_lock);
    m_text = std::move(text);
}

std::u16string MergeStatusText::GetStatusText() {
    std::lock_guard hold(m_lock);
    return m_text;
}

}  // namespace vuna
