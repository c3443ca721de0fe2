// Opening a favorite set: its files as they exist now, then the windows arranged as the set says.

#include <array>
#include <cstdio>

#include "app/frame/CMainFrame.h"
#include "orvik/Calendar.h"
#include "orvik/FileFind.h"
#include "orvik/FilePathString.h"
#include "orvik/FileSystem.h"
#include "platform/core/Messages.h"
#include "platform/windows/MessageQueue.h"
#include "views/CFileView.h"

namespace vuna {
namespace {

constexpr uint32_t kCloseAll = 32972;
// The window arrangement of each ArrangeMode.
constexpr std::array<uint32_t, 8> kArrangeCommands = {32990, 32991, 32992, 32993, 32996, 32997, 33181, 33182};

bool IsRemoteAddress(std::u16string_view path) {
    for (std::u16string_view prefix : {u"http://", u"https://", u"ftp://", u"ftps://", u"sftp://", u"scp://"})
        if (path.substr(0, prefix.size()) == prefix) return true;
    return false;
}

// "${YYYY}", "${YY}", "${MM}" and "${DD}" for the day; false when the pattern holds none of them.
bool ExpandDate(std::u16string& pattern, unsigned day) {
    const SYSTEMTIME date = Calendar::getSystemTime(day);
    char year[8], shortYear[8], month[8], dayOfMonth[8];
    std::snprintf(year, sizeof year, "%04u", unsigned(date.wYear));
    std::snprintf(shortYear, sizeof shortYear, "%02u", unsigned(date.wYear % 100));
    std::snprintf(month, sizeof month, "%02u", unsigned(date.wMonth));
    std::snprintf(dayOfMonth, sizeof dayOfMonth, "%02u", unsigned(date.wDay));
    const std::pair<std::u16string_view, std::string> parts[] = {
        {u"${YYYY}", year}, {u"${YY}", shortYear}, {u"${MM}", month}, {u"${DD}", dayOfMonth}};
    bool dated = false;
    for (const auto& [placeholder, text] : parts) {
        for (size_t at = pattern.find(placeholder); at != std::u16string::npos;
             at = pattern.find(placeholder, at)) {
            pattern.replace(at, placeholder.size(), std::u16string(text.begin(), text.end()));
            dated = true;
        }
    }
    return dated;
}

uint64_t Ticks(const FileTime& time) { return (uint64_t(time.highDateTime) << 32) | time.lowDateTime; }

}  // namespace

std::vector<CMainFrame::FavoriteFile> CMainFrame::CollectFavoriteSetFiles(const CIFavoriteSet& set) {
    std::vector<FavoriteFile> files;
    ::FavoriteSet* raw = set.get();
    if (!raw) return files;
    for (uint64_t i = 0; i < raw->GetFilePatternCount(); ++i) {
        const CIFavoriteFileEntry entry(raw->GetFilePatternAt(i), false);
        if (!entry.get()) continue;
        std::u16string pattern(entry.getPattern());
        if (set.getUsePatterns())
            ExpandDate(pattern, unsigned(int64_t(Calendar::today()) + entry.getDateOffset()));
        FilePathString path(pattern);
        path.replaceEnvironmentStrings();
        const std::u16string text = path;
        if (IsRemoteAddress(text)) {
            files.push_back({text, entry.getOpen()});
            continue;
        }
        // Only files written within the last TimeOffset minutes, counted from this minute's start.
        uint64_t threshold = 0;
        if (entry.getTimeOffset() > 0) {
            const uint64_t minute = 60ull * 10000000ull;
            const uint64_t now = Calendar::now64(false) / minute * minute;
            const uint64_t age = uint64_t(entry.getTimeOffset()) * minute;
            threshold = now > age ? now - age : 0;
        }
        Orvik::FileFind find;
        find.findFiles(text, false, nullptr, false);
        for (uint64_t j = 0; j < find.size(); ++j) {
            const Orvik::FileFind::Entry* found = find.getFileInfo(j);
            if (found && Ticks(found->lastWriteTime) >= threshold)
                files.push_back({find.path(j), entry.getOpen()});
        }
    }
    return files;
}

void CMainFrame::OpenFavoriteSet(CIFavoriteSet set) {
    if (!set.get()) return;
    const bool closeOthers = set.getCloseOtherFiles();
    if (closeOthers) plat::SendMessage(GetHwnd(), plat::WM_COMMAND, kCloseAll, 0);
    for (const FavoriteFile& file : CollectFavoriteSetFiles(set)) {
        if (!file.open) continue;
        OpenFile(file.path, FilePathString::isUrlPath(file.path) ? CFileView::kTypeUrl : CFileView::kTypeFile,
                 true);
    }
    const int32_t mode = set.getArrangeMode();
    if (closeOthers && mode >= 0 && size_t(mode) < kArrangeCommands.size())
        plat::SendMessage(GetHwnd(), plat::WM_COMMAND, kArrangeCommands[size_t(mode)], 0);
}

}  // namespace vuna
