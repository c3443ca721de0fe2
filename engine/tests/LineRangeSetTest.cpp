/*
 * Exercises a set of selected line ranges against a made-up file of ten-byte lines, where line n
 * starts at position n * 10 and expected values can be worked out by hand. Tests select and
 * deselect lines, extend from an anchor, or append raw ranges and normalise them; Ranges() turns
 * the result back into line pairs and checks the positions on the way. Moving indexedEnd imitates
 * an index that is still catching up, when a range is known by its positions and gets its lines
 * later.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <utility>
#include <vector>

#include "engine/LineRangeSet.h"

using namespace vuna;

namespace {

// Lines of ten bytes; positions from indexedEnd on have no known line yet, as in a file whose
// line index has not reached them.
class TenByteLines final : public LineTranslator {
public:
    explicit TenByteLines(std::int64_t count) : m_count(count), indexedEnd(count * 10) {}
    std::int64_t LineToPosition(std::int64_t n) override { return std::min(n, m_count) * 10; }
    // -1 stands for a line not known yet. The two functions below ignore indexedEnd and answer for
    // unindexed positions too.
    std::int64_t PositionToLine(std::int64_t position) override {
        if (position < 0 || position >= indexedEnd) return -1;
        return std::min(position / 10, m_count - 1);
    }
    // On the last line the position itself comes back, meaning that there is no next line: of 100
    // lines, 25 gives 30 and 995 gives 995.
    std::int64_t NextLineStart(std::int64_t position) override {
        const std::int64_t line = position / 10;
        return line < m_count - 1 ? (line + 1) * 10 : position;
    }
    std::int64_t PreviousLineStart(std::int64_t position) override {
        const std::int64_t line = position / 10;
        return line > 0 ? (line - 1) * 10 : position;
    }

    std::int64_t m_count;
    std::int64_t indexedEnd;
};

using Lines = std::vector<std::pair<std::int64_t, std::int64_t>>;

class LineRangeSetTest : public ::testing::Test {
protected:
    LinePoint P(std::int64_t line) { return LineRangeSet::PointOfLine(m_lines, line); }
    void Select(std::int64_t first, std::int64_t last) { m_set.AddRange(P(first), P(last), false); }
    void Deselect(std::int64_t first, std::int64_t last) { m_set.AddRange(P(first), P(last), true); }
    // The ranges as lines, checking that their positions agree with the lines.
    Lines Ranges() {
        Lines out;
        for (const LineRange& r : m_set.Ranges()) {
            EXPECT_EQ(r.start.position, r.start.line * 10) << "start of " << r.start.line;
            // A range includes its end line: end.position is where that line starts and end.next
            // where the following one would, so 10-20 has 200 and 210.
            EXPECT_EQ(r.end.position, r.end.line * 10) << "end of " << r.end.line;
            EXPECT_EQ(r.end.next, (r.end.line + 1) * 10) << "end of " << r.end.line;
            out.emplace_back(r.start.line, r.end.line);
        }
        return out;
    }
    // Asks by position, which takes the temporary range into account; ContainsLine looks at stored
    // ranges alone.
    bool Selected(std::int64_t line) { return m_set.ContainsPosition(line * 10); }

    TenByteLines m_lines{100};
    LineRangeSet m_set{&m_lines};
};

}  // namespace

TEST_F(LineRangeSetTest, ANewSetIsEmptyWithoutTemporaryRangeOrAnchor) {
    EXPECT_TRUE(m_set.IsEmpty());
    EXPECT_FALSE(m_set.HasTemporary());
    EXPECT_EQ(m_set.Anchor().position, -1);
    EXPECT_EQ(m_set.Anchor().line, -1);
    EXPECT_EQ(m_set.FindRange(0), -1);
    EXPECT_FALSE(m_set.ContainsPosition(0));
}

// FindRange gives the last range that starts at or before the position, not one that has to
// contain it, so a hit needs a further check against the range's end.
TEST_F(LineRangeSetTest, FindRangeAndContainment) {
    Select(10, 20);
    Select(40, 40);
    EXPECT_EQ(Ranges(), (Lines{{10, 20}, {40, 40}}));
    EXPECT_EQ(m_set.FindRange(99), -1) << "before the first range";
    EXPECT_EQ(m_set.FindRange(100), 0);
    EXPECT_EQ(m_set.FindRange(300), 0) << "between ranges: the one before";
    EXPECT_EQ(m_set.FindRange(400), 1);
    EXPECT_TRUE(Selected(10));
    EXPECT_TRUE(m_set.ContainsPosition(209)) << "the last byte of line 20";
    EXPECT_FALSE(Selected(21));
    EXPECT_FALSE(m_set.ContainsPosition(99));
    EXPECT_TRUE(m_set.ContainsLine(15));
    EXPECT_FALSE(m_set.ContainsLine(30));
}

TEST_F(LineRangeSetTest, ExtendingFromOneAnchorReplacesTheLastExtension) {
    // A click on line 10, then shift-clicks on 20 and 15.
    m_set.SelectRange(P(10), P(10), false, true);
    EXPECT_TRUE(m_set.AnchorSelected()) << "a later extension from a clicked line selects";
    // An empty second point extends from the anchor. The new extension takes back the previous
    // one, so going from 20 to 15 leaves 10-15 and not 10-20.
    m_set.SelectRange(P(20), LinePoint{}, true, false);
    EXPECT_EQ(Ranges(), (Lines{{10, 20}}));
    m_set.SelectRange(P(15), LinePoint{}, true, false);
    EXPECT_EQ(Ranges(), (Lines{{10, 15}}));
    // The other way: from 15 up to 5.
    m_set.SelectRange(P(5), LinePoint{}, true, false);
    EXPECT_EQ(Ranges(), (Lines{{5, 10}}));
}

TEST_F(LineRangeSetTest, ExtendingFromAnUnselectedAnchorDeselects) {
    Select(10, 30);
    // The anchor set on unselected line 50 without clearing: that line stays unselected.
    m_set.SelectRange(P(50), P(50), true, true);
    EXPECT_FALSE(m_set.AnchorSelected());
    EXPECT_EQ(Ranges(), (Lines{{10, 30}}));
    m_set.SelectRange(P(20), LinePoint{}, true, false);
    EXPECT_EQ(Ranges(), (Lines{{10, 19}}));
}

TEST_F(LineRangeSetTest, DeselectingCutsSplitsOrRemovesRanges) {
    const struct {
        std::int64_t first, last;
        Lines expected;
    } cases[] = {
        {13, 14, {{10, 12}, {15, 20}}},
        {5, 25, {}},
        {10, 20, {}},
        {15, 25, {{10, 14}}},
        {5, 12, {{13, 20}}},
        {10, 10, {{11, 20}}},
        {20, 20, {{10, 19}}},
        {25, 30, {{10, 20}}},
        {14, 13, {{10, 12}, {15, 20}}},  // points in either order
    };
    for (const auto& c : cases) {
        m_set.Clear();
        Select(10, 20);
        Deselect(c.first, c.last);
        EXPECT_EQ(Ranges(), c.expected) << c.first << "-" << c.last;
    }
}

TEST_F(LineRangeSetTest, DeselectingAcrossSeveralRanges) {
    Select(0, 5);
    Select(10, 15);
    Select(20, 25);
    // One call trims the first range to 0-2, removes 10-15 whole and trims the last to 23-25.
    Deselect(3, 22);
    EXPECT_EQ(Ranges(), (Lines{{0, 2}, {23, 25}}));
    Deselect(99, 99);
    EXPECT_EQ(Ranges(), (Lines{{0, 2}, {23, 25}}));
}

TEST_F(LineRangeSetTest, NormalizeMergesOverlappingAndAdjacentRanges) {
    // Single lines out of order: every line of 0..299 but the multiples of 100 (beyond the
    // smallest capacity, so the array grows).
    TenByteLines lines(1000);
    LineRangeSet set(&lines);
    for (std::int64_t n = 299; n >= 0; --n) {
        if (n % 100 == 0) continue;
        const LinePoint p = LineRangeSet::PointOfLine(lines, n);
        set.AppendRange({p, p, 0});
    }
    set.AppendRange({LineRangeSet::PointOfLine(lines, 150), LineRangeSet::PointOfLine(lines, 170), 0});
    EXPECT_GE(set.Capacity(), 297u);
    // Appending leaves the ranges in falling order, so they are sorted before neighbours are
    // merged. 150-170 vanishes into 101-199, and with three ranges left the array shrinks back to
    // its smallest capacity of 128.
    set.SortRanges();
    set.Normalize();
    Lines got;
    for (const LineRange& r : set.Ranges()) got.emplace_back(r.start.line, r.end.line);
    EXPECT_EQ(got, (Lines{{1, 99}, {101, 199}, {201, 299}}));
    EXPECT_EQ(set.Capacity(), 128u);
    // Consecutive selections are one range too.
    Select(10, 12);
    Select(13, 20);
    EXPECT_EQ(Ranges(), (Lines{{10, 20}}));
}

TEST_F(LineRangeSetTest, RangesFromPositionsGetTheirLinesOnceTheIndexReachesThem) {
    // With nothing indexed PositionToLine gives -1, so Normalize has positions alone to work with.
    m_lines.indexedEnd = 0;
    // From inside line 2 up to the start of line 6: lines 2 to 5.
    m_set.AppendRange({LinePoint{25, -1, -1, 0}, LinePoint{-1, 60, -1, 0}, 0});
    m_set.Normalize();
    ASSERT_EQ(m_set.Count(), 1u);
    EXPECT_EQ(m_set.Ranges()[0].start.line, -1) << "not known yet";
    EXPECT_EQ(m_set.Ranges()[0].end.line, -1);
    EXPECT_TRUE(m_set.ContainsPosition(59)) << "positions answer without lines";
    EXPECT_FALSE(m_set.ContainsPosition(60));

    m_lines.indexedEnd = 1000;
    m_set.ResolveLines();
    const LineRange& r = m_set.Ranges()[0];
    EXPECT_EQ(r.start.line, 2);
    EXPECT_EQ(r.end.line, 5) << "an end at a line start ends the range on the line before";
    EXPECT_EQ(r.end.position, 50);
    EXPECT_TRUE(m_set.ContainsLine(5));
    EXPECT_FALSE(m_set.ContainsLine(6));
}

TEST_F(LineRangeSetTest, AnEmptyRangeFromPositionsEndsOnItsStartLine) {
    m_set.AppendRange({LinePoint{30, -1, -1, 0}, LinePoint{-1, 30, -1, 0}, 0});
    m_set.Normalize();
    EXPECT_EQ(m_set.Ranges()[0].start.line, 3);
    EXPECT_EQ(m_set.Ranges()[0].end.line, 3);
}

TEST_F(LineRangeSetTest, ATemporaryRangeOverlaysUntilCommitted) {
    Select(10, 20);
    m_set.SetTemporary(12, 12, false, false);
    EXPECT_TRUE(m_set.HasTemporary());
    EXPECT_FALSE(Selected(12));
    EXPECT_TRUE(Selected(11));
    EXPECT_TRUE(m_set.ContainsLine(12)) << "the temporary range is no stored range";
    m_set.CommitTemporary();
    EXPECT_FALSE(m_set.HasTemporary());
    EXPECT_EQ(Ranges(), (Lines{{10, 11}, {13, 20}}));
    m_set.CommitTemporary();  // nothing pending
    EXPECT_EQ(Ranges(), (Lines{{10, 11}, {13, 20}}));

    // A selecting drag from 30 up to 8 that drops what it overlaps.
    m_set.SetTemporary(30, 8, true, true);
    // Both stored ranges, 10-11 and 13-20, lie within 8-30 and are gone before the commit.
    EXPECT_TRUE(m_set.IsEmpty());
    EXPECT_TRUE(Selected(8));
    EXPECT_TRUE(Selected(30));
    EXPECT_FALSE(Selected(31));
    m_set.CommitTemporary();
    EXPECT_EQ(Ranges(), (Lines{{8, 30}}));
}

TEST_F(LineRangeSetTest, AssignCopiesRangesTemporaryAndAnchor) {
    LineRangeSet empty(&m_lines);
    m_set.AssignLineSelection(empty);
    EXPECT_TRUE(m_set.IsEmpty());
    EXPECT_EQ(m_set.Capacity(), 0u);

    LineRangeSet other(&m_lines);
    other.SelectRange(P(40), P(40), false, true);
    other.AddRange(P(50), P(52), false);
    other.SetTemporary(60, 61, false, false);
    m_set.AssignLineSelection(other);
    EXPECT_EQ(Ranges(), (Lines{{40, 40}, {50, 52}}));
    EXPECT_EQ(m_set.Capacity(), 128u);
    EXPECT_TRUE(m_set.HasTemporary());
    EXPECT_EQ(m_set.Temporary().tag, 1u);
    EXPECT_EQ(m_set.Anchor().line, 40);
    EXPECT_TRUE(m_set.AnchorSelected());
    // Clearing keeps the temporary range and the anchor.
    m_set.Clear();
    EXPECT_TRUE(m_set.IsEmpty());
    EXPECT_TRUE(m_set.HasTemporary());
    EXPECT_EQ(m_set.Anchor().line, 40);
}

TEST_F(LineRangeSetTest, MillionsOfLinesInAFewRecords) {
    TenByteLines lines(5000000);
    LineRangeSet set(&lines);
    auto point = [&](std::int64_t n) { return LineRangeSet::PointOfLine(lines, n); };
    set.AddRange(point(0), point(4999999), false);
    EXPECT_EQ(set.Count(), 1u);
    for (std::int64_t n = 1000000; n < 5000000; n += 1000000) set.AddRange(point(n), point(n), true);
    ASSERT_EQ(set.Count(), 5u);
    EXPECT_EQ(set.Ranges()[4].start.line, 4000001);
    EXPECT_EQ(set.Ranges()[4].end.line, 4999999);
    EXPECT_TRUE(set.ContainsPosition(3999999 * 10));
    EXPECT_FALSE(set.ContainsPosition(4000000 * 10));
    EXPECT_TRUE(set.ContainsPosition(4999999 * 10 + 9));
    EXPECT_FALSE(set.ContainsPosition(5000000 * 10));
}
