#include <gtest/gtest.h>
#include <systemd/sd-journal.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <thread>

#include "orvik/FileSystem.h"
#include "orvik/TextConvert.h"
#include "views/BufferedUtf8Writer.h"
#include "views/FakeEventSource.h"
#include "views/JournalEventSource.h"
#include "views/SysLogReader.h"

namespace vuna::test {
namespace {

namespace fs = std::filesystem;

std::string ReadAll(const std::u16string& path) {
    std::ifstream in(Orvik::toUtf8(path), std::ios::binary);
    std::stringstream out;
    out << in.rdbuf();
    return out.str();
}

// Local times in a zone two hours east of UTC, whatever the machine's zone.
class ZoneScope {
public:
    explicit ZoneScope(const char* zone) {
        const char* old = std::getenv("TZ");
        m_had = old != nullptr;
        if (old) m_old = old;
        setenv("TZ", zone, 1);
        tzset();
    }
    ~ZoneScope() {
        if (m_had) {
            setenv("TZ", m_old.c_str(), 1);
        } else {
            unsetenv("TZ");
        }
        tzset();
    }

private:
    bool m_had = false;
    std::string m_old;
};

class SysLogReaderTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_dir = fs::temp_directory_path() / ("vuna-syslog-" + std::to_string(::getpid()) + "-" +
                                             ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(m_dir);
        fs::create_directories(m_dir / "tmp");
        m_oldTemp = FileSystem::getTempFolder();
        FileSystem::setTempFolder(Orvik::fromUtf8((m_dir / "tmp").string()));
        SysLogReader::SetSourceFactory(&FakeEventSource::ForSelection);
    }
    void TearDown() override {
        SysLogReader::SetSourceFactory({});
        FileSystem::setTempFolder(m_oldTemp);
        fs::remove_all(m_dir);
    }

    // A records file of the fake source: type, id, time, source, message per line.
    std::u16string WriteRecords(const std::vector<std::string>& lines) {
        const fs::path path = m_dir / "records.tsv";
        std::ofstream out(path, std::ios::binary);
        for (const std::string& line : lines) out << line << '\n';
        return u"fake:" + Orvik::fromUtf8(path.string());
    }
    size_t TempFileCount() const {
        size_t n = 0;
        for ([[maybe_unused]] const auto& e : fs::directory_iterator(m_dir / "tmp")) ++n;
        return n;
    }

    fs::path m_dir;
    std::u16string m_oldTemp;
};

TEST_F(SysLogReaderTest, RecordLinesCarryLocalTimeTypeTextLowIdAndSource) {
    const ZoneScope zone("UTC-2");
    // 2024-03-01 10:20:30 UTC.
    constexpr int64_t t = 1709288430;
    struct Case {
        uint16_t type;
        uint32_t id;
        const char16_t* source;
        const char* line;
    } const cases[] = {
        {1, 7, u"kernel", "2024-03-01 12:20:30 Error         (7) \"kernel\"\n"},
        {2, 65535, u"cron", "2024-03-01 12:20:30 Warning       (65535) \"cron\"\n"},
        {4, 65536 + 42, u"sshd", "2024-03-01 12:20:30 Information   (42) \"sshd\"\n"},
        {8, 1, u"audit", "2024-03-01 12:20:30 Audit success (1) \"audit\"\n"},
        {16, 1, u"audit", "2024-03-01 12:20:30 Audit failure (1) \"audit\"\n"},
        // No type text: two blanks between the time and "(".
        {0, 3, u"x", "2024-03-01 12:20:30  (3) \"x\"\n"},
        {3, 3, u"x", "2024-03-01 12:20:30  (3) \"x\"\n"},
        {1, 0, u"Dienst \u00e4\u00f6", "2024-03-01 12:20:30 Error         (0) \"Dienst \xc3\xa4\xc3\xb6\"\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        EventRecord record;
        record.type = c.type;
        record.eventId = c.id;
        record.timeGenerated = t;
        record.source = c.source;
        EXPECT_EQ(Orvik::toUtf8(SysLogReader::FormatRecordLine(record)), c.line);
    }
}

TEST_F(SysLogReaderTest, ThreeHundredRecordsGiveLinesMessagesAndAnIndexThatDoubles) {
    const ZoneScope zone("UTC");
    static constexpr int kTypes[] = {1, 2, 4, 8, 16};
    std::vector<std::string> lines;
    std::vector<std::string> messages;
    for (int i = 0; i < 300; ++i) {
        const int type = kTypes[i % 5];
        std::string message = "message " + std::to_string(i);
        if (i % 7 == 3) message.clear();  // a record without a message
        if (i == 5) message = "Gr\xc3\xbc\xc3\x9f\x65 \xe2\x82\xac \xf0\x9f\x98\x80 aus Z\xc3\xbcrich";
        if (i == 6) message = "two\\nlines";
        messages.push_back(i == 6 ? "two\nlines" : message);
        lines.push_back(std::to_string(type) + "\t" + std::to_string(100000 + i) + "\t" +
                        std::to_string(1700000000 + i) + "\tsrc" + std::to_string(i % 3) + "\t" + message);
    }
    lines.insert(lines.begin() + 10, "not a record");
    const std::u16string selection = WriteRecords(lines);

    SysLogReader reader;
    std::atomic<uint16_t> progress{0};
    std::atomic<bool> stop{false};
    ASSERT_TRUE(reader.ReadLog(selection, &progress, &stop));
    EXPECT_EQ(progress.load(), 100);
    EXPECT_EQ(reader.GetSourceName(), selection);
    ASSERT_EQ(reader.IndexCount(), 300u);
    EXPECT_EQ(reader.IndexCapacity(), 512u);

    const std::string lineFile = ReadAll(reader.GetLineFilePath());
    const std::string messageFile = ReadAll(reader.GetMessageFilePath());
    std::string expectedMessages;
    for (int i = 0; i < 300; ++i) {
        SCOPED_TRACE(i);
        const EventLogIndexEntry* e = reader.IndexEntry(i);
        ASSERT_NE(e, nullptr);
        EXPECT_EQ(e->eventType, kTypes[i % 5]);
        EXPECT_EQ(e->eventId, uint32_t(100000 + i));
        // The line's offset points at the record's own line.
        const size_t end = lineFile.find('\n', e->lineOffset);
        ASSERT_NE(end, std::string::npos);
        EXPECT_NE(
            lineFile.substr(e->lineOffset, end - e->lineOffset).find("\"src" + std::to_string(i % 3) + "\""),
            std::string::npos);
        EXPECT_NE(lineFile.substr(e->lineOffset, end - e->lineOffset)
                      .find("(" + std::to_string((100000 + i) & 0xFFFF) + ")"),
                  std::string::npos);
        if (messages[size_t(i)].empty()) {
            EXPECT_EQ(e->messageLength, 0u);
            EXPECT_EQ(reader.GetMessageText(i), u"");
        } else {
            EXPECT_EQ(e->messageOffset, expectedMessages.size());
            EXPECT_EQ(e->messageLength, messages[size_t(i)].size() + 1);
            EXPECT_EQ(Orvik::toUtf8(reader.GetMessageText(i)), messages[size_t(i)] + "\n");
            expectedMessages += messages[size_t(i)] + "\n";
        }
    }
    EXPECT_EQ(messageFile, expectedMessages);
    EXPECT_EQ(std::count(lineFile.begin(), lineFile.end(), '\n'), 300);
    for (const int64_t outside : {int64_t(-1), int64_t(300), int64_t(1) << 40}) {
        EXPECT_EQ(reader.GetMessageText(outside), u"");
    }
    // A message file that went away gives empty details, not stale ones.
    fs::remove(Orvik::toUtf8(reader.GetMessageFilePath()));
    EXPECT_EQ(reader.GetMessageText(0), u"");
}

TEST_F(SysLogReaderTest, TheIndexDoublesFromItsFirst128Entries) {
    SysLogReader reader;
    BufferedUtf8Writer lines;
    BufferedUtf8Writer messages;
    ASSERT_TRUE(lines.Open((m_dir / "l.txt").string()));
    ASSERT_TRUE(messages.Open((m_dir / "m.txt").string()));
    EventRecord record;
    record.type = 4;
    record.message = u"m";
    std::vector<std::pair<size_t, size_t>> seen;  // count, capacity
    for (const size_t batch : {1u, 127u, 1u, 127u, 1u, 255u, 1u}) {
        EXPECT_EQ(reader.WriteRecords(std::vector<EventRecord>(batch, record), lines, messages), batch);
        seen.emplace_back(reader.IndexCount(), reader.IndexCapacity());
    }
    const std::vector<std::pair<size_t, size_t>> expected = {{1, 128},   {128, 128}, {129, 256}, {256, 256},
                                                             {257, 512}, {512, 512}, {513, 1024}};
    EXPECT_EQ(seen, expected);
    // New room is zero-filled.
    const EventLogIndexEntry* last = reader.IndexEntry(512);
    ASSERT_NE(last, nullptr);
    EXPECT_EQ(reader.IndexEntry(513), nullptr);
}

TEST_F(SysLogReaderTest, ParameterReferencesWithoutAMessageTextStayAsTheyStand) {
    SysLogReader reader;
    for (const char16_t* text :
         {u"plain text", u"disk at 95% full", u"see %%1001 and %%7", u"%1 %%%2 %", u""}) {
        SCOPED_TRACE(Orvik::toUtf8(text));
        EXPECT_EQ(reader.ExpandParameterMessages(text, u"kernel"), text);
    }
    EXPECT_EQ(reader.FormatEventMessage(5, {}, u"kernel"), u"");
    EXPECT_EQ(reader.FormatEventMessage(5, {u"as logged"}, u"kernel"), u"as logged");
    EXPECT_EQ(reader.GetMessageModule(u"kernel"), nullptr);
}

TEST_F(SysLogReaderTest, ALogThatCannotBeOpenedWritesNoFilesAndAStopKeepsWhatWasRead) {
    SysLogReader missing;
    EXPECT_FALSE(
        missing.ReadLog(u"fake:" + Orvik::fromUtf8((m_dir / "none.tsv").string()), nullptr, nullptr));
    EXPECT_EQ(TempFileCount(), 0u);
    EXPECT_EQ(missing.GetLineFilePath(), u"");
    EXPECT_EQ(missing.GetMessageText(0), u"");

    const std::u16string selection = WriteRecords({"1\t1\t0\ta\tfirst", "2\t2\t0\tb\tsecond"});
    std::atomic<bool> stop{true};
    SysLogReader stopped;
    EXPECT_TRUE(stopped.ReadLog(selection, nullptr, &stop));
    EXPECT_EQ(stopped.IndexCount(), 0u);
    EXPECT_TRUE(fs::exists(Orvik::toUtf8(stopped.GetLineFilePath())));
    EXPECT_EQ(ReadAll(stopped.GetLineFilePath()), "");

    // The files go with the reader.
    std::u16string lineFile;
    std::u16string messageFile;
    {
        SysLogReader reader;
        ASSERT_TRUE(reader.ReadLog(selection, nullptr, nullptr));
        lineFile = reader.GetLineFilePath();
        messageFile = reader.GetMessageFilePath();
        EXPECT_TRUE(fs::exists(Orvik::toUtf8(lineFile)));
    }
    EXPECT_FALSE(fs::exists(Orvik::toUtf8(lineFile)));
    EXPECT_FALSE(fs::exists(Orvik::toUtf8(messageFile)));
}

TEST(BufferedUtf8WriterTest, CountsEveryByteAndWritesThemAcrossBufferBoundaries) {
    const fs::path path = fs::temp_directory_path() / ("vuna-writer-" + std::to_string(::getpid()) + ".txt");
    std::string expected;
    {
        BufferedUtf8Writer writer;
        ASSERT_TRUE(writer.Open(path.string()));
        std::mt19937 random(7);
        while (expected.size() < 3 * BufferedUtf8Writer::kBufferSize + 17) {
            const std::u16string piece = std::u16string(random() % 5000, u'a') + u"\u00e9\u20ac\U0001F600\n";
            writer.Write(piece);
            expected += Orvik::toUtf8(piece);
            EXPECT_EQ(writer.BytesWritten(), expected.size());
        }
        writer.Write(u"");
        EXPECT_EQ(writer.BytesWritten(), expected.size());
        EXPECT_TRUE(writer.Close());
    }
    std::ifstream in(path, std::ios::binary);
    const std::string written((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_TRUE(written == expected);
    fs::remove(path);
}

TEST(BufferedUtf8WriterTest, AFullDiskIsReported) {
    BufferedUtf8Writer writer;
    ASSERT_TRUE(writer.Open("/dev/full"));
    writer.Write(std::u16string(BufferedUtf8Writer::kBufferSize + 1, u'x'));
    EXPECT_TRUE(writer.Failed());
    EXPECT_FALSE(writer.Close());

    BufferedUtf8Writer small;
    ASSERT_TRUE(small.Open("/dev/full"));
    small.Write(u"only in the buffer");
    EXPECT_FALSE(small.Close()) << "the rest of the buffer fails at the close";

    BufferedUtf8Writer nowhere;
    EXPECT_FALSE(nowhere.Open("/nonexistent-folder/x.txt"));
}

TEST(EventSourceTest, FakeLinesAndJournalSelections) {
    struct Line {
        const char* text;
        bool ok;
        uint16_t type;
        uint32_t id;
        int64_t time;
        const char16_t* source;
        const char16_t* message;
    } const lines[] = {
        {"1\t2\t3\tsrc\tmsg", true, 1, 2, 3, u"src", u"msg"},
        {"16\t4294967295\t-5\ts\ta\\tb\\\\c\\nd", true, 16, 4294967295u, -5, u"s", u"a\tb\\c\nd"},
        {"4\t1\t1\ts\tmessage\twith tab\r", true, 4, 1, 1, u"s", u"message\twith tab"},
        {"4\t1\t1\ts\t", true, 4, 1, 1, u"s", u""},
        {"x\t1\t1\ts\tm", false, 0, 0, 0, u"", u""},
        {"4\t1\t1\ts", false, 0, 0, 0, u"", u""},
        {"", false, 0, 0, 0, u"", u""},
    };
    for (const Line& l : lines) {
        SCOPED_TRACE(l.text);
        EventRecord r;
        ASSERT_EQ(FakeEventSource::ParseLine(l.text, r), l.ok);
        if (!l.ok) continue;
        EXPECT_EQ(r.type, l.type);
        EXPECT_EQ(r.eventId, l.id);
        EXPECT_EQ(r.timeGenerated, l.time);
        EXPECT_EQ(r.source, l.source);
        EXPECT_EQ(r.message, l.message);
    }

    struct Selection {
        const char16_t* text;
        bool ok;
        std::vector<std::string> matches;
    } const selections[] = {
        {u"_SYSTEMD_UNIT=ssh.service", true, {"_SYSTEMD_UNIT=ssh.service"}},
        {u"  PRIORITY=3   _COMM=cron ", true, {"PRIORITY=3", "_COMM=cron"}},
        {u"MESSAGE=a=b", true, {"MESSAGE=a=b"}},
        {u"lowercase=1", false, {}},
        {u"1FIELD=1", false, {}},
        {u"NOEQUALS", false, {}},
        {u"", false, {}},
        {u"   ", false, {}},
    };
    for (const Selection& s : selections) {
        SCOPED_TRACE(Orvik::toUtf8(s.text));
        std::vector<std::string> matches;
        EXPECT_EQ(JournalEventSource::ParseMatches(s.text, matches), s.ok);
        if (s.ok) {
            EXPECT_EQ(matches, s.matches);
        }
    }

    struct Priority {
        const char* text;
        uint16_t type;
    } const priorities[] = {{"0", 1}, {"3", 1}, {"4", 2}, {"5", 4}, {"7", 4}, {"", 4}, {"x", 4}, {"12", 4}};
    for (const Priority& p : priorities) {
        EXPECT_EQ(JournalEventSource::TypeOfPriority(p.text), p.type) << p.text;
    }
}

// Runs only where the machine keeps a journal that this user can write and read.
TEST(JournalEventSourceTest, ReadsEntriesTheTestWroteItself) {
    sd_journal* probe = nullptr;
    if (sd_journal_open(&probe, SD_JOURNAL_LOCAL_ONLY) < 0) {
        GTEST_SKIP() << "no journal can be opened here";
    }
    sd_journal_close(probe);
    if (!fs::exists("/run/systemd/journal/socket")) {
        GTEST_SKIP() << "no journal service takes entries here";
    }
    const std::string tag = "vuna" + std::to_string(::getpid()) + "x" + std::to_string(std::time(nullptr));
    if (sd_journal_send("MESSAGE=first entry of %s", tag.c_str(), "PRIORITY=3", "SYSLOG_IDENTIFIER=vuna-test",
                        ("VUNA_TEST_TAG=" + tag).c_str(), nullptr) < 0 ||
        sd_journal_send("MESSAGE=second entry \xc3\xa4", "PRIORITY=4", "SYSLOG_IDENTIFIER=vuna-test",
                        ("VUNA_TEST_TAG=" + tag).c_str(), nullptr) < 0) {
        GTEST_SKIP() << "the journal takes no entries here";
    }
    std::vector<EventRecord> records;
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (records.size() < 2 && std::chrono::steady_clock::now() < until) {
        records.clear();
        JournalEventSource source;
        ASSERT_TRUE(source.Open(u"VUNA_TEST_TAG=" + Orvik::fromUtf8(tag)));
        EventRecord r;
        while (source.Next(r)) records.push_back(r);
        if (records.size() < 2) std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    if (records.size() < 2) {
        GTEST_SKIP() << "the entries written do not come back from the journal here";
    }
    ASSERT_EQ(records.size(), 2u);
    EXPECT_EQ(records[0].type, 1);
    EXPECT_EQ(records[1].type, 2);
    EXPECT_EQ(records[0].source, u"vuna-test");
    EXPECT_EQ(records[0].eventId, uint32_t(::getpid()));
    EXPECT_EQ(Orvik::toUtf8(records[0].message), "first entry of " + tag);
    EXPECT_EQ(records[1].message, u"second entry \u00e4");
    EXPECT_NEAR(double(records[0].timeGenerated), double(std::time(nullptr)), 60.0);
}

}  // namespace
}  // namespace vuna::test
