/*
 * Checks how the main frame keeps its views: the tree of docked tab strips, the order of the view
 * list, clones and snippet views, broadcasts, and what comes back after a restart. The fixture
 * gives views a letter by their window, so that Tree and Order can write an arrangement as short
 * text, such as "V([a]|[bc])" for a beside a strip with b and c. Small subclass procedures listen
 * to the messages that the frame and its views receive. The last test does without the fixture and
 * runs the whole application twice on the same settings.
 */
#include <algorithm>
#include <cmath>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "DockTestSupport.h"
#include "MainFrameSupport.h"
#include "app/MacroRuntime.h"
#include "app/RunApplication.h"
#include "app/frame/docking/CHoriziontalDockSplitter.h"
#include "app/frame/docking/CVerticalDockSplitter.h"
#include "app/frame/docking/DockMessages.h"
#include "config/AppConfigRoot.h"
#include "engine/VirtualLineFile.h"
#include "platform/drawing/DrawingObjects.h"
#include "platform/windows/MessageQueue.h"
#include "platform/core/Messages.h"
#include "platform/drawing/Painting.h"
#include "platform/core/Styles.h"
#include "platform/windows/WindowSubclass.h"
#include "platform/windows/Focus.h"
#include "views/CFileView.h"
#include "orvik/FileSystem.h"
#include "views/CFileView.h"
#include "views/CLargeFileView.h"

namespace vuna {
namespace {

using test::MainFrameFixture;

// Views named a, b, c, ... by the order their files were opened in.
class MainFrameViewsTest : public MainFrameFixture {
protected:
    // The letters are given right after the start, while Views() still has the order of opening;
    // later commands may reorder the list, but a window keeps its letter. One letter for each file
    // allows 26 files at most.
    void StartWith(size_t files) {
        std::vector<std::u16string> paths;
        for (size_t i = 0; i < files; ++i)
            paths.push_back(Orvik::fromUtf8(WriteLog(std::string(1, char('a' + i)) + ".log", 30)));
        Start(paths);
        ASSERT_EQ(m_frame->Views().size(), files);
        for (size_t i = 0; i < files; ++i) names[m_frame->Views()[i]->GetHwnd().Value()] = char('a' + i);
    }
    // Searches the current list on each call, so the result is right after a reordering too. It is
    // null when no listed view has the letter; clones and snippet views have one only if the test
    // enters it in names.
    CFileView* View(char name) {
        for (CFileView* view : m_frame->Views())
            if (names[view->GetHwnd().Value()] == name) return view;
        return nullptr;
    }
    // A split becomes V(left|right) or H(top/bottom), with both children written the same way, and
    // a leaf becomes its tabs in strip order between brackets. A window without an entry in names
    // shows as '?'. The entry is looked for with count first, because operator[] would add one.
    std::string Describe(const DockFrame& frame) {
        if (!frame.IsLeaf()) {
            const bool vertical = frame.GetVerticalSplitter() != nullptr;
            return std::string(vertical ? "V(" : "H(") + Describe(*frame.GetFirstChild()) +
                   (vertical ? "|" : "/") + Describe(*frame.GetSecondChild()) + ")";
        }
        std::string text = "[";
        if (const SimpleTabControl* strip = frame.GetStrip())
            for (const TabItem& tab : strip->GetTabs())
                text += names.count(tab.window.Value()) ? names[tab.window.Value()] : '?';
        return text + "]";
    }
    std::string Tree() { return Describe(m_frame->ViewDockFrame()); }
    std::string Order() {
        std::string order;
        for (CFileView* view : m_frame->Views()) order += names[view->GetHwnd().Value()];
        return order;
    }
    void Command(uint32_t id) {
        plat::SendMessage(m_frame->GetHwnd(), plat::WM_COMMAND, id, 0);
        plat::test::Drain();
    }
    void Activate(char name) {
        m_frame->ActivateViewAtLine(View(name)->GetHwnd(), -1);
        ASSERT_EQ(m_frame->GetActiveView(false), View(name));
    }
    // FindTab is asked only of the strip that holds the window, so its result can be used as an
    // index. A view in no strip gives a text that matches no real caption.
    std::u16string CaptionOf(CFileView* view) {
        const SimpleTabControl* strip = m_frame->ViewDockFrame().FindStripHoldingWindow(view->GetHwnd());
        return strip ? strip->GetTabs()[size_t(strip->FindTab(view->GetHwnd()))].text : u"(no tab)";
    }

    std::map<uint64_t, char> names;
};

TEST_F(MainFrameViewsTest, ArrangementCommandsRebuildTheViewArea) {
    StartWith(5);
    EXPECT_EQ(Tree(), "[abcde]");
    // Each case starts from the arrangement the one before it left, so the rows cannot be
    // reordered freely. Five views in two rows give three above and two below, and a run is halved
    // with the smaller part first: c, d, e becomes [c] beside [d] and [e]. After 33181 the list is
    // c, e, d, b, a; 33182 then inserts e, d, b, a at the front one by one, which gives [abde].
    const struct {
        uint32_t id;
        const char* tree;
        const char* order;
    } cases[] = {
        {32990, "H(V([a]|V([b]|[c]))/V([d]|[e]))", "abcde"},
        {32992, "V(V([a]|[b])|V([c]|V([d]|[e])))", "abcde"},
        {32993, "H(H([a]/[b])/H([c]/H([d]/[e])))", "abcde"},
        // The last active view (c) alone, the others beside it: each inserted first, so the
        // strip shows them in reverse. The list follows the screen from then on.
        {33181, "V([c]|[edba])", "cedba"},
        {33182, "H([c]/[abde])", "cabde"},
        {32996, "V([c]|H(V([a]|[b])/V([d]|[e])))", "cabde"},
        {32997, "H([c]/H(V([a]|[b])/V([d]|[e])))", "cabde"},
        {32991, "[cabde]", "cabde"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.id);
        Activate('c');
        Command(c.id);
        EXPECT_EQ(Tree(), c.tree);
        EXPECT_EQ(Order(), c.order);
        // Each redraw lock taken while the tree is rebuilt must be released again; one left over
        // would keep the area from being painted.
        EXPECT_EQ(GetRedrawLockCount(m_frame->ViewDockFrame().GetHwnd()), 0);
        // The view active before is the selected tab of its strip again.
        const SimpleTabControl* strip = m_frame->ViewDockFrame().FindStripHoldingWindow(View('c')->GetHwnd());
        ASSERT_TRUE(strip);
        EXPECT_EQ(strip->GetActiveWindow(), View('c')->GetHwnd());
    }
    EXPECT_EQ(m_frame->GetPaneCount(), 1);
    // The list is c, a, b, d, e by now, so the top row gets c, a, b and the bottom row d, e.
    Command(32990);
    EXPECT_EQ(m_frame->GetPaneCount(), 5);
    // Panes by their place on the screen: the top row left to right, then the bottom row.
    std::string panes;
    for (const DockFrame::PaneRect& pane : m_frame->GetSortedPanes())
        panes += names[m_frame->ViewDockFrame().FindStripByWindow(pane.strip)->GetTabs()[0].window.Value()];
    EXPECT_EQ(panes, "cabde");
    EXPECT_TRUE(messages.empty());
}

TEST_F(MainFrameViewsTest, WithOneViewNothingIsArrangedAndNextAndPreviousStay) {
    StartWith(1);
    // A single view leaves nothing to split off, so each command must keep the one strip. Next and
    // previous then wrap from the view to itself.
    for (const uint32_t id : {32991u, 32990u, 32992u, 32993u, 32996u, 32997u, 33181u, 33182u}) {
        SCOPED_TRACE(id);
        Command(id);
        EXPECT_EQ(Tree(), "[a]");
    }
    m_frame->ActivateNextView();
    m_frame->ActivatePreviousView();
    EXPECT_EQ(m_frame->GetActiveView(true), View('a'));
}

TEST_F(MainFrameViewsTest, NextAndPreviousWrapAround) {
    StartWith(3);
    // c is the last of three, so next goes round to a, and previous goes from a round to c again
    // before it reaches b.
    Activate('c');
    m_frame->ActivateNextView();
    EXPECT_EQ(m_frame->GetActiveView(false), View('a'));
    m_frame->ActivatePreviousView();
    EXPECT_EQ(m_frame->GetActiveView(false), View('c'));
    m_frame->ActivatePreviousView();
    EXPECT_EQ(m_frame->GetActiveView(false), View('b'));
    EXPECT_EQ(m_frame->GetTabIndex(View('b')->GetHwnd()), 1);
    // The null window gives -1 here, while IndexOfWindow gives 0 for the frame's own window, the
    // same as for the first view. A 0 from IndexOfWindow therefore does not prove that the window
    // is a view.
    EXPECT_EQ(m_frame->GetTabIndex({}), -1);
    EXPECT_EQ(m_frame->IndexOfWindow(View('c')->GetHwnd()), 2);
    EXPECT_EQ(m_frame->IndexOfWindow(m_frame->GetHwnd()), 0);
}

TEST_F(MainFrameViewsTest, ClonesAreNumberedWithoutGapsWhenOneCloses) {
    StartWith(1);
    CFileView* first = View('a');
    CFileView* second = m_frame->CloneView(first);
    ASSERT_TRUE(second);
    // This clone is made from the first view too, so it splits that view's half: V([a]|[b])
    // becomes V(V([a]|[c])|[b]). The numbers in the captions follow the order of making, not the
    // place on the screen.
    CFileView* third = m_frame->CloneView(first);
    ASSERT_TRUE(third);
    // StartWith named only the opened file, and Tree needs a letter for the clones as well.
    names[second->GetHwnd().Value()] = 'b';
    names[third->GetHwnd().Value()] = 'c';
    // Each clone stands right of the view it was made from.
    EXPECT_EQ(Tree(), "V(V([a]|[c])|[b])");
    EXPECT_EQ(CaptionOf(first), u"a.log");
    EXPECT_EQ(CaptionOf(second), u"a.log : 2");
    EXPECT_EQ(CaptionOf(third), u"a.log : 3");
    // A view of the same file exists already, so it is returned and no fourth one is made.
    EXPECT_EQ(m_frame->FindOrCloneView(third), first);

    // The steps of closing a view are done by hand, and their order matters. RenumberClones gets
    // the view while it still exists and closes the gap it will leave, so ": 3" becomes ": 2".
    // ForgetView takes it off the list, and only then is its window destroyed.
    m_frame->RenumberClones(second);
    m_frame->ForgetView(second);
    plat::DestroyWindow(second->GetHwnd());
    plat::test::Drain();
    EXPECT_EQ(CaptionOf(first), u"a.log");
    EXPECT_EQ(CaptionOf(third), u"a.log : 2");
    EXPECT_EQ(m_frame->Views().size(), 2u);
}

TEST_F(MainFrameViewsTest, SnippetViewsAreMadeOnceAndNeverForASnippetView) {
    StartWith(2);
    // Counts the entries of the temporary folder. Only differences are compared, so whatever lay
    // there before the test does not matter.
    const auto tempFileCount = [] {
        const std::string folder = Orvik::toUtf8(FileSystem::getTempFolder());
        return size_t(std::distance(std::filesystem::directory_iterator(folder),
                                    std::filesystem::directory_iterator()));
    };
    const size_t tempFiles = tempFileCount();
    CFileView* global = m_frame->GetGlobalSnippetView();
    ASSERT_TRUE(global);
    EXPECT_EQ(m_frame->GetGlobalSnippetView(), global);
    EXPECT_EQ(m_frame->Views().size(), 3u);
    EXPECT_TRUE(m_frame->IsGlobalSnippetView(global->GetLogView()));
    const SimpleTabControl* strip = m_frame->ViewDockFrame().FindStripHoldingWindow(global->GetHwnd());
    ASSERT_TRUE(strip);
    const TabItem& tab = strip->GetTabs()[size_t(strip->FindTab(global->GetHwnd()))];
    EXPECT_EQ(tab.text, u"Global snippets");
    EXPECT_EQ(tab.images, std::vector<int32_t>{CLargeFileView::kIconSnippetView});
    // The view's own file beside the name it was given; a second request makes none.
    const size_t made = tempFileCount();
    EXPECT_GT(made, tempFiles);
    m_frame->GetGlobalSnippetView();
    EXPECT_EQ(tempFileCount(), made);

    CFileView* a = View('a');
    // With false the call only searches and finds nothing yet; with true it makes the snippet view
    // and ties it to a.
    EXPECT_FALSE(m_frame->FindViewByName(a, false));
    CFileView* snippets = m_frame->FindViewByName(a, true);
    ASSERT_TRUE(snippets);
    EXPECT_EQ(snippets->GetLogView()->GetRecentFile().getType(), CFileView::kTypeSnippets);
    EXPECT_EQ(a->GetLogView()->GetSnippetView(), snippets->GetLogView());
    EXPECT_EQ(m_frame->FindViewByName(a, true), snippets);
    // Neither a file's snippet view nor the global one gets snippets of its own. That leaves four
    // views: a, b, the global one and the one of a.
    EXPECT_FALSE(m_frame->FindViewByName(snippets, true));
    EXPECT_FALSE(m_frame->FindViewByName(global, true));
    EXPECT_EQ(m_frame->Views().size(), 4u);
    // The snippet view is found under the path of a's file, so the type has to tell the two views
    // apart.
    EXPECT_EQ(m_frame->FindViewByTypeAndName(a->GetLogView()->GetFilePath(), CFileView::kTypeSnippets),
              snippets);
    // Local names differ by case on Linux.
    std::u16string upper = a->GetLogView()->GetFilePath();
    upper.back() = u'G';
    EXPECT_FALSE(m_frame->FindViewByTypeAndName(upper, CFileView::kTypeFile));
}

TEST_F(MainFrameViewsTest, PaintBuffersOfHiddenViewsGoOnlyOverTheObjectLimit) {
    // Every view painted while it was the front tab; a and b are hidden behind c now.
    StartWith(3);
    SimpleTabControl* strip = m_frame->ViewDockFrame().GetStrip();
    // A view has to be shown and painted once before it can hold buffers, so each tab is selected
    // and drawn in turn.
    for (int32_t i = 0; i < strip->GetTabCount(); ++i) {
        strip->SelectTab(i);
        plat::test::Snapshot(strip->GetActiveWindow());
    }
    // The object count is replaced only while the frame decides. Setting it to nullopt brings the
    // real count back, so the result is the number of objects left after the release. 5000 is
    // still within the limit, 5001 is the first count over it.
    const auto releaseAt = [&](size_t objects) {
        plat::test::SetLiveDrawingObjectCount(objects);
        m_frame->ReleasePaintBuffersOverLimit();
        plat::test::SetLiveDrawingObjectCount(std::nullopt);
        return plat::GetLiveDrawingObjectCount();
    };
    // The frame itself hidden (minimised to the tray): every view is hidden with its buffers.
    plat::ShowWindow(m_frame->GetHwnd(), plat::SW_HIDE);
    const size_t before = plat::GetLiveDrawingObjectCount();
    EXPECT_EQ(releaseAt(5000), before);
    // Over the limit the buffers go; the views paint them again when shown.
    EXPECT_LE(releaseAt(5001), before);
    plat::ShowWindow(m_frame->GetHwnd(), plat::SW_SHOW);
    EXPECT_FALSE(plat::test::Snapshot(strip->GetActiveWindow()).isNull());
}

TEST_F(MainFrameViewsTest, TabTipsShowTheFileOfAViewAndLeaveOtherTextsAlone) {
    StartWith(1);
    std::u16string text = u"kept";
    // wParam carries the address of the string and lParam the window asked about, and the answer
    // is written straight into the string. The frame's own window is not a view, so the text stays
    // as it was.
    plat::SendMessage(m_frame->GetHwnd(), TabTooltipMessageId(), plat::PackPointer<plat::WParam>(&text),
                      m_frame->GetHwnd().ToLParam());
    EXPECT_EQ(text, u"kept");
    plat::SendMessage(m_frame->GetHwnd(), TabTooltipMessageId(), plat::PackPointer<plat::WParam>(&text),
                      View('a')->GetHwnd().ToLParam());
    EXPECT_TRUE(text.starts_with(View('a')->GetLogView()->GetFilePath() + u"\nSize : "))
        << Orvik::toUtf8(text);
}

// What the frame hears of view changes, and a handler that asks for the active view again.
struct LineDetailsSpy {
    CMainFrame* frame = nullptr;
    std::vector<plat::Hwnd> windows;
    int depth = 0;
    int deepest = 0;
    static plat::LResult Proc(plat::Hwnd hwnd, plat::MsgId msg, plat::WParam wParam, plat::LParam lParam,
                              uintptr_t, uintptr_t refData) {
        // refData is the address passed to SetWindowSubclass, which is how a static procedure gets
        // at the spy of the test.
        auto* spy = reinterpret_cast<LineDetailsSpy*>(refData);
        if (msg == plat::RegisterWindowMessage(u"CMainFrame::UpdateLineDetails")) {
            spy->windows.push_back(plat::Hwnd::FromParam(uintptr_t(lParam)));
            // depth is raised before the question and lowered after it. If GetActiveView announced
            // a change from in here, Proc would be entered again with depth 2, and deepest would
            // keep that value.
            spy->deepest = std::max(spy->deepest, ++spy->depth);
            spy->frame->GetActiveView(false);
            --spy->depth;
            return 0;
        }
        return plat::DefSubclassProc(hwnd, msg, wParam, lParam);
    }
};

TEST_F(MainFrameViewsTest, TheActiveViewIsAnnouncedOncePerChangeAndNotForAFallBack) {
    StartWith(2);
    ASSERT_EQ(m_frame->GetActiveView(false), View('b'));
    LineDetailsSpy spy;
    spy.frame = m_frame.get();
    plat::SetWindowSubclass(m_frame->GetHwnd(), &LineDetailsSpy::Proc, 1, reinterpret_cast<uintptr_t>(&spy));
    // b is active from the start, so of these four calls only the second and the fourth change
    // anything: a is announced, then b.
    Activate('b');
    Activate('a');
    Activate('a');
    Activate('b');
    EXPECT_EQ(spy.windows, (std::vector<plat::Hwnd>{View('a')->GetHwnd(), View('b')->GetHwnd()}));
    EXPECT_EQ(spy.deepest, 1) << "the handler's own question must not announce again";
    // Without the focus in a view the fall-back answers, silently.
    plat::SetFocus(m_frame->ReBarWindow());
    spy.windows.clear();
    // With true some view is returned even though none has the focus; with false the answer is
    // null.
    EXPECT_TRUE(m_frame->GetActiveView(true));
    EXPECT_FALSE(m_frame->GetActiveView(false));
    EXPECT_TRUE(spy.windows.empty());
    // The spy is a local variable, so the procedure has to go before the test ends. Procedure and
    // id must be the same as when it was set.
    plat::RemoveWindowSubclass(m_frame->GetHwnd(), &LineDetailsSpy::Proc, 1);
}

TEST_F(MainFrameViewsTest, ViewsAreFoundByTheirFilesIdAndTheEndLineLiesAfterTheLastLine) {
    StartWith(2);
    CFileView* a = View('a');
    CLargeFileView* list = a->GetLogView();
    const CMainFrame::ViewId id = list->GetLineFile()->GetId();
    EXPECT_EQ(m_frame->GetViewPathById(id), list->GetFilePath());
    // A default id belongs to no view: the path is empty, and activating it leaves b active
    // although a line is given.
    EXPECT_EQ(m_frame->GetViewPathById(CMainFrame::ViewId{}), u"");
    m_frame->ActivateViewById(CMainFrame::ViewId{}, 3, false);
    EXPECT_EQ(m_frame->GetActiveView(false), View('b')) << "an unknown id does nothing";
    m_frame->ActivateViewById(id, 3, true);
    EXPECT_EQ(m_frame->GetActiveView(false), a);
    EXPECT_EQ(list->GetFocusLine(), 3);
    const int64_t end = list->GetEndLine();
    // 30 lines, each ended: the end lies on the empty line after them.
    EXPECT_EQ(end, 30);
}

TEST_F(MainFrameViewsTest, BroadcastsReachEveryViewAndPane) {
    StartWith(2);
    test::Recorder pane;
    pane.Create(m_frame->GetHwnd(), {0, 0, 10, 10}, u"", plat::WS_CHILD);
    // As pane 5 the recorder becomes one of the frame's panes, which is what makes the broadcasts
    // reach it.
    m_frame->SetPaneWindow(5, pane.GetHwnd());
    // Each view's window and list, as the views hear them.
    std::map<uint64_t, std::vector<std::pair<plat::MsgId, plat::LParam>>> heard;
    // The lambda captures nothing, because only then does it convert to a plain function pointer;
    // the map comes in through refData instead. Registered messages have numbers from 0xC000 up,
    // so ordinary window traffic is not recorded.
    const auto spy = [](plat::Hwnd hwnd, plat::MsgId msg, plat::WParam wParam, plat::LParam lParam, uintptr_t,
                        uintptr_t refData) -> plat::LResult {
        if (msg >= 0xC000)
            (*reinterpret_cast<decltype(heard)*>(refData))[hwnd.Value()].push_back({msg, lParam});
        return plat::DefSubclassProc(hwnd, msg, wParam, lParam);
    };
    for (CFileView* view : m_frame->Views()) {
        plat::SetWindowSubclass(view->GetHwnd(), spy, 7, reinterpret_cast<uintptr_t>(&heard));
        plat::SetWindowSubclass(view->GetLogView()->GetHwnd(), spy, 7, reinterpret_cast<uintptr_t>(&heard));
    }
    const plat::MsgId reload = plat::RegisterWindowMessage(u"Vuna::ReloadExtensions");
    const plat::MsgId highlights = plat::RegisterWindowMessage(u"Vuna::ChangeHighlights");
    const plat::MsgId pattern = plat::RegisterWindowMessage(u"Vuna::TimePatternTest");
    m_frame->BroadcastReloadExtensions(true);
    m_frame->BroadcastChangeHighlights(u"Errors");
    m_frame->BroadcastTimePatternTest(nullptr);
    const auto got = [&](plat::Hwnd window, plat::MsgId msg) {
        const auto& list = heard[window.Value()];
        return std::count_if(list.begin(), list.end(), [msg](const auto& e) { return e.first == msg; });
    };
    for (CFileView* view : m_frame->Views()) {
        // The reload message goes to the view's window, the other two to the list inside it. A
        // count of exactly 1 also catches a broadcast that reaches a window twice.
        EXPECT_EQ(got(view->GetHwnd(), reload), 1);
        EXPECT_EQ(got(view->GetLogView()->GetHwnd(), highlights), 1);
        EXPECT_EQ(got(view->GetLogView()->GetHwnd(), pattern), 1);
        // heard ends with the test body while the windows may live on, so the procedures that
        // write to it are removed here.
        plat::RemoveWindowSubclass(view->GetHwnd(), spy, 7);
        plat::RemoveWindowSubclass(view->GetLogView()->GetHwnd(), spy, 7);
    }
    EXPECT_EQ(pane.Count(reload), 1u);
    EXPECT_EQ(pane.Only(reload)[0].wParam, plat::WParam(1));
}

TEST_F(MainFrameViewsTest, ADragEndsWhenTheProgramIsDeactivated) {
    StartWith(2);
    DockFrame& views = m_frame->ViewDockFrame();
    // Moving b into a strip of its own gives a split with a splitter, so that the end of the drag
    // can be checked against a real arrangement.
    views.MoveTab(View('b')->GetHwnd(), views.GetStrip()->GetHwnd(), eDockRight, -1);
    ASSERT_EQ(Tree(), "V([a]|[b])");
    SimpleTabControl* strip = views.FindStripHoldingWindow(View('a')->GetHwnd());
    // The notification that starts a drag is built by hand and sent to the strip's parent, with
    // tab 0, which is a, as the pressed one. No mouse input is needed.
    TabDragNotify notify;
    notify.header.hwndFrom = strip->GetHwnd();
    notify.header.code = kTabDragNotifyCode;
    notify.pressedIndex = 0;
    notify.strip = strip;
    plat::SendRecord(plat::GetParent(strip->GetHwnd()), plat::WM_NOTIFY, 0, notify);
    ASSERT_TRUE(views.GetDragState());
    plat::SendMessage(m_frame->GetHwnd(), plat::WM_ACTIVATEAPP, 0, 0);
    EXPECT_FALSE(views.GetDragState());
    // The drag is dropped without moving anything: the tree is the same as before, and the
    // splitter is visible.
    EXPECT_EQ(Tree(), "V([a]|[b])");
    EXPECT_TRUE(plat::IsWindowVisible(views.GetVerticalSplitter()->GetHwnd()));
}

// The stored layout is used only when it names exactly the stored files.
TEST_F(MainFrameViewsTest, AStoredLayoutThatDoesNotFitTheStoredFilesGivesPlainTabs) {
    // The numbers between the brackets are places in the list of stored files: [1] is b, 0:2 is a
    // and c. The other rows each fail in their own way: file 3 does not exist among three files,
    // files 1 and 2 are left out, file 0 is named twice, or the text breaks off inside a bracket.
    const struct {
        const char16_t* layout;
        const char* tree;
    } cases[] = {
        {u"([1])V:0.300000([0:2-1])", "V([b]|[ac])"},
        {u"([1])V:0.300000([0:2:3-1])", "[abc]"},
        {u"([1])V:0.300000([0])", "[abc]"},
        {u"[0:0-0]", "[abc]"},
        {u"(([1])V:0.3", "[abc]"},
    };
    std::vector<std::string> files;
    for (const char* name : {"a.log", "b.log", "c.log"}) files.push_back(WriteLog(name, 10));
    for (const auto& c : cases) {
        SCOPED_TRACE(Orvik::toUtf8(c.layout));
        // In the first pass the frame has no window yet. Later the old frame is closed and its
        // messages are run before it is replaced. The settings are filled only after that, so that
        // nothing stored while closing gets into the case.
        if (m_frame->IsWindow()) plat::SendMessage(m_frame->GetHwnd(), plat::WM_CLOSE, 0, 0);
        plat::test::Drain();
        m_frame = std::make_unique<CMainFrame>();
        ::RecentSettings* recent = config::GetAppConfigRoot().getRecentSettings().get();
        recent->ClearOpenedFileView();
        for (const std::string& file : files) {
            CIOpenedFile entry(recent->AddNewOpenedFileView(), false);
            entry.setFilePath(Orvik::fromUtf8(file).c_str());
        }
        recent->SetRecentLayout(c.layout);
        // The lasting setting is off, so the flag for one start has to bring the files back alone.
        // The start uses it up, as the last check of the loop shows.
        recent->SetReloadOpenFilesOnce(true);
        recent->SetReloadOpenFiles(false);
        Start();
        // Each pass has new windows, so the letters of the closed ones are dropped.
        names.clear();
        for (CFileView* view : m_frame->Views()) {
            const std::u16string& path = view->GetLogView()->GetFilePath();
            // ".log" takes the last four characters, so the letter of the file is the fifth from
            // the end. The place in Views() would not do, since a restored layout may order the
            // views differently.
            names[view->GetHwnd().Value()] = char(path[path.size() - 5]);
        }
        EXPECT_EQ(Tree(), c.tree);
        EXPECT_FALSE(recent->GetReloadOpenFilesOnce());
    }
}

// The last run's files come back unless the command line names files, says "/noreopen" or runs a
// macro.
TEST_F(MainFrameViewsTest, TheLastRunsFilesReopenUnlessTheCommandLineSaysOtherwise) {
    const std::string a = WriteLog("a.log", 5), b = WriteLog("b.log", 5), named = WriteLog("named.log", 5);
    // With a runner that does nothing, "/Macro" still counts as a macro run, but no macro is
    // needed. The runner is shared by the whole program and is therefore taken out again at the
    // end.
    MacroRuntime::SetRunner([](const std::u16string&) {});
    // Two files are stored before each pass. "/n" works like "/noreopen", and a named file gives
    // one view rather than three, because it takes the place of the stored files.
    const struct {
        std::vector<std::u16string> arguments;
        size_t views;
    } cases[] = {
        {{}, 2},
        {{u"/noreopen"}, 0},
        {{u"/n"}, 0},
        {{u"/Macro", u"Nightly"}, 0},
        {{Orvik::fromUtf8(named)}, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.arguments.empty() ? std::string("no arguments") : Orvik::toUtf8(c.arguments[0]));
        if (m_frame->IsWindow()) plat::SendMessage(m_frame->GetHwnd(), plat::WM_CLOSE, 0, 0);
        plat::test::Drain();
        m_frame = std::make_unique<CMainFrame>();
        ::RecentSettings* recent = config::GetAppConfigRoot().getRecentSettings().get();
        recent->ClearOpenedFileView();
        for (const std::string& file : {a, b}) {
            CIOpenedFile entry(recent->AddNewOpenedFileView(), false);
            entry.setFilePath(Orvik::fromUtf8(file).c_str());
        }
        // The lasting setting is on in each pass, so only the arguments make the difference.
        recent->SetReloadOpenFiles(true);
        Start(c.arguments);
        EXPECT_EQ(m_frame->Views().size(), c.views);
    }
    MacroRuntime::SetRunner({});
}

// Four views in three leaves and two panes side by side survive a restart, with their active
// tabs and the main splitter's place.
TEST(MainFrameViewsRun, TheNextStartRestoresTheArrangementOfTheLastRun) {
    test::TempFolder temp;
    test::ScopedEnv runtime("XDG_RUNTIME_DIR", temp / "run");
    std::filesystem::create_directories(temp / "run");
    // XDG expects a runtime folder that nobody but its owner can enter, so the permissions are
    // narrowed before the application starts.
    std::filesystem::permissions(temp / "run", std::filesystem::perms::owner_all);
    // Both runs get these same paths, which is how the second one finds what the first one stored.
    const InstallPaths paths = test::PathsIn(temp);
    std::vector<std::u16string> files;
    for (const char* name : {"a.log", "b.log", "c.log", "d.log"}) {
        test::WriteFile(temp / name, "one\ntwo\nthree\n");
        files.push_back(Orvik::fromUtf8(temp / name));
    }
    std::vector<std::unique_ptr<plat::Window>> panes;
    const auto makePanes = [&](CMainFrame& frame) {
        panes.clear();
        // The find-in-files pane is the frame's own; the stored layout must bring it back.
        EXPECT_TRUE(plat::IsWindow(frame.GetPaneWindow(1)));
    };
    // The parts of an arrangement that must be equal in both runs. Window handles differ from run
    // to run, so active tabs are kept as file paths, and the splitter is kept as a proportion.
    struct Seen {
        std::u16string views;
        std::u16string panes;
        int32_t splitter = 0;
        std::vector<std::u16string> activePaths;
    };
    const auto look = [](CMainFrame& frame) {
        Seen seen;
        seen.views = frame.FormatDockLayout(frame.ViewDockFrame());
        seen.panes = frame.FormatDockLayout(frame.PaneDockFrame());
        seen.splitter = frame.Splitter().GetProportionalPos();
        // One path for each leaf in the order of CollectLeaves, so the two lists can be compared
        // leaf by leaf.
        for (DockFrame* leaf : frame.ViewDockFrame().CollectLeaves())
            seen.activePaths.push_back(
                frame.ViewFromWindow(leaf->GetStrip()->GetActiveWindow())->GetLogView()->GetFilePath());
        return seen;
    };

    Seen first, second;
    RunRequest request;
    request.arguments = files;
    request.executable = Orvik::fromUtf8(temp / "bin/vuna");
    request.paths = &paths;
    request.started = [&](CMainFrame& frame) {
        makePanes(frame);
        plat::test::Drain();
        ASSERT_EQ(frame.Views().size(), 4u);
        DockFrame& views = frame.ViewDockFrame();
        const auto window = [&](size_t i) { return frame.Views()[i]->GetHwnd(); };
        // The windows are fetched before the first move, so a change in the order of Views()
        // cannot mix them up.
        const plat::Hwnd a = window(0), b = window(1), c = window(2), d = window(3);
        // [abcd] becomes V([abd]|[c]) and then V([ab]|H([c]/[d])). The left leaf keeps two tabs,
        // and activating a settles which of them is in front.
        views.MoveTab(c, views.FindStripHoldingWindow(a)->GetHwnd(), eDockRight, -1);
        views.MoveTab(d, views.FindStripHoldingWindow(c)->GetHwnd(), eDockBottom, -1);
        views.ActivateWindow(a, false);
        (void)b;
        DockFrame& output = frame.PaneDockFrame();
        // Moving the pane to the right of its strip splits the pane area too, so its layout is
        // more than one plain strip.
        output.MoveTab(frame.GetPaneWindow(1), output.GetStrip()->GetHwnd(), eDockRight, -1);
        frame.Splitter().SetSplitterPos(plat::GetClientRect(frame.Splitter().GetHwnd()).Height() / 2, true);
        plat::test::Drain();
        first = look(frame);
        // The close message is posted, not sent, so that this callback can return before the frame
        // begins to close.
        plat::PostMessage(frame.GetHwnd(), plat::WM_CLOSE, 0, 0);
    };
    EXPECT_EQ(RunApplication(request), 0);
    // A layout that is split starts with "(", a single strip with "[". Without this check two runs
    // with nothing split would compare equal and prove little.
    EXPECT_EQ(first.views.substr(0, 1), u"(");
    EXPECT_EQ(first.panes.substr(0, 1), u"(");

    // Without arguments the files can come only from the stored settings. The second callback
    // moves nothing, so what it sees is what the start restored.
    request.arguments.clear();
    request.started = [&](CMainFrame& frame) {
        makePanes(frame);
        plat::test::Drain();
        second = look(frame);
        plat::PostMessage(frame.GetHwnd(), plat::WM_CLOSE, 0, 0);
    };
    EXPECT_EQ(RunApplication(request), 0);
    EXPECT_EQ(second.views, first.views);
    EXPECT_EQ(second.panes, first.panes);
    EXPECT_EQ(second.activePaths, first.activePaths);
    EXPECT_EQ(second.splitter, first.splitter);
}

}  // namespace
}  // namespace vuna
