#include <sys/stat.h>

#include <fstream>
#include <sstream>

#include "ViewFixture.h"
#include "orvik/ClipboardHelper.h"
#include "platform/controls/FileDialog.h"
#include "platform/core/Keys.h"
#include "platform/shell/ClipboardService.h"
#include "platform/windows/Input.h"
#include "toolkit/ColorShading.h"
#include "views/CLogView.h"
#include "views/CValueView.h"
#include "views/SourceReference.h"

namespace vuna::test {
namespace {

std::string ReadBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// The message and values panes in the fixture's frame, with the clipboard of the window layer
// and the save dialog answered by a test hook.
class OutputPaneTest : public ViewFixture {
protected:
    void SetUp() override {
        ViewFixture::SetUp();
        AppearanceManager::GetInstance().Initialize(nullptr, 96);
        plat::ClipboardService::Install();
        Orvik::ClipboardHelper::clear();
        plat::FileDialog::SetTestHook(
            [this](const plat::FileDialogRequest& request, plat::FileDialogAnswer& answer) {
                dialogs.push_back(request);
                if (saveAs.empty()) return false;
                answer.files = {Orvik::fromUtf8(saveAs)};
                return true;
            });
        ASSERT_TRUE(log.Create(frame.GetHwnd(), u"Output"));
        ASSERT_TRUE(values.Create(frame.GetHwnd(), u"Values"));
        plat::MoveWindow(log.GetHwnd(), 0, 0, 400, 300, true);
        plat::MoveWindow(values.GetHwnd(), 0, 0, 400, 300, true);
    }
    void TearDown() override {
        plat::FileDialog::SetTestHook({});
        plat::ResetKeyState();
        plat::DestroyWindow(log.GetHwnd());
        plat::DestroyWindow(values.GetHwnd());
        plat::ClipboardService::Uninstall();
        ViewFixture::TearDown();
    }

    void AddLines(int count) {
        for (int i = 0; i < count; ++i) log.AddLine(u"line " + Orvik::fromUtf8(std::to_string(i)), 0);
    }
    plat::LResult Command(plat::Hwnd pane, int32_t code) {
        return plat::SendMessage(pane, plat::WM_COMMAND, plat::MakeWParam(code, 0), 0);
    }
    std::u16string Clipboard() {
        return Orvik::ClipboardHelper::getClipboardData(uint64_t(log.GetHwnd().Value()));
    }
    void SetClipboard(const std::u16string& text) {
        Orvik::ClipboardHelper::copyString(text, false, uint64_t(log.GetHwnd().Value()));
    }
    std::string Path(const std::string& name) { return (Dir() / name).string(); }

    CLogView log;
    CValueView values;
    std::vector<plat::FileDialogRequest> dialogs;
    std::string saveAs;
};

// ---- the pane commands ----

TEST_F(OutputPaneTest, LogPaneCommandsClearCopySaveAndAnswerTheQueries) {
    const std::string target = Path("Output.txt");
    saveAs = target;

    EXPECT_EQ(Command(log.GetHwnd(), ePaneQueryEmpty), 1);
    EXPECT_EQ(Command(log.GetHwnd(), ePaneQueryHasLines), 0);
    SetClipboard(u"kept");
    EXPECT_EQ(Command(log.GetHwnd(), ePaneCopyAll), 0);
    EXPECT_EQ(Command(log.GetHwnd(), ePaneSaveAll), 0);
    EXPECT_EQ(Clipboard(), u"kept") << "an empty pane copies nothing";
    EXPECT_TRUE(dialogs.empty()) << "an empty pane opens no save dialog";

    AddLines(4);
    EXPECT_EQ(Command(log.GetHwnd(), ePaneQueryEmpty), 0);
    EXPECT_EQ(Command(log.GetHwnd(), ePaneQueryHasLines), 1);
    EXPECT_EQ(Command(log.GetHwnd(), ePaneQueryHasSelection), 0);
    EXPECT_EQ(Command(log.GetHwnd(), ePaneQueryContentCopy), 0);
    Command(log.GetHwnd(), ePaneCopySelected);
    Command(log.GetHwnd(), ePaneSaveSelected);
    EXPECT_EQ(Clipboard(), u"kept") << "nothing selected: nothing copied";
    EXPECT_TRUE(dialogs.empty());

    Command(log.GetHwnd(), ePaneCopyAll);
    EXPECT_EQ(Clipboard(), u"line 0\r\nline 1\r\nline 2\r\nline 3\r\n");

    log.SelectLine(2, false, false);
    log.SelectLine(1, false, true);
    EXPECT_EQ(Command(log.GetHwnd(), ePaneQueryHasSelection), 1);
    for (const int32_t code : {ePaneCopySelected, ePaneCopySelectedContent, ePaneCopySelectedNoOwner}) {
        SetClipboard(u"kept");
        Command(log.GetHwnd(), code);
        EXPECT_EQ(Clipboard(), u"line 1\r\nline 2\r\n") << "code " << code;
    }

    Command(log.GetHwnd(), ePaneSaveSelected);
    ASSERT_EQ(dialogs.size(), 1u);
    EXPECT_EQ(dialogs[0].title, u"Save file");
    EXPECT_EQ(dialogs[0].fileName, u"Output.txt");
    EXPECT_NE(dialogs[0].filter.find(u"*.txt"), std::u16string::npos);
    EXPECT_EQ(dialogs[0].owner, log.GetHwnd());
    EXPECT_EQ(ReadBytes(target), "\xEF\xBB\xBFline 1\r\nline 2\r\n");
    Command(log.GetHwnd(), ePaneSaveAll);
    EXPECT_EQ(ReadBytes(target), "\xEF\xBB\xBFline 0\r\nline 1\r\nline 2\r\nline 3\r\n") << "replaced whole";

    saveAs.clear();
    Command(log.GetHwnd(), ePaneSaveAll);
    EXPECT_EQ(dialogs.size(), 3u) << "a cancelled dialog writes nothing";

    EXPECT_EQ(Command(log.GetHwnd(), ePaneClear), 0);
    EXPECT_TRUE(log.Lines().empty());
    EXPECT_EQ(log.Layout().lineCount, 0);
    EXPECT_EQ(Command(log.GetHwnd(), ePaneQueryHasSelection), 0) << "clearing drops the selection";
    EXPECT_TRUE(messageBoxes.empty());
}

TEST_F(OutputPaneTest, ValuesPaneCommandsDoNothingAndItIgnoresTheClipboardMessage) {
    auto root = std::make_shared<ValueItem>();
    for (const char16_t* name : {u"first", u"second"}) {
        auto entry = std::make_shared<ValueItem>();
        entry->name = name;
        entry->value = u"1";
        root->children.push_back(entry);
    }
    values.AttachView(nullptr, root);
    values.SelectLine(0, false, false);
    saveAs = Path("values-never.txt");
    SetClipboard(u"kept");
    for (const int32_t code : {ePaneClear, ePaneCopyAll, ePaneCopySelected, ePaneCopySelectedContent,
                               ePaneCopySelectedNoOwner, ePaneSaveAll, ePaneSaveSelected})
        EXPECT_EQ(Command(values.GetHwnd(), code), 0) << "code " << code;
    EXPECT_EQ(plat::SendMessage(values.GetHwnd(), ClipboardCopyMessageId(), 1, 0), 0);
    EXPECT_EQ(plat::SendMessage(values.GetHwnd(), ClipboardCopyMessageId(), 0, 0), 0);
    EXPECT_EQ(Clipboard(), u"kept");
    EXPECT_TRUE(dialogs.empty());
    EXPECT_EQ(values.Layout().lineCount, 2) << "clear does not touch the view's values";
    EXPECT_EQ(Command(values.GetHwnd(), ePaneQueryHasSelection), 1);
    EXPECT_EQ(Command(values.GetHwnd(), ePaneQueryEmpty), 0);
    EXPECT_EQ(Command(values.GetHwnd(), ePaneQueryHasLines), 1);
    values.AttachView(nullptr);
    EXPECT_EQ(Command(values.GetHwnd(), ePaneQueryEmpty), 1) << "without a view: the pane's own empty root";
    values.AttachView(nullptr);
}

TEST_F(OutputPaneTest, LogPaneClipboardMessageCopiesAllOrTheSelection) {
    AddLines(3);
    log.SelectLine(1, false, false);
    plat::SendMessage(log.GetHwnd(), ClipboardCopyMessageId(), 0, 0);
    EXPECT_EQ(Clipboard(), u"line 0\r\nline 1\r\nline 2\r\n");
    plat::SendMessage(log.GetHwnd(), ClipboardCopyMessageId(), 1, 0);
    EXPECT_EQ(Clipboard(), u"line 1\r\n");
}

TEST_F(OutputPaneTest, ARefusedWriteShowsOneMessageAndLeavesNoFile) {
    AddLines(2);
    // A regular file where the target's folder should be: every write under it is refused.
    const std::string blocker = WriteLines("not-a-folder", 1, NumberedLine);
    saveAs = blocker + "/Output.txt";
    Command(log.GetHwnd(), ePaneSaveAll);
    ASSERT_EQ(messageBoxes.size(), 1u);
    EXPECT_NE(messageBoxes[0].find(Orvik::fromUtf8(saveAs)), std::u16string::npos);
    std::vector<std::string> left;
    for (const auto& entry :
         std::filesystem::directory_iterator(std::filesystem::path(blocker).parent_path()))
        left.push_back(entry.path().filename().string());
    EXPECT_EQ(left, std::vector<std::string>{"not-a-folder"}) << "no temporary file stays behind";
    EXPECT_FALSE(log.SaveLines(false));
    EXPECT_EQ(messageBoxes.size(), 2u);
}

// ---- the line selection ----

TEST_F(OutputPaneTest, SelectionSequences) {
    enum Op { Click, ShiftClick, CtrlClick, Key, CtrlKey, ShiftCtrlKey, Add, Remove };
    struct Step {
        Op op;
        int64_t a;
        int64_t b = 0;
    };
    struct Case {
        const char* name;
        std::vector<Step> steps;
        std::vector<int64_t> selected;
    };
    const Case cases[] = {
        {"ctrl clicks keep line order", {{CtrlClick, 1}, {CtrlClick, 9}, {CtrlClick, 5}}, {1, 5, 9}},
        {"shift extends from the anchor and shrinks",
         {{Click, 3}, {ShiftClick, 7}, {ShiftClick, 5}},
         {3, 4, 5}},
        {"shift from a deselected anchor deselects",
         {{CtrlKey, 'A'}, {CtrlClick, 4}, {ShiftClick, 8}},
         {0, 1, 2, 3, 9, 10, 11}},
        {"a range touching both neighbours merges them",
         {{Add, 1, 3}, {Add, 9, 7}, {Add, 4, 6}},
         {1, 2, 3, 4, 5, 6, 7, 8, 9}},
        {"removing inside a range splits it", {{Add, 1, 9}, {Remove, 5, 5}}, {1, 2, 3, 4, 6, 7, 8, 9}},
        {"a plain click replaces the selection", {{Add, 1, 9}, {Click, 11}}, {11}},
        {"ctrl click toggles", {{Click, 2}, {CtrlClick, 2}}, {}},
        {"down and up move a single line",
         {{Click, 4}, {Key, plat::VK_DOWN}, {Key, plat::VK_DOWN}, {Key, plat::VK_UP}},
         {5}},
        {"ctrl home and ctrl end", {{Click, 4}, {CtrlKey, plat::VK_END}}, {11}},
        {"ctrl shift home adds up to the top", {{Click, 2}, {ShiftCtrlKey, plat::VK_HOME}}, {0, 1, 2}},
        {"end and home without ctrl change nothing",
         {{Click, 4}, {Key, plat::VK_END}, {Key, plat::VK_HOME}},
         {4}},
        {"escape clears", {{Click, 4}, {Key, plat::VK_ESCAPE}}, {}},
    };
    AddLines(12);
    for (const Case& c : cases) {
        log.Clear();
        AddLines(12);
        log.SelectLine(0, false, false);
        log.TreeListSelectionHandler<CLogView>::Clear();
        for (const Step& step : c.steps) {
            switch (step.op) {
                case Click:
                    log.SelectLine(step.a, false, false);
                    break;
                case ShiftClick:
                    log.SelectLine(step.a, true, false);
                    break;
                case CtrlClick:
                    log.SelectLine(step.a, false, true);
                    break;
                case Key:
                    log.HandleKey(uint32_t(step.a), false, false);
                    break;
                case CtrlKey:
                    log.HandleKey(uint32_t(step.a), false, true);
                    break;
                case ShiftCtrlKey:
                    log.HandleKey(uint32_t(step.a), true, true);
                    break;
                case Add:
                    log.AddRange(step.a, step.b);
                    break;
                case Remove:
                    log.RemoveRange(step.a, step.b);
                    break;
            }
        }
        EXPECT_EQ(log.GetSelectedLines(false), c.selected) << c.name;
        for (size_t i = 1; i < log.Ranges().size(); ++i)
            EXPECT_GT(log.Ranges()[i].first, log.Ranges()[i - 1].last + 1) << c.name << ": ranges apart";
    }
}

TEST_F(OutputPaneTest, KeysAtTheEndsAreLeftToTheList) {
    AddLines(5);
    log.SelectLine(0, false, false);
    EXPECT_FALSE(log.HandleKey(plat::VK_UP, false, false));
    log.SelectLine(4, false, false);
    EXPECT_FALSE(log.HandleKey(plat::VK_DOWN, false, false));
    EXPECT_FALSE(log.HandleKey('A', false, false));
    EXPECT_FALSE(log.HandleKey(plat::VK_F5, false, false));
    EXPECT_EQ(log.GetSelectedLines(false), std::vector<int64_t>{4});
}

TEST_F(OutputPaneTest, AnEmptyListStoresNoSelectionSoLaterLinesAreNotReadAtMinusOne) {
    for (const uint32_t key : {uint32_t('A'), uint32_t(plat::VK_PRIOR), uint32_t(plat::VK_NEXT),
                               uint32_t(plat::VK_END), uint32_t(plat::VK_HOME)}) {
        EXPECT_TRUE(log.HandleKey(key, false, true)) << key;
        EXPECT_TRUE(log.HandleKey(key, false, false) || key == 'A') << key;
    }
    EXPECT_TRUE(log.Ranges().empty());
    EXPECT_EQ(Command(log.GetHwnd(), ePaneQueryHasSelection), 0);
    // A click on the empty area below the lines selects nothing either.
    TreeListEvent click(TreeListEventKind::LeftDown);
    click.line = -1;
    EXPECT_TRUE(log.HandleListEvent(click));
    EXPECT_TRUE(log.Ranges().empty());

    AddLines(3);
    SetClipboard(u"kept");
    Command(log.GetHwnd(), ePaneCopySelected);
    EXPECT_EQ(Clipboard(), u"kept");
    // A selection that names lines which never came copies only the lines that exist.
    log.AddRange(1, 7);
    Command(log.GetHwnd(), ePaneCopySelected);
    EXPECT_EQ(Clipboard(), u"line 1\r\nline 2\r\n");
}

TEST_F(OutputPaneTest, PageKeysMoveByTheVisibleLines) {
    AddLines(200);
    const int64_t page = log.Layout().panes.at(0).visibleLines;
    ASSERT_GT(page, 2);
    log.HandleKey(plat::VK_NEXT, false, false);
    EXPECT_EQ(log.GetSelectedLines(false), std::vector<int64_t>{page - 1}) << "nothing selected: from -1";
    log.HandleKey(plat::VK_NEXT, false, false);
    EXPECT_EQ(log.GetSelectedLines(false), std::vector<int64_t>{2 * page - 1});
    EXPECT_GE(2 * page - 1, log.Layout().panes[0].topLine);
    EXPECT_LT(2 * page - 1, log.Layout().panes[0].topLine + page) << "scrolled into view";
    log.HandleKey(plat::VK_PRIOR, false, false);
    log.HandleKey(plat::VK_PRIOR, false, false);
    EXPECT_EQ(log.GetSelectedLines(false), std::vector<int64_t>{0});
    log.SelectLine(195, false, false);
    log.HandleKey(plat::VK_NEXT, false, false);
    EXPECT_EQ(log.GetSelectedLines(false), std::vector<int64_t>{199});
}

// ---- lines and cells ----

TEST_F(OutputPaneTest, LogCellsTakeTheColoursOfTheirKindAndASelectedLineIsShaded) {
    const PaneColorSet& c = log.Colors();
    struct Row {
        int32_t kind;
        plat::ColorRef fore, back;
    };
    const Row rows[] = {{0, c.standardFg, c.standardBg},
                        {1, c.outputGoodFg, c.outputGoodBg},
                        {2, c.outputWarningFg, c.outputWarningBg},
                        {3, c.outputErrorFg, c.outputErrorBg},
                        {7, c.standardFg, c.standardBg}};
    for (const Row& row : rows) log.AddLine(u"kind", row.kind);
    log.SelectLine(3, false, false);
    for (size_t i = 0; i < std::size(rows); ++i) {
        TreeListCellInfo cell;
        ASSERT_TRUE(log.GetCellInfo(int64_t(i), 0, 0, cell));
        EXPECT_EQ(cell.textColor, rows[i].fore) << i;
        EXPECT_EQ(cell.backColor, i == 3 ? ShadeColor(rows[i].back, 25) : rows[i].back) << i;
        EXPECT_EQ(cell.selected, i == 3 ? 1 : 0) << i;
    }
    TreeListCellInfo beyond;
    EXPECT_FALSE(log.GetCellInfo(5, 0, 0, beyond));
    EXPECT_FALSE(log.GetCellInfo(-1, 0, 0, beyond));
    ASSERT_EQ(log.Layout().columns.size(), 1u);
    EXPECT_EQ(log.Layout().columns[0].width, 10000);
    EXPECT_EQ(plat::GetWindowText(log.GetHwnd()).substr(0, 7), u"Client ");
}

TEST_F(OutputPaneTest, AddingScrollsTheNewLineIntoViewAndReplacingOnAnEmptyPaneAdds) {
    AddLines(100);
    log.SetTopLine(0, 0);
    log.AddLine(u"newest", 2);
    const TreeListPane& pane = log.Layout().panes.at(0);
    EXPECT_EQ(pane.topLine + pane.visibleLines - 1, 100) << "the new line is the bottom line";

    CLogView other;
    ASSERT_TRUE(other.Create(frame.GetHwnd(), u"Macro"));
    other.ReplaceLastLine(u"first", 3);
    ASSERT_EQ(other.Lines().size(), 1u);
    EXPECT_EQ(other.Lines()[0].line, -1);
    EXPECT_EQ(other.Lines()[0].kind, 3);
    other.AddLine(u"second", 0, u"view", 12);
    other.ReplaceLastLine(u"third", 1);
    ASSERT_EQ(other.Lines().size(), 2u);
    EXPECT_EQ(other.Lines()[1].text, u"third");
    EXPECT_EQ(other.Lines()[1].source, u"view") << "source and line stay";
    EXPECT_EQ(other.Lines()[1].line, 12);

    Config().setDumpOutputToStdout(true);
    ::testing::internal::CaptureStdout();
    other.AddLine(u"to stdout \u00e4", 0);
    other.ReplaceLastLine(u"replaced", 0);
    EXPECT_EQ(::testing::internal::GetCapturedStdout(), "to stdout \xC3\xA4\nreplaced\n");
    plat::DestroyWindow(other.GetHwnd());
}

TEST_F(OutputPaneTest, ValueCellsShowKindColoursAndTheKindIcon) {
    auto root = std::make_shared<ValueItem>();
    const auto add = [&](int32_t kind, bool icon) {
        auto entry = std::make_shared<ValueItem>();
        entry->name = u"name";
        entry->value = u"value";
        entry->kind = kind;
        entry->showIcon = icon;
        entry->textFormat = 2;
        root->children.push_back(entry);
    };
    add(2, true);
    add(0, true);
    add(3, false);
    add(1, true);
    values.AttachView(nullptr, root);
    values.SelectLine(2, false, false);
    const PaneColorSet& c = values.Colors();
    AppearanceManager& appearance = AppearanceManager::GetInstance();

    TreeListCellInfo warning;
    ASSERT_TRUE(values.GetCellInfo(0, 1, 1, warning));
    EXPECT_EQ(warning.textColor, c.outputWarningFg);
    EXPECT_EQ(warning.backColor, c.outputWarningBg);
    EXPECT_EQ(std::u16string(warning.text), u"value");
    EXPECT_EQ(warning.format, 2);
    ASSERT_EQ(warning.imageCount, 1);
    EXPECT_EQ(int32_t(warning.images[0]), appearance.GetImageIndex(CValueView::kIconWarning));

    TreeListCellInfo plain;
    ASSERT_TRUE(values.GetCellInfo(1, 1, 1, plain));
    EXPECT_EQ(plain.imageCount, 0) << "kind 0 shows no icon";

    TreeListCellInfo selectedError;
    ASSERT_TRUE(values.GetCellInfo(2, 0, 0, selectedError));
    EXPECT_EQ(std::u16string(selectedError.text), u"name");
    EXPECT_EQ(selectedError.textColor, c.outputErrorFg);
    EXPECT_EQ(selectedError.backColor, c.selectedBg);
    EXPECT_EQ(selectedError.selected, 1);

    TreeListCellInfo good;
    ASSERT_TRUE(values.GetCellInfo(3, 1, 1, good));
    EXPECT_EQ(int32_t(good.images[0]), appearance.GetImageIndex(CValueView::kIconOther));

    TreeListCellInfo none;
    EXPECT_FALSE(values.GetCellInfo(0, 2, 2, none)) << "no third column";
    EXPECT_FALSE(values.GetCellInfo(4, 0, 0, none));
    ASSERT_EQ(values.Layout().columns.size(), 2u);
    EXPECT_EQ(values.Layout().columns[0].title, u"Line numbers");
    EXPECT_EQ(values.Layout().columns[0].width, CValueView::kNameColumnWidth);
    values.AttachView(nullptr);
}

TEST_F(OutputPaneTest, AValueWithALogLineMovesTheAttachedViewThere) {
    const std::string path = WriteLines("values.log", 6000, NumberedLine);
    OpenView(path, NewEntry(path));
    ASSERT_TRUE(PumpUntil([&] { return view->Layout().lineCount >= 6000; }));
    auto root = std::make_shared<ValueItem>();
    for (const int64_t line : {int64_t(5000), int64_t(50), int64_t(120), int64_t(-1)}) {
        auto entry = std::make_shared<ValueItem>();
        entry->line = line;
        root->children.push_back(entry);
    }
    values.SetView(view.get(), root);
    const int32_t visible = view->Layout().panes.at(0).visibleLines;
    ASSERT_GT(visible, 25);
    const auto click = [&](int64_t line) {
        TreeListEvent event(TreeListEventKind::LeftDown);
        event.line = line;
        return values.HandleListEvent(event);
    };
    struct Case {
        int64_t entry;
        int64_t expectedTop;
    };
    const Case cases[] = {{0, 5000 - visible + 1}, {1, 50}, {2, 100}};
    for (const Case& c : cases) {
        view->SetTopLine(100, 0);
        EXPECT_TRUE(click(c.entry));
        EXPECT_EQ(view->Layout().panes[0].topLine, c.expectedTop) << "entry " << c.entry;
        EXPECT_TRUE(values.Ranges().empty()) << "the values list's selection stays";
    }
    EXPECT_TRUE(click(3));
    EXPECT_EQ(values.GetSelectedLines(false), std::vector<int64_t>{3}) << "no log line: an ordinary click";
    // The view closes before the frame tells the pane: its entries no longer reach it.
    CloseView();
    EXPECT_TRUE(click(0));
    EXPECT_EQ(values.GetSelectedLines(false), std::vector<int64_t>{0});
    values.SetView(nullptr);
}

TEST_F(OutputPaneTest, SettingsKeepCachedColourObjectsUnlessTheColourChanged) {
    const plat::HBrush before = log.BackgroundObjects().first;
    ASSERT_TRUE(before);
    EXPECT_EQ(plat::SendMessage(log.GetHwnd(), UpdateViewSettingsMessageId(), 0, 0), 1);
    EXPECT_EQ(log.BackgroundObjects().first, before);
    CIVunaColoring coloring = Config().getAppearance().getColoring();
    coloring.setStandardBg(0x123456);
    plat::SendMessage(log.GetHwnd(), UpdateViewSettingsMessageId(), 0, 0);
    EXPECT_EQ(log.Colors().standardBg, 0x123456u);
    EXPECT_EQ(log.BackgroundObjects().key, 0x123456);
    EXPECT_NE(log.BackgroundObjects().first, before);
}

TEST_F(OutputPaneTest, CtrlWheelAsksTheFrameForAnotherFontSize) {
    const auto wheel = [&](plat::Hwnd pane, int16_t delta) {
        plat::SendMessage(pane, plat::WM_MOUSEWHEEL, plat::MakeWParam(0, delta), 0);
    };
    plat::SetKeyDown(plat::VK_CONTROL, true);
    wheel(log.GetHwnd(), 120);
    wheel(values.GetHwnd(), -120);
    plat::SetKeyDown(plat::VK_SHIFT, true);
    wheel(log.GetHwnd(), 120);
    plat::ResetKeyState();
    wheel(log.GetHwnd(), 120);
    EXPECT_EQ(frame.notifications, (std::vector<int32_t>{-2196, -2195}));
}

// ---- source references ----

TEST(SourceReferenceTest, ReadsStackFramesAndCompilerMessages) {
    struct Case {
        const char16_t* text;
        std::optional<SourceReference> expected;
    };
    const Case cases[] = {
        {u"at Sample.Run() in /m/Sample.cs:line 42", SourceReference{u"/m/Sample.cs", 42}},
        {u"at A in /m/S.cs:line x", SourceReference{u"/m/S.cs", 0}},
        {u"/m/Sample.cs(17) : error X", SourceReference{u"/m/Sample.cs", 17}},
        {u"/m/S.cs(17,5) : warning", SourceReference{u"/m/S.cs", 17}},
        {u"at A in B in /m/S.cs:line 3", std::nullopt},
        {u"at A in /m/S.cs:line 3 :line 4", std::nullopt},
        {u"at A /m/S.cs:line 3", std::nullopt},
        {u"/m/(x)/S.cs(3) : error", std::nullopt},
        {u"/m/S.cs(3) : a) : b", std::nullopt},
        {u"plain text", std::nullopt},
    };
    for (const Case& c : cases) {
        const auto got = ParseSourceReference(c.text);
        ASSERT_EQ(got.has_value(), c.expected.has_value()) << Orvik::toUtf8(c.text);
        if (got) {
            EXPECT_EQ(got->file, c.expected->file) << Orvik::toUtf8(c.text);
            EXPECT_EQ(got->line, c.expected->line) << Orvik::toUtf8(c.text);
        }
    }
}

TEST_F(OutputPaneTest, ActivatedSourceReferencesStartTheEditorOnlyForExistingFiles) {
    const std::string source = WriteLines("S.cs", 3, NumberedLine);
    const std::string dir = Dir().string();
    const std::string record = dir + "/editor-args.txt";
    const std::string editor = dir + "/editor.sh";
    {
        std::ofstream script(editor);
        script << "#!/bin/sh\nfor a in \"$0\" \"$@\"; do printf '%s\\n' \"$a\"; done > '" << record
               << ".part'\n"
               << "mv '" << record << ".part' '" << record << "'\n";
    }
    ::chmod(editor.c_str(), 0755);
    Config().setEditorPath(Orvik::fromUtf8(editor).c_str());
    const auto activate = [&](const std::string& text) {
        log.AddLine(Orvik::fromUtf8(text), 0);
        TreeListEvent event(TreeListEventKind::DoubleClick);
        event.line = int64_t(log.Lines().size()) - 1;
        EXPECT_TRUE(log.HandleListEvent(event));
    };
    const auto startedWith = [&]() -> std::string {
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (!std::filesystem::exists(record) && std::chrono::steady_clock::now() < until)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        std::string got = ReadBytes(record);
        std::filesystem::remove(record);
        return got;
    };
    activate("at Sample.Run() in " + source + ":line 42");
    EXPECT_EQ(startedWith(), editor + "\n" + source + "\n-n42\n");
    activate(source + "(17) : error X");
    EXPECT_EQ(startedWith(), editor + "\n" + source + "\n-n17\n");

    // Pane text may name anything: only an existing regular file is opened.
    const std::string refused[] = {
        "at A in " + dir + "/Missing.cs:line 3", "at A in " + dir + ":line 3", "at A in /dev/null:line 3",
        "at A in B in " + source + ":line 3",    dir + "(4) : error",
    };
    for (const std::string& text : refused) {
        const auto reference = ParseSourceReference(Orvik::fromUtf8(text));
        if (reference) {
            EXPECT_FALSE(OpenInEditor(reference->file, reference->line)) << text;
        }
        activate(text);
    }
    activate("at Sample.Run() in " + source + ":line 7");
    EXPECT_EQ(startedWith(), editor + "\n" + source + "\n-n7\n")
        << "the refused lines started nothing before";
}

}  // namespace
}  // namespace vuna::test
