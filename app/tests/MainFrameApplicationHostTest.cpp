#include <string>
#include <vector>

#include "MainFrameSupport.h"
#include "app/frame/MainFrameApplicationHost.h"
#include "automation/ApplicationImpl.h"
#include "automation/AutomationException.h"
#include "dialogs/CUserInputDialog.h"
#include "platform/core/Codes.h"
#include "platform/core/Messages.h"
#include "platform/windows/Dialog.h"
#include "platform/windows/Focus.h"
#include "views/CLogView.h"

namespace vuna {
namespace {

// The Application object over a real frame; Views are not made here, the factory records what
// it was asked for.
class MainFrameApplicationHostTest : public test::MainFrameFixture {
protected:
    std::vector<CFileView*> made;
};

TEST_F(MainFrameApplicationHostTest, OpensFindsAndArrangesTheFramesViews) {
    Start();
    MainFrameApplicationHost frameHost(*m_frame, [this](CFileView* view) {
        made.push_back(view);
        return nullptr;
    });
    vna::ApplicationImpl app(frameHost);
    const std::string first = WriteLog("first.log", 20);
    const std::string second = WriteLog("second.log", 20);
    app.Open(Orvik::fromUtf8(first).c_str(), false, true, true);
    app.Open(Orvik::fromUtf8(second).c_str(), false, true, true);
    ASSERT_EQ(app.getViewCount(), 2);
    ASSERT_EQ(made.size(), 2u);
    EXPECT_TRUE(app.IsOpen(Orvik::fromUtf8(first).c_str()));
    // A second open of an open path hands out that view and opens nothing.
    app.Open(Orvik::fromUtf8(first).c_str(), false, true, true);
    EXPECT_EQ(app.getViewCount(), 2);
    EXPECT_EQ(made.back(), made.front());
    app.GetView(1);
    EXPECT_EQ(made.back(), m_frame->Views()[1]);
    try {
        app.GetView(2);
        ADD_FAILURE() << "GetView(2) raised nothing";
    } catch (vna::AutomationException* thrown) {
        EXPECT_EQ(vna::TakeException(thrown)->Message(), u"Invalid index for view access!");
    }
    // Arranging runs the frame's own command and keeps the views.
    app.ArrangeWindows(0);
    plat::test::Drain();
    EXPECT_EQ(app.getViewCount(), 2);
    app.WriteMessage(u"one\r\ntwo", 0, nullptr);
    ASSERT_GE(m_frame->MacroPane().Lines().size(), 2u);
    std::u16string output = app.getMacroOutput();
    EXPECT_NE(output.find(u"one\r\ntwo\r\n"), std::u16string::npos);
    app.CloseAll();
    plat::test::Drain();
    EXPECT_EQ(app.getViewCount(), 0);
}

// A macro's question as a user answers it: the box's text on OK, nothing on Cancel, and the focus
// back where it was.
TEST_F(MainFrameApplicationHostTest, QueryUserInputGivesTheTypedTextOnOkOnly) {
    Start();
    MainFrameApplicationHost frameHost(*m_frame, [](CFileView*) { return nullptr; });
    vna::ApplicationImpl app(frameHost);
    struct Seen {
        std::u16string caption, box;
        plat::Hwnd owner;
    } seen;
    int32_t button = plat::IDOK;
    CMainFrame::SetToolDialogRunner([&](CToolDialog& dialog, plat::Hwnd owner) {
        EXPECT_TRUE(dialog.Create(owner));
        seen = {plat::GetWindowText(dialog.GetHwnd()),
                plat::GetDlgItemText(dialog.GetHwnd(), CUserInputDialog::kInputId), owner};
        plat::SetDlgItemText(dialog.GetHwnd(), CUserInputDialog::kInputId, u"typed");
        plat::SendMessage(dialog.GetHwnd(), plat::WM_COMMAND, plat::WParam(button), 0);
        return intptr_t(button);
    });
    const plat::Hwnd focus = plat::GetFocus();
    EXPECT_EQ(app.queryUserInput(u"Which host?", u"alpha"), u"typed");
    EXPECT_EQ(seen.caption, u"Which host?");
    EXPECT_EQ(seen.box, u"alpha");
    EXPECT_EQ(seen.owner, m_frame->GetHwnd());
    EXPECT_EQ(plat::GetFocus(), focus);

    button = plat::IDCANCEL;
    EXPECT_EQ(app.queryUserInput(nullptr, nullptr), u"") << "Cancel gives nothing, whatever the box held";
    EXPECT_EQ(seen.caption, u"Please enter input (macro query):");
    EXPECT_EQ(seen.box, u"");
    CMainFrame::SetToolDialogRunner({});
}

}  // namespace
}  // namespace vuna
