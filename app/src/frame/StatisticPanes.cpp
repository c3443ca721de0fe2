/*
 * Keeps up to kMaxPanes statistic panes and the sources they read, one LogViewStatisticFile per
 * view. SetFile points all panes at the active view's source, which FileOf makes on demand, while
 * find results and file changes reach the panes by way of the window they came from. The panes are
 * handed plain pointers to sources owned by m_files, so a pane must let go of a source before its
 * entry is erased. The two Store methods write pane state back by index, as Create reads it.
 */
#include "app/frame/StatisticPanes.h"

#include <algorithm>

#include "platform/windows/Window.h"
#include "views/CLargeFileView.h"

namespace vuna {
namespace {

constexpr const char16_t* kPaneTitles[StatisticPanes::kMaxPanes] = {
    u"Graphics I",  u"Graphics II",  u"Graphics III",  u"Graphics IV", u"Graphics V",
    u"Graphics VI", u"Graphics VII", u"Graphics VIII", u"Graphics IX", u"Graphics X"};
constexpr uint32_t kPaneStyle = 0x52000000;

}  // namespace

StatisticPanes::StatisticPanes() = default;

StatisticPanes::~StatisticPanes() { Destroy(); }

void StatisticPanes::Create(plat::Hwnd parent, CIAppConfig config,
                            const std::function<void(int32_t, plat::Hwnd)>& added) {
    if (!config.get()) return;
    // The cap keeps r inside kPaneTitles, and a count of zero or less creates no pane.
    const int32_t count = std::min(config.getGraphicsWindowsNumber(), kMaxPanes);
    const CIRecentSettings recent = config.getRecentSettings();
    for (int32_t r = 0; r < count; ++r) {
        auto pane = std::make_unique<Pane>();
        const bool stored = recent.get() && uint64_t(r) < recent.getDefaultQueryCount();
        pane->Client().SetQuery(stored ? std::u16string(recent.getDefaultQueryAt(uint64_t(r)))
                                       : kDefaultQueryUid);
        if (!pane->Create(parent, plat::Rect{0, 0, 100, 100}, kPaneTitles[r], kPaneStyle)) continue;
        // Graph configs are matched by index, so missing ones are added until entry r exists: with
        // none stored and r = 0, one is added.
        while (config.get()->GetGraphConfigCount() <= uint64_t(r))
            config.get()->AddNewGraphConfig()->Release();
        const CIGraphConfig graph(config.get()->GetGraphConfigAt(uint64_t(r)), false);
        if (graph.get() && !graph.getSelectVisible()) pane->Client().ToggleQueryBar();
        added(kFirstPaneIndex + r, pane->GetHwnd());
        m_panes.push_back(std::move(pane));
    }
}

void StatisticPanes::Destroy() {
    // Panes drop their source and go first, since m_files owns what they point to. A window may be
    // gone already, hence the IsWindow test.
    for (auto& pane : m_panes) {
        pane->Client().SetFile(nullptr);
        if (pane->GetHwnd() && plat::IsWindow(pane->GetHwnd())) plat::DestroyWindow(pane->GetHwnd());
    }
    m_panes.clear();
    m_files.clear();
    m_active = nullptr;
    m_activeFile = nullptr;
}

LogViewStatisticFile* StatisticPanes::FileOf(CLargeFileView* view) {
    if (!view) return nullptr;
    auto it = m_files.find(view);
    // A view that opened another line file is read through a new source; no pane keeps the old.
    if (it != m_files.end() && it->second->LineFile() != view->GetLineFile()) {
        for (auto& pane : m_panes)
            if (pane->Client().GetFile() == it->second.get()) pane->Client().SetFile(nullptr);
        // Clearing m_activeFile also makes SetFile see a change when the view stayed the same,
        // even if the new source lands at the old address.
        if (m_activeFile == it->second.get()) m_activeFile = nullptr;
        m_files.erase(it);
        it = m_files.end();
    }
    if (it == m_files.end()) {
        auto file = std::make_unique<LogViewStatisticFile>(*view);
        // A view without a file gets no entry, so a later call tries again.
        if (!file->HasFile()) return nullptr;
        it = m_files.emplace(view, std::move(file)).first;
    }
    return it->second.get();
}

LogViewStatisticFile* StatisticPanes::FileOfWindow(plat::Hwnd window) {
    for (auto& [view, file] : m_files)
        if (view->GetHwnd() == window) return file.get();
    return nullptr;
}

void StatisticPanes::SetFile(CLargeFileView* view) {
    LogViewStatisticFile* file = FileOf(view);
    // The frame reports the active view often; only a change is evaluated again.
    if (view == m_active && file == m_activeFile) return;
    m_active = view;
    m_activeFile = file;
    for (auto& pane : m_panes) pane->Client().SetFile(file);
}

void StatisticPanes::FileClosing(CLargeFileView* view) {
    // The views are collected first, because erasing from m_files while looping over it would
    // invalidate the iterator in use. A null view closes all of them.
    std::vector<CLargeFileView*> closing;
    for (auto& [v, file] : m_files)
        if (!view || v == view) closing.push_back(v);
    for (CLargeFileView* v : closing) {
        LogViewStatisticFile* file = m_files[v].get();
        for (auto& pane : m_panes) {
            // The source must still exist here: panes are told of the closing and detached before
            // the entry is erased.
            pane->Client().OnFileClosed(file);
            if (pane->Client().GetFile() == file) pane->Client().SetFile(nullptr);
        }
        if (m_activeFile == file) m_activeFile = nullptr;
        m_files.erase(v);
        if (m_active == v) m_active = nullptr;
    }
}

void StatisticPanes::FindResults(plat::Hwnd from, const std::array<uint8_t, 16>& queryId, bool finished) {
    LogViewStatisticFile* file = FileOfWindow(from);
    if (!file) return;
    for (auto& pane : m_panes)
        pane->Client().OnFindResults(from, file->Source().GetFileId(), queryId, finished);
}

void StatisticPanes::FileChanged(plat::Hwnd from) {
    LogViewStatisticFile* file = FileOfWindow(from);
    if (!file) return;
    for (auto& pane : m_panes) pane->Client().OnFileChanged(from, file->Source().GetFileId());
}

void StatisticPanes::StoreGraphConfigs(CIAppConfig config) const {
    if (!config.get()) return;
    for (size_t r = 0; r < m_panes.size(); ++r) {
        while (config.get()->GetGraphConfigCount() <= uint64_t(r))
            config.get()->AddNewGraphConfig()->Release();
        CIGraphConfig graph(config.get()->GetGraphConfigAt(uint64_t(r)), false);
        if (graph.get()) graph.setSelectVisible(m_panes[r]->Client().IsQueryBarVisible());
    }
}

void StatisticPanes::StoreQueries(CIRecentSettings recent) const {
    if (!recent.get()) return;
    recent.clearDefaultQuery();
    for (const auto& pane : m_panes) {
        const CIQuerySetting& query = pane->Client().GetQuery();
        // A pane without a query still writes an empty entry, so the entries after it keep their
        // index.
        recent.addDefaultQuery(query.get() && query.getUid() ? query.getUid() : u"", true);
    }
}

}  // namespace vuna
