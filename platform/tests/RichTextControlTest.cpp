/*
 * Checks that the rich text control reports clicks on links to its parent and keeps character
 * formatting to the range it was set on. Ranges and formats go in as EM_ messages, while clicks
 * are Qt mouse events sent to the viewport of the QTextBrowser inside the control. What comes back
 * is caught by the parent's handler, which gathers the EN_LINK notifications for the link test to
 * read. They arrive only once the event mask asks for them.
 */
#include "platform/controls/RichTextControl.h"

#include <QCoreApplication>
#include <QMouseEvent>
#include <QTextBrowser>
#include <QTextCursor>
#include <QWidget>

#include "RecordingWindow.h"
#include "TestHarness.h"
#include "platform/windows/MessageQueue.h"
#include "platform/core/Messages.h"
#include "platform/QtBridge.h"
#include "platform/core/Styles.h"

namespace plat {
namespace {

using test::RecordingWindow;

constexpr int32_t kControlId = 1052;

// A dialog-like parent that keeps every EN_LINK it is told about.
class RichTextControlTest : public test::ActiveWindowTest {
protected:
    void SetUp() override {
        ActiveWindowTest::SetUp();
        m_parent.handler = [this](MsgId msg, WParam, LParam lParam, LResult& result) {
            if (msg != WM_NOTIFY) return false;
            const auto* header = reinterpret_cast<const NotifyHeader*>(lParam);
            // The code is checked first, since the header is read as the start of an EnLink only
            // for this notification. The structure is copied because the tests read it after the
            // message is over.
            if (header->code == EN_LINK) m_links.push_back(*reinterpret_cast<const EnLink*>(lParam));
            result = 0;
            return true;
        };
        ASSERT_TRUE(m_parent.Create(Host(), {0, 0, 300, 180}, {}, WS_CHILD | WS_VISIBLE));
        ASSERT_TRUE(m_text.Create(m_parent.GetHwnd(), {5, 5, 295, 175},
                                  u"Uses CURL.\r\nSee full license here.", WS_CHILD | WS_VISIBLE, 0,
                                  kControlId));
        test::Drain();
    }

    // to is exclusive: Select(5, 9) covers the four characters of CURL. The range can live on the
    // stack because SendMessage returns only after the message was handled.
    void Select(int32_t from, int32_t to) {
        CharRange range{from, to};
        SendMessage(m_text.GetHwnd(), EM_EXSETSEL, 0, LParam(&range));
    }
    // mask names the attributes to change and effects gives their new state, so CFM_LINK with
    // effects 0 takes a link away. It acts on the current selection, so Select has to come first.
    void Format(uint32_t mask, uint32_t effects) {
        CharFormat format{mask, effects, 0};
        SendMessage(m_text.GetHwnd(), EM_SETCHARFORMAT, SCF_SELECTION, LParam(&format));
    }
    QTextBrowser* Browser() const { return WidgetOf(m_text.GetHwnd())->findChild<QTextBrowser*>(); }

    // A press and a release of the left button on the character at position.
    void ClickAt(int position) {
        QTextCursor cursor(Browser()->document());
        cursor.setPosition(position);
        // The cursor's rectangle is a thin caret in front of the character; three pixels to the
        // right lies on the character itself.
        const QPoint at = Browser()->cursorRect(cursor).center() + QPoint(3, 0);
        QWidget* viewport = Browser()->viewport();
        QMouseEvent press(QEvent::MouseButtonPress, at, viewport->mapToGlobal(at), Qt::LeftButton,
                          Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(viewport, &press);
        // Qt's last button argument is the state after the event, so releasing the only pressed
        // button passes NoButton.
        QMouseEvent release(QEvent::MouseButtonRelease, at, viewport->mapToGlobal(at), Qt::LeftButton,
                            Qt::NoButton, Qt::NoModifier);
        QCoreApplication::sendEvent(viewport, &release);
    }

    RecordingWindow m_parent;
    RichTextControl m_text;
    std::vector<EnLink> m_links;
};

TEST_F(RichTextControlTest, AClickOnALinkIsReportedToTheParent) {
    // "CURL" at 5..9; the CR LF counts as one position, so "full license" is at 15..27.
    Select(5, 9);
    Format(CFM_LINK, CFE_LINK);
    Select(15, 27);
    Format(CFM_LINK, CFE_LINK);

    ClickAt(20);
    EXPECT_TRUE(m_links.empty()) << "without ENM_LINK the control keeps quiet";

    SendMessage(m_text.GetHwnd(), EM_SETEVENTMASK, 0, LParam(ENM_LINK));
    ClickAt(20);
    // One click gives two notifications, one for the press and one for the release, both with the
    // range of the whole link.
    ASSERT_EQ(m_links.size(), 2u);
    EXPECT_EQ(m_links[0].msg, WM_LBUTTONDOWN);
    EXPECT_EQ(m_links[1].msg, WM_LBUTTONUP);
    EXPECT_EQ(m_links[0].hdr.hwndFrom, m_text.GetHwnd());
    EXPECT_EQ(m_links[0].hdr.idFrom, uintptr_t(kControlId));
    EXPECT_EQ(m_links[0].chrg.cpMin, 15);
    EXPECT_EQ(m_links[0].chrg.cpMax, 27);

    m_links.clear();
    ClickAt(6);
    ASSERT_FALSE(m_links.empty());
    EXPECT_EQ(m_links[0].chrg.cpMin, 5);

    m_links.clear();
    ClickAt(1);
    ClickAt(12);
    EXPECT_TRUE(m_links.empty()) << "plain text is no link";

    // A link taken back is plain text again.
    Select(5, 9);
    Format(CFM_LINK, 0);
    ClickAt(6);
    EXPECT_TRUE(m_links.empty());

    // New text has no links.
    SetWindowText(m_text.GetHwnd(), u"Uses CURL.\r\nSee full license here.");
    ClickAt(20);
    EXPECT_TRUE(m_links.empty());
}

TEST_F(RichTextControlTest, BoldRunsCoverTheirRangeOnly) {
    Select(0, 4);
    Format(CFM_BOLD, CFE_BOLD);
    CharFormat got;
    // A part of the bold range is asked for, then the unformatted word after it.
    Select(1, 3);
    SendMessage(m_text.GetHwnd(), EM_GETCHARFORMAT, SCF_SELECTION, LParam(&got));
    EXPECT_EQ(got.effects & CFE_BOLD, CFE_BOLD);
    Select(5, 9);
    SendMessage(m_text.GetHwnd(), EM_GETCHARFORMAT, SCF_SELECTION, LParam(&got));
    EXPECT_EQ(got.effects & CFE_BOLD, 0u);
    // Formatting leaves the text alone; the CR LF comes back as a single line break.
    EXPECT_EQ(Browser()->toPlainText(), QStringLiteral("Uses CURL.\nSee full license here."));
}

}  // namespace
}  // namespace plat
