#pragma once

#include <cstdint>
#include <string>

#include "orvik/ClipboardBackend.h"
#include "orvik/OrvikApi.h"

namespace Orvik {

// Text on the system clipboard, and a process-internal clipboard that collects text whenever no
// window is given. The window argument is a window handle value; 0 means none. Without an
// installed backend the system clipboard cannot be opened: calls with a window fail (false, empty
// text) while the internal clipboard keeps working. Used on the user-interface thread only.
class ORVIK_API ClipboardHelper {
public:
    ClipboardHelper() = default;
    ClipboardHelper(const ClipboardHelper&) = default;
    ClipboardHelper& operator=(const ClipboardHelper&) { return *this; }
    ClipboardHelper& operator=(ClipboardHelper&&) noexcept { return *this; }

    // The backend stays owned by the caller and must outlive its use; null removes it.
    static void setBackend(ClipboardBackend* backend);
    static ClipboardBackend* getBackend();

    // With append the text goes after the present text and a CR LF (none when that is empty).
    static bool copyString(const std::u16string& text, bool append, std::uint64_t window);
    static bool copyString(const std::u16string& text);
    static bool appendString(const std::u16string& text);
    static std::u16string getClipboardData(std::uint64_t window);
    static const std::u16string& getInternalData();
    // Empties the internal clipboard only.
    static void clear();

private:
    static std::u16string m_internalClipboard;
    static ClipboardBackend* m_backend;
};

}  // namespace Orvik
