/*
 * Checks the building blocks of thread splitting one by one: the marker search, the preparation of
 * settings, the growing buffer, the buffered file output and the manager that joins chunk results
 * into one output per thread id. Settings go through PrepareThreadSplitSettings before a search
 * uses them. Chunk results are taken from the manager, filled and committed back, and Finish then
 * reports the paths and failures. Tests that create files do so in the folder TestFolder makes for
 * each of them.
 */
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <set>
#include <string>
#include <vector>

#include "TestFolder.h"
#include "engine/internal/BufferedSplitOutput.h"
#include "engine/internal/SplitBuffer.h"
#include "engine/internal/SplitOutputManager.h"
#include "engine/internal/SplitPackage.h"
#include "engine/ThreadSplitSettings.h"
#include "orvik/TextConvert.h"

using namespace vuna;
using namespace std::string_literals;

namespace {

// Offsets count characters from the start of the text, not from the search position, and the id is
// narrowed, so the results for both character widths can be compared directly.
struct Marker {
    bool found = false;
    std::size_t start = 0;
    std::size_t end = 0;
    std::string id;
};

// FindMarker gets the text as begin and end pointers plus the place to start, so from must not
// exceed text.size(). It returns the start of the match and hands back the end and the id through
// matchEnd and id.
template <class CharT>
Marker Find(const std::basic_string<CharT>& text, std::size_t from, const ThreadSplitSettings& settings) {
    const CharT* matchEnd = nullptr;
    std::basic_string<CharT> id;
    const CharT* begin = text.data();
    const CharT* at =
        SplitPackage<CharT>::FindMarker(begin, begin + text.size(), begin + from, matchEnd, id, settings);
    Marker m;
    // Without a match there is no pointer to subtract from, so the offsets stay 0 and the id stays
    // empty.
    if (at == nullptr) return m;
    m.found = true;
    m.start = static_cast<std::size_t>(at - begin);
    m.end = static_cast<std::size_t>(matchEnd - begin);
    // Cutting each unit to a char loses nothing here because the ids in the cases are ASCII.
    for (const CharT c : id) m.id += static_cast<char>(c);
    return m;
}

// Copies unit by unit without decoding, so it suits ASCII text only. The iterator range keeps an
// embedded NUL, which one of the cases needs.
std::u16string Widen(const std::string& s) { return std::u16string(s.begin(), s.end()); }

TEST(SplitPartsTest, FindMarkerBuiltInAndRegexInBothWidths) {
    struct Case {
        const char16_t* pattern;
        std::string text;
        std::size_t from;
        bool found;
        std::size_t start;
        std::string id;
    };
    // A built-in marker must fill its line: in "a\n[17a]\n[4]" the line at 2 is no marker, and
    // "[4]" starts at 8. A lone CR or a NUL also ends a line, so "[9]" is found at 2 in both of
    // those cases. A regular expression reports where the match begins, not its line: "thread 42"
    // starts at 5 although its line starts at 2.
    const Case cases[] = {
        {ThreadSplitSettings::kDefaultPattern, "[17]\r\nx", 0, true, 0, "17"},
        {ThreadSplitSettings::kDefaultPattern, "a\n[17a]\n[4]", 0, true, 8, "4"},
        {ThreadSplitSettings::kDefaultPattern, "x[1]\n [2]\n[3] \n", 0, false, 0, ""},
        {ThreadSplitSettings::kDefaultPattern, "x\r[9]\rz", 0, true, 2, "9"},
        {ThreadSplitSettings::kDefaultPattern, "x\0[9]"s, 0, true, 2, "9"},
        {ThreadSplitSettings::kDefaultPattern, "[]\n", 0, true, 0, ""},
        {ThreadSplitSettings::kDefaultPattern, "[1]\n[2]\n", 4, true, 4, "2"},
        {ThreadSplitSettings::kDefaultPattern, "[12", 0, false, 0, ""},
        {u"^\\[(\\d+)\\]\\s*$", "[17]\r\n", 0, true, 0, "17"},
        {u"^\\[(\\d+)\\]$", "[17]\r\n[]\n", 0, true, 0, "17"},  // the built-in text, an empty pattern too
        {u"^<(\\w+)>$", "<ab>\r\n", 0, true, 0, "ab"},
        {u"^<(\\w+)>$", "<ab> \n<cd>", 0, true, 6, "cd"},
        {u"thread (\\d+)", "x\nin thread 42 now", 0, true, 5, "42"},
        {u"^--$", "a\n--\n", 0, true, 2, ""},
    };
    for (const Case& c : cases) {
        ThreadSplitSettings s;
        s.pattern = c.pattern;
        ASSERT_TRUE(PrepareThreadSplitSettings(s));
        const Marker narrow = Find(c.text, c.from, s);
        const Marker wide = Find(Widen(c.text), c.from, s);
        for (const Marker& m : {narrow, wide}) {
            EXPECT_EQ(m.found, c.found) << c.text;
            // Offsets and id mean something only when a marker was both expected and found; a
            // disagreement has already been reported above.
            if (!c.found || !m.found) continue;
            EXPECT_EQ(m.start, c.start) << c.text;
            EXPECT_EQ(m.id, c.id) << c.text;
        }
        // The table has no expected end, so the two widths check each other. With no match both
        // ends are 0.
        EXPECT_EQ(narrow.end, wide.end) << c.text;
    }
}

TEST(SplitPartsTest, PrepareSettings) {
    ThreadSplitSettings s;
    // The repeated "4" collapses in the set, and the UTF-16 ids come out narrowed in idSet8.
    s.ids = {u"4", u"17", u"4"};
    ASSERT_TRUE(PrepareThreadSplitSettings(s));
    EXPECT_TRUE(s.builtIn);
    EXPECT_TRUE(s.hasIdSet);
    EXPECT_EQ(s.idSet8, (std::set<std::string>{"17", "4"}));
    // The same object is prepared again: an empty pattern counts as the built-in one, and the id
    // set of the first call must not linger once ids is empty.
    s.pattern.clear();
    s.ids.clear();
    ASSERT_TRUE(PrepareThreadSplitSettings(s));
    EXPECT_TRUE(s.builtIn);
    EXPECT_FALSE(s.hasIdSet);
    // The group is never closed, so preparation must return false and leave a message in error.
    s.pattern = u"^(\\d+";
    EXPECT_FALSE(PrepareThreadSplitSettings(s));
    EXPECT_FALSE(s.error.empty());
}

TEST(SplitPartsTest, BufferGrowth) {
    SplitBuffer b;
    // Two halves of 0x8000 bytes make 0x10000, the whole inline space.
    const std::string half(0x8000, 'a');
    b.Append(half.data(), half.size());
    b.Append(half.data(), half.size());
    EXPECT_EQ(b.Capacity(), SplitBuffer::kInlineSize);  // exactly full, still inline
    b.Append("b", 1);
    EXPECT_EQ(b.Capacity(), SplitBuffer::kFirstHeapSize);
    EXPECT_EQ(b.Length(), 0x10001u);
    // The bytes from the inline space must have moved to the heap with the new one behind them, at
    // index 0x10000.
    EXPECT_EQ(std::string(b.Data(), 2), "aa");
    EXPECT_EQ(b.Data()[0x10000], 'b');
    // 0x10001 + 0x30000 = 0x40001 bytes, one more than 0x40000 holds, so doubling goes from
    // 0x20000 past 0x40000 to 0x80000.
    const std::string big(0x30000, 'c');
    b.Append(big.data(), big.size());
    EXPECT_EQ(b.Capacity(), 0x80000u);  // doubled from 128 KiB until it fits
    // Clearing resets the length but keeps the memory for the next use.
    b.Clear();
    EXPECT_EQ(b.Length(), 0u);
    EXPECT_EQ(b.Capacity(), 0x80000u);
    // A first growth far beyond 128 KiB: the power-of-two multiple that leaves 64 KiB of room.
    SplitBuffer c;
    // 0x40000 bytes would just fit in 0x40000, but with 0x10000 of room they need 0x50000, so the
    // next power of two, 0x80000, is taken.
    const std::string huge(0x40000, 'd');
    c.Append(huge.data(), huge.size());
    EXPECT_EQ(c.Capacity(), 0x80000u);
    EXPECT_EQ(std::string(c.Data() + 0x3FFFF, 1), "d");
}

class SplitOutputTest : public TestFolder {};

// A full disk is reported by Write or Close, never lost.
TEST_F(SplitOutputTest, WriteFailuresAreKept) {
    // Linux opens /dev/full normally but fails each write to it with ENOSPC.
    const int fd = ::open("/dev/full", O_WRONLY | O_CLOEXEC);
    if (fd < 0) GTEST_SKIP() << "no /dev/full";
    {
        BufferedSplitOutput buffered("/dev/full", fd, 1024);
        EXPECT_EQ(buffered.Write("abc", 3), 3u);  // buffered only
        EXPECT_FALSE(buffered.Failed());
        // Closing writes out the 3 buffered bytes, so the error that Write could not see shows up
        // here.
        EXPECT_FALSE(buffered.Close());
        EXPECT_EQ(buffered.Error(), ENOSPC);
        // After a failure nothing more is accepted, and Write returns 0.
        EXPECT_EQ(buffered.Write("x", 1), 0u);
    }
    const int fd2 = ::open("/dev/full", O_WRONLY | O_CLOEXEC);
    ASSERT_GE(fd2, 0);
    BufferedSplitOutput direct("/dev/full", fd2, 16);
    // 100 bytes do not fit a 16-byte buffer, so the device is reached within Write itself and the
    // failure shows at once.
    const std::string data(100, 'x');
    EXPECT_EQ(direct.Write(data.data(), data.size()), 0u);
    EXPECT_TRUE(direct.Failed());
    EXPECT_FALSE(direct.Close());
}

TEST_F(SplitOutputTest, CreatesPrivateFilesAndWritesAllOnClose) {
    const std::string path = Path("out.log");
    {
        BufferedSplitOutput out(path, 8);
        // Each write of 10 bytes is larger than the 8-byte buffer, while the 3 bytes of "end" fit
        // into it. The file must hold 10 * 10 + 3 = 103 bytes in the end.
        for (int i = 0; i < 10; ++i) EXPECT_EQ(out.Write("0123456789", 10), 10u);
        EXPECT_EQ(out.Write("end", 3), 3u);
    }  // destruction writes the rest
    EXPECT_EQ(ReadAll(path).size(), 103u);
    struct stat st {};
    ASSERT_EQ(::stat(path.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    ASSERT_EQ(::mkdir(Path("dir").c_str(), 0700), 0);
    // A folder cannot be opened for writing. The constructor records that, and later calls report
    // it instead of throwing.
    BufferedSplitOutput blocked(Path("dir"), 8);
    EXPECT_TRUE(blocked.Failed());
    EXPECT_EQ(blocked.Write("x", 1), 0u);
    EXPECT_FALSE(blocked.Close());
}

// Results handed in out of order are written in order; waiting ones follow their predecessor.
TEST_F(SplitOutputTest, ManagerWritesInChunkOrder) {
    std::u16string prefix;
    std::u16string suffix;
    SplitOutputManager::MakeOutputPattern(Orvik::fromUtf8(m_dir), "/some/where/server.log", prefix, suffix);
    EXPECT_EQ(Orvik::toUtf8(prefix), m_dir + "/server.");
    EXPECT_EQ(Orvik::toUtf8(suffix), ".log");
    {
        // Three results stand for three chunks of 10 bytes each, 30 in total.
        SplitOutputManager manager(prefix, suffix, 0, 30, 4);
        std::vector<SplitResult*> results;
        for (int i = 0; i < 3; ++i) {
            // Results and buffers come from the manager and go back through CommitResult, so the
            // test deletes none of them.
            SplitResult* r = manager.TakeResult();
            r->sequence = i;
            r->length = 10;
            r->endPosition = 10 * (i + 1);
            const std::string main = "m" + std::to_string(i) + "|";
            r->main->Append(main.data(), main.size());
            // main holds the text before the chunk's first marker, which belongs to whatever
            // thread the chunk before ended in. lastId and lastIdKept pass that on: chunk 0 ends
            // in "a", chunk 1 in a thread that is not kept, and chunk 2 has no marker.
            r->markerSeen = i != 2;
            r->lastIdKept = i == 0;
            r->lastId = i == 0 ? "a" : "";
            if (i != 2) {
                auto* part = manager.TakeBuffer();
                part->Append(i == 0 ? "a0|" : "b1|", 3);
                r->parts.emplace(i == 0 ? "a" : "b", part);
            }
            results.push_back(r);
        }
        // Results 2 and 1 must wait, since where their main text goes depends on the chunk before.
        // Committing result 0 releases all three.
        manager.CommitResult(results[2]);
        manager.CommitResult(results[1]);
        EXPECT_EQ(manager.Percent(), 50);  // 20 of 30 bytes handed in, none written
        manager.CommitResult(results[0]);
        EXPECT_EQ(manager.Percent(), 100);
        const SplitOutcome outcome = manager.Finish();
        EXPECT_TRUE(outcome.failures.empty());
        ASSERT_EQ(outcome.paths.size(), 2u);
        EXPECT_EQ(Orvik::toUtf8(outcome.paths[0]), m_dir + "/server.a.log");
    }
    // Chunk 0's main text had no thread; chunk 1 began in thread a; chunk 1's last marker was
    // dropped, so chunk 2's text went nowhere.
    EXPECT_EQ(ReadAll(m_dir + "/server.a.log"), "a0|m1|");
    EXPECT_EQ(ReadAll(m_dir + "/server.b.log"), "b1|");
}

TEST(SplitPartsTest, FileNameFormIsSafeAndDistinct) {
    // The list pairs ids that a careless escape would merge, such as "/" and "%2F": the percent
    // sign has to be escaped too.
    const std::vector<std::string> ids = {"17",   "",     "..",    ".",   "a/b",  "/",    "%2F", "%",
                                          "\x01", "\x7F", "n\0l"s, "a b", "тред", "x\\y", "\n"};
    std::set<std::string> forms;
    for (const std::string& id : ids) {
        const std::string form = SplitOutputManager::FileNameForm(id);
        EXPECT_EQ(form.find('/'), std::string::npos) << id;
        EXPECT_EQ(form.find('\0'), std::string::npos) << id;
        // Without the cast, the bytes of "тред" would be negative where char is signed and would
        // wrongly count as control characters.
        for (const char c : form) EXPECT_FALSE(static_cast<unsigned char>(c) < 0x20 || c == 0x7F) << id;
        forms.insert(form);
    }
    // As many forms as ids means that no two ids share a file name.
    EXPECT_EQ(forms.size(), ids.size());
    EXPECT_EQ(SplitOutputManager::FileNameForm("17"), "17");
    EXPECT_EQ(SplitOutputManager::FileNameForm("a/b"), "a%2Fb");
    EXPECT_EQ(SplitOutputManager::FileNameForm("тред"), "тред");
}

}  // namespace
