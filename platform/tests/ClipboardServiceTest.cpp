/*
 * Checks that text passed to ClipboardHelper reaches Qt's clipboard while ClipboardService is
 * installed, and that text put there by others is read back. Each test installs the service first
 * and removes it at the end, and passes a window handle with its calls. A second fixture needs an
 * X display and exchanges text with a helper process.
 */
#include "platform/shell/ClipboardService.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QImage>
#include <QMimeData>
#include <QProcess>

#include "DesktopTestSupport.h"
#include "orvik/ClipboardHelper.h"
#include "orvik/TextConvert.h"

namespace plat {
namespace {

using Orvik::ClipboardHelper;

class ClipboardServiceTest : public test::ActiveWindowTest {
protected:
    void SetUp() override {
        ActiveWindowTest::SetUp();
        ClipboardService::Install();
        ClipboardHelper::clear();
    }
    void TearDown() override {
        ClipboardService::Uninstall();
        ClipboardHelper::clear();
        ActiveWindowTest::TearDown();
    }
    // The helper takes the window as a plain number; this is the full value of a living handle.
    uint64_t Window() const { return Host().Value(); }
};

TEST_F(ClipboardServiceTest, TextGoesToTheClipboardAndBack) {
    // Line break, accented letter and a character outside the 16-bit range, so a lossy conversion
    // would show.
    const std::u16string text = u"line 1\r\nline \u00e4 \U0001F600";
    ASSERT_TRUE(ClipboardHelper::copyString(text, false, Window()));
    EXPECT_EQ(QGuiApplication::clipboard()->text().toStdU16String(), text);
    EXPECT_EQ(ClipboardHelper::getClipboardData(Window()), text);
    // The text went to the clipboard, so the helper holds none itself.
    EXPECT_EQ(ClipboardHelper::getInternalData(), u"");

    // With true the text is appended on a new line.
    ASSERT_TRUE(ClipboardHelper::copyString(u"more", true, Window()));
    EXPECT_EQ(ClipboardHelper::getClipboardData(Window()), text + u"\r\nmore");

    QGuiApplication::clipboard()->setText(QStringLiteral("from elsewhere"));
    EXPECT_EQ(ClipboardHelper::getClipboardData(Window()), u"from elsewhere");
}

TEST_F(ClipboardServiceTest, NoTextWithoutALiveWindowOrWithoutText) {
    QImage image(4, 4, QImage::Format_RGB32);
    image.fill(Qt::red);
    QGuiApplication::clipboard()->setImage(image);
    EXPECT_EQ(ClipboardHelper::getClipboardData(Window()), u"");
    EXPECT_FALSE(QGuiApplication::clipboard()->image().isNull()) << "reading leaves the clipboard as it was";

    // Same slot but the next generation: the slot is in use, yet the handle names no living
    // window.
    const uint64_t stale = Hwnd(Host().Slot(), Host().Generation() + 1).Value();
    EXPECT_FALSE(ClipboardHelper::copyString(u"x", false, stale));
    EXPECT_EQ(ClipboardHelper::getClipboardData(stale), u"");
}

// Only a real display has a clipboard that other programs share.
class SystemClipboardTest : public ClipboardServiceTest {
protected:
    void SetUp() override {
        // Returns before the base SetUp, and the test body does not run.
        if (QGuiApplication::platformName() != QStringLiteral("xcb")) GTEST_SKIP() << "needs an X display";
        ClipboardServiceTest::SetUp();
    }
};

TEST_F(SystemClipboardTest, AnotherProgramSeesWhatWasCopiedAndCopiesBack) {
    const std::u16string text = u"copied \u00e4 text";
    ASSERT_TRUE(ClipboardHelper::copyString(text, false, Window()));
    const test::HelperRun reader = test::RunHelper({QStringLiteral("clipboard-read")});
    EXPECT_EQ(reader.exitCode, 0);
    EXPECT_EQ(reader.output, Orvik::toUtf8(text));

    QProcess owner;
    owner.start(test::HelperPath(), {QStringLiteral("clipboard-serve"), QStringLiteral("served \u00f6")});
    ASSERT_TRUE(owner.waitForStarted(30000));
    // Events must keep running while waiting, so PumpUntil is used. "ready" is read before the
    // clipboard is.
    ASSERT_TRUE(test::PumpUntil([&] { return owner.canReadLine(); }));
    EXPECT_EQ(owner.readLine().trimmed(), "ready");
    EXPECT_TRUE(
        test::PumpUntil([&] { return ClipboardHelper::getClipboardData(Window()) == u"served \u00f6"; }));
    // The end of its input is what the helper is expected to stop on.
    owner.closeWriteChannel();
    EXPECT_TRUE(owner.waitForFinished(30000));
}

}  // namespace
}  // namespace plat
