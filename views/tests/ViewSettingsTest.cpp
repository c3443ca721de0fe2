/*
 * Checks how an open view takes up changes to the stored configuration. Each test writes a small
 * two-line log, opens a view on it and waits until it is indexed, then changes the configuration
 * behind the view's back. Nothing is expected to show until a message is sent to the view's
 * window, so the order is open, change, send, compare. The results are read back from the view
 * itself: cell backgrounds, cell texts, painted pixels and the tab caption.
 */
#include "ViewFixture.h"
#include "engine/VirtualLineFile.h"
#include "toolkit/PaintSwitches.h"

namespace vuna::test {
namespace {

// Four different values, so that a background read back tells which filter version or setting
// produced it.
constexpr plat::ColorRef kRule = 0x3030F0, kChanged = 0x30F030, kOther = 0x808020, kNewStandard = 0x203040;

class ViewSettingsTest : public ViewFixture {
protected:
    // Only 77, the value the test sends as the message's last parameter, yields the prepared
    // filter; any other dialog value gets a default-constructed one.
    CIStoredHighlightFilter HighlightDialogFilter(plat::LParam dialog) override {
        return dialog == 77 ? dialogFilter : CIStoredHighlightFilter();
    }

    CIStoredHighlightFilter AddFilter(const std::u16string& name, plat::ColorRef back,
                                      const std::u16string& uid = {}) {
        CIStoredHighlightFilter filter = Config().getGallery().createHighlightFilter();
        filter.setName(name.c_str());
        filter.setUID(uid.c_str());
        CIHighlightSetting rule = filter.createHighlightSetting();
        rule.setBackground(int32_t(back));
        rule.getMatch().setExpression(u"ERROR");
        return filter;
    }
    // Removes the first filter of that name and returns at once, since the removal changes the
    // count and indexes the loop runs on. An unknown name changes nothing.
    void RemoveFilter(const std::u16string& name) {
        CIGallery gallery = Config().getGallery();
        for (uint64_t i = 0; i < gallery.getHighlightFilterCount(); ++i) {
            if (name == gallery.getHighlightFilterAt(i).getName()) {
                gallery.removeHighlightFilterAt(i);
                return;
            }
        }
    }
    // The background of a line's content cell, prepared afresh.
    plat::ColorRef Back(int64_t line) {
        TreeListCellInfo cell;
        EXPECT_TRUE(view->GetCellInfo(line, 0, CLargeFileView::eColumn_Content, cell));
        return cell.backColor;
    }
    plat::LResult Send(plat::MsgId msg, plat::WParam w, plat::LParam l) {
        return plat::SendMessage(view->GetHwnd(), msg, w, l);
    }

    // Has to be set before the apply message is sent, as HighlightDialogFilter hands it out from
    // there.
    CIStoredHighlightFilter dialogFilter;
};

std::string Line(int64_t i) { return i == 0 ? "[10:00:00.000] ERROR first" : "[10:00:01.000] plain second"; }

// A settings change: 2 hands over the time patterns only, 4 rebuilds the colours too, 0x40
// (the caption) sets the view up again without new colours.
TEST_F(ViewSettingsTest, UpdateViewSettingsFollowsItsFlags) {
    struct Case {
        uint32_t flags;
        bool colours;
        bool patterns;
    };
    const Case cases[] = {{2, false, true}, {4, true, true}, {0x40, false, true}, {0, false, false}};
    const std::string path = WriteLines("settings.log", 2, Line);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.flags);
        // The round before added a pattern. Without this reset, and with detection left on, the
        // view could open with a time pattern and the check after the message would prove nothing.
        Config().clearDateTimePattern();
        Config().setAutoDetectTimePatterns(false);
        const plat::ColorRef standard =
            plat::ColorRef(uint32_t(Config().getAppearance().getColoring().getStandardBgDefault()));
        // Writes the default back, because the previous round left kNewStandard in the
        // configuration.
        Config().getAppearance().getColoring().setStandardBg(int32_t(standard));
        OpenView(path, NewEntry(path));
        ASSERT_TRUE(PumpUntilIndexed());
        ASSERT_FALSE(view->GetLineFile()->HasTimePattern());
        ASSERT_EQ(Back(1), standard);
        Config().getAppearance().getColoring().setStandardBg(int32_t(kNewStandard));
        Config().addDateTimePattern(u"[hh:mm:ss.lll]", true);
        Send(UpdateViewSettingsMessageId(), plat::WParam(c.flags), 0);
        EXPECT_EQ(Back(1), c.colours ? kNewStandard : standard);
        EXPECT_EQ(view->GetLineFile()->HasTimePattern(), c.patterns);
        CloseView();
    }
}

// The paint-buffer switch reaches an open view with the settings message: its rows are painted
// again in buffers of the new kind, with the same content.
TEST_F(ViewSettingsTest, ThePaintBufferSwitchReachesAnOpenView) {
    // A failed ASSERT returns from the test early; the destructor still puts both switches back
    // for the tests that follow.
    struct Restore {
        ~Restore() { SetPaintSwitches(true, true); }
    } restore;
    SetPaintSwitches(true, true);
    const std::string path = WriteLines("buffers.log", 2, Line);
    OpenView(path, NewEntry(path));
    ASSERT_TRUE(PumpUntilIndexed());
    const auto paint = [&] {
        view->InvalidateAll();
        plat::UpdateWindow(view->GetHwnd());
        return plat::test::Snapshot(view->GetHwnd());
    };
    // A parameter of -1 has all bits set, so every flag is on.
    const auto settingsChanged = [&] { Send(UpdateViewSettingsMessageId(), plat::WParam(intptr_t(-1)), 0); };
    settingsChanged();
    const QImage before = paint();
    const auto [rows, owned] = view->RowBufferContexts();
    ASSERT_GT(rows, 0u);
    ASSERT_EQ(owned, rows);
    // The view starts with own contexts in all row buffers, so false comes first and both rounds
    // really change the kind.
    for (const bool own : {false, true}) {
        SCOPED_TRACE(own);
        Config().setLineMapDCs(own);
        settingsChanged();
        EXPECT_EQ(GetPaintSwitches().lineMapDCs, own);
        EXPECT_TRUE(paint() == before);
        const auto [made, ownContext] = view->RowBufferContexts();
        // Without any buffers the comparison below would hold as 0 == 0 in the false round.
        EXPECT_GT(made, 0u);
        EXPECT_EQ(ownContext, own ? made : 0u);
    }
}

TEST_F(ViewSettingsTest, HighlightDialogAndGalleryChanges) {
    const std::string path = WriteLines("gallery.log", 2, Line);
    CIStoredHighlightFilter first = AddFilter(u"Errors", kRule, u"A1");
    OpenView(path, NewEntry(path));
    ASSERT_TRUE(PumpUntilIndexed());
    // Being in the gallery is not enough: the rule colours nothing until the filter is applied to
    // the view.
    EXPECT_EQ(Back(0), view->GetColorRecord().standardBg);

    // The dialog's edited filter becomes the view's.
    dialogFilter = first;
    Send(HighlightDialogApplyMessageId(), 0, 77);
    EXPECT_EQ(view->GetHighlightFilterName(), u"Errors");
    EXPECT_EQ(Back(0), kRule);

    // The gallery replaced the stored filter of that UID: the view takes the new version, never a
    // namesake before it (a copy differs only by UID); a change of another UID leaves it.
    RemoveFilter(u"Errors");
    // Added before the A1 version, so a lookup by name would find this one and give kOther.
    AddFilter(u"Errors", kOther, u"C3");
    AddFilter(u"Errors", kChanged, u"A1");
    // The message carries only a pointer to the UID's text, so the string is a named local that
    // outlives the send.
    const std::u16string other = u"C3";
    Send(ChangeHighlightsMessageId(), 0, plat::PackPointer(other.c_str()));
    EXPECT_EQ(Back(0), kRule);
    const std::u16string uid = u"A1";
    Send(ChangeHighlightsMessageId(), 0, plat::PackPointer(uid.c_str()));
    EXPECT_EQ(Back(0), kChanged);

    // The same for the alias set.
    CIStoredAliases aliases = Config().getGallery().createStoredAlias();
    aliases.setName(u"Short");
    aliases.setUID(u"S5");
    CIAlias alias = aliases.createAlias();
    alias.setText(u"second");
    alias.setReplace(u"2nd");
    view->SetAliasSet(aliases);
    const std::vector<std::u16string> before = view->GetCellTexts(1);
    ASSERT_GE(before.size(), 3u);
    EXPECT_EQ(before[2], u"[10:00:01.000] plain 2nd");
    // The stored alias is edited in place here, not removed and added again as the filter was.
    alias.setReplace(u"#2");
    const std::u16string aliasUid = u"S5";
    Send(ChangeHighlightsMessageId(), 0, plat::PackPointer(aliasUid.c_str()));
    EXPECT_EQ(view->GetCellTexts(1).at(2), u"[10:00:01.000] plain #2");
}

// Only the caption flag builds the tab caption again from the changed title template.
TEST_F(ViewSettingsTest, TheCaptionFlagRebuildsTheTabCaption) {
    struct Case {
        uint32_t flags;
        bool rebuilt;
    };
    // 0x44 is 0x40 and 4 together: the caption bit must work in company too, while 4 alone leaves
    // the caption as it is.
    const Case cases[] = {{0x40, true}, {0x44, true}, {4, false}, {2, false}, {0, false}};
    const std::string path = WriteLines("caption.log", 2, Line);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.flags);
        // Clears the template the previous round stored, so that the view starts with the plain
        // file name.
        Config().getAppearance().setExtendedFileDisplay(u"");
        OpenView(path, NewEntry(path));
        ASSERT_TRUE(PumpUntilIndexed());
        view->UpdateTabText(true);
        ASSERT_EQ(view->GetTabCaption(), u"caption.log");
        Config().getAppearance().setExtendedFileDisplay(u"[${Name}]");
        Config().getAppearance().setShowAlwaysExtendedFileDisplay(true);
        // The count runs on over the rounds, so only the difference across the message is
        // compared: one SetText for a rebuilt caption, none otherwise.
        const size_t sent = tabs.Count(u"SimpleTabControl::SetText");
        Send(UpdateViewSettingsMessageId(), plat::WParam(c.flags), 0);
        EXPECT_EQ(view->GetTabCaption(), c.rebuilt ? u"[caption.log]" : u"caption.log");
        EXPECT_EQ(tabs.Count(u"SimpleTabControl::SetText") - sent, c.rebuilt ? 1u : 0u);
        CloseView();
    }
}

}  // namespace
}  // namespace vuna::test
