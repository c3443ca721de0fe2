#include <string>
#include <vector>

#include "FilterListTestSupport.h"
#include "dialogs/CNewFilterDialog.h"
#include "dialogs/FilterListSupport.h"
#include "platform/core/Codes.h"
#include "platform/windows/Dialog.h"
#include "toolkit/CommandIds.h"

namespace vuna::test {
namespace {

// The dialog made modeless over the host and driven as the user would; the gallery holds the
// filters f0 .. f7, each with one entry.
class ContentFilterDialogTest : public FilterListFixture {
protected:
    void SetUp() override {
        FilterListFixture::SetUp();
        plat::SetWindowPos(Host(), {}, 0, 0, 1400, 900, plat::SWP_NOMOVE | plat::SWP_NOZORDER);
        for (int i = 0; i < 8; ++i) {
            CIStoredContentFilter filter = Gallery().createFilter();
            filter.setName((u"f" + std::u16string(1, char16_t(u'0' + i))).c_str());
            filter.createFilterSetting().getStartMatch().setExpression(u"x");
        }
    }
    void Open(CIStoredContentFilter& filter, std::u16string_view text) {
        dialog =
            std::make_unique<CNewFilterDialog>(filter, text, CNewFilterDialog::Options{&busy, Host(), false});
        ASSERT_TRUE(dialog->Create(Host()));
        plat::test::Drain();
    }
    void Press(int32_t id) {
        plat::SendMessage(dialog->GetHwnd(), plat::WM_COMMAND, plat::MakeWParam(id, 0), 0);
    }
    std::u16string Names() const {
        std::u16string names;
        CIGallery gallery = Gallery();
        for (uint64_t i = 0; i < gallery.getFilterCount(); ++i) {
            if (i) names += u",";
            names += gallery.getFilterAt(i).getName();
        }
        return names;
    }
    void SelectGallery(const std::vector<int64_t>& lines) {
        ContentFilterGalleryList* list = dialog->GalleryList();
        list->ClearSelection(false);
        for (const int64_t line : lines) list->SelectLine(line, 0, false, true);
    }

    bool busy = false;
    std::unique_ptr<CNewFilterDialog> dialog;
};

// OK returns the selected filter and moves it to the top; the others keep their order.
TEST_F(ContentFilterDialogTest, OkReturnsTheSelectedFilterMovedToTheTop) {
    CIStoredContentFilter none;
    Open(none, u"");
    EXPECT_TRUE(busy) << "the dialog holds the editing flag";
    SelectGallery({5});
    EXPECT_EQ(dialog->EntryList()->Count(), 1u) << "the entries follow the gallery selection";
    Press(plat::IDOK);
    EXPECT_EQ(dialog->Result(), plat::IDOK);
    EXPECT_EQ(Names(), u"f5,f0,f1,f2,f3,f4,f6,f7");
    // Line 0 was selected at the start, so OK names the filter then selected (the frame ignores it).
    ASSERT_TRUE(dialog->ResultFilter().get());
    EXPECT_EQ(std::u16string(dialog->ResultFilter().getName()), u"f5");
    EXPECT_FALSE(busy);

    CIStoredContentFilter given = Gallery().getFilterAt(3);
    Open(given, u"");
    EXPECT_EQ(dialog->GalleryList()->GetSelectedLines(), std::vector<int64_t>{3})
        << "the given filter's line";
    SelectGallery({6});
    Press(plat::IDOK);
    ASSERT_TRUE(dialog->ResultFilter().get());
    EXPECT_EQ(std::u16string(dialog->ResultFilter().getName()), u"f6");
    EXPECT_EQ(Gallery().getFilterAt(0).get(), dialog->ResultFilter().get());
}

// Cancel after adds, deletes and moves leaves the gallery equal to its state when the dialog was
// made, the "New filter" made for a text included; a filter a view still holds keeps its entries.
TEST_F(ContentFilterDialogTest, CancelRestoresTheGallery) {
    const CIGallery before(Gallery().get()->Clone(), true);
    const CIStoredContentFilter held = Gallery().getFilterAt(2);
    CIStoredContentFilter none;
    Open(none, u"Error");
    ASSERT_TRUE(none.get()) << "the caller's handle names the new filter";
    EXPECT_EQ(std::u16string(none.getName()), u"New filter");
    EXPECT_TRUE(IsUid(none.getUID()));
    EXPECT_EQ(Gallery().getFilterCount(), 9u);
    EXPECT_EQ(dialog->GalleryList()->GetSelectedLines(), std::vector<int64_t>{8});
    EXPECT_EQ(std::u16string(dialog->EntryList()->ChildAt(0).getStartMatch().getExpression()), u"Error");

    ContentFilterGalleryList* gallery = dialog->GalleryList();
    SelectGallery({2});
    gallery->DeleteSelectedEntries();
    SelectGallery({4});
    gallery->MoveSelectedEntriesUp();
    gallery->InsertNewEntry();
    SelectGallery({1});
    dialog->EntryList()->InsertNewEntry();
    ASSERT_NE(Gallery().get()->Compare(before.get()), 0);
    Press(plat::IDCANCEL);
    EXPECT_EQ(dialog->Result(), plat::IDCANCEL);
    EXPECT_EQ(Gallery().get()->Compare(before.get()), 0);
    EXPECT_FALSE(dialog->ResultFilter().get());
    EXPECT_FALSE(busy);
    // The object a view applied is still whole: its entry is there to filter with.
    ASSERT_EQ(held.getFilterSettingCount(), 1u);
    EXPECT_EQ(std::u16string(held.getFilterSettingAt(0).getStartMatch().getExpression()), u"x");
}

// "Save (no apply)" keeps every change and returns no filter.
TEST_F(ContentFilterDialogTest, SaveWithoutApplyKeepsTheChanges) {
    CIStoredContentFilter given = Gallery().getFilterAt(1);
    Open(given, u"");
    SelectGallery({0});
    dialog->GalleryList()->DeleteSelectedEntries();
    Press(CNewFilterDialog::kSaveNoApply);
    EXPECT_EQ(dialog->Result(), CNewFilterDialog::kSaveNoApply);
    EXPECT_EQ(Names(), u"f1,f2,f3,f4,f5,f6,f7");
    EXPECT_FALSE(dialog->ResultFilter().get());
    EXPECT_FALSE(busy);
}

// Opened with a view's filter and a text: the text becomes a new entry of the gallery's filter
// equal to the view's, whose new entry is selected.
TEST_F(ContentFilterDialogTest, ATextBecomesAnEntryOfTheEqualGalleryFilter) {
    // The view's filter is a copy of f4, not the gallery's object.
    CIStoredContentFilter copy(Gallery().getFilterAt(4).get()->Clone(), true);
    CIStoredContentFilter given = copy;
    Open(given, u"Warning");
    EXPECT_EQ(dialog->GalleryList()->GetSelectedLines(), std::vector<int64_t>{4});
    CIStoredContentFilter f4 = Gallery().getFilterAt(4);
    ASSERT_EQ(f4.getFilterSettingCount(), 2u);
    EXPECT_EQ(std::u16string(f4.getFilterSettingAt(1).getStartMatch().getExpression()), u"Warning");
    EXPECT_EQ(dialog->EntryList()->GetSelectedLines(), std::vector<int64_t>{1});
    EXPECT_EQ(copy.getFilterSettingCount(), 1u) << "the view's copy is not touched";
    Press(plat::IDOK);
    EXPECT_EQ(dialog->ResultFilter().get(), f4.get());
    EXPECT_EQ(Gallery().getFilterAt(0).get(), f4.get());
}

// Two selected gallery lines show no entries, and OK then returns no filter and moves nothing.
TEST_F(ContentFilterDialogTest, SeveralSelectedFiltersShowNoEntries) {
    CIStoredContentFilter given = Gallery().getFilterAt(0);
    Open(given, u"");
    SelectGallery({2, 3});
    EXPECT_EQ(dialog->EntryList()->Count(), 0u);
    Press(plat::IDOK);
    EXPECT_FALSE(dialog->ResultFilter().get());
    EXPECT_EQ(Names(), u"f0,f1,f2,f3,f4,f5,f6,f7");
}

// Resizing keeps the gallery at 30 % of the width, the lists on the bars and the buttons on the
// bottom line.
TEST_F(ContentFilterDialogTest, ResizeKeepsTheProportions) {
    CIStoredContentFilter none;
    Open(none, u"");
    for (const int32_t width : {900, 1200}) {
        SCOPED_TRACE(width);
        plat::SetWindowPos(dialog->GetHwnd(), {}, 0, 0, width, 600, plat::SWP_NOMOVE | plat::SWP_NOZORDER);
        plat::test::Drain();
        const plat::Rect client = plat::GetClientRect(dialog->GetHwnd());
        const auto rect = [&](int32_t id) {
            const plat::Rect r = plat::GetWindowRect(plat::GetDlgItem(dialog->GetHwnd(), id));
            const plat::Point topLeft = plat::ScreenToClient(dialog->GetHwnd(), r.TopLeft());
            return plat::Rect::FromSize(topLeft.x, topLeft.y, r.Width(), r.Height());
        };
        const plat::Rect gallery = rect(CNewFilterDialog::kGalleryList);
        const plat::Rect entries = rect(CNewFilterDialog::kEntryList);
        const plat::Rect ok = rect(plat::IDOK);
        const plat::Rect cancel = rect(plat::IDCANCEL);
        const plat::Rect bar = rect(CNewFilterDialog::kGalleryBar);
        EXPECT_EQ(gallery.right, client.Width() * 300 / 1000);
        EXPECT_EQ(entries.right, client.right - 8);
        EXPECT_EQ(cancel.right, client.right - 8);
        EXPECT_EQ(ok.bottom, client.bottom - 12);
        EXPECT_EQ(gallery.bottom, bar.top);
        EXPECT_EQ(bar.left, gallery.left);
        EXPECT_EQ(bar.right, gallery.right);
    }
    Press(plat::IDCANCEL);
}

// The editing flag is given back on every way out, also when the window is destroyed otherwise,
// and a dialog that never took it leaves another's flag alone.
TEST_F(ContentFilterDialogTest, TheEditingFlagIsClearedOnEveryWayOut) {
    CIStoredContentFilter none;
    Open(none, u"");
    ASSERT_TRUE(busy);
    plat::DestroyWindow(dialog->GetHwnd());
    EXPECT_FALSE(busy);
    dialog.reset();

    Open(none, u"");
    ASSERT_TRUE(busy);
    dialog.reset();
    EXPECT_FALSE(busy);

    CNewFilterDialog other(none, u"", {&busy, Host(), false});
    busy = true;
    { CNewFilterDialog never(none, u"", {&busy, Host(), false}); }
    EXPECT_TRUE(busy) << "only the holder clears it";
    busy = false;
}

// A filter without a UID gets one when it is selected in the gallery.
TEST_F(ContentFilterDialogTest, ASelectedFilterGetsAUid) {
    CIStoredContentFilter none;
    Open(none, u"");
    EXPECT_TRUE(std::u16string(Gallery().getFilterAt(3).getUID()).empty());
    SelectGallery({3});
    EXPECT_TRUE(IsUid(Gallery().getFilterAt(3).getUID()));
    Press(plat::IDCANCEL);
}

}  // namespace
}  // namespace vuna::test
