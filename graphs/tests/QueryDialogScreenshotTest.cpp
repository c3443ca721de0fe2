/*
 * Produces a picture of the query dialog on a real display and checks only that it was grabbed and
 * saved. The test sets up a bar-chart query, shows the dialog, edits an expression until the error
 * tip appears and then grabs that part of the screen. Each step that depends on the display waits
 * through PumpUntil, since windows and tips appear only while events are processed.
 */
#include <QApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QLineEdit>
#include <QPixmap>
#include <QScreen>
#include <QWidget>
#include <QWindow>

#include <cstdlib>
#include <functional>

#include "QueryTestSupport.h"
#include "graphs/CQueryDialog.h"
#include "graphs/CQueryList.h"
#include "platform/QtBridge.h"
#include "platform/core/Styles.h"
#include "platform/windows/Dialog.h"
#include "platform/windows/Focus.h"
#include "platform/windows/Window.h"

namespace vuna::test {
namespace {

// Events until the state holds (a generous bound against a dead display).
bool PumpUntil(const std::function<bool()>& done) {
    QElapsedTimer timer;
    timer.start();
    while (!done()) {
        if (timer.elapsed() > 20000) return false;
        QApplication::processEvents();
        plat::test::Drain();
    }
    // One more round after the state holds, so that work it has just queued, such as painting, is
    // done before the caller goes on.
    QApplication::processEvents();
    plat::test::Drain();
    return true;
}

// A picture for people: the dialog with a user bar-chart query of three expressions, one being
// edited into an invalid regular expression with its tip, saved as $VUNA_QUERY_SCREENSHOT.
// Skipped unless that variable names where to save, as under xvfb-run with QT_QPA_PLATFORM=xcb.
class QueryDialogScreenshotTest : public QueryTest {};

TEST_F(QueryDialogScreenshotTest, AUserBarChartWithThreeExpressionsAndAnErrorTip) {
    const char* path = std::getenv("VUNA_QUERY_SCREENSHOT");
    if (!path || !*path) GTEST_SKIP() << "VUNA_QUERY_SCREENSHOT names no file";
    AppearanceManager::GetInstance().Initialize(nullptr, 96);

    CIQuerySetting query = AddUserQuery(
        u"Errors by module", {u"module=(\\w+) ERROR", u"module=(\\w+) FATAL", u"module=(\\w+) WARN"});
    query.setType(eQueryChart_BarChart);
    query.setPatternType(eQueryPattern_Regex);
    query.setTitle(u"Errors by module");
    query.setFilePattern(u"app.*\\.log");
    query.setMaxTopResults(10);
    // The third expression is switched off so that the list shows both states.
    query.getSearchExpressionAt(2).setActive(false);

    plat::SetWindowPos(Host(), {}, 0, 0, 1100, 700, plat::SWP_NOZORDER);
    CQueryDialog dialog(Uid(query), nullptr);
    ASSERT_TRUE(dialog.Create(Host()));
    plat::SetWindowPos(dialog.GetHwnd(), {}, 40, 40, 900, 480, plat::SWP_NOZORDER);
    plat::ShowWindow(dialog.GetHwnd(), plat::SW_SHOW);
    QWidget* widget = plat::WidgetOf(dialog.GetHwnd());
    ASSERT_TRUE(widget);
    ASSERT_TRUE(PumpUntil([widget] {
        // Visible is not enough: the grab reads the screen, so the window has to be exposed there.
        return widget->isVisible() && widget->windowHandle() && widget->windowHandle()->isExposed();
    }));

    CQueryList& list = *dialog.GetList();
    list.SetSelectedLine(1);
    list.EditCell(1, 0, u"module=(\\w+) FATAL", false);
    QLineEdit* edit = WidgetIn<QLineEdit>(plat::GetFocus());
    ASSERT_NE(edit, nullptr);
    // The cursor goes to the end without a selection, so the typed text is appended. The open
    // parenthesis then has no partner, which makes the expression invalid.
    edit->end(false);
    TypeText(edit, u" (");
    ASSERT_TRUE(PumpUntil([] { return TipShown(); }));

    const QRect frame = widget->frameGeometry();
    // Grabbed from the screen rather than rendered from the widget, because the tip is not part of
    // the dialog's own picture. The 40 extra rows take in what hangs below the frame.
    QPixmap shot = widget->screen()->grabWindow(0, frame.x(), frame.y(), frame.width(), frame.height() + 40);
    ASSERT_FALSE(shot.isNull());
    const QImage image = shot.toImage();
    // A blank grab, all black or all white, would count as gray.
    EXPECT_FALSE(image.allGray());
    EXPECT_TRUE(image.save(QString::fromUtf8(path)));
    // Ends the cell edit before the window is destroyed.
    PressKey(edit, Qt::Key_Escape);
    plat::DestroyWindow(dialog.GetHwnd());
}

}  // namespace
}  // namespace vuna::test
