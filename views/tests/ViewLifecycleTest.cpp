#include <filesystem>
#include <fstream>

#include "ViewFixture.h"
#include "engine/VirtualLineFile.h"

namespace vuna::test {
namespace {

class ViewLifecycleTest : public ViewFixture {
protected:
    // Answers for every handler whether the connection has it: the even handlers do.
    class FakeConnector : public ViewMacroConnector {
    public:
        int64_t Connect(plat::Hwnd, const std::u16string& name, std::u16string& text) override {
            names.push_back(name);
            text = u"connected";
            return 42;
        }
        void Disconnect(int64_t id) override { disconnected.push_back(id); }
        bool HasHandler(int64_t id, MacroHandler handler) override {
            return id == 42 && int32_t(handler) % 2 == 0;
        }
        std::vector<std::u16string> names;
        std::vector<int64_t> disconnected;
    };
    ViewMacroConnector* MacroConnector() override { return connector; }

    ViewMacroConnector* connector = nullptr;
};

// A snippet view never opens the file it was given but a new empty one of its own.
TEST_F(ViewLifecycleTest, SnippetViewShowsANewEmptyFile) {
    const std::string path = WriteLines("source.log", 50, NumberedLine);
    CIRecentFileSetting entry = NewEntry(path);
    entry.setType(CLargeFileView::kTypeSnippets);
    OpenView(path, entry);
    ASSERT_TRUE(PumpUntil([this] { return view->GetLineFile()->GetFileSize(true) == 0; }));
    EXPECT_EQ(view->GetLineCount(), 0);
    const std::string own = view->GetLineFile()->GetPath();
    EXPECT_NE(own, path);
    EXPECT_EQ(std::filesystem::path(own).extension(), ".txt");
    EXPECT_TRUE(std::filesystem::exists(own));
    EXPECT_EQ(std::filesystem::file_size(path), std::stoull(Shell("wc -c < '" + path + "'")));
    CloseView();
    std::filesystem::remove(own);
}

TEST_F(ViewLifecycleTest, MacroConnectionTakesTheRuntimesAnswers) {
    const std::string path = WriteLines("macro.log", 5, NumberedLine);
    OpenView(path, NewEntry(path));
    // Without a runtime nothing is connected and no handler is there; disconnecting is harmless.
    view->ReloadExtensions(false);
    EXPECT_FALSE(view->HasMacroConnection());
    view->ReloadExtensions(true);
    ASSERT_TRUE(view->HasMacroConnection());
    for (int32_t h = 0; h < kMacroHandlerCount; ++h)
        EXPECT_FALSE(view->HasMacroHandler(MacroHandler(h))) << h;
    view->ReloadExtensions(false);
    EXPECT_FALSE(view->HasMacroConnection());
    FakeConnector fake;
    connector = &fake;
    view->ReloadExtensions(true);
    ASSERT_EQ(fake.names.size(), 1u);
    EXPECT_EQ(fake.names[0], u"macro.log");
    for (int32_t h = 0; h < kMacroHandlerCount; ++h)
        EXPECT_EQ(view->HasMacroHandler(MacroHandler(h)), h % 2 == 0) << h;
    view->ReloadExtensions(false);
    view->ReloadExtensions(false);
    EXPECT_EQ(fake.disconnected, std::vector<int64_t>{42});
    connector = nullptr;
}

// A position asked for before the numbers are exact is gone to once they are.
TEST_F(ViewLifecycleTest, PositionIsGoneToWhenLinesBecomeValid) {
    const std::string path = WriteLines("pending.log", 150000, NumberedLine);
    const int64_t position = std::stoll(Shell("head -123456 '" + path + "' | wc -c"));
    OpenView(path, NewEntry(path));
    ASSERT_FALSE(view->AreLinePositionsValid());
    view->GoToPositionWhenValid(position);
    ASSERT_TRUE(PumpUntilIndexed());
    EXPECT_EQ(view->GetFocusLine(), 123456);
    const TreeListPane& pane = view->GetLayout().panes[0];
    EXPECT_GE(123456, pane.topLine);
    EXPECT_LT(123456, pane.topLine + pane.visibleLines);
}

// A file that grows while it is shown: the view takes the new count from the change notice.
TEST_F(ViewLifecycleTest, GrowingFileExtendsTheLineCount) {
    const std::string path = WriteLines("grow.log", 100, NumberedLine);
    OpenView(path, NewEntry(path));
    ASSERT_TRUE(PumpUntilIndexed());
    {
        std::ofstream out(path, std::ios::binary | std::ios::app);
        for (int i = 100; i < 250; ++i) out << NumberedLine(i) << '\n';
    }
    ASSERT_TRUE(PumpUntil([this] { return view->GetLayout().lineCount == 250; }));
    EXPECT_EQ(view->GetLineCount(), 250);
    EXPECT_EQ(Orvik::toUtf8(view->GetCellTexts(249).at(2)), NumberedLine(249));
    EXPECT_NE(view->GetSizeText().find(u"(250 lines)"), std::u16string::npos);
    // Truncated while shown: the file is read anew and the count shrinks.
    std::filesystem::resize_file(path, std::stoull(Shell("head -40 '" + path + "' | wc -c")));
    ASSERT_TRUE(PumpUntil([this] { return view->GetLayout().lineCount == 40; }));
    EXPECT_EQ(Orvik::toUtf8(view->GetCellTexts(39).at(2)), NumberedLine(39));
    EXPECT_TRUE(view->GetCellTexts(40).empty());
}

// After the close the column-size message is ignored, the line-length one still applied.
TEST_F(ViewLifecycleTest, LateMessagesAfterTheClose) {
    const std::string path = WriteLines("late.log", 5, NumberedLine);
    OpenView(path, NewEntry(path));
    ASSERT_TRUE(PumpUntilIndexed());
    view->OnFinalMessage();
    const plat::Hwnd hwnd = view->GetHwnd();
    EXPECT_EQ(plat::SendMessage(hwnd, UpdateColumnSizeMessageId(), 30, 0), 0);
    EXPECT_EQ(plat::SendMessage(hwnd, UpdateLineLengthMessageId(), 30, 0), 0);
    EXPECT_EQ(plat::SendMessage(hwnd, LinePositionUpdateMessageId(), 1, 0), 0);
    EXPECT_TRUE(plat::IsWindow(hwnd));
    EXPECT_EQ(view->GetLineFile(), nullptr);
}

}  // namespace
}  // namespace vuna::test

namespace vuna::test {
namespace {

// A file that cannot be read opens an empty view whose status text tells why, in the error colour.
TEST_F(ViewLifecycleTest, UnreadableFileReportsWhyInTheStatus) {
    const std::string path = (Dir() / "missing.log").string();
    OpenView(path, NewEntry(path));
    EXPECT_EQ(view->GetLineCount(), 0);
    EXPECT_EQ(view->GetStatusText().rfind(u"C:E|", 0), 0u);
    EXPECT_GT(view->GetStatusText().size(), 4u);
    EXPECT_GE(frame.Count(u"CMainFrame::CheckStatusBar"), 1u);
}

}  // namespace
}  // namespace vuna::test

namespace vuna::test {
namespace {

// Bytes that are no text turn the hex view on at the first open, and the entry keeps it.
TEST_F(ViewLifecycleTest, BinaryContentOpensAsHexRows) {
    const std::string path = (Dir() / "data.bin").string();
    {
        std::ofstream out(path, std::ios::binary);
        for (int round = 0; round < 16; ++round)
            for (int b = 0; b < 256; ++b) out.put(char(b));
    }
    CIRecentFileSetting entry = NewEntry(path);
    OpenView(path, entry);
    plat::test::Drain();
    EXPECT_TRUE(entry.getHexMode());
    EXPECT_TRUE(view->GetLineFile()->GetFixedRecordMode());
    EXPECT_EQ(view->GetLineCount(), 4096 / 32);
    const std::vector<std::u16string> cells = view->GetCellTexts(1);
    ASSERT_GE(cells.size(), 3u);
    // Row 1 holds the bytes from offset 32 on, as hex digits and as characters.
    ASSERT_EQ(cells[2].size(), 131u);
    EXPECT_EQ(cells[2].substr(0, 9), u"20 21 22 ");
    EXPECT_EQ(cells[2].substr(99, 3), u" !\"");
    // A text file stays a text view.
    const std::string text = WriteLines("plain.log", 5, NumberedLine);
    CIRecentFileSetting plain = NewEntry(text);
    OpenView(text, plain);
    EXPECT_FALSE(plain.getHexMode());
}

}  // namespace
}  // namespace vuna::test
