#include "orvik/FreeAccessFile.h"

#include <sys/stat.h>

#include <cstdint>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "XmlTestSupport.h"

namespace {

using xmltest::readFile;
using xmltest::TempFolder;
using xmltest::writeFile;

std::vector<unsigned char> pattern(std::size_t size) {
    std::vector<unsigned char> bytes(size);
    for (std::size_t i = 0; i < size; ++i) bytes[i] = static_cast<unsigned char>(i * 7 + 1);
    return bytes;
}

bool allZero(const std::vector<unsigned char>& bytes, std::size_t from, std::size_t to) {
    for (std::size_t i = from; i < to; ++i) {
        if (bytes[i] != 0) return false;
    }
    return true;
}

TEST(FreeAccessFileMemory, GrowsToTwiceTheNeedAndReadsZerosWhereNothingWasWritten) {
    FreeAccessFile file;
    ASSERT_TRUE(file.create(u""));
    ASSERT_NE(file.getDataPointer(), nullptr);

    // A read sees the whole capacity, never-written bytes included.
    std::vector<unsigned char> got(30000, 0xAA);
    EXPECT_EQ(file.readAtOffset(0, got.size(), got.data()), 8192u);
    EXPECT_TRUE(allZero(got, 0, 8192));

    const auto data = pattern(10000);
    EXPECT_EQ(file.writeAtOffset(0, data.size(), data.data()), 10000u);
    EXPECT_EQ(file.getOffset(), 10000u);

    got.assign(30000, 0xAA);
    EXPECT_EQ(file.readAtOffset(0, got.size(), got.data()), 20000u);
    EXPECT_EQ(std::memcmp(got.data(), data.data(), data.size()), 0);
    EXPECT_TRUE(allZero(got, 10000, 20000));
    EXPECT_EQ(file.getOffset(), 20000u);

    // At or beyond the capacity nothing is left to read.
    EXPECT_EQ(file.readAtOffset(20000, 10, got.data()), 0u);
    EXPECT_EQ(file.readAtOffset(50000, 10, got.data()), 0u);
}

TEST(FreeAccessFileMemory, ShortContentStillReadsTheWholeCapacity) {
    FreeAccessFile file;
    ASSERT_TRUE(file.open(nullptr, false));
    const auto data = pattern(100);
    file.writeAtOffset(0, data.size(), data.data());
    std::vector<unsigned char> got(8192);
    EXPECT_EQ(file.readAtOffset(0, got.size(), got.data()), 8192u);
    EXPECT_EQ(std::memcmp(got.data(), data.data(), data.size()), 0);
    EXPECT_TRUE(allZero(got, 100, 8192));
}

TEST(FreeAccessFileMemory, CurrentOffsetWritesAdvanceOnlyWhenAsked) {
    FreeAccessFile file;
    ASSERT_TRUE(file.create(nullptr));
    EXPECT_EQ(file.writeAtCurrentOffset("abc", 3, false), 3u);
    EXPECT_EQ(file.getOffset(), 0u);
    EXPECT_EQ(file.writeAtCurrentOffset("XY", 2, true), 2u);
    EXPECT_EQ(file.writeAtCurrentOffset("Z", 1, true), 1u);
    EXPECT_EQ(file.getOffset(), 3u);
    EXPECT_EQ(std::string(static_cast<const char*>(file.getDataPointer()), 3), "XYZ");
}

TEST(FreeAccessFileMemory, OffsetsThatCannotBeHeldFailWithoutTouchingTheContent) {
    FreeAccessFile file;
    ASSERT_TRUE(file.create(nullptr));
    file.writeAtOffset(0, 4, "keep");
    const std::uint64_t max = std::numeric_limits<std::uint64_t>::max();
    const struct {
        std::uint64_t offset;
        std::uint64_t length;
    } cases[] = {
        {max - 10, 100},  // offset + length overflows
        {max, 1},
        {std::uint64_t{1} << 62, 1},  // the doubled buffer could not be addressed
    };
    char byte = 'x';
    for (const auto& c : cases) {
        SCOPED_TRACE(c.offset);
        EXPECT_EQ(file.writeAtOffset(c.offset, c.length, &byte), 0u);
        EXPECT_EQ(file.writeAtCurrentOffset(&byte, c.length, true), 0u);
        EXPECT_EQ(file.readAtOffset(c.offset, 1, &byte), 0u);
    }
    char got[4];
    EXPECT_EQ(file.readAtOffset(0, 4, got), 4u);
    EXPECT_EQ(std::string(got, 4), "keep");
}

TEST(FreeAccessFileCopy, IntoAClosedTargetGivesItAMemoryBuffer) {
    FreeAccessFile source;
    source.create(nullptr);
    const auto data = pattern(100);
    source.writeAtOffset(0, data.size(), data.data());

    FreeAccessFile target;
    source.copy(&target);
    ASSERT_NE(target.getDataPointer(), nullptr);
    EXPECT_EQ(target.getOffset(), 100u);
    // A second copy appends at the target's offset.
    source.copy(&target);
    EXPECT_EQ(target.getOffset(), 200u);
    const auto* content = static_cast<const unsigned char*>(target.getDataPointer());
    EXPECT_EQ(std::memcmp(content, data.data(), 100), 0);
    EXPECT_EQ(std::memcmp(content + 100, data.data(), 100), 0);

    std::vector<unsigned char> got(9000);
    EXPECT_EQ(target.readAtOffset(0, got.size(), got.data()), 8192u);
}

TEST(FreeAccessFileCopy, IntoAFileAppendsAtTheFilePositionAndKeepsTheOffset) {
    TempFolder dir;
    FreeAccessFile target;
    ASSERT_TRUE(target.create(dir.wpath("out.bin").c_str()));
    EXPECT_EQ(target.writeAtOffset(0, 5, "hello"), 5u);

    FreeAccessFile source;
    source.create(nullptr);
    source.writeAtOffset(0, 5, "world");
    source.copy(&target);
    EXPECT_EQ(target.getOffset(), 5u);
    EXPECT_EQ(readFile(dir.path("out.bin")), "helloworld");

    // The file position moved behind the object's offset; a write at the offset still lands there.
    EXPECT_EQ(target.writeAtOffset(5, 2, "XY"), 2u);
    EXPECT_EQ(target.getOffset(), 7u);
    EXPECT_EQ(target.writeAtCurrentOffset("!", 1, true), 1u);
    EXPECT_EQ(target.getOffset(), 7u);
    target.close();
    EXPECT_EQ(readFile(dir.path("out.bin")), "helloXY!ld");
}

TEST(FreeAccessFileFile, ReadsAndWritesMixAtTheirOwnOffsets) {
    TempFolder dir;
    FreeAccessFile file;
    ASSERT_TRUE(file.create(dir.wpath("mix.bin").c_str()));
    EXPECT_EQ(file.getDataPointer(), nullptr);
    EXPECT_EQ(file.writeAtOffset(0, 10, "0123456789"), 10u);

    char got[10] = {};
    // Read right after a write, at the offset where the write ended and elsewhere.
    EXPECT_EQ(file.readAtOffset(10, 4, got), 0u);
    EXPECT_EQ(file.readAtOffset(2, 3, got), 3u);
    EXPECT_EQ(std::string(got, 3), "234");
    // Two reads in a row continue where the first ended.
    EXPECT_EQ(file.readAtOffset(5, 2, got), 2u);
    EXPECT_EQ(std::string(got, 2), "56");
    EXPECT_EQ(file.getOffset(), 7u);
    // A write right after a read, at the current offset.
    EXPECT_EQ(file.writeAtOffset(7, 2, "ab"), 2u);
    EXPECT_EQ(file.readAtOffset(0, 10, got), 10u);
    EXPECT_EQ(std::string(got, 10), "0123456ab9");
    // Short read at the end of the file.
    EXPECT_EQ(file.readAtOffset(8, 10, got), 2u);
    EXPECT_EQ(file.getOffset(), 10u);

    // Writing at the file's own position leaves the offset alone.
    file.readAtOffset(0, 1, got);
    EXPECT_EQ(file.writeAtCurrentOffset("Z", 1, true), 1u);
    EXPECT_EQ(file.getOffset(), 1u);
    file.close();
    EXPECT_EQ(readFile(dir.path("mix.bin")), "0Z23456ab9");
}

TEST(FreeAccessFileFile, OpenAndCreateModes) {
    TempFolder dir;
    const std::string path = dir.path("data.bin");
    FreeAccessFile file;
    EXPECT_FALSE(file.open(Orvik::fromUtf8(path).c_str(), false));
    EXPECT_FALSE(file.open(Orvik::fromUtf8(path).c_str(), true));

    writeFile(path, "existing");
    ASSERT_TRUE(file.open(Orvik::fromUtf8(path).c_str(), true));
    char got[8];
    EXPECT_EQ(file.readAtOffset(0, 8, got), 8u);
    EXPECT_EQ(file.writeAtOffset(0, 3, "new"), 0u);  // read-only
    ASSERT_TRUE(file.open(Orvik::fromUtf8(path).c_str(), false));
    EXPECT_EQ(file.writeAtOffset(0, 3, "NEW"), 3u);
    file.close();
    EXPECT_EQ(readFile(path), "NEWsting");

    ASSERT_TRUE(file.create(Orvik::fromUtf8(path).c_str()));
    file.close();
    EXPECT_EQ(readFile(path), "");  // truncated

    EXPECT_FALSE(file.create(dir.wpath("missing/x.bin").c_str()));
}

TEST(FreeAccessFileFile, CloseIsAlwaysTrueAndTheObjectIsReusable) {
    TempFolder dir;
    FreeAccessFile file;
    EXPECT_TRUE(file.close());
    ASSERT_TRUE(file.create(dir.wpath("a.bin").c_str()));
    file.writeAtOffset(0, 3, "abc");
    EXPECT_TRUE(file.close());
    EXPECT_TRUE(file.close());
    EXPECT_EQ(file.getOffset(), 0u);
    ASSERT_TRUE(file.create(nullptr));
    EXPECT_EQ(file.getOffset(), 0u);
    ASSERT_NE(file.getDataPointer(), nullptr);
    EXPECT_EQ(readFile(dir.path("a.bin")), "abc");
}

}  // namespace
