/*
 * Drives ViewImpl, the script's handle on one open file view, against real file windows in a test
 * frame. The fixture is the automation host: it opens and closes the CFileView windows, records
 * requests to the frame and answers them from its flags. A ViewImpl keeps a window handle that the
 * host's lookup turns into the view, so a closed view shows up as an error text and not as a stale
 * pointer. Calls that wait keep pumping messages, which lets a posted call close the view or start
 * a second find meanwhile. The last tests go through CComView by member name.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "ViewFixture.h"
#include "automation/AutomationException.h"
#include "automation/AutomationHost.h"
#include "automation/ComValueClasses.h"
#include "automation/ComView.h"
#include "automation/CreatorImpl.h"
#include "automation/MacroFlags.h"
#include "automation/ScriptingEngine.h"
#include "automation/ViewImpl.h"
#include "config/AppConfigRoot.h"
#include "orvik/DebugMessenger.h"
#include "views/CFileView.h"
#include "views/ValueItem.h"
#include "platform/automation/ErrorRecord.h"
#include "platform/automation/SafeArray.h"

namespace vna {
namespace {

using vuna::CFileView;

// The frame as the view objects see it: a map of open per-file windows, looked up with the
// parent walk, as the main frame keeps it.
class ViewImplTest : public vuna::test::ViewFixture, public vuna::AutomationHost {
protected:
    void SetUp() override {
        // The base comes first because it provides the frame, the parent of strip; strip in turn
        // is the parent of the file views.
        ViewFixture::SetUp();
        vuna::AutomationHost::SetCurrent(this);
        ASSERT_TRUE(
            strip.Create(frame.GetHwnd(), {0, 0, 700, 500}, u"strip", plat::WS_CHILD | plat::WS_VISIBLE));
    }
    void TearDown() override {
        // The stop flag is process-wide, and a test that ends early may leave it set. The views
        // close next, while the host and the frame still exist.
        vuna::MacroFlags::Stop().store(false);
        while (!open.empty()) CloseFileView(open.back());
        vuna::AutomationHost::SetCurrent(nullptr);
        ViewFixture::TearDown();
    }

    plat::Hwnd MainWindow() override { return frame.GetHwnd(); }
    CFileView* ViewFromWindow(plat::Hwnd window) const override {
        // A handle of a child, such as the log view, climbs to the file view that contains it. A
        // handle that belongs to no open view reaches the top and gives null.
        for (; window; window = plat::GetParent(window))
            for (CFileView* v : open)
                if (v->GetHwnd() == window) return v;
        return nullptr;
    }

    bool QuerySaveOnClose(CFileView* view, bool) override {
        // False leaves the view open. On true the view is closed before the call returns, so the
        // caller must not use the pointer again.
        if (!closeAnswer) return false;
        CloseFileView(view);
        return true;
    }
    CFileView* CloneView(CFileView*) override { return nullptr; }
    CFileView* AutomationOpenFile(const std::u16string& path) override {
        automationOpens.push_back(path);
        return refuseOpen ? nullptr : &OpenFileView(Orvik::toUtf8(path));
    }
    int32_t GetPaneIndex(plat::Hwnd viewWindow) const override {
        return open.empty() || open.front()->GetHwnd() != viewWindow ? -1 : 2;
    }
    void MoveView(CFileView* view, int32_t paneIndex, CFileView* target, uint32_t dockFlag,
                  int32_t tabIndex) override {
        moves.push_back({view, paneIndex, target, dockFlag, tabIndex});
    }
    // As the frame does: through an engine's editor starter.
    void OpenInEditor(const std::u16string& path, int32_t line) override {
        vuna::ScriptingEngine().OpenInEditor(path, line);
    }

    // With load false the view stays without valid line positions until the test calls
    // InitializeContent itself. Otherwise the loading is awaited by pumping messages, so line
    // counts are final when the view is returned. The fixture does not delete the view; it ends it
    // through its window in CloseFileView.
    CFileView& OpenFileView(const std::string& path, bool load = true) {
        CFileView* created = new CFileView(Orvik::fromUtf8(path), nullptr, NewEntry(path), false, nullptr);
        EXPECT_TRUE(created->Create(strip.GetHwnd(), {0, 0, 640, 400}));
        open.push_back(created);
        if (load) {
            created->InitializeContent();
            EXPECT_TRUE(PumpUntil([created] { return created->GetLogView()->AreLinePositionsValid(); }));
        }
        return *created;
    }
    void CloseFileView(CFileView* fileView) {
        // Taken out first: ViewFromWindow calls GetHwnd on the entries of open, so none may stay
        // behind when its window goes.
        std::erase(open, fileView);
        plat::DestroyWindow(fileView->GetHwnd());
        plat::test::Drain();
    }
    // The name is fixed, so a second call writes the same file name again; a test that needs two
    // different files at once names the other one itself.
    std::string NumberedFile(int64_t lines) { return WriteLines("numbered.log", lines, NumberedLine); }

    // The message of the automation error that call raises; empty when it raises none.
    static std::u16string ErrorOf(const std::function<void()>& call) {
        // Exceptions come as pointers, and TakeException takes this one over. The message is
        // copied into the result before the exception is freed at the end of the statement.
        try {
            call();
        } catch (AutomationException* thrown) {
            return TakeException(thrown)->Message();
        }
        return {};
    }

    vuna::test::RecordingFrame strip;
    bool closeAnswer = true;
    bool refuseOpen = false;
    std::vector<CFileView*> open;
    std::vector<std::u16string> automationOpens;
    struct Move {
        CFileView* view;
        int32_t pane;
        CFileView* target;
        uint32_t flag;
        int32_t tab;
        bool operator==(const Move&) const = default;
    };
    std::vector<Move> moves;
};

// Posts a call to the user-interface thread: it runs inside the next wait that pumps.
class PostedCall : public plat::Window {
public:
    std::function<void()> call;
    void Post() { plat::PostMessage(GetHwnd(), plat::WM_USER + 7, 0, 0); }

protected:
    bool ProcessWindowMessage(plat::Hwnd, plat::MsgId msg, plat::WParam, plat::LParam, plat::LResult& result,
                              uint32_t) override {
        if (msg != plat::WM_USER + 7) return false;
        // The call is taken out before it runs. It may pump messages itself, and a second message
        // arriving then finds nothing to run; call can also be filled again for the next Post.
        if (call) std::exchange(call, {})();
        result = 0;
        return true;
    }
};

constexpr char16_t kGone[] = u"No such view -- might be closed";

int64_t LinesOf(vuna::CComView& com) { return com.HeldObject()->getLines(); }

TEST_F(ViewImplTest, AClosedViewRaisesFromEverySlotThatNeedsOne) {
    CFileView& fileView = OpenFileView(NumberedFile(20));
    const plat::Hwnd window = fileView.GetHwnd();
    ViewImpl view(window);
    view.AddFilter(u"line", true, 0);
    CloseFileView(&fileView);

    const OutputValue value;
    // Results that the caller would own are deleted, which matters only if a call fails to raise.
    const std::vector<std::pair<const char*, std::function<void()>>> calls = {
        {"Find", [&] { view.Find(u"line", false, 0, 0, false); }},
        {"StartFind", [&] { view.StartFind(u"line", false, 0, 0); }},
        {"MultiFind", [&] { view.MultiFind({u"a"}, false, 0, 0, false); }},
        {"StopFind", [&] { view.StopFind(); }},
        {"AddFilter", [&] { view.AddFilter(u"x", false, 0); }},
        {"ApplyFilter", [&] { view.ApplyFilter(false, true); }},
        {"FilterContentEx", [&] { view.FilterContentEx({}, false, true); }},
        {"GetSelectedLine", [&] { view.GetSelectedLine(0); }},
        {"GetLineContent", [&] { view.GetLineContent(0); }},
        {"GetFindMatchInfo", [&] { delete view.GetFindMatchInfo(0); }},
        {"GetDeltaTime", [&] { view.GetDeltaTime(1); }},
        {"AddValue", [&] { view.AddValue(&value); }},
        {"WaitForValidLines", [&] { view.WaitForValidLines(); }},
        {"AddSelectionToSnippets", [&] { view.AddSelectionToSnippets(); }},
        {"getLines", [&] { view.getLines(); }},
        {"getPath", [&] { view.getPath(); }},
        {"getID", [&] { view.getID(); }},
        {"getMonotoneTimestamps", [&] { view.getMonotoneTimestamps(); }},
    };
    for (const auto& [name, call] : calls) EXPECT_EQ(ErrorOf(call), kGone) << name;

    // The handle, the filter list and new value records belong to the object itself and work
    // without a view.
    EXPECT_EQ(ViewImpl::WindowOf(view.getViewHandle()), window);
    EXPECT_EQ(ErrorOf([&] { view.ClearFilters(); }), u"");
    EXPECT_TRUE(view.Filters().empty());
    std::unique_ptr<OutputValue> created(view.CreateValue());
    EXPECT_EQ(created->Line, -1);
}

TEST_F(ViewImplTest, AChildWindowFindsItsViewAndEachObjectKeepsItsOwnFilters) {
    CFileView& fileView = OpenFileView(NumberedFile(20));
    ViewImpl outer(fileView.GetHwnd());
    // Built from the handle of the log view inside, this object must resolve to the same file
    // view. The filters belong to each ViewImpl and not to the view they share.
    ViewImpl inner(fileView.GetLogView()->GetHwnd());
    std::unique_ptr<View> created(CreatorImpl().CreateView(&fileView));
    ASSERT_NE(created, nullptr);
    EXPECT_EQ(inner.getID(), outer.getID());
    EXPECT_EQ(created->getID(), outer.getID());
    EXPECT_EQ(inner.getLines(), 20);

    outer.AddFilter(u"line 1", true, 0);
    EXPECT_EQ(outer.Filters().size(), 1u);
    EXPECT_TRUE(inner.Filters().empty());
}

TEST_F(ViewImplTest, AWindowThatTakesTheSlotOfAClosedOneIsNotTheView) {
    CFileView& first = OpenFileView(NumberedFile(20));
    ViewImpl view(first.GetHwnd());
    const plat::Hwnd old = first.GetHwnd();
    CloseFileView(&first);
    CFileView& second = OpenFileView(NumberedFile(30));
    // Whether or not the slot came back, the old handle must not reach the new view.
    ASSERT_NE(second.GetHwnd(), old);
    EXPECT_EQ(ErrorOf([&] { view.getLines(); }), kGone);
}

TEST_F(ViewImplTest, ClosingTheViewEndsAWaitingFindAndFilter) {
    CFileView& fileView = OpenFileView(NumberedFile(400000));
    ViewImpl view(fileView.GetHwnd());
    PostedCall closer;
    ASSERT_TRUE(closer.Create({}, {0, 0, 10, 10}));
    // The message is queued before the find begins and runs inside the find's own wait. The
    // generated lines go on after the number, so the $ in the pattern lets no line match, and the
    // nested repetition makes the 400000 lines slow to search; the find is still busy when the
    // view closes.
    closer.call = [&] { CloseFileView(&fileView); };
    closer.Post();
    EXPECT_EQ(ErrorOf([&] { view.Find(u"(l.*)+ne 39999[0-9]$", true, 1, 0, false); }), kGone);

    CFileView& second = OpenFileView(NumberedFile(400000));
    ViewImpl filtering(second.GetHwnd());
    filtering.AddFilter(u"(l.*)+ne 39999[0-9]$", true, 1);
    // Needed again because the first run emptied call.
    closer.call = [&] { CloseFileView(&second); };
    closer.Post();
    // Unlike Find, ApplyFilter ends quietly with 0 when its view closes; the next call that needs
    // the view raises.
    EXPECT_EQ(filtering.ApplyFilter(false, true), 0);
    EXPECT_EQ(ErrorOf([&] { filtering.getLines(); }), kGone);
    plat::DestroyWindow(closer.GetHwnd());
}

TEST_F(ViewImplTest, ANestedFindOnTheSameObjectDoesNotHangTheOuterOne) {
    CFileView& fileView = OpenFileView(NumberedFile(200000));
    ViewImpl view(fileView.GetHwnd());
    PostedCall nested;
    ASSERT_TRUE(nested.Create({}, {0, 0, 10, 10}));
    int64_t inner = -1;
    // Runs on the same object while the outer find waits, and replaces its search. An outer wait
    // for its own search alone would not end; what counts is that both return, so the outer result
    // is not checked.
    nested.call = [&] { inner = view.Find(u"line 7 of", true, 0, 0, true); };
    nested.Post();
    view.Find(u"(l.*)+ne 1999[0-9]{2} ", true, 1, 0, true);
    // The inner call replaced the outer one's find: both came back.
    EXPECT_GE(inner, 0);
    plat::DestroyWindow(nested.GetHwnd());
}

TEST_F(ViewImplTest, SynchronousCallsWithNothingToDoReturnAtOnce) {
    CFileView& fileView = OpenFileView(NumberedFile(20));
    ViewImpl view(fileView.GetHwnd());
    EXPECT_EQ(view.Find(u"line 2 ", true, 0, 0, false), 1);
    // Empty expressions start no search, so the count 1 of the find before is returned. Waiting
    // for a search that was not started would hang.
    EXPECT_EQ(view.Find(u"", true, 0, 0, false), 1);
    EXPECT_EQ(view.MultiFind({u"", u""}, true, 0, 0, false), 1);
    EXPECT_EQ(view.ApplyFilter(false, true), 0);
    view.FilterContentEx({}, false, true);
    EXPECT_EQ(view.getLines(), 20);
}

TEST_F(ViewImplTest, WaitForValidLinesLeavesOnTheStopFlagOnly) {
    CFileView& pending = OpenFileView(NumberedFile(20), false);
    ViewImpl view(pending.GetHwnd());
    // The lines are not loaded, so without the flag this wait would go on; with it the call gives
    // kWaitTimeout. Once loading has been started, the same call waits until the positions are
    // valid and returns 0.
    vuna::MacroFlags::Stop().store(true);
    EXPECT_EQ(view.WaitForValidLines(), ViewImpl::kWaitTimeout);
    vuna::MacroFlags::Stop().store(false);
    pending.InitializeContent();
    EXPECT_EQ(view.WaitForValidLines(), 0);
    EXPECT_TRUE(view.getLinePositionsValid());
}

TEST_F(ViewImplTest, FindsAndFiltersOnARealView) {
    // Lines count from 0, and those divisible by 3 end in third: 0, 3 and so on up to 99, which
    // makes 34.
    CFileView& fileView = OpenFileView(WriteLines("values.log", 100, [](int64_t i) {
        return "entry " + std::to_string(i) + " value=" + std::to_string(i) + ".5 " +
               (i % 3 ? "odd" : "third");
    }));
    ViewImpl view(fileView.GetHwnd());

    // Only the expression: plain text, case ignored, nothing collected.
    EXPECT_EQ(view.Find(u"THIRD", false, 0, 0, false), 34);
    EXPECT_EQ(view.GetFindMatch(0), 0);
    // The 34 matches have the indexes 0 to 33; one past the end gives -1 and no error.
    EXPECT_EQ(view.GetFindMatch(34), -1);
    // The blank after the number keeps entry 10 to 19 out, so each text matches one line. Match
    // counts are asked by pattern index, and index 2 is past the two patterns.
    EXPECT_EQ(view.MultiFind({u"entry 1 ", u"entry 2 "}, true, 0, 0, true), 2);
    EXPECT_EQ(view.GetMatchCount(1), 1);
    EXPECT_EQ(view.GetMatchCount(2), 0);

    EXPECT_EQ(view.Find(u"value=([0-9.]+)", true, 1, 4, true), 100);
    std::unique_ptr<FindMatchInfo> info(view.GetFindMatchInfo(3));
    EXPECT_EQ(info->Line, 3);
    EXPECT_DOUBLE_EQ(info->DoubleValue, 3.5);
    EXPECT_EQ(info->IntValue, 0);
    std::unique_ptr<FindMatchInfo> past(view.GetFindMatchInfo(1000));
    EXPECT_EQ(past->TimeStamp, -1);
    EXPECT_EQ(past->PatternIndex, -1);

    view.AddFilter(u"third", true, 0);
    view.AddFilter(u"entry 1 ", true, 0);
    EXPECT_EQ(view.ApplyFilter(false, true), 0);
    // The count is awaited by pumping messages and not taken for granted on return. Applying the
    // same list again must give 35 again.
    ASSERT_TRUE(PumpUntil([&] { return view.getLines() == 35; }));
    EXPECT_EQ(view.ApplyFilter(false, true), 0);
    ASSERT_TRUE(PumpUntil([&] { return view.getLines() == 35; }));
    EXPECT_EQ(view.Filters().size(), 2u);

    const FilterSetting plain{u"ENTRY 2 ", 0, false}, regex{u"^entry 9[0-9] ", 1, true},
        wildcard{u"*value=5?.5*", 2, true};
    view.FilterContentEx({&plain, &regex, &wildcard}, false, true);
    ASSERT_TRUE(PumpUntil([&] { return view.getLines() == 21; }));
    // FilterContentEx works from the given list alone; the two filters added before stay stored
    // and unused.
    EXPECT_EQ(view.Filters().size(), 2u);

    EXPECT_EQ(ErrorOf([&] { view.GetDeltaTime(0); }), u"No time stamp available");
}

TEST_F(ViewImplTest, ValuesAndSelection) {
    CFileView& fileView = OpenFileView(NumberedFile(20));
    ViewImpl view(fileView.GetHwnd());
    OutputValue value;
    value.Name = u"count";
    value.Value = u"1";
    view.AddValue(&value);
    // A name that exists gets the new value instead of a second entry. The fields are copied,
    // since renaming the record to other below leaves the count entry as it is.
    value.Value = u"2";
    view.AddValue(&value);
    value.Name = u"other";
    view.AddValue(&value);
    // A reference to the live list, so the later sizes follow the removals.
    const auto& items = fileView.GetLogView()->GetValueItem()->children;
    ASSERT_EQ(items.size(), 2u);
    EXPECT_EQ(items[0]->name, u"count");
    EXPECT_EQ(items[0]->value, u"2");
    view.RemoveValue(u"missing");
    EXPECT_EQ(items.size(), 2u);
    view.RemoveValue(u"count");
    EXPECT_EQ(items.size(), 1u);

    view.Select(3, false, false);
    view.Select(5, true, false);
    view.Select(10, false, true);
    EXPECT_EQ(view.getSelectedLines(), 4u);
    for (const auto& [index, line] :
         std::vector<std::pair<int32_t, int64_t>>{{0, 3}, {2, 5}, {3, 10}, {4, -1}, {-1, -1}})
        EXPECT_EQ(view.GetSelectedLine(index), line) << index;
    // Line indexes start at 0 and the numbers in the generated text at 1.
    EXPECT_EQ(view.GetLineContent(2), u"line 3 of the generated log, with some text after the number");
}

TEST_F(ViewImplTest, ClosingThroughTheFrame) {
    const std::string path = NumberedFile(20);
    ViewImpl kept(OpenFileView(path).GetHwnd());
    closeAnswer = false;
    EXPECT_FALSE(kept.Close());
    // The file is deleted only if the close goes through: a refused close must leave both file and
    // view.
    kept.CloseAndDelete();
    EXPECT_TRUE(std::filesystem::exists(path));
    EXPECT_EQ(kept.getLines(), 20);
    EXPECT_EQ(ErrorOf([&] { delete kept.Duplicate(); }), u"Duplicate view failed!");

    closeAnswer = true;
    kept.CloseAndDelete();
    EXPECT_FALSE(std::filesystem::exists(path));
    EXPECT_EQ(ErrorOf([&] { kept.getLines(); }), kGone);

    ViewImpl closed(OpenFileView(NumberedFile(5)).GetHwnd());
    EXPECT_TRUE(closed.Close());
    EXPECT_EQ(ErrorOf([&] { closed.getLines(); }), kGone);
}

std::string ReadAll(const std::string& path) {
    // A missing file reads as an empty string. Binary mode keeps the bytes as they are for
    // comparison.
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

TEST_F(ViewImplTest, SaveSelectionAsRefusesWhatWouldLoseAFileAndOpensWhatItWrote) {
    const std::string path = NumberedFile(20);
    const std::filesystem::path dir = std::filesystem::path(path).parent_path();
    CFileView& fileView = OpenFileView(path);
    ViewImpl view(fileView.GetHwnd());
    const std::string source = ReadAll(path);
    const std::filesystem::path existing = dir / "existing.log";
    // The temporary stream closes at the end of the statement, so the text is on disk before the
    // test goes on.
    std::ofstream(existing) << "keep";
    const std::u16string existingName = Orvik::fromUtf8(existing.string());
    const std::filesystem::path folder = dir / "folder.log";
    // A directory with something in it is not removed by a plain remove, which brings about the
    // remove error.
    std::filesystem::create_directories(folder / "inside");

    // Nothing selected: nothing written, nothing opened.
    const std::u16string fresh = Orvik::fromUtf8((dir / "selection.log").string());
    EXPECT_EQ(ErrorOf([&] { delete view.SaveSelectionAs(fresh.c_str(), false); }),
              u"Save of selection failed!");
    view.Select(3, false, false);
    view.Select(5, true, false);
    const struct {
        std::u16string target;
        bool overwrite;
        std::u16string error;
    } refusals[] = {
        {existingName, false, u"File already exists -- use overwrite parameter for replacement!"},
        {Orvik::fromUtf8(folder.string()), true, u"File already exists but file remove failed!"},
        // The viewed file itself is never removed to make room.
        {Orvik::fromUtf8(path), true, u"Save of selection failed!"},
        {u"", true, u"Save of selection failed!"},
    };
    for (const auto& r : refusals)
        EXPECT_EQ(ErrorOf([&] { delete view.SaveSelectionAs(r.target.c_str(), r.overwrite); }), r.error)
            << Orvik::toUtf8(r.target);
    EXPECT_EQ(ReadAll(existing.string()), "keep");
    EXPECT_EQ(ReadAll(path), source);
    EXPECT_TRUE(automationOpens.empty());

    // Over an existing file with overwrite: the three lines, opened as a view of their own.
    std::unique_ptr<View> saved(view.SaveSelectionAs(existingName.c_str(), true));
    ASSERT_TRUE(saved);
    EXPECT_EQ(automationOpens, std::vector<std::u16string>{existingName});
    EXPECT_EQ(saved->getLines(), 3);
    EXPECT_EQ(saved->GetLineContent(0), view.GetLineContent(3));
    // The file was written but the frame opened no view.
    refuseOpen = true;
    // The error covers the opening as well: the written file stays although the call raises.
    EXPECT_EQ(ErrorOf([&] { delete view.SaveSelectionAs(fresh.c_str(), false); }),
              u"Save of selection failed!");
    EXPECT_TRUE(std::filesystem::exists(Orvik::toUtf8(fresh)));
}

TEST_F(ViewImplTest, SaveCopyAsOpensOnlyWhenAsked) {
    const std::string path = NumberedFile(20);
    const std::filesystem::path dir = std::filesystem::path(path).parent_path();
    ViewImpl view(OpenFileView(path).GetHwnd());
    const std::string copy = (dir / "copy.log").string();
    EXPECT_EQ(view.SaveCopyAs(Orvik::fromUtf8(copy).c_str(), false), nullptr);
    EXPECT_EQ(ReadAll(copy), ReadAll(path));
    EXPECT_TRUE(automationOpens.empty());
    std::unique_ptr<View> opened(
        view.SaveCopyAs(Orvik::fromUtf8((dir / "copy2.log").string()).c_str(), true));
    ASSERT_TRUE(opened);
    EXPECT_EQ(opened->getLines(), 20);

    // Through the class: Open 0 is Nothing with success, Open 1 without a view the create error.
    const plat::aut::Ref<vuna::CComView> com(new vuna::CComView(new ViewImpl(OpenFileView(path).GetHwnd())));
    plat::aut::DispId id = 0;
    ASSERT_EQ(com->getIDsOfNames(u"SaveCopyAs", id), plat::aut::S_OK);
    // Starts as a number, so an object result with a null pointer shows that the call wrote it.
    plat::aut::Variant result = plat::aut::Variant::I4(1);
    std::vector<plat::aut::Variant> args = {
        plat::aut::Variant::Bstr(Orvik::fromUtf8((dir / "c3.log").string())), plat::aut::Variant::I4(0)};
    EXPECT_EQ(com->invoke(id, plat::aut::kMethod, args, &result), plat::aut::S_OK);
    EXPECT_EQ(result.Type(), plat::aut::VT_DISPATCH);
    EXPECT_EQ(result.Object(), nullptr);
    refuseOpen = true;
    args = {plat::aut::Variant::Bstr(Orvik::fromUtf8((dir / "c4.log").string())), plat::aut::Variant::I4(1)};
    EXPECT_EQ(com->invoke(id, plat::aut::kMethod, args, &result), plat::aut::E_FAIL);
    const auto record = plat::aut::ErrorRecord::Take();
    ASSERT_TRUE(record);
    EXPECT_EQ(record->description, u"Unknown error - View instance create failed");
}

TEST_F(ViewImplTest, SplitFileWritesThePartsBesideTheFileInPlanOrder) {
    const std::string path = NumberedFile(300);
    const std::filesystem::path dir = std::filesystem::path(path).parent_path();
    ViewImpl view(OpenFileView(path).GetHwnd());
    const std::vector<std::u16string> parts = view.SplitFile(false, 3);
    ASSERT_EQ(parts.size(), 3u);
    std::string joined;
    for (const std::u16string& part : parts) {
        EXPECT_EQ(std::filesystem::path(Orvik::toUtf8(part)).parent_path(), dir) << Orvik::toUtf8(part);
        joined += ReadAll(Orvik::toUtf8(part));
    }
    EXPECT_LT(parts[0], parts[1]);
    EXPECT_LT(parts[1], parts[2]);
    EXPECT_EQ(joined, ReadAll(path));
}

// The editor of the EditorPath setting gets the file and the 1-based current line as arguments of
// their own, whatever blanks and quotes the path holds.
TEST_F(ViewImplTest, EditStartsTheEditorWithAnArgumentVector) {
    const std::string path = WriteLines("with \"quote\" and blank.log", 10, NumberedLine);
    const std::filesystem::path dir = std::filesystem::path(path).parent_path();
    const std::string out = (dir / "editor-args.txt").string();
    const std::string editor = (dir / "editor.sh").string();
    // The script writes each argument in brackets on a line of its own, first to a .tmp name that
    // is then renamed, so the record is complete once it exists. The output path stands unquoted
    // in the script, so the test directory must hold no blanks.
    std::ofstream(editor) << "#!/bin/sh\n{ for a in \"$@\"; do echo \"[$a]\"; done; } > " << out
                          << ".tmp && mv " << out << ".tmp " << out << "\n";
    std::filesystem::permissions(editor, std::filesystem::perms::owner_all);
    Config().setEditorPath(Orvik::fromUtf8(editor).c_str());
    // The engine's editor starter reads the program's configuration.
    struct ProgramConfig {
        // Held by an object, the root is cleared on the way out even when the ASSERT below returns
        // early.
        explicit ProgramConfig(::AppConfig* root) { ::config::SetAppConfigRoot(root); }
        ~ProgramConfig() { ::config::SetAppConfigRoot(nullptr); }
    } program(Config().get());
    ViewImpl view(OpenFileView(path).GetHwnd());
    view.setCurrentLine(4);
    view.Edit();
    // Waits for the state: the editor renames its record into place when done.
    ASSERT_TRUE(PumpUntil([&] { return std::filesystem::exists(out); }));
    EXPECT_EQ(ReadAll(out), "[" + path + "]\n[-n5]\n");
}

TEST_F(ViewImplTest, MoveTurnsDockModesIntoFlagsAndPaneQueriesGoToTheFrame) {
    CFileView& first = OpenFileView(NumberedFile(5));
    CFileView& second = OpenFileView(WriteLines("second.log", 5, NumberedLine));
    ViewImpl view(first.GetHwnd());
    ViewImpl target(second.GetHwnd());
    // Mode 0 becomes flag 16, modes 1 to 4 become 1, 2, 4 and 8, and mode 5 does not reach the
    // frame.
    for (int32_t mode = 0; mode <= 5; ++mode) view.Move(1, &target, mode, 3);
    view.Move(7, nullptr, -1, 0);
    const std::vector<Move> expected = {
        {&first, 1, &second, 16, 3}, {&first, 1, &second, 1, 3}, {&first, 1, &second, 2, 3},
        {&first, 1, &second, 4, 3},  {&first, 1, &second, 8, 3},
    };
    EXPECT_EQ(moves, expected) << "modes 5 and -1 move nothing";
    // A closed target counts as none.
    CloseFileView(&second);
    moves.clear();
    view.Move(0, &target, 0, 0);
    EXPECT_EQ(moves, (std::vector<Move>{{&first, 0, nullptr, 16, 0}}));
    EXPECT_EQ(view.getPaneIndex(), 2);

    // Open asks the main frame through the view, with the per-file window and the path.
    view.Open(u"/logs/next.log");
    ASSERT_EQ(frame.Count(u"CMeinFrame::openFile"), 1u);
    EXPECT_EQ(plat::Hwnd::FromValue(uint64_t(frame.received.back().wParam)), first.GetHwnd());
}

using plat::aut::Variant;

// Late binding as a script does it; the error record's text, empty on success.
std::u16string CallCom(plat::aut::DispatchObject& object, std::u16string_view name, uint8_t kind,
                       std::vector<Variant> args, Variant* result = nullptr) {
    plat::aut::DispId id = 0;
    EXPECT_EQ(object.getIDsOfNames(name, id), plat::aut::S_OK) << Orvik::toUtf8(name);
    if (object.invoke(id, kind, args, result) == plat::aut::S_OK) return {};
    const auto record = plat::aut::ErrorRecord::Take();
    // A failure without a record gets a text of its own, since an empty one stands for success.
    return record ? record->description : u"(no record)";
}

TEST_F(ViewImplTest, TheComClassConvertsArgumentsAndResults) {
    CFileView& fileView = OpenFileView(NumberedFile(20));
    const plat::aut::Ref<vuna::CComView> com(new vuna::CComView(new ViewImpl(fileView.GetHwnd())));
    Variant result;
    // Only the expression: matchCase defaults to true.
    EXPECT_EQ(CallCom(*com, u"Find", plat::aut::kMethod, {Variant::Bstr(u"LINE 2 ")}, &result), u"");
    EXPECT_EQ(result.IntValue(), 0);
    EXPECT_EQ(
        CallCom(*com, u"Find", plat::aut::kMethod, {Variant::Bstr(u"LINE 2 "), Variant::I4(0)}, &result),
        u"");
    EXPECT_EQ(result.IntValue(), 1);
    EXPECT_EQ(CallCom(*com, u"LinePositionsValid", plat::aut::kGet, {}, &result), u"");
    EXPECT_EQ(result.IntValue(), -1);
    EXPECT_EQ(CallCom(*com, u"Lines", plat::aut::kGet, {}, &result), u"");
    EXPECT_EQ(result.IntValue(), 20);

    std::vector<Variant> texts;
    // The number is skipped, not turned into text: a search for 7 would also find the lines
    // numbered 7 and 17 and give 4.
    texts.push_back(Variant::I4(7));
    texts.push_back(Variant::Bstr(u"line 3 "));
    texts.push_back(Variant::Bstr(u"line 4 "));
    EXPECT_EQ(CallCom(*com, u"MultiFind", plat::aut::kMethod,
                      {Variant::Array(plat::aut::SafeArray::FromVariants(std::move(texts)))}, &result),
              u"");
    EXPECT_EQ(result.IntValue(), 2);

    EXPECT_EQ(CallCom(*com, u"AddValue", plat::aut::kMethod, {Variant()}),
              u"Unknown error - unexpected type not usable for cast");
    const plat::aut::Ref<vuna::CComFindMatchInfo> info(new vuna::CComFindMatchInfo(new FindMatchInfo()));
    EXPECT_EQ(CallCom(*com, u"AddValue", plat::aut::kMethod, {Variant::Dispatch(info.get())}),
              u"Invalid object (not a OutputValue)");

    const plat::aut::Ref<vuna::CComFilterSetting> filter(
        new vuna::CComFilterSetting(new FilterSetting{u"line 1", 0, true}));
    // A wrong element makes the whole call fail before the good filter takes effect, so all 20
    // lines remain.
    std::vector<Variant> mixed;
    mixed.push_back(Variant::Dispatch(filter.get()));
    mixed.push_back(Variant::Dispatch(com.get()));
    EXPECT_EQ(CallCom(*com, u"FilterContentEx", plat::aut::kMethod,
                      {Variant::Array(plat::aut::SafeArray::FromVariants(std::move(mixed))), Variant::I4(0)}),
              u"Invalid object (not a FilterSetting)");
    EXPECT_EQ(LinesOf(*com), 20);

    CloseFileView(&fileView);
    EXPECT_EQ(CallCom(*com, u"Lines", plat::aut::kGet, {}, &result), kGone);
}

// The traces of the View class: the member's name and its value, formatted as the frame says;
// a method that raises writes its error trace, an accessor none.
TEST_F(ViewImplTest, TheComClassTracesEachFormOfMember) {
    const std::string path = NumberedFile(20);
    CFileView& fileView = OpenFileView(path);
    const plat::aut::Ref<vuna::CComView> com(new vuna::CComView(new ViewImpl(fileView.GetHwnd())));
    const std::filesystem::path trace =
        std::filesystem::temp_directory_path() / ("vuna-comview-" + std::to_string(::getpid()) + ".log");
    Orvik::DebugMessenger& log = Orvik::DebugMessenger::getInstance();
    const Orvik::eMessageLevel levelBefore = log.getLevel();
    log.setLevel(Orvik::eMessageLevel(3));
    log.openDumpFile(trace.u16string().c_str(), false);
    vuna::MacroFlags::Logging() = true;
    Variant result;
    // Case is ignored here, and the text matches the lines numbered 1 and 10 to 19, hence the 11
    // in the trace.
    CallCom(*com, u"Find", plat::aut::kMethod, {Variant::Bstr(u"line 1"), Variant::I4(0)}, &result);
    CallCom(*com, u"Lines", plat::aut::kGet, {}, &result);
    CallCom(*com, u"CurrentLine", plat::aut::kPut, {Variant::I4(3)});
    CallCom(*com, u"SyncLock", plat::aut::kPut, {Variant::I4(0)});
    CallCom(*com, u"Path", plat::aut::kGet, {}, &result);
    CallCom(*com, u"ClearSelection", plat::aut::kMethod, {});
    // The directory does not exist, so the append raises and its trace ends in the exception.
    CallCom(*com, u"AppendFile", plat::aut::kMethod, {Variant::Bstr(u"/nonexistent-vuna/x.log")});
    vuna::MacroFlags::Logging() = false;
    CallCom(*com, u"Lines", plat::aut::kGet, {}, &result);
    log.closeDumpFile();
    log.setLevel(levelBefore);
    std::string text;
    // Dropping zero bytes makes ASCII text of two-byte characters searchable as narrow text.
    for (char c : ReadAll(trace.string()))
        if (c != 0) text += c;
    std::filesystem::remove(trace);
    const std::string lines[] = {
        "AUT <- View::Find() : 11",
        "GET View::Lines = 20",
        "PUT View::CurrentLine = 3",
        "PUT View::SyncLock = FALSE",
        "GET View::Path = " + path,
        "AUT <- View::ClearSelection()",
        "AUT <- View::AppendFile() : Exception: ",
    };
    size_t at = 0;
    for (const std::string& line : lines) {
        const size_t found = text.find(line, at);
        EXPECT_NE(found, std::string::npos) << line << "\nin:\n" << text;
        // The search goes on behind each hit, so the traces have to come in the order of the
        // calls. A missing one leaves the position alone and does not fail those after it.
        if (found != std::string::npos) at = found + 1;
    }
    // Lines was read twice, the second time with the flag off, so a second hit would be a trace
    // written without it.
    EXPECT_EQ(text.find("GET View::Lines", text.find("GET View::Lines") + 1), std::string::npos)
        << "no trace without the logging flag";
}

}  // namespace
}  // namespace vna
