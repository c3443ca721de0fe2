#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "MainFrameSupport.h"
#include "orvik/EventEx.h"
#include "engine/FindExpression.h"
#include "engine/VirtualLineFile.h"
#include "platform/windows/MessagePump.h"
#include "views/CFileView.h"
#include "views/CLargeFileView.h"

namespace vuna::test {
namespace {

class FrameGatheredStatesTest : public MainFrameFixture {
protected:
    bool Enabled(uint32_t id) {
        const plat::UpdateUi::State* state = m_frame->CommandUi().UIGetState(id);
        EXPECT_NE(state, nullptr) << id;
        return state && state->enabled;
    }
};

// The states come from the view itself, not from inputs made up by the test: each step gives the
// view one more state and the commands that depend on it become enabled.
TEST_F(FrameGatheredStatesTest, TheActiveViewsStatesEnableTheCommandsThatNeedThem) {
    Start();
    // Large enough that a filter over it is seen running.
    const std::string path = WriteLog("states.log", 400000);
    CFileView* fileView = m_frame->OpenFile(Orvik::fromUtf8(path));
    ASSERT_NE(fileView, nullptr);
    CLargeFileView* view = fileView->GetLogView();
    ASSERT_TRUE(PumpUntil([&] { return view->GetLineCount() == 400000; }));
    VirtualLineFile* file = view->GetLineFile();
    ASSERT_NE(file, nullptr);

    const uint32_t selectionCommands[] = {32826, 57632, 32882, 32838, 32840};
    const uint32_t bookmarkCommands[] = {32815, 32812};
    const uint32_t matchCommands[] = {32860, 32800, 32878};
    const auto expect = [&](std::initializer_list<std::pair<const uint32_t*, size_t>> groups, bool on,
                            const char* step) {
        m_frame->OnIdle();
        for (const auto& [ids, count] : groups)
            for (size_t i = 0; i < count; ++i) EXPECT_EQ(Enabled(ids[i]), on) << step << " " << ids[i];
    };
    const auto group = [](const auto& ids) {
        return std::pair<const uint32_t*, size_t>(ids, std::size(ids));
    };

    // A plain view: none of them.
    expect({group(selectionCommands), group(bookmarkCommands), group(matchCommands)}, false, "plain");
    const uint32_t plainOff[] = {57603, 32932, 32894};
    expect({group(plainOff)}, false, "plain");
    EXPECT_TRUE(Enabled(32892)) << "a view with lines can be cleared";

    file->SetTemporarySelection(2, 5, true, false);
    file->CommitTemporarySelection();
    expect({group(selectionCommands)}, true, "selection");
    expect({group(bookmarkCommands), group(matchCommands)}, false, "selection");

    for (const int64_t line : {3, 7}) {
        ASSERT_TRUE(file->SetFocusLine(line));
        file->ToggleBookmark();
    }
    ASSERT_EQ(file->GetBookmarks().size(), 2u);
    expect({group(selectionCommands), group(bookmarkCommands)}, true, "bookmarks");
    expect({group(matchCommands)}, false, "bookmarks");

    ::EventEx found(true, false);
    view->FindText(u"line 1", eFindExpression_Text, true, false, false, &found, true);
    ASSERT_TRUE(PumpUntil([&] { return found.wait(0) && view->GetFindMatchCount() > 0; }));
    expect({group(selectionCommands), group(bookmarkCommands), group(matchCommands)}, true, "matches");

    // A filter ends on its own: the states are taken while it is seen running, else it starts again.
    bool seenRunning = false;
    for (int attempt = 0; attempt < 5 && !seenRunning; ++attempt) {
        view->StartFilter({view->MakeFilterEntry(u"line 3", 0, true)}, false, nullptr);
        if (!PumpUntil([&] { return view->IsFilterRunning() || view->GetContentState() != 0; })) break;
        m_frame->UpdateCommandStates(false);
        seenRunning = view->IsFilterRunning() && Enabled(32932);
        view->StopFilter();
        PumpUntil([&] { return !view->IsFilterRunning(); });
        if (view->GetContentState() != 0) view->BackToOrigin();
    }
    EXPECT_TRUE(seenRunning) << "Stop filtering is enabled while the filter runs";
    m_frame->OnIdle();
    EXPECT_FALSE(Enabled(32932)) << "and disabled once it stopped";

    // Save applies to derived content: the view without its selected lines.
    view->DeleteSelection();
    ASSERT_TRUE(PumpUntil([&] { return view->GetContentState() == CLargeFileView::kContentRemoved; }));
    m_frame->OnIdle();
    EXPECT_TRUE(Enabled(57603));
    EXPECT_TRUE(Enabled(32874)) << "Back to original file";

    // Reset applies to a cleared view.
    view->BackToOrigin();
    view->Clear();
    ASSERT_TRUE(PumpUntil([&] { return view->IsCleared(); }));
    m_frame->OnIdle();
    EXPECT_TRUE(Enabled(32894));
}

}  // namespace
}  // namespace vuna::test
