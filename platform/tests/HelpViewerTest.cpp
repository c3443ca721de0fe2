/*
 * Shows help topics from a small folder written to disk and checks which names are refused, then
 * checks where F1 sends its help request. ShowTopic() takes the root folder and a topic name; the
 * viewer it opens is looked up among the top-level widgets by object name. That viewer lives on
 * between calls, so the fixture closes it after each test.
 */
#include "platform/shell/HelpViewer.h"

#include <QApplication>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QTextBrowser>
#include <QWidget>
#include <filesystem>
#include <fstream>

#include "DesktopTestSupport.h"
#include "orvik/TextConvert.h"
#include "RecordingWindow.h"
#include "platform/core/Messages.h"
#include "platform/QtBridge.h"
#include "platform/core/Styles.h"

namespace plat {
namespace {

using test::RecordingWindow;

class HelpViewerTest : public test::ActiveWindowTest {
protected:
    void SetUp() override {
        ActiveWindowTest::SetUp();
        m_root = m_temp.Path() + "/help";
        std::filesystem::create_directories(m_root + "/Files");
        std::ofstream(m_root + "/Files/E242044F.html")
            << "<html><head><title>Content filters</title></head><body><h1>Filters</h1>"
               "<p>A filter hides lines.</p><p id=\"more\">More.</p></body></html>";
        // Lies beside the help root, not in it: the target that the outside paths and the link try
        // to reach.
        std::ofstream(m_temp.Path() + "/secret.html") << "<html><body>outside</body></html>";
    }
    void TearDown() override {
        // Otherwise the viewer would outlive the test, and the check that refused topics open none
        // could find an old one.
        HelpViewer::Close();
        ActiveWindowTest::TearDown();
    }
    std::u16string Root() const { return Orvik::fromUtf8(m_root); }

    static QWidget* Viewer() {
        for (QWidget* w : QApplication::topLevelWidgets()) {
            if (w->objectName() == QStringLiteral("vuna-help")) return w;
        }
        return nullptr;
    }

    test::TempFolder m_temp;
    std::string m_root;
};

TEST_F(HelpViewerTest, OpensATopicByName) {
    ASSERT_TRUE(HelpViewer::ShowTopic(Root(), u"::/Files/E242044F.html"));
    QWidget* viewer = Viewer();
    ASSERT_NE(viewer, nullptr);
    EXPECT_TRUE(viewer->isVisible());
    EXPECT_EQ(viewer->windowTitle(), QStringLiteral("Content filters"));
    EXPECT_TRUE(
        viewer->findChild<QTextBrowser*>()->toPlainText().contains(QStringLiteral("A filter hides lines.")));

    // The same viewer shows the next topic.
    EXPECT_TRUE(HelpViewer::ShowTopic(Root(), u"Files/E242044F.html#more"));
    // This topic name has no "::/" in front and ends in an anchor; both forms are accepted, and
    // the window is reused.
    EXPECT_EQ(Viewer(), viewer);
}

TEST_F(HelpViewerTest, TopicsOutsideTheHelpOrMissingAreNotShown) {
    // In turn: a file that does not exist, a climb above the root, the same climb by way of a
    // subfolder, an empty name, and a folder instead of a file.
    for (const std::u16string topic :
         {u"::/Files/missing.html", u"::/../secret.html", u"::/Files/../../secret.html", u"", u"::/Files"}) {
        EXPECT_FALSE(HelpViewer::ShowTopic(Root(), topic)) << Orvik::toUtf8(topic);
    }
    // The path of the link lies within the root, so only resolving it reveals that its target is
    // outside.
    std::filesystem::create_symlink(m_temp.Path() + "/secret.html", m_root + "/Files/link.html");
    EXPECT_FALSE(HelpViewer::ShowTopic(Root(), u"::/Files/link.html")) << "a link out of the folder";
    EXPECT_EQ(Viewer(), nullptr);
}

TEST_F(HelpViewerTest, F1AsksTheTopLevelWindowForHelp) {
    HelpViewer::EnableF1Help();
    RecordingWindow dialog;
    std::vector<HelpInfo> asked;
    dialog.handler = [&](MsgId msg, WParam, LParam lParam, LResult& result) {
        if (msg != WM_HELP) return false;
        // Copied, so the checks below do not depend on the sender's structure still existing.
        asked.push_back(*reinterpret_cast<const HelpInfo*>(lParam));
        result = 1;
        return true;
    };
    ASSERT_TRUE(dialog.Create(Host(), {0, 0, 200, 100}, u"dialog", WS_VISIBLE));
    RecordingWindow edit;
    ASSERT_TRUE(edit.Create(dialog.GetHwnd(), {5, 5, 100, 25}, {}, WS_CHILD | WS_VISIBLE, 0, 1001));

    // Another function key must not ask for help.
    QKeyEvent other(QEvent::KeyPress, Qt::Key_F2, Qt::NoModifier);
    QCoreApplication::sendEvent(WidgetOf(edit.GetHwnd()), &other);
    EXPECT_TRUE(asked.empty());

    QKeyEvent f1(QEvent::KeyPress, Qt::Key_F1, Qt::NoModifier);
    QCoreApplication::sendEvent(WidgetOf(edit.GetHwnd()), &f1);
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0].contextType, HELPINFO_WINDOW);
    EXPECT_EQ(asked[0].ctrlId, 1001);
    // The key went to the edit field but the message goes to the dialog around it; the field is
    // named only in the data, with its id 1001.
    EXPECT_EQ(asked[0].item, edit.GetHwnd());
    EXPECT_EQ(edit.Count(WM_HELP), 0u);
}

}  // namespace
}  // namespace plat
