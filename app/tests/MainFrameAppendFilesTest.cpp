// Edit > Append more file(s)... from the frame: the view asks, the append files dialog answers
// with the files in list order.
#include <string>
#include <vector>

#include "MainFrameSupport.h"
#include "dialogs/CAppendFilesDialog.h"
#include "platform/controls/FileDialog.h"
#include "platform/core/Codes.h"
#include "platform/core/Messages.h"
#include "platform/windows/MessageQueue.h"
#include "platform/windows/Window.h"
#include "toolkit/AppearanceManager.h"
#include "views/CFileView.h"
#include "views/CLargeFileView.h"

namespace vuna {
namespace {

constexpr uint32_t kAppendCommand = 32888;

class MainFrameAppendFilesTest : public test::MainFrameTempFolderFixture {
protected:
    // Both hooks are static and hold lambdas that refer to locals of the test, so they must be
    // cleared before another test can reach them.
    void TearDown() override {
        CMainFrame::SetAppendFilesDialogRunner({});
        plat::FileDialog::SetTestHook({});
        MainFrameTempFolderFixture::TearDown();
    }
};

TEST_F(MainFrameAppendFilesTest, TheDialogListsTheViewsFileAndTheChosenOne) {
    const std::string first = WriteLog("a.log", 20);
    const std::string second = WriteLog("b.log", 30);
    Start({Orvik::fromUtf8(first)});
    // Returning true with the files filled in answers the file dialog without showing it.
    plat::FileDialog::SetTestHook([&](const plat::FileDialogRequest&, plat::FileDialogAnswer& answer) {
        answer.files = {Orvik::fromUtf8(second)};
        return true;
    });
    std::vector<std::u16string> listed;
    std::u16string caption;
    // Runs inside the frame's command handling in place of a modal loop; -1 reports that the
    // dialog could not be created.
    CMainFrame::SetAppendFilesDialogRunner([&](CAppendFilesDialog& dialog, plat::Hwnd owner) {
        if (!dialog.Create(owner)) return intptr_t(-1);
        caption = plat::GetWindowText(dialog.GetHwnd());
        // The posted Add runs the file dialog and the preparation.
        PumpUntil([&] { return dialog.List() && dialog.List()->Count() == 2; });
        plat::SendMessage(dialog.GetHwnd(), plat::WM_COMMAND, plat::IDOK, 0);
        listed = dialog.Result();
        return intptr_t(dialog.EndCode());
    });
    // SendMessage returns only after the runner has finished, so caption and listed are filled
    // when the checks below read them.
    plat::SendMessage(m_frame->GetHwnd(), plat::WM_COMMAND, kAppendCommand, 0);
    EXPECT_EQ(caption, u"Append files");
    ASSERT_EQ(listed.size(), 2u);
    EXPECT_EQ(listed[0], Orvik::fromUtf8(first));
    EXPECT_EQ(listed[1], Orvik::fromUtf8(second));
    // The fallback passed in is an empty rectangle, so a non-empty one proves that the dialog
    // stored its placement.
    EXPECT_FALSE(
        AppearanceManager::GetInstance()
            .GetStoredWindowRect(CAppendFilesDialog::kPlacementName, m_frame->GetHwnd(), plat::Rect())
            .IsEmpty());
}

}  // namespace
}  // namespace vuna
