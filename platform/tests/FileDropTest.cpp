/*
 * Sends Qt drag and drop events to a child window and checks the WM_DROPFILES message that
 * results. DropOn() plays the window system, the window's handler copies names and point out of
 * the drop handle into m_drops, and the tests compare that list. They look at it right after
 * DropOn() without running a message loop, so the message has to be handled within the event.
 */
#include "platform/shell/FileDrop.h"

#include <QCoreApplication>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QUrl>
#include <QWidget>

#include "RecordingWindow.h"
#include "TestHarness.h"
#include "platform/core/Messages.h"
#include "platform/QtBridge.h"
#include "platform/core/Styles.h"

namespace plat {
namespace {

using test::RecordingWindow;

// A window that reads every drop as an application's handler does.
class FileDropTest : public test::ActiveWindowTest {
protected:
    void SetUp() override {
        // Must run first, since the window created below is a child of Host().
        ActiveWindowTest::SetUp();
        m_window.handler = [this](MsgId msg, WParam wParam, LParam, LResult& result) {
            if (msg != WM_DROPFILES) return false;
            const HDrop drop = HDrop(wParam);
            Drop d;
            for (uint32_t i = 0; i < FileDrop::DragQueryFileCount(drop); ++i)
                d.files.push_back(FileDrop::DragQueryFile(drop, i));
            d.inClient = FileDrop::DragQueryPoint(drop, d.point);
            // Ends the life of the handle, so names and point are copied out before it; the count
            // is asked once more afterwards to record that nothing is left.
            FileDrop::DragFinish(drop);
            d.countAfterFinish = FileDrop::DragQueryFileCount(drop);
            m_drops.push_back(d);
            result = 0;
            return true;
        };
        ASSERT_TRUE(m_window.Create(Host(), {10, 10, 210, 110}, {}, WS_CHILD | WS_VISIBLE));
    }

    // What the window system does on a drop: enter, then drop, at a point of the widget.
    bool DropOn(QMimeData& data, QPoint at) {
        QWidget* widget = WidgetOf(m_window.GetHwnd());
        QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(widget, &enter);
        // Without an accepted enter no drop would follow, so a refusal ends the sequence here.
        if (!enter.isAccepted()) return false;
        QDropEvent drop(QPointF(at), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(widget, &drop);
        return drop.isAccepted();
    }

    struct Drop {
        std::vector<std::u16string> files;
        Point point;
        bool inClient = false;
        uint32_t countAfterFinish = 0;
    };
    RecordingWindow m_window;
    std::vector<Drop> m_drops;
};

TEST_F(FileDropTest, DroppedFilesReachTheHandlerWithNamesAndPoint) {
    FileDrop::DragAcceptFiles(m_window.GetHwnd(), true);
    QMimeData data;
    // The space, the "#" and the non-ASCII letter must arrive as plain characters, not
    // percent-encoded. Of the three URLs the web address is left out, which leaves two names.
    data.setUrls({QUrl::fromLocalFile(QStringLiteral("/var/log/two words.log")),
                  QUrl(QStringLiteral("https://example.com/remote.log")),
                  QUrl::fromLocalFile(QStringLiteral("/tmp/\u00e4#1.txt"))});
    EXPECT_TRUE(DropOn(data, {17, 23}));

    ASSERT_EQ(m_drops.size(), 1u);
    const std::vector<std::u16string> want{u"/var/log/two words.log", u"/tmp/\u00e4#1.txt"};
    EXPECT_EQ(m_drops[0].files, want) << "only local files are dropped files";
    // Relative to the window's own client area, although the window sits at (10, 10) in its host.
    EXPECT_EQ(m_drops[0].point, (Point{17, 23}));
    EXPECT_TRUE(m_drops[0].inClient);
    EXPECT_EQ(m_drops[0].countAfterFinish, 0u) << "a finished drop handle is stale";
}

TEST_F(FileDropTest, NothingArrivesThatIsNoFileOrWhereDropsAreNotAccepted) {
    // Dropping is switched on, so the two refusals below are due to the data alone: a path given
    // as text is not a file.
    FileDrop::DragAcceptFiles(m_window.GetHwnd(), true);
    QMimeData text;
    text.setText(QStringLiteral("/etc/passwd"));
    EXPECT_FALSE(DropOn(text, {5, 5}));
    QMimeData remote;
    remote.setUrls({QUrl(QStringLiteral("https://example.com/a.log"))});
    EXPECT_FALSE(DropOn(remote, {5, 5}));

    FileDrop::DragAcceptFiles(m_window.GetHwnd(), false);
    QMimeData file;
    file.setUrls({QUrl::fromLocalFile(QStringLiteral("/tmp/a.log"))});
    // The return value is left open; what counts is that no message arrives.
    DropOn(file, {5, 5});
    EXPECT_TRUE(m_drops.empty());
    // A handle that belongs to no drop gives an empty name.
    EXPECT_EQ(FileDrop::DragQueryFile(HDrop(12345), 0), u"");
}

}  // namespace
}  // namespace plat
