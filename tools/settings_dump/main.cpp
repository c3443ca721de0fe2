// The preferences list offscreen over a configuration, printed line by line:
//   settings_dump [--config FILE] [--portable] [--collapsed] [--edit ID[#N][@COL]=TEXT]...
//                 [--edit-tab ID[#N]=TEXT] [--menu ID[#N]] [--command CMD@ID[#N]]
//                 [--server-answers ANSWERS] [--code-file FILE] [--save FILE]
// --menu prints "menu" and the context menu's command ids for that row as the first selected line;
// --command chooses CMD from that menu. Edits, menus and commands run in command-line order. The
// configuration server is a fake that answers, one per request, from ANSWERS: comma-separated
// "ERROR:UPLOADID" or "fail"; the file manager only records.
// Each shown line: level, id, column 0, column 1, kind (text, check, colour), state (check state
// or BBGGRR) and 1 for a grey text, tab-separated. The effects that go to the host are written to
// stderr as "host ..." lines. Exits 2 on a wrong command line or configuration.

#include <QApplication>
#include <QDir>
#include <QFont>
#include <QFontDatabase>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "app/DesktopRegistration.h"
#include "config/AppConfigRoot.h"
#include "config/XMLConfigFactoryImpl.h"
#include "dialogs/CSettingsList.h"
#include "dialogs/SettingsListHost.h"
#include "dialogs/SettingsListCommands.h"
#include "app/DefaultConfig.h"
#include "platform/windows/MenuPopup.h"
#include "platform/windows/Menu.h"
#include "platform/core/MenuConstants.h"
#include "platform/core/Keys.h"
#include "orvik/ConfigBasePtr.h"
#include "orvik/FileSystem.h"
#include "orvik/TextConvert.h"
#include "platform/controls/ColorDialog.h"
#include "platform/controls/FileDialog.h"
#include "platform/core/ControlMessages.h"
#include "platform/core/Messages.h"
#include "platform/core/Styles.h"
#include "platform/windows/MessagePump.h"
#include "platform/windows/MessageQueue.h"
#include "platform/windows/Window.h"
#include "platform/QtBridge.h"
#include "toolkit/AppearanceManager.h"
#include "toolkit/TitleTip.h"

namespace {

using namespace vuna;

std::string U8(std::u16string_view text) { return Orvik::toUtf8(text); }

// A cell's text on one field: line ends and tabs written as \r, \n and \t.
std::string Field(const char16_t* text) {
    std::string out;
    // The loop works on UTF-8 bytes. Bytes of a multi-byte character are all 0x80 or above, so
    // none of them can match one of the three controls. A null pointer gives an empty field, and
    // the escapes keep a row on one output line with its tab-separated columns intact.
    for (const char c : U8(text ? text : u"")) {
        if (c == '\r') {
            out += "\\r";
        } else if (c == '\n') {
            out += "\\n";
        } else if (c == '\t') {
            out += "\\t";
        } else {
            out += c;
        }
    }
    return out;
}

// The host of the driver: the desktop effects are real, the frame services are empty.
class DumpHost : public SettingsListHost {
public:
    bool portable = false;

    void BroadcastTimePatternTest(const char16_t* pattern) override {
        std::fprintf(stderr, "host pattern-test %s\n", pattern ? U8(pattern).c_str() : "<end>");
    }
    void UpdateAllViews(uint32_t flags, bool now) override {
        std::fprintf(stderr, "host update-all-views %u %d\n", flags, now ? 1 : 0);
    }
    std::vector<plat::Hwnd> ViewListWindows() override { return {}; }
    std::vector<std::u16string> GetMacroNames(bool sharedOnly) override {
        // The names are fixed, so the rows built from them do not depend on the machine. The
        // shared name is in both lists.
        if (sharedOnly) return {u"shared.vbs"};
        return {u"a.vbs", u"shared.vbs"};
    }
    std::vector<std::u16string> FormatterNames() override { return {u"fmt.vbs"}; }
    bool IsPortable() override { return portable; }
    void RegisterFileTypes(std::u16string_view extensions, bool registering) override {
        std::fprintf(stderr, "host register-file-types %d %s\n", registering ? 1 : 0, U8(extensions).c_str());
        RegisterLogFileTypes(extensions, registering);
    }
    void UpdateOpenWithLists(std::u16string_view oldText, std::u16string_view newText) override {
        std::fprintf(stderr, "host open-with %s -> %s\n", U8(oldText).c_str(), U8(newText).c_str());
        UpdateOpenWithRegistration(oldText, newText);
    }
    void SetNetworkDrives(std::u16string_view folders) override {
        std::fprintf(stderr, "host network-drives %s\n", U8(folders).c_str());
        FileSystem::setNetworkDrives(folders);
    }
    void SetTempFolder(std::u16string_view folder) override {
        std::fprintf(stderr, "host temp-folder %s\n", U8(folder).c_str());
    }
    void SetFilterSourceLimit(int64_t lines) override {
        std::fprintf(stderr, "host filter-source-limit %lld\n", static_cast<long long>(lines));
    }
    void ApplyColorScheme(CIVunaColoring coloring, bool dark) override {
        std::fprintf(stderr, "host color-scheme %s\n", dark ? "dark" : "light");
        vuna::ApplyColorScheme(coloring, dark);
    }
    // Takes the next answer off the front of the queue, so the order of requests decides which
    // answer each one gets. The return value says whether the server answered at all: an answer
    // with a nonzero error code still returns true and leaves the judgement to the caller.
    bool RegisterConfigClient(std::u16string_view accountId, int32_t& error, std::u16string& uploadId,
                              std::string& reason) override {
        std::fprintf(stderr, "host register %s\n", U8(accountId).c_str());
        // An exhausted queue refuses just as "fail" does, but there is nothing to erase then.
        if (answers.empty() || answers.front() == "fail") {
            if (!answers.empty()) answers.erase(answers.begin());
            reason = "refused";
            return false;
        }
        const std::string answer = answers.front();
        answers.erase(answers.begin());
        // "5:abc" gives error 5 and upload id "abc". Without a colon the whole answer is read as
        // the error code and the upload id is empty.
        const size_t colon = answer.find(':');
        error = std::atoi(answer.substr(0, colon).c_str());
        uploadId = colon == std::string::npos ? u"" : Orvik::fromUtf8(answer.substr(colon + 1));
        return true;
    }
    bool UnregisterConfigClient(std::u16string_view accountId, std::string&) override {
        std::fprintf(stderr, "host unregister %s\n", U8(accountId).c_str());
        return true;
    }
    std::u16string SharedCodeFilePath() override { return codeFile; }
    void ShowFileInExplorer(std::u16string_view path) override {
        std::fprintf(stderr, "host show-file %s\n", U8(path).c_str());
    }

    std::vector<std::string> answers;
    std::u16string codeFile;
};

// The list with its editors in reach of the driver.
class DumpList : public CSettingsList {
public:
    // A null handle means that this editor is not open, which is how RunEdit tells what kind of
    // editor a request began, if any.
    plat::Hwnd Combo() const { return m_combo.IsWindow() ? m_combo.GetHwnd() : plat::Hwnd(); }
    plat::Hwnd Edit() const { return m_edit.IsWindow() ? m_edit.GetHwnd() : plat::Hwnd(); }
};

// One step of the run. Edits and menu steps share this type and one vector, because they have to
// run in the order they were given.
struct EditSpec {
    int32_t id = 0;
    // Counts from zero among the shown rows that have the same id, from top to bottom.
    int32_t nth = 0;
    int32_t column = 1;
    std::u16string text;
    bool tab = false;
    // A menu (--menu) or a command (--command CMD) in place of an edit.
    bool menu = false;
    // Zero means that no command is chosen and the menu is only listed.
    uint32_t command = 0;
};

struct Options {
    std::string config;
    std::string save;
    bool portable = false;
    bool collapsed = false;
    std::vector<EditSpec> edits;
    std::vector<std::string> answers;
    std::string codeFile;
};

// Splits at the first equals sign, so the text itself may contain more of them. "12#1@0=a=b" gives
// id 12, nth 1, column 0 and the text "a=b". Returns false without an equals sign or with nothing
// left for the id.
bool ParseEdit(const std::string& arg, bool tab, EditSpec& spec) {
    const size_t equal = arg.find('=');
    if (equal == std::string::npos) return false;
    std::string target = arg.substr(0, equal);
    spec.text = Orvik::fromUtf8(arg.substr(equal + 1));
    spec.tab = tab;
    // The column is cut off before the '#' part is read, since it stands last in the target. A tab
    // edit takes no column and keeps the default of 1.
    if (const size_t at = target.find('@'); at != std::string::npos && !tab) {
        spec.column = std::atoi(target.c_str() + at + 1);
        target.resize(at);
    }
    if (const size_t hash = target.find('#'); hash != std::string::npos) {
        spec.nth = std::atoi(target.c_str() + hash + 1);
        target.resize(hash);
    }
    if (target.empty()) return false;
    spec.id = std::atoi(target.c_str());
    return true;
}

// Fills the options from left to right; a repeated single-value option keeps its last value, while
// edits and answers add up. Returns false at the first argument it does not accept.
bool Parse(int argc, char** argv, Options& options) {
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        // An option that needs a value but stands last fails its own test, falls through to the
        // final else and is rejected as unknown.
        const bool more = i + 1 < argc;
        if (arg == "--config" && more) {
            options.config = argv[++i];
        } else if (arg == "--save" && more) {
            options.save = argv[++i];
        } else if (arg == "--portable") {
            options.portable = true;
        } else if (arg == "--collapsed") {
            options.collapsed = true;
        } else if ((arg == "--menu" || arg == "--command") && more) {
            EditSpec spec;
            std::string target = argv[++i];
            spec.menu = true;
            if (arg == "--command") {
                const size_t at = target.find('@');
                if (at == std::string::npos) return false;
                // The number ends at the '@', so "57@12#1" gives command 57 and leaves "12#1" to
                // be read as a row, as for --menu.
                spec.command = uint32_t(std::strtoul(target.c_str(), nullptr, 10));
                target.erase(0, at + 1);
            }
            if (const size_t hash = target.find('#'); hash != std::string::npos) {
                spec.nth = std::atoi(target.c_str() + hash + 1);
                target.resize(hash);
            }
            if (target.empty()) return false;
            spec.id = std::atoi(target.c_str());
            options.edits.push_back(std::move(spec));
        } else if (arg == "--server-answers" && more) {
            std::string list = argv[++i];
            // For "0:ab,fail" the pieces start at 0 and 5, and the next start, 10, is past the
            // size of 9 and ends the loop. The comparison includes the size itself, so a trailing
            // comma adds an empty last answer.
            for (size_t start = 0; start <= list.size();) {
                const size_t comma = std::min(list.find(',', start), list.size());
                options.answers.push_back(list.substr(start, comma - start));
                start = comma + 1;
            }
        } else if (arg == "--code-file" && more) {
            options.codeFile = argv[++i];
        } else if ((arg == "--edit" || arg == "--edit-tab") && more) {
            EditSpec spec;
            if (!ParseEdit(argv[++i], arg == "--edit-tab", spec)) return false;
            options.edits.push_back(std::move(spec));
        } else {
            return false;
        }
    }
    return true;
}

// Searches the shown lines only, so a row under a collapsed parent is not found. The index is
// valid until the lines are rebuilt. Returns -1 when there are too few rows with the id.
int64_t FindLine(const CSettingsList& list, int32_t id, int32_t nth) {
    int32_t seen = 0;
    for (size_t k = 0; k < list.lines.size(); ++k) {
        // The counter moves only on a matching id, because && skips the second test otherwise.
        // With ids 5, 7, 5 and nth 1 the result is 2.
        if (list.lines[k]->id == id && seen++ == nth) return int64_t(k);
    }
    return -1;
}

void ExpandAll(CSettingsList& list) {
    // Expanding adds lines: go on until every shown row with children is open.
    for (bool changed = true; changed;) {
        changed = false;
        for (const SettingsItemPtr& item : list.lines) {
            if (!item->children.empty() && !item->expanded) {
                item->expanded = true;
                changed = true;
            }
        }
        // The rebuild waits until the walk is over, since it changes the very vector the range
        // loop is reading. It also runs in the last pass, so the lines are rebuilt at least once
        // even if nothing was closed.
        list.RebuildLines(false, false);
    }
}

// Reads one list entry with the usual two messages, length first and then text. A bad index makes
// the length negative and gives an empty string, which the caller cannot tell from an empty entry.
std::u16string ComboText(plat::Hwnd combo, int32_t index) {
    const plat::LResult length = plat::SendMessage(combo, plat::CB_GETLBTEXTLEN, plat::WParam(index));
    if (length < 0) return {};
    // One unit more than the length, because the message also writes a terminating zero.
    std::u16string entry(size_t(length) + 1, u'\0');
    // The reply is the number of characters copied, so this drops the terminator. An error reply
    // is negative and is raised to 0 before it becomes a size.
    entry.resize(size_t(std::max<plat::LResult>(
        plat::SendMessage(combo, plat::CB_GETLBTEXT, plat::WParam(index), plat::LParam(entry.data())), 0)));
    return entry;
}

// Opens the context menu on the row as the user would (selected, then the menu key) and prints the
// offered commands, or chooses the spec's command from it.
bool RunMenu(DumpList& list, const EditSpec& spec) {
    const int64_t line = FindLine(list, spec.id, spec.nth);
    if (line < 0) {
        std::fprintf(stderr, "settings_dump: no row %d #%d\n", spec.id, spec.nth);
        return false;
    }
    // The old selection goes first, so that the menu is built for this row alone and not for rows
    // left selected by an earlier step.
    list.ClearSelection(true);
    list.SelectLine(line, 0, false, false);
    std::vector<uint32_t> offered;
    bool shown = false;
    // The chooser stands in for the user while the popup would be open: it notes the offered ids
    // and returns the choice. It refers to locals of this call, so the previous chooser has to be
    // back in place before the function returns.
    const plat::MenuPopupChooser previous = plat::SetMenuPopupChooser([&](plat::HMenu popup, plat::Point) {
        shown = true;
        // Separators have id 0 and entries that open a submenu report 0xFFFFFFFF, so neither is
        // listed. Submenus are not entered.
        for (int32_t i = 0; i < plat::GetMenuItemCount(popup); ++i)
            if (const uint32_t id = plat::GetMenuItemID(popup, i); id != 0 && id != 0xFFFFFFFFu)
                offered.push_back(id);
        return spec.command;
    });
    TreeListEvent event(TreeListEventKind::ContextMenu);
    event.line = line;
    list.DispatchEvent(event);
    plat::SetMenuPopupChooser(previous);
    // The suffix tells an empty menu from one that never came up, in which case the chooser was
    // not called.
    if (!spec.command) {
        std::string text = "menu";
        for (const uint32_t id : offered) {
            // Appended in two steps: g++ 12 at -O3 sees an overlap in " " + std::string that is not there.
            text += ' ';
            text += std::to_string(id);
        }
        std::printf("%s%s\n", text.c_str(), shown ? "" : " (not shown)");
    }
    if (spec.command) {
        // The command may have added, removed or moved rows, so the selection is read afresh and
        // not taken from the line found at the start.
        const std::vector<int64_t> selected = list.GetSelectedLines();
        const SettingsItem* item = selected.empty() ? nullptr : list.ItemAt(selected.front());
        int32_t nth = 0;
        // Counts the earlier rows with the same id, which gives the row in the ID#N form of the
        // command line. With ids 5, 7, 5 and the third row selected, the output is "selected 5
        // #1".
        for (int64_t k = 0; item && k < selected.front(); ++k) nth += list.lines[size_t(k)]->id == item->id;
        if (item) std::printf("selected %d #%d\n", int(item->id), int(nth));
    }
    // Work that the command posted is done here, before the check for an open editor, which may
    // only appear through such a message.
    plat::PumpPendingMessages();
    // An editor the command began: its text tells what it edits.
    if (plat::IsWindow(list.Edit())) {
        const std::u16string text = plat::GetWindowText(list.Edit());
        std::printf("editing %s\n", Field(text.c_str()).c_str());
        // The editor is closed so that it does not stay open into the next step. The driver sends
        // no EditEnded for it.
        plat::SendMessage(list.Edit(), plat::WM_CLOSE);
    }
    return true;
}

// Runs one edit as the user would: begin, then the editor's end with the text.
bool RunEdit(DumpList& list, const EditSpec& spec) {
    const int64_t line = FindLine(list, spec.id, spec.nth);
    if (line < 0) {
        std::fprintf(stderr, "settings_dump: no row %d #%d\n", spec.id, spec.nth);
        return false;
    }
    const std::string text = U8(spec.text);
    // A cell may ask for its value through a dialog during the request below. The hooks answer in
    // its place, so they must be set before the event. The colour is read as hexadecimal BBGGRR,
    // so "0000FF" is red, the same form in which Print writes it.
    plat::ColorDialog::SetTestHook([&](plat::ColorRef& color, plat::CustomColors&) {
        color = plat::ColorRef(std::strtoul(text.c_str(), nullptr, 16));
        return true;
    });
    plat::FileDialog::SetTestHook([&](const plat::FileDialogRequest&, plat::FileDialogAnswer& answer) {
        answer.files = {spec.text};
        return true;
    });
    TreeListEvent request(TreeListEventKind::EditRequest);
    request.line = line;
    request.column = spec.column;
    list.DispatchEvent(request);
    // Both hooks refer to locals of this call and must not outlive it.
    plat::ColorDialog::SetTestHook({});
    plat::FileDialog::SetTestHook({});
    if (CTitleTip* tip = GetTitleTip(); tip && tip->IsWindow() && plat::IsWindowVisible(tip->GetHwnd()))
        std::fprintf(stderr, "tip shown\n");

    const plat::Hwnd combo = list.Combo();
    const plat::Hwnd edit = list.Edit();
    // No editor means that the request is already finished, for example through a dialog. A tab
    // edit on such a cell prints no "next" line.
    if (!combo && !edit) {
        plat::PumpPendingMessages();
        return true;
    }
    TreeListEvent ended(TreeListEventKind::EditEnded);
    ended.line = line;
    ended.column = spec.column;
    // Only the pointer is set here; the text belongs to the spec, which outlives the event.
    ended.text = spec.text.c_str();
    ended.tabForward = spec.tab;
    if (combo) {
        // The index stays -1 when no entry equals the text, and the event then carries the text
        // alone. With equal entries the first one wins.
        ended.listIndex = -1;
        const int32_t count = int32_t(plat::SendMessage(combo, plat::CB_GETCOUNT));
        for (int32_t i = 0; i < count && ended.listIndex < 0; ++i)
            if (ComboText(combo, i) == spec.text) ended.listIndex = i;
    }
    // The next cell is worked out before the edit ends, while the rows are still those the user
    // would see when pressing Tab. Ending the edit can change them.
    const auto [nextLine, nextColumn] = list.NextEditableCell(ended);
    list.DispatchEvent(ended);
    // The handles were taken before the event, whose handling may already have destroyed the
    // windows, hence the checks.
    if (plat::IsWindow(edit)) plat::SendMessage(edit, plat::WM_CLOSE);
    if (plat::IsWindow(combo)) plat::SendMessage(combo, plat::WM_CLOSE);
    if (spec.tab) {
        // The line number from before the edit is looked up in the rows as they are now. "next
        // none" is printed when no item is found there.
        const SettingsItem* next = list.ItemAt(nextLine);
        if (next) {
            std::printf("next %d %d\n", int(next->id), int(nextColumn));
        } else {
            std::printf("next none\n");
        }
    }
    plat::PumpPendingMessages();
    // The edit the posted request began is not the driver's: it ends unchanged.
    if (plat::IsWindow(list.Edit())) plat::SendMessage(list.Edit(), plat::WM_CLOSE);
    if (plat::IsWindow(list.Combo())) plat::SendMessage(list.Combo(), plat::WM_CLOSE);
    return true;
}

// Any kind other than the two named ones, an empty cell included, is printed as text.
const char* KindName(int32_t kind) {
    switch (kind) {
        case eCellKind_CheckBox:
            return "check";
        case eCellKind_Color:
            return "colour";
        default:
            return "text";
    }
}

// Writes the shown rows from top to bottom. Kind and state come from column 1 alone, and the state
// field stays empty for a text cell.
void Print(CSettingsList& list) {
    for (size_t k = 0; k < list.lines.size(); ++k) {
        TreeListCellInfo name;
        TreeListCellInfo value;
        list.GetCellInfo(int64_t(k), 0, 0, name);
        // The text is copied into a string before the next GetCellInfo call, so it does not matter
        // whether that call reuses the storage behind the pointer.
        const std::string nameText = Field(name.text);
        list.GetCellInfo(int64_t(k), 1, 1, value);
        const std::string valueText = Field(value.text);
        std::string state;
        if (value.kind == eCellKind_CheckBox) state = std::to_string(int(value.checked));
        if (value.kind == eCellKind_Color) {
            char hex[16];
            // Six digits with leading zeros; the mask drops the top byte, which is not part of the
            // colour. Pure blue prints as FF0000.
            std::snprintf(hex, sizeof hex, "%06X", unsigned(value.color) & 0xFFFFFFu);
            state = hex;
        }
        // One cell in the hint colour is enough to mark the whole row as grey.
        const bool grey =
            name.textColor == CSettingsList::kHintColor || value.textColor == CSettingsList::kHintColor;
        std::printf("%d\t%d\t%s\t%s\t%s\t%s\t%d\n", int(list.lines[k]->level), int(list.lines[k]->id),
                    nameText.c_str(), valueText.c_str(), KindName(value.kind), state.c_str(), grey ? 1 : 0);
    }
}

}  // namespace

int main(int argc, char** argv) {
    Options options;
    // The command line is checked before Qt starts, so a wrong one gets its usage text even where
    // no display is available.
    if (!Parse(argc, argv, options)) {
        std::fprintf(
            stderr,
            "usage: settings_dump [--config FILE] [--portable] [--collapsed] [--edit ID[#N][@COL]=TEXT]... "
            "[--edit-tab ID[#N]=TEXT] [--menu ID[#N]] [--command CMD@ID[#N]] [--server-answers ANSWERS] "
            "[--code-file FILE] [--save FILE]\n");
        return 2;
    }
    // Qt reads this variable while the application object is built, so it has to be set before
    // that. With scaling off, pixel sizes stay as given.
    setenv("QT_ENABLE_HIGHDPI_SCALING", "0", 1);
    QApplication app(argc, argv);
    // On Unix the QApplication constructor sets the locale from the environment. Setting the
    // numeric part back afterwards keeps the dot as the decimal point in C number conversions.
    std::setlocale(LC_NUMERIC, "C");
    // The fonts are registered explicitly, so that the layout does not depend on what the platform
    // plugin finds by itself. If the folder is missing the list is empty and Qt substitutes
    // another font.
    const QDir fonts(QStringLiteral("/usr/share/fonts/truetype/dejavu"));
    for (const QString& name : fonts.entryList({QStringLiteral("*.ttf")}, QDir::Files))
        QFontDatabase::addApplicationFont(fonts.filePath(name));
    QApplication::setFont(QFont(QStringLiteral("DejaVu Sans"), 9));
    AppearanceManager::GetInstance().Initialize(nullptr, 0);

    int status = 0;
    {
        // The inner block makes the configuration, the host and the window objects go away before
        // the appearance manager and the window layer are shut down below.
        ConfigBasePtr base = createConfigBase();
        ConfigObject* root = nullptr;
        if (!options.config.empty()) {
            if (!base->load(Orvik::fromUtf8(options.config).c_str(), GetConfigFactory())) {
                std::fprintf(stderr, "settings_dump: cannot load %s\n", options.config.c_str());
                return 2;
            }
            root = base->getRoot();
        } else {
            // Without --config the run starts from a newly created root. The save path is passed
            // along and may be empty.
            root = base->createRoot(Orvik::fromUtf8(options.save).c_str(), GetConfigFactory(),
                                    ::AppConfig::kTypeId);
        }
        CIAppConfig config(root, true);
        // Gives back the reference that came with the raw root pointer; from here on the
        // configuration is reached through config.
        if (root) root->Release();
        if (!config.get()) {
            std::fprintf(stderr, "settings_dump: no application configuration\n");
            return 2;
        }
        // Other code reaches the configuration through this global pointer, so it must be set
        // before the list is built.
        config::SetAppConfigRoot(config.get());

        // The list is given a pointer to the host. Declared earlier, the host is destroyed later
        // and stays valid for the whole life of the list.
        DumpHost host;
        host.portable = options.portable;
        host.answers = options.answers;
        host.codeFile = Orvik::fromUtf8(options.codeFile);
        plat::Window dialog;
        dialog.Create(plat::Hwnd(), {0, 0, 700, 900}, u"Preferences", plat::WS_POPUP | plat::WS_VISIBLE);
        CreateTitleTip(dialog.GetHwnd());
        DumpList list;
        list.Create(dialog.GetHwnd(), {0, 0, 700, 900});
        list.Initialize(config, nullptr, &host);
        // Rows are opened before the first step, because FindLine sees shown rows only. With
        // --collapsed a step can reach just the rows that are visible at that moment.
        if (!options.collapsed) ExpandAll(list);
        for (const EditSpec& spec : options.edits) {
            // A row that is not found sets the exit status to 1, but later steps, the printout and
            // the save still take place.
            if (!(spec.menu ? RunMenu(list, spec) : RunEdit(list, spec))) status = 1;
            // A step can bring in new rows or closed ones; opening them now lets the next step
            // find them and Print show them.
            if (!options.collapsed) ExpandAll(list);
        }
        Print(list);
        // The configuration is saved after all steps, so the file holds their result. Without
        // --save nothing is written.
        if (!options.save.empty() && !base->saveAs(Orvik::fromUtf8(options.save).c_str())) {
            std::fprintf(stderr, "settings_dump: cannot save %s\n", options.save.c_str());
            status = 1;
        }
        // The list is a child of the dialog and goes first, while its parent, the host and the
        // configuration still exist.
        plat::DestroyWindow(list.GetHwnd());
        DestroyTitleTip();
        plat::DestroyWindow(dialog.GetHwnd());
        // Cleared while config is still alive, so the global pointer never refers to a released
        // object.
        config::SetAppConfigRoot(nullptr);
    }
    AppearanceManager::Shutdown();
    plat::ShutdownWindows();
    return status;
}
