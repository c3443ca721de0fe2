#include <memory>
#include <string>
#include <vector>

#include "FilterListTestSupport.h"
#include "dialogs/CNewAliasDialog.h"
#include "dialogs/FilterListSupport.h"
#include "platform/core/Codes.h"
#include "platform/windows/Dialog.h"
#include "platform/windows/TestClock.h"
#include "toolkit/CommandIds.h"

namespace vuna::test {
namespace {

// The dialog made modeless over the host and driven as the user would; the gallery holds the
// sets a0 .. a3, each with one alias.
class AliasDialogTest : public FilterListFixture {
protected:
    void SetUp() override {
        FilterListFixture::SetUp();
        plat::SetWindowPos(Host(), {}, 0, 0, 1400, 900, plat::SWP_NOMOVE | plat::SWP_NOZORDER);
        for (int i = 0; i < 4; ++i) {
            CIStoredAliases set = Gallery().createStoredAlias();
            set.setName((u"a" + std::u16string(1, char16_t(u'0' + i))).c_str());
            set.createAlias().setText(u"x");
        }
    }
    void Open(CIStoredAliases aliases, const char16_t* text) {
        dialog = std::make_unique<CNewAliasDialog>(aliases, text, CNewAliasDialog::Options{&busy, Host()});
        ASSERT_TRUE(dialog->Create(Host()));
        plat::test::Drain();
    }
    void Press(int32_t id) {
        plat::SendMessage(dialog->GetHwnd(), plat::WM_COMMAND, plat::MakeWParam(id, 0), 0);
    }
    std::u16string Names() const {
        std::u16string names;
        CIGallery gallery = Gallery();
        for (uint64_t i = 0; i < gallery.getStoredAliasCount(); ++i) {
            if (i) names += u",";
            names += gallery.getStoredAliasAt(i).getName();
        }
        return names;
    }
    void Select(const std::vector<int64_t>& lines) {
        AliasSetList* list = dialog->SetList();
        list->ClearSelection(false);
        for (const int64_t line : lines) list->SelectLine(line, 0, false, true);
    }
    std::u16string Name(const CIStoredAliases& set) { return set.get() ? set.getName() : u"<none>"; }

    bool busy = false;
    std::unique_ptr<CNewAliasDialog> dialog;
};

// Without a set the first is current; OK moves the selected set to the top, two selected sets
// move nothing and give none.
TEST_F(AliasDialogTest, OkTakesTheOneSelectedSetToTheTop) {
    Open({}, nullptr);
    EXPECT_TRUE(busy);
    EXPECT_EQ(Name(dialog->m_aliases), u"a0");
    Select({2});
    EXPECT_EQ(dialog->AliasList()->Count(), 1u) << "the aliases follow the set selection";
    Press(plat::IDOK);
    EXPECT_EQ(Name(dialog->m_aliases), u"a2");
    EXPECT_EQ(Names(), u"a2,a0,a1,a3");
    EXPECT_FALSE(busy);

    Open(Gallery().getStoredAliasAt(1), u"");
    EXPECT_EQ(dialog->SetList()->GetSelectedLines(), std::vector<int64_t>{1});
    Select({1, 3});
    Press(plat::IDOK);
    EXPECT_FALSE(dialog->m_aliases.get());
    EXPECT_EQ(Names(), u"a2,a0,a1,a3");

    // A set no longer in the gallery: the first set.
    CIStoredAliases gone(GetConfigFactory()->CreateConfigObject(StoredAliases::kTypeId), false);
    gone.setName(u"gone");
    Open(gone, nullptr);
    EXPECT_EQ(Name(dialog->m_aliases), u"a2");
    Press(plat::IDCANCEL);
    EXPECT_FALSE(dialog->m_aliases.get());
}

// A text without a set: a new set with the alias, its name edited 100 ms later; with a set the
// alias joins it and its replacement is edited. Cancel puts everything back.
TEST_F(AliasDialogTest, TextGivesANewAliasEditedAfterTheDelay) {
    const CIGallery before(Gallery().get()->Clone(), true);
    Open({}, u"ERR");
    EXPECT_EQ(Names(), u"a0,a1,a2,a3,New alias setting");
    ASSERT_EQ(Name(dialog->m_aliases), u"New alias setting");
    EXPECT_EQ(dialog->SetList()->GetSelectedLines(), std::vector<int64_t>{4});
    ASSERT_EQ(dialog->AliasList()->Count(), 1u);
    EXPECT_EQ(std::u16string(dialog->AliasList()->ChildAt(0).getText()), u"ERR");
    EXPECT_FALSE(dialog->SetList()->EditorWindow());
    plat::test::Clock().Advance(100);
    plat::test::Drain();
    ASSERT_TRUE(dialog->SetList()->EditorWindow());
    EXPECT_EQ(plat::GetWindowText(dialog->SetList()->EditorWindow()), u"New alias setting");
    Press(plat::IDCANCEL);
    EXPECT_EQ(Gallery().get()->Compare(before.get()), 0);

    Open(Gallery().getStoredAliasAt(2), u"WARN");
    ASSERT_EQ(dialog->AliasList()->Count(), 2u);
    EXPECT_EQ(dialog->AliasList()->GetSelectedLines(), std::vector<int64_t>{1});
    dialog->AliasList()->ChildAt(1).setReplace(u"");
    plat::test::Clock().Advance(100);
    plat::test::Drain();
    ASSERT_TRUE(dialog->AliasList()->EditorWindow());
    EXPECT_EQ(plat::GetWindowText(dialog->AliasList()->EditorWindow()), u"");
    EXPECT_FALSE(dialog->SetList()->EditorWindow());
    Press(plat::IDCANCEL);
    EXPECT_EQ(Gallery().get()->Compare(before.get()), 0);
}

// Selecting gives a set a UID, a copy gets its own; Cancel after bar edits restores the gallery,
// also when the dialog is destroyed without closing the flag goes.
TEST_F(AliasDialogTest, UidsAndCancelAfterBarEdits) {
    const CIGallery before(Gallery().get()->Clone(), true);
    Open({}, nullptr);
    Select({1});
    const std::u16string uid = Gallery().getStoredAliasAt(1).getUID();
    EXPECT_TRUE(IsUid(uid));
    AliasSetList* sets = dialog->SetList();
    sets->CopySelectedEntry();
    ASSERT_EQ(Gallery().getStoredAliasCount(), 5u);
    const CIStoredAliases copy = Gallery().getStoredAliasAt(4);
    EXPECT_EQ(Name(copy), u"a1");
    EXPECT_EQ(copy.getAliasCount(), 1u);
    EXPECT_TRUE(IsUid(copy.getUID()));
    EXPECT_NE(std::u16string(copy.getUID()), uid);
    Select({0});
    sets->DeleteSelectedEntries();
    Select({2});
    sets->MoveSelectedEntriesUp();
    sets->InsertNewEntry();
    Select({1});
    dialog->AliasList()->InsertNewEntry();
    dialog->AliasList()->SelectAll();
    dialog->AliasList()->DeleteSelectedEntries();
    ASSERT_NE(Gallery().get()->Compare(before.get()), 0);
    Press(plat::IDCANCEL);
    EXPECT_EQ(Gallery().get()->Compare(before.get()), 0);
    EXPECT_FALSE(busy);

    Open({}, nullptr);
    EXPECT_TRUE(busy);
    dialog.reset();
    EXPECT_FALSE(busy);
}

}  // namespace
}  // namespace vuna::test
