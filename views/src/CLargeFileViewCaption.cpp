/*
 * Builds the caption and icon of a view's tab and the text that describes its file. UpdateTabText
 * gets the title from GetTabTitle, which returns the plain file name or has ExpandTitleTemplate
 * fill in the configured pattern, and sends it to the tab strip only if it differs from
 * m_tabCaption. GetDistinguishingFolder supplies the part of the path that tells apart open files
 * of the same name. File times come from statx, both for the title's date fields and for the info
 * text.
 */
#include <fcntl.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <set>
#include <string>
#include <vector>

#include "engine/FormatGroupedNumber.h"
#include "engine/VirtualLineFile.h"
#include "orvik/Calendar.h"
#include "orvik/FileSystem.h"
#include "orvik/TextConvert.h"
#include "platform/windows/MessageQueue.h"
#include "platform/windows/TimerService.h"
#include "toolkit/AppearanceManager.h"
#include "toolkit/FormatString.h"
#include "views/CLargeFileView.h"
#include "views/FormatByteSize.h"
#include "views/OpenFileNameTable.h"
#include "views/ViewHost.h"
#include "views/ViewMessages.h"

namespace vuna {
namespace {

// The times of a file as statx gives them; birth is absent where the file system keeps none.
struct FileTimes {
    // Stays false if the path is empty or statx fails; the other fields are then just zeros.
    bool valid = false;
    uint64_t size = 0;
    bool hasBirth = false;
    statx_timestamp birth{};
    statx_timestamp write{};
    statx_timestamp access{};
};

FileTimes ReadFileTimes(const std::u16string& path) {
    FileTimes times;
    struct statx st {};
    const std::string native = Orvik::toUtf8(path);
    if (native.empty() || ::statx(AT_FDCWD, native.c_str(), 0,
                                  STATX_SIZE | STATX_BTIME | STATX_MTIME | STATX_ATIME, &st) != 0) {
        return times;
    }
    times.valid = true;
    times.size = st.stx_size;
    // statx can succeed without supplying every requested field, so the returned mask decides
    // whether the birth time counts.
    times.hasBirth = (st.stx_mask & STATX_BTIME) != 0;
    times.birth = st.stx_btime;
    times.write = st.stx_mtime;
    times.access = st.stx_atime;
    return times;
}

// FILETIME counts 100-nanosecond ticks from 1601, so the ticks up to 1970 are added first. One
// second and 500 nanoseconds past 1970 add 10000005 ticks. Times before 1970 also work, as the
// unsigned sum wraps back to the right value.
FILETIME ToFileTime(const statx_timestamp& t) {
    constexpr uint64_t kEpochTicks = 116444736000000000ull;
    const uint64_t ticks = kEpochTicks + uint64_t(t.tv_sec) * 10000000ull + t.tv_nsec / 100;
    return FILETIME{uint32_t(ticks), uint32_t(ticks >> 32)};
}

std::u16string LocalTimeText(const statx_timestamp& t) {
    return Calendar::getLocalString(ToFileTime(t), false);
}

std::u16string Two(int value) {
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "%02d", value);
    return Orvik::fromUtf8(buffer);
}

// Replaces every occurrence from left to right, going on after the inserted text.
void ReplaceAll(std::u16string& text, std::u16string_view what, std::u16string_view with) {
    // The search text must not be empty: it would match at every position and the loop would not
    // end.
    for (size_t at = text.find(what); at != std::u16string::npos; at = text.find(what, at + with.size())) {
        text.replace(at, what.size(), with);
    }
}

}  // namespace

void CLargeFileView::UpdateTabText(bool dropCache) {
    // Clearing the stored caption makes an unchanged title go out again, for instance to a tab
    // strip that has not had it yet.
    if (dropCache) {
        m_tabCaption.clear();
    }
    std::u16string caption;
    if (m_recentFile.get() && m_recentFile.getType() == kTypeSnippets) {
        // A snippet view takes its source view's title. The main frame's global snippet view has
        // no source and keeps the caption it was given, as does one whose source has gone.
        if (!m_links.snippetSource) {
            return;
        }
        caption = m_links.snippetSource->GetTabTitle();
    } else {
        caption = GetTabTitle();
        caption += ChangedContentMark(m_lineFile && m_lineFile != m_originalFile, m_contentState);
        const int32_t views = m_recentFile.get() ? m_recentFile.getCurrentViewCount() : 0;
        // The count is of views beyond the first, going by the number shown: a count of 1 gives "
        // : 2", and 0 adds nothing.
        if (views > 0) {
            caption += u" : " + Orvik::fromUtf8(std::to_string(views + 1));
        }
    }
    if (caption == m_tabCaption) {
        return;
    }
    // Stored before sending because the message carries a pointer into the member. It is stored
    // even when there is no tab strip, so a later call with the same title sends nothing unless
    // dropCache is set.
    m_tabCaption = caption;
    if (const plat::Hwnd tabs = TabStripWindow()) {
        plat::SendMessage(tabs, TabSetTextMessageId(), plat::PackPointer<plat::WParam>(m_tabCaption.c_str()),
                          GetHwnd().ToLParam());
    }
}

std::u16string CLargeFileView::GetTabTitle() {
    const std::u16string current =
        m_recentFile.get() ? std::u16string(m_recentFile.getCurrentPath()) : m_filePath;
    const std::u16string name = FileSystem::getFileName(current);
    const CIAppConfig cfg = Config();
    const CIAppearance appearance = cfg.get() ? cfg.getAppearance() : CIAppearance();
    if (!appearance.get() || std::u16string(appearance.getExtendedFileDisplay()).empty()) {
        return name;
    }
    // Without the "always" setting, the longer title appears only while at least two open paths
    // share this file name.
    if (appearance.getShowAlwaysExtendedFileDisplay() ||
        OpenFileNameTable::Instance().PathsOf(name).size() >= 2) {
        return ExpandTitleTemplate();
    }
    return name;
}

std::u16string CLargeFileView::ExpandTitleTemplate() {
    const CIAppConfig cfg = Config();
    const CIAppearance appearance = cfg.get() ? cfg.getAppearance() : CIAppearance();
    std::u16string text = appearance.get() ? std::u16string(appearance.getExtendedFileDisplay()) : u"";
    const std::u16string current =
        m_recentFile.get() ? std::u16string(m_recentFile.getCurrentPath()) : m_filePath;
    const std::vector<std::u16string> folders = FileSystem::getPathAsArray(current, false);
    const std::u16string name = FileSystem::getFileName(current);
    const bool snippets = m_recentFile.get() && m_recentFile.getType() == kTypeSnippets;
    // A snippet view takes its dates from the file its lines come from, not from its own path.
    const std::u16string timed = snippets && m_lineFile ? Orvik::fromUtf8(m_lineFile->GetPath()) : current;
    // If the times can't be read this stays zeroed, and the date fields come out as year 1900,
    // month 01, day 00.
    std::tm local{};
    const FileTimes times = ReadFileTimes(timed);
    if (times.valid) {
        const std::time_t seconds = std::time_t(times.write.tv_sec);
        ::localtime_r(&seconds, &local);
    }
    // ${D0} is the last folder in the list, ${D1} the one before it, and so on. Each gets a
    // trailing slash; a level the path doesn't have becomes empty, so no stray slash is left.
    for (int n = 0; n <= 9; ++n) {
        const std::u16string placeholder = u"${D" + std::u16string(1, char16_t(u'0' + n)) + u"}";
        const std::u16string folder =
            size_t(n) < folders.size() ? folders[folders.size() - 1 - size_t(n)] + u"/" : std::u16string();
        ReplaceAll(text, placeholder, folder);
    }
    const int year = local.tm_year + 1900;
    ReplaceAll(text, u"${DD}", Two(local.tm_mday));
    ReplaceAll(text, u"${MM}", Two(local.tm_mon + 1));
    ReplaceAll(text, u"${YY}", Two(year % 100));
    char yyyy[16];
    std::snprintf(yyyy, sizeof yyyy, "%04d", year);
    ReplaceAll(text, u"${YYYY}", Orvik::fromUtf8(yyyy));
    ReplaceAll(text, u"${hh}", Two(local.tm_hour));
    ReplaceAll(text, u"${h}", Orvik::fromUtf8(std::to_string(local.tm_hour)));
    ReplaceAll(text, u"${mm}", Two(local.tm_min));
    ReplaceAll(text, u"${ss}", Two(local.tm_sec));
    // The DIFF placeholder: the first DIFF with "${" before it and "}" after it on its line.
    for (size_t diff = text.find(u"DIFF"); diff != std::u16string::npos;
         diff = text.find(u"DIFF", diff + 1)) {
        const size_t open = text.rfind(u"${", diff);
        const size_t close = text.find(u'}', diff + 4);
        if (open == std::u16string::npos || close == std::u16string::npos || text.find(u'\n', open) < close) {
            continue;
        }
        const std::u16string placeholder = text.substr(open, close + 1 - open);
        // Text inside the braces around DIFF is kept: "${[DIFF]}" with the folder "x" becomes
        // "[x]". It is also kept when the folder comes back empty.
        const std::u16string prefix = text.substr(open + 2, diff - open - 2);
        const std::u16string suffix = text.substr(diff + 4, close - diff - 4);
        ReplaceAll(text, placeholder, prefix + GetDistinguishingFolder() + suffix);
        break;
    }
    // Name and path go in after the date fields, so a file name that itself contains "${DD}" is
    // not expanded.
    ReplaceAll(text, u"${Name}", name);
    ReplaceAll(text, u"${Path}", m_filePath);
    return text;
}

// Splits every open path with this file name into entries, strips what all of them share at either
// end, and returns the first own entry found in no other path. From a, x, src and a, y, src only x
// and y remain, so the first file gets "x". Returns nothing if m_filePath is not among the open
// paths.
std::u16string CLargeFileView::GetDistinguishingFolder() {
    const std::u16string current =
        m_recentFile.get() ? std::u16string(m_recentFile.getCurrentPath()) : m_filePath;
    const std::vector<std::u16string> paths =
        OpenFileNameTable::Instance().PathsOf(FileSystem::getFileName(current));
    const auto own = std::find(paths.begin(), paths.end(), m_filePath);
    if (own == paths.end()) {
        return {};
    }
    std::vector<std::vector<std::u16string>> lists;
    for (const std::u16string& path : paths) lists.push_back(FileSystem::getPathAsArray(path, true));
    const auto allShare = [&lists](bool front) {
        for (const auto& list : lists) {
            // An empty list counts as not shared. This ends both trimming loops, even with a
            // single path, which is trimmed to nothing and gives an empty result.
            if (list.empty() || (front ? list.front() != lists[0].front() : list.back() != lists[0].back())) {
                return false;
            }
        }
        return true;
    };
    while (allShare(true)) {
        for (auto& list : lists) list.erase(list.begin());
    }
    while (allShare(false)) {
        for (auto& list : lists) list.pop_back();
    }
    const size_t self = size_t(own - paths.begin());
    std::set<std::u16string> others;
    for (size_t i = 0; i < lists.size(); ++i) {
        if (i != self) others.insert(lists[i].begin(), lists[i].end());
    }
    for (const std::u16string& entry : lists[self]) {
        if (!others.contains(entry)) {
            return entry;
        }
    }
    // No single entry is unique, so all remaining ones are joined. With x, y against x, z and w,
    // y, both x and y occur elsewhere and the result is "x/y".
    std::u16string joined;
    for (const std::u16string& entry : lists[self]) {
        joined += (joined.empty() ? u"" : u"/") + entry;
    }
    return joined;
}

void CLargeFileView::SetTabImageAt(int32_t icon, int32_t slot) {
    const plat::Hwnd tabs = TabStripWindow();
    if (!tabs) {
        return;
    }
    AppearanceManager& appearance = AppearanceManager::GetInstance();
    const auto send = [&](int32_t at, int32_t id) {
        // The message packs the slot into the high 16 bits and the image index into the low 16, so
        // slot 2 with index 5 is 0x20005. A negative index is sent as 0.
        const uint32_t index = uint32_t(std::max(appearance.GetImageIndex(uint32_t(id)), 0)) & 0xFFFFu;
        plat::SendMessage(tabs, TabSetImageMessageId(), plat::WParam((uint32_t(at) << 16) | index),
                          GetHwnd().ToLParam());
    };
    if (slot > 0) {
        const int32_t count =
            int32_t(plat::SendMessage(tabs, TabGetImageCountMessageId(), 0, GetFileViewWindow().ToLParam()));
        for (int32_t missing = count; missing < slot; ++missing) send(slot, kIconBlank);
    }
    send(slot, icon);
}

void CLargeFileView::UpdateActivityTabImage() {
    constexpr int32_t kStateDeleted = 3;
    // Tested before activity, so the deleted icon wins. A file of size 0 gets it too.
    if (m_lineFile && (m_lastChangeState == kStateDeleted || m_lineFile->GetFileSize(false) == 0)) {
        SetTabImage(kIconDeleted);
        return;
    }
    const CIAppConfig cfg = Config();
    const uint32_t idleDelay = uint32_t(cfg.get() ? cfg.getIdleDelay() : 5000);
    // With a delay of 5000 and activity at tick 10000, the tab stays blank up to tick 15000 and
    // shows the file icon after that. The icon follows the clock only when this method is called
    // again.
    SetTabImage(plat::GetTickCount() - m_lastActivityTick > idleDelay ? kIconFileView : kIconBlank);
}

std::u16string CLargeFileView::GetFileInfoText() {
    if (m_remote.handler && m_recentFile.get() && m_recentFile.getType() == kTypeUrl) {
        return GetRemoteFileInfoText();
    }
    const bool snippets = m_recentFile.get() && m_recentFile.getType() == kTypeSnippets;
    const std::u16string current =
        m_recentFile.get() ? std::u16string(m_recentFile.getCurrentPath()) : m_filePath;
    std::u16string text = snippets ? u"Snippet view" : current;
    // A snippet view is headed as such, but size and times are those of the file behind it.
    const std::u16string file = snippets && m_lineFile ? Orvik::fromUtf8(m_lineFile->GetPath()) : current;
    const FileTimes times = ReadFileTimes(file);
    if (!times.valid) {
        return text + u"\nCannot access file / file is not existing";
    }
    // Where the file system keeps no birth time the field stays empty rather than show another.
    const std::u16string created = times.hasBirth ? LocalTimeText(times.birth) : u"";
    text +=
        FormatString(u"\nSize : %s (%s bytes)\nCreated:     %s\nLast write:  %s", FormatByteSize(times.size),
                     FormatGroupedNumber(int64_t(times.size)), created, LocalTimeText(times.write));
    // Seconds and nanoseconds are both compared, so even a gap of less than a second adds the
    // access line.
    if (times.access.tv_sec != times.write.tv_sec || times.access.tv_nsec != times.write.tv_nsec) {
        text += u"\nLast access: " + LocalTimeText(times.access);
    }
    return text;
}

}  // namespace vuna
