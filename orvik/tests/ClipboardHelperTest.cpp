#include "orvik/ClipboardHelper.h"

#include <gtest/gtest.h>

#include <optional>

namespace {

using Orvik::ClipboardHelper;

// A system clipboard in memory: nullopt is a clipboard without text (say, a bitmap alone).
class FakeBackend : public Orvik::ClipboardBackend {
public:
    bool setText(std::uint64_t window, std::u16string_view text) override {
        lastWindow = window;
        if (!available) return false;
        content = std::u16string(text);
        return true;
    }
    std::u16string getText(std::uint64_t window) override {
        lastWindow = window;
        return available && content ? *content : std::u16string();
    }

    std::optional<std::u16string> content;
    bool available = true;
    std::uint64_t lastWindow = 0;
};

class ClipboardHelperTest : public ::testing::Test {
protected:
    void SetUp() override {
        ClipboardHelper::setBackend(nullptr);
        ClipboardHelper::clear();
    }
    void TearDown() override {
        ClipboardHelper::setBackend(nullptr);
        ClipboardHelper::clear();
    }
    static constexpr std::uint64_t kWindow = 0x100000007ULL;
};

TEST_F(ClipboardHelperTest, InternalClipboardCollectsLinesWithoutABackend) {
    EXPECT_TRUE(ClipboardHelper::copyString(u"a"));
    EXPECT_TRUE(ClipboardHelper::appendString(u"b"));
    EXPECT_EQ(ClipboardHelper::getInternalData(), u"a\r\nb");
    EXPECT_EQ(ClipboardHelper::getClipboardData(0), u"a\r\nb");

    ClipboardHelper::clear();
    EXPECT_TRUE(ClipboardHelper::appendString(u"b"));
    EXPECT_EQ(ClipboardHelper::getInternalData(), u"b") << "no line break before the first text";

    // Handing the internal text back to itself must not lose it.
    EXPECT_TRUE(ClipboardHelper::copyString(ClipboardHelper::getInternalData()));
    EXPECT_EQ(ClipboardHelper::getInternalData(), u"b");

    // Without a backend there is no system clipboard to open.
    EXPECT_FALSE(ClipboardHelper::copyString(u"x", false, kWindow));
    EXPECT_EQ(ClipboardHelper::getClipboardData(kWindow), u"");
    EXPECT_EQ(ClipboardHelper::getInternalData(), u"b");
}

TEST_F(ClipboardHelperTest, WindowCallsGoToTheBackendAndLeaveTheInternalTextAlone) {
    FakeBackend backend;
    ClipboardHelper::setBackend(&backend);
    ClipboardHelper::copyString(u"internal");

    // Appending to an empty system clipboard puts the text alone.
    EXPECT_TRUE(ClipboardHelper::copyString(u"one", true, kWindow));
    EXPECT_EQ(backend.content, u"one");
    EXPECT_EQ(backend.lastWindow, kWindow);
    EXPECT_TRUE(ClipboardHelper::copyString(u"two", true, kWindow));
    EXPECT_EQ(backend.content, u"one\r\ntwo");
    EXPECT_EQ(ClipboardHelper::getClipboardData(kWindow), u"one\r\ntwo");
    EXPECT_EQ(ClipboardHelper::getInternalData(), u"internal");

    EXPECT_TRUE(ClipboardHelper::copyString(u"", false, kWindow));
    EXPECT_EQ(backend.content, u"") << "an empty text is still a text on the clipboard";

    backend.content.reset();
    EXPECT_EQ(ClipboardHelper::getClipboardData(kWindow), u"");

    backend.available = false;
    EXPECT_FALSE(ClipboardHelper::copyString(u"three", false, kWindow));
    EXPECT_FALSE(ClipboardHelper::copyString(u"three", true, kWindow));
    EXPECT_EQ(ClipboardHelper::getInternalData(), u"internal");
}

}  // namespace
