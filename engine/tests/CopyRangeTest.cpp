/*
 * Checks that a byte range of a log reaches a file descriptor unchanged, through CopyRangeToFile
 * and through CopyRangeThroughBuffer. The tests write a file, open it without a view, copy into
 * out.bin and compare what is read back from disk. For failing writes, BudgetedWrite takes the
 * place of the write call; that hook is static, so it has to be cleared again.
 */
#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <fstream>
#include <sstream>
#include <string>

#include "TestFolder.h"
#include "engine/SectionFile.h"
#include "engine/VirtualLineFile.h"

using vuna::VirtualLineFile;

namespace {

class CopyRangeTest : public TestFolder {
protected:
    // Truncates out.bin on each call, so a case sees no bytes of the one before it. skipFirst
    // reaches only the buffered overload and is ignored when viaBuffer is false.
    std::string copy(VirtualLineFile& f, std::int64_t start, std::int64_t end, bool viaBuffer, bool skipFirst,
                     std::int64_t* result) {
        const std::string out = Path("out.bin");
        const int fd = ::open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        char buffer[7];  // a tiny buffer crosses many pieces
        *result = viaBuffer ? f.CopyRangeToFile(start, end, fd, buffer, sizeof buffer, skipFirst)
                            : f.CopyRangeToFile(start, end, fd);
        ::close(fd);
        std::ifstream in(out, std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
};

TEST_F(CopyRangeTest, CopiesTheRangeAndStopsAtTheEnd) {
    std::string content;
    for (int i = 0; i < 5000; ++i) content += "line " + std::to_string(i) + "\n";
    WriteFile(Path("f.log"), content);
    VirtualLineFile f(false, Path("f.log"), 4096, 250, true, false);
    f.Open(nullptr, false, {}, false, true);

    struct Case {
        std::int64_t start, end;
        bool viaBuffer, skipFirst;
        std::string want;
    };
    const auto size = static_cast<std::int64_t>(content.size());
    // Ranges are half open: 3..40 gives 37 bytes, at least six rounds of the 7-byte buffer. With
    // skipFirst the copy begins behind the first line feed found from start on: from 3 that is at
    // 6, so bytes 7 to 39 are wanted, 33 in all.
    const Case cases[] = {
        {0, size, false, false, content},
        {100, 2000000, false, false, content.substr(100)},  // past the end: what is there
        {3, 40, true, false, content.substr(3, 37)},
        {3, 40, true, true, content.substr(content.find('\n', 3) + 1, 40 - (content.find('\n', 3) + 1))},
        {size, size + 10, false, false, ""},
    };
    for (const Case& c : cases) {
        std::int64_t result = 0;
        EXPECT_EQ(copy(f, c.start, c.end, c.viaBuffer, c.skipFirst, &result), c.want)
            << c.start << ".." << c.end;
        // The result counts the bytes copied, so a range that begins at the file end gives 0 and
        // not an error.
        EXPECT_EQ(result, static_cast<std::int64_t>(c.want.size()));
    }
}

TEST_F(CopyRangeTest, AFailedWriteIsReported) {
    WriteFile(Path("f.log"), "a\nb\n");
    VirtualLineFile f(false, Path("f.log"), 4096, 250, true, false);
    f.Open(nullptr, false, {}, false, true);
    // /dev/full can be opened for writing, but a write to it fails with ENOSPC, so the error comes
    // from the write itself.
    const int full = ::open("/dev/full", O_WRONLY);
    ASSERT_GE(full, 0);
    EXPECT_EQ(f.CopyRangeToFile(0, 4, full), -1);
    ::close(full);
    EXPECT_EQ(f.CopyRangeToFile(0, 4, -1), -1);
}

// Lets the first g_writeBudget bytes through, then the disk is full.
std::atomic<long> g_writeBudget{0};
// A request larger than the remaining budget is written in part, and only the next call fails.
// With 1500000 left, a write of 1048576 bytes goes through, a second one returns 451424, and a
// third gets -1.
long BudgetedWrite(int fd, const void* data, std::size_t size) {
    const long allowed = std::min<long>(static_cast<long>(size), g_writeBudget.load());
    if (allowed <= 0) {
        errno = ENOSPC;
        return -1;
    }
    g_writeBudget -= allowed;
    return ::write(fd, data, static_cast<std::size_t>(allowed));
}

class CopyThroughBufferTest : public TestFolder {
protected:
    void SetUp() override {
        TestFolder::SetUp();
        // Three fills of the 1 MiB buffer the copy makes for itself.
        for (int i = 0; content.size() < 2600000; ++i) content += "line " + std::to_string(i) + "\n";
        WriteFile(Path("f.log"), content);
        file = std::make_unique<VirtualLineFile>(false, Path("f.log"), 65536, 250, true, false);
        file->Open(nullptr, false, {}, false, true);
    }
    void TearDown() override {
        // The write call is shared by all VirtualLineFile objects, so it must not stay set for the
        // next test.
        VirtualLineFile::SetCollectionWriteCall(nullptr);
        file.reset();
        TestFolder::TearDown();
    }
    // The target after copying [start, end) behind what it held.
    std::string Copy(std::int64_t start, std::int64_t end, const std::string& held, bool* result,
                     std::atomic<std::uint16_t>* progress = nullptr,
                     const std::atomic<bool>* cancel = nullptr, vuna::ReadBuffer* buffer = nullptr) {
        const std::string out = Path("out.bin");
        WriteFile(out, held);
        const int fd = ::open(out.c_str(), O_WRONLY | O_APPEND);
        *result = file->CopyRangeThroughBuffer(start, end, Size(), buffer, fd, progress, cancel);
        ::close(fd);
        std::ifstream in(out, std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    std::int64_t Size() const { return static_cast<std::int64_t>(content.size()); }

    std::string content;
    std::unique_ptr<VirtualLineFile> file;
};

}  // namespace

TEST_F(CopyThroughBufferTest, CopiesTheRangeBehindWhatTheTargetHeld) {
    const std::int64_t size = Size();
    // Progress follows where the range ends in the file, not the share of the range: 1048600 of
    // about 2600000 bytes is 40 percent. That range is 1048590 bytes long, 14 more than 1 MiB, so
    // it just needs a second fill.
    const struct {
        std::int64_t start, end;
        std::uint16_t percent;
    } cases[] = {
        {0, size, 100},
        {10, 1048600, static_cast<std::uint16_t>(1048600 * 100 / size)},
        {size - 5, size, 100},
        {7, 7, 0},
    };
    for (const auto& c : cases) {
        std::atomic<std::uint16_t> progress{0};
        bool ok = false;
        const std::string got = Copy(c.start, c.end, "held", &ok, &progress);
        EXPECT_TRUE(ok) << c.start;
        EXPECT_TRUE(got == "held" + content.substr(static_cast<std::size_t>(c.start),
                                                   static_cast<std::size_t>(c.end - c.start)))
            << c.start << ".." << c.end << ": " << got.size() << " bytes";
        EXPECT_EQ(progress.load(), c.percent) << c.start;
    }
}

// A copy that cannot be completed leaves the target as it was before the copy began.
TEST_F(CopyThroughBufferTest, AFailedCopyRemovesWhatItWrote) {
    // The first case fails after part of the range was written, so the target must be cut back.
    // The last has budget to spare and fails because only 10 of its 20 bytes exist.
    const struct {
        const char* what;
        std::int64_t start, end;
        long budget;
    } cases[] = {
        {"the disk fills in the second fill", 0, Size(), 1500000},
        {"the disk fills at once", 0, 100, 0},
        {"the file ends before the range", Size() - 10, Size() + 10, 1 << 30},
    };
    for (const auto& c : cases) {
        g_writeBudget = c.budget;
        VirtualLineFile::SetCollectionWriteCall(&BudgetedWrite);
        bool ok = true;
        EXPECT_EQ(Copy(c.start, c.end, "held", &ok), "held") << c.what;
        EXPECT_FALSE(ok) << c.what;
        VirtualLineFile::SetCollectionWriteCall(nullptr);
    }
    // This buffer comes from another SectionFile on the same path and is still refused: the object
    // that made it counts, not the path.
    vuna::SectionFile other(Path("f.log"));
    vuna::ReadBuffer* foreign = other.CreateReadBuffer(4096, false);
    bool ok = true;
    EXPECT_EQ(Copy(0, 100, "held", &ok, nullptr, nullptr, foreign), "held");
    EXPECT_FALSE(ok) << "a buffer of another file";
    other.ReleaseReadBuffer(foreign);
}

// A cancel is not a failure: the result is true although nothing was copied, so a caller must look
// at its own cancel flag to tell the two apart.
TEST_F(CopyThroughBufferTest, ACancelledCopyStopsWithTrue) {
    const std::atomic<bool> cancel{true};
    bool ok = false;
    EXPECT_EQ(Copy(0, Size(), "held", &ok, nullptr, &cancel), "held");
    EXPECT_TRUE(ok);
}
