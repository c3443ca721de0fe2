/*
 * Tests cutting a log into part files at line starts, first as a plan of names, starts and
 * lengths, then as files on disk. The fixture writes each source text and keeps the open file,
 * while the tests read the parts back and compare them with the bytes of the source. Failing
 * writes come from a file size limit that covers the whole process, so it is held only around the
 * call under test.
 */
#include <signal.h>
#include <sys/resource.h>

#include <atomic>
#include <string>
#include <vector>

#include "TestFolder.h"
#include "engine/VirtualLineFile.h"
#include "orvik/TextConvert.h"

using vuna::SplitPart;
using vuna::VirtualLineFile;

namespace {

// Writes beyond limit bytes fail (EFBIG) while it lives.
class FileSizeLimit {
public:
    // The signal must be ignored first: by default SIGXFSZ ends the process, and only when it is
    // ignored does the write return EFBIG.
    explicit FileSizeLimit(rlim_t limit) {
        ::signal(SIGXFSZ, SIG_IGN);
        ::getrlimit(RLIMIT_FSIZE, &m_old);
        // Starting from the old values keeps the hard limit as it was, so the destructor may raise
        // the soft limit again without privileges.
        rlimit l = m_old;
        l.rlim_cur = limit;
        ::setrlimit(RLIMIT_FSIZE, &l);
    }
    ~FileSizeLimit() { ::setrlimit(RLIMIT_FSIZE, &m_old); }

private:
    rlimit m_old{};
};

class FileSplitTest : public TestFolder {
protected:
    // Replaces the file of an earlier call, so a reference returned before is dead after the next
    // Open. The content must be on disk before the file is opened.
    VirtualLineFile& Open(const std::string& name, const std::string& content) {
        WriteFile(Path(name), content);
        m_file = std::make_unique<VirtualLineFile>(false, Path(name), 256, 250, true, false);
        m_file->Open(nullptr, false, {}, false, true);
        return *m_file;
    }
    // Zero-padded line numbers, so line i starts at byte i * width and a test can name its bytes
    // with substr. A number may have at most width - 1 digits; a longer one would wrap the
    // unsigned padding count.
    static std::string Lines(int count, int width) {
        std::string s;
        for (int i = 0; i < count; ++i) {
            std::string n = std::to_string(i);
            s += std::string(static_cast<std::size_t>(width - 1) - n.size(), '0') + n + "\n";
        }
        return s;
    }
    // The parts read back; their joined content (marks left out) must be the file.
    std::vector<std::string> ReadParts(const std::vector<SplitPart>& plan) {
        std::vector<std::string> parts;
        for (const SplitPart& p : plan) parts.push_back(ReadAll(Orvik::toUtf8(p.name)));
        return parts;
    }
    std::unique_ptr<VirtualLineFile> m_file;
};

TEST_F(FileSplitTest, PlansPartsAtLineStarts) {
    struct Case {
        std::int64_t partSize;
        std::vector<std::uint64_t> starts;
    };
    // 100 lines of 10 bytes; each cut moves to the start of the line after the one it falls in.
    const Case cases[] = {
        {300, {0, 310, 620, 930}},  // the rest 100 is not under 300 / 20
        {330, {0, 340, 680}},       // the rest 10 is under 330 / 20 and joins the last part
        {2000, {0}},
        {0, {0, 10, 20}},  // a part size of 0 counts as 1: one part per line, a 3-digit index
    };
    VirtualLineFile& f = Open("server.log", Lines(100, 10));
    for (const Case& c : cases) {
        const std::vector<SplitPart> plan = f.PlanSplitBySize(c.partSize);
        ASSERT_FALSE(plan.empty());
        if (c.partSize == 0) {
            ASSERT_EQ(plan.size(), 100u);
            EXPECT_EQ(plan[99].name, u"server_099.log");
        } else {
            ASSERT_EQ(plan.size(), c.starts.size()) << c.partSize;
        }
        // Each start must equal the sum of the lengths before it, which rules out gaps and
        // overlaps; the sum at the end must be the file's 1000 bytes.
        std::uint64_t at = 0;
        for (std::size_t i = 0; i < plan.size(); ++i) {
            if (i < c.starts.size()) {
                EXPECT_EQ(plan[i].start, c.starts[i]) << c.partSize << " part " << i;
            }
            EXPECT_EQ(plan[i].start, at);
            EXPECT_EQ(plan[i].start % 10, 0u);
            at += plan[i].length;
        }
        EXPECT_EQ(at, 1000u);
    }
    const std::vector<SplitPart> twelve = f.GetSplitPlan(false, 12, 0);
    ASSERT_EQ(twelve.size(), 12u);
    EXPECT_EQ(twelve.front().name, u"server_00.log");
    EXPECT_EQ(twelve.back().name, u"server_11.log");
    EXPECT_TRUE(f.GetSplitPlan(true, 3, 0).empty());  // no time pattern
    EXPECT_TRUE(f.GetSplitPlan(false, 0, 0).empty());
}

TEST_F(FileSplitTest, PartsJoinToTheFile) {
    struct Case {
        const char* name;
        std::string content;
        std::int64_t parts;
        std::string mark;
    };
    std::string wide = "\xFF\xFE";
    for (int i = 0; i < 300; ++i) {
        // A zero byte after each ASCII character makes little-endian UTF-16, matching the mark FF
        // FE.
        for (char c : "line " + std::to_string(i) + "\r\n") wide += std::string{c, '\0'};
    }
    std::string crlf;
    for (int i = 0; i < 400; ++i) crlf += "entry " + std::to_string(i * 7919) + "\r\n";
    const Case cases[] = {
        {"plain.log", Lines(500, 13), 7, ""},
        {"crlf.log", crlf, 5, ""},
        {"mark.log", "\xEF\xBB\xBF" + Lines(400, 9), 6, "\xEF\xBB\xBF"},
        {"wide.log", wide, 4, "\xFF\xFE"},
        {"unterminated.log", Lines(300, 11) + "last line without end", 3, ""},
        {"one.log", "a single line without end", 4, ""},
    };
    for (const Case& c : cases) {
        VirtualLineFile& f = Open(c.name, c.content);
        std::vector<SplitPart> plan;
        ASSERT_TRUE(f.SplitFile(Orvik::fromUtf8(Path("")), c.parts, 0, plan)) << c.name;
        std::string joined = c.mark;
        for (const std::string& part : ReadParts(plan)) {
            ASSERT_EQ(part.compare(0, c.mark.size(), c.mark), 0) << c.name;
            const std::string body = part.substr(c.mark.size());
            // With no mark the comparison of zero characters would be equal and fail every such
            // case.
            if (!c.mark.empty()) {
                EXPECT_NE(body.compare(0, c.mark.size(), c.mark), 0) << c.name << ": mark written twice";
            }
            // Every part starts after a line end of the file.
            const std::size_t at = joined.size();
            if (at > c.mark.size()) {
                // In UTF-16 the line feed is 0A 00, so its 0A is two bytes before the end.
                EXPECT_EQ(joined[at - (c.mark == "\xFF\xFE" ? 2 : 1)], '\n') << c.name;
            }
            joined += body;
        }
        EXPECT_EQ(joined, c.content) << c.name;
    }
}

TEST_F(FileSplitTest, EmptyFileHasNoParts) {
    VirtualLineFile& f = Open("empty.log", "");
    std::vector<SplitPart> plan;
    EXPECT_TRUE(f.PlanSplitBySize(100).empty());
    EXPECT_FALSE(f.SplitFile(u"", 3, 0, plan));
    EXPECT_TRUE(plan.empty());
}

TEST_F(FileSplitTest, WritePartSkipsAndCompletesCutLines) {
    VirtualLineFile& f = Open("f.log", Lines(50, 10));
    const std::u16string target = Orvik::fromUtf8(Path("part.log"));
    std::uint64_t written = 0;
    // 105..230 starts inside line 10 and ends inside line 22.
    ASSERT_TRUE(f.WritePart(105, 125, written, false, target, nullptr, nullptr));
    EXPECT_EQ(ReadAll(Path("part.log")), Lines(50, 10).substr(110, 120));
    EXPECT_EQ(written, 125u);
    ASSERT_TRUE(f.WritePart(105, 125, written, true, target, nullptr, nullptr));  // replaces the part
    EXPECT_EQ(ReadAll(Path("part.log")), Lines(50, 10).substr(105, 125));
}

TEST_F(FileSplitTest, FailuresAreReportedAndLeaveNoShortPart) {
    VirtualLineFile& f = Open("f.log", Lines(200, 10));
    std::vector<SplitPart> plan;
    WriteFile(Path("notafolder"), "x");
    EXPECT_FALSE(f.SplitFile(Orvik::fromUtf8(Path("missing")), 3, 0, plan));
    EXPECT_FALSE(f.SplitFile(Orvik::fromUtf8(Path("notafolder")), 3, 0, plan));

    {
        const FileSizeLimit limit(1000);  // parts up to 1000 bytes fit, larger writes fail
        // The cut at 980 moves to 990; the few bytes after 990 + 980 = 1970 are under 980 / 20 =
        // 49 and stay in the second part, which thus has 1010 bytes and breaks the limit.
        EXPECT_FALSE(f.SplitFile(Orvik::fromUtf8(Path("")), 0, 980, plan));
    }
    ASSERT_EQ(plan.size(), 2u);  // 990 and 1010 bytes
    EXPECT_EQ(ReadAll(Orvik::toUtf8(plan[0].name)), Lines(200, 10).substr(0, 990));
    EXPECT_FALSE(Exists(Orvik::toUtf8(plan[1].name)));
    {
        const FileSizeLimit limit(1000);
        EXPECT_FALSE(f.SplitFile(Orvik::fromUtf8(Path("")), 0, 1200, plan));  // 1210 and 790 bytes
    }
    ASSERT_EQ(plan.size(), 2u);
    EXPECT_FALSE(Exists(Orvik::toUtf8(plan[0].name)));
    EXPECT_EQ(ReadAll(Orvik::toUtf8(plan[1].name)), Lines(200, 10).substr(1210));  // still attempted

    // A cancelled split creates no further part and removes one left from before.
    ASSERT_TRUE(f.SplitFile(Orvik::fromUtf8(Path("")), 3, 0, plan));
    std::atomic<std::uint8_t> cancel{1};
    EXPECT_FALSE(f.WriteSplitParts(plan, &cancel, nullptr));
    for (const SplitPart& p : plan) EXPECT_FALSE(Exists(Orvik::toUtf8(p.name)));
}

TEST_F(FileSplitTest, AnExistingLinkIsReplacedNotFollowed) {
    VirtualLineFile& f = Open("f.log", Lines(20, 10));
    WriteFile(Path("victim"), "keep");
    ASSERT_EQ(::symlink(Path("victim").c_str(), Path("part.log").c_str()), 0);
    std::uint64_t written = 0;
    ASSERT_TRUE(f.WritePart(0, 200, written, true, Orvik::fromUtf8(Path("part.log")), nullptr, nullptr));
    // Reading part.log would show the new lines in either case; only the untouched victim proves
    // that the link itself was replaced.
    EXPECT_EQ(ReadAll(Path("victim")), "keep");
    EXPECT_EQ(ReadAll(Path("part.log")), Lines(20, 10));
}

}  // namespace
