// The frame's setting toggles, "Show tabs", the favourite toggle, the rotation of the views, the
// event logs, Help and "What's new".

#include <algorithm>
#include <array>

#include "app/frame/CMainFrame.h"
#include "app/frame/docking/SimpleTabControl.h"
#include "platform/controls/MessageBox.h"
#include "platform/core/Messages.h"
#include "platform/shell/Shell.h"
#include "platform/windows/Focus.h"
#include "platform/windows/MessageQueue.h"
#include "platform/windows/Window.h"
#include "toolkit/RedrawLock.h"
#include "views/CFileView.h"
#include "views/CLargeFileView.h"

#ifndef VUNA_CHANGELOG_URL
// A build may define its own address. It has to be a plain string literal without a prefix,
// because ChangeLogAddress joins it to a UTF-16 literal.
#define VUNA_CHANGELOG_URL "https://changelog.vuna.invalid/"
#endif

namespace vuna {
namespace {

// Handled apart from the tables, because its state is the visibility of a window and not a
// setting.
constexpr uint32_t kStatusBarToggle = 59393;
constexpr uint32_t kRotateLeft = 33040;

// What "UpdateAllViews" tells the views that changed.
constexpr plat::WParam kLineNumbersChanged = 16;
// These values are distinct single bits (4, 8 and 16), so they stay distinguishable when combined.
constexpr plat::WParam kDeltaTimesChanged = 8;
constexpr plat::WParam kIpHighlightingChanged = 4;

// The toggles of the application settings; the appearance toggles renew the views.
struct AppToggle {
    // OnSettingsToggle looks the id up and calls the member through the pointer, so a further
    // toggle of this sort needs only a new row.
    uint32_t id;
    bool (CIAppConfig::*toggle)();
};
constexpr AppToggle kAppToggles[] = {
    {33150, &CIAppConfig::toggleBroadcastQuickSelects},
    {33151, &CIAppConfig::toggleQuickSelectImmediateFind},
    {33153, &CIAppConfig::toggleQuickSelectFindEverywhere},
    {33152, &CIAppConfig::toggleQuickSelectExtendedDoubleClick},
};
struct AppearanceToggle {
    uint32_t id;
    bool (CIAppearance::*toggle)();
    plat::WParam changed;
};
constexpr AppearanceToggle kAppearanceToggles[] = {
    {32796, &CIAppearance::toggleShowLineNumbers, kLineNumbersChanged},
    {32949, &CIAppearance::toggleShowDeltaTimeStamps, kDeltaTimesChanged},
    {33221, &CIAppearance::toggleIpHighlighting, kIpHighlightingChanged},
};

struct EventLog {
    uint32_t id;
    const char16_t* name;
};
constexpr EventLog kEventLogs[] = {
    {32977, u"System"}, {32978, u"Application"}, {32979, u"Setup"}, {32980, u"Security"}};

// The two pages Help shows, in this order.
constexpr std::array<std::u16string_view, 2> kHelpTopics = {
    u"::/Files/A8A5C50F4CAD394A875A0B68E6B1FCDE.html", u"::/Files/62BCA23EDAF1184D90FDAA1DC9B8DBC6.html"};

bool IsWebAddress(std::u16string_view address) {
    const auto startsWith = [&](std::u16string_view prefix) {
        if (address.size() <= prefix.size()) return false;
        for (size_t i = 0; i < prefix.size(); ++i) {
            const char16_t c = address[i];
            // Only the address is lowered, so the prefixes passed in must be written in lower
            // case.
            if ((c >= u'A' && c <= u'Z' ? char16_t(c - u'A' + u'a') : c) != prefix[i]) return false;
        }
        return true;
    };
    return startsWith(u"http://") || startsWith(u"https://");
}

}  // namespace

// Adjacent literals are joined and take the u prefix of the first, which turns the macro into a
// UTF-16 literal. The view therefore points at static storage.
std::u16string_view CMainFrame::ChangeLogAddress() { return u"" VUNA_CHANGELOG_URL; }

plat::LResult CMainFrame::OnSettingsToggle(MapCall& call) {
    const uint32_t id = call.CommandId();
    // Stands before the configuration test, so the status bar can be toggled without a
    // configuration.
    if (id == kStatusBarToggle) {
        if (!m_statusBar) return 0;
        const plat::Hwnd bar = m_statusBar->GetHwnd();
        // The new state is derived from what is on screen, not from a stored flag, so the check
        // mark follows the real bar. Layout then shares out the space gained or lost.
        const bool show = !plat::IsWindowVisible(bar);
        plat::ShowWindow(bar, show ? plat::SW_SHOWNOACTIVATE : plat::SW_HIDE);
        m_commandUi.UISetCheck(id, show ? 1 : 0);
        Layout();
        return 0;
    }
    if (!m_config.get()) return 0;
    for (const AppToggle& t : kAppToggles) {
        if (t.id != id) continue;
        (m_config.*t.toggle)();
        return 0;
    }
    for (const AppearanceToggle& t : kAppearanceToggles) {
        if (t.id != id) continue;
        CIAppearance appearance = m_config.getAppearance();
        if (!appearance.get()) return 0;
        // The toggle returns the new state, which goes straight into the check mark.
        const bool on = (appearance.*t.toggle)();
        m_commandUi.UISetCheck(id, on ? 1 : 0);
        // lParam 0: the frame's timer renews the views once for several quick presses.
        static const plat::MsgId update = plat::RegisterWindowMessage(u"UpdateAllViews");
        plat::SendMessage(GetHwnd(), update, t.changed, 0);
        return 0;
    }
    return 0;
}

plat::LResult CMainFrame::OnShowTabs(MapCall&) {
    if (!m_config.get()) return 0;
    const bool show = m_config.toggleShowTabs();
    for (DockFrame* root : {&m_mainDockFrame, &m_outputDockFrame}) ShowTabsAll(*root, show);
    return 0;
}

// Sets the flag on the root, on every leaf and on the tab strips that exist. A leaf without a
// strip still gets the flag.
void CMainFrame::ShowTabsAll(DockFrame& root, bool show) {
    root.SetShowTabs(show);
    for (DockFrame* leaf : root.CollectLeaves()) {
        leaf->SetShowTabs(show);
        if (SimpleTabControl* strip = leaf->GetStrip()) strip->ShowTabs(show);
    }
}

plat::LResult CMainFrame::OnWhatsNew(MapCall&) {
    // The address comes from the build: only a web page is handed to the desktop.
    const std::u16string_view address = ChangeLogAddress();
    // Any other address is ignored without a message.
    if (IsWebAddress(address)) plat::Shell::OpenDocument(address);
    return 0;
}

plat::LResult CMainFrame::OnHelp(MapCall&) {
    for (const std::u16string_view topic : kHelpTopics) ShowHelpTopic(topic);
    return 0;
}

plat::LResult CMainFrame::OnToggleFavorite(MapCall&) {
    CFileView* view = GetActiveView(true);
    const CLargeFileView* list = view ? view->GetLogView() : nullptr;
    if (!list) return 0;
    const std::u16string path = list->GetFilePath();
    const CIRecentFileSetting& recent = list->GetRecentFile();
    // A view without an entry counts as a plain file. Path and kind together identify a favourite,
    // so both must be formed the same way for removing and for adding.
    const int32_t kind = recent.get() ? recent.getType() : CFileView::kTypeFile;
    // Remove reports whether the entry was there, which makes this line the whole toggle: if
    // nothing was removed, the file is added.
    if (!m_favoriteFiles.Remove(path, kind)) m_favoriteFiles.AddToList(path, kind);
    m_favoriteFiles.UpdateMenu();
    StoreFavoriteFiles();
    return 0;
}

plat::LResult CMainFrame::OnFavoriteFile(MapCall& call) {
    // An id below the first one wraps round to a huge value, so the single comparison below
    // catches ids on both sides of the range.
    const size_t index = call.CommandId() - m_favoriteFiles.FirstId();
    if (index >= m_favoriteFiles.Entries().size()) {
        plat::MessageBeep(plat::MB_ICONERROR);
        return 0;
    }
    // A copy, since the entry is still needed after OpenFile, which could change the list, and
    // while MoveToFront reorders it.
    const RecentDocumentList::Entry entry = m_favoriteFiles.Entries()[index];
    OpenFile(entry.path, entry.type, false);
    m_favoriteFiles.MoveToFront(entry.path, entry.type);
    StoreFavoriteFiles();
    return 0;
}

plat::LResult CMainFrame::OnOpenEventLog(MapCall& call) {
    for (const EventLog& log : kEventLogs)
        if (log.id == call.CommandId()) OpenFile(log.name, CFileView::kTypeSysLog, false);
    return 0;
}

plat::LResult CMainFrame::OnRotateViews(MapCall& call) {
    // The order before the rotation is kept, because the choice of the next active view at the end
    // is based on it.
    const std::vector<CFileView*> views = m_views;
    if (views.size() < 2) return 0;
    const bool left = call.CommandId() == kRotateLeft;
    CFileView* active = GetActiveView(false);
    {
        // Holds back redrawing until all exchanges are done, so the steps in between do not show.
        RedrawLock hold;
        BeginRedrawLock(hold, m_mainDockFrame.GetHwnd(), true, false, true);
        // Neighbours change places pair by pair: from the last pair to the first moves every view one
        // place towards the end, from the first to the last one place towards the front.
        const auto exchange = [this](CFileView* a, CFileView* b) {
            // The strips are looked up for every exchange, because the previous one may have moved
            // the tab to another strip.
            SimpleTabControl* first = m_mainDockFrame.FindStripHoldingWindow(a->GetHwnd());
            SimpleTabControl* second = m_mainDockFrame.FindStripHoldingWindow(b->GetHwnd());
            if (!first || !second) return;
            first->SwapTab(first->FindTab(a->GetHwnd()), second, second->FindTab(b->GetHwnd()));
        };
        // The places are exchanged, so each step works on what the places hold by then.
        std::vector<CFileView*> places = views;
        const auto exchangePlaces = [&](size_t i) {
            exchange(places[i], places[i + 1]);
            std::swap(places[i], places[i + 1]);
        };
        if (left) {
            // With A, B, C the first step gives A, C, B and the second C, A, B: the last view has
            // travelled to the front.
            for (size_t i = places.size() - 1; i > 0; --i) exchangePlaces(i - 1);
        } else {
            // With A, B, C the steps give B, A, C and then B, C, A: the first view has travelled
            // to the end.
            for (size_t i = 0; i + 1 < places.size(); ++i) exchangePlaces(i);
        }
        EndRedrawLock(hold);
    }
    OnUpdateDockOrder();
    const auto at = std::find(views.begin(), views.end(), active);
    if (at != views.end()) {
        const size_t i = size_t(at - views.begin());
        // The indices refer to the order before the rotation. With A, B, C and A active, left
        // activates B and the other direction C. Adding the size before subtracting 1 keeps the
        // unsigned index from wrapping below zero.
        CFileView* next = left ? views[(i + 1) % views.size()] : views[(i + views.size() - 1) % views.size()];
        ActivateView(next);
    }
    return 0;
}

}  // namespace vuna
