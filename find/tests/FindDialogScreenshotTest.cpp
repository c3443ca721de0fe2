/*
 * Drives the real find dialog into a state worth looking at and saves a picture of the screen area
 * it covers. The test stores a three-expression entry, opens the dialog on it, types an unfinished
 * regular expression into the list's editor and waits for the error tip before it grabs the
 * screen. It needs a display that can be captured, so it runs on request through an environment
 * variable.
 */
#include <QApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QPixmap>
#include <QScreen>
#include <QWidget>

#include <cstdlib>
#include <memory>
#include <string>

#include "FindTestSupport.h"
#include "find/CFindDialog.h"
#include "find/CFindList.h"
#include "platform/QtBridge.h"
#include "platform/core/Styles.h"
#include "platform/windows/Focus.h"
#include "platform/windows/Dialog.h"
#include "platform/windows/Window.h"
#include "toolkit/FileOrFolderSuggest.h"

namespace vuna::test {
namespace {

// Serves both Qt's events and the platform layer's message queue for the given time, so that
// timers, painting and posted messages get their turn.
void Pump(int ms) {
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < ms) {
        QApplication::processEvents();
        plat::test::Drain();
    }
}

// A picture for people: the dialog with its multi-find list of three expressions, the regular
// expression being typed with its error tip, saved as $VUNA_FIND_SCREENSHOT. Skipped unless that
// variable names where to save, as under xvfb-run with QT_QPA_PLATFORM=xcb.
class FindDialogScreenshotTest : public FindWindowTest {};

TEST_F(FindDialogScreenshotTest, MultiFindListWithARegexAndItsErrorTip) {
    const char* path = std::getenv("VUNA_FIND_SCREENSHOT");
    // An empty variable counts as unset.
    if (!path || !*path) GTEST_SKIP() << "VUNA_FIND_SCREENSHOT names no file";
    AppearanceManager::GetInstance().Initialize(nullptr, 96);

    CIRecentSettings recent = Recent();
    CIMultiFindSetting entry(recent.get()->AddNewMultiFindSetting(), false);
    entry.setMatchAll(true);
    struct Expression {
        const char16_t* text;
        int32_t type;
        // Limits of -1 mean none; times are in microseconds, so 1'500'000 is 1.5 seconds.
        int64_t maxLines;
        int64_t maxTime;
    };
    const Expression expressions[] = {
        {u"connection refused", 0, -1, -1},
        {u"retry #\\d+", 1, 20, 1'500'000},
        {u"*timeout*", 2, -1, 61'000'000},
    };
    for (const Expression& e : expressions) {
        CIFindSetting f(entry.get()->AddNewFindSetting(), false);
        f.setExpression(e.text);
        f.setType(e.type);
        f.setMaxLineDifference(e.maxLines);
        f.setMaxTimeDifference(e.maxTime);
        f.setMatchCase(e.type == 1);
        f.setWholeWords(e.type == 0);
    }
    // Folder and file types are stored in one text with "||" between them.
    recent.addFindInFilesLocation(u"/var/log||*.log", true);
    recent.setLastFindMode(eFindScope_Folder);

    plat::SetWindowPos(Host(), {}, 0, 0, 1000, 700, plat::SWP_NOZORDER);
    CFindDialog dialog(u"", eFindScope_Folder,
                       eFindScope_CurrentFile | eFindScope_Folder | eFindScope_OpenFiles);
    ASSERT_TRUE(dialog.Create(Host()));
    plat::SetWindowPos(dialog.GetHwnd(), {}, 40, 40, 900, 520, plat::SWP_NOZORDER);
    plat::ShowWindow(dialog.GetHwnd(), plat::SW_SHOW);
    Pump(300);

    // The user edits the regular expression and leaves a group open.
    CFindList& list = dialog.GetList();
    list.SelectLine(1, 0, false, false);
    list.EditCell(1, 0, u"retry #\\d+", false);
    QLineEdit* edit = WidgetIn<QLineEdit>(plat::GetFocus());
    ASSERT_NE(edit, nullptr);
    // Moves the cursor to the end without selecting, so that the typed text is added to the
    // expression instead of replacing it.
    edit->end(false);
    TypeText(edit, u" (");
    Pump(500);
    // Without the tip the picture would miss its subject, so the test stops here.
    ASSERT_TRUE(TipShown());

    QWidget* widget = plat::WidgetOf(dialog.GetHwnd());
    ASSERT_TRUE(widget);
    const QRect frame = widget->frameGeometry();
    // Window 0 means the screen itself, which brings in the tip as a window of its own. Ten more
    // rows take in a strip below the frame.
    QPixmap shot = widget->screen()->grabWindow(0, frame.x(), frame.y(), frame.width(), frame.height() + 10);
    ASSERT_FALSE(shot.isNull());
    const QImage image = shot.toImage();
    // A grab that failed quietly tends to be one flat colour; this catches a grey, black or white
    // one.
    EXPECT_FALSE(image.allGray());
    EXPECT_TRUE(image.save(QString::fromUtf8(path)));
    // Escape closes the cell editor before its dialog is destroyed.
    PressKey(edit, Qt::Key_Escape);
    plat::DestroyWindow(dialog.GetHwnd());
}

}  // namespace
}  // namespace vuna::test
