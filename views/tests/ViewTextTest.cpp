/*
 * Exercises how a view turns the bytes of a log line into the text of a row: decoding, hex layout,
 * alias replacement, a macro handler's answer and the delta column. The tests write a small file,
 * open it with a settings entry, wait for indexing and then read rows back through the view.
 * Configuration that affects opening, such as the default code page or the time patterns, is set
 * before the view opens. Delta texts also depend on state held by the view: the delta base, the
 * widest text so far and the cached line times.
 */
#include <optional>

#include "ViewFixture.h"
#include "engine/CodePages.h"
#include "engine/LineRecord.h"
#include "engine/VirtualLineFile.h"

namespace vuna::test {
namespace {

// A macro runtime whose DisplayLine handler answers as told, and notes what it was given.
class FakeConnector : public ViewMacroConnector {
public:
    // Must be set before a row is prepared with the handler in use, because calling an empty
    // std::function throws std::bad_function_call.
    std::function<std::optional<std::u16string>(const std::u16string&)> answer;
    std::vector<int64_t> lines;
    // Holds what MacroCallInProgress() said inside the latest handler call, so a test can compare
    // it with the value after the call has returned.
    bool flagDuringCall = false;

    // The id 7 is handed out here and checked again in DisplayLine, which proves that the view
    // passes on the id it got from connecting.
    int64_t Connect(plat::Hwnd, const std::u16string&, std::u16string&) override { return 7; }
    void Disconnect(int64_t) override {}
    bool HasHandler(int64_t, MacroHandler handler) override { return handler == MacroHandler::DisplayLine; }
    std::optional<std::u16string> DisplayLine(int64_t id, CallError&, const std::u16string& text,
                                              int64_t line) override {
        EXPECT_EQ(id, 7);
        flagDuringCall = MacroCallInProgress();
        lines.push_back(line);
        return answer(text);
    }
};

class ViewTextTest : public ViewFixture {
protected:
    // Stays null until a test fills the optional, so tests that never call emplace() run without a
    // macro runtime.
    ViewMacroConnector* MacroConnector() override { return connector ? &*connector : nullptr; }

    std::u16string Content(int64_t line) {
        const std::vector<std::u16string> cells = view->GetCellTexts(line);
        return cells.size() > 2 ? cells[2] : u"<none>";
    }
    std::u16string Delta(int64_t line) { return view->GetDeltaText(line); }

    std::optional<FakeConnector> connector;
};

// Formats one record without involving the file behind the view. The record only points into
// bytes, so the vector has to live until HexDumpLine returns. The width is the number of hex
// digits in the offset, which is handed back through number when that is not null.
std::u16string HexRow(CLargeFileView& v, const std::vector<uint8_t>& bytes, int64_t position = 0,
                      int32_t width = 4, std::u16string* number = nullptr) {
    LineRecord record;
    record.text = bytes.data();
    record.length = uint32_t(bytes.size());
    record.position = position;
    PreparedLine p;
    v.HexDumpLine(p, record, width);
    if (number) {
        *number = p.lineNumber;
    }
    EXPECT_TRUE(p.exactPosition);
    return p.content;
}

std::vector<uint8_t> Bytes(size_t n, uint8_t first) {
    std::vector<uint8_t> b(n);
    for (size_t i = 0; i < n; ++i) b[i] = uint8_t(first + i);
    return b;
}

// An 8-bit file opens in the entry's encoding; without one, as UTF-8 when its start reads as
// UTF-8, else in the configured default code page.
TEST_F(ViewTextTest, EncodingComesFromTheEntryTheContentOrTheDefault) {
    LoadCodePages(std::string(VUNA_CODEPAGE_SOURCE_DIR) + "/*.txt");
    // The destructor also runs when an ASSERT leaves the test early, so the second LoadCodePages
    // call is not skipped.
    struct Unload {
        ~Unload() { LoadCodePages(""); }
    } unload;
    struct Case {
        const char* name;
        std::string bytes;
        const char16_t* entryEncoding;
        const char16_t* defaultCodePage;
        std::u16string shown;
    };
    // None of the 8-bit samples is valid UTF-8: E9 opens a three-byte sequence but a space or a
    // line feed follows, and C1 never occurs in UTF-8. The byte A4 tells the first and last cases
    // apart, being the currency sign in ISO 8859-1 and the euro sign in ISO 8859-15.
    const Case cases[] = {
        {"Latin-1 in the default", "caf\xE9 \xA4", u"", u"ISO-8859-1", u"caf\u00e9 \u00a4"},
        {"the default by its full name", "caf\xE9", u"", u"Western European (ISO 8859-1)", u"caf\u00e9"},
        {"another default", "\xC1\xE8", u"", u"ISO-8859-2", u"\u00c1\u010d"},
        {"UTF-8 content", "caf\xC3\xA9", u"", u"ISO-8859-1", u"caf\u00e9"},
        {"the entry wins", "caf\xE9 \xA4", u"Western European (ISO 8859-15)", u"ISO-8859-1",
         u"caf\u00e9 \u20ac"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = (Dir() / "encoded.log").string();
        // The temporary stream is destroyed at the end of this statement, which flushes and closes
        // the file before the view opens it.
        std::ofstream(path, std::ios::binary) << "first " << c.bytes << "\nsecond line\n";
        Config().setDefaultCodePage(c.defaultCodePage);
        CIRecentFileSetting entry = NewEntry(path);
        entry.setEncoding(c.entryEncoding);
        OpenView(path, entry);
        ASSERT_TRUE(PumpUntilIndexed());
        EXPECT_EQ(Orvik::toUtf8(Content(0)), Orvik::toUtf8(u"first " + c.shown));
        CloseView();
    }
}

TEST_F(ViewTextTest, HexRowsShowBytesDigitsAndCharacters) {
    // The file's content does not matter here; it is opened only to have a view whose HexDumpLine
    // can be called.
    const std::string path = WriteLines("any.log", 1, NumberedLine);
    OpenView(path, NewEntry(path));
    struct Case {
        size_t size;
        size_t at;  // a piece of the row
        const char16_t* piece;
    };
    // A row has 131 characters whatever the record's size. Bytes 0 to 15 take three columns each
    // from 0, the separator stands at 48, bytes 16 to 31 start at 50 and the characters at 99.
    // Byte 30 is thus at 50 + 14 * 3 = 92, where the 32-byte record shows 5F. Short records are
    // padded with spaces.
    const Case cases[] = {
        {10, 0, u"41 42 43 44 45 46 47 48 49 4A                   "},
        {10, 99, u"ABCDEFGHIJ                      "},
        {16, 42, u"4F 50       "},
        {20, 45, u"50 - 51 52 53 54    "},
        {20, 99, u"ABCDEFGHIJKLMNOPQRST            "},
        {32, 92, u"5F 60  ABC"},
        {32, 99, u"ABCDEFGHIJKLMNOPQRSTUVWXYZ[\\]^_`"},
    };
    for (const Case& c : cases) {
        const std::u16string row = HexRow(*view, Bytes(c.size, 0x41));
        // Fatal on purpose: the substr and index checks below rely on the full length.
        ASSERT_EQ(row.size(), 131u) << c.size;
        EXPECT_EQ(row.substr(c.at, std::char_traits<char16_t>::length(c.piece)), c.piece) << c.size;
        // The dash appears only when the second half holds a byte, so exactly 16 bytes still leave
        // a space there.
        EXPECT_EQ(row[48], c.size > 16 ? u'-' : u' ') << c.size;
    }
    struct Byte {
        uint8_t value;
        const char16_t* hex;
        char16_t shown;
    };
    // The values sit on both sides of the limits: 19 becomes a dot while 1A is shown as itself,
    // and 7F is kept while 80 becomes a dot.
    const Byte bytes[] = {
        {0x0A, u"0A", u'.'}, {0x19, u"19", u'.'},           {0x1A, u"1A", char16_t(0x1A)},
        {0x41, u"41", u'A'}, {0x7F, u"7F", char16_t(0x7F)}, {0x80, u"80", u'.'},
        {0xFF, u"FF", u'.'},
    };
    for (const Byte& b : bytes) {
        const std::u16string row = HexRow(*view, {b.value});
        EXPECT_EQ(row.substr(0, 3), std::u16string(b.hex) + u" ") << int(b.value);
        EXPECT_EQ(row[99], b.shown) << int(b.value);
        EXPECT_EQ(row.substr(100), std::u16string(31, u' '));
    }
    struct Offset {
        int64_t position;
        int32_t width;
        const char16_t* text;
    };
    // Offsets are upper-case hex, padded with zeros to the width: 4096 is 1000 in hex and becomes
    // 001000 with six digits.
    const Offset offsets[] = {
        {4096, 6, u"001000"}, {0x20, 2, u"20"}, {0xABCDEF, 4, u"ABCDEF"}, {0, 8, u"00000000"}};
    for (const Offset& o : offsets) {
        std::u16string number;
        HexRow(*view, {1}, o.position, o.width, &number);
        EXPECT_EQ(number, o.text);
    }
}

// Switching the hex view shows the file as 32-byte records, the last one shorter.
TEST_F(ViewTextTest, HexViewRowsAreTheRecordsOfTheFile) {
    const std::string path = WriteLines("hex.log", 1, [](int64_t) { return std::string(69, 'x'); });
    CIRecentFileSetting entry = NewEntry(path);
    OpenView(path, entry);
    ASSERT_TRUE(PumpUntilIndexed());
    ASSERT_EQ(view->GetLineCount(), 1);
    // Dropping earlier messages makes the count below cover the switch to hex alone.
    frame.received.clear();
    view->SetHexMode(true);
    EXPECT_TRUE(entry.getHexMode());
    EXPECT_EQ(frame.Count(u"CMainFrame::UpdateLineDetails"), 1u);
    // 69 characters and the line feed make 70 bytes, hence records of 32, 32 and 6 bytes. The last
    // one starts at 64, which is 40 in hex.
    ASSERT_EQ(view->GetLineCount(), 3);
    const std::vector<std::u16string> last = view->GetCellTexts(2);
    ASSERT_GE(last.size(), 3u);
    // 70 bytes: offsets of two hex digits; the last record holds 6 bytes (five 'x' and the LF).
    EXPECT_EQ(last[1], u"40");
    EXPECT_EQ(last[2].substr(0, 18), u"78 78 78 78 78 0A ");
    EXPECT_EQ(last[2].substr(99, 7), u"xxxxx. ");
    std::u16string fullRow;
    for (int i = 0; i < 32; ++i) fullRow += u"78";
    // The raw text of a hex row is the bare digits, without spaces, separator or character column.
    EXPECT_EQ(view->GetRawLineText(0), fullRow);
    EXPECT_EQ(view->GetRawLineText(2), u"78787878780A");
    view->SetHexMode(false);
    EXPECT_FALSE(entry.getHexMode());
    EXPECT_EQ(view->GetLineCount(), 1);
    EXPECT_EQ(view->GetRawLineText(0), std::u16string(69, u'x'));
}

// Active aliases replace every occurrence once, in their order; inactive ones do nothing.
TEST_F(ViewTextTest, AliasesReplaceEachOccurrenceOnce) {
    struct Alias {
        bool active;
        const char16_t* text;
        const char16_t* replace;
    };
    struct Case {
        std::string line;
        std::vector<Alias> aliases;
        const char16_t* shown;
    };
    // Case i is also line i of the file. The third case shows that a replacement is not searched
    // again by its own alias, as "abab" contains "ab"; the fourth that a match inside a word
    // counts, "and" becoming "1nd".
    const std::vector<Case> cases = {
        {"ERR at ERR", {{true, u"ERR", u"Error"}}, u"Error at Error"},
        {"x marks", {{false, u"x", u"y"}}, u"x marks"},
        {"ab-ab", {{true, u"ab", u"abab"}}, u"abab-abab"},
        {"a and b", {{true, u"a", u"1"}, {true, u"b", u"2"}}, u"1 1nd 2"},
        {"abc", {{true, u"zz", u"q"}, {false, u"a", u"A"}, {true, u"b", u"B"}}, u"aBc"},
        {"cut this", {{true, u" this", u""}}, u"cut"},
    };
    const std::string path =
        WriteLines("alias.log", int64_t(cases.size()), [&](int64_t i) { return cases[size_t(i)].line; });
    CIRecentFileSetting entry = NewEntry(path);
    OpenView(path, entry);
    ASSERT_TRUE(PumpUntilIndexed());
    int n = 0;
    for (size_t i = 0; i < cases.size(); ++i) {
        CIStoredAliases set = Config().getGallery().createStoredAlias();
        // Every set gets its own name, "set a", "set b" and so on, because the entry records the
        // chosen set by name.
        const std::u16string name = u"set " + std::u16string(1, char16_t(u'a' + n++));
        set.setName(name.c_str());
        for (const Alias& a : cases[i].aliases) {
            CIAlias alias = set.createAlias();
            alias.setActive(a.active);
            alias.setText(a.text);
            alias.setReplace(a.replace);
        }
        view->SetAliasSet(set);
        EXPECT_EQ(entry.getAlias(), name);
        EXPECT_EQ(Content(int64_t(i)), cases[i].shown) << cases[i].line;
        ASSERT_TRUE(view->PrepareSecondLine(int64_t(i), false));
        EXPECT_EQ(view->SecondLine().content, cases[i].shown) << "the second line reads as the row";
    }
    // An empty handle selects no set, and the row falls back to the text of the file.
    view->SetAliasSet(CIStoredAliases());
    EXPECT_EQ(Content(0), u"ERR at ERR");
}

TEST_F(ViewTextTest, DisplayLineHandlerGivesTheContent) {
    const std::string path = WriteLines("ext.log", 3, NumberedLine);
    connector.emplace();
    OpenView(path, NewEntry(path));
    ASSERT_TRUE(PumpUntilIndexed());
    view->ReloadExtensions(true);
    struct Case {
        std::function<std::optional<std::u16string>(const std::u16string&)> answer;
        std::u16string shown;
    };
    // No result and an empty result differ: nullopt puts an error text in the row, while an empty
    // string leaves the row blank. The last case shows that the handler receives the line's own
    // text.
    const Case cases[] = {
        {[](const std::u16string&) { return std::nullopt; },
         u"<Extender result is NULL> -- check for exceptions"},
        {[](const std::u16string&) { return std::u16string(); }, u""},
        {[](const std::u16string& t) { return u"[" + t.substr(0, 6) + u"]"; }, u"[line 2]"},
    };
    for (const Case& c : cases) {
        connector->answer = c.answer;
        connector->lines.clear();
        EXPECT_EQ(Content(1), c.shown);
        ASSERT_FALSE(connector->lines.empty());
        EXPECT_EQ(connector->lines.back(), 1);
        EXPECT_TRUE(connector->flagDuringCall);
        EXPECT_FALSE(MacroCallInProgress());
    }
    view->ReloadExtensions(false);
    EXPECT_EQ(Orvik::toUtf8(Content(1)), NumberedLine(1));
}

class ViewDeltaTest : public ViewTextTest {
protected:
    void OpenStamped(const std::vector<std::string>& lines) {
        // The bracketed pattern has to be the only one configured before the file opens, so that
        // the stamps below are recognised by it.
        Config().clearDateTimePattern();
        Config().addDateTimePattern(u"[hh:mm:ss.lll]", true);
        path = WriteLines("stamped.log", int64_t(lines.size()), [&](int64_t i) { return lines[size_t(i)]; });
        OpenView(path, NewEntry(path));
        ASSERT_TRUE(PumpUntilIndexed());
        ASSERT_TRUE(view->GetLineFile()->HasTimePattern());
    }
    std::string path;
};

const std::vector<std::string> kStamped = {
    "[10:00:00.000] start",      "no time here",           "[10:00:01.500] later",
    "[10:01:16.000] much later", "[10:00:30.000] earlier",
};

TEST_F(ViewDeltaTest, DeltaColumnShowsTheTimeSinceTheEarlierLine) {
    const char16_t* expected[] = {u"", u"", u"1.500", u"1:14.500", u"-46.000"};
    // In order: the shown lines keep the time stamps monotone.
    OpenStamped(std::vector<std::string>(kStamped.begin(), kStamped.end() - 1));
    EXPECT_TRUE(view->HasMonotoneTimestamps());
    OpenStamped(kStamped);
    for (int64_t i = 0; i < 5; ++i) {
        EXPECT_EQ(Delta(i), expected[i]) << i;
        // LineInfo() describes the row prepared last, so it must be read right after Delta(i).
        EXPECT_EQ(view->LineInfo().negativeDelta, i == 4) << i;
    }
    EXPECT_FALSE(view->HasMonotoneTimestamps());
    // A new base starts the width again: each wider text posts one column update for its width,
    // narrower and repeated ones none.
    // (Taking messages off the queue paints: nothing is taken until the rows are read.)
    TakePosted();
    // Switching the stopwatch on and off again leaves no base but resets the widest text to 1, so
    // the rows are measured afresh.
    view->ToggleStopWatch();
    view->ToggleStopWatch();
    ASSERT_EQ(view->WidestDeltaText(), 1);
    for (int64_t i = 0; i < 5; ++i) Delta(i);
    const std::vector<plat::Msg> posted = TakePosted();
    std::vector<plat::WParam> widths;
    for (const plat::Msg& m : posted) {
        if (m.message == UpdateColumnSizeMessageId()) widths.push_back(m.wParam);
    }
    // "1.500" has 5 characters and "1:14.500" has 8; "-46.000" has 7 and so posts nothing.
    EXPECT_EQ(widths, (std::vector<plat::WParam>{5, 8}));
    EXPECT_EQ(Delta(3), u"1:14.500");
    EXPECT_EQ(CountOf(TakePosted(), UpdateColumnSizeMessageId()), 0u);
}

TEST_F(ViewDeltaTest, DeltaBaseCommands) {
    OpenStamped(kStamped);
    view->SetCurrentLine(2, false, false, false);
    view->ToggleDeltaBase();
    // Times of day are counted in microseconds from midnight; the base is the stamp of the current
    // line, 10:00:01.500.
    EXPECT_EQ(view->GetDeltaBase(), (10 * 3600 + 1) * 1000000LL + 500000);
    EXPECT_EQ(view->WidestDeltaText(), 1);
    EXPECT_EQ(Delta(3), u"1:14.500");
    EXPECT_EQ(Delta(0), u"-1.500");
    EXPECT_TRUE(view->LineInfo().negativeDelta);
    view->ToggleDeltaBase();
    // -1 means that no base is set.
    EXPECT_EQ(view->GetDeltaBase(), -1);

    view->ToggleStopWatch();
    EXPECT_TRUE(view->GetRecentFile().getStopWatchMode());
    EXPECT_EQ(view->GetDeltaBase(), 10 * 3600 * 1000000LL);
    EXPECT_EQ(Delta(0), u"0");
    view->ToggleStopWatch();
    EXPECT_EQ(view->GetDeltaBase(), -1);

    // A view opened in stopwatch mode starts from the first time stamp.
    CIRecentFileSetting entry = NewEntry(path);
    entry.setStopWatchMode(true);
    OpenView(path, entry);
    EXPECT_EQ(view->GetDeltaBase(), 10 * 3600 * 1000000LL);
}

// Far-apart time stamps: a row looks back 10,000 lines at most and keeps what it read.
TEST_F(ViewDeltaTest, LookBackIsBounded) {
    std::vector<std::string> lines = {"[10:00:00.000] first"};
    for (int i = 0; i < 10000; ++i) lines.push_back("untimed");
    lines.push_back("[10:00:05.000] far");
    lines.push_back("[10:00:06.000] near");
    OpenStamped(lines);
    EXPECT_EQ(view->PreviousLineTime(10000), 10 * 3600 * 1000000LL);
    EXPECT_EQ(view->PreviousLineTime(10001), -1) << "beyond the bound";
    EXPECT_EQ(view->PreviousLineTime(10002), (10 * 3600 + 5) * 1000000LL);
    EXPECT_EQ(Delta(10001), u"");
    EXPECT_EQ(Delta(10002), u"1.000");
    EXPECT_GT(view->LineTimeCacheSize(), 0u);
    view->SetTopLine(10000, 0);
    view->TrimLineTimeCache();
    EXPECT_EQ(view->PreviousLineTime(1), 10 * 3600 * 1000000LL);
}

}  // namespace
}  // namespace vuna::test
