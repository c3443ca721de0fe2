#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "config/ConfigWrappers.h"
#include "platform/core/Hwnd.h"
#include "platform/core/MessageParams.h"
#include "toolkit/CustomColorSplitter.h"

class RemoteFileHandler;

namespace vuna {

class CLargeFileView;
class CFindMatchView;
class SocketLogSource;
class SysLogReader;
class CDetailsDialog;
class CSimpleSplitView;

// The window of one open source, docked by the main frame as one tab: a tool-bar row across the
// top, the log view below it as the upper pane of a horizontal splitter. The bar position is kept
// in the source's recent-file entry. The object deletes itself after its window's last message.
class CFileView : public CCustomColorSplitter<CFileView, false> {
    using Base = CCustomColorSplitter<CFileView, false>;

public:
    // Recent-file source types.
    static constexpr int32_t kTypeFile = 0;
    static constexpr int32_t kTypeUrl = 1;
    static constexpr int32_t kTypeSocket = 2;
    static constexpr int32_t kTypeSysLog = 3;
    static constexpr int32_t kTypeSnippets = 4;
    static constexpr int32_t kTypeOther = 5;
    static constexpr int32_t kTypePerflog = 6;

    // Why the entry cannot be shown in a per-file window; empty when it can.
    static std::u16string RefusalReason(const CIRecentFileSetting& entry);

    // Throws std::invalid_argument with RefusalReason before anything is built. ignored is the
    // second text that callers pass as null or empty.
    CFileView(const std::u16string& path, const char16_t* ignored, CIRecentFileSetting entry, bool openFlag,
              std::shared_ptr<RemoteFileHandler> remote);
    ~CFileView() override;

    // From a successful create on, the window owns the object; after a failed one the caller
    // still does.
    plat::Hwnd Create(plat::Hwnd parent, const plat::Rect& rect);

    // Opens the log view's content; once, right after the window was created.
    void InitializeContent();

    bool ProcessWindowMessage(plat::Hwnd hwnd, plat::MsgId msg, plat::WParam wParam, plat::LParam lParam,
                              plat::LResult& result, uint32_t mapId) override;
    void OnFinalMessage(plat::Hwnd hwnd) override;

    // The splitter's layout pass: the tool-bar row, the divider written back, then the panes.
    void UpdateSplitterLayout();

    CLargeFileView* GetLogView() const { return m_logView.get(); }
    SocketLogSource* GetSocketSource() const { return m_socketSource; }
    plat::Hwnd GetToolbarWindow() const { return m_toolbarWindow; }
    bool IsToolbarShown() const { return m_toolbarShown; }
    // 3 gaps and the icon height while the tool bar is shown, else 0.
    int32_t ToolbarRowHeight() const;

    // Divider conversions between the entry (millionths) and the splitter (ten-thousandths). The
    // store truncates, as stored configuration files expect; the read rounds, so that a stored
    // position reads back as itself.
    static int32_t ProportionalFromDivider(int32_t divider);
    static int32_t DividerFromProportional(int32_t proportional);

    // The find-match pane below the log view, hidden for the life of the window.
    CFindMatchView* GetFindMatchView() const { return m_findMatchView.get(); }

private:
    plat::LResult OnCreate();
    plat::LResult OnUpdateViewSettings(plat::WParam what, plat::LParam lParam);
    // The splitter rectangle: the client area below the tool-bar row.
    plat::Rect PaneArea() const;
    void ApplyProportional(int32_t proportional);
    // Creates the tool-bar row's window as a child of this one; null when it cannot.
    plat::Hwnd CreateToolbarWindow();
    void CloseToolbarWindow();
    void ReleaseSocketSource();

    std::unique_ptr<CLargeFileView> m_logView;
    std::unique_ptr<plat::Window> m_toolbar;
    plat::Hwnd m_toolbarWindow;
    bool m_toolbarShown = false;
    bool m_ownedByWindow = false;
    // One use of the shared source of a socket view, held until the window is destroyed.
    SocketLogSource* m_socketSource = nullptr;

    // Reads the log view's members: declared after it, so that it goes first.
    std::unique_ptr<CFindMatchView> m_findMatchView;

    // ---- event-log view: the reader, and the details pane above the find-match pane
    //      (CFileViewDetails.cpp) ----
public:
    const std::shared_ptr<SysLogReader>& GetLogReader() const { return m_logReader; }
    CDetailsDialog* GetDetailsDialog() const { return m_detailsDialog.get(); }
    CSimpleSplitView* GetDetailsSplit() const { return m_detailsSplit.get(); }

private:
    // The split view with the details dialog above and the find-match pane below, only the dialog
    // shown; false when the split view cannot be made. A dialog that cannot be made leaves the
    // log view without a details pane.
    bool CreateDetailsPanes(int32_t proportional);
    std::shared_ptr<SysLogReader> m_logReader;
    std::unique_ptr<CSimpleSplitView> m_detailsSplit;
    std::unique_ptr<CDetailsDialog> m_detailsDialog;
};

}  // namespace vuna
