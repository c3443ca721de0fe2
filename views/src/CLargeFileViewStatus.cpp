/*
 * Keeps the view's status texts, tab image and bookmark marks up to date, and restores the
 * position and bookmarks stored for a file. A changed status text is kept in a member first, and
 * then a message tells the main frame to check its status bar. Restoring parses stored numbers
 * separated by colons and trusts the byte position more than the line number, as the file may have
 * changed since. It sets the line count first, then the focus and scroll position, then the
 * bookmarks, from which the scroll marks are built last.
 */
#include <algorithm>
#include <charconv>
#include <optional>

#include "engine/FormatGroupedNumber.h"
#include "engine/VirtualLineFile.h"
#include "orvik/DebugMessenger.h"
#include "orvik/TextConvert.h"
#include "platform/windows/MessageQueue.h"
#include "platform/windows/TimerService.h"
#include "toolkit/AppearanceManager.h"
#include "toolkit/FormatString.h"
#include "views/CLargeFileView.h"
#include "views/FormatByteSize.h"
#include "views/OpenFileNameTable.h"
#include "views/ViewMessages.h"

namespace vuna {

namespace {

// The parts of a stored "a:b[:c]" text as decimal numbers; none when a part is not a plain
// decimal number (no sign, no blank, no other character) or the count is not allowed.
std::optional<std::vector<int64_t>> ParseStoredNumbers(std::u16string_view text, size_t minParts,
                                                       size_t maxParts) {
    // "1200:35" gives 1200 and 35. "12:" gives nothing, because the text after the last colon
    // counts as a part and is empty.
    std::vector<int64_t> values;
    size_t start = 0;
    for (;;) {
        const size_t colon = text.find(u':', start);
        const std::u16string_view part =
            text.substr(start, colon == std::u16string_view::npos ? text.npos : colon - start);
        if (part.empty() || part.size() > 19) {
            return std::nullopt;
        }
        int64_t value = 0;
        for (const char16_t ch : part) {
            if (ch < u'0' || ch > u'9') {
                return std::nullopt;
            }
            value = value * 10 + (ch - u'0');
        }
        values.push_back(value);
        if (colon == std::u16string_view::npos) {
            break;
        }
        start = colon + 1;
    }
    if (values.size() < minParts || values.size() > maxParts) {
        return std::nullopt;
    }
    return values;
}

// Counts colons without looking at the parts, so an empty text also has one part.
size_t CountParts(std::u16string_view text) { return size_t(std::count(text.begin(), text.end(), u':')) + 1; }

}  // namespace

void CLargeFileView::SendCheckStatusBar() { SendToMainFrame(CheckStatusBarMessageId(), 0, 0); }

void CLargeFileView::SetStatusText(const std::u16string& text) {
    m_statusText = text;
    SendCheckStatusBar();
}

void CLargeFileView::SetTemporaryStatusText(const std::u16string& text) {
    // Setting the same text again neither restarts the timer nor notifies the main frame.
    if (text == m_indexStatusText) {
        return;
    }
    if (IsWindow()) {
        // Restarted for each new text, so one that replaces another after 3 seconds still gets its
        // full 5.
        plat::KillTimer(GetHwnd(), kTimerTemporaryStatus);
        plat::SetTimer(GetHwnd(), kTimerTemporaryStatus, 5000);
    }
    m_indexStatusText = text;
    SendCheckStatusBar();
}

void CLargeFileView::UpdateSizeText() {
    if (!m_lineFile) {
        return;
    }
    const int64_t size = std::max<int64_t>(m_lineFile->GetFileSize(true), 0);
    std::u16string text = FormatString(u"%s (%s lines)", FormatByteSize(uint64_t(size)),
                                       FormatGroupedNumber(int64_t(m_lineFile->GetLineCount())));
    // The image index goes in front of the text, as in "I:7|" followed by the size.
    if (m_indexFlagSeen) {
        text = FormatString(u"I:%d|", AppearanceManager::GetInstance().GetImageIndex(kIconMarkedLine)) + text;
    }
    // Only a changed text is sent on, which keeps frequent calls cheap.
    if (text != m_sizeText) {
        m_sizeText = text;
        SendCheckStatusBar();
    }
}

std::u16string CLargeFileView::GetPositionText() {
    m_positionText.clear();
    if (m_lineFile && m_lineFile->GetFocusLine() >= 0) {
        m_positionText =
            FormatString(u"Line %s, Offset %s", FormatGroupedNumber(m_lineFile->GetFocusLine() + 1),
                         FormatGroupedNumber(std::max<int64_t>(m_lineFile->GetFocusPosition(), 0)));
    }
    return m_positionText;
}

void CLargeFileView::SetTabImage(int32_t icon) {
    // A snippet file keeps its own icon whatever the caller asks for. This comes before the
    // comparison, so repeated requests for other icons send nothing.
    if (m_recentFile.get() && m_recentFile.getType() == kTypeSnippets) {
        icon = kIconSnippetView;
    }
    if (icon == m_lastTabImage) {
        return;
    }
    const int32_t index = AppearanceManager::GetInstance().GetImageIndex(uint32_t(icon));
    const plat::Hwnd tabs = TabStripWindow();
    if (tabs) {
        // A missing image (negative index) falls back to image 0.
        plat::SendMessage(tabs, TabSetImageMessageId(), plat::WParam(uint32_t(std::max(index, 0)) & 0xFFFFu),
                          GetHwnd().ToLParam());
    }
    m_lastTabImage = icon;
}

void CLargeFileView::UnregisterOpenFileName() {
    // The flag makes repeated calls harmless. The name is taken from m_filePath, so call this
    // before that changes.
    if (m_nameRegistered) {
        OpenFileNameTable::Instance().Unregister(m_filePath);
        m_nameRegistered = false;
    }
}

void CLargeFileView::RestoreFileState() {
    if (!m_lineFile) {
        return;
    }
    const bool snippets = m_recentFile.get() && m_recentFile.getType() == kTypeSnippets;
    SetTabImage(snippets ? kIconSnippetView : kIconFileView);
    SetLineCount(GetLineCount());
    const int64_t count = GetLineCount();
    const int64_t size = m_lineFile->GetFileSize(true);
    const std::u16string current = m_recentFile.get() ? std::u16string(m_recentFile.getCurrentLine()) : u"";
    const auto stored = ParseStoredNumbers(current, 2, 2);
    if (stored) {
        if (Orvik::DebugMessenger::getInstance().getLevel() > 2) {
            Orvik::DebugMessenger::getInstance().writeMessage(u"PL Found position: %s", current);
        }
        // The stored line number is not used; the line is worked out from the byte position. If
        // 5000 is stored and the file now has 3000 bytes in 40 lines, line index 39 is taken.
        int64_t position = (*stored)[0];
        int64_t line = 0;
        // A log that was rotated or truncated since: the last line stands in for a lost position.
        if (position >= size || count <= 0) {
            line = std::max<int64_t>(count - 1, 0);
            position = m_lineFile->LineToPosition(line);
        } else {
            line = std::max<int64_t>(m_lineFile->PositionToLine(position), 0);
        }
        m_lineFile->SetFocusLine(line);
        const int32_t offset = m_recentFile.getCurrentLineOffset();
        if (offset >= 0) {
            SetTopLine(line - offset, -1);
            SetCurrentLine(line, true, false, false);
        } else {
            GoToPosition(std::max<int64_t>(position, 0));
        }
    } else if (CountParts(current) != 2 || current.empty()) {
        const CIAppConfig cfg = Config();
        const bool tail = cfg.get() && cfg.getTailOpen();
        const int64_t line = tail ? std::max<int64_t>(count - 1, 0) : 0;
        SetCurrentLine(line, true, false, false);
        if (!m_layout.panes.empty()) {
            EnsureLineVisible(line, -1);
        }
    }
    if (m_recentFile.get()) {
        const uint64_t n = m_recentFile.getBookmarkCount();
        for (uint64_t i = 0; i < n; ++i) {
            const auto parts = ParseStoredNumbers(m_recentFile.getBookmarkAt(i), 2, 3);
            // A bookmark that cannot be read or lies beyond the present end of the file is left
            // out; the rest are still restored.
            if (!parts || (*parts)[0] >= size) {
                continue;
            }
            const int64_t position = (*parts)[0];
            int64_t length = 0;
            if (parts->size() == 3) {
                length = (*parts)[2];
            } else {
                // An entry of two parts has no length, so it reaches to the next line start: from
                // 100 to 180 makes 80. Without a later line start it is 0.
                const int64_t next = m_lineFile->NextLineStart(position);
                length = next > position ? next - position : 0;
            }
            m_lineFile->AppendBookmark(position, (*parts)[1], length);
        }
    }
    UpdateBookmarkMarks();
    UpdateTabText(true);
    m_restored = true;
}

void CLargeFileView::UpdateBookmarkMarks() {
    constexpr size_t kBookmarkKind = 2;
    const CIAppConfig cfg = Config();
    // A negative setting becomes 0 and shows no marks; cast directly to size_t it would be a huge
    // limit.
    const size_t limit = size_t(std::max(cfg.get() ? cfg.getMaxMarkups() : 1000000, 0));
    std::vector<ScrollMarkerKind::Range> ranges;
    if (m_lineFile) {
        const auto& bookmarks = m_lineFile->GetBookmarks();
        for (size_t i = 0; i < bookmarks.size() && i < limit; ++i) {
            const int64_t line = bookmarks[i].line;
            ranges.push_back({line, line});
        }
    }
    // Also called with no ranges, so that the marks of removed bookmarks go away.
    SetMarks(std::move(ranges), kBookmarkKind, m_colorRecord.bookmarkMarkup);
}

std::vector<int64_t> CLargeFileView::BookmarkMarkLines() const {
    std::vector<int64_t> lines;
    // Index 2 is the kind that UpdateBookmarkMarks fills; it may not exist yet. The lines returned
    // are those marks, so the limit on their number applies here too.
    if (m_scrollMarkers.size() > 2) {
        for (const auto& range : m_scrollMarkers[2].ranges) lines.push_back(range.first);
    }
    return lines;
}

}  // namespace vuna
