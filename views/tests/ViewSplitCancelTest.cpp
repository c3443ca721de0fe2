// A thread split cancelled from its progress dialog leaves none of its parts.
#include <filesystem>

#include "ViewFixture.h"
#include "platform/windows/Focus.h"

namespace vuna::test {
namespace {

// Presses Cancel in the progress dialog (the window with the focus) when its message comes, and
// asks again until a dialog was there.
class Canceller : public plat::Window {
public:
    plat::MsgId message = plat::RegisterWindowMessage(u"ViewSplitCancelTest::Cancel");
    plat::Hwnd mainWindow;
    bool pressed = false;

    bool ProcessWindowMessage(plat::Hwnd hwnd, plat::MsgId msg, plat::WParam, plat::LParam,
                              plat::LResult& result, uint32_t) override {
        if (msg != message) return false;
        const plat::Hwnd focus = plat::GetFocus();
        if (!pressed && focus && focus != mainWindow && focus != hwnd) {
            plat::SendMessage(focus, plat::WM_COMMAND, plat::IDCANCEL, 0);
            pressed = true;
        } else if (!pressed) {
            plat::PostMessage(hwnd, message, 0, 0);
        }
        result = 0;
        return true;
    }
};

class ViewSplitCancelTest : public ViewFixture {};

TEST_F(ViewSplitCancelTest, ACancelledSplitLeavesNoParts) {
    const std::string path = WriteLines("threadsbig.log", 400000, [](int64_t i) {
        return "[" + std::to_string(i % 16 + 1) + "] " + NumberedLine(i);
    });
    OpenView(path, NewEntry(path));
    ASSERT_TRUE(PumpUntilIndexed());
    // A split that runs to its end tells where the parts go.
    const std::vector<std::u16string> whole = view->SplitThreads(false, false);
    ASSERT_EQ(whole.size(), 16u);
    const std::filesystem::path folder = std::filesystem::path(Orvik::toUtf8(whole[0])).parent_path();
    for (const std::u16string& part : whole) std::filesystem::remove(Orvik::toUtf8(part));
    const auto parts = [&] {
        size_t n = 0;
        for (const auto& entry : std::filesystem::directory_iterator(folder))
            n += entry.path().filename().string().rfind("threadsbig.", 0) == 0;
        return n;
    };
    ASSERT_EQ(parts(), 0u);

    Canceller canceller;
    canceller.mainWindow = frame.GetHwnd();
    ASSERT_TRUE(canceller.Create({}, {0, 0, 1, 1}, u"canceller", plat::WS_POPUP));
    plat::PostMessage(canceller.GetHwnd(), canceller.message, 0, 0);
    const std::vector<std::u16string> cancelled = view->SplitThreads(false, false);
    EXPECT_TRUE(canceller.pressed);
    EXPECT_TRUE(cancelled.empty());
    EXPECT_EQ(parts(), 0u) << "in " << folder;
    plat::DestroyWindow(canceller.GetHwnd());
}

}  // namespace
}  // namespace vuna::test
