/*
 * Drives the drop-down arrows of the frame's tool bar and checks the menu each one offers and what
 * the chosen entry does. A click is a TBN_DROPDOWN notice sent to the frame; the popup it opens
 * goes to a chooser that records texts and check marks in `shown` and picks the entry whose text
 * equals `answer`. Tests set `answer` before the click and then look at `shown`, the views and the
 * gallery. `shown` grows by one for each popup, so an unchanged size means that no menu came up.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "MainFrameSupport.h"
#include "platform/controls/ToolBar.h"
#include "platform/core/BarConstants.h"
#include "platform/core/Keys.h"
#include "platform/core/MenuConstants.h"
#include "platform/core/Messages.h"
#include "platform/windows/Input.h"
#include "platform/windows/Menu.h"
#include "platform/windows/MenuPopup.h"
#include "views/CFileView.h"
#include "views/CLargeFileView.h"

namespace vuna::test {
namespace {

// The popups the frame showed, answered by the entry with the text the test scripted.
class MainFrameToolbarClickTest : public MainFrameFixture {
protected:
    // One popup: texts[i] and checks[i] belong to the same entry.
    struct Shown {
        std::vector<std::u16string> texts;
        std::vector<bool> checks;
    };
    void SetUp() override {
        MainFrameFixture::SetUp();
        // `answer` is read when a popup opens, so a test can change it between clicks without
        // setting a new chooser. If no entry has that text the result stays 0, which stands for a
        // dismissed menu.
        plat::SetMenuPopupChooser([this](plat::HMenu popup, plat::Point) -> uint32_t {
            Shown seen;
            uint32_t chosen = 0;
            for (int32_t i = 0; i < plat::GetMenuItemCount(popup); ++i) {
                const std::u16string text = plat::GetMenuString(popup, uint32_t(i), plat::MF_BYPOSITION);
                seen.texts.push_back(text);
                seen.checks.push_back(
                    (plat::GetMenuState(popup, uint32_t(i), plat::MF_BYPOSITION) & plat::MF_CHECKED) != 0);
                if (text == answer) chosen = plat::GetMenuItemID(popup, i);
            }
            shown.push_back(seen);
            return chosen;
        });
    }
    // The chooser captures this fixture and must be gone before it is destroyed. The key state is
    // reset too, since a test that stops early could leave Ctrl down for the next one.
    void TearDown() override {
        plat::SetMenuPopupChooser({});
        plat::ResetKeyState();
        MainFrameFixture::TearDown();
    }
    // The tool bar's arrow of the button, as the tool bar reports it.
    void ClickArrow(uint32_t command) {
        // The notice can live on the stack because SendMessage returns only after the frame has
        // handled it. iItem carries the button's command id, by which the frame tells the arrows
        // apart.
        plat::NmToolBar nm;
        nm.hdr = {m_frame->ToolBar().GetHwnd(), 0, plat::TBN_DROPDOWN};
        nm.iItem = int32_t(command);
        nm.rcButton = {0, 0, 40, 24};
        plat::SendMessage(m_frame->GetHwnd(), plat::WM_NOTIFY, 0, plat::LParam(&nm));
    }
    // Returns the full path, the same text the recent-files menu shows and `answer` is compared
    // with.
    std::u16string Open(const std::string& name) {
        const std::u16string path = Orvik::fromUtf8(WriteLog(name, 5));
        EXPECT_NE(m_frame->OpenFile(path), nullptr);
        return path;
    }
    CIAppConfig Config() { return config::GetAppConfigRoot(); }

    std::u16string answer;
    std::vector<Shown> shown;
};

TEST_F(MainFrameToolbarClickTest, OpensArrowOffersTheRecentFilesThatAreNotOpen) {
    Start();
    // The declarators are evaluated from left to right, so the files are opened in the order a, b,
    // c.
    const std::u16string a = Open("a.log"), b = Open("b.log"), c = Open("c.log");
    plat::test::Drain();
    ClickArrow(57601);
    EXPECT_TRUE(shown.empty()) << "every recent file is open: no menu";

    // Loops over a copy, because closing a view changes the frame's own list.
    for (CFileView* view : std::vector<CFileView*>(m_frame->Views()))
        if (view->GetLogView()->GetFilePath() != a) m_frame->CloseViewByWindow(view->GetHwnd(), true);
    plat::test::Drain();
    answer = b;
    ClickArrow(57601);
    ASSERT_EQ(shown.size(), 1u);
    // `a` is still open and therefore missing; of the two closed files, c comes before b.
    EXPECT_EQ(shown[0].texts, (std::vector<std::u16string>{c, b}));
    // Choosing b opened it beside a, and made it the active view.
    ASSERT_EQ(m_frame->Views().size(), 2u);
    EXPECT_EQ(m_frame->GetActiveView(true)->GetLogView()->GetFilePath(), b);
}

TEST_F(MainFrameToolbarClickTest, FilterArrowListsNamedGalleryEntriesAndAppliesTheChoice) {
    Start();
    CIGallery gallery = Config().getGallery();
    for (const char16_t* name : {u"Alpha", u"", u"Gamma"}) {
        CIStoredContentFilter filter = gallery.createFilter();
        filter.setName(name);
    }
    Open("first.log");
    Open("second.log");
    plat::test::Drain();
    CLargeFileView* active = m_frame->GetActiveView(true)->GetLogView();
    CLargeFileView* other = nullptr;
    for (CFileView* view : m_frame->Views())
        if (view->GetLogView() != active) other = view->GetLogView();
    ASSERT_NE(other, nullptr);

    // The cases run in order on the same frame and gallery, so the second starts from what the
    // first left. Alpha, unnamed, Gamma becomes Gamma, Alpha, unnamed once Gamma is chosen, which
    // is why the second menu lists Gamma before Alpha and has it checked.
    struct Case {
        const char* name;
        std::u16string choice;
        bool control;
        std::vector<std::u16string> texts;  // shown
        std::vector<bool> checks;           // of the shown entries, before the choice
        bool otherFiltered;
    };
    const Case cases[] = {
        // The unnamed entry is not listed, and does not shift the choice of the one after it.
        {"Gamma on the active view",
         u"Gamma",
         false,
         {u"<unfiltered>", u"Alpha", u"Gamma"},
         {false, false, false},
         false},
        // The last choice went first; the active view's filter is checked.
        {"Alpha with Ctrl on every view",
         u"Alpha",
         true,
         {u"<unfiltered>", u"Gamma", u"Alpha"},
         {false, true, false},
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        shown.clear();
        answer = c.choice;
        // Ctrl is down only while the arrow is clicked; the reset after it keeps the state from
        // reaching the next case.
        plat::SetKeyDown(plat::VK_CONTROL, c.control);
        plat::SetFocus(active->GetHwnd());
        ClickArrow(32825);
        plat::ResetKeyState();
        ASSERT_EQ(shown.size(), 1u);
        EXPECT_EQ(shown[0].texts, c.texts);
        EXPECT_EQ(shown[0].checks, c.checks);
        ASSERT_TRUE(active->GetContentFilter().get());
        EXPECT_EQ(std::u16string(active->GetContentFilter().getName()), c.choice);
        // Without Ctrl the choice stays with the active view; with Ctrl the other view gets a
        // filter as well.
        EXPECT_EQ(other->GetContentFilter().get() != nullptr, c.otherFiltered);
        EXPECT_EQ(std::u16string(gallery.getFilterAt(0).getName()), c.choice) << "the choice goes first";
    }
}

TEST_F(MainFrameToolbarClickTest, HighlightArrowOffersDisabledAndNothingWithoutAGallerySet) {
    Start();
    Open("one.log");
    plat::test::Drain();
    ClickArrow(32803);
    EXPECT_TRUE(shown.empty()) << "no highlight sets: no menu";

    CIGallery gallery = Config().getGallery();
    CIStoredHighlightFilter set = gallery.createHighlightFilter();
    set.setName(u"Errors");
    answer = u"Errors";
    // The set was added while the frame was running, and the same arrow that showed nothing before
    // now offers it.
    ClickArrow(32803);
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].texts, (std::vector<std::u16string>{u"<disabled>", u"Errors"}));
    CLargeFileView* view = m_frame->GetActiveView(true)->GetLogView();
    ASSERT_TRUE(view->GetHighlightFilter().get());
    EXPECT_EQ(std::u16string(view->GetHighlightFilter().getName()), u"Errors");

    answer = u"<disabled>";
    ClickArrow(32803);
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown[1].checks, (std::vector<bool>{false, true})) << "the view's set is checked";
    // Disabled may mean no filter object, one without a name or one with an empty name; the check
    // accepts all three.
    EXPECT_FALSE(view->GetHighlightFilter().get() && view->GetHighlightFilter().getName() &&
                 *view->GetHighlightFilter().getName());
}

TEST_F(MainFrameToolbarClickTest, APlainClickOnFavoritePresetsOpensItsListAndNothingElseAsksTheMacroEngine) {
    CIFavoriteSetCollection collection(Config().get()->AddNewFavoriteSetCollection(), false);
    CIFavoriteSet set = collection.createFavoriteSet();
    set.setName(u"Morning & night");
    set.setShowInMenu(true);
    Start();
    // Matches no entry, so the menu is dismissed and no preset runs.
    answer = u"none of them";
    plat::SendMessage(m_frame->GetHwnd(), plat::WM_COMMAND, 33211, 0);
    ASSERT_EQ(shown.size(), 1u);
    // In menu text a single ampersand marks the access key, so the one in the name is doubled to
    // be shown as itself.
    EXPECT_EQ(shown[0].texts, std::vector<std::u16string>{u"Morning && night"});
    // The macro list needs the macro engine: its arrow shows nothing.
    ClickArrow(32986);
    // `shown` was not cleared, so the one entry is still the presets menu from above.
    EXPECT_EQ(shown.size(), 1u);
}

}  // namespace
}  // namespace vuna::test
