#include <gtest/gtest.h>

#include "ScreenshotSupport.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QPixmap>
#include <QScreen>
#include <QWidget>
#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>

#include "MainFrameSupport.h"
#include "platform/QtBridge.h"
#include "views/CFileView.h"
#include "views/CLargeFileView.h"

namespace vuna::test {
namespace {

// Pictures for people: the line content pane showing a JSON line laid out, and the line popup
// over a view, saved as $VUNA_LINE_PREVIEW_SCREENSHOT-pane.png and -popup.png. Skipped unless that
// variable names where to save, as under xvfb-run with QT_QPA_PLATFORM=xcb.
using LinePreviewScreenshotTest = MainFrameFixture;

// The screen under the frame, so that popups over it show too.
QImage GrabArea(plat::Hwnd hwnd) {
    QWidget* widget = plat::WidgetOf(hwnd);
    if (!widget) return {};
    const QRect frame = widget->frameGeometry();
    return widget->screen()->grabWindow(0, frame.x(), frame.y(), frame.width(), frame.height()).toImage();
}

TEST_F(LinePreviewScreenshotTest, JsonLineInThePaneAndThePopupOverAView) {
    const char* prefix = std::getenv("VUNA_LINE_PREVIEW_SCREENSHOT");
    if (!prefix || !*prefix) GTEST_SKIP() << "VUNA_LINE_PREVIEW_SCREENSHOT names no file";
    const std::string path = m_temp / "service.log";
    std::string text;
    for (int i = 0; i < 40; ++i)
        text += "2026-12-31 10:00:" + std::string(i < 10 ? "0" : "") + std::to_string(i) +
                " INFO {\"request\":" + std::to_string(1000 + i) +
                ",\"user\":\"anna\",\"roles\":[\"reader\",\"writer\"],\"ok\":true}\n";
    WriteFile(path, text);
    Start({Orvik::fromUtf8(path)});
    plat::MoveWindow(m_frame->GetHwnd(), 20, 20, 1000, 640, true);
    ASSERT_EQ(m_frame->Views().size(), 1u);
    CFileView* view = m_frame->Views().front();
    for (int i = 0; i < 400 && view->GetLogView()->GetLineCount() < 40; ++i) {
        Pump(5);
    }

    // The pane docked as the lower frame's tab, laid out as JSON.
    config::GetAppConfigRoot().getLinePreview().setPopupType(1);
    const plat::Hwnd pane = m_frame->CreateLineContentPane(m_frame->PaneDockFrame().GetHwnd());
    ASSERT_TRUE(pane);
    CMainFrame::AddTab(m_frame->PaneDockFrame(), pane, u"Line content", -1, 0, false);
    m_frame->PaneDockFrame().UpdateLayout(true);
    view->GetLogView()->SetCurrentLine(3, true, false, false);
    m_frame->OnIdle();
    Pump(300);
    m_frame->UpdateLineContentPane(view);
    Pump(500);
    const QImage shownPane = GrabArea(m_frame->GetHwnd());
    ASSERT_FALSE(shownPane.isNull());
    EXPECT_TRUE(shownPane.save(QString::fromStdString(std::string(prefix) + "-pane.png")));

    // The popup below the fifth row of the view, as the hover shows it.
    ASSERT_TRUE(m_frame->CreateLinePopup());
    CILinePreview(view->GetLogView()->GetRecentFile().get()->GetLinePreview(), false).setPopupType(1);
    CLargeFileView* logView = view->GetLogView();
    m_frame->ShowHoverPopup(logView, 4, logView->GetCurrentLineText(), 0);
    Pump(500);
    const QImage shownPopup = GrabArea(m_frame->GetHwnd());
    ASSERT_FALSE(shownPopup.isNull());
    EXPECT_TRUE(shownPopup.save(QString::fromStdString(std::string(prefix) + "-popup.png")));
    m_frame->HideHoverPopup();
}

}  // namespace
}  // namespace vuna::test
