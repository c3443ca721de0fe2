#include <sys/stat.h>

#include "ViewFixture.h"
#include "engine/VirtualLineFile.h"
#include "orvik/ClipboardHelper.h"
#include "orvik/EventEx.h"
#include "views/CFileView.h"
#include "views/ExpandContentPlaceholders.h"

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

    CLargeFileView& Open(const std::string& path, int32_t type) {
        CIRecentFileSetting entry = NewEntry(path);
        entry.setType(type);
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

// Drops of dragged lines: only a snippet view under the cursor takes them, also the snippet view
// of another view, and Shift at the drop empties the set first; a view that is no snippet view,
// the dragging view itself and a point over no view take nothing.
TEST_F(ViewSnippetTest, DroppedLinesGoToSnippetViewsOnly) {
    CLargeFileView& other = Open(WriteLines("other.log", 5, NumberedLine), CFileView::kTypeFile);
    CLargeFileView& otherSnippet = Open(m_path, CFileView::kTypeSnippets);
    other.SetSnippetView(&otherSnippet);
    const std::string otherSnippetPath = otherSnippet.GetLineFile()->GetPath();
    // Side by side, so that the point under the cursor names one view.
    CLargeFileView* const row[] = {source, snippet, &other, &otherSnippet};
    for (int i = 0; i < 4; ++i) {
        plat::MoveWindow(row[i]->GetFileView()->GetHwnd(), i * 160, 0, 160, 400, false);
    }
    plat::test::Drain();
    const auto over = [](CLargeFileView* v) { return plat::ClientToScreen(v->GetHwnd(), {80, 200}); };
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
    };
    for (const Case& c : cases) {
        plat::SetCursorPos(c.at());
        plat::SetKeyDown(plat::VK_SHIFT, c.shift);
        source->DropOnTarget(c.kind);
        plat::SetKeyDown(plat::VK_SHIFT, false);
        EXPECT_EQ(ReadAll(snippetPath), c.snippetFile) << c.what;
        EXPECT_EQ(ReadAll(otherSnippetPath), c.otherSnippetFile) << c.what;
    }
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
        {u"${Content}${Content}", true, {u"", u"${Content}"}},
        {u"no placeholder", false, {u"untouched"}},
    };
    for (const Case& c : cases) {
        std::vector<std::u16string> parts{u"untouched"};
        EXPECT_EQ(ExpandContentPlaceholders(parts, c.format, u"/a/${MM}.log", 4, 9, now), c.expanded);
        EXPECT_EQ(parts, c.parts) << Orvik::toUtf8(c.format);
    }
}

}  // namespace
}  // namespace vuna::test
