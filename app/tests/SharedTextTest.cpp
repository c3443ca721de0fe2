/*
 * Checks small text helpers against exact expected results and a temporary-path owner against the
 * real file system. The text tests are plain calls compared with literals and need no setup. The
 * deletion test builds its own tree of files, folders and symbolic links, lets an owner go out of
 * scope for one path at a time, and then looks at what is left on disk.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <stdexcept>
#include <string>

#include "AppTestSupport.h"
#include "app/frame/DeleteTemporaryPath.h"
#include "app/frame/SharedText.h"
#include "app/frame/StringSet.h"
#include "orvik/FileSystem.h"
#include "orvik/TextConvert.h"

namespace vuna {
namespace {

// Below 1 MiB the plain byte count is shown, without dots. Above, the value is in thousandths of
// the unit, cut off and not rounded: 1000 MiB is 1000000 thousandths, so 1.000.000 MB, and one
// byte under 1 GiB stays at 1.023.999 MB.
TEST(SharedTextTest, FileSizesByUnitWithDotsBetweenGroups) {
    constexpr int64_t kMiB = int64_t(1) << 20;
    constexpr int64_t kGiB = int64_t(1) << 30;
    const struct {
        int64_t bytes;
        const char16_t* text;
    } cases[] = {
        {0, u"0 bytes"},
        {1048575, u"1048575 bytes"},
        {kMiB, u"1.000 MB"},
        {kMiB + kMiB / 2, u"1.500 MB"},
        {1000 * kMiB, u"1.000.000 MB"},
        {kGiB - 1, u"1.023.999 MB"},
        {kGiB, u"1.000 GB"},
        {2 * kGiB, u"2.000 GB"},
        {5000 * kGiB, u"5.000.000 GB"},
        {INT64_MAX, u"8.589.934.591.999 GB"},
    };
    for (const auto& c : cases) EXPECT_EQ(FormatFileSize(c.bytes), c.text) << c.bytes;
}

TEST(SharedTextTest, FileTimesAndFormatting) {
    // Only the low half set: no time.
    EXPECT_EQ(FormatFileTime(0x12345678u), u"");
    // 2026-12-31 12:00:00 UTC as a file time; the local form has the stored shape.
    const uint64_t fileTime = (uint64_t(1798718400) + 11644473600ull) * 10000000ull;
    const std::u16string text = FormatFileTime(fileTime);
    // Only the shape is checked, since the digits depend on the local time zone. Stopping here on
    // a wrong length keeps substr from throwing on a short text.
    ASSERT_EQ(text.size(), 21u) << Orvik::toUtf8(text);
    EXPECT_EQ(text.substr(4, 1), u"/");
    EXPECT_EQ(text.substr(10, 3), u" - ");
    EXPECT_EQ(FormatToString(u""), u"");
    EXPECT_EQ(FormatToString(u"%d of %s", 3, std::u16string(u"five")), u"3 of five");
    const std::u16string longText(5000, u'x');
    EXPECT_EQ(FormatToString(u"[%s]", longText).size(), 5002u);
}

TEST(SharedTextTest, SplitParenthesisedPartsAndErrors) {
    // The first part ends at its matching bracket, so a nested pair stays whole. The last part
    // loses its final character: lastX gives last, z gives nothing.
    const struct {
        const char16_t* text;
        const char16_t* first;
        const char16_t* middle;
        const char16_t* last;
    } cases[] = {
        {u"(a(b))x(y)", u"a(b)", u"x", u""},
        {u"(first)middle(lastX)", u"first", u"middle", u"last"},
        {u"()(z)", u"", u"", u""},
    };
    for (const auto& c : cases) {
        const auto [first, middle, last] = SplitParenthesised(c.text);
        EXPECT_EQ(first, c.first) << Orvik::toUtf8(c.text);
        EXPECT_EQ(middle, c.middle) << Orvik::toUtf8(c.text);
        EXPECT_EQ(last, c.last) << Orvik::toUtf8(c.text);
    }
    // In turn: empty, no bracket at the start, never closed, no second group, a second group
    // without its opening bracket.
    for (const char16_t* bad : {u"", u"a(b)(c)", u"(open", u"(a)b", u"(a)b)"})
        EXPECT_THROW(SplitParenthesised(bad), std::out_of_range) << Orvik::toUtf8(bad);
}

TEST(SharedTextTest, StringSetContains) {
    const StringSet set{u"alpha", u"beta"};
    EXPECT_TRUE(set.Contains(u"beta"));
    EXPECT_FALSE(set.Contains(u"Beta"));
    EXPECT_FALSE(set.Contains(uint32_t(0x10000)));
}

// Only what lies inside the program's temporary folder goes, and nothing reached through a link.
TEST(SharedTextTest, DeleteTemporaryPathStaysInsideTheTemporaryFolder) {
    namespace fs = std::filesystem;
    test::TempFolder outside;
    const std::string temp = Orvik::toUtf8(FileSystem::getTempFolder());
    const std::string base = temp + "/delete-temporary-test";
    // Links left by an aborted run would make the link creation below throw.
    fs::remove_all(base);
    test::WriteFile(base + "/file.tmp", "x");
    test::WriteFile(base + "/folder/inner.tmp", "x");
    test::WriteFile(outside / "kept.txt", "x");
    fs::create_directory_symlink(outside.Path(), base + "/link");
    fs::create_symlink(outside / "kept.txt", base + "/file-link");
    const struct {
        std::string path;
        bool removed;
        std::string survivor;  // what must still exist afterwards
    } cases[] = {
        {base + "/file.tmp", true, ""},
        {base + "/folder", true, ""},
        {base + "/link/kept.txt", false, outside / "kept.txt"},
        {base + "/file-link", false, outside / "kept.txt"},
        {outside / "kept.txt", false, outside / "kept.txt"},
        {temp, false, temp},
    };
    // The owner deletes in its destructor, so its block closes before the checks.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        { const DeleteTemporaryPath owner(Orvik::fromUtf8(c.path)); }
        // symlink_status looks at the link itself; following it would report a link with a deleted
        // target as removed.
        EXPECT_EQ(!fs::exists(fs::symlink_status(c.path)), c.removed);
        if (!c.survivor.empty()) {
            EXPECT_TRUE(fs::exists(c.survivor));
        }
    }
    // Links are removed without being followed, so the outside folder keeps its file.
    fs::remove_all(base);
}

}  // namespace
}  // namespace vuna
