/*
 * Checks the state shared by the threads of a search: committed matches, the bookmark list and the
 * request data carried by events. Two tests run a reader thread against a writer and look for
 * half-made changes; the others check on one thread how records are marked and how matches merge
 * into bookmarks. Matches enter the state by filling its result under the lock and then calling
 * Commit.
 */
#include <atomic>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "engine/TracedLock.h"
#include "engine/internal/FindState.h"

using namespace vuna;

namespace {

FindMatch At(std::int64_t position, std::int32_t length = 10) {
    FindMatch m;
    m.position = position;
    m.line = position / 10;
    m.length = length;
    m.expression = 0;
    return m;
}

// Puts matches into slot 0 as a finished run would.
void CommitMatches(FindState& state, std::vector<FindMatch> matches) {
    {
        // The inner braces release the lock before Commit is called.
        TracedLock hold(state.Lock());
        state.Result().matches = std::move(matches);
        state.Result().slot = 0;
        state.Result().uncommitted = true;
    }
    state.Commit(nullptr);
}

}  // namespace

// GetLine marks records on any thread while the UI thread toggles bookmarks: every mark is one a
// whole bookmark list gives.
TEST(FindStateTest, RecordsAreMarkedWhileBookmarksChange) {
    FindState state;
    std::atomic<bool> stop{false};
    std::thread reader([&] {
        while (!stop.load()) {
            LineRecord r;
            r.position = 20;
            state.MarkRecord(r, 29);
            LineRecord other;
            other.position = 40;
            state.MarkRecord(other, 49);
            EXPECT_FALSE(other.bookmarked) << "no bookmark is ever put there";
        }
    });
    for (int i = 0; i < 2000; ++i) {
        // Toggles the bookmark at 20: removal reports whether there was one, and if not it is
        // inserted. The even number of passes leaves it removed, and the one at 10 or 30 goes
        // within its own pass, so the list ends empty.
        if (!state.RemoveBookmarkAt(20)) state.InsertBookmark(At(20));
        state.InsertBookmark(At(i % 2 == 0 ? 10 : 30));
        state.RemoveBookmarkAt(i % 2 == 0 ? 10 : 30);
    }
    stop = true;
    reader.join();
    EXPECT_TRUE(state.Bookmarks().empty());
}

TEST(FindStateTest, MarksFollowTheSortedLists) {
    FindState state;
    CommitMatches(state, {At(0), At(25)});
    state.InsertBookmark(At(30));
    state.InsertBookmark(At(10));
    ASSERT_EQ(state.Bookmarks().size(), 2u);
    EXPECT_EQ(state.Bookmarks()[0].position, 10) << "inserted in position order";

    struct Case {
        std::int64_t position;
        std::int64_t end;
        bool match;
        bool bookmark;
    };
    // The match at 25 lies inside the record 20 to 29 and still marks it. MarkRecord is given the
    // last position of the record, HasMatchIn the position after it.
    const Case cases[] = {{0, 9, true, false},
                          {10, 19, false, true},
                          {20, 29, true, false},
                          {30, 39, false, true},
                          {40, 49, false, false}};
    for (const Case& c : cases) {
        LineRecord r;
        r.position = c.position;
        state.MarkRecord(r, c.end);
        EXPECT_EQ(r.findMatch, c.match) << c.position;
        EXPECT_EQ(r.bookmarked, c.bookmark) << c.position;
        EXPECT_EQ(state.HasMatchIn(c.position, c.end + 1), c.match) << c.position;
        EXPECT_EQ(state.IsBookmarkAt(c.position), c.bookmark) << c.position;
    }
    EXPECT_EQ(state.BookmarkBefore(25), 10);
    EXPECT_EQ(state.BookmarkBefore(5), 30) << "none before: the last";
}

// A run sets what its events carry while other threads send events.
TEST(FindStateTest, EventRequestIsReadWhole) {
    FindState state;
    std::atomic<bool> stop{false};
    std::thread sender([&] {
        while (!stop.load()) {
            // The writer gives the number and the first id byte the same value, so a pair mixed
            // from two calls would show up as a mismatch. Numbers stay below 200 and fit in a
            // byte.
            const auto [number, id] = state.EventRequest();
            if (number >= 0) {
                EXPECT_EQ(id[0], static_cast<std::uint8_t>(number));
            }
        }
    });
    for (std::int32_t i = 0; i < 2000; ++i) {
        CallbackEvent::Guid id{};
        id[0] = static_cast<std::uint8_t>(i % 200);
        state.SetEventRequest(i % 200, id);
    }
    stop = true;
    sender.join();
}

TEST(FindStateTest, MergeKeepsOneEntryPerPositionAndBookmarksWin) {
    FindState state;
    CommitMatches(state, {At(0), At(10), At(20)});
    // Shares position 10 with a match but differs in length and expression, which shows whose
    // entry survives. Three matches and one bookmark therefore merge into three entries.
    FindMatch mark = At(10, 3);
    mark.expression = -1;
    state.AppendBookmark(mark);
    std::int32_t percent = 0;
    EXPECT_TRUE(state.MergeMatchesIntoBookmarks(&percent, nullptr));
    EXPECT_EQ(percent, 100);
    ASSERT_EQ(state.Bookmarks().size(), 3u);
    EXPECT_EQ(state.Bookmarks()[1].expression, -1);
    EXPECT_EQ(state.Bookmarks()[1].length, 3);
}
