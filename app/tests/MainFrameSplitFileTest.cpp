// Edit > Split file... from the frame: the dialog over the active view, the split recorded once
// per folder and file, a double-clicked part opened.
#include <filesystem>
#include <string>

#include "MainFrameSupport.h"
#include "config/ConfigWrappers.h"
#include "dialogs/CFileList.h"
#include "dialogs/CSplitFilesDialog.h"
#include "platform/core/Codes.h"
#include "platform/core/Messages.h"
#include "platform/windows/MessageQueue.h"
#include "platform/windows/Window.h"
#include "views/CFileView.h"
#include "views/CLargeFileView.h"

namespace vuna {
namespace {

constexpr uint32_t kSplitCommand = 33079;
constexpr int64_t kMiB = int64_t(1) << 20;

class MainFrameSplitFileTest : public test::MainFrameTempFolderFixture {
protected:
    void TearDown() override {
        // The runner is static and captures this fixture, so it must be cleared before the fixture
        // is destroyed.
        CMainFrame::SetSplitFilesDialogRunner({});
        MainFrameTempFolderFixture::TearDown();
    }
    // The user presses the button, or double-clicks the row when row >= 0.
    void Answer(int32_t button, int64_t row = -1) {
        // Stands in for the modal run: it creates the dialog, sends one message and returns the
        // result. A row of 0 or more takes precedence, and the button is then not pressed.
        CMainFrame::SetSplitFilesDialogRunner(
            [this, button, row](CSplitFilesDialog& dialog, plat::Hwnd owner) {
                // Replaces the dialog's file manager callback, so that a test run opens no outside
                // window.
                dialog.showInFileManager = [](const std::u16string&) {};
                if (!dialog.Create(owner)) return intptr_t(-1);
                // Counted only after the dialog was created, so a failed creation shows up as a
                // missing run.
                ++runs;
                if (row >= 0)
                    plat::SendMessage(dialog.GetHwnd(), FileListDoubleClickMessageId(), plat::WParam(row), 0);
                else
                    plat::SendMessage(dialog.GetHwnd(), plat::WM_COMMAND, plat::WParam(button), 0);
                // As after a modal run, the frame reads the dialog once its window is gone.
                if (dialog.IsWindow()) plat::DestroyWindow(dialog.GetHwnd());
                // The result is read from the dialog object, which outlives its window.
                return intptr_t(dialog.Result());
            });
    }
    void Command(uint32_t id) { plat::SendMessage(m_frame->GetHwnd(), plat::WM_COMMAND, id, 0); }
    // 100-byte lines up to the size.
    std::string WriteBig(const std::string& name, int64_t size) {
        std::string text;
        // Each line is 99 characters plus a newline, and a line that would pass the size is left
        // out. For 2621440 bytes this gives 26214 lines, or 2621400 bytes; for 50000 it gives
        // exactly 500 lines.
        for (int64_t n = 0; int64_t(text.size()) + 100 <= size; ++n) {
            std::string line = "line " + std::to_string(n);
            line.resize(99, '.');
            text += line + "\n";
        }
        const std::string path = m_temp / name;
        test::WriteFile(path, text);
        return path;
    }
    int runs = 0;
};

// With a split size of 1 the file of about 2.5 MiB gives two full parts and a remainder, hence
// big_0 to big_2 and a recorded count of 3.
TEST_F(MainFrameSplitFileTest, SplitRecordsOneEntryPerFolderAndFile) {
    const std::string log = WriteBig("big.log", 2 * kMiB + kMiB / 2);
    Start({Orvik::fromUtf8(log)});
    // This handle is taken before the commands and read after them; it sees the entries that the
    // frame records in its configuration.
    CIRecentSettings recent = m_frame->AppConfig().getRecentSettings();
    recent.setRecentSplitMode(CFileList::kBySize);
    recent.setRecentSplitSize(1);
    recent.setSpliTarget(1);
    Answer(CSplitFilesDialog::kSplitId);
    Command(kSplitCommand);
    EXPECT_EQ(runs, 1);
    for (int i = 0; i < 3; ++i)
        EXPECT_TRUE(std::filesystem::exists(m_temp / ("big_" + std::to_string(i) + ".log")));
    ASSERT_EQ(recent.get()->GetSplitInfoCount(), 1u);
    const CISplitInfo first(recent.get()->GetSplitInfoAt(0), false);
    EXPECT_EQ(first.getCount(), 3);
    EXPECT_EQ(std::u16string(first.getName()), u"big.log");
    EXPECT_EQ(std::u16string(first.getPath()), Orvik::fromUtf8(m_temp.Path()));
    // The same folder and file again: still one entry.
    Command(kSplitCommand);
    EXPECT_EQ(runs, 2);
    EXPECT_EQ(recent.get()->GetSplitInfoCount(), 1u);
    // Cancel records nothing.
    Answer(plat::IDCANCEL);
    // Repeating the same folder and file would also leave the count at 1, so the stored target
    // directory is changed before the cancelled run.
    recent.getDirectories().setSplitTargetDir(u"/elsewhere");
    Command(kSplitCommand);
    EXPECT_EQ(recent.get()->GetSplitInfoCount(), 1u);
}

// Parts are numbered from 0, so row 2 of the three parts is a_2.log.
TEST_F(MainFrameSplitFileTest, DoubleClickedPartIsOpened) {
    const std::string log = WriteBig("a.log", 50000);
    Start({Orvik::fromUtf8(log)});
    CIRecentSettings recent = m_frame->AppConfig().getRecentSettings();
    recent.setRecentSplitMode(CFileList::kByCount);
    recent.setRecentSplitCount(3);
    recent.setSpliTarget(1);
    Answer(CSplitFilesDialog::kSplitId, 2);
    // Taken after the log itself was opened, so the difference counts only what the double-click
    // adds.
    const size_t before = m_frame->Views().size();
    Command(kSplitCommand);
    ASSERT_EQ(m_frame->Views().size(), before + 1);
    // The opened part must also have become the active view; a view added in the background would
    // fail the path check below.
    const CFileView* active = m_frame->GetActiveView(true);
    ASSERT_NE(active, nullptr);
    EXPECT_EQ(Orvik::toUtf8(active->GetLogView()->GetFilePath()), (m_temp / "a_2.log"));
}

}  // namespace
}  // namespace vuna
