/*
 * Checks which background colour and which runs the content cell of a line gets from highlight
 * rules, the quick highlight, the selection, find matches and IP addresses. The usual path is to
 * write a small log, open it, wait until it is indexed, set the source of colour on the view and
 * compare what Runs returns with spans worked out by hand. Settings such as the IP switch and the
 * mark limit are made before the view is opened. The remaining tests cover the palette table, the
 * marks of the overview bar and the scaling of pane sizes.
 */
#include <set>

#include "ViewFixture.h"
#include "engine/FindParameters.h"
#include "engine/VirtualLineFile.h"
#include "toolkit/ColorShading.h"
#include "toolkit/RandomColorPicker.h"
#include "views/IpColorPalette.h"

namespace vuna::test {
namespace {

// A text run cut down to what the tests compare. A full-line run is expected with start and length
// 0, since the flag alone gives its extent. The defaulted comparison lets whole vectors of spans
// be checked at once.
struct Span {
    bool full;
    int32_t start;
    int32_t length;
    plat::ColorRef back;
    bool operator==(const Span&) const = default;
};

// Googletest prints spans through this when a comparison fails. The colour is written in hex, and
// the stream goes back to decimal so that the offsets of the next span stay readable.
std::ostream& operator<<(std::ostream& out, const Span& r) {
    return out << "{" << r.full << "," << r.start << "," << r.length << "," << std::hex << r.back << std::dec
               << "}";
}

// A highlight rule as the editor stores it.
struct Rule {
    const char16_t* expression;
    int32_t type;  // 0 text, 1 regular expression, 2 wildcards, 3 simple pattern
    bool fullLine;
    bool inlineHighlight;
    bool active;
    plat::ColorRef back;
};

// The helpers build filters in the gallery of the configuration and read a prepared cell back as
// spans.
class ViewColoringTest : public ViewFixture {
protected:
    CIGallery Gallery() { return Config().getGallery(); }

    // A highlight filter of the gallery, made from rules.
    CIStoredHighlightFilter AddFilter(const std::u16string& name, bool multi,
                                      const std::vector<Rule>& rules) {
        CIStoredHighlightFilter filter = Gallery().createHighlightFilter();
        filter.setName(name.c_str());
        filter.setMultiHighlight(multi);
        // The order of the rules is kept, and it counts: with MultiHighlight off the first active
        // rule that matches decides the line alone.
        for (const Rule& r : rules) {
            CIHighlightSetting rule = filter.createHighlightSetting();
            rule.setActive(r.active);
            rule.setFullLine(r.fullLine);
            rule.setInlineHighlight(r.inlineHighlight);
            rule.setBackground(int32_t(r.back));
            // The text colour is the same for all rules because a Span carries the background
            // only.
            rule.setForeground(0x000001);
            CIFindSetting match = rule.getMatch();
            match.setExpression(r.expression);
            match.setType(r.type);
        }
        return filter;
    }

    // The cell colours and run list of the content of line, prepared afresh.
    std::vector<Span> Runs(int64_t line, plat::ColorRef* back = nullptr, CLargeFileView* v = nullptr) {
        // Without a view argument the fixture's view is read; the test with two views passes the
        // second one.
        CLargeFileView& target = v ? *v : *view;
        TreeListCellInfo cell;
        // EXPECT and not ASSERT, because a fatal assertion can only be used in a function that
        // returns void.
        EXPECT_TRUE(target.GetCellInfo(line, 0, CLargeFileView::eColumn_Content, cell));
        if (back) {
            *back = cell.backColor;
        }
        std::vector<Span> runs;
        for (int32_t i = 0; i < cell.runCount; ++i) {
            // The marked flag is what tells a full-line run from a run over part of the text.
            const TreeListTextRun& r = cell.runs[i];
            runs.push_back({r.marked != 0, r.start, r.length, r.backColor});
        }
        return runs;
    }
};

// Distinct values, so that the colour of a run names the rule it came from. kD and kE belong to
// the inactive rule and the one without expression, and no expected list contains them.
constexpr plat::ColorRef kA = 0x3030F0, kB = 0x30F030, kC = 0xF03030, kD = 0x808080, kE = 0x404040;

const std::vector<std::string> kLines = {
    "ERROR disk full at user12",
    "WARN slow user7 and user8",
    "plain line",
    "ERROR and WARN both",
};

// Offset of the text in the line, used as the start of an expected run: At(0, "user12") is 19 and
// At(3, "WARN") is 10. A text that is not in the line gives -1, which no real run has as its
// start.
int32_t At(int64_t line, const char* text) { return int32_t(kLines[size_t(line)].find(text)); }

// Lines against a filter of a full-line rule (inline off), an inline rule, a regular expression,
// an inactive rule and one with no expression, with MultiHighlight off and on.
TEST_F(ViewColoringTest, RulesColourLinesAsMultiHighlightSays) {
    const std::string path =
        WriteLines("rules.log", int64_t(kLines.size()), [](int64_t i) { return kLines[size_t(i)]; });
    const std::vector<Rule> rules = {
        {u"ERROR", 0, true, false, true, kA},    {u"WARN", 0, false, false, true, kB},
        {u"user\\d+", 1, false, true, true, kC}, {u"plain", 0, false, true, false, kD},
        {u"", 0, false, true, true, kE},
    };
    // The match inside a full-line rule gets a shade of the rule's colour, as plain kA would not
    // stand out on a kA line.
    const plat::ColorRef shadedA = ShadeColor(kA, 15);
    struct Case {
        bool multi;
        int64_t line;
        std::vector<Span> runs;
    };
    const Case cases[] = {
        {false, 0, {{true, 0, 0, kA}}},
        {false, 1, {{false, 0, 4, kB}}},
        {false, 2, {}},
        {false, 3, {{true, 0, 0, kA}}},
        {true, 0, {{true, 0, 0, kA}, {false, 0, 5, shadedA}, {false, At(0, "user12"), 6, kC}}},
        {true, 1, {{false, 0, 4, kB}, {false, At(1, "user7"), 5, kC}, {false, At(1, "user8"), 5, kC}}},
        {true, 2, {}},
        {true, 3, {{true, 0, 0, kA}, {false, 0, 5, shadedA}, {false, At(3, "WARN"), 4, kB}}},
    };
    OpenView(path, NewEntry(path));
    ASSERT_TRUE(PumpUntilIndexed());
    // The multi filter comes last because the checks after the loop expect its name and UID.
    for (const bool multi : {false, true}) {
        view->SetHighlightFilter(AddFilter(multi ? u"multi" : u"single", multi, rules));
        for (const Case& c : cases) {
            if (c.multi != multi) continue;
            plat::ColorRef back = 0;
            EXPECT_EQ(Runs(c.line, &back), c.runs) << "multi " << multi << " line " << c.line;
            // A full-line rule makes its colours the line's.
            const bool full = !c.runs.empty() && c.runs[0].full;
            // ERROR is the one active full-line rule here, so a line is either kA or has the
            // standard background.
            EXPECT_EQ(back, full ? kA : view->GetColorRecord().standardBg) << c.line;
        }
    }
    EXPECT_EQ(view->GetHighlightFilterName(), u"multi");
    // The recent-file entry refers to the filter by its UID, not by its name.
    EXPECT_EQ(view->GetRecentFile().getHighlght(), std::u16string(view->GetHighlightFilter().getUID()));
}

// Wildcards, simple patterns (found anywhere in the line), case and patterns that do not compile.
TEST_F(ViewColoringTest, MatchKindsFindTheirText) {
    const std::string line = "2026 job Alpha-42 took 17 ms (Beta)";
    const std::string path = WriteLines("kinds.log", 1, [&](int64_t) { return line; });
    struct Case {
        const char16_t* expression;
        int32_t type;
        bool matchCase;
        std::vector<Span> runs;
    };
    const auto at = [&](const char* text) { return int32_t(line.find(text)); };
    // The lengths follow the text found, not the pattern: A*-4? covers Alpha-42, which is 8
    // characters, and took [d] ms covers took 17 ms, which is 10. The pattern [d2-4] finds three
    // groups of digits, 4, 2 and 2 long.
    const Case cases[] = {
        {u"alpha", 0, false, {{false, at("Alpha"), 5, kA}}},
        {u"alpha", 0, true, {}},
        {u"A*-4?", 2, true, {{false, at("Alpha"), 8, kA}}},
        {u"took [d] ms", 3, false, {{false, at("took"), 10, kA}}},
        {u"[d2-4]",
         3,
         true,
         {{false, at("2026"), 4, kA}, {false, at("42"), 2, kA}, {false, at("17"), 2, kA}}},
        {u"t[a-", 1, false, {}},     // does not compile: never matches
        {u"(a+)+$x", 1, false, {}},  // no match, whatever the limits
        {u"[x", 3, false, {}},
    };
    OpenView(path, NewEntry(path));
    ASSERT_TRUE(PumpUntilIndexed());
    int n = 0;
    for (const Case& c : cases) {
        // Rule has no field for case, so the filter is made empty and its single rule is filled in
        // here. The counter gives the filters distinct names, from kind a to kind h. The active
        // flag is not set, so the cases that expect a match rely on a new rule being active.
        CIStoredHighlightFilter filter =
            AddFilter(u"kind " + std::u16string(1, char16_t(u'a' + n++)), true, {});
        CIHighlightSetting rule = filter.createHighlightSetting();
        rule.setFullLine(false);
        rule.setBackground(int32_t(kA));
        CIFindSetting match = rule.getMatch();
        match.setExpression(c.expression);
        match.setType(c.type);
        match.setMatchCase(c.matchCase);
        view->SetHighlightFilter(filter);
        EXPECT_EQ(Runs(0), c.runs) << Orvik::toUtf8(c.expression);
    }
}

// The selection hides every highlight except the quick highlight; after a colour rebuild the quick
// highlight marks its first occurrence only, after it is set again every one.
TEST_F(ViewColoringTest, SelectionAndQuickHighlight) {
    const std::string path = WriteLines("quick.log", 3, [](int64_t i) {
        return i == 0 ? "took 5 ms, took 6 ms" : i == 1 ? "ERROR selected line" : "ERROR nothing quick";
    });
    OpenView(path, NewEntry(path));
    ASSERT_TRUE(PumpUntilIndexed());
    view->SetHighlightFilter(AddFilter(u"f", true, {{u"ERROR", 0, true, true, true, kA}}));
    const ColorRecord& colors = view->GetColorRecord();
    view->GetLineFile()->SelectLines(1, 1);
    plat::ColorRef back = 0;
    EXPECT_TRUE(Runs(1, &back).empty());
    EXPECT_EQ(back, colors.selectedBg);
    // Only the first run is compared, because the rule also has inline highlighting and adds a run
    // over ERROR.
    EXPECT_EQ(Runs(2).front(), (Span{true, 0, 0, kA}));

    // Emptied so that the broadcasts counted below come from the calls in this test.
    frame.received.clear();
    view->SetQuickHighlightString(u"took");
    EXPECT_EQ(view->GetQuickHighlightString(), u"took");
    EXPECT_TRUE(view->TakeQuickHighlightPending());
    EXPECT_EQ(frame.Count(u"CMainFrame::BroadcastQuickSelect"), 1u);
    const plat::ColorRef q = colors.quickHighlightBg;
    // The line is took 5 ms, took 6 ms, with the word at 0 and at 11. The quick highlight colours
    // the full line and puts a shade of its colour on the occurrences.
    const std::vector<Span> every = {
        {true, 0, 0, q}, {false, 0, 4, ShadeColor(q, 15)}, {false, 11, 4, ShadeColor(q, 15)}};
    EXPECT_EQ(Runs(0), every);
    view->SetQuickHighlightString(u"selected", true);
    EXPECT_EQ(frame.Count(u"CMainFrame::BroadcastQuickSelect"), 1u) << "a received text is not sent back";
    // The two runs are the full line and the word selected; the ERROR rule adds none.
    EXPECT_EQ(Runs(1, &back).size(), 2u) << "the quick highlight wins over the selection";
    EXPECT_EQ(back, q);

    view->SetQuickHighlightString(u"took", true);
    view->UpdateColoring();
    // The first two entries are the full-line run and the occurrence at 0; the one at 11 is gone
    // after the rebuild.
    EXPECT_EQ(Runs(0), std::vector<Span>(every.begin(), every.begin() + 2));
    view->SetQuickHighlightString(u"");
    view->SetQuickHighlightString(u"took");
    EXPECT_EQ(Runs(0), every);
}

// An address gets the same colours wherever it is shown, in any view, until a colour rebuild.
TEST_F(ViewColoringTest, IpAddressesKeepTheirColoursAcrossViews) {
    Config().getAppearance().setIpHighlighting(true);
    // The first line holds the same address twice with another between them, at 5, 17 and 34, so
    // runs 0 and 2 must agree in colour. In the third line a fourth digit follows 1.2.3.456.
    const std::vector<std::string> lines = {"from 10.0.0.1 to 192.168.1.20 and 10.0.0.1", "10.0.0.1 again",
                                            "build 1.2.3.4567 is no address", "no address here"};
    const std::string path = WriteLines("ip.log", 4, [&](int64_t i) { return lines[size_t(i)]; });
    OpenView(path, NewEntry(path));
    ASSERT_TRUE(PumpUntilIndexed());
    const std::vector<Span> first = Runs(0);
    ASSERT_EQ(first.size(), 3u);
    EXPECT_EQ(first[0].start, 5);
    EXPECT_EQ(first[0].length, 8);
    EXPECT_EQ(first[1].length, 12);
    EXPECT_EQ(first[2].back, first[0].back);
    EXPECT_TRUE(Runs(2).empty()) << "an address followed by a digit ends the search";
    EXPECT_TRUE(Runs(3).empty());
    // The background is 30 % of a palette entry and 70 % of StandardBg, byte by byte.
    const plat::ColorRef standard = view->GetColorRecord().standardBg;
    // The draw is random, so the test cannot name the entry; it is enough that some entry gives
    // the colour seen.
    bool fromPalette = false;
    for (const uint32_t entry : kIpColorPalette) {
        uint32_t mixed = 0;
        for (int shift = 0; shift < 24; shift += 8) {
            // The two shares are rounded down separately, as whole numbers: a palette byte of 240
            // over a standard byte of 255 gives 72 + 178 = 250. The largest sum is 76 + 178 = 254,
            // so a byte cannot carry into the next one.
            mixed |=
                (((entry >> shift) & 0xFF) * 30 / 100 + ((uint32_t(standard) >> shift) & 0xFF) * 70 / 100)
                << shift;
        }
        fromPalette = fromPalette || plat::ColorRef(mixed) == first[0].back;
    }
    EXPECT_TRUE(fromPalette);

    // A second view (its creation rebuilds the colours): both show an address alike.
    CLargeFileView second(Orvik::fromUtf8(path), NewEntry(path), 0);
    ASSERT_TRUE(second.Create(frame.GetHwnd(), {0, 0, 300, 200}));
    second.InitializeContent();
    ASSERT_TRUE(PumpUntil([&] { return second.AreLinePositionsValid(); }));
    // Read again here, since creating the second view has rebuilt the colours and the spans in
    // first may be out of date.
    const Span shown = Runs(0).at(0);
    EXPECT_EQ(Runs(1, nullptr, &second).at(0), (Span{false, 0, 8, shown.back}));
    EXPECT_EQ(Runs(0, nullptr, &second).at(2).back, shown.back);
    const plat::ColorRef before = shown.back;
    // A rebuild in any view draws the colours again; the picker avoids its recent draws.
    second.UpdateColoring();
    EXPECT_NE(Runs(0).at(0).back, before);
    // The second view is a local of this test, so it is closed and its window destroyed, and the
    // queue is drained, before it goes out of scope.
    second.OnLineFileEvents();
    second.OnFinalMessage();
    plat::DestroyWindow(second.GetHwnd());
    plat::test::Drain();
}

// A line the find matched is coloured by the matcher of its expression, not by the rules.
TEST_F(ViewColoringTest, FindMatchLinesTakeTheirExpressionsMatcher) {
    const std::string path = WriteLines("find.log", 3, [](int64_t i) {
        return i == 0 ? "alpha one" : i == 1 ? "the beta two" : "gamma three";
    });
    OpenView(path, NewEntry(path));
    ASSERT_TRUE(PumpUntilIndexed());
    view->SetHighlightFilter(AddFilter(
        u"rules", false, {{u"alpha", 0, true, true, true, kA}, {u"gamma", 0, true, true, true, kB}}));
    VirtualLineFile* file = view->GetLineFile();
    FindParameters request;
    FindExpression text;
    text.text = u"alpha";
    FindExpression regex;
    regex.text = u"b.ta";
    regex.type = eFindExpression_Regex;
    request.expressions = {text, regex};
    ASSERT_EQ(file->PrepareFind(request), 0);
    ASSERT_TRUE(PumpUntil([&] {
        file->CommitFindResults();
        return !file->IsFindRunning() && file->GetFindMatchCount() == 2;
    }));
    view->UpdateColoring();
    const plat::ColorRef f = view->GetColorRecord().findMatchBg;
    const plat::ColorRef shaded = ShadeColor(f, 15);
    EXPECT_EQ(Runs(0), (std::vector<Span>{{true, 0, 0, f}, {false, 0, 5, shaded}}));
    EXPECT_EQ(Runs(1), (std::vector<Span>{{true, 0, 0, f}, {false, 4, 4, shaded}}));
    EXPECT_EQ(Runs(2), (std::vector<Span>{{true, 0, 0, kB}, {false, 0, 5, ShadeColor(kB, 15)}}));
}

TEST(IpColorPalette, OneEntryPerPickerIndex) {
    // The picker's indexes and the table must have the same length, so a change to one needs the
    // other.
    EXPECT_EQ(int64_t(kIpColorPalette.size()), RandomColorPicker::kColorCount);
    EXPECT_EQ(kIpColorPalette.front(), 0xF0F8FFu);  // aliceblue
    EXPECT_EQ(kIpColorPalette.back(), 0x9ACD32u);   // yellowgreen
    // Only fuchsia and magenta share a value once the grey spellings and cyan are left out.
    const std::set<uint32_t> distinct(kIpColorPalette.begin(), kIpColorPalette.end());
    EXPECT_EQ(distinct.size(), kIpColorPalette.size() - 1);
}

// Choosing a gallery filter by name: exact names only; an empty name drops the filter.
TEST_F(ViewColoringTest, SelectHighlightFilterByName) {
    const std::string path = WriteLines("select.log", 1, [](int64_t) { return "ERROR one"; });
    AddFilter(u"Errors", false, {{u"ERROR", 0, true, true, true, kA}});
    AddFilter(u"Other", false, {{u"one", 0, false, true, true, kB}});
    OpenView(path, NewEntry(path));
    ASSERT_TRUE(PumpUntilIndexed());
    struct Case {
        const char16_t* name;
        const char16_t* kept;
        bool full;
    };
    // The rows run in order on one view, and a name that is not found leaves the filter as it was:
    // Missing still shows Other.
    const Case cases[] = {
        {u"Errors", u"Errors", true},
        {u"errors", u"Errors", true},
        {u"Other", u"Other", false},
        {u"Missing", u"Other", false},
        {u"", u"", false},
    };
    for (const Case& c : cases) {
        view->SelectHighlightFilter(c.name);
        EXPECT_EQ(view->GetHighlightFilterName(), c.kept) << Orvik::toUtf8(c.name);
        const std::vector<Span> runs = Runs(0);
        // The full-line flag tells the filters apart: Errors colours the line, Other only its
        // word, and without a filter there are no runs.
        EXPECT_EQ(!runs.empty() && runs[0].full, c.full) << Orvik::toUtf8(c.name);
    }
}

}  // namespace
}  // namespace vuna::test

namespace vuna::test {
namespace {

// Colouring reads the row's bounded text only: a match further into a long line colours nothing,
// and a pattern that runs into the regular expression's limits ends its search.
TEST_F(ViewColoringTest, LongLinesAreColouredByTheirStartOnly) {
    const std::string far = std::string(100000, 'x') + " ERROR 10.0.0.1 took";
    const std::string near = "ERROR 10.0.0.1 took " + std::string(100000, 'x');
    const std::string runaway = std::string(60000, 'a') + "b";
    Config().getAppearance().setIpHighlighting(true);
    const std::string path = WriteLines("long.log", 3, [&](int64_t i) {
        return i == 0 ? far : i == 1 ? near : runaway;
    });
    OpenView(path, NewEntry(path));
    ASSERT_TRUE(PumpUntilIndexed());
    view->SetHighlightFilter(AddFilter(
        u"long", true, {{u"ERROR", 0, false, true, true, kA}, {u"(a+)+$", 1, false, true, true, kB}}));
    EXPECT_TRUE(Runs(0).empty());
    const std::vector<Span> runs = Runs(1);
    // ERROR at 0 and the address at 6. The second rule adds nothing, because this line contains no
    // letter a.
    ASSERT_EQ(runs.size(), 2u);
    EXPECT_EQ(runs[0], (Span{false, 0, 5, kA}));
    EXPECT_EQ(runs[1].start, 6);
    EXPECT_TRUE(Runs(2).empty());
    view->SetQuickHighlightString(u"took");
    EXPECT_TRUE(Runs(0).empty());
    EXPECT_EQ(Runs(1).size(), 2u);
}

// Overview-bar marks: bookmarks (kind 2) up to MaxMarkups; trailing empty kinds go.
TEST_F(ViewColoringTest, MarksOfTheOverviewBar) {
    const std::string path = WriteLines("marks.log", 50, NumberedLine);
    Config().setMaxMarkups(2);
    OpenView(path, NewEntry(path));
    ASSERT_TRUE(PumpUntilIndexed());
    VirtualLineFile* file = view->GetLineFile();
    // These bookmarks go straight into the file, so the view's marks are updated by the call that
    // follows.
    for (const int64_t line : {3, 10, 20}) file->AppendBookmark(file->LineToPosition(line), line, 0);
    view->UpdateBookmarkMarks();
    EXPECT_EQ(view->BookmarkMarkLines(), (std::vector<int64_t>{3, 10}));
    view->SetMarks({{7, 7}}, 4, 0xFF);
    // Emptying kind 4 must leave the bookmarks of kind 2 alone.
    view->SetMarks({}, 4, 0xFF);
    EXPECT_EQ(view->BookmarkMarkLines(), (std::vector<int64_t>{3, 10}));
    view->SetMarks({}, 2, 0xFF);
    EXPECT_TRUE(view->BookmarkMarkLines().empty());
}

TEST_F(ViewColoringTest, PaneSizesFollowTheScreenDpi) {
    const std::string path = WriteLines("dpi.log", 5, NumberedLine);
    OpenView(path, NewEntry(path));
    // 144 is one and a half times 96, so a scroll bar of 16 becomes 24. Going back to 96 must give
    // exactly 16, which shows that scaling does not build on the size scaled before. It also
    // leaves the shared DPI at 96.
    AppearanceManager::GetInstance().GetScreenDpi().Force(144);
    view->ScalePaneSizesForDpi();
    EXPECT_EQ(view->GetLayout().scrollBarSize, 24);
    AppearanceManager::GetInstance().GetScreenDpi().Force(96);
    view->ScalePaneSizesForDpi();
    EXPECT_EQ(view->GetLayout().scrollBarSize, 16);
}

}  // namespace
}  // namespace vuna::test
