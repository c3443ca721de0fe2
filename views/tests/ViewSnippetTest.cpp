#include <sys/stat.h>

#include "ViewFixture.h"
#include "engine/CodePages.h"
#include "engine/VirtualLineFile.h"
#include "orvik/ClipboardHelper.h"
#include "orvik/DebugMessenger.h"
#include "orvik/EventEx.h"
#include "views/CFileView.h"
#include "views/DragTargetSelectorWnd.h"
#include "views/ExpandContentPlaceholders.h"
#include "views/ViewMessages.h"
#include "platform/windows/WindowFromPoint.h"
#include "platform/windows/WindowSubclass.h"

namespace vuna::test {
namespace {

std::string ReadAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Lines of differing lengths, every fifth one an error; the last has no line break.
std::string SourceLine(int64_t i) {
    return "12:00:" + std::to_string(10 + i) + (i % 5 == 3 ? " ERROR " : " INFO ") +
           std::string(size_t(i % 7), 'x');
}
constexpr int64_t kLines = 20;

// A source view over a small file and its snippet view, both in per-file windows as the program
// opens them; the host answers FindViewByName with the snippet view.
class ViewSnippetTest : public ViewFixture {
protected:
    void SetUp() override {
        ViewFixture::SetUp();
        m_path = WriteLines("source.log", 0, NumberedLine);
        dir = std::filesystem::path(m_path).parent_path();
        std::string text;
        for (int64_t i = 0; i < kLines; ++i) text += SourceLine(i) + (i + 1 < kLines ? "\n" : "");
        std::ofstream(m_path, std::ios::binary) << text;
        source = &Open(m_path, CFileView::kTypeFile);
        ASSERT_TRUE(PumpUntil([this] { return source->AreLinePositionsValid(); }));
        snippet = &Open(m_path, CFileView::kTypeSnippets);
        source->SetSnippetView(snippet);
        snippetPath = snippet->GetLineFile()->GetPath();
    }
    void TearDown() override {
        while (!fileViews.empty()) {
            CFileView* f = fileViews.back();
            fileViews.pop_back();
            plat::DestroyWindow(f->GetHwnd());
            plat::test::Drain();
        }
        ViewFixture::TearDown();
    }
    CLargeFileView* SnippetViewOf(CLargeFileView* view, bool create) override {
        findViewCalls.emplace_back(view, create);
        return hostHasSnippetView ? snippet : nullptr;
    }
    CLargeFileView* GlobalSnippetTarget() override { return globalView; }
    bool IsGlobalSnippetView(const CLargeFileView* view) override { return view && view == globalView; }

    CLargeFileView& Open(const std::string& path, int32_t type, const char16_t* encoding = nullptr) {
        CIRecentFileSetting entry = NewEntry(path);
        entry.setType(type);
        if (encoding) entry.setEncoding(encoding);
        auto* created = new CFileView(Orvik::fromUtf8(path), nullptr, entry, false, nullptr);
        EXPECT_TRUE(created->Create(frame.GetHwnd(), {0, 0, 640, 400}));
        created->InitializeContent();
        fileViews.push_back(created);
        return *created->GetLogView();
    }
    // The source's bytes of the given lines, in order, as a sed extract would give them.
    static std::string Extract(const std::vector<int64_t>& lines) {
        std::string out;
        for (int64_t i : lines) out += SourceLine(i) + (i + 1 < kLines ? "\n" : "");
        return out;
    }
    bool Find(const std::u16string& text) {
        ::EventEx done(true, false);
        source->FindText(text, eFindExpression_Text, true, false, false, &done, false);
        return PumpUntil([&] { return done.wait(0); });
    }
    void Bookmark(int64_t line) {
        source->SetCurrentLine(line, true, false, false);
        source->ToggleBookmark();
    }

public:
    std::filesystem::path dir;
    std::string m_path;
    std::string snippetPath;
    CLargeFileView* source = nullptr;
    CLargeFileView* snippet = nullptr;
    CLargeFileView* globalView = nullptr;
    bool hostHasSnippetView = true;
    std::vector<std::pair<CLargeFileView*, bool>> findViewCalls;
    std::vector<CFileView*> fileViews;
};

// Lines collected one by one, as ranges and repeatedly: the file holds each line once, in file
// order, with the source's own bytes; the last line keeps having no line break.
TEST_F(ViewSnippetTest, TheSnippetFileHoldsTheCollectedLinesBytes) {
    struct Step {
        const char* what;
        std::function<int64_t(ViewSnippetTest&)> add;
        std::vector<int64_t> expected;
        size_t blocks;
    };
    const Step steps[] = {
        {"lines 10 to 12",
         [](ViewSnippetTest& t) {
             return t.source->AddLinesToSnippets(t.snippet, {10, 11, 12});
         },
         {10, 11, 12},
         1},
        {"line 11 again",
         [](ViewSnippetTest& t) { return t.source->AddLineToSnippets(t.snippet, 11); },
         {10, 11, 12},
         1},
        {"line 13 merges",
         [](ViewSnippetTest& t) { return t.source->AddLineToSnippets(t.snippet, 13); },
         {10, 11, 12, 13},
         1},
        {"line 2 before",
         [](ViewSnippetTest& t) { return t.source->AddLineToSnippets(t.snippet, 2); },
         {2, 10, 11, 12, 13},
         2},
        {"the last line",
         [](ViewSnippetTest& t) { return t.source->AddLineToSnippets(t.snippet, kLines - 1); },
         {2, 10, 11, 12, 13, kLines - 1},
         3},
        {"selection 4 to 6",
         [](ViewSnippetTest& t) {
             t.source->GetLineFile()->SelectLines(4, 6);
             return t.source->AddSelectionToSnippets(t.snippet, false);
         },
         {2, 4, 5, 6, 10, 11, 12, 13, kLines - 1},
         4},
        {"the same selection twice",
         [](ViewSnippetTest& t) { return t.source->AddSelectionToSnippets(t.snippet, false); },
         {2, 4, 5, 6, 10, 11, 12, 13, kLines - 1},
         4},
    };
    for (const Step& s : steps) {
        const int64_t written = s.add(*this);
        const std::string expected = Extract(s.expected);
        EXPECT_EQ(ReadAll(snippetPath), expected) << s.what;
        EXPECT_EQ(written, int64_t(expected.size())) << s.what;
        EXPECT_EQ(source->GetLineFile()->SnippetRanges().Count(), s.blocks) << s.what;
    }
}

// Shift empties the set first, so the file holds the new lines alone; find matches and bookmarks
// add whole lines.
TEST_F(ViewSnippetTest, FindMatchesBookmarksAndTheShiftReset) {
    source->AddLinesToSnippets(snippet, {0, 1});
    ASSERT_TRUE(Find(u"ERROR"));
    ASSERT_GT(source->GetFindMatchCount(), 0);
    EXPECT_EQ(source->AddFindMatchesToSnippets(snippet, false),
              int64_t(Extract({0, 1, 3, 8, 13, 18}).size()));
    EXPECT_EQ(ReadAll(snippetPath), Extract({0, 1, 3, 8, 13, 18}));
    EXPECT_EQ(snippet->GetLineFile()->GetFileSize(true), int64_t(Extract({0, 1, 3, 8, 13, 18}).size()))
        << "the snippet view has read its new file";

    source->AddFindMatchesToSnippets(snippet, true);
    EXPECT_EQ(ReadAll(snippetPath), Extract({3, 8, 13, 18}));

    Bookmark(5);
    Bookmark(19);
    source->AddBookmarksToSnippets(snippet, false);
    EXPECT_EQ(ReadAll(snippetPath), Extract({3, 5, 8, 13, 18, 19}));
    source->AddBookmarksToSnippets(snippet, true);
    EXPECT_EQ(ReadAll(snippetPath), Extract({5, 19}));
}

// The menu commands ask the host for the snippet view: created for the adds, not for the clear.
// A clear without a snippet view touches no file; with one its file becomes empty.
TEST_F(ViewSnippetTest, CommandsAndClearSnippets) {
    source->GetLineFile()->SelectLines(7, 8);
    source->AddSelectionToSnippetsCommand();
    EXPECT_EQ(ReadAll(snippetPath), Extract({7, 8}));
    ASSERT_FALSE(findViewCalls.empty());
    EXPECT_EQ(findViewCalls.back(), std::make_pair(source, true));

    hostHasSnippetView = false;
    source->ClearSnippetsCommand();
    EXPECT_EQ(findViewCalls.back(), std::make_pair(source, false));
    EXPECT_EQ(ReadAll(snippetPath), Extract({7, 8})) << "no snippet view: the file stays";
    EXPECT_TRUE(source->GetLineFile()->SnippetRanges().IsEmpty());
    source->AddLineToSnippets(snippet, 9);
    EXPECT_EQ(ReadAll(snippetPath), Extract({9})) << "the cleared set does not come back";

    hostHasSnippetView = true;
    source->ClearSnippetsCommand();
    EXPECT_EQ(ReadAll(snippetPath), "");
    EXPECT_EQ(source->AddSelectionToSnippets(nullptr, false), -2);
}

// Export failures: nothing is reported as written that was not, and the set keeps its lines.
TEST_F(ViewSnippetTest, ExportFailures) {
    VirtualLineFile& file = *source->GetLineFile();
    file.AddSnippetLines({1, 2, 5});
    const std::string all = Extract({1, 2, 5});

    EXPECT_EQ(file.WriteCollection((dir / "missing" / "out.txt").string(), nullptr, nullptr), 0)
        << "a target that cannot be created";
    // A full device: the first block's write falls short.
    EXPECT_EQ(file.WriteCollection("/dev/full", nullptr, nullptr), -1);

    const std::string target = (dir / "kept.txt").string();
    std::ofstream(target, std::ios::binary) << "before";
    std::filesystem::rename(m_path, m_path + ".gone");
    EXPECT_EQ(file.WriteCollection(target, nullptr, nullptr), 0) << "a source that cannot be opened";
    EXPECT_EQ(ReadAll(target), "before") << "the target is left alone";
    std::filesystem::rename(m_path + ".gone", m_path);

    std::atomic<uint16_t> progress{0};
    EXPECT_EQ(file.WriteCollection(target, &progress, nullptr), int64_t(all.size()));
    EXPECT_EQ(ReadAll(target), all) << "the set kept every line";
    EXPECT_EQ(progress.load(), 100);
}

// The global snippet: the default format, the file started with the byte-order mark once, the
// system clipboard untouched, and a format without the content placeholder doing nothing.
TEST_F(ViewSnippetTest, GlobalSnippets) {
    CLargeFileView& global = Open((dir / "global.txt").string(), CFileView::kTypeSnippets);
    globalView = &global;
    const std::string globalPath = global.GetLineFile()->GetPath();
    Orvik::ClipboardHelper::copyString(u"kept", false, uint64_t(frame.GetHwnd().ToLParam()));
    const std::u16string clipboard =
        Orvik::ClipboardHelper::getClipboardData(uint64_t(frame.GetHwnd().ToLParam()));

    source->SetCurrentLine(5, true, false, false);
    source->GetLineFile()->ClearSelection();
    source->AddToGlobalSnippetsCommand();
    const std::string first = ReadAll(globalPath);
    ASSERT_GE(first.size(), 3u);
    EXPECT_EQ(first.substr(0, 3), "\xEF\xBB\xBF");
    const std::string header =
        std::string(79, '/') + "\r\nSource file: " + m_path + "\r\nLines 5 - 5\r\nDate: ";
    EXPECT_EQ(first.substr(3, header.size()), header);
    EXPECT_NE(first.find("\r\nTime: "), std::string::npos);
    EXPECT_NE(first.find(SourceLine(5) + "\r\n\r\n"), std::string::npos) << first;
    EXPECT_TRUE(Orvik::ClipboardHelper::getInternalData().empty());
    EXPECT_EQ(Orvik::ClipboardHelper::getClipboardData(uint64_t(frame.GetHwnd().ToLParam())), clipboard);

    source->GetLineFile()->SelectLines(2, 3);
    source->AddToGlobalSnippetsCommand();
    const std::string second = ReadAll(globalPath);
    ASSERT_GT(second.size(), first.size());
    EXPECT_EQ(second.substr(0, first.size()), first);
    const std::string added = second.substr(first.size());
    EXPECT_EQ(added.find("\xEF\xBB\xBF"), std::string::npos);
    EXPECT_NE(added.find("Lines 2 - 3"), std::string::npos);
    EXPECT_NE(added.find(SourceLine(2) + "\r\n" + SourceLine(3)), std::string::npos);

    Config().setSnippetFormat(u"no content here");
    EXPECT_TRUE(source->AddToGlobalSnippets(&global));
    EXPECT_EQ(ReadAll(globalPath), second);
}

// The entry the view adds is the engine's composition: the format's text before ${Content}, the
// selected lines joined by CR LF (without a selection the current row), the text after it.
TEST_F(ViewSnippetTest, TheGlobalSnippetFramesTheSelectedLines) {
    CLargeFileView& global = Open((dir / "global.txt").string(), CFileView::kTypeSnippets);
    globalView = &global;
    const std::string globalPath = global.GetLineFile()->GetPath();
    Config().setSnippetFormat(u"<${StartLine}-${EndLine}>${Content}<end>");
    source->SetCurrentLine(5, true, false, false);
    const struct {
        std::vector<std::pair<int64_t, int64_t>> selected;
        std::string entry;
    } cases[] = {
        {{}, "<5-5>\r\n" + SourceLine(5) + "\r\n<end>"},
        {{{2, 4}},
         "<2-4>\r\n" + SourceLine(2) + "\r\n" + SourceLine(3) + "\r\n" + SourceLine(4) + "\r\n<end>"},
        {{{1, 1}, {7, 8}},
         "<1-8>\r\n" + SourceLine(1) + "\r\n" + SourceLine(7) + "\r\n" + SourceLine(8) + "\r\n<end>"},
    };
    std::string expected = "\xEF\xBB\xBF";
    for (const auto& c : cases) {
        source->GetLineFile()->ClearSelection();
        for (const auto& [first, last] : c.selected) source->GetLineFile()->SelectLines(first, last);
        EXPECT_TRUE(source->AddToGlobalSnippets(&global));
        expected += c.entry;
        EXPECT_EQ(ReadAll(globalPath), expected);
    }
}

// Drops of dragged lines: only a snippet view under the cursor takes them, also the snippet view
// of another view, and Shift at the drop empties the set first; a view that is no snippet view,
// the dragging view itself and a point over no view take nothing.
TEST_F(ViewSnippetTest, DroppedLinesGoToSnippetViewsOnly) {
    CLargeFileView& other = Open(WriteLines("other.log", 5, NumberedLine), CFileView::kTypeFile);
    CLargeFileView& otherSnippet = Open(m_path, CFileView::kTypeSnippets);
    other.SetSnippetView(&otherSnippet);
    const std::string otherSnippetPath = otherSnippet.GetLineFile()->GetPath();
    CLargeFileView& global = Open((dir / "global.txt").string(), CFileView::kTypeSnippets);
    globalView = &global;
    const std::string globalPath = global.GetLineFile()->GetPath();
    std::ofstream(globalPath, std::ios::binary) << "collected before";
    // Side by side, so that the point under the cursor names one view.
    CLargeFileView* const row[] = {source, snippet, &other, &otherSnippet, &global};
    for (int i = 0; i < 5; ++i) {
        plat::MoveWindow(row[i]->GetFileView()->GetHwnd(), i * 128, 0, 128, 400, false);
    }
    plat::test::Drain();
    const auto over = [](CLargeFileView* v) { return plat::ClientToScreen(v->GetHwnd(), {64, 200}); };
    Bookmark(4);
    Bookmark(6);
    source->GetLineFile()->SelectLines(9, 9);

    struct Case {
        const char* what;
        std::function<plat::Point()> at;
        int32_t kind;
        bool shift;
        std::string snippetFile, otherSnippetFile;
    };
    const Case cases[] = {
        {"bookmark onto a file view", [&] { return over(&other); }, CLargeFileView::eDrag_Bookmark, false, "",
         ""},
        {"bookmark onto the dragging view", [&] { return over(source); }, CLargeFileView::eDrag_Bookmark,
         false, "", ""},
        {"bookmark onto nothing",
         [] {
             return plat::Point{5000, 5000};
         },
         CLargeFileView::eDrag_Bookmark, false, "", ""},
        {"bookmark onto another view's snippet view", [&] { return over(&otherSnippet); },
         CLargeFileView::eDrag_Bookmark, false, "", Extract({4, 6})},
        {"selection onto the own snippet view", [&] { return over(snippet); }, CLargeFileView::eDrag_Selected,
         false, Extract({4, 6, 9}), Extract({4, 6})},
        {"selection with Shift", [&] { return over(snippet); }, CLargeFileView::eDrag_Selected, true,
         Extract({9}), Extract({4, 6})},
        {"quick highlight without a quick find", [&] { return over(snippet); },
         CLargeFileView::eDrag_QuickHighlight, true, Extract({9}), Extract({4, 6})},
        {"selection onto the global snippet view", [&] { return over(&global); },
         CLargeFileView::eDrag_Selected, false, Extract({9}), Extract({4, 6})},
        {"bookmark onto the global snippet view", [&] { return over(&global); },
         CLargeFileView::eDrag_Bookmark, true, Extract({9}), Extract({4, 6})},
    };
    for (const Case& c : cases) {
        plat::SetCursorPos(c.at());
        plat::SetKeyDown(plat::VK_SHIFT, c.shift);
        source->DropOnTarget(c.kind);
        plat::SetKeyDown(plat::VK_SHIFT, false);
        EXPECT_EQ(ReadAll(snippetPath), c.snippetFile) << c.what;
        EXPECT_EQ(ReadAll(otherSnippetPath), c.otherSnippetFile) << c.what;
        EXPECT_EQ(ReadAll(globalPath), "collected before") << c.what;
    }
    // With the quick find set, an occurrence dropped on the own snippet view adds the matches.
    source->SetQuickHighlightString(u" ERROR ");
    source->QuickFindSelection();
    VirtualLineFile& file = *source->GetLineFile();
    ASSERT_TRUE(PumpUntil([&] {
        if (file.IsFindRunning()) return false;
        file.CommitFindResults();
        return file.GetFindMatchCount() == 4;
    }));
    plat::SetCursorPos(over(snippet));
    source->DropOnTarget(CLargeFileView::eDrag_QuickHighlight);
    EXPECT_EQ(ReadAll(snippetPath), Extract({3, 8, 9, 13, 18}));
    EXPECT_TRUE(snippet->DropFilterEntries().empty()) << "the own snippet view is not filtered";
}

// A quick selection dropped onto another view filters that view by the text: without Shift the
// texts dropped before stay, with Shift only the new one is left.
TEST_F(ViewSnippetTest, ADroppedQuickSelectionFiltersTheViewUnderTheCursor) {
    CLargeFileView& other = Open(m_path, CFileView::kTypeFile);
    ASSERT_TRUE(PumpUntil([&] { return other.AreLinePositionsValid(); }));
    plat::MoveWindow(source->GetFileView()->GetHwnd(), 0, 0, 300, 400, false);
    plat::MoveWindow(snippet->GetFileView()->GetHwnd(), 300, 0, 10, 10, false);
    plat::MoveWindow(other.GetFileView()->GetHwnd(), 320, 0, 300, 400, false);
    plat::test::Drain();
    plat::SetCursorPos(plat::ClientToScreen(other.GetHwnd(), {100, 200}));

    struct Case {
        std::u16string text;
        bool shift;
        size_t entries;
        int64_t lines;
    };
    // " ERROR " is on 4 lines, ":15 " and ":16 " on one line each.
    const Case cases[] = {
        {u" ERROR ", false, 1, 4},
        {u":15 ", false, 2, 5},
        {u":16 ", true, 1, 1},
    };
    for (const Case& c : cases) {
        source->SetQuickHighlightString(c.text);
        plat::SetKeyDown(plat::VK_SHIFT, c.shift);
        source->DropOnTarget(CLargeFileView::eDrag_QuickHighlight);
        plat::SetKeyDown(plat::VK_SHIFT, false);
        EXPECT_EQ(other.DropFilterEntries().size(), c.entries) << Orvik::toUtf8(c.text);
        EXPECT_TRUE(PumpUntil([&] { return other.GetLineCount() == c.lines; }))
            << Orvik::toUtf8(c.text) << ": " << other.GetLineCount();
    }
    EXPECT_EQ(ReadAll(snippetPath), "") << "the snippet view is no filter target";
}

// A failed write of a later block keeps the blocks written before, and the set keeps every line
// for the next write.
TEST_F(ViewSnippetTest, AShortWriteKeepsTheEarlierBlocks) {
    VirtualLineFile& file = *source->GetLineFile();
    file.AddSnippetLines({1, 5, 9});
    ASSERT_EQ(file.SnippetRanges().Count(), 3u);
    static int writes;
    writes = 0;
    // The disk fills up at the second block.
    VirtualLineFile::SetCollectionWriteCall([](int fd, const void* data, size_t size) -> long {
        if (++writes >= 2) {
            errno = ENOSPC;
            return -1;
        }
        return long(::write(fd, data, size));
    });
    const int64_t written = file.WriteCollection(snippetPath, nullptr, nullptr);
    VirtualLineFile::SetCollectionWriteCall(nullptr);
    EXPECT_EQ(written, -1);
    EXPECT_EQ(ReadAll(snippetPath), Extract({1}));
    EXPECT_EQ(source->AddLineToSnippets(snippet, 12), int64_t(Extract({1, 5, 9, 12}).size()));
    EXPECT_EQ(ReadAll(snippetPath), Extract({1, 5, 9, 12}));
}

// A replaced file: the collected lines no longer name its lines, so they go and the snippet file
// is written again, empty; also at a second report in a row.
TEST_F(ViewSnippetTest, ARecreatedFileDropsTheCollectedSnippets) {
    for (int round = 0; round < 2; ++round) {
        source->AddLinesToSnippets(snippet, {2, 3});
        ASSERT_EQ(ReadAll(snippetPath), Extract({2, 3})) << round;
        plat::SendMessage(source->GetHwnd(), FileChangedMessageId(), eFileNotify_Recreated, 0);
        EXPECT_TRUE(source->GetLineFile()->SnippetRanges().IsEmpty()) << round;
        EXPECT_EQ(ReadAll(snippetPath), "") << round;
    }
    source->AddLineToSnippets(snippet, 4);
    EXPECT_EQ(ReadAll(snippetPath), Extract({4})) << "the dropped lines do not come back";
}

// A filtered view collects into a set of its own; going back shows the original set again, the
// snippet view keeps its file and reads it again.
TEST_F(ViewSnippetTest, BackToTheOriginalFileShowsItsOwnSet) {
    source->AddLineToSnippets(snippet, 1);
    ::EventEx done(true, false);
    source->FilterContent(u" ERROR ", false, false);
    ASSERT_TRUE(PumpUntil([&] {
        return source->GetContentState() == CLargeFileView::kContentFiltered && source->GetLineCount() == 4;
    }));
    // Line 0 of the filtered content is line 3 of the file.
    source->AddLineToSnippets(snippet, 0);
    EXPECT_EQ(ReadAll(snippetPath), Extract({3}));
    ASSERT_TRUE(PumpUntil([&] { return snippet->GetLineCount() == 1; }));
    std::ofstream(snippetPath, std::ios::binary | std::ios::app) << "x\n";
    // The snippet view is told to read its file again: its reload shows in the trace.
    const std::filesystem::path trace = dir / "trace.log";
    Orvik::DebugMessenger& log = Orvik::DebugMessenger::getInstance();
    log.setLevel(Orvik::eMessageLevel(3));
    log.openDumpFile(trace.u16string().c_str(), false);
    source->BackToOrigin();
    log.closeDumpFile();
    log.setLevel(Orvik::eMessageLevel(0));
    std::string traced;
    for (const char c : ReadAll(trace.string())) {
        if (c != 0) traced += c;
    }
    EXPECT_NE(traced.find("Reload scheduled!!!"), std::string::npos) << traced;
    EXPECT_EQ(ReadAll(snippetPath), Extract({3}) + "x\n") << "the snippet view keeps its file";
    EXPECT_TRUE(PumpUntil([&] { return snippet->GetLineCount() == 2; }));
    source->AddLineToSnippets(snippet, 5);
    EXPECT_EQ(ReadAll(snippetPath), Extract({1, 5})) << "the original file's set";
}

SYSTEMTIME FixedTime() { return SYSTEMTIME{2026, 3, 0, 7, 9, 5, 4, 12}; }

// With a fixed clock the whole text is known: the current line as its row shows it (an alias
// replaced), the global snippet view moved to its end; a failed append says so in the error
// colour and keeps the composed text.
TEST_F(ViewSnippetTest, TheGlobalSnippetOfTheCurrentRow) {
    CLargeFileView& global = Open((dir / "global.txt").string(), CFileView::kTypeSnippets);
    globalView = &global;
    const std::string globalPath = global.GetLineFile()->GetPath();
    CIStoredAliases set = Config().getGallery().createStoredAlias();
    set.setName(u"levels");
    CIAlias alias = set.createAlias();
    alias.setActive(true);
    alias.setText(u"INFO");
    alias.setReplace(u"info");
    source->SetAliasSet(set);
    SetSnippetClock(&FixedTime);
    source->SetCurrentLine(5, true, false, false);
    source->GetLineFile()->ClearSelection();
    EXPECT_TRUE(source->AddToGlobalSnippets(&global));
    std::string shown = SourceLine(5);
    shown.replace(shown.find("INFO"), 4, "info");
    const std::string expected = "\xEF\xBB\xBF" + std::string(79, '/') + "\r\nSource file: " + m_path +
                                 "\r\nLines 5 - 5\r\nDate: 07.03.2026\r\nTime: 09:05:04.012\r\n\r\n" + shown +
                                 "\r\n\r\n\r\n";
    EXPECT_EQ(ReadAll(globalPath), expected);

    VirtualLineFile::SetCollectionWriteCall([](int, const void*, size_t) -> long {
        errno = ENOSPC;
        return -1;
    });
    EXPECT_FALSE(source->AddToGlobalSnippets(&global));
    VirtualLineFile::SetCollectionWriteCall(nullptr);
    EXPECT_EQ(source->GetStatusText().rfind(u"C:E|", 0), 0u) << Orvik::toUtf8(source->GetStatusText());
    EXPECT_EQ(Orvik::toUtf8(Orvik::ClipboardHelper::getInternalData()), expected.substr(3))
        << "the composed text stays in the store";
    EXPECT_EQ(ReadAll(globalPath), expected);

    // Once it shows lines, the global snippet view is moved to its end before the next text.
    ASSERT_TRUE(PumpUntil([&] { return global.GetLineCount() > 1; }));
    global.SetCurrentLine(0, true, false, false);
    EXPECT_TRUE(source->AddToGlobalSnippets(&global));
    SetSnippetClock(nullptr);
    EXPECT_TRUE(global.IsFollowingTail());
    EXPECT_EQ(ReadAll(globalPath), expected + expected.substr(3)) << "the store was replaced";

    // A filtered view names the file it shows, not the filter's temporary file.
    source->FilterContent(u" ERROR ", false, false);
    ASSERT_TRUE(PumpUntil([&] {
        return source->GetContentState() == CLargeFileView::kContentFiltered && source->GetLineCount() == 4;
    }));
    source->SetCurrentLine(1, true, false, false);
    EXPECT_TRUE(source->AddToGlobalSnippets(&global));
    const std::string added = ReadAll(globalPath).substr(2 * expected.size() - 3);
    EXPECT_EQ(added.substr(0, added.find("\r\nDate: ")),
              std::string(79, '/') + "\r\nSource file: " + m_path + "\r\nLines 1 - 1");
    EXPECT_NE(added.find(SourceLine(8)), std::string::npos) << added;
}

int g_filterFinished = 0;

plat::LResult CountFilterFinished(plat::Hwnd hwnd, plat::MsgId msg, plat::WParam wParam, plat::LParam lParam,
                                  uintptr_t, uintptr_t) {
    if (msg == FilterFinishedMessageId()) ++g_filterFinished;
    return plat::DefSubclassProc(hwnd, msg, wParam, lParam);
}

// The view filtered by a dropped quick selection tells the dragging view once, which then moves it
// to its own current line; a text outside ASCII finds its lines in a single-byte file too.
TEST_F(ViewSnippetTest, TheFilteredViewReportsOnceAndNonAsciiTextMatches) {
    const std::string latin = (dir / "latin1.log").string();
    // "café" and "naïve" in ISO-8859-1.
    std::ofstream(latin, std::ios::binary) << "09:00:00 order caf\xE9 paid\n09:00:01 naive\n"
                                              "09:00:02 caf\xE9 closed\n09:00:03 na\xEFve\n";
    LoadCodePages(std::string(VUNA_CODEPAGE_SOURCE_DIR) + "/*.txt");
    struct Unload {
        ~Unload() { LoadCodePages(""); }
    } unload;
    CLargeFileView& other = Open(m_path, CFileView::kTypeFile);
    CLargeFileView& single = Open(latin, CFileView::kTypeFile, u"Western European (ISO 8859-1)");
    ASSERT_TRUE(PumpUntil([&] { return other.AreLinePositionsValid() && single.AreLinePositionsValid(); }));
    ASSERT_EQ(single.GetLineCount(), 4);
    ASSERT_EQ(single.GetLineFile()->GetCodePageName(), u"Western European (ISO 8859-1)");
    ASSERT_EQ(Orvik::toUtf8(single.GetRawLineText(0)), "09:00:00 order caf\xC3\xA9 paid");
    plat::MoveWindow(source->GetFileView()->GetHwnd(), 0, 0, 200, 400, false);
    plat::MoveWindow(snippet->GetFileView()->GetHwnd(), 200, 0, 10, 10, false);
    plat::MoveWindow(other.GetFileView()->GetHwnd(), 220, 0, 200, 400, false);
    plat::MoveWindow(single.GetFileView()->GetHwnd(), 430, 0, 200, 400, false);
    plat::test::Drain();
    ASSERT_TRUE(plat::SetWindowSubclass(source->GetHwnd(), &CountFilterFinished, 1, 0));

    struct Case {
        CLargeFileView* target;
        std::u16string text;
        int64_t lines;
        std::string firstShown;
    };
    const Case cases[] = {
        {&other, u" ERROR ", 4, SourceLine(3)},
        {&single, u"caf\u00e9", 2, "09:00:00 order caf\xC3\xA9 paid"},
        {&single, u"na\u00efve", 1, "09:00:03 na\xC3\xAFve"},
    };
    for (const Case& c : cases) {
        g_filterFinished = 0;
        source->SetCurrentLine(13, true, false, false);
        source->SetQuickHighlightString(c.text);
        plat::SetCursorPos(plat::ClientToScreen(c.target->GetHwnd(), {100, 200}));
        plat::SetKeyDown(plat::VK_SHIFT, true);
        source->DropOnTarget(CLargeFileView::eDrag_QuickHighlight);
        plat::SetKeyDown(plat::VK_SHIFT, false);
        const std::string what = Orvik::toUtf8(c.text);
        ASSERT_TRUE(PumpUntil([&] {
            return c.target->GetContentState() == CLargeFileView::kContentFiltered &&
                   c.target->GetLineCount() == c.lines && g_filterFinished > 0;
        })) << what
            << ": " << c.target->GetLineCount();
        plat::test::Drain();
        EXPECT_EQ(g_filterFinished, 1) << what;
        EXPECT_EQ(Orvik::toUtf8(c.target->GetRawLineText(0)), c.firstShown) << what;
        if (c.target == &other) {
            EXPECT_EQ(Orvik::toUtf8(other.GetRawLineText(other.GetLineFile()->GetFocusLine())),
                      SourceLine(13))
                << "the filtered view moved to the dragging view's line";
        }
    }
    plat::RemoveWindowSubclass(source->GetHwnd(), &CountFilterFinished, 1);
}

// Released over the selector but on none of its targets, nothing is dropped; on the snippet
// target the selection goes to the snippet view.
TEST_F(ViewSnippetTest, ADropOnTheSelectorNeedsAHoveredTarget) {
    plat::MoveWindow(snippet->GetFileView()->GetHwnd(), 600, 0, 10, 10, false);
    plat::test::Drain();
    source->GetLineFile()->SelectLines(6, 6);
    const plat::Hwnd hwnd = source->GetHwnd();
    const auto send = [&](plat::MsgId msg, plat::Point client) {
        plat::SetCursorPos(plat::ClientToScreen(hwnd, client));
        plat::SetKeyDown(plat::VK_LBUTTON, msg != plat::WM_LBUTTONUP);
        plat::SendMessage(hwnd, msg, msg == plat::WM_LBUTTONUP ? 0 : plat::MK_LBUTTON,
                          plat::PackPoint(client));
    };
    // The mark of line 6.
    const TreeListLayout& l = source->GetLayout();
    const plat::Point mark{
        4, l.panes.at(0).rect.top + int32_t(6 - l.panes.at(0).topLine) * l.lineHeight + l.lineHeight / 2};
    struct Case {
        const char* what;
        bool onTarget;
        std::string snippetFile;
        size_t lookups;
    };
    const Case cases[] = {
        {"the selector's margin", false, "", 0},
        {"the snippet target", true, Extract({6}), 1},
    };
    for (const Case& c : cases) {
        findViewCalls.clear();
        send(plat::WM_LBUTTONDOWN, mark);
        ASSERT_EQ(source->DragSourceKind(), CLargeFileView::eDrag_Selected) << c.what;
        for (int t = 0; t < 31; ++t) {
            plat::test::Clock().Advance(10);
            plat::test::Drain();
        }
        const DragTargetSelectorWnd* selector = source->GetDragTargetSelector();
        ASSERT_NE(selector, nullptr) << c.what;
        ASSERT_TRUE(selector->IsWindow()) << c.what;
        const plat::Rect r = selector->TargetRect(0);
        const plat::Point inSelector =
            c.onTarget ? plat::Point{(r.left + r.right) / 2, (r.top + r.bottom) / 2} : plat::Point{1, 1};
        const plat::Point screen = plat::ClientToScreen(selector->GetHwnd(), inSelector);
        ASSERT_EQ(plat::WindowFromPoint(screen), selector->GetHwnd()) << c.what;
        const plat::Point over = plat::ScreenToClient(hwnd, screen);
        send(plat::WM_MOUSEMOVE, over);
        EXPECT_EQ(selector->HoveredTargetId(), c.onTarget ? 2 : -1) << c.what;
        send(plat::WM_LBUTTONUP, over);
        plat::ReleaseCapture();
        plat::test::Drain();
        EXPECT_EQ(source->GetDragTargetSelector(), nullptr) << c.what;
        EXPECT_EQ(ReadAll(snippetPath), c.snippetFile) << c.what;
        EXPECT_EQ(findViewCalls.size(), c.lookups) << c.what;
    }
}

LineRange Range(int64_t first, int64_t last) {
    LineRange range;
    range.start.line = first;
    range.end.line = last;
    return range;
}

TEST(ExpandContentPlaceholders, SplitsAtTheContentAndFillsInTheFields) {
    const SYSTEMTIME now{2026, 3, 0, 7, 9, 5, 4, 12};
    struct Case {
        std::u16string format;
        bool expanded;
        std::vector<std::u16string> parts;
    };
    const Case cases[] = {
        {u"${DD}.${MM}.${YYYY} ${hh}:${mm}:${ss}.${lll} ${YY}|${Content}|${FileName} ${StartLine}-${EndLine}",
         true,
         {u"07.03.2026 09:05:04.012 26|", u"|/a/${MM}.log 4-9"}},
        {u"${Content}", true, {u"", u""}},
        {u"${Content}${Content}", true, {u"", u""}},
        {u"a${Content}", true, {u"a", u""}},
        {u"${Content}b", true, {u"", u"b"}},
        {u"a${Content}b${Content}", true, {u"a", u"b"}},
        {u"a${Content}b${Content}c", false, {u"untouched"}},
        {u"${MMM} ${M}/${D} ${h}:${m}:${s}${n}${Content}", true, {u"Mar 3/7 9:5:4\r\n", u""}},
        {u"${StartLine}${Content}", true, {u"4", u""}},
        {u"no placeholder", false, {u"untouched"}},
    };
    const std::vector<LineRange> ranges{Range(4, 9)};
    for (const Case& c : cases) {
        std::vector<std::u16string> parts{u"untouched"};
        EXPECT_EQ(ExpandContentPlaceholders(parts, c.format, u"/a/${MM}.log", ranges, 0, now), c.expanded);
        EXPECT_EQ(parts, c.parts) << Orvik::toUtf8(c.format);
    }
}

// The lines run from the first range's start to the last range's end, whatever lies between;
// without ranges the given line stands for both, with its sign.
TEST(ExpandContentPlaceholders, LinesFromTheListOfRanges) {
    const SYSTEMTIME now{2026, 3, 0, 7, 9, 5, 4, 12};
    struct Case {
        std::vector<LineRange> ranges;
        int64_t line;
        std::u16string prefix;
    };
    const Case cases[] = {
        {{}, 17, u"17-17"},
        {{}, -3, u"-3--3"},
        {{Range(5, 5)}, 17, u"5-5"},
        {{Range(2, 3), Range(10, 12), Range(40, 41)}, 17, u"2-41"},
        {{Range(0, 0), Range(9000000000, 9000000001)}, -1, u"0-9000000001"},
    };
    for (const Case& c : cases) {
        std::vector<std::u16string> parts;
        ASSERT_TRUE(ExpandContentPlaceholders(parts, u"${StartLine}-${EndLine}${Content}", u"f", c.ranges,
                                              c.line, now));
        EXPECT_EQ(parts, (std::vector<std::u16string>{c.prefix, u""})) << c.ranges.size() << " " << c.line;
    }
}

}  // namespace
}  // namespace vuna::test
