/*
 * Runs the editable lists through one set of typed tests, so that adding, deleting, copying,
 * moving and in-place editing are held to the same rules whatever the children are. A small traits
 * struct for each list builds a parent with children labelled a, b, c and reads a label back. The
 * fixture puts the list and its button bar in a recording parent window; a test calls Make(), then
 * Select(), then sends a key or a bar click. Results are read from the configuration through the
 * list's children, together with the selected lines and the editor's state. Make() has to come
 * first, because it attaches the list to its model.
 */
#include <string>
#include <vector>

#include "FilterListTestSupport.h"
#include "dialogs/AliasLists.h"
#include "dialogs/ContentFilterEntryList.h"
#include "dialogs/ContentFilterGalleryList.h"
#include "dialogs/FavoriteEntryList.h"
#include "dialogs/HighlightEntryList.h"
#include "dialogs/HighlightGalleryList.h"
#include "toolkit/CommandIds.h"

namespace vuna::test {
namespace {

// Height of a line and of the header, which Make() writes into the layout so that the geometry
// does not depend on a measured font.
constexpr int32_t kRow = 20;

// How each list's parent is made with labelled children, and how a label is read back: the
// galleries label their sets by Name, the entry lists their entries by Description.
struct ContentEntries {
    using List = ContentFilterEntryList;
    // Read at compile time by the UID test: lists with false here are skipped there.
    static constexpr bool kGallery = false;
    static CIStoredContentFilter MakeParent(CIGallery gallery, int n) {
        CIStoredContentFilter filter = gallery.createFilter();
        // The setting returned by the create call is a handle to the new child, so naming the
        // temporary names the stored entry.
        for (int i = 0; i < n; ++i) filter.createFilterSetting().setDescription(Label(i).c_str());
        return filter;
    }
    static std::u16string LabelOf(const CIFilterSetting& c) { return c.getDescription(); }
    // One character for each child, 0 giving "a" and 7 giving "h". Labels() joins them without a
    // separator, so a longer label would make the expected strings ambiguous.
    static std::u16string Label(int i) { return std::u16string(1, char16_t(u'a' + i)); }
};
struct ContentGallery {
    using List = ContentFilterGalleryList;
    static constexpr bool kGallery = true;
    // The gallery is itself the list's parent here, so it is filled and handed back rather than a
    // new object being made.
    static CIGallery MakeParent(CIGallery gallery, int n) {
        for (int i = 0; i < n; ++i) gallery.createFilter().setName(ContentEntries::Label(i).c_str());
        return gallery;
    }
    static std::u16string LabelOf(const CIStoredContentFilter& c) { return c.getName(); }
};
struct HighlightEntries {
    using List = HighlightEntryList;
    static constexpr bool kGallery = false;
    static CIStoredHighlightFilter MakeParent(CIGallery gallery, int n) {
        CIStoredHighlightFilter filter = gallery.createHighlightFilter();
        for (int i = 0; i < n; ++i)
            filter.createHighlightSetting().setDescription(ContentEntries::Label(i).c_str());
        return filter;
    }
    static std::u16string LabelOf(const CIHighlightSetting& c) { return c.getDescription(); }
};
struct HighlightGallery {
    using List = HighlightGalleryList;
    static constexpr bool kGallery = true;
    static CIGallery MakeParent(CIGallery gallery, int n) {
        for (int i = 0; i < n; ++i) gallery.createHighlightFilter().setName(ContentEntries::Label(i).c_str());
        return gallery;
    }
    static std::u16string LabelOf(const CIStoredHighlightFilter& c) { return c.getName(); }
};

struct FavoriteEntries {
    using List = FavoriteEntryList;
    static constexpr bool kGallery = false;
    // Favorites do not live in the gallery, so that argument is ignored. Each call adds another
    // collection to the application configuration and fills a new set in it, which leaves sets
    // from earlier calls out of the list.
    static CIFavoriteSet MakeParent(CIGallery, int n) {
        CIAppConfig root = config::GetAppConfigRoot();
        CIFavoriteSetCollection collection(root.get()->AddNewFavoriteSetCollection(), false);
        CIFavoriteSet set = collection.createFavoriteSet();
        for (int i = 0; i < n; ++i) set.createFilePattern().setPattern(ContentEntries::Label(i).c_str());
        return set;
    }
    static std::u16string LabelOf(const CIFavoriteFileEntry& c) { return c.getPattern(); }
};

struct AliasSets {
    using List = AliasSetList;
    static constexpr bool kGallery = true;
    static CIGallery MakeParent(CIGallery gallery, int n) {
        for (int i = 0; i < n; ++i) gallery.createStoredAlias().setName(ContentEntries::Label(i).c_str());
        return gallery;
    }
    static std::u16string LabelOf(const CIStoredAliases& c) { return c.getName(); }
};
struct AliasEntries {
    using List = AliasEntryList;
    static constexpr bool kGallery = false;
    static CIStoredAliases MakeParent(CIGallery gallery, int n) {
        CIStoredAliases set = gallery.createStoredAlias();
        for (int i = 0; i < n; ++i) set.createAlias().setText(ContentEntries::Label(i).c_str());
        return set;
    }
    static std::u16string LabelOf(const CIAlias& c) { return c.getText(); }
};

// Makes two inherited members public: the fixture writes the layout's heights and looks at the
// editor window directly.
template <class L>
class TestList : public L {
public:
    using L::m_edit;
    using L::m_layout;
};

template <class T>
class FilterListCommandsTest : public FilterListFixture {
protected:
    using List = TestList<typename T::List>;

    void SetUp() override {
        FilterListFixture::SetUp();
        // Widens the host before the children are created, so that the 1550 wide list and the bar
        // below it fit inside. SWP_NOMOVE makes the two zeros before the size irrelevant.
        plat::SetWindowPos(Host(), {}, 0, 0, 1600, 400, plat::SWP_NOMOVE | plat::SWP_NOZORDER);
        ASSERT_TRUE(parent.Create(Host(), {0, 0, 1600, 400}, u"", plat::WS_CHILD | plat::WS_VISIBLE));
        ASSERT_TRUE(list.Create(parent.GetHwnd(), {0, 0, 1550, 300}));
        ASSERT_TRUE(bar.Create(parent.GetHwnd(), {0, 300, 600, 330}));
        bar.AddButtons({int32_t(ID_ADD), int32_t(ID_DELETE), int32_t(ID_COPY_ENTRY), int32_t(ID_MOVE_UP),
                        int32_t(ID_MOVE_DOWN)});
        // Bar clicks go to the list, not to the bar's parent window; the next call gives the list
        // the bar whose buttons it enables and disables.
        bar.SetNotifyWindow(list.GetHwnd());
        list.SetButtonBar(&bar);
    }
    void TearDown() override {
        // List and bar go before their parent window, and all three before the base class takes
        // down the host.
        plat::DestroyWindow(list.GetHwnd());
        plat::DestroyWindow(bar.GetHwnd());
        plat::DestroyWindow(parent.GetHwnd());
        FilterListFixture::TearDown();
    }
    // A list over a fresh parent of n children a, b, c, ...
    void Make(int n) {
        // The list lets go of the old model before the gallery that may own it is reset.
        list.ReplaceParent({});
        CIGallery gallery = Gallery();
        gallery.get()->Reset();
        model = T::MakeParent(gallery, n);
        // Attaching happens once per fixture object; later calls only replace the parent.
        // GoogleTest builds a new fixture for each test, so the flag starts false every time.
        if (!attached) list.AttachParent(model);
        attached = true;
        list.ReplaceParent(model);
        // The heights are set after the parent is in place and before UpdateLayout(), which then
        // works with them.
        list.m_layout.lineHeight = kRow;
        list.m_layout.headerHeight = kRow;
        list.UpdateLayout(-1, false);
        plat::test::Drain();
        // Cleared last, after the pending messages have run, so the log holds nothing from the
        // setup.
        parent.log.clear();
    }
    // Adds the lines one by one, so the last one given also becomes the focus line: {2, 4} leaves
    // the focus on 4. An empty vector leaves nothing selected.
    void Select(const std::vector<int64_t>& lines) {
        list.ClearSelection(false);
        for (const int64_t line : lines) list.SelectLine(line, 0, false, true);
        parent.log.clear();
    }
    std::vector<int64_t> Selected() const { return list.GetSelectedLines(); }
    // Reads the children in stored order, not the drawn cells. An unlabelled child shows as "_",
    // so a new entry after the fourth of eight gives "abcd_efgh".
    std::u16string Labels() const {
        std::u16string labels;
        for (int64_t i = 0; i < int64_t(list.Count()); ++i) {
            const std::u16string label = T::LabelOf(list.ChildAt(i));
            labels += label.empty() ? u"_" : label;
        }
        return labels;
    }
    // The modifiers are set as key state because the message does not carry them as arguments. A
    // key pressed with Alt arrives as WM_SYSKEYDOWN on Windows, and the state is reset afterwards
    // so it cannot leak into the next key.
    void Key(uint32_t vk, bool alt = false, bool ctrl = false) {
        plat::SetKeyDown(plat::VK_MENU, alt);
        plat::SetKeyDown(plat::VK_CONTROL, ctrl);
        plat::SendMessage(list.GetHwnd(), alt ? plat::WM_SYSKEYDOWN : plat::WM_KEYDOWN, vk, 1);
        plat::ResetKeyState();
    }
    // Sends the list the record of a bar click without any mouse input, so whether the button is
    // enabled plays no part here.
    void Button(uint32_t command) {
        ToolbarClickInfo info;
        info.item = bar.FindItem(int32_t(command));
        plat::SendRecord(list.GetHwnd(), UserToolbar::ClickMessage(), command, info);
    }
    size_t SelectionMessages() const { return parent.Count(ListSelectionChangedMessageId()); }
    // Both checks are needed: an editor window that exists but is hidden does not count as open.
    bool EditorOpen() { return list.m_edit.IsWindow() && plat::IsWindowVisible(list.m_edit.GetHwnd()); }
    void CloseEditor() {
        if (list.m_edit.IsWindow()) plat::SendMessage(list.m_edit.GetHwnd(), plat::WM_CLOSE);
    }

    test::WindowRecorder parent;
    List list;
    ListButtonBar bar;
    typename T::List::Parent model;
    bool attached = false;
};

using ListKinds = ::testing::Types<ContentEntries, ContentGallery, HighlightEntries, HighlightGallery,
                                   FavoriteEntries, AliasSets, AliasEntries>;
// Every typed test below runs once per struct in the list, with TypeParam naming it. The base
// class depends on that type, which is why its members are reached through this->.
TYPED_TEST_SUITE(FilterListCommandsTest, ListKinds);

// The commands of the bar and the keys on eight children a..h: what the configuration holds
// afterwards, which lines are selected and whether the editor opened on the new line.
TYPED_TEST(FilterListCommandsTest, CommandsChangeTheChildrenAndTheSelection) {
    struct Case {
        const char* name;
        // The order matters, since the last line is the focus line that the keys start from.
        std::vector<int64_t> selected;
        // A bar command, or 0 for the key.
        uint32_t command;
        uint32_t key;
        bool alt;
        bool ctrl;
        std::u16string labels;
        // Moves shift each selected line by one unless it is already packed against the edge. Up
        // with {0, 1, 3} keeps 0 and 1 and lifts 3 to 2, giving {0, 1, 2}; down with {2, 6, 7}
        // moves only 2.
        std::vector<int64_t> selectedAfter;
        bool editor;
    };
    // Add inserts below the last selected line, or at the end without a selection: {2, 3} gives 4.
    // Delete then selects the line where the first removed one stood, limited to the new last
    // line: {1, 2, 5} gives 1, while {6, 7} leaves six lines and gives 5. Copy appends at the end,
    // with the content of a single source but as one default child when two are selected.
    const Case cases[] = {
        {"add after the selection", {2, 3}, ID_ADD, 0, false, false, u"abcd_efgh", {4}, true},
        {"add at the end", {}, ID_ADD, 0, false, false, u"abcdefgh_", {8}, true},
        {"add after the last block", {2, 3, 7}, ID_ADD, 0, false, false, u"abcdefgh_", {8}, true},
        {"delete the last lines", {6, 7}, ID_DELETE, 0, false, false, u"abcdef", {5}, false},
        {"move up with 0, 1 and 3", {0, 1, 3}, ID_MOVE_UP, 0, false, false, u"abdcefgh", {0, 1, 2}, false},
        {"Up without Alt moves the focus", {4}, 0, plat::VK_UP, false, false, u"abcdefgh", {3}, false},
        {"Alt+Down like the button", {2, 5}, 0, plat::VK_DOWN, true, false, u"abdcegfh", {3, 6}, false},
        {"Insert adds too", {7}, 0, plat::VK_INSERT, false, false, u"abcdefgh_", {8}, true},
        {"delete several", {1, 2, 5}, ID_DELETE, 0, false, false, u"adegh", {1}, false},
        {"delete the last", {7}, ID_DELETE, 0, false, false, u"abcdefg", {6}, false},
        {"Delete key", {0}, 0, plat::VK_DELETE, false, false, u"bcdefgh", {0}, false},
        {"delete all", {0, 1, 2, 3, 4, 5, 6, 7}, ID_DELETE, 0, false, false, u"", {}, false},
        {"move up with packed tops", {0, 1, 5}, ID_MOVE_UP, 0, false, false, u"abcdfegh", {0, 1, 4}, false},
        {"Alt+Up", {3}, 0, plat::VK_UP, true, false, u"abdcefgh", {2}, false},
        {"move down with packed bottoms",
         {2, 6, 7},
         ID_MOVE_DOWN,
         0,
         false,
         false,
         u"abdcefgh",
         {3, 6, 7},
         false},
        {"Alt+Down of the last changes nothing", {7}, 0, plat::VK_DOWN, true, false, u"abcdefgh", {7}, false},
        {"copy of one line goes to the end", {2}, ID_COPY_ENTRY, 0, false, false, u"abcdefghc", {8}, false},
        {"copy of two lines adds defaults", {2, 3}, ID_COPY_ENTRY, 0, false, false, u"abcdefgh_", {8}, false},
        {"Ctrl+A", {2}, 0, 'A', false, true, u"abcdefgh", {0, 1, 2, 3, 4, 5, 6, 7}, false},
        {"Space selects the focus line alone",
         {2, 4},
         0,
         plat::VK_SPACE,
         false,
         false,
         u"abcdefgh",
         {4},
         false},
        {"F2 with one line edits", {5}, 0, plat::VK_F2, false, false, u"abcdefgh", {5}, true},
        {"F2 with two lines does nothing", {4, 5}, 0, plat::VK_F2, false, false, u"abcdefgh", {4, 5}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets fresh children, so no row depends on the one before it.
        this->Make(8);
        this->Select(c.selected);
        if (c.command) {
            this->Button(c.command);
        } else {
            this->Key(c.key, c.alt, c.ctrl);
        }
        EXPECT_EQ(this->Labels(), c.labels);
        EXPECT_EQ(this->Selected(), c.selectedAfter);
        EXPECT_EQ(this->EditorOpen(), c.editor);
        // An open editor must also stand in the list's main edit column, not just anywhere on the
        // line.
        if (c.editor) {
            EXPECT_EQ(this->list.m_edit.column, this->list.GetEditColumn());
        }
        // Closed before the next case replaces the parent under it.
        this->CloseEditor();
    }
}

// Moves tell the parent after the children moved, so that the child selected when the parent asks
// is the moved one, never its neighbour; a move that moves nothing tells nothing.
TYPED_TEST(FilterListCommandsTest, MovesNotifyTheParentAfterTheOrderChanged) {
    this->Make(5);
    this->Select({3});
    std::vector<std::u16string> seen;
    // Runs inside the move, while the list is sending, so it sees the selection exactly as a real
    // parent would when it asks.
    this->parent.handler = [&](plat::MsgId msg, plat::WParam, plat::LParam lParam, plat::LResult&) {
        if (msg == ListSelectionChangedMessageId()) {
            EXPECT_EQ(plat::Hwnd::FromParam(uintptr_t(lParam)), this->list.GetHwnd());
            const auto selected = this->list.GetSelectedEntry();
            seen.push_back(selected.get() ? TypeParam::LabelOf(selected) : u"");
        }
        return false;
    };
    this->Key(plat::VK_UP, true);
    ASSERT_FALSE(seen.empty());
    EXPECT_EQ(seen.back(), u"d");
    // Between the clear and the new selection nothing is selected; no message names another child.
    for (const std::u16string& label : seen) EXPECT_TRUE(label.empty() || label == u"d") << label.size();
    this->Select({0});
    // Select() itself caused messages that the handler recorded, so they are dropped before the
    // move that should send none.
    seen.clear();
    this->Key(plat::VK_UP, true);
    EXPECT_TRUE(seen.empty());
    // The handler holds a reference to the local vector, and the windows outlive this function
    // until TearDown().
    this->parent.handler = nullptr;
}

// A click of the bar between its buttons names no item: the list does nothing.
TYPED_TEST(FilterListCommandsTest, ABarClickOutsideTheButtonsIsIgnored) {
    this->Make(3);
    this->Select({1});
    ToolbarClickInfo info;
    info.reason = ToolbarClickInfo::kEmptyClick;
    plat::SendRecord(this->list.GetHwnd(), UserToolbar::ClickMessage(), 0, info);
    EXPECT_EQ(this->Labels(), u"abc");
    EXPECT_EQ(this->Selected(), std::vector<int64_t>{1});
}

// The buttons follow the selection; Add is never disabled.
TYPED_TEST(FilterListCommandsTest, ButtonStatesFollowTheSelection) {
    struct Case {
        std::vector<int64_t> selected;
        bool remove, copy, up, down;
    };
    // Of five lines, 0 cannot go up and 4 cannot go down; the block {2, 3} has room both ways.
    const Case cases[] = {
        {{}, false, false, false, false},
        {{0}, true, true, false, true},
        {{2, 3}, true, true, true, true},
        {{4}, true, true, true, false},
    };
    this->Make(5);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.selected.size());
        this->list.ClearSelection(false);
        for (const int64_t line : c.selected) this->list.SelectLine(line, 0, false, true);
        // The empty case makes no SelectLine() call, so the list is told by hand to bring the
        // buttons up to date.
        if (c.selected.empty()) this->list.NotifyFocusChanged();
        EXPECT_TRUE(this->Enabled(this->bar, ID_ADD));
        EXPECT_EQ(this->Enabled(this->bar, ID_DELETE), c.remove);
        EXPECT_EQ(this->Enabled(this->bar, ID_COPY_ENTRY), c.copy);
        EXPECT_EQ(this->Enabled(this->bar, ID_MOVE_UP), c.up);
        EXPECT_EQ(this->Enabled(this->bar, ID_MOVE_DOWN), c.down);
    }
}

// A set added or copied in a gallery gets a fresh UID; the copy keeps its source's name.
TYPED_TEST(FilterListCommandsTest, GallerySetsGetFreshUids) {
    // The condition depends on TypeParam, so the other branch is not compiled for entry types and
    // they need no UID methods.
    if constexpr (!TypeParam::kGallery) {
        GTEST_SKIP() << "entries have no UID";
    } else {
        this->Make(3);
        auto source = this->list.ChildAt(1);
        // A known, well-formed value on the source makes a UID that was merely copied show up in
        // the comparison below.
        source.setUID(u"0123456789ABCDEF0123456789ABCDEF");
        this->Select({1});
        this->Button(ID_COPY_ENTRY);
        // Three sets occupy 0 to 2, so the copy is at 3, and the set added next without a
        // selection is at 4.
        const auto copy = this->list.ChildAt(3);
        EXPECT_EQ(TypeParam::LabelOf(copy), u"b");
        EXPECT_TRUE(IsUid(copy.getUID()));
        EXPECT_NE(std::u16string(copy.getUID()), std::u16string(source.getUID()));
        this->Select({});
        this->Button(ID_ADD);
        EXPECT_TRUE(IsUid(this->list.ChildAt(4).getUID()));
        this->CloseEditor();
    }
}

// Committing the text a child already holds leaves it unmodified; another text marks it.
TYPED_TEST(FilterListCommandsTest, CommitWithoutChangeLeavesTheChildUnmodified) {
    this->Make(2);
    const int32_t column = this->list.GetEditColumn();
    // List events carry both the column's position and its id, so the id is looked up from the
    // layout.
    const int32_t columnId = this->list.Layout().columns[size_t(column)].id;
    TreeListEvent open;
    MakeTreeListTextEvent(open, TreeListEventKind::DoubleClick, u"", 0, 1, column, columnId);
    this->list.HandleListEvent(open);
    ASSERT_TRUE(this->EditorOpen());
    auto child = this->list.ChildAt(1);
    // Building and naming the child may already have marked it, so the mark is cleared once the
    // editor is open and just before the commit.
    child.get()->SetModified(false);
    // Taken from the editor rather than from the label, so the commit returns exactly the text the
    // list offered.
    const std::u16string same = plat::GetWindowText(this->list.m_edit.GetHwnd());
    TreeListEvent end;
    MakeTreeListTextEvent(end, TreeListEventKind::EditEnded, same.c_str(), 0, 1, column, columnId);
    this->list.HandleListEvent(end);
    EXPECT_FALSE(child.get()->IsModified());
    this->CloseEditor();
}

}  // namespace
}  // namespace vuna::test
