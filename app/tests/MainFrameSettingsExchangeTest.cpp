// Settings > Export... and Import... from the frame: the dialog in its mode over the program's
// configuration, and after a confirmed import the update of every view.
#include <filesystem>
#include <string>
#include <vector>

#include "MainFrameSupport.h"
#include "dialogs/CExportImportDialog.h"
#include "dialogs/CImportExportList.h"
#include "platform/controls/FileDialog.h"
#include "platform/core/Codes.h"
#include "platform/core/Messages.h"
#include "platform/windows/MessageQueue.h"
#include "platform/windows/Window.h"

namespace vuna {
namespace {

constexpr uint32_t kExportCommand = 33165;
constexpr uint32_t kImportCommand = 33164;
constexpr uint32_t kTimerUpdateAllViews = 4;

class MainFrameSettingsExchangeTest : public test::MainFrameTempFolderFixture {
protected:
    void SetUp() override {
        MainFrameTempFolderFixture::SetUp();
        // A file to export to that does not exist yet: the file dialog is asked for it.
        plat::FileDialog::SetTestHook([this](const plat::FileDialogRequest&, plat::FileDialogAnswer& answer) {
            answer.files = {Orvik::fromUtf8(m_temp / "out.cfg")};
            return true;
        });
    }
    void TearDown() override {
        plat::FileDialog::SetTestHook({});
        CMainFrame::SetExportImportDialogRunner({});
        MainFrameTempFolderFixture::TearDown();
    }
    // The user ticks every group and answers with the button.
    void Answer(int32_t button) {
        CMainFrame::SetExportImportDialogRunner(
            [this, button](CExportImportDialog& dialog, plat::Hwnd owner) {
                modes.push_back(dialog.ImportMode());
                if (!dialog.Create(owner)) return intptr_t(-1);
                captions.push_back(plat::GetWindowText(dialog.GetHwnd()));
                CImportExportList& list = *dialog.List();
                for (const auto& group : list.Groups()) {
                    if (group->line < 0 || group->IsIdentical()) continue;
                    list.ClearSelection(false);
                    list.SelectLine(group->line, 0, false, false);
                    list.ToggleCheck(group->line);
                }
                plat::SendMessage(dialog.GetHwnd(), plat::WM_COMMAND, plat::WParam(button), 0);
                return intptr_t(dialog.Result());
            });
    }
    void Command(uint32_t id) { plat::SendMessage(m_frame->GetHwnd(), plat::WM_COMMAND, id, 0); }

    std::vector<bool> modes;
    std::vector<std::u16string> captions;
};

TEST_F(MainFrameSettingsExchangeTest, CommandsOpenTheDialogInTheirModeAndImportUpdatesTheViews) {
    const std::string log = WriteLog("a.log", 20);
    Start({Orvik::fromUtf8(log)});
    ASSERT_TRUE(PumpUntil([&] { return m_frame->FrameTimerPeriod(kTimerUpdateAllViews) < 0; }));
    CIAppConfig program = m_frame->AppConfig();
    const std::string file = m_temp / "settings.cfg";
    test::WriteFile(file,
                    "<Root Type=\"6\"><Gallery Type=\"38\"><Filter Type=\"37\" Name=\"imported\"/></Gallery>"
                    "<DateTimePattern>[hh:mm:ss]</DateTimePattern></Root>");
    program.getRecentSettings().setRecentImportPath(Orvik::fromUtf8(file).c_str());
    program.getRecentSettings().setRecentExportPath(Orvik::fromUtf8(m_temp / "out.cfg").c_str());
    const uint64_t filters = program.getGallery().getFilterCount();

    // Export, cancelled: nothing written, nothing updated.
    Answer(plat::IDCANCEL);
    Command(kExportCommand);
    EXPECT_EQ(modes, std::vector<bool>{false});
    EXPECT_EQ(captions, std::vector<std::u16string>{u"Export settings"});
    EXPECT_FALSE(std::filesystem::exists(m_temp / "out.cfg"));
    EXPECT_LT(m_frame->FrameTimerPeriod(kTimerUpdateAllViews), 0);

    // Import, cancelled: the same.
    Command(kImportCommand);
    EXPECT_EQ(program.getGallery().getFilterCount(), filters);
    EXPECT_LT(m_frame->FrameTimerPeriod(kTimerUpdateAllViews), 0);

    // Import confirmed: the program takes the file's settings and every view is updated.
    Answer(plat::IDOK);
    Command(kImportCommand);
    EXPECT_EQ(modes, (std::vector<bool>{false, true, true}));
    EXPECT_EQ(captions.back(), u"Import settings");
    EXPECT_EQ(program.getGallery().getFilterCount(), filters + 1);
    EXPECT_EQ(m_frame->LastUpdateKind(), -1) << "all settings";
    EXPECT_GE(m_frame->FrameTimerPeriod(kTimerUpdateAllViews), 0);
    EXPECT_TRUE(PumpUntil([&] { return m_frame->FrameTimerPeriod(kTimerUpdateAllViews) < 0; }));

    // Export confirmed writes the file.
    Answer(plat::IDOK);
    Command(kExportCommand);
    EXPECT_TRUE(std::filesystem::exists(m_temp / "out.cfg"));
    EXPECT_LT(m_frame->FrameTimerPeriod(kTimerUpdateAllViews), 0);
}

}  // namespace
}  // namespace vuna
