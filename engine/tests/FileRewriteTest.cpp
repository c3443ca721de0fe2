// The rewrites of a viewed file: the copy without the selection, zero characters as blanks, and
// the move of a derived file over the file it came from. Each is checked by the bytes on disk.
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "TestFolder.h"
#include "engine/VirtualLineFile.h"
#include "testsupport/RecordingView.h"

using namespace vuna;

namespace {

// Takes the bytes in the machine's own order, so on a little-endian machine the mark U+FEFF
// becomes FF FE. The length is passed because the text can hold zero bytes.
std::string Bytes(const std::u16string& text) {
    return std::string(reinterpret_cast<const char*>(text.data()), text.size() * 2);
}

class FileRewriteTest : public TestFolder {
protected:
    // Writes and opens the file anew and returns once its line information has arrived and is
    // committed, so that lines can be selected. The reference holds until the next call or until
    // m_file is reset. Tests that reopen the same path reset m_file first; otherwise the old
    // object would still exist while its file is overwritten.
    VirtualLineFile& OpenText(const std::string& text, const std::string& name = "a.log") {
        WriteFile(Path(name), text);
        m_file = std::make_unique<VirtualLineFile>(false, Path(name), 65536, -1, false, false);
        m_file->Open(&m_view, false, {}, true, true);
        EXPECT_TRUE(m_view.WaitForLineInfo());
        m_file->CommitBlockUpdates();
        return *m_file;
    }
    // The names in the test's folder other than the given ones.
    std::vector<std::string> OtherEntries(const std::vector<std::string>& known) const {
        std::vector<std::string> out;
        for (const auto& e : std::filesystem::directory_iterator(Path(""))) {
            const std::string name = e.path().filename().string();
            // Finds temporary files left behind by a rewrite; folders do not count.
            if (std::find(known.begin(), known.end(), name) == known.end() && e.is_regular_file())
                out.push_back(name);
        }
        return out;
    }
    static mode_t ModeOf(const std::string& path) {
        // The struct begins zeroed, so a stat that fails gives mode 0 and the comparison with the
        // wanted mode fails too.
        struct stat st {};
        ::stat(path.c_str(), &st);
        return st.st_mode & 07777;
    }
    // Declared before m_file and so destroyed after it, because the file is opened with a pointer
    // to this view.
    RecordingView m_view;
    std::unique_ptr<VirtualLineFile> m_file;
};

TEST_F(FileRewriteTest, CopyWithoutSelectionKeepsEveryOtherLine) {
    const std::string lines = "l0\nl1\nl2\nl3\nl4\n";
    struct Case {
        const char* what;
        std::string content;
        std::vector<std::pair<int64_t, int64_t>> selected;
        std::string want;
    };
    const Case cases[] = {
        {"middle", lines, {{1, 2}}, "l0\nl3\nl4\n"},
        {"first", lines, {{0, 0}}, "l1\nl2\nl3\nl4\n"},
        {"last lines", lines, {{3, 4}}, "l0\nl1\nl2\n"},
        {"several", lines, {{0, 0}, {2, 2}, {4, 4}}, "l1\nl3\n"},
        {"all", lines, {{0, 4}}, ""},
        {"no final line end", "l0\nl1\nl2", {{2, 2}}, "l0\nl1\n"},
        {"CR LF", "a\r\nb\r\nc\r\n", {{1, 1}}, "a\r\nc\r\n"},
        {"UTF-16 keeps one mark", Bytes(u"\uFEFFone\ntwo\nthree\n"), {{0, 0}}, Bytes(u"\uFEFFtwo\nthree\n")},
        {"UTF-16 middle", Bytes(u"\uFEFFone\ntwo\nthree\n"), {{1, 1}}, Bytes(u"\uFEFFone\nthree\n")},
    };
    for (const Case& c : cases) {
        VirtualLineFile& file = OpenText(c.content);
        // Each call adds to the selection, so the case with three ranges leaves only l1 and l3.
        for (const auto& [first, last] : c.selected) file.SelectLines(first, last);
        std::atomic<std::uint16_t> progress{0};
        std::unique_ptr<VirtualLineFile> copy = file.CreateFileWithoutSelection(&progress, nullptr);
        ASSERT_TRUE(copy) << c.what;
        EXPECT_EQ(ReadAll(copy->GetPath()), c.want) << c.what;
        EXPECT_EQ(ReadAll(Path("a.log")), c.content) << c.what << ": the file itself is untouched";
        EXPECT_NE(copy->GetPath(), file.GetPath());
        ::unlink(copy->GetPath().c_str());
        m_file.reset();
    }
}

TEST_F(FileRewriteTest, CopyWithoutSelectionRefusesNothingSelectedAndCancel) {
    VirtualLineFile& file = OpenText("l0\nl1\nl2\n");
    EXPECT_FALSE(file.CreateFileWithoutSelection(nullptr, nullptr)) << "no selection";
    file.SelectLines(1, 1);
    std::atomic<bool> cancel{true};
    EXPECT_FALSE(file.CreateFileWithoutSelection(nullptr, &cancel));
    EXPECT_EQ(OtherEntries({"a.log"}), std::vector<std::string>()) << "a cancel leaves no temporary file";
}

TEST_F(FileRewriteTest, ZeroCharactersBecomeBlanks) {
    const std::string nul(1, '\0');
    struct Case {
        const char* what;
        std::string content;
        std::string want;
    };
    const Case cases[] = {
        {"8-bit", "a" + nul + "b\n" + nul + nul + "\n", "a b\n  \n"},
        {"without NUL", "plain text\r\nline two\n", "plain text\r\nline two\n"},
        // Only whole zero units change: the zero high bytes of ASCII characters stay.
        {"UTF-16", Bytes(std::u16string(u"\uFEFFa") + u'\0' + u"b\n" + u'\0' + u"\n"),
         Bytes(u"\uFEFFa b\n \n")},
    };
    for (const Case& c : cases) {
        OpenText(c.content);
        ::chmod(Path("a.log").c_str(), 0640);
        std::atomic<std::uint16_t> progress{0};
        ASSERT_TRUE(m_file->ReplaceZeroCharacters(&progress, nullptr)) << c.what;
        EXPECT_EQ(ReadAll(Path("a.log")), c.want) << c.what;
        EXPECT_EQ(ModeOf(Path("a.log")), 0640u) << c.what << ": the mode is kept";
        // Progress must end at 100 even for the text that has no zero character to replace.
        EXPECT_EQ(progress.load(), 100) << c.what;
        EXPECT_EQ(OtherEntries({"a.log"}), std::vector<std::string>()) << c.what;
        m_file.reset();
    }
}

TEST_F(FileRewriteTest, ZeroReplacementOfOnePortionExactly) {
    // One portion is 16777216 bytes. The zeros at its first and last byte would reveal a loop that
    // starts late or stops one short.
    std::string content(16777216, 'x');
    content[0] = '\0';
    content[16777215] = '\0';
    OpenText(content);
    std::atomic<std::uint16_t> progress{0};
    ASSERT_TRUE(m_file->ReplaceZeroCharacters(&progress, nullptr));
    content[0] = ' ';
    content[16777215] = ' ';
    EXPECT_TRUE(ReadAll(Path("a.log")) == content);
}

TEST_F(FileRewriteTest, ZeroReplacementKeepsTheOriginalOnCancelAndGrowth) {
    // The length is needed: without it the string would end at the zero character.
    const std::string content = std::string("a\0b\n", 4);
    OpenText(content);
    std::atomic<bool> cancel{true};
    EXPECT_FALSE(m_file->ReplaceZeroCharacters(nullptr, &cancel));
    EXPECT_EQ(ReadAll(Path("a.log")), content);
    EXPECT_EQ(OtherEntries({"a.log"}), std::vector<std::string>()) << "no copy is left";

    // Three portions; the log grows while the first ones are rewritten.
    std::string big(3 * 16777216, 'y');
    big[5] = '\0';
    m_file.reset();
    OpenText(big);
    std::atomic<std::uint16_t> progress{0};
    // Waits until the first progress is reported, so the rewrite is already under way when the
    // line is appended. The call must then give up, since putting its copy in place of the log
    // would lose the new line.
    std::thread writer([&] {
        while (progress.load() == 0) std::this_thread::yield();
        AppendFile(Path("a.log"), "grown\n");
    });
    EXPECT_FALSE(m_file->ReplaceZeroCharacters(&progress, nullptr));
    writer.join();
    EXPECT_TRUE(ReadAll(Path("a.log")) == big + "grown\n") << "the grown log keeps its original";
    EXPECT_EQ(OtherEntries({"a.log"}), std::vector<std::string>());
}

TEST_F(FileRewriteTest, MoveOwnFileReplacesTheTargetWhole) {
    // The own file on another file system where there is one: then a copy beside the target.
    const bool shm = ::access("/dev/shm", W_OK) == 0;
    const std::vector<std::string> folders =
        shm ? std::vector<std::string>{Path(""), "/dev/shm/"} : std::vector<std::string>{Path("")};
    // A rename works only within one file system; from another one the content has to be copied.
    // Either way the target gets the new content but keeps its own mode 0604, and the source
    // disappears.
    for (const std::string& folder : folders) {
        // /dev/shm is shared by all processes, so the process id keeps parallel runs apart.
        const std::string own = folder + "vuna-own-" + std::to_string(::getpid()) + ".log";
        WriteFile(own, "new content\n");
        WriteFile(Path("target.log"), "old content\n");
        ::chmod(Path("target.log").c_str(), 0604);
        auto file = std::make_unique<VirtualLineFile>(false, own, 65536, -1, false, false);
        EXPECT_TRUE(file->MoveOwnFileTo(Path("target.log"))) << folder;
        EXPECT_EQ(ReadAll(Path("target.log")), "new content\n") << folder;
        EXPECT_EQ(ModeOf(Path("target.log")), 0604u) << folder;
        EXPECT_FALSE(Exists(own)) << folder << ": the own file is gone";
        EXPECT_EQ(OtherEntries({"target.log"}), std::vector<std::string>()) << folder;
        ::unlink(own.c_str());
    }

    // A missing target is refused and nothing changes: the own file keeps its name and content,
    // and no target appears.
    WriteFile(Path("own.log"), "kept\n");
    VirtualLineFile file(false, Path("own.log"), 65536, -1, false, false);
    EXPECT_FALSE(file.MoveOwnFileTo(Path("missing.log"))) << "the target must exist";
    EXPECT_EQ(ReadAll(Path("own.log")), "kept\n");
    EXPECT_FALSE(Exists(Path("missing.log")));
}

}  // namespace
