/*
 * Checks BufferedOutputFile against real files in a temporary tree. Most cases go through
 * closeWith, which writes content into a fresh writer, closes it and leaves the report in m_info;
 * the test then compares the return value, the report and the file on disk. Covered are comparing
 * with the existing file, discarding, growth, copying and failed writes.
 */
#include "orvik/BufferedOutputFile.h"

#include <sys/stat.h>
#include <unistd.h>

#include <limits>

#include "TempTree.h"
#include "orvik/FileSystem.h"

namespace {

// Set on a file beforehand, so that a rewrite shows as a different time stamp.
constexpr std::uint64_t kOldTime = 130000000000000000ULL;

class BufferedOutputFileTest : public TempTree {
protected:
    // Closes a writer that was given content; returns close's result and fills m_info.
    bool closeWith(const std::string& rel, const std::string& content, bool compare, bool discard = false) {
        BufferedOutputFile out(wat(rel), compare);
        EXPECT_EQ(out.write(content.data(), 1, content.size()), content.size());
        // Cleared so that no flag from an earlier close can satisfy the checks.
        m_info = StreamCloseInfo{};
        return out.close(&m_info, discard);
    }
    StreamCloseInfo m_info;
};

TEST_F(BufferedOutputFileTest, CompareWritesOnlyChangedContent) {
    // 24676 bytes: three times 8192 and a remainder of 100, so the content does not end on a
    // multiple of 8192.
    std::string content(3 * 8192 + 100, 'a');
    for (std::size_t i = 0; i < content.size(); ++i) content[i] = static_cast<char>('a' + i % 26);
    write("gen.txt", content);
    FileSystem::setTimestamp(wat("gen.txt"), kOldTime);

    // Equal: untouched, time stamp included.
    EXPECT_FALSE(closeWith("gen.txt", content, true));
    EXPECT_FALSE(m_info.written || m_info.changed || m_info.sizeDiffers);
    EXPECT_EQ(FileSystem::getFileTime(wat("gen.txt")), kOldTime);

    // One byte in the last block, then in the first.
    for (std::size_t at : {content.size() - 1, std::size_t{0}}) {
        std::string changed = content;
        // The content holds only the letters a to z, so '#' is certain to differ.
        changed[at] = '#';
        // The second pass starts from the original content while the file still has '#' as its
        // last byte, so the two then differ at both ends. The length stays the same throughout.
        EXPECT_TRUE(closeWith("gen.txt", changed, true));
        EXPECT_TRUE(m_info.written && m_info.changed);
        EXPECT_FALSE(m_info.sizeDiffers);
        EXPECT_EQ(read("gen.txt"), changed);
    }

    EXPECT_TRUE(closeWith("gen.txt", "short", true));
    EXPECT_TRUE(m_info.sizeDiffers && m_info.written);
    EXPECT_EQ(read("gen.txt"), "short");

    // Neither the file nor its folders exist yet: close has to create them, and a missing file is
    // reported as a size difference.
    EXPECT_TRUE(closeWith("new/folders/gen.txt", "made", true));
    EXPECT_TRUE(m_info.sizeDiffers && m_info.written);
    EXPECT_EQ(read("new/folders/gen.txt"), "made");
}

TEST_F(BufferedOutputFileTest, WithoutCompareEveryContentIsWritten) {
    write("gen.txt", "same");
    FileSystem::setTimestamp(wat("gen.txt"), kOldTime);
    EXPECT_TRUE(closeWith("gen.txt", "same", false));
    EXPECT_TRUE(m_info.written && m_info.changed);
    // The content is the same as before, so only the time stamp can prove the rewrite.
    EXPECT_NE(FileSystem::getFileTime(wat("gen.txt")), kOldTime);

    // Never written to: no file, not even without compare.
    for (bool compare : {false, true}) {
        BufferedOutputFile out(wat("none.txt"), compare);
        EXPECT_EQ(out.write("x", 1, 0), 0u);
        // close returns true although it makes no file, and it accepts a null report.
        EXPECT_TRUE(out.close(nullptr, false));
        EXPECT_FALSE(exists("none.txt"));
    }
}

TEST_F(BufferedOutputFileTest, DiscardOnlyReports) {
    write("gen.txt", "old");
    EXPECT_TRUE(closeWith("gen.txt", "new", true, true));
    EXPECT_EQ(m_info.message, u"Changes discarded!");
    // The flags tell what would have been written; the file itself keeps its old content.
    EXPECT_TRUE(m_info.written && m_info.changed);
    EXPECT_EQ(read("gen.txt"), "old");
    EXPECT_TRUE(closeWith("other.txt", "new", false, true));
    EXPECT_FALSE(exists("other.txt"));
}

TEST_F(BufferedOutputFileTest, PrintfAndGrowth) {
    BufferedOutputFile out(wat("gen.txt"), false);
    const std::string longText(5000, 'x');
    // Expands to 5004 characters, so the formatted output has to find room for a long result in
    // one call.
    out.printf("%s|%d|", longText.c_str(), 42);
    out.printf("%s", "");
    std::string bulk;
    for (int i = 0; i < 3000; ++i) {
        const std::string piece = std::to_string(i) + ",";
        // The piece is passed as one item of its full size, yet the result expected is the number
        // of bytes, not of items.
        EXPECT_EQ(out.write(piece.data(), piece.size(), 1), piece.size());
        bulk += piece;
    }
    // A size that would overflow appends nothing.
    EXPECT_EQ(out.write("y", std::numeric_limits<std::size_t>::max() / 2, 3), 0u);

    BufferedOutputFile copy(out);
    BufferedOutputFile assigned(wat("other.txt"), true);
    assigned.printf("gone");
    // Assignment replaces the target name as well as the content: "gone" is lost, and the later
    // close writes gen.txt instead of other.txt.
    assigned = copy;
    EXPECT_TRUE(out.close(nullptr, false));
    EXPECT_EQ(read("gen.txt"), longText + "|42|" + bulk);
    // The copies hold their own content.
    std::filesystem::remove(at("gen.txt"));
    // The file was removed first, so what is read next can only come from this copy.
    EXPECT_TRUE(copy.close(nullptr, false));
    EXPECT_EQ(read("gen.txt"), longText + "|42|" + bulk);
    std::filesystem::remove(at("gen.txt"));
    EXPECT_TRUE(assigned.close(nullptr, false));
    EXPECT_EQ(read("gen.txt"), longText + "|42|" + bulk);
    EXPECT_FALSE(exists("other.txt"));
}

TEST_F(BufferedOutputFileTest, FailuresAreReportedAsCreateFailures) {
    // A folder in the file's place: it exists with a size but cannot be read as a file, and it
    // cannot be written either.
    mkdirs("gen.txt");
    struct stat st {};
    ASSERT_EQ(stat(at("gen.txt").c_str(), &st), 0);
    if (st.st_size <= 0) GTEST_SKIP() << "folders have no size here";
    // Content as long as the folder's reported size gets past the size check, so the comparison
    // has to try reading the folder.
    EXPECT_TRUE(closeWith("gen.txt", std::string(static_cast<std::size_t>(st.st_size), 'z'), true));
    EXPECT_FALSE(m_info.sizeDiffers);
    EXPECT_EQ(m_info.message, u"File create failed!");
    EXPECT_FALSE(m_info.written || m_info.changed);

    // A write that fails after the open: the device is full.
    if (access("/dev/full", W_OK) != 0) GTEST_SKIP() << "no /dev/full";
    // Opening this device succeeds but writing to it fails for lack of space, which reaches the
    // error path after the open.
    BufferedOutputFile full(u"/dev/full", false);
    full.printf("%s", "lost");
    StreamCloseInfo info;
    // close returns true on failure too; the message and the flags tell the difference.
    EXPECT_TRUE(full.close(&info, false));
    EXPECT_EQ(info.message, u"File create failed!");
    EXPECT_FALSE(info.written);
}

}  // namespace
