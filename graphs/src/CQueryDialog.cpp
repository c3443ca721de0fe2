/*
 * Runs the modal dialog that edits one stored query. The tables kItems and kLists drive its
 * template and its drop-down lists, and m_query holds the query being edited. LoadControls moves
 * the query's values into the controls and StoreControls moves them back; once the dialog is
 * initialized, UpdateControlStates stores before it enables or disables anything. Code that
 * switches m_query to another existing query therefore has to call LoadControls before
 * UpdateControlStates, or the values of the old query end up in the new one. Apply and OK store
 * the controls and then ask the view to evaluate again.
 */
#include "graphs/CQueryDialog.h"

#include <iterator>
#include <memory>
#include <utility>

#include "config/AppConfigRoot.h"
#include "graphs/CQueryList.h"
#include "graphs/DialogNumbers.h"
#include "graphs/IStatisticView.h"
#include "graphs/QueryHelpers.h"
#include "platform/core/Codes.h"
#include "platform/core/ControlMessages.h"
#include "platform/core/ControlStyles.h"
#include "platform/core/Messages.h"
#include "platform/core/Notifications.h"
#include "platform/core/Styles.h"
#include "platform/core/SystemMetrics.h"
#include "platform/drawing/IconStore.h"
#include "platform/windows/TimerService.h"
#include "platform/windows/MessageQueue.h"
#include "platform/windows/Window.h"
#include "toolkit/AppearanceManager.h"
#include "toolkit/DialogPlacement.h"
#include "toolkit/DialogRowLayout.h"
#include "toolkit/TitleTip.h"

namespace vuna {
namespace {

using D = CQueryDialog;

// One row of the dialog template. OnInitDialog walks the same rows again to set the font, so a
// control added to kItems gets both without further code.
struct Item {
    const char16_t* className;
    const char16_t* text;
    int32_t id;
    uint32_t style;
    plat::Rect rect;  // x, y, width, height in dialog units
};

// An auto check box toggles itself on a click, so the handlers only read its state and never set
// it in answer to the click.
constexpr uint32_t kCheck = plat::BS_AUTOCHECKBOX | plat::WS_TABSTOP;
constexpr uint32_t kPush = plat::BS_PUSHBUTTON | plat::WS_TABSTOP;
// Without an edit field the selected entry is the whole state of such a list; Selection and Select
// work on its position.
constexpr uint32_t kDropList = plat::CBS_DROPDOWNLIST | plat::WS_TABSTOP | plat::WS_VSCROLL;
constexpr uint32_t kEdit = plat::ES_AUTOHSCROLL | plat::WS_TABSTOP | plat::WS_BORDER;

plat::Rect R(int32_t x, int32_t y, int32_t w, int32_t h) { return plat::Rect::FromSize(x, y, w, h); }

// Template order is the Tab order.
const Item kItems[] = {
    {u"Static", u"Name:", D::kLabelName, 0, R(7, 7, 26, 9)},
    {u"ComboBox", u"", D::kNameCombo,
     plat::CBS_DROPDOWN | plat::CBS_AUTOHSCROLL | plat::WS_TABSTOP | plat::WS_VSCROLL, R(31, 7, 98, 222)},
    {u"ComboBox", u"", D::kListCombo, kDropList, R(37, 12, 122, 222)},
    {u"Static", u"File pattern:", D::kLabelFilePattern, 0, R(152, 7, 42, 9)},
    {u"Edit", u"", D::kFilePattern, kEdit, R(205, 14, 73, 12)},
    {u"Button", u"Auto run", D::kAutoRun, kCheck, R(222, 7, 41, 10)},
    {u"Button", u"&New", D::kNew, kPush, R(267, 7, 35, 12)},
    {u"Button", u"&Copy", D::kCopy, kPush, R(324, 7, 35, 12)},
    {u"Button", u"&Delete", D::kDelete, kPush, R(463, 7, 35, 12)},
    {u"QueryList", u"ListCtrl", D::kList, plat::WS_TABSTOP | plat::WS_BORDER, R(7, 23, 214, 54)},
    {u"Static", u"Pattern type:", D::kLabelPatternType, 0, R(7, 79, 48, 8)},
    {u"ComboBox", u"", D::kPatternType, kDropList, R(50, 78, 64, 183)},
    {u"Static", u"Treat value as:", D::kLabelValueType, 0, R(120, 80, 50, 8)},
    {u"ComboBox", u"", D::kValueType, kDropList, R(157, 77, 64, 135)},
    {u"Static", u"X-values:", D::kLabelXValues, 0, R(238, 79, 34, 8)},
    {u"ComboBox", u"", D::kXValues, kDropList, R(276, 78, 64, 135)},
    // Wider than the design: the program's font needs the room.
    {u"Static", u"Skip count:", D::kLabelSkipCount, 0, R(347, 79, 46, 8)},
    {u"Edit", u"", D::kSkipCount, kEdit, R(390, 79, 36, 12)},
    {u"Button", u"Diagram settings", D::kGroup, plat::BS_GROUPBOX, R(7, 91, 300, 92)},
    {u"Static", u"Title:", D::kLabelTitle, 0, R(10, 104, 15, 8)},
    {u"Edit", u"", D::kTitle, kEdit, R(31, 104, 250, 12)},
    {u"Button", u"Show title", D::kShowTitle, kCheck, R(293, 104, 51, 10)},
    {u"Static", u"Type:", D::kLabelType, 0, R(7, 123, 16, 8)},
    {u"ComboBox", u"", D::kType, kDropList, R(32, 122, 57, 222)},
    {u"Static", u"Samples:", D::kLabelSamples, 0, R(97, 124, 52, 8)},
    {u"Edit", u"", D::kSamples, kEdit, R(146, 124, 25, 12)},
    {u"Button", u"Show others", D::kShowOthers, kCheck, R(178, 123, 51, 10)},
    {u"Button", u"Descending", D::kDescending, kCheck, R(230, 125, 47, 10)},
    {u"Button", u"Show X-values", D::kShowXValues, kCheck, R(10, 134, 60, 10)},
    {u"Button", u"Show Y-values", D::kShowYValues, kCheck, R(82, 134, 60, 10)},
    {u"Static", u"y-min:", D::kLabelYMin, 0, R(146, 138, 21, 8)},
    {u"Edit", u"", D::kYMin, kEdit, R(172, 137, 34, 12)},
    {u"Button", u"Auto", D::kAutoMin, kCheck, R(208, 139, 31, 10)},
    {u"Static", u"y-max:", D::kLabelYMax, 0, R(244, 138, 22, 8)},
    {u"Edit", u"", D::kYMax, kEdit, R(270, 136, 34, 12)},
    {u"Button", u"Auto", D::kAutoMax, kCheck, R(302, 140, 31, 10)},
    {u"Button", u"Hide empty", D::kHideEmpty, kCheck, R(467, 139, 31, 10)},
    {u"Static", u"Unit:", D::kLabelUnit, 0, R(336, 139, 15, 8)},
    {u"Edit", u"", D::kUnit, kEdit, R(373, 138, 36, 12)},
    {u"Static", u"", D::kRow1, 0, R(7, 160, 300, 14)},
    {u"Static", u"", D::kRow2, 0, R(7, 146, 300, 14)},
    {u"Static", u"", D::kRow3, 0, R(7, 132, 300, 14)},
    {u"Button", u"Help", D::kHelp, kPush, R(7, 226, 50, 12)},
    {u"Button", u"&Apply", D::kApply, kPush, R(283, 226, 50, 12)},
    {u"Button", u"OK", D::kOk, plat::BS_DEFPUSHBUTTON | plat::WS_TABSTOP, R(392, 226, 50, 12)},
    {u"Button", u"Cancel", D::kCancel, kPush, R(339, 226, 50, 12)},
};

// Never shown: the unit of the axis has no place in this dialog yet; the row bands are only
// references of the layout.
constexpr int32_t kHiddenItems[] = {D::kLabelUnit, D::kUnit, D::kRow1, D::kRow2, D::kRow3};

// The four lists: the property value of each entry, and the value a store keeps when the list
// has no selection.
struct ListValues {
    // texts and values run in parallel: entry i shows texts[i] and stands for values[i], so both
    // must keep the same length and order.
    int32_t id;
    std::vector<const char16_t*> texts;
    std::vector<int32_t> values;
};
// The position of an entry is not its property value. In the value type list Integer is entry 2
// but is stored as 3; in the pattern type list Simple is entry 0 and is stored as 3. LoadControls
// and StoreControls translate between the two.
const ListValues kLists[] = {
    {D::kType, {u"Bar chart", u"XY-chart"}, {eQueryChart_BarChart, eQueryChart_SimpleXY}},
    {D::kPatternType, {u"Simple", u"Regex"}, {eQueryPattern_Simple, eQueryPattern_Regex}},
    {D::kXValues, {u"Lines", u"Times"}, {eQueryAxis_Lines, eQueryAxis_Times}},
    {D::kValueType,
     {u"String", u"Float", u"Integer", u"Hex"},
     {eQueryValue_String, eQueryValue_Float, eQueryValue_Integer, eQueryValue_Hex}},
};
// These three are entry positions in kLists, not property values: Float is entry 1 although
// eQueryValue_Float is 2. Reordering the texts in kLists means changing these too.
constexpr int64_t kFloatEntry = 1;
constexpr int64_t kXyChartEntry = 1;
constexpr int64_t kRegexEntry = 1;

// An id that kLists does not hold gets the first list, the chart types, so the returned reference
// is valid for every argument. A new drop-down list needs its row in kLists before it is passed
// here.
const ListValues& ListOf(int32_t id) {
    for (const ListValues& list : kLists) {
        if (list.id == id) return list;
    }
    return kLists[0];
}

// The static local makes the registration run once, however many dialogs are constructed.
void RegisterControlClasses() {
    static const bool registered = CQueryList::RegisterDialogClass(CQueryList::kClassName);
    (void)registered;
}

// One runner shared by all dialogs. As a static local it is built on first use, so SetRunner may
// be called even while other static objects are still being initialized.
D::Runner& RunnerSlot() {
    static D::Runner runner;
    return runner;
}

D::HelpHandler& HelpSlot() {
    static D::HelpHandler handler;
    return handler;
}

// Loaded on the first call and kept until the program ends, so the handle passed to WM_SETICON
// outlives each dialog window. The icon size is read at that first call only.
plat::HIcon ProgramIcon() {
    static const plat::HIcon icon =
        plat::IconStore::Load(D::kProgramIcon, plat::GetSystemMetrics(plat::SM_CXSMICON));
    return icon;
}

// A string getter may give null, from which std::u16string must not be built; null becomes an
// empty string here. The result is also a copy of its own, which stays unchanged when the query's
// property is set later.
std::u16string Text(const char16_t* text) { return text ? std::u16string(text) : std::u16string(); }

}  // namespace

// MakeTemplate runs for the base class, before the members of this class are built, so it must not
// use them. An unknown Uid falls back to the built-in query at position 0; m_query can still be
// empty with an empty configuration, which is why the methods below test it.
CQueryDialog::CQueryDialog(std::u16string_view uid, IStatisticView* view)
    : CCtlColored<plat::Dialog>(MakeTemplate()), m_view(view) {
    // In time here, because the controls are created when the dialog is run, not when it is
    // constructed.
    RegisterControlClasses();
    m_query = FindQueryByUid(uid);
    if (!m_query.get()) m_query = GetBuiltInQuery(0);
}

CQueryDialog::~CQueryDialog() = default;

plat::DialogTemplate CQueryDialog::MakeTemplate() {
    plat::DialogTemplate t = plat::DialogTemplate::Popup(
        u"Query definition", plat::WS_THICKFRAME | plat::WS_CLIPCHILDREN, 506, 246);
    for (const Item& item : kItems) t.AddItem(item.className, item.text, item.id, item.style, item.rect);
    return t;
}

// A runner that has been set replaces the modal loop completely, and its return value becomes the
// dialog's result.
intptr_t CQueryDialog::Run(plat::Hwnd owner) {
    if (const Runner& runner = RunnerSlot()) return runner(*this, owner);
    return DoModal(owner);
}

// Returns the runner set before, so that a caller can put it back afterwards; setting an empty one
// brings DoModal back.
CQueryDialog::Runner CQueryDialog::SetRunner(Runner runner) {
    return std::exchange(RunnerSlot(), std::move(runner));
}

void CQueryDialog::SetHelpHandler(HelpHandler handler) { HelpSlot() = std::move(handler); }

// Anything but BST_CHECKED counts as not checked, including the indeterminate state.
bool CQueryDialog::Checked(int32_t id) const {
    return plat::IsDlgButtonChecked(GetHwnd(), id) == plat::BST_CHECKED;
}

void CQueryDialog::Check(int32_t id, bool checked) const {
    plat::CheckDlgButton(GetHwnd(), id, checked ? plat::BST_CHECKED : plat::BST_UNCHECKED);
}

void CQueryDialog::Enable(int32_t id, bool enabled) const {
    plat::EnableWindow(plat::GetDlgItem(GetHwnd(), id), enabled);
}

// The position of the selected entry, or -1 (CB_ERR) when nothing is selected.
int64_t CQueryDialog::Selection(int32_t id) const {
    return int64_t(plat::SendDlgItemMessage(GetHwnd(), id, plat::CB_GETCURSEL));
}

// An entry of -1 clears the selection. CB_SETCURSEL sends no selection notification to the parent,
// so callers have to update dependent controls themselves.
void CQueryDialog::Select(int32_t id, int64_t entry) const {
    plat::SendDlgItemMessage(GetHwnd(), id, plat::CB_SETCURSEL, plat::WParam(entry));
}

// Fills the controls while m_initialized is still false. That flag keeps UpdateControlStates from
// storing half-filled controls into the query, so it is set last.
void CQueryDialog::OnInitDialog() {
    const plat::Hwnd hwnd = GetHwnd();
    AppearanceManager& appearance = AppearanceManager::GetInstance();
    plat::SendMessage(hwnd, plat::WM_SETICON, plat::ICON_BIG, plat::LParam(ProgramIcon().ToLResult()));
    if (plat::HFont* font = appearance.GetDefaultFont()) {
        for (const Item& item : kItems) plat::SetFont(plat::GetDlgItem(hwnd, item.id), *font, false);
    }
    for (const int32_t id : kHiddenItems) plat::ShowWindow(plat::GetDlgItem(hwnd, id), plat::SW_HIDE);
    m_combos = QueryComboPair(plat::GetDlgItem(hwnd, kNameCombo), plat::GetDlgItem(hwnd, kListCombo));
    // Null when the control is not a CQueryList; every later use of m_list tests for that.
    m_list = dynamic_cast<CQueryList*>(Control(kList));
    if (m_list) {
        m_list->SetFont(appearance.GetDefaultFont());
        m_list->AddDialogColumns();
        m_list->SetQuery(m_query);
    }
    const std::u16string uid = Text(m_query.getUid());
    m_combos.Fill();
    m_combos.SelectUid(uid);
    for (const ListValues& list : kLists) {
        for (const char16_t* text : list.texts)
            plat::SendDlgItemMessage(hwnd, list.id, plat::CB_ADDSTRING, 0, plat::PackPointer(text));
    }
    m_combos.SelectUid(uid);
    LoadControls();
    UpdateControlStates();
    // The placement before the layout's first measure: a dialog shrunk into the main window would
    // otherwise be held at its design size as the minimum.
    if (const plat::Hwnd main = plat::GetParent(hwnd)) RestoreDialogPlacement(hwnd, kPlacementName, main);
    RebuildLayoutRules();
    InitializeLayout();
    // Runs until OnClose kills it.
    plat::SetTimer(hwnd, kLayoutTimer, kLayoutPeriodMs);
    m_initialized = true;
}

void CQueryDialog::LoadControls() {
    const plat::Hwnd hwnd = GetHwnd();
    if (!m_query.get()) return;
    Check(kDescending, m_query.getSortDescending());
    Check(kAutoRun, m_query.getAutoRun());
    Check(kShowTitle, m_query.getShowTitle());
    Check(kShowOthers, m_query.getShowOthers());
    plat::SetDlgItemText(hwnd, kFilePattern, Text(m_query.getFilePattern()));
    plat::SetDlgItemText(hwnd, kTitle, Text(m_query.getTitle()));
    // Needed for built-in queries too, although they are chosen in the other box: StoreControls
    // takes the name from this box, whichever box is showing.
    plat::SetDlgItemText(hwnd, kNameCombo, Text(m_query.getName()));
    SetDlgItemInteger(hwnd, kSamples, m_query.getMaxTopResults());
    SetDlgItemInteger(hwnd, kSkipCount, m_query.getSkipCounter());
    const std::pair<int32_t, int32_t> lists[] = {{kValueType, m_query.getValueType()},
                                                 {kType, m_query.getType()},
                                                 {kXValues, m_query.getXType()},
                                                 {kPatternType, m_query.getPatternType()}};
    for (const auto& [id, value] : lists) {
        const ListValues& list = ListOf(id);
        // A stored value without an entry leaves the list without a selection, and StoreControls
        // then keeps that value instead of replacing it with a default.
        int64_t entry = -1;
        for (size_t i = 0; i < list.values.size(); ++i) {
            if (list.values[i] == value) entry = int64_t(i);
        }
        Select(id, entry);
    }
    if (const CIAxisSettings y = m_query.getYAxis(); y.get()) {
        SetDlgItemDouble(hwnd, kYMin, y.getMinValue());
        SetDlgItemDouble(hwnd, kYMax, y.getMaxValue());
        Check(kAutoMax, y.getAutoMax());
        Check(kAutoMin, y.getAutoMin());
        Check(kShowYValues, y.getShowValues());
    }
    if (const CIAxisSettings x = m_query.getXAxis(); x.get()) Check(kShowXValues, x.getShowValues());
    Check(kHideEmpty, m_query.getHideEmptyX());
}

// Writes each control into m_query at once; there is no working copy that a later Cancel could
// drop.
void CQueryDialog::StoreControls() {
    const plat::Hwnd hwnd = GetHwnd();
    if (!m_query.get()) return;
    const std::u16string name = plat::GetDlgItemText(hwnd, kNameCombo);
    // Compared before setName, since afterwards both names would be equal.
    const bool renamed = name != Text(m_query.getName());
    m_query.setName(name.c_str());
    m_query.setSortDescending(Checked(kDescending));
    m_query.setAutoRun(Checked(kAutoRun));
    m_query.setShowTitle(Checked(kShowTitle));
    m_query.setShowOthers(Checked(kShowOthers));
    m_query.setFilePattern(plat::GetDlgItemText(hwnd, kFilePattern).c_str());
    m_query.setTitle(plat::GetDlgItemText(hwnd, kTitle).c_str());
    m_query.setMaxTopResults(GetDlgItemInteger(hwnd, kSamples));
    m_query.setSkipCounter(GetDlgItemInteger(hwnd, kSkipCount));
    // A list without a selection shows a value it has no entry for: that value stays.
    const auto listValue = [this](int32_t id, int32_t stored) {
        const ListValues& list = ListOf(id);
        const int64_t entry = Selection(id);
        return entry >= 0 && size_t(entry) < list.values.size() ? list.values[size_t(entry)] : stored;
    };
    m_query.setValueType(listValue(kValueType, m_query.getValueType()));
    m_query.setType(listValue(kType, m_query.getType()));
    m_query.setXType(listValue(kXValues, m_query.getXType()));
    m_query.setPatternType(listValue(kPatternType, m_query.getPatternType()));
    // A number the user left as shown keeps the digits the five decimals cut off.
    const auto doubleValue = [hwnd](int32_t id, double stored) {
        const std::u16string text = plat::GetDlgItemText(hwnd, id);
        return text == FormatDialogDouble(stored) ? stored : ParseDialogDouble(text);
    };
    if (CIAxisSettings y = m_query.getYAxis(); y.get()) {
        y.setMinValue(doubleValue(kYMin, y.getMinValue()));
        y.setMaxValue(doubleValue(kYMax, y.getMaxValue()));
        y.setAutoMax(Checked(kAutoMax));
        y.setAutoMin(Checked(kAutoMin));
    }
    if (CIAxisSettings x = m_query.getXAxis(); x.get()) x.setShowValues(Checked(kShowXValues));
    m_query.setHideEmptyX(Checked(kHideEmpty));
    if (CIAxisSettings y = m_query.getYAxis(); y.get()) y.setShowValues(Checked(kShowYValues));
    // The boxes hold the names as entry texts, so a new name needs them refilled, after setName.
    // Fill without a Uid selects nothing, hence the selection by Uid, which a rename does not
    // change.
    if (renamed) {
        m_combos.Fill();
        m_combos.SelectUid(Text(m_query.getUid()));
    }
}

void CQueryDialog::UpdateControlStates() {
    // Stores first because the chart type tested below is read from the query, not from the list:
    // after the user picks another type, the old one would still decide which controls are
    // enabled.
    if (m_initialized) StoreControls();
    if (!m_query.get()) return;
    // A built-in query keeps its list, type, value type and pattern type locked and cannot be
    // deleted. The sample count and the automatic limits depend on the chart type alone, so they
    // can be changed for built-in queries too.
    const bool user = GetBuiltInQueryIndex(Text(m_query.getUid())) == kUserQueryIndex;
    const int32_t type = m_query.getType();
    Enable(kShowOthers, user && type == eQueryChart_BarChart);
    Enable(kDescending, user && type == eQueryChart_BarChart);
    Enable(kSamples, type == eQueryChart_BarChart);
    Enable(kAutoMin, type == eQueryChart_SimpleXY);
    Enable(kAutoMax, type == eQueryChart_SimpleXY);
    for (const int32_t id : {kList, kDelete, kType, kValueType, kPatternType}) Enable(id, user);
    Enable(kXValues, user && type == eQueryChart_SimpleXY);
    Enable(kSkipCount, user && type == eQueryChart_SimpleXY);
    Enable(kYMin, !Checked(kAutoMin));
    Enable(kYMax, !Checked(kAutoMax));
}

// An empty query is ignored, so a combo entry without item data or a failed lookup leaves the
// current query in place.
void CQueryDialog::MakeCurrent(const CIQuerySetting& query) {
    if (query.get()) m_query = query;
}

void CQueryDialog::ShowInList() {
    if (m_list) m_list->SetQuery(m_query);
}

// The controls are not reloaded here. UpdateControlStates at the end therefore stores what they
// still show, so the new query starts with the settings on display.
void CQueryDialog::OnNew() {
    const CIAppConfig root = config::GetAppConfigRoot();
    if (!root.get()) return;
    CIQuerySetting added(root.get()->AddNewQuery(), false);
    if (!added.get()) return;
    MakeCurrent(added);
    m_query.setName(kNewQueryName);
    // The slot of a query's results follows its Index, which a new query must have of its own.
    RenumberUserQueries();
    m_combos.AddQuery(m_query, true);
    ShowInList();
    UpdateControlStates();
}

void CQueryDialog::OnCopy() {
    const CIAppConfig root = config::GetAppConfigRoot();
    if (!m_query.get() || !root.get()) return;
    // Keeps hold of the source query, because MakeCurrent replaces m_query before the values are
    // copied.
    const CIQuerySetting old = m_query;
    CIQuerySetting added(root.get()->AddNewQuery(), false);
    if (!added.get()) return;
    MakeCurrent(added);
    // The new query's own Uid is saved before Assign and set again after it, so the copy can be
    // told from its source whatever Assign carries over.
    const std::u16string uid = Text(m_query.getUid());
    m_query.get()->Assign(old.get());
    m_query.setUid(uid.c_str());
    m_query.setName((Text(old.getName()) + u" - copy").c_str());
    m_combos.AddQuery(m_query, true);
    ShowInList();
    // Has to come after Assign, so that Index follows the copy's own position in the stored order.
    RenumberUserQueries();
    UpdateControlStates();
}

// DeleteUserQuery refuses anything but a user query, and then nothing changes here either. The Uid
// is read from the selection, so the stored query goes first and its combo entry second; the entry
// selected after that names the query to show next.
void CQueryDialog::OnDelete() {
    if (!DeleteUserQuery(m_combos.GetSelectedUid())) return;
    m_combos.DeleteSelectedEntry();
    CIQuerySetting next = FindQueryByUid(m_combos.GetSelectedUid());
    MakeCurrent(next.get() ? next : GetBuiltInQuery(0));
    // Closes the gap in the numbering: with user queries 10, 11 and 12, deleting 11 turns 12 into
    // 11.
    RenumberUserQueries();
    LoadControls();
    ShowInList();
    UpdateControlStates();
}

void CQueryDialog::AskViewToEvaluate() {
    if (m_view) m_view->EvaluateQuery();
}

// Storing comes first, because the evaluation is to see the values just entered.
void CQueryDialog::OnApply() {
    StoreControls();
    AskViewToEvaluate();
}

// Called when the user has confirmed an entry of one of the combo boxes; id says which one.
void CQueryDialog::OnSelEndOk(int32_t id) {
    switch (id) {
        case kNameCombo:
        case kListCombo: {
            const CIQuerySetting chosen = m_combos.GetQueryOfSelection(id, Selection(id));
            MakeCurrent(chosen);
            ShowInList();
            LoadControls();
            UpdateControlStates();
            break;
        }
        case kValueType:
            // Choosing Float switches the chart type to XY as well. The call below then stores
            // both lists and enables the controls that belong to an XY chart.
            if (Selection(kValueType) == kFloatEntry) Select(kType, kXyChartEntry);
            UpdateControlStates();
            break;
        case kPatternType:
            if (m_list) m_list->SetPatternMode(Selection(kPatternType) == kRegexEntry);
            UpdateControlStates();
            break;
        default:
            UpdateControlStates();
            break;
    }
}

// Cancel only skips this last store. Values that UpdateControlStates or an opened list wrote
// earlier stay in the query.
void CQueryDialog::OnClose(int32_t id) {
    const plat::Hwnd hwnd = GetHwnd();
    if (id == kOk) {
        StoreControls();
        AskViewToEvaluate();
    }
    plat::KillTimer(hwnd, kLayoutTimer);
    HideTitleTip();
    plat::EndDialog(hwnd, id);
    // Widths and placement are saved for Cancel as well as OK. Both are read after EndDialog, so
    // this relies on the window and the list still existing until the handler returns.
    if (m_list) m_list->SaveColumnWidths(CQueryList::kWidthsKey);
    if (const plat::Hwnd main = plat::GetParent(hwnd)) StoreDialogPlacement(hwnd, kPlacementName, main);
}

// Clears first, so that a repeated call replaces the rules instead of adding a second set.
void CQueryDialog::RebuildLayoutRules() {
    ClearRules();
    AddButtonRowRules(kApply);
    AddRules(LayoutRules());
}

std::vector<DialogLayoutRule> CQueryDialog::LayoutRules() const {
    const auto s = [](int32_t n) { return ResizableDialog::ScaleVertical(n); };
    std::vector<DialogLayoutRule> rules;
    // "&Delete" under the right edge of "Cancel", then a chain to the left of it.
    rules.push_back({kDelete, kCancel, 23, 0, 0, {}});
    // Each control is placed relative to the one before it in this array: kCopy to kDelete, kNew
    // to kCopy, and so on to kLabelFilePattern. Moving an id changes its neighbours on both sides.
    int32_t before = kDelete;
    for (const int32_t id : {kCopy, kNew, kAutoRun, kFilePattern, kLabelFilePattern}) {
        rules.push_back({id, before, 24, -s(8), 0, {}});
        rules.push_back({id, before, 26, 0, 0, {}});
        before = id;
    }
    // The name box stretches up to "File pattern:"; the list box lies on it.
    rules.push_back({kNameCombo, kLabelFilePattern, 6, -s(8), 0, {}});
    rules.push_back({kListCombo, kNameCombo, 30, 0, 0, {}});
    for (const int32_t id : {kLabelName, kCopy, kDelete, kNew})
        rules.push_back({id, kNameCombo, 26, 0, 0, {}});
    rules.push_back({kGroup, kLabelName, 2, 0, 0, {}});
    rules.push_back({kGroup, 0, 5, -s(8), 0, {}});
    rules.push_back({kList, 0, 2, s(8), 0, {}});
    rules.push_back({kList, 0, 5, -s(8), 0, {}});
    rules.push_back({kGroup, kOk, 11, -s(12), 0, {}});
    // The controls of each row in order, with 0 for a place that holds no control. The hidden
    // statics kRow1 to kRow3 are the row references; in the template kRow1 is the lowest (y 160)
    // and kRow3 the highest (y 132), so the title row comes out on top.
    constexpr int32_t row1[] = {kShowXValues, 0,     kShowYValues, 0, kLabelYMin, kYMin, kAutoMin,
                                kLabelYMax,   kYMax, kAutoMax,     0, kHideEmpty, 0};
    constexpr int32_t row2[] = {kLabelType, kType, 0, kLabelSamples, kSamples, kShowOthers, 0, kDescending, 0,
                                0,          0,     0};
    constexpr int32_t row3[] = {kLabelTitle, kTitle, 0, 0, 0, 0, 0, 0, 0, 0, kShowTitle, 0};
    for (auto&& rule : GroupRowRules(kGroup, kRow1, 1, row1)) rules.push_back(std::move(rule));
    for (auto&& rule : GroupRowRules(kGroup, kRow2, 2, row2)) rules.push_back(std::move(rule));
    for (auto&& rule : GroupRowRules(kGroup, kRow3, 3, row3)) rules.push_back(std::move(rule));
    rules.push_back({kGroup, kTitle, 8, -s(24), 0, {}});
    rules.push_back({kLabelPatternType, kGroup, 17, -s(12), 0, {}});
    rules.push_back({kLabelPatternType, kGroup, 20, 0, 0, {}});
    // The same chaining as for the upper buttons, starting from the pattern type label and ending
    // at the skip count.
    before = kLabelPatternType;
    for (const int32_t id :
         {kPatternType, kLabelValueType, kValueType, kLabelXValues, kXValues, kLabelSkipCount, kSkipCount}) {
        rules.push_back({id, before, 31, 0, 0, {}});
        before = id;
    }
    rules.push_back({kList, kValueType, 11, -s(12), 0, {}});
    return rules;
}

bool CQueryDialog::ProcessWindowMessage(plat::Hwnd hwnd, plat::MsgId msg, plat::WParam wParam,
                                        plat::LParam lParam, plat::LResult& result, uint32_t mapId) {
    // Only message map 0 belongs to this dialog; other maps go straight to the base class.
    if (mapId != 0)
        return CCtlColored<plat::Dialog>::ProcessWindowMessage(hwnd, msg, wParam, lParam, result, mapId);
    if (msg == plat::WM_INITDIALOG) {
        OnInitDialog();
        result = 1;
        return true;
    }
    if (msg == plat::WM_HELP) {
        if (HelpSlot()) HelpSlot()(kHelpTopic);
        result = 1;
        return true;
    }
    if (msg == plat::WM_COMMAND) {
        const auto id = int32_t(plat::LoWord(wParam));
        const uint16_t code = plat::HiWord(wParam);
        result = 0;
        // These ids are handled whatever the notification code is. Check boxes not listed here
        // need no action on a click: their state is read at the next StoreControls.
        switch (id) {
            case kOk:
            case kCancel:
                OnClose(id);
                return true;
            case kAutoMin:
            case kAutoMax:
                UpdateControlStates();
                return true;
            case kApply:
                OnApply();
                return true;
            case kNew:
                OnNew();
                return true;
            case kCopy:
                OnCopy();
                return true;
            case kDelete:
                OnDelete();
                return true;
            case kHelp:
                if (HelpSlot()) HelpSlot()(kHelpTopic);
                return true;
            default:
                break;
        }
        switch (code) {
            case plat::CBN_EDITCHANGE:
            // Typing is accepted without storing anything; edit texts reach the query at the next
            // StoreControls.
            case plat::EN_CHANGE:
                return true;
            case plat::CBN_DROPDOWN:
                // Saves pending edits before the user can choose another query, because OnSelEndOk
                // then reloads the controls and would lose them. A changed name also gets into the
                // list this way.
                StoreControls();
                return true;
            case plat::CBN_SELENDOK:
                OnSelEndOk(id);
                return true;
            default:
                break;
        }
    }
    // Layout handling sees only what was not answered above, and the base class gets the rest.
    if (ProcessLayoutMessage(msg, wParam, lParam, result)) return true;
    return CCtlColored<plat::Dialog>::ProcessWindowMessage(hwnd, msg, wParam, lParam, result, mapId);
}

}  // namespace vuna
