#include <algorithm>
#include <string>
#include <vector>

#include "FilterListTestSupport.h"
#include "dialogs/CNewHighlightDialog.h"
#include "dialogs/FilterListSupport.h"
#include "platform/core/Codes.h"
#include "platform/windows/Dialog.h"
#include "toolkit/CommandIds.h"
#include "toolkit/ListColumnStore.h"
#include "views/ViewMessages.h"

namespace vuna::test {
namespace {

using D = CNewHighlightDialog;

// The frame as the dialog sees it: the busy flag, the views' change notices (recorded by UID),
// the help and the main window.
class FakeHost : public EditDialogHost {
public:
    explicit FakeHost(plat::Hwnd main) : m_main(main) {}
    bool* EditDialogBusyFlag() override { return &busy; }
    void BroadcastChangeHighlights(const std::u16string& uid) override { notices.push_back(uid); }
    void ShowHelpTopic(std::u16string_view topic) override { topics.emplace_back(topic); }
    plat::Hwnd MainWindow() override { return m_main; }

    bool busy = false;
    std::vector<std::u16string> notices;
    std::vector<std::u16string> topics;

private:
    plat::Hwnd m_main;
};

// The dialog made modeless over the host and driven as the user would; the gallery holds the
// filters h0 .. h5, each with one rule and its own UID.
class HighlightDialogTest : public FilterListFixture {
protected:
    void SetUp() override {
        FilterListFixture::SetUp();
        plat::SetWindowPos(Host(), {}, 0, 0, 1400, 900, plat::SWP_NOMOVE | plat::SWP_NOZORDER);
        for (int i = 0; i < 6; ++i) {
            CIStoredHighlightFilter filter = Gallery().createHighlightFilter();
            filter.setName((u"h" + std::u16string(1, char16_t(u'0' + i))).c_str());
            AssignNewUid(filter);
            filter.createHighlightSetting().getMatch().setExpression(u"x");
        }
        ASSERT_TRUE(notify.Create(Host(), {0, 0, 10, 10}, u"", plat::WS_CHILD));
        notify.handler = [this](plat::MsgId msg, plat::WParam, plat::LParam lParam, plat::LResult&) {
            if (msg != HighlightDialogApplyMessageId()) return false;
            const auto* sender = plat::UnpackPointer<const D>(lParam);
            applied.push_back(sender && sender->ResultFilter().get() ? sender->ResultFilter().getName()
                                                                     : u"");
            return true;
        };
    }
    void TearDown() override {
        dialog.reset();
        plat::DestroyWindow(notify.GetHwnd());
        FilterListFixture::TearDown();
    }
    void Open(CIStoredHighlightFilter filter, const char16_t* text) {
        dialog = std::make_unique<D>(std::move(filter), text, notify.GetHwnd(), &host);
        ASSERT_TRUE(dialog->Create(Host()));
        plat::test::Drain();
    }
    void Press(int32_t id) {
        plat::SendMessage(dialog->GetHwnd(), plat::WM_COMMAND, plat::MakeWParam(id, 0), 0);
    }
    static void Wait(uint64_t ms) {
        plat::test::Clock().Advance(ms);
        plat::test::Drain();
    }
    std::u16string Names() const {
        std::u16string names;
        for (uint64_t i = 0; i < Gallery().getHighlightFilterCount(); ++i) {
            if (i) names += u",";
            names += Gallery().getHighlightFilterAt(i).getName();
        }
        return names;
    }
    void SelectGallery(const std::vector<int64_t>& lines) {
        HighlightGalleryList* list = dialog->GalleryList();
        list->ClearSelection(false);
        for (const int64_t line : lines) list->SelectLine(line, 0, false, true);
    }
    std::u16string UidAt(uint64_t i) const { return Gallery().getHighlightFilterAt(i).getUID(); }
    bool NameEditorOpen() const {
        const plat::Hwnd edit = dialog->GalleryList()->EditorWindow();
        return edit && plat::GetWindowText(edit) == u"New highlight setting";
    }

    FakeHost host{Host()};
    WindowRecorder notify;
    std::vector<std::u16string> applied;
    std::unique_ptr<D> dialog;
};

// A text without a filter makes "New highlight setting" (made at start, not before) whose name
// editor opens 100 ms later; with an earlier filter of that name the text joins it instead.
TEST_F(HighlightDialogTest, ATextWithoutAFilterMakesANewFilter) {
    Open({}, u"ERROR");
    EXPECT_EQ(Names(), u"h0,h1,h2,h3,h4,h5,New highlight setting");
    ASSERT_TRUE(dialog->ResultFilter().get());
    EXPECT_EQ(std::u16string(dialog->ResultFilter().getName()), u"New highlight setting");
    EXPECT_TRUE(IsUid(dialog->ResultFilter().getUID()));
    EXPECT_EQ(dialog->GalleryList()->GetSelectedLines(), std::vector<int64_t>{6});
    ASSERT_EQ(dialog->EntryList()->Count(), 1u);
    EXPECT_EQ(std::u16string(dialog->EntryList()->ChildAt(0).getMatch().getExpression()), u"ERROR");
    EXPECT_FALSE(NameEditorOpen());
    Wait(99);
    EXPECT_FALSE(NameEditorOpen());
    Wait(1);
    EXPECT_TRUE(NameEditorOpen()) << "the name editor 100 ms after the start";
    Press(plat::IDOK);

    // Now an earlier filter carries the name: the text becomes its new last rule.
    Open({}, u"WARN");
    EXPECT_EQ(Names(), u"New highlight setting,h0,h1,h2,h3,h4,h5,New highlight setting");
    EXPECT_EQ(dialog->GalleryList()->GetSelectedLines(), std::vector<int64_t>{0});
    const CIStoredHighlightFilter earlier = Gallery().getHighlightFilterAt(0);
    EXPECT_EQ(dialog->ResultFilter().get(), earlier.get());
    ASSERT_EQ(earlier.getHighlightSettingCount(), 2u);
    EXPECT_EQ(std::u16string(earlier.getHighlightSettingAt(1).getMatch().getExpression()), u"WARN");
    EXPECT_EQ(dialog->EntryList()->GetSelectedLines(), std::vector<int64_t>{1});
    Press(plat::IDCANCEL);
}

// Cancel puts back every filter as it was at the start and tells the views of each restored
// filter once; Apply before it reverts too.
TEST_F(HighlightDialogTest, CancelRestoresTheGalleryAndTellsTheViews) {
    const std::u16string before = Gallery().get()->Fingerprint();
    const std::u16string uid1 = UidAt(1), uid3 = UidAt(3);
    Open(Gallery().getHighlightFilterAt(1), nullptr);
    EXPECT_EQ(dialog->GalleryList()->GetSelectedLines(), std::vector<int64_t>{1});
    dialog->EntryList()->ChildAt(0).setDescription(u"changed");
    Gallery().getHighlightFilterAt(3).setName(u"renamed");
    Press(D::kApply);
    EXPECT_EQ(applied, std::vector<std::u16string>{u"h1"});
    // The views saw the edits on the next tick; Cancel undoes them and says so.
    Wait(1000);
    EXPECT_EQ(host.notices.size(), 2u);
    host.notices.clear();
    Press(plat::IDCANCEL);
    EXPECT_EQ(Gallery().get()->Fingerprint(), before);
    std::vector<std::u16string> heard = host.notices;
    std::sort(heard.begin(), heard.end());
    std::vector<std::u16string> expected{uid1, uid3};
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(heard, expected) << "each restored filter once, no other";
    EXPECT_FALSE(dialog->ResultFilter().get());
    EXPECT_FALSE(host.busy);
}

// Every tick tells the views of the filters that changed since the last, by UID, once; a filter
// added while the dialog is open is announced once.
TEST_F(HighlightDialogTest, ChangesReachTheViewsWithinATick) {
    Open(Gallery().getHighlightFilterAt(2), nullptr);
    Wait(1000);
    EXPECT_TRUE(host.notices.empty()) << "nothing changed";
    dialog->EntryList()->ChildAt(0).getMatch().setExpression(u"y");
    Wait(1000);
    EXPECT_EQ(host.notices, std::vector<std::u16string>{UidAt(2)});
    Wait(1000);
    EXPECT_EQ(host.notices.size(), 1u);
    dialog->GalleryList()->ClearSelection(false);
    dialog->GalleryList()->InsertNewEntry();
    Wait(1000);
    ASSERT_EQ(host.notices.size(), 2u);
    EXPECT_EQ(host.notices[1], UidAt(6));
    Wait(1000);
    EXPECT_EQ(host.notices.size(), 2u);
    Press(plat::IDCANCEL);
}

// OK returns the one selected filter and moves it to the top; with two selected it returns none
// and moves nothing.
TEST_F(HighlightDialogTest, OkReturnsTheSelectedFilterAtTheTop) {
    Open(Gallery().getHighlightFilterAt(0), nullptr);
    SelectGallery({4});
    Press(plat::IDOK);
    ASSERT_TRUE(dialog->ResultFilter().get());
    EXPECT_EQ(std::u16string(dialog->ResultFilter().getName()), u"h4");
    EXPECT_EQ(Names(), u"h4,h0,h1,h2,h3,h5");
    EXPECT_FALSE(host.busy);

    Open(Gallery().getHighlightFilterAt(0), nullptr);
    SelectGallery({2, 3});
    EXPECT_EQ(dialog->EntryList()->Count(), 0u) << "no single filter, no rules";
    Press(plat::IDOK);
    EXPECT_FALSE(dialog->ResultFilter().get());
    EXPECT_EQ(Names(), u"h4,h0,h1,h2,h3,h5");
}

// Copy of one filter: the same content under a new UID; with two selected a filter with defaults.
TEST_F(HighlightDialogTest, CopyGivesANewUid) {
    Open(Gallery().getHighlightFilterAt(0), nullptr);
    SelectGallery({2});
    ToolbarClickInfo info;
    info.item = dialog->Bar(D::kGalleryBar)->FindItem(int32_t(ID_COPY_ENTRY));
    ASSERT_NE(info.item, nullptr);
    plat::SendRecord(dialog->GalleryList()->GetHwnd(), UserToolbar::ClickMessage(), ID_COPY_ENTRY, info);
    ASSERT_EQ(Gallery().getHighlightFilterCount(), 7u);
    const CIStoredHighlightFilter source = Gallery().getHighlightFilterAt(2);
    const CIStoredHighlightFilter copy = Gallery().getHighlightFilterAt(6);
    EXPECT_EQ(std::u16string(copy.getName()), u"h2");
    EXPECT_EQ(copy.getHighlightSettingCount(), 1u);
    EXPECT_TRUE(IsUid(copy.getUID()));
    EXPECT_NE(std::u16string(copy.getUID()), std::u16string(source.getUID()));
    EXPECT_EQ(dialog->GalleryList()->GetSelectedLines(), std::vector<int64_t>{6});

    SelectGallery({0, 1});
    plat::SendRecord(dialog->GalleryList()->GetHwnd(), UserToolbar::ClickMessage(), ID_COPY_ENTRY, info);
    ASSERT_EQ(Gallery().getHighlightFilterCount(), 8u);
    const CIStoredHighlightFilter fresh = Gallery().getHighlightFilterAt(7);
    EXPECT_EQ(std::u16string(fresh.getName() ? fresh.getName() : u""), u"");
    EXPECT_EQ(fresh.getHighlightSettingCount(), 0u);
    EXPECT_TRUE(IsUid(fresh.getUID()));
    Press(plat::IDCANCEL);
}

// Opened while another editing dialog holds the flag: the dialog waits, dispatching messages; a
// download merged meanwhile is part of what Cancel restores; the flag is clear afterwards.
TEST_F(HighlightDialogTest, TheBusyFlagIsWaitedForAndReleased) {
    host.busy = true;
    WindowRecorder download;
    ASSERT_TRUE(download.Create(Host(), {0, 0, 10, 10}, u"", plat::WS_CHILD));
    const plat::MsgId merged = plat::WM_USER + 77;
    download.handler = [&](plat::MsgId msg, plat::WParam, plat::LParam, plat::LResult&) {
        if (msg != merged) return false;
        CIStoredHighlightFilter shared = Gallery().createHighlightFilter();
        shared.setName(u"downloaded");
        AssignNewUid(shared);
        host.busy = false;
        return true;
    };
    plat::PostMessage(download.GetHwnd(), merged, 0, 0);
    Open({}, nullptr);
    EXPECT_TRUE(host.busy) << "held by the dialog now";
    Press(plat::IDCANCEL);
    EXPECT_FALSE(host.busy);
    EXPECT_EQ(Names(), u"h0,h1,h2,h3,h4,h5,downloaded");
    plat::DestroyWindow(download.GetHwnd());
}

// The layout, the placement fitted into the main window, the stored widths and Help.
TEST_F(HighlightDialogTest, LayoutPlacementWidthsAndHelp) {
    AppearanceManager::GetInstance().SetStoredWindowRect(D::kPlacementName, {{-300, -200, 2500, 1800}, 96});
    Open({}, nullptr);
    const plat::Rect main = plat::GetWindowRect(Host());
    const plat::Rect own = plat::GetWindowRect(dialog->GetHwnd());
    EXPECT_LE(own.Width(), main.Width());
    EXPECT_GE(own.left, main.left);
    EXPECT_LE(own.right, main.right);
    EXPECT_LE(own.bottom, main.bottom);
    const plat::Rect client = plat::GetClientRect(dialog->GetHwnd());
    const plat::Rect gallery = plat::GetWindowRect(dialog->GalleryList()->GetHwnd());
    const plat::Point origin = plat::ClientToScreen(dialog->GetHwnd(), {0, 0});
    EXPECT_EQ(gallery.right - origin.x, client.Width() * 300 / 1000);
    const plat::Rect bar = plat::GetWindowRect(dialog->Bar(D::kGalleryBar)->GetHwnd());
    EXPECT_EQ(bar.Height(), 24);
    EXPECT_EQ(gallery.bottom, bar.top);
    EXPECT_EQ(dialog->Bar(D::kGalleryBar)->GetCommandIds().size(), 3u);
    EXPECT_EQ(dialog->Bar(D::kEntryBar)->GetCommandIds().size(), 5u);
    Press(D::kHelp);
    EXPECT_EQ(host.topics, std::vector<std::u16string>{D::kHelpTopic});
    Press(plat::IDCANCEL);
    EXPECT_EQ(LoadListColumns(D::kEntryWidthsKey),
              (std::vector<int32_t>{45, 250, 40, 40, 40, 40, 60, 50, 50, 50, 250}));
    EXPECT_EQ(LoadListColumns(D::kGalleryWidthsKey), (std::vector<int32_t>{150, 150, 80, 80}));
}

}  // namespace
}  // namespace vuna::test
