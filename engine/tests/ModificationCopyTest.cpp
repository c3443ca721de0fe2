/*
 * Small files are written into a test folder, changed line by line through ApplyModifications, and
 * compared byte for byte with the expected result. Success and failure are both judged from
 * outside: by the content of f.log, by the error text, and by the number of folder entries, which
 * shows whether the working copy was left. The last test also watches the object that made the
 * change, which has to take in the new line table and signal an event. The tests share the
 * fixture's single open file, replaced by each call of Open.
 */
#include <signal.h>
#include <sys/resource.h>

#include <filesystem>
#include <string>
#include <vector>

#include "TestFolder.h"
#include "engine/VirtualLineFile.h"
#include "orvik/EventEx.h"
#include "orvik/LastError.h"

using vuna::LineModification;
using vuna::VirtualLineFile;

namespace {

class ModificationCopyTest : public TestFolder {
protected:
    // The returned reference is good only until the next Open, which replaces the object in
    // m_file. f.log is rewritten first, while the previous object still exists.
    VirtualLineFile& Open(const std::string& content, bool checking = false) {
        WriteFile(Path("f.log"), content);
        m_file = std::make_unique<VirtualLineFile>(false, Path("f.log"), 256, 50, true, false);
        m_file->Open(nullptr, false, {}, false, !checking);
        return *m_file;
    }
    std::size_t FolderEntries() const {
        std::size_t n = 0;
        for ([[maybe_unused]] const auto& e : std::filesystem::directory_iterator(Path(""))) ++n;
        return n;
    }
    static std::string Numbered(int count, const char* end) {
        std::string s;
        for (int i = 0; i < count; ++i) s += "line " + std::to_string(i) + end;
        return s;
    }
    // Puts a zero byte behind each character, which gives little-endian UTF-16 for ASCII only.
    // Other characters must be spelled as bytes, as the euro sign is below with AC 20.
    static std::string Wide(const std::string& narrow) {
        std::string s;
        for (char c : narrow) s += std::string{c, '\0'};
        return s;
    }
    std::unique_ptr<VirtualLineFile> m_file;
};

TEST_F(ModificationCopyTest, ReplacesTheLines) {
    struct Case {
        const char* what;
        std::string content;
        std::vector<LineModification> modifications;
        std::string want;
    };
    const std::string lf = Numbered(6, "\n");
    const Case cases[] = {
        {"out of order",
         lf,
         {{4, 5, {u"four"}}, {1, 3, {u"a", u"b", u"c"}}},
         "line 0\na\nb\nc\nline 3\nfour\nline 5\n"},
        {"insert", lf, {{2, 2, {u"new"}}}, "line 0\nline 1\nnew\nline 2\nline 3\nline 4\nline 5\n"},
        {"delete", lf, {{0, 2, {}}}, "line 2\nline 3\nline 4\nline 5\n"},
        {"at the end", lf, {{6, 6, {u"tail"}}}, lf + "tail\n"},
        {"overlap", lf, {{1, 4, {u"x"}}, {2, 3, {u"y"}}}, "line 0\nx\ny\nline 3\nline 4\nline 5\n"},
        {"CR LF",
         Numbered(3, "\r\n"),
         {{1, 2, {u"\u00e9t\u00e9"}}},
         "line 0\r\n\xC3\xA9t\xC3\xA9\r\nline 2\r\n"},
        {"mark kept",
         "\xEF\xBB\xBF" + lf,
         {{0, 1, {u"first"}}},
         "\xEF\xBB\xBF"
         "first\nline 1\nline 2\nline 3\nline 4\nline 5\n"},
        {"UTF-16",
         "\xFF\xFE" + Wide(Numbered(3, "\r\n")),
         {{1, 2, {u"\u20ac"}}},
         "\xFF\xFE" + Wide("line 0\r\n") + "\xAC\x20" + Wide("\r\nline 2\r\n")},
        {"one line", "only", {{0, 1, {u"replaced"}}}, "replaced\r\n"},  // no line feed seen: CR LF
        {"empty file", "", {{0, 0, {u"first"}}}, "first\r\n"},
    };
    for (const Case& c : cases) {
        VirtualLineFile& f = Open(c.content);
        ASSERT_TRUE(f.ApplyModifications(c.modifications, false)) << c.what << ": " << getLastError().code;
        EXPECT_EQ(ReadAll(Path("f.log")), c.want) << c.what;
        // One entry is f.log itself; a second would be the working copy.
        EXPECT_EQ(FolderEntries(), 1u) << c.what << ": the copy is left";
    }
}

TEST_F(ModificationCopyTest, RemovingEveryLineRemovesTheFile) {
    VirtualLineFile& f = Open(
        "\xEF\xBB\xBF"
        "a\nb\n");
    // With both lines gone only the three bytes of the mark would remain, and the file is expected
    // to disappear rather than keep them.
    ASSERT_TRUE(f.ApplyModifications({{0, 2, {}}}, false));
    EXPECT_FALSE(Exists(Path("f.log")));
    EXPECT_EQ(FolderEntries(), 0u);
}

TEST_F(ModificationCopyTest, FailuresLeaveTheFileUntouched) {
    const std::string content = Numbered(200, "\n");
    {
        VirtualLineFile& f = Open(content);
        // The first modification is valid, the second starts at 5 and ends at 3. One bad range
        // rejects the whole call, so "ok" must not reach the file either.
        EXPECT_FALSE(f.ApplyModifications({{1, 2, {u"ok"}}, {5, 3, {u"bad"}}}, false));
        EXPECT_EQ(std::u16string(getLastError().text),
                  u"Invalid modification detected (start line is bigger than end line)!");
    }
    EXPECT_EQ(ReadAll(Path("f.log")), content);
    EXPECT_EQ(FolderEntries(), 1u);

    // A full disk: writes of the copy beyond 1000 bytes fail.
    struct Case {
        std::vector<LineModification> modifications;
        const char16_t* error;
    };
    const Case cases[] = {
        {{{100, 101, {u"x"}}}, u"Copy section failed!"},
        {{{0, 1, {std::u16string(2000, u'x')}}}, u"Write to file failed!"},
    };
    for (const Case& c : cases) {
        // The file has to be written before the limit drops, since its own 1690 bytes would not
        // fit. SIGXFSZ is ignored because its default action ends the process; ignored, the write
        // returns an error instead.
        VirtualLineFile& f = Open(content);
        ::signal(SIGXFSZ, SIG_IGN);
        rlimit old{};
        ::getrlimit(RLIMIT_FSIZE, &old);
        // Only the soft limit changes. A lowered hard limit could not be raised again by an
        // unprivileged process.
        rlimit small = old;
        small.rlim_cur = 1000;
        ::setrlimit(RLIMIT_FSIZE, &small);
        // The result is kept and checked after the limit is restored, so that the test's own
        // output and file access do not run under it.
        const bool ok = f.ApplyModifications(c.modifications, false);
        ::setrlimit(RLIMIT_FSIZE, &old);
        EXPECT_FALSE(ok);
        EXPECT_EQ(std::u16string(getLastError().text), c.error);
        EXPECT_EQ(ReadAll(Path("f.log")), content);
        EXPECT_EQ(FolderEntries(), 1u) << "the partial copy is left";
    }

    // The file vanished.
    VirtualLineFile& f = Open(content);
    ::unlink(Path("f.log").c_str());
    EXPECT_FALSE(f.ApplyModifications({{0, 1, {}}}, false));
    EXPECT_EQ(std::u16string(getLastError().text), u"Source file open failed!");
    // Neither a new f.log nor a copy may appear when there is no source.
    EXPECT_EQ(FolderEntries(), 0u);
}

TEST_F(ModificationCopyTest, ReloadIsSignalledOnceTheNewFileIsSeen) {
    const bool checking[] = {true, false};
    for (const bool check : checking) {
        VirtualLineFile& f = Open(Numbered(50, "\n"), check);
        ASSERT_GE(f.GetLineCount(), 50u);
        EventEx handled(true, false);
        ASSERT_TRUE(f.ApplyModifications({{10, 40, {u"gap"}}}, true, &handled));
        // A wait of 0 gives no extra time: the event must be set by the time ApplyModifications
        // has returned.
        EXPECT_TRUE(handled.wait(0));
        EXPECT_EQ(f.GetChangeRequests(), 0);
        VirtualLineFile fresh(false, Path("f.log"), 256, 50, true, false);
        fresh.Open(nullptr, false, {}, false, true);
        // The expected count comes from a second object that reads the finished file, so the test
        // need not know how the end of the file is counted.
        const std::uint64_t want = fresh.GetLineCount();
        // The checker rebuilds the table in the round that took the request.
        for (int i = 0; i < 2000 && f.GetLineCount() != want; ++i) ::usleep(1000);
        EXPECT_EQ(f.GetLineCount(), want) << check;
        ASSERT_NE(f.GetLine(10), nullptr);
        EXPECT_EQ(std::string(reinterpret_cast<const char*>(f.GetLine(10)->text), f.GetLine(10)->length),
                  "gap");
    }
    EventEx failed(true, false);
    VirtualLineFile& f = Open("a\n");
    // Start 1 is bigger than end 0, so the call fails, yet the event must be set: otherwise a
    // thread waiting for the reload would hang.
    EXPECT_FALSE(f.ApplyModifications({{1, 0, {}}}, true, &failed));
    EXPECT_TRUE(failed.wait(0));
}

}  // namespace
