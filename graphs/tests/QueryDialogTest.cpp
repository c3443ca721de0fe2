/*
 * Drives the query dialog through the window messages its controls would send and checks the
 * controls, the stored queries and the number of evaluations. A test adds queries to the
 * configuration, opens the dialog on a uid, sends commands or selections and reads the result
 * back. The query handles held by the tests refer to the stored queries, so a change made by the
 * dialog shows in them directly. Opening another dialog closes the one before, and the last test
 * replaces the modal run with a hook.
 */
#include <memory>
#include <string>
#include <vector>

#include "QueryTestSupport.h"
#include "config/XMLConfigFactoryImpl.h"
#include "graphs/CQueryDialog.h"
#include "graphs/CQueryList.h"
#include "graphs/IStatisticView.h"
#include "platform/core/Codes.h"
#include "platform/core/ControlMessages.h"
#include "platform/core/Messages.h"
#include "platform/core/Notifications.h"
#include "platform/core/Styles.h"
#include "platform/windows/Dialog.h"
#include "platform/windows/MessageQueue.h"
#include "platform/windows/Window.h"
#include "toolkit/AppearanceManager.h"

namespace vuna::test {
namespace {

using D = CQueryDialog;

// The statistics view as the dialog sees it.
class FakeStatisticView : public IStatisticView {
public:
    // Counting is enough here: the tests need to know whether and how often the dialog asks for an
    // evaluation, not what it yields.
    void EvaluateQuery() override { ++evaluations; }
    int evaluations = 0;
};

// The dialog run modeless on the host, driven by the messages its controls would send.
class QueryDialogTest : public QueryTest {
protected:
    void TearDown() override {
        // The dialog goes first, while the host window it was created on is still there.
        Close();
        QueryTest::TearDown();
    }
    D& Open(std::u16string_view uid) {
        // Lets a test open one dialog after another. The returned reference holds only until the
        // next Open or Close.
        Close();
        m_dialog = std::make_unique<D>(uid, &view);
        EXPECT_TRUE(m_dialog->Create(Host()));
        plat::ShowWindow(m_dialog->GetHwnd(), plat::SW_SHOW);
        return *m_dialog;
    }
    void Close() {
        // OK or Cancel may already have destroyed the window, so it is destroyed here only if it
        // still exists. The dialog object is released after its window.
        if (m_dialog && plat::IsWindow(m_dialog->GetHwnd())) plat::DestroyWindow(m_dialog->GetHwnd());
        m_dialog.reset();
    }
    plat::Hwnd Item(int32_t id) const { return plat::GetDlgItem(m_dialog->GetHwnd(), id); }
    void Command(int32_t id, uint16_t code = plat::BN_CLICKED) {
        // Packed as a control would send it: the id in the low word, the notification code in the
        // high word and the control's handle as the second parameter.
        plat::SendMessage(m_dialog->GetHwnd(), plat::WM_COMMAND, plat::MakeWParam(uint16_t(id), code),
                          Item(id).ToLParam());
    }
    void Choose(int32_t id, int64_t entry) {
        // Setting the selection by message does not notify the parent, so the notice that a user's
        // choice would cause is sent separately. Entries count from 0.
        plat::SendMessage(Item(id), plat::CB_SETCURSEL, plat::WParam(entry));
        Command(id, plat::CBN_SELENDOK);
    }
    void ClickCheck(int32_t id, bool checked) {
        // Setting the check mark sends no click either; the command after it is what makes the
        // dialog react.
        plat::CheckDlgButton(m_dialog->GetHwnd(), id, checked ? plat::BST_CHECKED : plat::BST_UNCHECKED);
        Command(id);
    }
    // Gives -1 when no entry is selected, which is how a stored value without a matching entry
    // shows.
    int64_t Selection(int32_t id) const { return int64_t(plat::SendMessage(Item(id), plat::CB_GETCURSEL)); }
    bool Enabled(int32_t id) const { return plat::IsWindowEnabled(Item(id)); }
    bool Visible(int32_t id) const { return plat::IsWindowVisible(Item(id)); }
    std::u16string Text(int32_t id) const { return plat::GetWindowText(Item(id)); }
    std::vector<std::u16string> Entries(int32_t id) const {
        std::vector<std::u16string> out;
        const auto n = int64_t(plat::SendMessage(Item(id), plat::CB_GETCOUNT));
        for (int64_t i = 0; i < n; ++i) {
            char16_t buffer[256] = {};
            plat::SendMessage(Item(id), plat::CB_GETLBTEXT, plat::WParam(i), plat::PackPointer(buffer));
            out.emplace_back(buffer);
        }
        return out;
    }

    FakeStatisticView view;
    std::unique_ptr<D> m_dialog;
};

using Names = std::vector<std::u16string>;

// An uid that is not found falls back to the first built-in query, even though a user query
// exists. Two boxes hold the same entries and only one is visible: the list box for built-in
// queries, the name box for user queries, whose names can be edited.
TEST_F(QueryDialogTest, AnUnknownUidShowsTheFirstBuiltInQueryWithItsFixedPartsDisabled) {
    AddUserQuery(u"mine", {u"a"});
    D& dialog = Open(u"no such uid");
    EXPECT_EQ(plat::GetWindowText(dialog.GetHwnd()), u"Query definition");
    EXPECT_EQ(Name(dialog.GetQuery()), kQueryByTimeName);
    EXPECT_TRUE(Visible(D::kListCombo));
    EXPECT_FALSE(Visible(D::kNameCombo));
    EXPECT_EQ(Text(D::kListCombo), kQueryByTimeName);
    const Names all{kQueryByTimeName, kQueryByLineName, kQueryDensityName, u"mine"};
    EXPECT_EQ(Entries(D::kListCombo), all);
    EXPECT_EQ(Entries(D::kNameCombo), all);
    for (const int32_t id : {D::kList, D::kDelete, D::kType, D::kValueType, D::kPatternType, D::kXValues,
                             D::kSkipCount, D::kShowOthers, D::kDescending}) {
        SCOPED_TRACE(id);
        EXPECT_FALSE(Enabled(id));
    }
    // The parts a built-in query may change.
    for (const int32_t id : {D::kTitle, D::kSamples, D::kShowTitle, D::kNew, D::kCopy, D::kApply}) {
        SCOPED_TRACE(id);
        EXPECT_TRUE(Enabled(id));
    }
    EXPECT_FALSE(Visible(D::kUnit));
    EXPECT_FALSE(Visible(D::kLabelUnit));
    EXPECT_EQ(Entries(D::kType), (Names{u"Bar chart", u"XY-chart"}));
    EXPECT_EQ(Entries(D::kValueType), (Names{u"String", u"Float", u"Integer", u"Hex"}));
    EXPECT_EQ(Entries(D::kXValues), (Names{u"Lines", u"Times"}));
    EXPECT_EQ(Entries(D::kPatternType), (Names{u"Simple", u"Regex"}));
    // Entry 1 is "Times", matching the query by time that is shown.
    EXPECT_EQ(Selection(D::kXValues), 1);
}

// New takes over title, type and sample count but not the expressions; Copy takes the expressions
// too. Both add a user query and show it at once.
TEST_F(QueryDialogTest, NewInheritsTheShownSettingsAndCopyGetsItsOwnUid) {
    CIQuerySetting first = AddUserQuery(u"first", {u"x", u"y"});
    first.setTitle(u"Errors per hour");
    first.setType(1);
    first.setMaxTopResults(7);
    D& dialog = Open(Uid(first));
    EXPECT_TRUE(Visible(D::kNameCombo));
    EXPECT_FALSE(Visible(D::kListCombo));

    Command(D::kNew);
    const CIQuerySetting added = dialog.GetQuery();
    ASSERT_EQ(Config().getQueryCount(), 2u);
    EXPECT_EQ(Name(added), D::kNewQueryName);
    EXPECT_EQ(std::u16string(added.getTitle()), u"Errors per hour");
    EXPECT_EQ(added.getType(), 1);
    EXPECT_EQ(added.getMaxTopResults(), 7);
    // The original has two expressions, so an empty list shows that they were left behind on
    // purpose.
    EXPECT_TRUE(ExpressionsOf(added).empty());
    EXPECT_EQ(Text(D::kNameCombo), D::kNewQueryName);
    EXPECT_EQ(dialog.GetList()->Layout().lineCount, 0);

    // Copy of the first query again.
    plat::SendMessage(Item(D::kNameCombo), plat::CB_SETCURSEL, 3);
    Command(D::kNameCombo, plat::CBN_SELENDOK);
    // Compares the underlying objects: the dialog has to work on the stored query itself, not on
    // an equal copy.
    EXPECT_EQ(dialog.GetQuery().get(), first.get());
    Command(D::kCopy);
    ASSERT_EQ(Config().getQueryCount(), 3u);
    const CIQuerySetting copy = dialog.GetQuery();
    EXPECT_EQ(Name(copy), u"first - copy");
    // With a shared uid the two queries could not be told apart when a dialog is opened by uid.
    EXPECT_NE(Uid(copy), Uid(first));
    EXPECT_EQ(Uid(copy).size(), 32u);
    EXPECT_EQ(ExpressionsOf(copy), (Names{u"x", u"y"}));
    // User queries are numbered without gaps from 10 on, in the order they were added.
    EXPECT_EQ(UserIndexes(), (std::vector<int32_t>{10, 11, 12}));
    EXPECT_EQ(Entries(D::kNameCombo).back(), u"first - copy");

    // A built-in query copied becomes an editable user query.
    Choose(D::kListCombo, 1);
    EXPECT_EQ(Name(dialog.GetQuery()), kQueryByLineName);
    EXPECT_TRUE(Visible(D::kListCombo));
    Command(D::kCopy);
    EXPECT_EQ(Name(dialog.GetQuery()), std::u16string(kQueryByLineName) + u" - copy");
    EXPECT_TRUE(Visible(D::kNameCombo));
    EXPECT_TRUE(Enabled(D::kDelete));
    // The copy of a built-in query joins the user queries; the number of built-in ones stays 3.
    EXPECT_EQ(Config().getBuiltInQueryCount(), 3u);
}

// The selection moves to the entry before the deleted one. With b at entry 4, deleting it selects
// a at entry 3, and deleting a selects the density query at entry 2, where the dialog switches
// back to the list box.
TEST_F(QueryDialogTest, DeleteRemovesUserQueriesOnlyAndSelectsTheEntryBefore) {
    const CIQuerySetting a = AddUserQuery(u"a");
    const CIQuerySetting b = AddUserQuery(u"b");
    D& dialog = Open(Uid(b));
    Command(D::kDelete);
    EXPECT_EQ(Config().getQueryCount(), 1u);
    EXPECT_EQ(dialog.GetQuery().get(), a.get());
    EXPECT_EQ(Text(D::kNameCombo), u"a");
    EXPECT_EQ(Entries(D::kNameCombo), (Names{kQueryByTimeName, kQueryByLineName, kQueryDensityName, u"a"}));
    Command(D::kDelete);
    EXPECT_EQ(Config().getQueryCount(), 0u);
    EXPECT_EQ(Name(dialog.GetQuery()), kQueryDensityName);
    EXPECT_TRUE(Visible(D::kListCombo));
    // A built-in query is never deleted.
    Command(D::kDelete);
    EXPECT_EQ(Config().getBuiltInQueryCount(), 3u);
    EXPECT_EQ(Entries(D::kListCombo).size(), 3u);
}

TEST_F(QueryDialogTest, ApplyRenamesInBothBoxesAndCancelKeepsTheOldName) {
    const CIQuerySetting query = AddUserQuery(u"old name");
    for (const bool apply : {true, false}) {
        SCOPED_TRACE(apply ? "Apply" : "Cancel");
        // The copied handle refers to the same stored query. It is needed because query is const,
        // and the name has to be set back after the Apply round renamed it.
        CIQuerySetting q = query;
        q.setName(u"old name");
        view.evaluations = 0;
        Open(Uid(query));
        // Setting the text and sending the edit notice together stand for typing; at this point
        // the new name is only in the box.
        plat::SetWindowText(Item(D::kNameCombo), u"new name");
        Command(D::kNameCombo, plat::CBN_EDITCHANGE);
        Command(apply ? D::kApply : D::kCancel);
        EXPECT_EQ(Name(query), apply ? u"new name" : u"old name");
        // Cancel must neither store the name nor evaluate.
        EXPECT_EQ(view.evaluations, apply ? 1 : 0);
        if (apply) {
            EXPECT_EQ(Entries(D::kNameCombo).back(), u"new name");
            EXPECT_EQ(Entries(D::kListCombo).back(), u"new name");
            Command(D::kOk);
            // OK applies once more before closing, so the count goes from 1 to 2.
            EXPECT_EQ(view.evaluations, 2);
        }
    }
}

// The first part opens one query of each sort and checks which controls are enabled. The second
// part changes a control in the open dialog and checks that the others follow at once and that the
// stored query changes without Apply.
TEST_F(QueryDialogTest, ControlRulesFollowTheTypeAndTheAutoBoxes) {
    CIQuerySetting bars = AddUserQuery(u"bars");
    bars.setType(2);
    CIQuerySetting xy = AddUserQuery(u"xy");
    xy.setType(1);
    // With the automatic minimum off, the edit for y-min starts enabled and the check box has
    // something to switch.
    xy.getYAxis().setAutoMin(false);
    struct Case {
        const char* name;
        std::u16string uid;
        bool othersAndDescending;
        bool xValuesAndSkip;
        bool samples;
        bool autos;
    };
    GetBuiltInQuery(0);
    // A user bar chart has Others, sorting and samples; an XY chart has x values, skipping and the
    // automatic ranges instead. A built-in bar chart keeps only the samples.
    const Case cases[] = {
        {"user bar chart", Uid(bars), true, false, true, false},
        {"user XY chart", Uid(xy), false, true, false, true},
        {"built-in bar chart", GetBuiltInQueryUid(1), false, false, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Open(c.uid);
        EXPECT_EQ(Enabled(D::kShowOthers), c.othersAndDescending);
        EXPECT_EQ(Enabled(D::kDescending), c.othersAndDescending);
        EXPECT_EQ(Enabled(D::kXValues), c.xValuesAndSkip);
        EXPECT_EQ(Enabled(D::kSkipCount), c.xValuesAndSkip);
        EXPECT_EQ(Enabled(D::kSamples), c.samples);
        EXPECT_EQ(Enabled(D::kAutoMin), c.autos);
    }
    // "Auto" beside y-min takes the edit at once, and stores.
    Open(Uid(xy));
    EXPECT_TRUE(Enabled(D::kYMin));
    ClickCheck(D::kAutoMin, true);
    EXPECT_FALSE(Enabled(D::kYMin));
    EXPECT_TRUE(xy.getYAxis().getAutoMin());
    ClickCheck(D::kAutoMin, false);
    EXPECT_TRUE(Enabled(D::kYMin));
    // "Float" turns a bar chart into an XY chart.
    Open(Uid(bars));
    // Entry 1 is "Float". Numbers read as floats do not suit a bar per expression, so the type has
    // to change along with it.
    Choose(D::kValueType, 1);
    EXPECT_EQ(Selection(D::kType), 1);
    EXPECT_EQ(bars.getType(), 1);
    // The stored value is not the entry number: "Float" is entry 1 but is stored as 2.
    EXPECT_EQ(bars.getValueType(), 2);
    EXPECT_TRUE(Enabled(D::kXValues));
    EXPECT_FALSE(Enabled(D::kShowOthers));
    // Pattern type "Regex" switches the list's check.
    Choose(D::kPatternType, 1);
    EXPECT_TRUE(m_dialog->GetList()->IsRegexMode());
    EXPECT_EQ(bars.getPatternType(), 1);
}

// Guards against values getting lost on the way through the controls. Some stored values have no
// matching entry, others have more digits than the edit shows, and all of them must survive a
// dialog that is opened and cancelled.
TEST_F(QueryDialogTest, OpeningAndCancellingChangesNothingInTheWrittenConfiguration) {
    CIQuerySetting odd = AddUserQuery(u"odd", {u"e"});
    // No entry stands for type 4, so the box shows no selection; the same holds for the value type
    // 0.
    odd.setType(4);
    odd.setValueType(0);
    odd.setXType(0);
    odd.setPatternType(0);
    odd.getYAxis().setMinValue(0.123456);
    odd.getYAxis().setMaxValue(1e-7);
    // The result is not used. The call comes before the first snapshot so that whatever it sets up
    // is in both snapshots.
    GetBuiltInQuery(0);
    // The dialog's placement and column widths are stored on closing; the queries stay as they were.
    const auto queries = [this] {
        std::u16string all;
        for (uint64_t i = 0; i < Config().getQueryCount(); ++i)
            all += Config().getQuery(i).get()->Fingerprint();
        for (uint64_t i = 0; i < Config().getBuiltInQueryCount(); ++i)
            all += Config().getBuiltInQuery(i).get()->Fingerprint();
        return all;
    };
    const std::u16string before = queries();
    Open(Uid(odd));
    EXPECT_EQ(Selection(D::kType), -1);
    EXPECT_EQ(Selection(D::kValueType), -1);
    // The edit shows five significant digits. Reading 0.12346 back into the query would change
    // 0.123456.
    EXPECT_EQ(Text(D::kYMin), u"0.12346");
    // A drop-down stores; the shown values hold what they show.
    Command(D::kType, plat::CBN_DROPDOWN);
    Command(D::kCancel);
    EXPECT_EQ(queries(), before);
    // The drop-down stored while nothing was selected, and the type must not have been overwritten
    // by that.
    EXPECT_EQ(odd.getType(), 4);
    EXPECT_DOUBLE_EQ(odd.getYAxis().getMinValue(), 0.123456);
    // A value the user changes is stored as typed.
    Open(Uid(odd));
    plat::SetWindowText(Item(D::kYMin), u"2.5");
    // Entry 0 is "Bar chart", stored as 2. The value type is not touched and still has no
    // selection, so it has to stay 0 below.
    Choose(D::kType, 0);
    Command(D::kOk);
    EXPECT_DOUBLE_EQ(odd.getYAxis().getMinValue(), 2.5);
    // Only the edit that was changed is read back; the maximum next to it keeps its full value.
    EXPECT_DOUBLE_EQ(odd.getYAxis().getMaxValue(), 1e-7);
    EXPECT_EQ(odd.getType(), 2);
    EXPECT_EQ(odd.getValueType(), 0);
}

// The dialog is measured, enlarged by 200 by 100 and measured again. The list has to take all of
// the growth, while the rows below it keep their size and move along inside the group.
TEST_F(QueryDialogTest, TheLayoutGivesTheListTheExtraSpaceAndKeepsTheRowsInTheGroup) {
    // A main window with room for the dialog's design size.
    plat::SetWindowPos(Host(), {}, 0, 0, 1400, 900, plat::SWP_NOZORDER);
    D& dialog = Open(Uid(AddUserQuery(u"q", {u"a"})));
    // Turns a control's screen position into the dialog's client coordinates, so that positions
    // can be compared with each other and with the client area.
    const auto rect = [&](int32_t id) {
        const plat::Rect screen = plat::GetWindowRect(Item(id));
        const plat::Point at = plat::ScreenToClient(dialog.GetHwnd(), screen.TopLeft());
        return plat::Rect::FromSize(at.x, at.y, screen.Width(), screen.Height());
    };
    const plat::Rect before = rect(D::kList);
    const plat::Rect window = plat::GetWindowRect(dialog.GetHwnd());
    plat::SetWindowPos(dialog.GetHwnd(), {}, 0, 0, window.Width() + 200, window.Height() + 100,
                       plat::SWP_NOMOVE | plat::SWP_NOZORDER);
    const plat::Rect list = rect(D::kList);
    const plat::Rect grown = plat::GetWindowRect(dialog.GetHwnd());
    // Checked before the layout: if the window itself had not grown by 100, the list's height
    // would say nothing about the layout.
    EXPECT_EQ(grown.Height(), window.Height() + 100) << window.top << " " << grown.top;
    EXPECT_EQ(list.Width(), before.Width() + 200);
    EXPECT_EQ(list.Height(), before.Height() + 100);
    const plat::Rect client = plat::GetClientRect(dialog.GetHwnd());
    EXPECT_EQ(rect(D::kDelete).right, rect(D::kCancel).right);
    // The right edge keeps a margin of 8 to the client area, the same as the group below.
    EXPECT_EQ(rect(D::kCancel).right, client.right - 8);
    EXPECT_LT(rect(D::kCopy).right, rect(D::kDelete).left);
    EXPECT_LT(rect(D::kNameCombo).right, rect(D::kLabelFilePattern).left);
    // Only one of the two boxes is visible at a time, so they share the same place.
    EXPECT_EQ(rect(D::kListCombo), rect(D::kNameCombo));
    // The three rows lie inside the group, the title's row on top, each control in its column.
    const plat::Rect group = rect(D::kGroup);
    EXPECT_EQ(group.right, client.right - 8);
    // The group ends 12 above the OK button, so it moves down as the window grows.
    EXPECT_EQ(group.bottom, rect(D::kOk).top - 12);
    for (const int32_t id :
         {D::kTitle, D::kType, D::kSamples, D::kShowXValues, D::kHideEmpty, D::kShowTitle}) {
        SCOPED_TRACE(id);
        const plat::Rect r = rect(id);
        EXPECT_GE(r.left, group.left);
        EXPECT_LE(r.right, group.right);
        EXPECT_GT(r.top, group.top);
        EXPECT_LT(r.bottom, group.bottom);
    }
    EXPECT_LT(rect(D::kTitle).bottom, rect(D::kType).top);
    EXPECT_LT(rect(D::kType).bottom, rect(D::kShowXValues).top);
    EXPECT_LT(rect(D::kShowXValues).right, rect(D::kShowYValues).left);
    EXPECT_GT(rect(D::kTitle).Width(), rect(D::kType).Width());
    // The pattern row sits above the group and below the list.
    EXPECT_LT(rect(D::kPatternType).bottom, group.top);
    EXPECT_LT(list.bottom, rect(D::kValueType).top);
    EXPECT_LT(rect(D::kPatternType).right, rect(D::kLabelValueType).left);
}

// The hook takes the place of the modal loop, which would wait for a user. Run has to call it once
// with the owner and return what it returns.
TEST_F(QueryDialogTest, TheRunnerHookRunsTheDialogAndAStoredPlacementIsCutToTheMainWindow) {
    const CIQuerySetting query = AddUserQuery(u"q");
    plat::SetWindowPos(Host(), {}, 0, 0, 700, 400, plat::SWP_NOZORDER);
    // Stored far larger than the 700 by 400 main window, so the dialog only fits if the size is
    // cut when it is created.
    AppearanceManager::GetInstance().SetStoredWindowRect(D::kPlacementName, {{0, 0, 3000, 2000}, 96});
    int runs = 0;
    // The runner is shared by all dialogs, so the previous one is kept and set back below;
    // otherwise later tests would run into this hook and its references to local variables.
    const D::Runner previous = D::SetRunner([&](D& dialog, plat::Hwnd owner) -> intptr_t {
        ++runs;
        EXPECT_TRUE(dialog.Create(owner));
        const plat::Rect rect = plat::GetWindowRect(dialog.GetHwnd());
        const plat::Rect main = plat::GetWindowRect(owner);
        EXPECT_LE(rect.Width(), main.Width());
        EXPECT_LE(rect.Height(), main.Height());
        // Cancel is sent from inside the hook, as a user would end the dialog while it runs.
        plat::SendMessage(dialog.GetHwnd(), plat::WM_COMMAND, plat::MakeWParam(D::kCancel, plat::BN_CLICKED),
                          0);
        return D::kCancel;
    });
    D dialog(Uid(query), &view);
    EXPECT_EQ(dialog.Run(Host()), D::kCancel);
    EXPECT_EQ(runs, 1);
    D::SetRunner(previous);
    // Covers the case that the window is still there after Cancel, before the dialog object on the
    // stack goes away.
    if (plat::IsWindow(dialog.GetHwnd())) plat::DestroyWindow(dialog.GetHwnd());
}

}  // namespace
}  // namespace vuna::test
