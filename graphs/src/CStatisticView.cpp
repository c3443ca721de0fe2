/*
 * Joins a file, a query and a graph: it has the query evaluated on the file and gives the result
 * to the graph child window. The path depends on BuiltInIndex: indexes 0 and 1 are evaluated from
 * data already there, index 2 gets density data, and a user query may first have to be run on the
 * file. A new file, a changed query, arriving find results and a changed file each lead back to
 * EvaluateQuery or BuildDensityData. The ids of the last run are kept to recognise the message
 * that it has finished. Clicks from the graph and the toolbar come in through
 * ProcessWindowMessage.
 */
#include "graphs/CStatisticView.h"

#include <algorithm>
#include <random>
#include <utility>

#include "config/AppConfigRoot.h"
#include "engine/MatchesRegex.h"
#include "graphs/CQueryDialog.h"
#include "graphs/QueryHelpers.h"
#include "orvik/FileSystem.h"
#include "orvik/TextConvert.h"
#include "platform/core/Messages.h"
#include "platform/core/Styles.h"
#include "platform/core/SysColor.h"
#include "platform/drawing/DeviceContext.h"
#include "platform/drawing/Painting.h"
#include "platform/windows/Focus.h"
#include "platform/windows/MessageQueue.h"
#include "platform/windows/WindowOrder.h"
#include "toolkit/AppearanceManager.h"
#include "toolkit/DrawingPrimitives.h"
#include "toolkit/ToolbarClickInfo.h"
#include "toolkit/UserToolbar.h"
#include "views/ViewHost.h"
#include "views/ViewMessages.h"

namespace vuna {
namespace {

using Id = IQuerySource::FileId;

// Used as the file id while no file is set. As a query id in OnFindResults it marks the results
// that built-in queries are drawn from.
constexpr Id kZeroId{};

// Uses the low 8 bits of one draw for each byte. The generator is shared and has no lock, so calls
// must not overlap between threads.
Id FreshId() {
    static std::mt19937_64 generator{std::random_device{}()};
    Id id{};
    for (auto& b : id) b = uint8_t(generator());
    return id;
}

// Counts the views created, for titles such as "Client 0" and "Client 1". It is not lowered when a
// view goes away, so a number is not used twice.
int32_t& ClientCounter() {
    static int32_t counter = 0;
    return counter;
}

// One slot shared by all views, built on first use.
CStatisticView::QueryDialogRunner& RunnerSlot() {
    static CStatisticView::QueryDialogRunner runner;
    return runner;
}

// A string must not be built from a null pointer, so a missing query or uid becomes an empty
// string.
std::u16string UidOf(const CIQuerySetting& query) {
    return query.get() && query.getUid() ? std::u16string(query.getUid()) : std::u16string();
}

}  // namespace

plat::MsgId CStatisticView::QueryChangedMessageId() {
    static const plat::MsgId id = plat::RegisterWindowMessage(u"StatisticView::QueryChanged");
    return id;
}

// The runner takes the place of the modal call in EditQueries; an empty one brings the modal call
// back.
void CStatisticView::SetQueryDialogRunner(QueryDialogRunner runner) { RunnerSlot() = std::move(runner); }

// Random run ids keep finish messages from matching before RunQuery has stored real ones.
CStatisticView::CStatisticView() : m_runFileId(FreshId()), m_runQueryId(FreshId()) {
    m_graph.title = Orvik::fromUtf8("Client " + std::to_string(ClientCounter()++));
}

CStatisticView::~CStatisticView() = default;

// A missing query also counts as a user query, so code that acts on that index has to test m_query
// as well.
int32_t CStatisticView::BuiltInIndex() const {
    return m_query.get() ? GetBuiltInQueryIndex(UidOf(m_query)) : kUserQueryIndex;
}

// Only stores the query: the graph and toolbar are not touched, and the result does not tell
// whether the uid was found.
bool CStatisticView::SetQuery(std::u16string_view uid) {
    m_query = FindQueryByUid(uid);
    return true;
}

// Without the flag the graph keeps what it shows. With it the data is passed on even when null,
// which is how the graph is emptied elsewhere.
void CStatisticView::HandOver(const GraphHandOver& handOver) {
    if (!handOver.handOver) return;
    m_graph.SetData(handOver.data);
}

void CStatisticView::EvaluateQuery() {
    if (!m_file || !m_query.get()) return;
    HandOver(vuna::EvaluateQuery(m_file->Source(), m_cache, m_query));
}

// The only thing taken from the query is its limit on top results.
void CStatisticView::BuildDensityData() {
    if (!m_file || !m_query.get()) return;
    HandOver(vuna::BuildDensityData(m_file->Source(), m_cache, m_query.getMaxTopResults()));
}

void CStatisticView::UpdateToolbar() {
    if (!m_toolbar) return;
    m_toolbar->RemoveAllButtons();
    m_toolbar->AddButton(kCommandRunQuery);
    // External data takes precedence over the query, so its fixed name is shown even while a query
    // is set.
    const std::u16string name = m_externalData  ? std::u16string(kExternalName)
                                : m_query.get() ? std::u16string(m_query.getName() ? m_query.getName() : u"")
                                                : std::u16string(kNoQueryName);
    m_toolbar->AddItem(kItemQuery, eToolbarItem_InputField, name);
    m_toolbar->AddItem(kCommandEditQuery, eToolbarItem_Text, u"...");
    m_toolbar->AddSeparator();
    m_toolbar->UpdateLayout();
    // The toolbar can be filled before this window exists; OnCreate calls this method again so
    // that clicks then find their way here.
    if (GetHwnd()) m_toolbar->SetNotifyWindow(GetHwnd());
}

void CStatisticView::ReadColours() {
    const CIAppConfig config = config::GetAppConfigRoot();
    const CIAppearance appearance = config.get() ? config.getAppearance() : CIAppearance();
    // Without a configuration the colours held so far are kept and still passed to the painter.
    if (appearance.get()) ReadColoring(m_colours, appearance.getColoring());
    m_graph.Painter().SetColours(m_colours.standardBg, m_colours.standardFg);
}

void CStatisticView::OnToolbarClick(int32_t command) {
    switch (command) {
        case kItemQuery: {
            ViewHost* host = GetViewHost();
            const std::vector<std::u16string> names = GetQueryNames();
            plat::Point at{};
            if (m_toolbar && m_toolbar->GetHwnd()) at = plat::ClientToScreen(m_toolbar->GetHwnd(), {0, 0});
            // The position in the menu is used as the query index below, so GetQueryNames and
            // GetQueryByIndex must keep the same order. Without a host nothing is chosen.
            const int32_t chosen =
                host ? host->ChooseFromPopupMenu(names, std::vector<bool>(names.size(), false), at, 0) : -1;
            if (chosen < 0) return;
            m_externalData.reset();
            m_query = GetQueryByIndex(uint32_t(chosen));
            // Sent, not posted: OnQueryChanged has finished before the toolbar is rebuilt.
            if (GetHwnd()) plat::SendMessage(GetHwnd(), QueryChangedMessageId());
            UpdateToolbar();
            return;
        }
        case kCommandRunQuery:
            RunQuery();
            return;
        case kCommandEditQuery:
            EditQueries();
            return;
        default:
            return;
    }
}

// Built-in queries are not run. The ids are stored only if the file accepted the run, so a refused
// one leaves the earlier ids in place for OnFindResults.
void CStatisticView::RunQuery() {
    if (!m_file || !m_query.get() || BuiltInIndex() != kUserQueryIndex) return;
    if (m_file->RunQuery(m_query)) {
        m_runQueryId = QueryIdOf(m_query);
        m_runFileId = m_file->Source().GetFileId();
        UpdateToolbar();
    }
}

void CStatisticView::EditQueries() {
    // Remembered before the dialog takes the focus and given back at the end, provided that window
    // still exists.
    const plat::Hwnd focus = plat::GetFocus();
    CQueryDialog dialog(UidOf(m_query), this);
    const plat::Hwnd owner = plat::GetForegroundWindow();
    const intptr_t result = RunnerSlot() ? RunnerSlot()(dialog, owner) : dialog.DoModal(owner);
    if (result == CQueryDialog::kOk) {
        m_query = dialog.GetQuery();
        UpdateToolbar();
        const plat::Hwnd parent = GetHwnd() ? plat::GetParent(GetHwnd()) : plat::Hwnd();
        if (parent) plat::SendMessage(parent, QueryChangedMessageId());
    }
    if (focus && plat::IsWindow(focus)) plat::SetFocus(focus);
}

// For a user query nothing happens here; its graph is drawn when results arrive or a file is set.
void CStatisticView::OnQueryChanged() {
    const int32_t index = BuiltInIndex();
    if (index == 0 || index == 1) {
        if (m_file && m_runFileId == m_fileId && m_runQueryId == kZeroId) UpdateToolbar();
        EvaluateQuery();
    } else if (index == 2) {
        BuildDensityData();
    }
}

void CStatisticView::SetFile(IStatisticFile* file) {
    // Set before anything else, because the methods called below read the file from the member.
    m_file = file;
    m_fileId = file ? file->Source().GetFileId() : kZeroId;
    const int32_t index = BuiltInIndex();
    // Without a file, a built-in query leaves an empty graph, while a user query returns further
    // down and keeps the old one.
    if (!file && index != kUserQueryIndex) {
        m_graph.SetData(nullptr);
        return;
    }
    if (index == 2) {
        BuildDensityData();
        return;
    }
    if (!file || !m_query.get()) return;
    // Results of an earlier run are reused, so that switching back to a file does not run the
    // query again.
    if (file->Source().FindResultSlotById(UidOf(m_query))) {
        EvaluateQuery();
        return;
    }
    const std::u16string pattern = m_query.getFilePattern() ? m_query.getFilePattern() : u"";
    // Built-in queries need no run: they read the plain find and the file's indexes.
    if (m_query.getAutoRun() && index == kUserQueryIndex &&
        (pattern.empty() || MatchesRegex(::FileSystem::getFileName(file->FilePath()), pattern))) {
        RunQuery();
        return;
    }
    // Emptied first, because EvaluateQuery may have nothing to hand over and would then leave the
    // previous file's graph in place.
    m_graph.SetData(nullptr);
    EvaluateQuery();
}

void CStatisticView::OnFindResults(plat::Hwnd fileWindow, const Id& fileId, const Id& queryId,
                                   bool finished) {
    // Stands before the test of the current file, so the toolbar is also refreshed when a run ends
    // after another file has been set.
    if (finished && fileId == m_runFileId && queryId == m_runQueryId) UpdateToolbar();
    if (!m_file || fileWindow != m_file->Window() || BuiltInIndex() == 2) return;
    // Results that are not finished are evaluated too, so the graph can grow during a find. Each
    // kind of query reacts only to its own results: built-in ones to the zero id, others to their
    // own id.
    if (queryId == kZeroId) {
        if (IsBuiltInQueryUid(UidOf(m_query))) EvaluateQuery();
        return;
    }
    if (m_query.get() && queryId == QueryIdOf(m_query)) EvaluateQuery();
}

void CStatisticView::OnFileChanged(plat::Hwnd, const Id& fileId) {
    // Done for files that are not shown as well, or their outdated density would be used when they
    // are set again.
    m_cache.EraseDensityEntry(fileId);
    if (fileId == m_fileId && BuiltInIndex() == 2) {
        BuildDensityData();
        EvaluateQuery();
    }
}

void CStatisticView::OnFileClosed(IStatisticFile* file) {
    if (!file || file != m_file || !m_query.get()) return;
    // The methods that use m_file test it first, so from here on they leave the closed file alone.
    m_file = nullptr;
    m_graph.SetData(nullptr);
    if (m_graph.GetHwnd()) plat::InvalidateRect(m_graph.GetHwnd(), nullptr, false);
    if (GetHwnd()) plat::InvalidateRect(GetHwnd(), nullptr, true);
}

// The data is also kept here, since its presence decides the name in the toolbar. A null pointer
// brings the query's name back.
void CStatisticView::SetExternalData(GraphInputDataPtr data) {
    m_externalData = std::move(data);
    m_graph.SetData(m_externalData);
    UpdateToolbar();
}

void CStatisticView::ToggleQueryBar() {
    // Must come before the flip: a bar that is still visible is about to be hidden, which is when
    // the graph becomes collapsed and answers clicks in its corner.
    m_graph.SetCollapsed(m_queryBarVisible);
    m_queryBarVisible = !m_queryBarVisible;
    if (m_toolbar && m_toolbar->GetHwnd())
        plat::ShowWindow(m_toolbar->GetHwnd(), m_queryBarVisible ? plat::SW_SHOW : plat::SW_HIDE);
    if (m_graph.GetHwnd()) plat::InvalidateRect(m_graph.GetHwnd(), nullptr, false);
    const plat::Hwnd parent = GetHwnd() ? plat::GetParent(GetHwnd()) : plat::Hwnd();
    // The zeros are no real size; the message only asks for a new layout, so a parent has to get
    // its size itself.
    if (parent) plat::SendMessage(parent, plat::WM_SIZE, 0, 0);
}

void CStatisticView::OnCreate() {
    UpdateToolbar();
    const plat::Rect client = plat::GetClientRect(GetHwnd());
    m_graph.Create(GetHwnd(), client, {}, plat::WS_CHILD | plat::WS_VISIBLE | plat::WS_CLIPCHILDREN);
    // The painter learns its size from the move.
    plat::MoveWindow(m_graph.GetHwnd(), 0, 0, client.Width(), client.Height(), false);
    ReadColours();
}

void CStatisticView::PaintBackground(plat::Hwnd hwnd, plat::LParam) {
    plat::DeviceContext* dc = plat::GetDC(hwnd);
    if (!dc) return;
    const plat::ColorRef back =
        AppearanceManager::GetInstance().IsDarkMode() ? 0 : plat::GetSysColor(plat::COLOR_BTNFACE);
    dc->FillSolidRect(plat::GetClientRect(hwnd), back);
    // Picks the arrow colour by brightness. A black background has the sum 0 and gets a white
    // arrow; a grey of 240 in each channel has 720 and gets a black one.
    const int32_t sum = plat::GetRValue(back) + plat::GetGValue(back) + plat::GetBValue(back);
    DrawSmallDropArrow(false, *dc, sum <= 150 ? 0xFFFFFF : 0x000000);
    plat::ReleaseDC(hwnd, dc);
}

// False leaves a message to the default handling. This includes erasing the background while the
// query bar is hidden.
bool CStatisticView::ProcessWindowMessage(plat::Hwnd hwnd, plat::MsgId msg, plat::WParam wParam,
                                          plat::LParam lParam, plat::LResult& result, uint32_t mapId) {
    if (mapId != 0) return false;
    if (msg == plat::WM_CREATE) {
        OnCreate();
        result = 0;
        return true;
    }
    if (msg == plat::WM_ERASEBKGND && m_queryBarVisible) {
        PaintBackground(hwnd, lParam);
        result = 1;
        return true;
    }
    if (msg == plat::WM_SIZE) {
        if (m_graph.GetHwnd())
            plat::MoveWindow(m_graph.GetHwnd(), 0, 0, plat::LoWord(uintptr_t(lParam)),
                             plat::HiWord(uintptr_t(lParam)), true);
        result = 0;
        return true;
    }
    if (msg == plat::WM_LBUTTONDOWN) {
        const plat::Point at = plat::UnpackPoint(lParam);
        const int32_t side = AppearanceManager::GetInstance().GetRowHeight();
        // The same corner square, one row height wide, that the graph tests when it is collapsed,
        // so either window can toggle the bar.
        if (at.x >= 0 && at.y >= 0 && at.x < side && at.y < side) ToggleQueryBar();
        result = 0;
        return true;
    }
    if (msg == UpdateViewSettingsMessageId()) {
        ReadColours();
        if (m_graph.GetHwnd()) {
            const plat::Rect client = plat::GetClientRect(hwnd);
            plat::MoveWindow(m_graph.GetHwnd(), 0, 0, client.Width(), client.Height(), true);
            plat::InvalidateRect(m_graph.GetHwnd(), nullptr, false);
        }
        plat::InvalidateRect(hwnd, nullptr, true);
        result = 0;
        return true;
    }
    if (msg == CStatisticGraphView::DropClickedMessageId()) {
        ToggleQueryBar();
        result = 0;
        return true;
    }
    if (msg == CStatisticGraphView::GotoLineMessageId() || msg == CStatisticGraphView::GotoTimeMessageId()) {
        // Points to a local variable of the graph's click handler, valid only while the message is
        // handled. Read it here and do not keep the pointer.
        const auto* value = plat::UnpackPointer<const int64_t>(plat::LParam(wParam));
        if (m_file && value) {
            if (msg == CStatisticGraphView::GotoLineMessageId()) {
                m_file->ShowLine(*value);
            } else {
                m_file->GoToTime(*value);
            }
        }
        result = 0;
        return true;
    }
    if (msg == QueryChangedMessageId()) {
        OnQueryChanged();
        result = 0;
        return true;
    }
    if (msg == UserToolbar::ClickMessage()) {
        OnToolbarClick(int32_t(wParam));
        result = 0;
        return true;
    }
    return false;
}

}  // namespace vuna
