#include <string>
#include <vector>

#include "MainFrameSupport.h"
#include "config/AppConfigRoot.h"
#include "dialogs/CNewAliasDialog.h"
#include "platform/core/Codes.h"
#include "platform/core/Messages.h"
#include "platform/windows/MessageQueue.h"
#include "platform/windows/Window.h"
#include "views/CFileView.h"
#include "views/CLargeFileView.h"

namespace vuna::test {
namespace {

// View > Aliases... over the active view and without one: the dialog opens with the view's set and
// the text the command came with; the set chosen with OK becomes the view's.
class MainFrameAliasesTest : public MainFrameFixture {
protected:
    void SetUp() override {
        MainFrameFixture::SetUp();
        CMainFrame::SetAliasDialogRunner([this](CNewAliasDialog& dialog, plat::Hwnd owner) -> intptr_t {
            if (!dialog.Create(owner)) return -1;
            plat::test::Drain();
            opened.push_back(dialog.m_aliases.get() ? dialog.m_aliases.getName() : u"<none>");
            plat::SendMessage(dialog.GetHwnd(), plat::WM_COMMAND, plat::MakeWParam(button, 0), 0);
            const intptr_t result = dialog.Result();
            if (dialog.IsWindow()) plat::DestroyWindow(dialog.GetHwnd());
            return result;
        });
    }
    void TearDown() override {
        CMainFrame::SetAliasDialogRunner({});
        MainFrameFixture::TearDown();
    }
    std::vector<std::u16string> opened;
    int32_t button = plat::IDOK;
};

TEST_F(MainFrameAliasesTest, TheChosenSetBecomesTheViewsAndCancelKeepsIt) {
    CIGallery gallery = config::GetAppConfigRoot().getGallery();
    for (const char16_t* name : {u"first", u"second"}) gallery.createStoredAlias().setName(name);
    Start({Orvik::fromUtf8(WriteLog("a.log", 10))});
    CLargeFileView* view = m_frame->Views().at(0)->GetLogView();
    ASSERT_FALSE(view->GetAliasSet().get());

    // Without a set of its own the dialog starts on the first; OK gives it to the view.
    plat::SendMessage(m_frame->GetHwnd(), plat::WM_COMMAND, 32953, 0);
    plat::test::Drain();
    ASSERT_EQ(opened, (std::vector<std::u16string>{u"first"}));
    ASSERT_TRUE(view->GetAliasSet().get());
    EXPECT_EQ(std::u16string(view->GetAliasSet().getName()), u"first");

    // Cancel changes nothing of the view.
    view->SetAliasSet(gallery.getStoredAliasAt(1));
    button = plat::IDCANCEL;
    plat::SendMessage(m_frame->GetHwnd(), plat::WM_COMMAND, 32953, 0);
    plat::test::Drain();
    ASSERT_EQ(opened.size(), 2u);
    EXPECT_EQ(opened[1], u"second") << "the dialog starts on the view's own set";
    EXPECT_EQ(std::u16string(view->GetAliasSet().getName()), u"second");
}

TEST_F(MainFrameAliasesTest, WithoutAViewTheDialogEditsTheGallery) {
    config::GetAppConfigRoot().getGallery().createStoredAlias().setName(u"only");
    Start();
    button = plat::IDCANCEL;
    plat::SendMessage(m_frame->GetHwnd(), plat::WM_COMMAND, 32953, 0);
    plat::test::Drain();
    EXPECT_EQ(opened, (std::vector<std::u16string>{u"only"}));
}

}  // namespace
}  // namespace vuna::test
