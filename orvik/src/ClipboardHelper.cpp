/*
 * Keeps a process-wide text clipboard and passes requests for a non-zero window to a replaceable
 * backend. Window 0 means the internal string and needs no backend; without one, other windows
 * fail on copying and read as empty.
 */
#include "orvik/ClipboardHelper.h"

namespace Orvik {

ClipboardBackend::~ClipboardBackend() = default;

std::u16string ClipboardHelper::m_internalClipboard;
ClipboardBackend* ClipboardHelper::m_backend = nullptr;

// Just the pointer is kept, so the backend must outlive its use here; null detaches it.
void ClipboardHelper::setBackend(ClipboardBackend* backend) { m_backend = backend; }

ClipboardBackend* ClipboardHelper::getBackend() { return m_backend; }

bool ClipboardHelper::copyString(const std::u16string& text, bool append, std::uint64_t window) {
    // Appending to "a" the text "b" stores "a\r\nb"; an empty clipboard gets no leading line
    // break.
    if (append) {
        std::u16string combined = getClipboardData(window);
        if (!combined.empty()) combined += u"\r\n";
        combined += text;
        return copyString(combined, false, window);
    }
    if (window != 0) return m_backend != nullptr && m_backend->setText(window, text);
    // Callers may hand back getInternalData() itself.
    if (&text != &m_internalClipboard) m_internalClipboard = text;
    return true;
}

bool ClipboardHelper::copyString(const std::u16string& text) { return copyString(text, false, 0); }

bool ClipboardHelper::appendString(const std::u16string& text) { return copyString(text, true, 0); }

std::u16string ClipboardHelper::getClipboardData(std::uint64_t window) {
    if (window == 0) return m_internalClipboard;
    return m_backend != nullptr ? m_backend->getText(window) : std::u16string();
}

const std::u16string& ClipboardHelper::getInternalData() { return m_internalClipboard; }

void ClipboardHelper::clear() { m_internalClipboard.clear(); }

}  // namespace Orvik
