#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "FilterListTestSupport.h"
#include "dialogs/CFavoritesSetupDialog.h"
#include "orvik/XMLStream.h"
#include "platform/core/Codes.h"
#include "platform/core/ControlMessages.h"
#include "platform/core/NotifyHeader.h"
#include "platform/windows/Dialog.h"
#include "toolkit/CommandIds.h"
#include "toolkit/ListColumnStore.h"

namespace vuna::test {
namespace {

using D = CFavoritesSetupDialog;

// The set as the configuration file would hold it.
std::string XmlOf(ConfigObject* object) {
    const std::string path = ::testing::TempDir() + "favorite-set.xml";
    const std::u16string wide(path.begin(), path.end());
    XMLStream stream;
    EXPECT_TRUE(stream.open(wide.c_str()));
    object->Write(stream);
    stream.close();
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// The dialog made modeless over the host (the main window) and driven through its controls; the
// set holds the entries a, b, c, d.
class FavoritesSetupDialogTest : public FilterListFixture {
protected:
    void SetUp() override {
        FilterListFixture::SetUp();
        plat::SetWindowPos(Host(), {}, 100, 100, 1000, 700, plat::SWP_NOZORDER);
        CIFavoriteSetCollection collection(m_config.get()->AddNewFavoriteSetCollection(), false);
        set = collection.createFavoriteSet();
        set.setName(u"Servers");
        set.setArrangeMode(2);
        set.setCloseOtherFiles(true);
        for (const char16_t* pattern : {u"a", u"b", u"c", u"d"}) set.createFilePattern().setPattern(pattern);
        parent.handler = [this](plat::MsgId msg, plat::WParam, plat::LParam lParam, plat::LResult&) {
            const auto* header = plat::UnpackPointer<const plat::NotifyHeader>(lParam);
            if (msg == plat::WM_NOTIFY && header && header->code == -1505) ++passedOn;
            return false;
        };
        ASSERT_TRUE(parent.Create({}, {0, 0, 10, 10}, u"", plat::WS_POPUP));
    }
    void TearDown() override {
        dialog.reset();
        plat::DestroyWindow(parent.GetHwnd());
        set = CIFavoriteSet();
        FilterListFixture::TearDown();
    }
    void Open() {
        dialog = std::make_unique<D>(set, Host());
        ASSERT_TRUE(dialog->Create(parent.GetHwnd()));
        plat::test::Drain();
    }
    void Press(int32_t id) {
        plat::SendMessage(dialog->GetHwnd(), plat::WM_COMMAND, plat::MakeWParam(id, 0), 0);
    }
    plat::Hwnd Item(int32_t id) const { return plat::GetDlgItem(dialog->GetHwnd(), id); }
    intptr_t ComboIndex() const {
        return plat::SendDlgItemMessage(dialog->GetHwnd(), D::kArrangeCombo, plat::CB_GETCURSEL);
    }
    void Check(int32_t id, bool on) {
        plat::CheckDlgButton(dialog->GetHwnd(), id, on ? plat::BST_CHECKED : 0);
        plat::SendMessage(dialog->GetHwnd(), plat::WM_COMMAND, plat::MakeWParam(id, 0), 0);
    }
    std::u16string Patterns() const {
        std::u16string all;
        for (uint64_t i = 0; i < set.getFilePatternCount(); ++i) {
            const char16_t* p = set.getFilePatternAt(i).getPattern();
            all += p && p[0] ? p : u"_";
        }
        return all;
    }
    void Select(const std::vector<int64_t>& lines) {
        FavoriteEntryList* list = dialog->EntryList();
        list->ClearSelection(false);
        for (const int64_t line : lines) list->SelectLine(line, 0, false, true);
    }

    CIFavoriteSet set;
    WindowRecorder parent;
    std::unique_ptr<D> dialog;
    int passedOn = 0;
};

// Opening shows the set; OK writes the controls back, arrangement by the index table.
TEST_F(FavoritesSetupDialogTest, OkWritesTheControlsIntoTheSet) {
    Open();
    EXPECT_EQ(plat::GetWindowText(dialog->GetHwnd()), u"Favorite set definition");
    EXPECT_EQ(plat::GetDlgItemText(dialog->GetHwnd(), D::kNameEdit), u"Servers");
    EXPECT_EQ(ComboIndex(), 3) << "ArrangeMode 2 is \"Vertical tiles\"";
    EXPECT_TRUE(plat::IsWindowEnabled(Item(D::kArrangeCombo)));
    EXPECT_EQ(dialog->EntryList()->Count(), 4u);
    // The combo follows "Close opened files" at once.
    Check(D::kCloseOpenedFiles, false);
    EXPECT_FALSE(plat::IsWindowEnabled(Item(D::kArrangeCombo)));
    Check(D::kCloseOpenedFiles, true);
    EXPECT_TRUE(plat::IsWindowEnabled(Item(D::kArrangeCombo)));

    plat::SetDlgItemText(dialog->GetHwnd(), D::kNameEdit, u"");
    plat::SendDlgItemMessage(dialog->GetHwnd(), D::kArrangeCombo, plat::CB_SETCURSEL, 2);
    Check(D::kAddToMenu, false);
    Check(D::kAllowPatterns, false);
    Press(plat::IDOK);
    EXPECT_EQ(std::u16string(set.getName()), u"") << "an empty name is stored";
    EXPECT_EQ(set.getArrangeMode(), 3) << "\"Horizontal tiles\"";
    EXPECT_FALSE(set.getShowInMenu());
    EXPECT_FALSE(set.getUsePatterns());
    EXPECT_TRUE(set.getCloseOtherFiles());
    EXPECT_EQ(Patterns(), u"abcd");
}

// A value outside the table shows no selection and OK then stores 1; a set that does not close
// other files opens with the combo disabled.
TEST_F(FavoritesSetupDialogTest, AnUnknownArrangementStoresTheFirstValue) {
    set.setArrangeMode(42);
    set.setCloseOtherFiles(false);
    Open();
    EXPECT_EQ(ComboIndex(), -1);
    EXPECT_FALSE(plat::IsWindowEnabled(Item(D::kArrangeCombo)));
    Press(plat::IDOK);
    EXPECT_EQ(set.getArrangeMode(), 1);
}

// Cancel after edits, adds, moves and removals leaves the set as it was, byte for byte; entries
// left empty go on either button.
TEST_F(FavoritesSetupDialogTest, CancelRestoresTheSetAndEmptyEntriesNeverSurvive) {
    const std::string before = XmlOf(set.get());
    Open();
    FavoriteEntryList* list = dialog->EntryList();
    plat::SetDlgItemText(dialog->GetHwnd(), D::kNameEdit, u"Other");
    Select({1});
    list->DeleteSelectedEntries();
    Select({2});
    list->MoveSelectedEntriesUp();
    list->InsertNewEntry();
    set.getFilePatternAt(0).toggleOpen();
    set.getFilePatternAt(0).setDateOffset(-3);
    ASSERT_NE(XmlOf(set.get()), before);
    Press(plat::IDCANCEL);
    EXPECT_EQ(XmlOf(set.get()), before);

    // OK keeps the edits but not the empty entry.
    Open();
    list = dialog->EntryList();
    Select({0});
    list->InsertNewEntry();
    list->MoveSelectedEntriesDown();
    Select({3});
    list->CopySelectedEntry();
    Press(plat::IDOK);
    EXPECT_EQ(Patterns(), u"abcdc");

    // An empty entry that came with the set goes on OK; Cancel gives the set back as it came.
    set.createFilePattern();
    Open();
    Press(plat::IDCANCEL);
    EXPECT_EQ(Patterns(), u"abcdc_");
    Open();
    Press(plat::IDOK);
    EXPECT_EQ(Patterns(), u"abcdc");
}

// The bar starts with all five buttons enabled; the list's first selection change sets them by
// its rules. A stored value goes on to the dialog's parent as -1505.
TEST_F(FavoritesSetupDialogTest, TheBarAndTheNoticesOfTheList) {
    Open();
    ListButtonBar* bar = dialog->Bar();
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->GetCommandIds(),
              (std::vector<int32_t>{int32_t(ID_ADD), int32_t(ID_DELETE), int32_t(ID_COPY_ENTRY),
                                    int32_t(ID_MOVE_UP), int32_t(ID_MOVE_DOWN)}));
    for (const uint32_t id : {ID_ADD, ID_DELETE, ID_COPY_ENTRY, ID_MOVE_UP, ID_MOVE_DOWN})
        EXPECT_TRUE(Enabled(*bar, id)) << id;
    FavoriteEntryList* list = dialog->EntryList();
    list->SelectLine(0, 0, false, false);
    EXPECT_FALSE(Enabled(*bar, ID_MOVE_UP));
    EXPECT_TRUE(Enabled(*bar, ID_MOVE_DOWN));
    // A click on a disabled button still arrives; the list checks for itself.
    ToolbarClickInfo info;
    info.item = bar->FindItem(int32_t(ID_MOVE_UP));
    plat::SendRecord(list->GetHwnd(), UserToolbar::ClickMessage(), ID_MOVE_UP, info);
    EXPECT_EQ(Patterns(), u"abcd");

    TreeListEvent end;
    MakeTreeListTextEvent(end, TreeListEventKind::DoubleClick, u"", 0, 2, 0, kFavoriteColumnPattern);
    list->HandleListEvent(end);
    MakeTreeListTextEvent(end, TreeListEventKind::EditEnded, u"/srv/c.log", 0, 2, 0, kFavoriteColumnPattern);
    list->HandleListEvent(end);
    EXPECT_EQ(std::u16string(set.getFilePatternAt(2).getPattern()), u"/srv/c.log");
    EXPECT_EQ(passedOn, 1);
    Press(plat::IDCANCEL);
}

// Placement and column widths are stored on Cancel too; a stored rectangle larger than the main
// window comes back inside it; on a first start the four default widths apply.
TEST_F(FavoritesSetupDialogTest, PlacementAndColumnWidths) {
    Open();
    const auto& columns = dialog->EntryList()->Layout().columns;
    ASSERT_EQ(columns.size(), 4u);
    const std::vector<int32_t> defaults{300, 40, 40, 60};
    for (size_t i = 0; i < 4; ++i) EXPECT_EQ(columns[i].width, defaults[i]) << i;
    EXPECT_EQ(columns[0].title, u"Pattern / Path");
    EXPECT_EQ(columns[3].title, u"Date offset");
    EXPECT_TRUE(LoadListColumns(kFavoriteEntryWidthsKey).empty());
    Press(plat::IDCANCEL);
    EXPECT_EQ(LoadListColumns(kFavoriteEntryWidthsKey), defaults);
    EXPECT_EQ(AppearanceManager::GetInstance().GetStoredPlacements().count(std::u16string(D::kPlacementName)),
              1u);

    AppearanceManager::GetInstance().SetStoredWindowRect(D::kPlacementName, {{-300, -200, 2500, 1800}, 96});
    Open();
    const plat::Rect main = plat::GetWindowRect(Host());
    const plat::Rect own = plat::GetWindowRect(dialog->GetHwnd());
    EXPECT_LE(own.Width(), main.Width());
    EXPECT_LE(own.Height(), main.Height());
    EXPECT_GE(own.left, main.left);
    EXPECT_GE(own.top, main.top);
    EXPECT_LE(own.right, main.right);
    EXPECT_LE(own.bottom, main.bottom);
    Press(plat::IDCANCEL);
}

// Over an empty set the editor shows nothing and answers Cancel.
TEST_F(FavoritesSetupDialogTest, AnEmptySetIsNotEdited) {
    D empty{CIFavoriteSet()};
    EXPECT_EQ(empty.Run(Host()), plat::IDCANCEL);
    EXPECT_FALSE(empty.IsWindow());
}

}  // namespace
}  // namespace vuna::test
