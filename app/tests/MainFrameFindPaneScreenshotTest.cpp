#include <gtest/gtest.h>

#include "ScreenshotSupport.h"

#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
#include <QScreen>
#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>

#include "MainFrameSupport.h"
#include "engine/VirtualLineFile.h"
#include "find/CFindResultView.h"
#include "find/CGotoDialog.h"
#include "orvik/EventEx.h"
#include "platform/QtBridge.h"
#include "platform/windows/Window.h"
#include "views/CFileView.h"
#include "views/CLargeFileView.h"

namespace vuna::test {
namespace {

// A picture for people: the frame after a find, the "Find" pane in front with its marked matches
// and summary, a row clicked; then the go-to dialog over it. Saved as $VUNA_FIND_PANE_SCREENSHOT
// -find.png and -goto.png; skipped unless that variable names where to save, as under xvfb-run
// with QT_QPA_PLATFORM=xcb.
using MainFrameFindPaneScreenshotTest = MainFrameFixture;

TEST_F(MainFrameFindPaneScreenshotTest, FindPaneAfterAFindAndTheGotoDialogOverIt) {
    const char* prefix = std::getenv("VUNA_FIND_PANE_SCREENSHOT");
    if (!prefix || !*prefix) GTEST_SKIP() << "VUNA_FIND_PANE_SCREENSHOT names no file";
    Start();
    plat::MoveWindow(m_frame->GetHwnd(), 20, 20, 1000, 680, true);
    std::string text;
    for (int i = 0; i < 300; ++i) {
        text += "2026-12-31 10:" + std::to_string(10 + i / 60) + ":" + std::to_string(10 + i % 50) +
                (i % 9 == 4
                     ? " ERROR request " + std::to_string(i) + " failed with code E" + std::to_string(i % 7)
                     : " INFO request " + std::to_string(i) + " served") +
                "\n";
    }
    const std::string path = m_temp / "requests.log";
    WriteFile(path, text);
    CFileView* file = m_frame->OpenFile(Orvik::fromUtf8(path));
    ASSERT_NE(file, nullptr);
    CLargeFileView* view = file->GetLogView();
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (!view->AreLinePositionsValid() && std::chrono::steady_clock::now() < until) Pump(20);
    ::EventEx done(true, false);
    view->FindText(u"ERROR", eFindExpression_Text, true, false, false, &done, false);
    while (!(done.wait(0) && !view->GetLineFile()->IsFindRunning()) &&
           std::chrono::steady_clock::now() < until)
        Pump(20);
    CFindResultView& pane = m_frame->FindPane().Client();
    m_frame->BringPaneToFront(m_frame->FindPane().GetHwnd());
    // A click on a row moves the view to its line.
    TreeListEvent click(TreeListEventKind::LeftDown);
    click.line = 3;
    pane.HandleListEvent(click);
    EXPECT_EQ(view->GetFocusLine(), 4 + 9 * 3);
    m_frame->OnIdle();
    Pump(800);
    const QImage shown = Grab(m_frame->GetHwnd());
    ASSERT_FALSE(shown.isNull());
    EXPECT_TRUE(shown.save(QString::fromStdString(std::string(prefix) + "-find.png")));

    CGotoDialog dialog;
    ASSERT_TRUE(dialog.Create(m_frame->GetHwnd()));
    plat::ShowWindow(dialog.GetHwnd(), plat::SW_SHOW);
    plat::SetWindowText(dialog.m_edit, u"120");
    Pump(800);
    const plat::Rect frame = plat::GetWindowRect(m_frame->GetHwnd());
    const QImage both = QGuiApplication::primaryScreen()
                            ->grabWindow(0, frame.left, frame.top, frame.Width(), frame.Height())
                            .toImage();
    EXPECT_TRUE(both.save(QString::fromStdString(std::string(prefix) + "-goto.png")));
    plat::DestroyWindow(dialog.GetHwnd());
}

}  // namespace
}  // namespace vuna::test
