#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "TestHarness.h"
#include "WindowRecorder.h"
#include "dialogs/DirectoryList.h"
#include "dialogs/ListNotification.h"
#include "orvik/DebugMessenger.h"
#include "orvik/DriveEntry.h"
#include "orvik/MountTable.h"
#include "orvik/TextConvert.h"
#include "platform/core/Keys.h"
#include "platform/core/Messages.h"
#include "platform/core/Styles.h"
#include "dialogs/PathSuggestions.h"
#include "toolkit/AppearanceManager.h"
#include "toolkit/TreeListEvent.h"

namespace vuna {
namespace {

namespace fs = std::filesystem;
using Kind = TreeListEventKind;

struct Sent {
    int32_t request;
    std::u16string text;  // "<null>" for none
    int32_t value1, value2;
    uintptr_t id;
};

// Opens the layout, so that the tests can give the rows a height.
class PaneList : public DirectoryList {
public:
    using DirectoryList::m_layout;
};

// A folder pane over a generated source folder "src" under a dialog that records what the pane
// tells it. The source's folders: A (one, two), b (deep (x)), c, Logs, logs and src, a folder
// named like the source's own last element.
class DirectoryListTest : public plat::test::ActiveWindowTest {
protected:
    static constexpr int32_t kListId = 1094;

    void SetUp() override {
        ActiveWindowTest::SetUp();
        Orvik::MountTable::setCurrent(
            std::make_shared<const Orvik::MountTable>(Orvik::MountTable::parse("", u"", nullptr)));
        m_base = fs::temp_directory_path() / ("dirlist-" + std::to_string(::getpid()));
        fs::remove_all(m_base);
        m_root = m_base / "src";
        for (const char* d : {"logs", "Logs", "src", "c", "b/deep/x", "A/two", "A/one"})
            fs::create_directories(m_root / d);
        ASSERT_TRUE(parent.Create(Host(), {0, 0, 300, 200}, u"", plat::WS_CHILD | plat::WS_VISIBLE));
        parent.handler = [this](plat::MsgId msg, plat::WParam, plat::LParam lParam, plat::LResult&) {
            if (msg != plat::WM_NOTIFY) return false;
            const auto* record = reinterpret_cast<const ListNotification*>(lParam);
            sent.push_back({record->request, record->text ? std::u16string(record->text) : u"<null>",
                            record->value1, record->value2, record->header.idFrom});
            return true;
        };
        ASSERT_TRUE(list.Create(parent.GetHwnd(), {0, 0, 300, 200}, u"", 0, 0, kListId));
        list.InitColumns();
        SetSource();
    }
    void TearDown() override {
        list.SetSource(nullptr);
        fs::remove_all(m_base);
        Orvik::MountTable::setCurrent(nullptr);
        ActiveWindowTest::TearDown();
    }
    // A fresh entry tree: nothing expanded but the source, no line current.
    void SetSource() {
        Orvik::MountSource source;
        source.root = Orvik::fromUtf8(m_root.string());
        list.SetSource(nullptr);
        list.SetSource(std::make_shared<DriveEntry>(source, 0));
    }
    std::u16string At(const std::string& rest) const { return Orvik::fromUtf8((m_root / rest).string()); }
    std::vector<std::string> Lines() const {
        std::vector<std::string> names;
        for (const DirectoryListEntry::Ptr& e : list.VisibleLines())
            names.push_back((e->expanded && e->line > 0 ? "+" : "") + Orvik::toUtf8(e->GetName()));
        names.front() = "root";
        return names;
    }
    std::string Current() const {
        const DirectoryListEntry::Ptr e = list.GetCurrentEntry();
        return !e ? "none" : e->line == 0 ? "root" : Orvik::toUtf8(e->GetName());
    }
    bool Event(Kind kind, int64_t line = -1, int32_t value = 0, const char16_t* text = nullptr) {
        TreeListEvent event(kind);
        event.line = line;
        event.value = value;
        event.text = text;
        return list.HandleListEvent(event);
    }

    fs::path m_base, m_root;
    test::WindowRecorder parent;
    PaneList list;
    std::vector<Sent> sent;
};

// Lower-cased names first, then the exact name: A, b, c, Logs, logs whatever the folder order on
// disk; the source shows first.
TEST_F(DirectoryListTest, FoldersSortIgnoringCaseInOneOrder) {
    const std::vector<std::string> expected = {"root", "A", "b", "c", "Logs", "logs", "src"};
    EXPECT_EQ(Lines(), expected);
    EXPECT_EQ(list.GetCurrentLine(), -1);
    // The same folders made in the other order.
    fs::remove_all(m_root);
    for (const char* d : {"A/one", "A/two", "b/deep/x", "c", "src", "Logs", "logs"})
        fs::create_directories(m_root / d);
    SetSource();
    EXPECT_EQ(Lines(), expected);
    EXPECT_EQ(list.Layout().columns.size(), 1u);
    EXPECT_EQ(list.Layout().columns[0].title, u"Directories");
}

// A missing middle name is passed over; the source's own elements are dropped first, so its last
// element does not pick the folder "src" inside it; the reached folder opens unless asked not to.
TEST_F(DirectoryListTest, SelectPathReachesTheDeepestFolder) {
    EXPECT_EQ(list.SelectPath(At("b/missing/deep"), false), 3);
    EXPECT_EQ(Current(), "deep");
    EXPECT_EQ(Lines(),
              (std::vector<std::string>{"root", "A", "+b", "+deep", "x", "c", "Logs", "logs", "src"}));
    EXPECT_EQ(list.GetCurrentPath(), At("b/deep"));
    std::vector<std::string> chain;
    for (DirectoryListEntry* e : list.GetCurrentChain()) chain.push_back(Orvik::toUtf8(e->GetName()));
    EXPECT_EQ(chain.size(), 3u);
    EXPECT_EQ(chain.back(), "deep");

    SetSource();
    EXPECT_EQ(list.SelectPath(At("A"), true), 1);
    EXPECT_EQ(Lines(), (std::vector<std::string>{"root", "A", "b", "c", "Logs", "logs", "src"}));
    SetSource();
    list.SelectPath(At("LOGS"), true);
    EXPECT_EQ(Current(), "Logs") << "ignoring case only when no name is exact";
    list.SelectPath(At("logs"), true);
    EXPECT_EQ(Current(), "logs");
    EXPECT_EQ(list.SelectPath(u"", false), -1);
    EXPECT_EQ(Current(), "logs");

    DirectoryList empty;
    EXPECT_EQ(empty.SelectPath(u"/x", false), -1);
}

// The key table, each case from a fresh tree with the named folder current.
TEST_F(DirectoryListTest, KeysMoveAndOpenAsTheirTable) {
    struct Case {
        const char* start;  // a path below the source, "" for the source line
        bool expandStart;
        uint32_t key;
        bool handled;
        std::string current;
        std::vector<std::string> lines;  // empty: as the fresh tree with start opened
    };
    const std::vector<std::string> fresh = {"root", "A", "b", "c", "Logs", "logs", "src"};
    const std::vector<std::string> openA = {"root", "+A", "one", "two", "b", "c", "Logs", "logs", "src"};
    const Case cases[] = {
        {"A", false, plat::VK_RIGHT, true, "A", openA},
        {"A", true, plat::VK_LEFT, true, "A", fresh},
        {"A/one", false, plat::VK_LEFT, true, "A", openA},  // the nearest open line above
        {"", false, plat::VK_LEFT, false, "root", fresh},   // the source never closes
        {"A", true, plat::VK_RIGHT, true, "b", openA},      // the next line that can open
        {"src", false, plat::VK_RIGHT, true, "src", {"root", "A", "b", "c", "Logs", "logs", "+src"}},
        {"logs", false, plat::VK_RIGHT, true, "logs", {"root", "A", "b", "c", "Logs", "+logs", "src"}},
        {"c", false, plat::VK_HOME, true, "root", fresh},
        {"A", false, plat::VK_END, true, "src", fresh},
        {"", false, plat::VK_UP, true, "root", fresh},
        {"src", false, plat::VK_DOWN, true, "src", fresh},
        {"A", false, plat::VK_DOWN, true, "b", fresh},
        {"b", false, plat::VK_UP, true, "A", fresh},
        {"A", false, plat::VK_NEXT, true, "src", fresh},  // more than the list below
        {"src", false, plat::VK_PRIOR, true, "root", fresh},
        {"A", false, plat::VK_RETURN, false, "A", fresh},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.start) + " key " + std::to_string(c.key));
        SetSource();
        list.SelectPath(At(c.start), !c.expandStart);
        sent.clear();
        EXPECT_EQ(Event(Kind::KeyDown, -1, int32_t(c.key)), c.handled);
        EXPECT_EQ(Current(), c.current);
        if (!c.lines.empty()) {
            EXPECT_EQ(Lines(), c.lines);
        }
        // A key that leaves the current line where it was tells the dialog nothing.
        const std::string before = *c.start ? fs::path(c.start).filename().string() : "root";
        EXPECT_EQ(sent.size(), c.current == before ? 0u : 1u);
    }
}

// Page keys move by the active pane's visible lines.
TEST_F(DirectoryListTest, PageKeysMoveByThePane) {
    for (const char* d : {"m1", "m2", "m3", "m4", "m5", "m6", "m7", "m8", "m9", "n1", "n2", "n3", "n4"})
        fs::create_directories(m_root / d);
    list.m_layout.lineHeight = 20;
    list.m_layout.headerHeight = 20;
    SetSource();
    const TreeListLayout& layout = list.Layout();
    ASSERT_FALSE(layout.panes.empty());
    const int64_t page = std::max(layout.panes[size_t(layout.activePane)].visibleLines, 1);
    ASSERT_LT(page + 1, layout.lineCount) << "the pane must show fewer lines than there are";
    Event(Kind::LeftDown, 1);
    Event(Kind::KeyDown, -1, plat::VK_NEXT);
    EXPECT_EQ(list.GetCurrentLine(), 1 + page);
    Event(Kind::KeyDown, -1, plat::VK_PRIOR);
    EXPECT_EQ(list.GetCurrentLine(), 1);
}

// Type-ahead searches from the current line down, itself included, and never wraps round.
TEST_F(DirectoryListTest, TypeAheadSearchesDownFromTheCurrentLine) {
    struct Case {
        int64_t current;
        const char16_t* typed;
        bool handled;
        std::string found;
    };
    const Case cases[] = {
        {3, u"a", false, "c"},                                  // A lies above
        {3, u"l", true, "Logs"},   {4, u"LOGS", true, "Logs"},  // the current line itself
        {4, u"s", true, "src"},    {-1, u"b", true, "b"},       // no current line: from the top
        {5, u"zz", false, "logs"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(Orvik::toUtf8(c.typed));
        SetSource();
        if (c.current >= 0) Event(Kind::LeftDown, c.current);
        EXPECT_EQ(Event(Kind::TypeAhead, -1, 0, c.typed), c.handled);
        EXPECT_EQ(Current(), c.current < 0 && !c.handled ? "none" : c.found);
    }
}

// Clicks on a line or its image select it, double clicks and expander clicks open and close
// folders but never the source, and lines outside the list are not handled.
TEST_F(DirectoryListTest, ClicksSelectAndToggle) {
    EXPECT_TRUE(Event(Kind::ImageClick, 2));
    EXPECT_EQ(Current(), "b");
    EXPECT_TRUE(Event(Kind::LeftDown, 3));
    EXPECT_EQ(Current(), "c");
    EXPECT_FALSE(Event(Kind::LeftDown, 7));
    EXPECT_FALSE(Event(Kind::DoubleClick, 0));
    EXPECT_FALSE(Event(Kind::ExpanderClick, 0));
    EXPECT_EQ(Lines().front(), "root");
    EXPECT_TRUE(list.VisibleLines().front()->expanded);
    EXPECT_TRUE(Event(Kind::DoubleClick, 1));
    EXPECT_EQ(Current(), "A");
    EXPECT_EQ(Lines()[1], "+A");
    EXPECT_TRUE(Event(Kind::ExpanderClick, 1));
    EXPECT_EQ(Lines()[1], "A");
    EXPECT_FALSE(Event(Kind::DoubleClick, 9));
}

// The dialog hears of every new current folder with its full path, and of F5 without a text.
TEST_F(DirectoryListTest, NotificationsCarryThePathAndTheRefresh) {
    Event(Kind::LeftDown, 2);
    Event(Kind::LeftDown, 2);  // the same line again says nothing
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].request, ListNotification::kCurrentChanged);
    EXPECT_EQ(sent[0].text, At("b"));
    EXPECT_EQ(sent[0].value1, -1);
    EXPECT_EQ(sent[0].value2, -1);
    EXPECT_EQ(sent[0].id, uintptr_t(kListId));
    Event(Kind::LeftDown, 0);
    EXPECT_EQ(sent.back().text, Orvik::fromUtf8(m_root.string()));
    list.SelectPath(At("b/deep/x"), false);
    EXPECT_EQ(sent.back().text, At("b/deep/x"));
    sent.clear();
    EXPECT_TRUE(Event(Kind::KeyDown, -1, plat::VK_F5));
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].request, ListNotification::kRefresh);
    EXPECT_EQ(sent[0].text, u"<null>");
}

// A dialog that answers the notification by selecting a folder itself does not open that folder.
TEST_F(DirectoryListTest, ReentrantSelectionDoesNotOpen) {
    bool answered = false;
    const test::WindowRecorder::Handler record = parent.handler;
    parent.handler = [&](plat::MsgId msg, plat::WParam w, plat::LParam l, plat::LResult& r) {
        if (msg == plat::WM_NOTIFY && !answered) {
            answered = true;
            list.SelectPath(At("A"), false);
        }
        return record(msg, w, l, r);
    };
    Event(Kind::LeftDown, 2);
    EXPECT_EQ(Current(), "A");
    EXPECT_EQ(Lines(), (std::vector<std::string>{"root", "A", "b", "c", "Logs", "logs", "src"}));
    list.SelectPath(At("A"), false);
    EXPECT_EQ(Lines()[1], "+A") << "outside the notification the folder opens";
    parent.handler = record;
}

// Folder names are joined as they are, not read as references or quotes.
TEST_F(DirectoryListTest, PathsKeepNamesThatLookLikeReferences) {
    fs::create_directories(m_root / "%HOME%");
    SetSource();
    list.SelectPath(At("%HOME%"), true);
    ASSERT_FALSE(sent.empty());
    EXPECT_EQ(sent.back().text, At("%HOME%"));
}

// Line 0 shows the source's name alone; a folder its name, the open picture only while open with
// sub-folders, an expander only with sub-folders, and its depth as indent.
TEST_F(DirectoryListTest, CellsShowNamesPicturesAndExpanders) {
    AppearanceManager& appearance = AppearanceManager::GetInstance();
    const uint32_t closed = uint32_t(appearance.GetImageIndex(kFolderIcon));
    const uint32_t open = uint32_t(appearance.GetImageIndex(kOpenFolderIcon));
    ASSERT_NE(closed, open);
    list.SelectPath(At("b/deep"), false);
    list.SelectPath(At("A"), true);
    struct Case {
        int64_t line;
        std::string text;
        int32_t images;
        uint32_t image;
        bool expander, expanded, current;
        int32_t indent;
    };
    const Case cases[] = {
        {0, m_root.string(), 0, 0, false, false, false, 0},
        {1, "A", 1, closed, true, false, true, 1},
        {2, "b", 1, open, true, true, false, 1},
        {3, "deep", 1, open, true, true, false, 2},
        {4, "x", 1, closed, false, false, false, 3},
        {5, "c", 1, closed, false, false, false, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        TreeListCellInfo cell;
        ASSERT_TRUE(list.GetCellInfo(c.line, 0, 0, cell));
        EXPECT_EQ(Orvik::toUtf8(cell.text), c.text);
        EXPECT_EQ(cell.imageCount, c.images);
        if (c.images) {
            EXPECT_EQ(cell.images[0], c.image);
        }
        EXPECT_EQ(bool(cell.showExpander), c.expander);
        EXPECT_EQ(bool(cell.expanded), c.expanded);
        EXPECT_EQ(bool(cell.selected), c.current);
        EXPECT_EQ(cell.indent, c.indent);
    }
    TreeListCellInfo cell;
    EXPECT_FALSE(list.GetCellInfo(int64_t(list.VisibleLines().size()), 0, 0, cell));
    list.SetSource(nullptr);
    EXPECT_FALSE(list.GetCellInfo(0, 0, 0, cell));
}

// An entry is revealed by opening its ancestors; an ancestor is chosen by its depth.
TEST_F(DirectoryListTest, RevealAndAncestors) {
    list.SelectPath(At("b/deep/x"), true);
    DirectoryListEntry* x = list.GetCurrentEntry().get();
    ASSERT_NE(x, nullptr);
    list.SelectAncestorAtDepth(1);
    EXPECT_EQ(Current(), "b");
    Event(Kind::DoubleClick, 2);  // closes b
    EXPECT_EQ(Lines(), (std::vector<std::string>{"root", "A", "b", "c", "Logs", "logs", "src"}));
    list.RevealEntry(x);
    EXPECT_EQ(Current(), "x");
    EXPECT_EQ(list.GetCurrentPath(), At("b/deep/x"));
    list.SelectAncestorAtDepth(2);
    EXPECT_EQ(Current(), "deep");
    list.SelectAncestorAtDepth(0);
    EXPECT_EQ(Current(), "root");
    list.RevealEntry(nullptr);
    EXPECT_EQ(Current(), "root");
}

// Above level 2 the debug log names each type-ahead text and each suggestion path; at 2 neither.
TEST_F(DirectoryListTest, DebugLinesAboveLevelTwo) {
    Orvik::DebugMessenger& log = Orvik::DebugMessenger::getInstance();
    const Orvik::eMessageLevel saved = log.getLevel();
    const fs::path file = m_base / "debug.log";
    FileSystemTree tree;
    for (int level : {2, 3}) {
        SCOPED_TRACE(level);
        fs::remove(file);
        log.setLevel(static_cast<Orvik::eMessageLevel>(level));
        log.openDumpFile(Orvik::fromUtf8(file.string()).c_str(), false);
        Event(Kind::TypeAhead, -1, 0, u"lo");
        GetSuggestions(tree, u"x", At("b/deep"), true, false);
        log.closeDumpFile();
        std::ifstream in(file);
        const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        EXPECT_EQ(text.find("Search by string with lo") != std::string::npos, level > 2) << text;
        EXPECT_EQ(text.find("Getting suggests for " + (m_root / "b/deep/x").string()) != std::string::npos,
                  level > 2)
            << text;
    }
    log.setLevel(saved);
}

// A folder whose children come in the order a test gives, as readdir may hand them.
class GivenFolder : public FileSystemEntry {
public:
    GivenFolder(std::u16string name, std::vector<std::u16string> children)
        : FileSystemEntry(0, nullptr, eDirectory), m_name(std::move(name)), m_given(std::move(children)) {}
    const char16_t* name() const override { return m_name.c_str(); }
    const char16_t* ext() const override { return u""; }
    std::uint64_t time() const override { return 0; }
    const char16_t* path_element() const override { return m_name.c_str(); }
    std::u16string path() const override { return m_name; }
    const char16_t* displayName() const override { return m_name.c_str(); }

protected:
    void initChildren() override {
        m_childrenRead = true;
        for (const std::u16string& child : m_given)
            appendChild(std::make_shared<GivenFolder>(child, std::vector<std::u16string>()));
    }

private:
    std::u16string m_name;
    std::vector<std::u16string> m_given;
};

// Names equal ignoring case keep one order whatever order the folder is read in.
TEST(DirectoryListEntryTest, CaseTiesKeepOneOrder) {
    for (const std::vector<std::u16string>& given :
         {std::vector<std::u16string>{u"logs", u"Logs", u"b", u"LOGS"}, {u"LOGS", u"b", u"Logs", u"logs"}}) {
        DirectoryListEntry root(std::make_shared<GivenFolder>(u"/", given), nullptr);
        root.LoadChildren();
        std::vector<std::u16string> names;
        for (const DirectoryListEntry::Ptr& child : root.children) names.push_back(child->GetName());
        EXPECT_EQ(names, (std::vector<std::u16string>{u"b", u"LOGS", u"Logs", u"logs"}));
    }
}

}  // namespace
}  // namespace vuna
