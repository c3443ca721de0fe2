#include <algorithm>
#include <climits>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "ConfigTestSupport.h"
#include "config/ConfigWrappers.h"
#include "config/FileGroupScan.h"
#include "config/FileNameTemplates.h"
#include "orvik/DebugMessenger.h"
#include "orvik/FilePathString.h"
#include "orvik/TextConvert.h"

namespace vuna {
namespace {

namespace fs = std::filesystem;

using Rows = std::vector<std::string>;

constexpr SYSTEMTIME kReference{2024, 3, 0, 10, 15, 30, 0, 0};

// Each file holds its own relative name, so sizes differ and say which file a record is.
class FileGroupScanTest : public TempDirTest {
protected:
    void SetUp() override {
        TempDirTest::SetUp();
        for (const char* name :
             {"logs/20240308.log", "logs/20240309.log", "logs/20240310.log", "logs/app.log", "logs/App.log",
              "logs/other.txt", "tree/a.log", "tree/x/b.log", "tree/x/y/c.log", "tree/z/d.log",
              "sample/20240310.log", "sample/app.log"})
            Write(name);
    }
    void Write(const std::string& name) {
        fs::create_directories((dir / name).parent_path());
        std::ofstream(dir / name) << name;
    }
    // "@" stands for the test's folder.
    std::u16string At(const std::string& text) const {
        std::string out = text;
        for (size_t at = out.find('@'); at != std::string::npos; at = out.find('@', at))
            out.replace(at, 1, dir.string());
        return Orvik::fromUtf8(out);
    }
    // "relative path|prefix" per file, the folder of the test cut off.
    Rows Listed(const std::vector<MatchingFile>& files) const {
        Rows rows;
        const std::string base = dir.string() + "/";
        for (const MatchingFile& f : files) {
            std::string text = Orvik::toUtf8(MatchingFilePath(f.entry));
            if (text.rfind(base, 0) == 0) text.erase(0, base.size());
            rows.push_back(text + "|" + Orvik::toUtf8(f.prefix));
        }
        return rows;
    }
    std::vector<MatchingFile> Scan(const std::vector<FileGroupEntryValues>& entries, bool expand = true,
                                   const std::u16string& sample = {},
                                   const std::atomic<bool>* stop = nullptr) {
        std::vector<MatchingFile> result(3);  // emptied first
        ScanFileGroupEntries(result, kReference, entries, sample.c_str(), expand, stop);
        return result;
    }
};

TEST_F(FileGroupScanTest, EntriesDaysAndDuplicatesAsTable) {
    struct Case {
        const char* name;
        std::vector<FileGroupEntryValues> entries;
        bool expand;
        const char* sample;
        Rows expected;
    };
    const Case cases[] = {
        {"reversed window gives nothing", {{At("@/logs/*.log"), u"p", 1, 0, false}}, true, "", {}},
        {"yesterday then today",
         {{At("@/logs/${YYYY}${MM}${DD}.log"), u"d", -1, 0, false}},
         true,
         "",
         {"logs/20240309.log|d", "logs/20240310.log|d"}},
        {"without date expansion the placeholder is searched literally",
         {{At("@/logs/${YYYY}${MM}${DD}.log"), u"d", -1, 0, false}},
         false,
         "",
         {}},
        {"names differing in case are two files",
         {{At("@/logs/?pp.log"), u"", 0, 0, false}},
         true,
         "",
         {"logs/App.log|", "logs/app.log|"}},
        {"a file found twice keeps the first entry's place and prefix",
         {{At("@/logs/app.log"), u"first", 0, 0, false},
          {At("@/logs/20240310.log"), u"second", 0, 0, false},
          {At("@/logs/*pp.log"), u"third", 0, 0, false}},
         true,
         "",
         {"logs/app.log|first", "logs/20240310.log|second", "logs/App.log|third"}},
        {"remote rows have empty prefixes and come once",
         {{u"SFTP://host/var/${YYYY}.log", u"remote", 0, 0, false},
          {u"sftp://host/var/${YYYY}.log", u"again", -1, 0, false},
          {u"SFTP://host/var/2024.log", u"same", 0, 0, false}},
         true,
         "",
         {"SFTP://host/var/2024.log|", "sftp://host/var/2024.log|"}},
        {"the sample folder replaces the folder part, not a remote one",
         {{At("@/logs/${YYYY}${MM}${DD}.log"), u"s", 0, 0, false},
          {At("@/elsewhere/app.log"), u"s", 0, 0, false},
          {u"http://h/a/b.log", u"", 0, 0, false}},
         true,
         "@/sample",
         {"sample/20240310.log|s", "sample/app.log|s", "http://h/a/b.log|"}},
        {"index placeholders count across entries, the name width over all",
         {{At("@/logs/20240308.log"), u"${Index:02}-${Name}:", 0, 0, false},
          {At("@/logs/20240309.log"), u"${Index:02}-${Name}:", 0, 0, false},
          {At("@/logs/app.log"), u"${Index}-${Name:r}:", 0, 0, false}},
         true,
         "",
         {"logs/20240308.log|00-20240308.log:", "logs/20240309.log|01-20240309.log:",
          "logs/app.log|2-     app.log:"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Rows rows = Listed(Scan(c.entries, c.expand, At(c.sample)));
        // The finder lists a folder in the disk's order, so the rows of one wildcard run are
        // compared sorted; the order across entries and days is the scan's and stays.
        if (std::string(c.name).find("case") != std::string::npos) std::sort(rows.begin(), rows.end());
        EXPECT_EQ(rows, c.expected);
    }
}

// Recursion walks each subfolder's whole tree before the next subfolder; the scan reads a group
// and a session alike.
TEST_F(FileGroupScanTest, RecursionIsDepthFirstOverGroupAndSession) {
    CIFileGroup group(GetConfigFactory()->CreateConfigObject(FileGroup::kTypeId), false);
    CISession session(GetConfigFactory()->CreateConfigObject(Session::kTypeId), false);
    const auto fill = [&](auto& owner) {
        CIFileGroupEntry entry(owner.get()->AddNewEntry(), false);
        entry.setFilePattern(At("@/tree/*.log").c_str());
        entry.setMergePrefix(u"[${Index}]");
        entry.setRecursive(true);
    };
    fill(group);
    fill(session);
    std::vector<MatchingFile> fromGroup, fromSession;
    ScanFileGroup(fromGroup, kReference, group, nullptr, true, nullptr);
    ScanFileGroup(fromSession, kReference, session, nullptr, true, nullptr);
    const Rows rows = Listed(fromGroup);
    ASSERT_EQ(rows.size(), 4u);
    for (size_t i = 0; i < rows.size(); ++i)
        EXPECT_EQ(rows[i].substr(rows[i].find('|')), "|[" + std::to_string(i) + "]");
    EXPECT_EQ(rows[0], "tree/a.log|[0]");
    const auto b = std::find_if(rows.begin(), rows.end(),
                                [](const std::string& r) { return r.rfind("tree/x/b", 0) == 0; });
    ASSERT_TRUE(b != rows.end() && b + 1 != rows.end());
    EXPECT_EQ((b + 1)->rfind("tree/x/y/c.log", 0), 0u) << "the subfolder of x follows x";
    EXPECT_EQ(Listed(fromSession), rows);
}

// A window of three days without placeholders lists each file once; the two later listings write
// one debug line per file, and only at level 3 or more.
TEST_F(FileGroupScanTest, DuplicateDebugLineOnlyAtLevelThree) {
    Orvik::DebugMessenger& log = Orvik::DebugMessenger::getInstance();
    const Orvik::eMessageLevel level = log.getLevel();
    for (const Orvik::eMessageLevel at : {Orvik::eLevelWarning, Orvik::eLevelDebug}) {
        SCOPED_TRACE(int(at));
        const std::u16string dump = file(at == Orvik::eLevelDebug ? "debug3.txt" : "debug2.txt");
        log.openDumpFile(dump.c_str(), false);
        log.setLevel(at);
        const auto files = Scan({{At("@/logs/2024*.log"), u"", -2, 0, false}});
        log.closeDumpFile();
        log.setLevel(level);
        EXPECT_EQ(files.size(), 3u);
        const std::string text = read(dump);
        size_t lines = 0;
        for (size_t p = text.find("Double entry removed : "); p != std::string::npos;
             p = text.find("Double entry removed : ", p + 1))
            ++lines;
        EXPECT_EQ(lines, at == Orvik::eLevelDebug ? 6u : 0u);
        if (at == Orvik::eLevelDebug) {
            EXPECT_NE(text.find("Double entry removed : " + dir.string() + "/logs/2024"), std::string::npos);
        }
    }
}

// The finder's seam: counts runs and records the patterns it was asked for.
class CountingFinder : public FileGroupFinder {
public:
    std::vector<Orvik::FileFind::Entry> Find(std::u16string_view pattern, bool recursive,
                                             const std::atomic<bool>* stop) override {
        patterns.emplace_back(pattern);
        stops.push_back(stop);
        return DiskFileGroupFinder().Find(pattern, recursive, stop);
    }
    std::vector<std::u16string> patterns;
    std::vector<const std::atomic<bool>*> stops;
};

// A set stop flag reaches every finder run, each listing ends after its first file, and the scan
// still walks every entry and day; remote rows need no listing.
TEST_F(FileGroupScanTest, SetStopFlagEndsEveryListingAndTheScanReturns) {
    std::atomic<bool> stop{true};
    CountingFinder finder;
    std::vector<MatchingFile> result;
    ScanFileGroupEntries(result, kReference,
                         {{At("@/tree/*.log"), u"", 0, 0, true},
                          {At("@/logs/${YYYY}${MM}${DD}.log"), u"", -2, 0, false},
                          {u"https://h/x.log", u"", 0, 0, false}},
                         nullptr, true, &stop, finder);
    EXPECT_EQ(finder.patterns.size(), 4u);
    for (const auto* s : finder.stops) EXPECT_EQ(s, &stop);
    const Rows rows = Listed(result);
    // One file of the tree's top folder (none of its subfolders), the three dated files, the URL.
    ASSERT_EQ(rows.size(), 5u);
    EXPECT_EQ(rows[0], "tree/a.log|");
    EXPECT_EQ(rows.back(), "https://h/x.log|");
}

// Windows reaching past the calendar end: the day count does not wrap, the loop ends, and a
// window without placeholders still gives each file once.
TEST_F(FileGroupScanTest, ExtremeOffsetsEnd) {
    CountingFinder finder;
    std::vector<MatchingFile> result;
    ScanFileGroupEntries(result, kReference,
                         {{At("@/logs/app.log"), u"", 0, INT_MAX, false},
                          {At("@/logs/App.log"), u"", INT_MIN, INT_MAX, false},
                          {At("@/logs/${YYYY}${MM}${DD}.log"), u"", INT_MAX - 1, INT_MAX, false},
                          {At("@/logs/${YYYY}${MM}${DD}.log"), u"", INT_MIN, INT_MIN + 1, false}},
                         nullptr, true, nullptr, finder);
    EXPECT_EQ(Listed(result), (Rows{"logs/app.log|", "logs/App.log|"}));
    // Days out of the calendar never reach the finder.
    for (const std::u16string& p : finder.patterns) EXPECT_EQ(p.find(u"${"), std::u16string::npos);
}

}  // namespace
}  // namespace vuna
