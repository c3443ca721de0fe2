#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <vector>

#include "config/ConfigWrappers.h"
#include "graphs/CStatisticView.h"
#include "graphs/LogViewStatisticFile.h"
#include "views/ToolbarClientWindow.h"

namespace vuna {

class CLargeFileView;

// The frame's statistics panes "Graphics I" ... "Graphics X" and the log views they read.
class StatisticPanes {
public:
    using Pane = ToolbarClientWindow<CStatisticView>;
    static constexpr int32_t kMaxPanes = 10;
    static constexpr int32_t kFirstPaneIndex = 6;
    // The query of a pane without a stored one: "Find matches by line".
    static constexpr char16_t kDefaultQueryUid[] = u"22222222222222222222222222222222";

    StatisticPanes();
    ~StatisticPanes();

    // GraphicsWindowsNumber panes (at most ten) in parent, each with the stored DefaultQuery entry
    // of its place or the default query; added gives each window to the frame.
    void Create(plat::Hwnd parent, CIAppConfig config,
                const std::function<void(int32_t index, plat::Hwnd)>& added);
    void Destroy();
    size_t Count() const { return m_panes.size(); }
    Pane& At(size_t i) { return *m_panes[i]; }

    // The active log view, or none.
    void SetFile(CLargeFileView* view);
    // Null: every view closes.
    void FileClosing(CLargeFileView* view);
    void FindResults(plat::Hwnd from, const std::array<uint8_t, 16>& queryId, bool finished);
    void FileChanged(plat::Hwnd from);
    // DefaultQuery: the Uid of each pane's query, in pane order.
    void StoreQueries(CIRecentSettings recent) const;
    // One GraphConfig entry per pane, at its place: whether its query bar shows.
    void StoreGraphConfigs(CIAppConfig config) const;

private:
    LogViewStatisticFile* FileOf(CLargeFileView* view);
    LogViewStatisticFile* FileOfWindow(plat::Hwnd window);

    std::vector<std::unique_ptr<Pane>> m_panes;
    std::map<CLargeFileView*, std::unique_ptr<LogViewStatisticFile>> m_files;
    CLargeFileView* m_active = nullptr;
    LogViewStatisticFile* m_activeFile = nullptr;
};

}  // namespace vuna
