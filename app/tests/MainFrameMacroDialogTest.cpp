// "Macros..." from the frame: the macro dialog run by a script in place of the user over the
// active window, the focus given back afterwards and the macro chosen with "E&xecute" run.
#include <string>
#include <vector>

#include "MainFrameSupport.h"
#include "app/MacroRuntime.h"
#include "automation/MacroDialog.h"
#include "platform/core/Codes.h"
#include "platform/core/Messages.h"
#include "platform/windows/Focus.h"
#include "platform/windows/MessageQueue.h"
#include "platform/windows/Window.h"

namespace vuna {
namespace {

class MainFrameMacroDialogTest : public test::MainFrameFixture {
protected:
    void SetUp() override {
        MainFrameFixture::SetUp();
        MacroRuntime::SetRunner([this](const std::u16string& name) { ran.push_back(name); });
        CMainFrame::SetMacroDialogRunner([this](CMacroDialog& dialog, plat::Hwnd owner) {
            ++dialogs;
            owners.push_back(owner);
            EXPECT_TRUE(dialog.Create(owner));
            focusInDialog = plat::IsChild(dialog.GetHwnd(), plat::GetFocus());
            if (answer == CMacroDialog::kExecuteId) dialog.chosenName = u"Nightly";
            plat::SendMessage(dialog.GetHwnd(), plat::WM_COMMAND,
                              plat::WParam(answer == CMacroDialog::kExecuteId ? plat::IDOK : answer), 0);
            return answer;
        });
        Start();
    }
    void TearDown() override {
        CMainFrame::SetMacroDialogRunner({});
        MacroRuntime::SetRunner({});
        MainFrameFixture::TearDown();
    }
    void Command(uint32_t id) {
        plat::SendMessage(m_frame->GetHwnd(), plat::WM_COMMAND, id, 0);
        plat::test::Drain();
    }

    int dialogs = 0;
    intptr_t answer = plat::IDOK;
    bool focusInDialog = false;
    std::vector<plat::Hwnd> owners;
    std::vector<std::u16string> ran;
};

// OK and Cancel run nothing; "E&xecute" runs the chosen macro once the dialog is gone, and the
// window that had the focus has it again each time.
TEST_F(MainFrameMacroDialogTest, TheChosenMacroRunsAndTheFocusComesBack) {
    plat::SetFocus(m_frame->GetHwnd());
    plat::test::Drain();
    const plat::Hwnd focus = plat::GetFocus();
    ASSERT_TRUE(plat::IsWindow(focus));
    for (const intptr_t result :
         {intptr_t(plat::IDOK), intptr_t(plat::IDCANCEL), intptr_t(CMacroDialog::kExecuteId)}) {
        SCOPED_TRACE(result);
        answer = result;
        plat::SetFocus(focus);
        ran.clear();
        Command(32971);
        EXPECT_TRUE(focusInDialog);
        EXPECT_EQ(plat::GetFocus(), focus);
        EXPECT_EQ(ran, result == CMacroDialog::kExecuteId ? std::vector<std::u16string>{u"Nightly"}
                                                          : std::vector<std::u16string>{});
    }
    EXPECT_EQ(dialogs, 3);
    ASSERT_FALSE(owners.empty());
    EXPECT_TRUE(plat::IsWindow(owners.front()));
}

}  // namespace
}  // namespace vuna
