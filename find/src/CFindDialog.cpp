/*
 * Runs the find dialog over the stored history of finds, whose entries fill the expression combo
 * and the multi-find list. On opening it takes a snapshot of the history and shows entry 0.
 * Typing, picking and the list commands then work on the list's model, and UpdateListButtons
 * brings the combo text and the buttons in line with it. OK and Count rebuild the history from the
 * used entry and the snapshot, so that the caller finds the used find at index 0. Layout rules
 * place the controls, and a flag keeps text set by the program from being taken for typing.
 */
#include "find/CFindDialog.h"

#include <algorithm>
#include <memory>
#include <stdexcept>
#include <utility>

#include "config/AppConfigRoot.h"
#include "find/AskOutputFileName.h"
#include "find/CFindList.h"
#include "engine/ExpressionCheck.h"
#include "find/FindTexts.h"
#include "orvik/FileSystem.h"
#include "platform/core/Codes.h"
#include "platform/core/ControlMessages.h"
#include "platform/core/ControlStyles.h"
#include "platform/core/Keys.h"
#include "platform/core/Messages.h"
#include "platform/core/Notifications.h"
#include "platform/core/Styles.h"
#include "platform/core/SysColor.h"
#include "platform/core/SystemMetrics.h"
#include "platform/drawing/DeviceContext.h"
#include "platform/drawing/IconStore.h"
#include "platform/drawing/Painting.h"
#include "platform/windows/ClassRegistry.h"
#include "platform/windows/MessageQueue.h"
#include "platform/windows/NotifyReflector.h"
#include "platform/windows/Window.h"
#include "toolkit/AppearanceManager.h"
#include "toolkit/ProgramIcon.h"
#include "toolkit/DialogPlacement.h"
#include "toolkit/FileOrFolderSuggest.h"
#include "toolkit/RedrawLock.h"
#include "toolkit/TitleTip.h"

namespace vuna {
namespace {

using D = CFindDialog;
constexpr plat::MsgId kInitStorage = 0x0161;  // CB_INITSTORAGE

// A horizontal line between the parts of the dialog.
class SeparatorLine : public plat::Window {
public:
    // Draws one pixel row at the top of the client area, whatever height the layout gives the
    // control. EndPaint is called only when BeginPaint gave a device context; the message counts
    // as handled either way.
    bool ProcessWindowMessage(plat::Hwnd hwnd, plat::MsgId msg, plat::WParam, plat::LParam,
                              plat::LResult& result, uint32_t) override {
        if (msg != plat::WM_PAINT) return false;
        plat::PaintStruct ps;
        if (plat::DeviceContext* dc = plat::BeginPaint(hwnd, &ps)) {
            const plat::Rect client = plat::GetClientRect(hwnd);
            dc->FillSolidRect({client.left, client.top, client.right, client.top + 1},
                              plat::GetSysColor(plat::COLOR_BTNSHADOW));
            plat::EndPaint(hwnd, &ps);
        }
        result = 0;
        return true;
    }
};

// One control of the dialog template. OnInitDialog walks the same table again to set the fonts, so
// a control added to it gets its font without further code.
struct Item {
    const char16_t* className;
    const char16_t* text;
    int32_t id;
    uint32_t style;
};

// WS_GROUP is left out of these styles: the table adds it to the first control of a group. An
// automatic radio button clears the others of its own group, so a lost WS_GROUP would join two
// sets of radios, such as expression type and location.
constexpr uint32_t kRadio = plat::BS_AUTORADIOBUTTON | plat::WS_TABSTOP;
constexpr uint32_t kCheck = plat::BS_AUTOCHECKBOX | plat::WS_TABSTOP;
constexpr uint32_t kPush = plat::BS_PUSHBUTTON | plat::WS_TABSTOP;
constexpr uint32_t kDropDown =
    plat::CBS_DROPDOWN | plat::CBS_AUTOHSCROLL | plat::WS_TABSTOP | plat::WS_VSCROLL;

// Template order is the Tab order.
const Item kItems[] = {
    {u"Static", u"Search expression:", D::kLabelExpression, 0},
    {u"ComboBox", u"", D::kExpressionCombo, kDropDown | plat::WS_GROUP},
    {u"Edit", u"", D::kHiddenEdit, 0},
    {u"Button", u"Plain &text", D::kPlainText, kRadio | plat::WS_GROUP},
    {u"Button", u"R&egular expressions", D::kRegex, kRadio},
    {u"Button", u"W&ildcards", D::kWildcards, kRadio},
    {u"Button", u"&Simple patterns", D::kSimplePatterns, kRadio},
    {u"Button", u"Match &whole word", D::kWholeWord, kCheck | plat::WS_GROUP},
    {u"Button", u"Match &case", D::kMatchCase, kCheck},
    {u"Button", u"&Auto repeat", D::kAutoRepeat, kCheck},
    {u"FindSeparator", u"", D::kSeparatorTop, 0},
    {u"Static", u"Multi-search:", D::kLabelMulti, 0},
    {u"Button", u"And (matches all)", D::kMatchAll, kRadio | plat::WS_GROUP},
    {u"Button", u"Or (matches any)", D::kMatchAny, kRadio},
    {u"Button", u"Show", D::kShowHide, kPush | plat::WS_GROUP},
    {u"FindList", u"", D::kList, plat::WS_TABSTOP},
    {u"Button", u"Add", D::kAdd, kPush},
    {u"Button", u"Delete", D::kDelete, kPush},
    {u"Button", u"Move up", D::kMoveUp, kPush},
    {u"Button", u"Move down", D::kMoveDown, kPush},
    {u"FindSeparator", u"", D::kSeparatorBottom, 0},
    {u"Static", u"Location:", D::kLabelLocation, 0},
    {u"Button", u"C&urrent file", D::kScopeCurrent, kRadio | plat::WS_GROUP},
    {u"Button", u"In following &files:", D::kScopeFolder, kRadio},
    {u"Button", u"All o&pen files", D::kScopeOpen, kRadio},
    {u"Button", u"In last &matches", D::kScopeLast, kRadio},
    {u"Static", u"Path:", D::kLabelPath, 0},
    {u"CustomCombo", u"", D::kPathCombo, plat::WS_TABSTOP | plat::WS_GROUP},
    {u"Button", u"...", D::kBrowse, kPush},
    {u"Static", u"Types:", D::kLabelTypes, 0},
    {u"ComboBox", u"", D::kTypesCombo, kDropDown | plat::WS_DISABLED},
    {u"Button", u"&Recursive (with contained directories)", D::kRecursive, kCheck},
    {u"Button", u"C&ount matches", D::kCount, kPush | plat::WS_GROUP},
    {u"Button", u"OK", D::kOk, plat::BS_DEFPUSHBUTTON | plat::WS_TABSTOP},
    {u"Button", u"Cancel", D::kCancel, kPush},
    {u"Button", u"Help", D::kHelp, kPush},
};

// The parts shown and hidden with the multi-find list.
constexpr int32_t kMultiFindPart[] = {D::kList,       D::kMoveUp,   D::kMoveDown,
                                      D::kDelete,     D::kAdd,      D::kSeparatorBottom,
                                      D::kLabelMulti, D::kMatchAll, D::kMatchAny};
// kTypeRadios and kTypeOfRadio are parallel: the radio at an index stands for the type value at
// the same index. ReadOptionControls spells out the same mapping by hand, so a new type has to be
// added there too.
constexpr int32_t kTypeRadios[] = {D::kPlainText, D::kRegex, D::kWildcards, D::kSimplePatterns};
constexpr int32_t kTypeOfRadio[] = {0, 1, 2, 3};
// Parallel to kScopeOfRadio, index by index. The scope values are also tested as bits against the
// available scopes, so they have to stay distinct bits.
constexpr int32_t kScopeRadios[] = {D::kScopeCurrent, D::kScopeFolder, D::kScopeOpen, D::kScopeLast};
constexpr int32_t kScopeOfRadio[] = {eFindScope_CurrentFile, eFindScope_Folder, eFindScope_OpenFiles,
                                     eFindScope_LastResults};

// The static's initializer runs once per process, so further dialogs register nothing again. The
// template names these classes by text, so they must be registered before the dialog window is
// created.
void RegisterControlClasses() {
    static const bool registered = [] {
        CFindList::RegisterDialogClass(u"FindList");
        plat::ClassRegistry::Register(u"CustomCombo",
                                      [] { return std::make_unique<CFileOrFolderSuggest>(false); });
        plat::ClassRegistry::Register(u"FindSeparator", [] { return std::make_unique<SeparatorLine>(); });
        return true;
    }();
    (void)registered;
}

// A static inside the function is built on first use, so a handler can be set at any point of the
// program's start. The one handler serves every find dialog.
CFindDialog::HelpHandler& HelpHandlerSlot() {
    static CFindDialog::HelpHandler handler;
    return handler;
}

std::u16string AskSampleFileDefault(plat::Hwnd owner, const std::u16string& folder) {
    return AskOutputFileName(u"*.txt", u"FileName.txt", owner, false, folder, u"Select sample file", u"OK");
}

// Holds the question for a sample file that all find dialogs share; it starts with the standard
// file dialog and can be replaced through SetSampleFileAsk.
CFindDialog::SampleFileAsk& SampleFileAskSlot() {
    static CFindDialog::SampleFileAsk ask = &AskSampleFileDefault;
    return ask;
}

}  // namespace

// The base class receives the finished template before the body runs. That is early enough for the
// class registration, because the template only names its classes.
CFindDialog::CFindDialog(std::u16string initialText, int32_t initialScope, int32_t availableScopes)
    : CCtlColored<plat::Dialog>(MakeTemplate()),
      m_widthsName(kFindListWidthsKey),
      m_availableScopes(availableScopes),
      m_initialScope(initialScope),
      m_initialText(std::move(initialText)) {
    RegisterControlClasses();
    const CIAppConfig root = config::GetAppConfigRoot();
    if (root.get()) m_recent = root.getRecentSettings();
    // Cuts the history to its limit before OnInitDialog takes the snapshot, so that the lists
    // built from it are limited as well.
    if (m_recent.get()) m_recent.get()->TruncateMultiFindSetting(kHistoryLimit);
}

CFindDialog::~CFindDialog() = default;

// Lives as long as the process: the next dialog opens with the choice last accepted by OK or
// Count, and with recursion on the first time. Cancel leaves it as it was.
bool& CFindDialog::RecursionFlag() {
    static bool recursive = true;
    return recursive;
}

// An empty handler is allowed; the Help button then does nothing.
void CFindDialog::SetHelpHandler(HelpHandler handler) { HelpHandlerSlot() = std::move(handler); }

void CFindDialog::SetSampleFileAsk(SampleFileAsk ask) {
    // An empty ask puts the standard file dialog back, so OnBrowseSampleFile can call the slot
    // without testing it.
    SampleFileAskSlot() = ask ? std::move(ask) : SampleFileAsk(&AskSampleFileDefault);
}

plat::DialogTemplate CFindDialog::MakeTemplate() {
    plat::DialogTemplate t =
        plat::DialogTemplate::Popup(u"Find", plat::WS_THICKFRAME | plat::WS_CLIPCHILDREN, 496, 256);
    // The layout places every control; these are only their first places.
    for (const Item& item : kItems)
        t.AddItem(item.className, item.text, item.id, item.style, plat::Rect::FromSize(4, 4, 60, 12));
    return t;
}

// Cuts a stored location at every separator. A text without one gives a single part and an empty
// text gives one empty part, so the result has at least one element. The callers use a location
// only when it has exactly two parts, path and types.
std::vector<std::u16string> CFindDialog::SplitLocation(std::u16string_view location) {
    std::vector<std::u16string> parts;
    size_t start = 0;
    for (;;) {
        const size_t at = location.find(kLocationSeparator, start);
        if (at == std::u16string_view::npos) {
            parts.emplace_back(location.substr(start));
            return parts;
        }
        parts.emplace_back(location.substr(start, at - start));
        // Steps over the separator, which has to stay two characters long for this to be right.
        start = at + 2;
    }
}

// Returns a reference, so the empty setting used before the list exists has to be a static; a
// local one would be gone when the caller reads it.
const CIMultiFindSetting& CFindDialog::GetMultiFindSetting() const {
    static const CIMultiFindSetting empty;
    return m_list ? m_list->GetMultiFindSetting() : empty;
}

CIMultiFindSetting CFindDialog::HistoryEntry(uint64_t index) const {
    if (!m_recent.get() || index >= m_recent.get()->GetMultiFindSettingCount()) return {};
    // The raw getter hands out a reference that belongs to the caller. The wrapper takes it over
    // with false, so no Release follows here. An index past the end gives an empty wrapper, which
    // callers test with get().
    return CIMultiFindSetting(m_recent.get()->GetMultiFindSettingAt(index), false);
}

// Keeps the rule that a shown find has at least one expression, on which the calls of
// getFindSettingAt(0) rely. A null entry stays null. The new expression's reference is released at
// once, since the entry holds its own.
void CFindDialog::EnsureExpression(CIMultiFindSetting& entry) {
    if (entry.get() && entry.getFindSettingCount() == 0) entry.get()->AddNewFindSetting()->Release();
}

void CFindDialog::SetListModel(const CIMultiFindSetting& entry) {
    CIMultiFindSetting model = entry;
    EnsureExpression(model);
    if (m_list) m_list->SetMultiFindSetting(model);
}

bool CFindDialog::Checked(int32_t id) const {
    return plat::IsDlgButtonChecked(GetHwnd(), id) == plat::BST_CHECKED;
}

void CFindDialog::Check(int32_t id, bool checked) const {
    plat::CheckDlgButton(GetHwnd(), id, checked ? plat::BST_CHECKED : plat::BST_UNCHECKED);
}

void CFindDialog::Enable(int32_t id, bool enabled) const {
    plat::EnableWindow(plat::GetDlgItem(GetHwnd(), id), enabled);
}

std::u16string CFindDialog::PathText() const {
    return m_pathCombo ? m_pathCombo->GetText() : std::u16string();
}

void CFindDialog::SetPathText(std::u16string_view text) const {
    if (m_pathCombo) m_pathCombo->SetText(text, true);
}

// The order of the steps matters: the controls are looked up first, the snapshot is taken before
// anything is added to the history, and the combo is filled after the initial text has got its
// entry. m_initialized is set last and allows later layout changes to be applied at once.
void CFindDialog::OnInitDialog() {
    const plat::Hwnd hwnd = GetHwnd();
    // 1. The multi-find part shows when the history holds a find of several expressions.
    const uint64_t historyCount = m_recent.get() ? m_recent.get()->GetMultiFindSettingCount() : 0;
    for (uint64_t i = 0; i < historyCount; ++i) {
        // A single entry with two or more expressions is enough to open the multi-find part;
        // otherwise the member keeps its value.
        if (HistoryEntry(i).getFindSettingCount() >= 2) m_multiFindHidden = false;
    }
    // 2. The controls of our own.
    m_pathCombo = dynamic_cast<CFileOrFolderSuggest*>(Control(kPathCombo));
    if (m_pathCombo) m_pathCombo->CreateEditControl();
    m_typesCombo = plat::GetDlgItem(hwnd, kTypesCombo);
    m_expressionCombo = plat::GetDlgItem(hwnd, kExpressionCombo);
    AppearanceManager& appearance = AppearanceManager::GetInstance();
    if (plat::HFont* font = appearance.GetDefaultFont()) {
        for (const Item& item : kItems) plat::SetFont(plat::GetDlgItem(hwnd, item.id), *font, false);
    }
    // 3. The last location.
    if (m_recent.get() && m_recent.getFindInFilesLocationCount() > 0) {
        const std::vector<std::u16string> parts = SplitLocation(m_recent.getFindInFilesLocationAt(0));
        // A location that does not split into exactly path and types is ignored, and both fields
        // stay as they are.
        if (parts.size() == 2) {
            SetPathText(parts[0]);
            plat::SetWindowText(m_typesCombo, parts[1]);
        }
    }
    // 4. The program icon.
    plat::SendMessage(hwnd, plat::WM_SETICON, plat::ICON_BIG, plat::LParam(SmallProgramIcon().ToLResult()));
    // 5. and 6. The list and its columns.
    m_list = dynamic_cast<CFindList*>(Control(kList));
    if (m_list) {
        m_list->SetFont(appearance.GetDefaultFont());
        m_list->AddDialogColumns();
    }
    // 7. to 9.
    ArrangeMultiFindPart();
    Check(kRecursive, RecursionFlag());
    plat::ShowWindow(plat::GetDlgItem(hwnd, kHiddenEdit), plat::SW_HIDE);
    // 10. The scope radio.
    int32_t scope = m_initialScope;
    const int32_t lastMode = m_recent.get() ? m_recent.getLastFindMode() : 0;
    // The last used mode replaces the requested scope only when both are above 1. A caller that
    // asks for 0 or 1 therefore keeps its own choice, whatever was searched last.
    if (scope > 1 && lastMode > 1) scope = lastMode;
    int32_t radio = 0;
    switch (scope) {
        case eFindScope_CurrentFile:
            radio = kScopeCurrent;
            break;
        case eFindScope_Folder:
            radio = kScopeFolder;
            break;
        case eFindScope_OpenFiles:
            // Open files can be asked for while that scope is not available; the 0 then leads to
            // the folder radio below, as an unknown scope does.
            radio = (m_availableScopes & eFindScope_OpenFiles) ? kScopeOpen : 0;
            break;
        case eFindScope_LastResults:
            radio = kScopeLast;
            break;
        default:
            break;
    }
    if (radio == 0) radio = kScopeFolder;
    for (const int32_t id : kScopeRadios) Check(id, id == radio);
    for (size_t i = 0; i < std::size(kScopeRadios); ++i) {
        Enable(kScopeRadios[i], (m_availableScopes & kScopeOfRadio[i]) != 0);
    }
    // 11. The snapshot of the history as it was.
    if (m_recent.get()) {
        // Runs over the count read at the start, before the initial text adds an entry.
        // StoreMultiFindHistory later appends these copies, so changes made in the dialog to older
        // entries do not reach the stored history when it is accepted.
        for (uint64_t i = 0; i < historyCount; ++i) {
            const CIMultiFindSetting entry = HistoryEntry(i);
            ::MultiFindSetting* copy = m_recent.get()->AddNewTempMultiFindSetting();
            copy->Assign(entry.get());
            copy->Release();
        }
        // 12. The initial text becomes a new first entry.
        if (!m_initialText.empty()) {
            CIMultiFindSetting entry(m_recent.get()->AddNewMultiFindSetting(), false);
            // New entries are appended, so this one has to be moved to the front, where the list
            // and the combo take their first find from.
            m_recent.get()->MoveMultiFindSetting(m_recent.get()->GetMultiFindSettingCount() - 1, 0);
            CIFindSetting first(entry.get()->AddNewFindSetting(), false);
            first.setExpression(m_initialText.c_str());
        }
        // 13.
        if (m_recent.get()->GetMultiFindSettingCount() == 0) {
            CIMultiFindSetting entry(m_recent.get()->AddNewMultiFindSetting(), false);
            entry.get()->AddNewFindSetting()->Release();
        }
    }
    // 14.
    SetListModel(HistoryEntry(0));
    // 16. before 15: the placement may shrink the dialog into the main window, which the minimum
    // tracking size taken by the layout would refuse afterwards.
    ApplyPlacement();
    // Takes the present size as the basis of the layout, so it has to follow ApplyPlacement.
    InitializeLayout();
    // 17.
    for (const int32_t id : kTypeRadios) Check(id, id == kPlainText);
    // Also enables or disables the path, types and recursion controls for the scope radio checked
    // above.
    ReadOptionControls();
    // 18. The history in the expression combo.
    RedrawLock lock;
    BeginRedrawLock(lock, m_expressionCombo, false, false, false);
    plat::SendMessage(m_expressionCombo, plat::CB_RESETCONTENT);
    // Counted again, because the initial text or the empty history may have added an entry since
    // historyCount was read.
    const uint64_t count = m_recent.get() ? m_recent.get()->GetMultiFindSettingCount() : 0;
    for (uint64_t i = 0; i < count; ++i) {
        // The combo's order is the history's order. A combo index is used directly as a history
        // index from here on, so the combo must not be sorted or skip an entry.
        const std::u16string text = DescribeMultiFind(HistoryEntry(i));
        plat::SendMessage(m_expressionCombo, plat::CB_ADDSTRING, 0, plat::PackPointer(text.c_str()));
    }
    m_historyIndex = 0;
    plat::SendMessage(m_expressionCombo, plat::CB_SETCURSEL, 0);
    // CB_SETCURSEL sends no CBN_SELCHANGE, so the options of entry 0 have to be put on the
    // controls here. They replace the plain-text default set above.
    ShowHistoryEntryOptions();
    // 19. Each pattern of the locations once, in history order.
    plat::SendMessage(m_typesCombo, kInitStorage, 100, 50);
    std::vector<std::u16string> patterns;
    const uint64_t locations = m_recent.get() ? m_recent.getFindInFilesLocationCount() : 0;
    for (uint64_t i = 0; i < locations; ++i) {
        const std::vector<std::u16string> parts = SplitLocation(m_recent.getFindInFilesLocationAt(i));
        // The linear search drops repeated patterns and keeps the first place of each: "*.log",
        // "*.txt", "*.log" adds two items.
        if (parts.size() == 2 && std::find(patterns.begin(), patterns.end(), parts[1]) == patterns.end()) {
            patterns.push_back(parts[1]);
            plat::SendMessage(m_typesCombo, plat::CB_ADDSTRING, 0, plat::PackPointer(parts[1].c_str()));
        }
    }
    // 20.
    UpdateListButtons();
    EndRedrawLock(lock);
    m_initialized = true;
}

// The placement is kept relative to the main window. Without a parent nothing is restored, and
// OnCloseCmd stores nothing either.
void CFindDialog::ApplyPlacement() {
    const plat::Hwnd hwnd = GetHwnd();
    if (const plat::Hwnd main = plat::GetParent(hwnd)) RestoreDialogPlacement(hwnd, kPlacementName, main);
}

// Copies the radios and check boxes into the members. WriteOptionsToHistoryEntry takes type, case
// and whole word from these members, so this has to run before it.
void CFindDialog::ReadOptionControls() {
    m_scopeChoice = Checked(kScopeLast)      ? eFindScope_LastResults
                    : Checked(kScopeOpen)    ? eFindScope_OpenFiles
                    : Checked(kScopeFolder)  ? eFindScope_Folder
                    : Checked(kScopeCurrent) ? eFindScope_CurrentFile
                                             : 0;
    // Path, types and recursion apply only to a search in a folder, so they are enabled with that
    // radio alone.
    const bool folder = Checked(kScopeFolder);
    if (m_pathCombo) plat::EnableWindow(m_pathCombo->GetHwnd(), folder);
    Enable(kTypesCombo, folder);
    Enable(kRecursive, folder);
    // Plain text is 0, regular expressions 1 and simple patterns 3; whatever remains is 2, the
    // wildcards.
    m_expressionType = Checked(kPlainText) ? 0 : Checked(kRegex) ? 1 : Checked(kSimplePatterns) ? 3 : 2;
    m_matchCase = Checked(kMatchCase);
    m_autoRepeat = Checked(kAutoRepeat);
    m_wholeWord = Checked(kWholeWord);
}

// Type, case and whole word go to the entry's first expression only; further expressions keep
// their own. Match-all and auto repeat belong to the whole entry. Nothing is written when no
// history entry is chosen or the index lies past the end.
void CFindDialog::WriteOptionsToHistoryEntry() {
    if (m_historyIndex < 0) return;
    CIMultiFindSetting entry = HistoryEntry(uint64_t(m_historyIndex));
    if (!entry.get()) return;
    EnsureExpression(entry);
    CIFindSetting first = entry.getFindSettingAt(0);
    first.setType(m_expressionType);
    first.setMatchCase(m_matchCase);
    first.setWholeWords(m_wholeWord);
    entry.setMatchAll(Checked(kMatchAll));
    entry.setAutoRepeat(Checked(kAutoRepeat));
    if (m_list) m_list->InvalidateAll();
}

// The reverse of WriteOptionsToHistoryEntry, for the entry selected in the combo. With no
// selection CB_GETCURSEL is negative and the controls stay as they are, as they do for an entry
// without expressions.
void CFindDialog::ShowHistoryEntryOptions() {
    const auto selected = int64_t(plat::SendMessage(m_expressionCombo, plat::CB_GETCURSEL));
    if (selected < 0) return;
    const CIMultiFindSetting entry = HistoryEntry(uint64_t(selected));
    if (!entry.get() || entry.getFindSettingCount() == 0) return;
    const CIFindSetting first = entry.getFindSettingAt(0);
    for (size_t i = 0; i < std::size(kTypeRadios); ++i)
        Check(kTypeRadios[i], first.getType() == kTypeOfRadio[i]);
    Check(kMatchCase, first.getMatchCase());
    Check(kWholeWord, first.getWholeWords());
    Check(kMatchAll, entry.getMatchAll());
    // Or is set as the opposite of And, so exactly one of the two is checked for each entry.
    Check(kMatchAny, !entry.getMatchAll());
    Check(kAutoRepeat, entry.getAutoRepeat());
}

void CFindDialog::OnHistoryChosen() {
    const auto selected = int32_t(plat::SendMessage(m_expressionCombo, plat::CB_GETCURSEL));
    if (selected < 0) return;
    // From now on option changes go to this entry, and it is the one that StoreMultiFindHistory
    // moves to the front.
    m_historyIndex = selected;
    const CIMultiFindSetting entry = HistoryEntry(uint64_t(selected));
    if (entry.get()) {
        SetListModel(entry);
        UpdateListButtons();
    }
}

// Typing turns the find into a single expression with the typed text. With a, b and c in the list,
// editing their joined text makes the whole text expression 0 and removes b and c. The flag stops
// the function from entering itself while it changes the list.
void CFindDialog::OnExpressionEdited() {
    if (m_inExpressionEdit || !m_list) return;
    m_inExpressionEdit = true;
    ValidateExpressions();
    CIMultiFindSetting model = m_list->GetMultiFindSetting();
    if (model.get()) {
        EnsureExpression(model);
        const std::u16string text = plat::GetWindowText(m_expressionCombo);
        model.getFindSettingAt(0).setExpression(text.c_str());
        // Removing index 1 moves the next expression into its place, so the index stays the same
        // until one expression is left. The getter's reference is released only after the removal,
        // which still needs the object.
        while (model.getFindSettingCount() > 1) {
            ::FindSetting* extra = model.get()->GetFindSettingAt(1);
            model.get()->RemoveFindSetting(extra);
            extra->Release();
        }
        m_list->SetMultiFindSetting(model);
    }
    m_inExpressionEdit = false;
    // And, Or and the list buttons follow the single expression now.
    UpdateListButtons();
}

// Works out the buttons and the combo text from the list's model and selection. It has to be
// called after each change of either, as the handlers here do.
void CFindDialog::UpdateListButtons() {
    if (!m_list) return;
    const CIMultiFindSetting& model = m_list->GetMultiFindSetting();
    const uint64_t n = model.get() ? model.getFindSettingCount() : 0;
    const auto s = int64_t(m_list->GetSelectedLines().size());
    // Moving needs a line to pass: of three lines, one or two selected can move, while with all
    // three selected there is nowhere to go.
    const bool moves = n >= 2 && s > 0 && s != m_list->Layout().lineCount;
    Enable(kMoveUp, moves);
    Enable(kMoveDown, moves);
    Enable(kDelete, n >= 2 && s >= 1);
    Enable(kMatchAll, n >= 2);
    Enable(kMatchAny, n >= 2);
    // One expression is shown bare, so that it can be edited as it is; several are shown as the
    // joined, quoted description.
    const std::u16string text = n == 0   ? std::u16string()
                                : n == 1 ? std::u16string(model.getFindSettingAt(0).getExpression())
                                         : DescribeMultiFind(model);
    // Setting the text must not read as typing.
    const bool inEdit = std::exchange(m_inExpressionEdit, true);
    // Equal text is not set again. While the user types the two texts agree, and setting the text
    // would move the caret.
    if (plat::GetWindowText(m_expressionCombo) != text) plat::SetWindowText(m_expressionCombo, text);
    // Puts back the earlier value instead of false, so a call made from inside an edit does not
    // lift that edit's guard.
    m_inExpressionEdit = inEdit;
}

// Makes line the whole selection, scrolls it into view and lets the list announce the change. The
// caller has to make sure that m_list is not null.
void CFindDialog::SelectOnlyLine(int64_t line) {
    m_list->ClearSelection(true);
    m_list->SelectLine(line, 0, false, false);
    m_list->EnsureLineVisible(line, -1);
    m_list->NotifyListUpdated();
}

void CFindDialog::OnInsertExpression() {
    if (!m_list) return;
    CIMultiFindSetting model = m_list->GetMultiFindSetting();
    if (!model.get()) return;
    const std::vector<int64_t> selected = m_list->GetSelectedLines();
    model.get()->AddNewFindSetting()->Release();
    const uint64_t last = model.getFindSettingCount() - 1;
    const uint64_t place = selected.empty() ? last : std::min<uint64_t>(uint64_t(selected.front()) + 1, last);
    model.get()->MoveFindSetting(last, place);
    m_list->SetMultiFindSetting(model);
    // Needed before and after the selection: first the combo text follows the added expression,
    // then the buttons follow the selected line.
    UpdateListButtons();
    SelectOnlyLine(int64_t(place));
    UpdateListButtons();
    // Posted, not sent, so the list gets the key after this handler has returned, with the new
    // line in place and selected.
    plat::PostMessage(m_list->GetHwnd(), plat::WM_KEYDOWN, plat::VK_F2, 0);
}

void CFindDialog::OnDeleteExpressions() {
    if (!m_list) return;
    CIMultiFindSetting model = m_list->GetMultiFindSetting();
    std::vector<int64_t> selected = m_list->GetSelectedLines();
    if (!model.get() || selected.empty()) return;
    // Goes from the last selected line to the first, so that each removal leaves the indexes still
    // to come valid. This needs the selected lines in ascending order.
    for (auto it = selected.rbegin(); it != selected.rend(); ++it) {
        if (model.getFindSettingCount() <= 1) break;
        if (::FindSetting* entry = model.get()->GetFindSettingAt(uint64_t(*it))) {
            model.get()->RemoveFindSetting(entry);
            entry->Release();
        }
    }
    m_list->SetMultiFindSetting(model);
    const int64_t lastLine = int64_t(model.getFindSettingCount()) - 1;
    SelectOnlyLine(std::min(selected.back(), lastLine));
    UpdateListButtons();
}

void CFindDialog::BuildLocationSuggestions() {
    if (!m_pathCombo || !m_recent.get()) return;
    std::vector<std::u16string> texts;
    for (uint64_t i = 0; i < m_recent.getFindInFilesLocationCount(); ++i) {
        const std::vector<std::u16string> parts = SplitLocation(m_recent.getFindInFilesLocationAt(i));
        if (parts.size() != 2) continue;
        std::u16string text = parts[0];
        if (!::FileSystem::endsWithSeparator(text)) text += u'/';
        texts.push_back(text + parts[1]);
    }
    m_pathCombo->SetItems(texts);
    // Tells OnPathComboNotify that a picked item carries a types part at its end.
    m_pathShowsHistory = true;
}

void CFindDialog::OnPathComboNotify(uint16_t code) {
    if (code == plat::CBN_DROPDOWN) {
        BuildLocationSuggestions();
    } else if (code == plat::CBN_SELENDOK && m_pathShowsHistory) {
        // Read once before the path field is overwritten, since the types part is still needed for
        // the second field.
        const std::u16string picked = PathText();
        SetPathText(::FileSystem::getFileDirectory(picked));
        plat::SetWindowText(m_typesCombo, ::FileSystem::getFileName(picked));
    } else if (code == plat::CBN_EDITCHANGE) {
        // While the user types, the combo's own folder suggestions take over.
        m_pathShowsHistory = false;
    }
}

void CFindDialog::OnBrowseSampleFile() {
    const std::u16string chosen = SampleFileAskSlot()(GetHwnd(), PathText());
    // An empty answer means nothing was chosen, so path and types stay as they are.
    if (chosen.empty()) return;
    SetPathText(::FileSystem::getFileDirectory(chosen));
    plat::SetWindowText(m_typesCombo, ::FileSystem::getFileName(chosen));
}

// Shows or hides the multi-find controls and renames the button to fit. The layout rules do not
// depend on the hidden state, so hidden controls keep their room.
void CFindDialog::ArrangeMultiFindPart() {
    const plat::Hwnd hwnd = GetHwnd();
    for (const int32_t id : kMultiFindPart) {
        plat::ShowWindow(plat::GetDlgItem(hwnd, id), m_multiFindHidden ? plat::SW_HIDE : plat::SW_SHOW);
    }
    plat::SetDlgItemText(hwnd, kShowHide, m_multiFindHidden ? u"Show multi find list" : u"Hide");
    RebuildLayoutRules();
    // While the dialog is being opened, InitializeLayout applies the rules after the placement has
    // been restored; later calls have to do it here.
    if (m_initialized) ApplyLayout();
    BuildLocationSuggestions();
}

void CFindDialog::RebuildLayoutRules() {
    // AddRules adds to what is there, so the old set goes first; otherwise each press of the Show
    // button would pile up another set.
    ClearRules();
    AddRules(LayoutRules());
}

// Rows of 28 pixels from the top and from the bottom, the list between them; the controls of a
// row share it in equal slots.
std::vector<DialogLayoutRule> CFindDialog::LayoutRules() const {
    // Every pixel measure goes through the same scaling, horizontal ones too, so the proportions
    // hold at other display scales. The numbers in the comments below are unscaled.
    const auto s = [](int32_t n) { return ResizableDialog::ScaleVertical(n); };
    const int32_t margin = s(8);
    const int32_t row = s(28);
    const int32_t gap = s(6);
    const int32_t control = s(24);
    const int32_t buttonWidth = s(90);
    std::vector<DialogLayoutRule> rules;
    // Horizontal: slot k of n between the margins (types 4 and 7: per mille of the width plus pixels).
    const auto slot = [&](int32_t id, int32_t k, int32_t n, int32_t rightInset = 0) {
        // The pixel part shares the two margins out over the slots. Slot 1 of 4 in a width of 800:
        // the left edge is 200 + 8 - 4 = 204, the right edge 400 + 8 - 8 - 6 = 394. Slot 2 starts
        // at 400, which leaves the gap of 6.
        rules.push_back({id, 0, 4, 1000 * k / n, margin - 2 * margin * k / n, {}});
        rules.push_back(
            {id, 0, 7, 1000 * (k + 1) / n, margin - 2 * margin * (k + 1) / n - gap - rightInset, {}});
    };
    // Vertical: from the top (types 8 and 11) or from the bottom (9 and 12) of the client area.
    const auto fromTop = [&](int32_t id, int32_t top, int32_t height) {
        rules.push_back({id, 0, 8, top, 0, {}});
        rules.push_back({id, 0, 11, top + height, 0, {}});
    };
    const auto fromBottom = [&](int32_t id, int32_t top, int32_t height) {
        // top is the distance of the control's upper edge from the bottom of the client area, so
        // both edges are negative offsets. The button row has top 34 and height 24 and reaches
        // from 34 to 10 pixels above the bottom.
        rules.push_back({id, 0, 9, -top, 0, {}});
        rules.push_back({id, 0, 12, -top + height, 0, {}});
    };
    const std::vector<std::vector<int32_t>> topRows = {
        {kLabelExpression, kExpressionCombo},           {kPlainText, kRegex, kWildcards, kSimplePatterns},
        {kWholeWord, kMatchCase, kAutoRepeat},          {kSeparatorTop},
        {kLabelMulti, kMatchAll, kMatchAny, kShowHide},
    };
    for (size_t r = 0; r < topRows.size(); ++r) {
        const auto& ids = topRows[r];
        for (size_t k = 0; k < ids.size(); ++k) {
            slot(ids[k], int32_t(k), int32_t(ids.size()));
            if (ids[k] == kSeparatorTop) {
                // The separator takes a whole row but is only 2 pixels high, so it is put in the
                // middle: row 3 gives 8 + 84 + 14 = 106.
                fromTop(ids[k], margin + int32_t(r) * row + row / 2, 2);
            } else {
                // Centres the 24 pixel control in its 28 pixel row: row 2 starts at 8 + 56 + 2 =
                // 66.
                fromTop(ids[k], margin + int32_t(r) * row + (row - control) / 2, control);
            }
        }
    }
    // Rows from the bottom: buttons, types, path, scope; the separator above them.
    const std::vector<std::vector<int32_t>> bottomRows = {
        {kCount, kOk, kCancel, kHelp},
        {kLabelTypes, kTypesCombo, kRecursive},
        {kLabelPath, kPathCombo, kBrowse},
        {kLabelLocation, kScopeCurrent, kScopeFolder, kScopeOpen, kScopeLast},
    };
    for (size_t r = 0; r < bottomRows.size(); ++r) {
        const auto& ids = bottomRows[r];
        // Row 0 is the lowest. Its band reaches from 8 to 36 pixels above the bottom, and taking
        // off half of the spare 4 pixels gives 34.
        const int32_t top = margin + int32_t(r + 1) * row - (row - control) / 2;
        for (size_t k = 0; k < ids.size(); ++k) {
            slot(ids[k], int32_t(k), int32_t(ids.size()));
            fromBottom(ids[k], top, control);
        }
    }
    // Four rows above the margin and 4 pixels more: 8 + 112 + 4 = 124 above the bottom. Another
    // bottom row moves the separator, the list's end and the list buttons with it.
    const int32_t separatorFromBottom = margin + int32_t(bottomRows.size()) * row + s(4);
    slot(kSeparatorBottom, 0, 1);
    fromBottom(kSeparatorBottom, separatorFromBottom, 2);
    // The list fills the middle, 12 pixels above the separator, its buttons beside it.
    rules.push_back({kList, 0, 2, margin, 0, {}});
    // Leaves room on the right for the buttons: 8 margin, 90 button and 8 between, so the list
    // ends 106 pixels before the right edge.
    rules.push_back({kList, 0, 5, -(margin + buttonWidth + s(8)), 0, {}});
    rules.push_back({kList, 0, 8, margin + int32_t(topRows.size()) * row, 0, {}});
    rules.push_back({kList, 0, 12, -(separatorFromBottom + s(12)), 0, {}});
    // Listed from the lowest up. Move down ends level with the list, 136 pixels above the bottom,
    // and each next button ends 32 pixels higher, so Add stands on top at 232.
    const int32_t buttons[] = {kMoveDown, kMoveUp, kDelete, kAdd};
    for (int32_t i = 0; i < 4; ++i) {
        const int32_t id = buttons[i];
        rules.push_back({id, 0, 3, -(margin + buttonWidth), 0, {}});
        rules.push_back({id, 0, 5, -margin, 0, {}});
        const int32_t bottom = -(separatorFromBottom + s(12)) - i * (control + s(8));
        rules.push_back({id, 0, 12, bottom, 0, {}});
        rules.push_back({id, 0, 9, bottom - control, 0, {}});
    }
    return rules;
}

// Checks the combo text for the chosen expression type and shows the first problem as a tip at the
// combo. It changes neither the text nor the model.
void CFindDialog::ValidateExpressions() {
    const plat::Hwnd hwnd = GetHwnd();
    const std::u16string text = plat::GetWindowText(m_expressionCombo);
    const int32_t image = AppearanceManager::GetInstance().GetImageIndex(kErrorIcon);
    std::u16string error;
    // Tested first, so an empty text gets its own message and is not handed to the expression
    // compilers.
    if (text.empty()) {
        ShowTitleTipForControl(hwnd, kExpressionCombo, u"Please enter search string", u"Empty expression",
                               image, 0);
    } else if (Checked(kRegex) && !IsValidRegex(text, error)) {
        ShowTitleTipForControl(hwnd, kExpressionCombo,
                               u"Invalid regular expression -- please correct:\n" + error,
                               u"Invalid expression", image, 0);
    } else if (Checked(kSimplePatterns) && !IsValidSimplePattern(text, error)) {
        ShowTitleTipForControl(hwnd, kExpressionCombo, u"Invalid pattern -- please correct:\n" + error,
                               u"Invalid expression", image, 0);
    } else {
        // Takes away the tip of an earlier check once the text is in order.
        HideTitleTip();
    }
}

// Puts the used entry first, drops the rest and appends the snapshot without finds of the same
// description. With A, B, C stored and B picked, the move gives B, A, C, the cut leaves B, and the
// snapshot adds A and C. The caller has to check m_recent, and the snapshot must still be there.
void CFindDialog::StoreMultiFindHistory() {
    ::RecentSettings* recent = m_recent.get();
    if (m_historyIndex > 0) recent->MoveMultiFindSetting(uint64_t(m_historyIndex), 0);
    recent->TruncateMultiFindSetting(1);
    const std::u16string used = DescribeMultiFind(HistoryEntry(0));
    for (uint64_t i = 0; i < recent->GetTempMultiFindSettingCount(); ++i) {
        const CIMultiFindSetting old(recent->GetTempMultiFindSettingAt(i), false);
        // Compares only the descriptions, so an older find with the same text goes even when its
        // options, such as match case, differ.
        if (DescribeMultiFind(old) == used) continue;
        ::MultiFindSetting* copy = recent->AddNewMultiFindSetting();
        copy->Assign(old.get());
        copy->Release();
    }
}

void CFindDialog::StoreLocationHistory() {
    const std::u16string location = PathText() + kLocationSeparator + plat::GetWindowText(m_typesCombo);
    // Counts down, so that removing an entry does not shift those still to be looked at. Dropping
    // the old copy keeps a location used again from being listed twice.
    for (uint64_t i = m_recent.getFindInFilesLocationCount(); i-- > 0;) {
        if (m_recent.getFindInFilesLocationAt(i) == location) m_recent.removeFindInFilesLocationAt(i);
    }
    // The bare separator means that both path and types are empty, which is not worth keeping.
    if (location != kLocationSeparator) m_recent.addFindInFilesLocation(location.c_str(), false);
    while (m_recent.getFindInFilesLocationCount() > kLocationLimit) {
        m_recent.removeFindInFilesLocationAt(m_recent.getFindInFilesLocationCount() - 1);
    }
}

// Ends the dialog for OK, Count and Cancel. Only the first two store the history and the choices;
// column widths and placement are stored in every case. The caller tells OK from Count by the id
// given to EndDialog.
void CFindDialog::OnCloseCmd(int32_t id) {
    const plat::Hwnd hwnd = GetHwnd();
    // The snapshot goes whatever happens on the way out.
    struct ClearSnapshot {
        CIRecentSettings& recent;
        ~ClearSnapshot() {
            if (recent.get()) recent.get()->ClearTempMultiFindSetting();
        }
    } clear{m_recent};
    if (m_list) m_list->SaveColumnWidths(m_widthsName);
    if ((id == kOk || id == kCount) && m_recent.get()) {
        // Uses the snapshot, which the guard above clears only when the function is left.
        StoreMultiFindHistory();
        StoreLocationHistory();
        m_recent.setStoreBookmarks(true);
        RecursionFlag() = Checked(kRecursive);
        for (size_t i = 0; i < std::size(kScopeRadios); ++i) {
            // Reads the radios afresh rather than trusting the member, and stores the choice as
            // the mode the next dialog may start with.
            if (Checked(kScopeRadios[i])) {
                m_scopeChoice = kScopeOfRadio[i];
                m_recent.setLastFindMode(m_scopeChoice);
                break;
            }
        }
        // After StoreMultiFindHistory the used find is entry 0, so this must not move above that
        // call. And, Or and auto repeat get their final values from the controls here.
        CIMultiFindSetting model = HistoryEntry(0);
        if (model.get()) {
            model.setMatchAll(Checked(kMatchAll));
            model.setAutoRepeat(Checked(kAutoRepeat));
            // The list shows the entry the caller reads.
            if (m_list) m_list->SetMultiFindSetting(model);
        }
    }
    HideTitleTip();
    // Has to come before EndDialog, while the window still has the position to be stored.
    if (const plat::Hwnd main = plat::GetParent(hwnd)) StoreDialogPlacement(hwnd, kPlacementName, main);
    plat::EndDialog(hwnd, id);
}

bool CFindDialog::ProcessWindowMessage(plat::Hwnd hwnd, plat::MsgId msg, plat::WParam wParam,
                                       plat::LParam lParam, plat::LResult& result, uint32_t mapId) {
    // Only map 0 belongs to the dialog itself; messages for other maps go straight to the base
    // class.
    if (mapId != 0)
        return CCtlColored<plat::Dialog>::ProcessWindowMessage(hwnd, msg, wParam, lParam, result, mapId);
    if (msg == plat::WM_INITDIALOG) {
        OnInitDialog();
        result = 1;
        return true;
    }
    // The list's message ids come from function calls at run time, so they cannot be case labels
    // and are compared one by one.
    if (msg == CFindList::SelChangedMessageId() || msg == CFindList::UpdateMessageId()) {
        UpdateListButtons();
        result = 0;
        return true;
    }
    if (msg == CFindList::DeleteMessageId()) {
        OnDeleteExpressions();
        result = 0;
        return true;
    }
    if (msg == CFindList::InsertMessageId()) {
        OnInsertExpression();
        result = 0;
        return true;
    }
    if (msg == plat::WM_COMMAND) {
        const auto id = int32_t(plat::LoWord(wParam));
        const uint16_t code = plat::HiWord(wParam);
        // Set for every command handled below; an id without a case goes on to the layout and the
        // base class.
        result = 0;
        switch (id) {
            case kOk:
            case kCount:
            case kCancel:
                OnCloseCmd(id);
                return true;
            case kBrowse:
                OnBrowseSampleFile();
                return true;
            case kHelp:
                if (HelpHandlerSlot()) HelpHandlerSlot()(kHelpTopic);
                return true;
            case kMatchAll:
            case kMatchAny:
                if (m_list && m_list->GetMultiFindSetting().get()) {
                    CIMultiFindSetting model = m_list->GetMultiFindSetting();
                    // Written into the list's model first, because the refresh below builds the
                    // combo text from it and joins the expressions with " & " or " | "
                    // accordingly.
                    model.setMatchAll(Checked(kMatchAll));
                }
                UpdateListButtons();
                return true;
            case kExpressionCombo:
                if (code == plat::CBN_SELCHANGE) {
                    // Makes the picked entry current and loads it into the list before its options
                    // are shown on the controls.
                    OnHistoryChosen();
                    ShowHistoryEntryOptions();
                } else if (code == plat::CBN_EDITCHANGE) {
                    OnExpressionEdited();
                }
                return true;
            case kRegex:
            case kWildcards:
            case kPlainText:
            case kWholeWord:
            case kMatchCase:
            case kSimplePatterns:
            case kScopeCurrent:
            case kScopeOpen:
            case kScopeLast:
            case kScopeFolder:
                // The order matters: the members are read from the controls, then written to the
                // entry, then the text is checked against the type now chosen. Auto repeat has no
                // case of its own; it is read along with these and again on closing.
                ReadOptionControls();
                WriteOptionsToHistoryEntry();
                ValidateExpressions();
                return true;
            case kShowHide:
                m_multiFindHidden = !m_multiFindHidden;
                ArrangeMultiFindPart();
                return true;
            case kMoveDown:
                if (m_list) m_list->MoveSelectedDown();
                return true;
            case kMoveUp:
                if (m_list) m_list->MoveSelectedUp();
                return true;
            case kAdd:
                // The buttons send the messages that the handlers above already take, so adding
                // and deleting run through one path each.
                plat::SendMessage(hwnd, CFindList::InsertMessageId());
                return true;
            case kDelete:
                plat::SendMessage(hwnd, CFindList::DeleteMessageId());
                return true;
            case kPathCombo:
                OnPathComboNotify(code);
                return true;
            default:
                break;
        }
    }
    // Sees messages ahead of the base class, so that the rules can move the controls when the
    // dialog is resized.
    if (ProcessLayoutMessage(msg, wParam, lParam, result)) return true;
    if (msg == plat::WM_GETMINMAXINFO || msg == plat::WM_SIZE || msg == plat::WM_MOVE) {
        return CCtlColored<plat::Dialog>::ProcessWindowMessage(hwnd, msg, wParam, lParam, result, mapId);
    }
    // Offers these messages to the control that caused them; only those it does not handle go on
    // to the base class.
    if ((msg == plat::WM_NOTIFY || msg == plat::WM_DRAWITEM) &&
        plat::NotifyReflector::Reflect(msg, wParam, lParam, result)) {
        return true;
    }
    return CCtlColored<plat::Dialog>::ProcessWindowMessage(hwnd, msg, wParam, lParam, result, mapId);
}

}  // namespace vuna
