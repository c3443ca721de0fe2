/*
 * Calls the library's exported functions by name, with hand-built argument streams, against a fake
 * view and fake settings. Each table case resets the shared recorder, tells it what the fake
 * should answer or throw, makes the call, and compares either the trace lines or the reply bytes.
 * Other checks look at the calls that reached the fakes, at whether an input stream was read to
 * its end, and at who frees returned views. The order of values written into a stream is the order
 * in which the export reads its arguments.
 */
#include <cctype>
#include <cstring>
#include <functional>
#include <memory>

#include "BridgeFixture.h"
#include "vncsappc/Records.h"

using namespace vncsappc::testing;
using vncsappc::CSStream;

namespace {

// A non-null address in a line as "<address>".
std::string maskAddresses(const std::string& line) {
    // Measures each run of digits and upper-case hex letters as a whole before deciding, so a
    // longer number is not masked in part. With lower-case letters excluded, only the upper-case
    // form that the trace gives to pointers can match.
    std::string out;
    for (std::size_t i = 0; i < line.size();) {
        std::size_t n = 0;
        while (i + n < line.size() && std::isxdigit(static_cast<unsigned char>(line[i + n])) &&
               !std::islower(static_cast<unsigned char>(line[i + n])))
            ++n;
        // Sixteen zeros are a null pointer and stay as they are, so a case can still expect null,
        // as View_Move does for targetView.
        if (n == 16 && line.compare(i, 16, std::string(16, '0')) != 0) {
            out += "<address>";
        } else {
            // A character outside any run is copied alone, and a shorter or longer run is copied
            // whole. The step below is at least one, or the loop would stay on such a character
            // for ever.
            out.append(line, i, n == 0 ? 1 : n);
        }
        i += n == 0 ? 1 : n;
    }
    return out;
}

void modifications(CSStream& s, int count) {
    // Writes the list in the same wire form the exports read. A count of 0 gives an empty list,
    // which is still written.
    std::vector<vna::Modification> changes(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) changes[static_cast<std::size_t>(i)] = {i, i + 1, {u"new"}};
    vncsappc::Wire<std::vector<vna::Modification>>::write(s, changes);
}

}  // namespace

class ViewSettingsExportsTest : public BridgeTest {
protected:
    // Both are members of the fixture and not allocated with new, so they must be in the keep list
    // whenever deleteLiveObjects runs.
    vncsappc::fakes::FakeView m_view;
    vncsappc::fakes::FakeSettings m_settings;
};

// The lines of the view's operations and properties and of the settings, each family in its own
// forms: the view's operations name their class in the exception line, the view's getters put
// their value right after "() : ", the settings' getters after a doubled separator.
TEST_F(ViewSettingsExportsTest, TraceLinesOfTheViewAndTheSettings) {
    // One export call: settings chooses the target object, build writes the arguments (null when
    // there are none), and lines holds the complete expected trace. The optional tell prepares the
    // recorder; without it the fake gives its fallback result.
    struct TraceCase {
        const char* name;
        bool settings;
        std::function<void(CSStream&)> build;
        std::vector<std::string> lines;
        std::function<void()> tell = nullptr;
    };
    // Some forms are easy to miss. A setter traces one line without class or value, and a second
    // only when it fails, whereas the failing getter View_getName leaves just its opening line. A
    // percent sign in a text comes out as a slash, so "100% done" is expected as "100/ done". The
    // byte 2 given to View_CopySelection reads as true.
    const TraceCase cases[] = {
        // view operations
        {"View_Select",
         false,
         [](CSStream& s) { s.appendLong(1200), s.appendBool(false), s.appendBool(true); },
         {"DURAD -> View::Select(line = 1200, extend = false, add = true)", "DURAD <- View::Select()"}},
        {"View_MultiFind",
         false,
         [](CSStream& s) {
             // A list of strings is traced by its length alone, here [2], with the fixed word arr
             // in place of its elements. The numbers 1 and 0 come out as the names Regex and
             // Nothing.
             s.appendStringArray({u"a+", u"b"}), s.appendBool(true), s.appendInt(1), s.appendInt(0),
                 s.appendBool(false);
         },
         {"DURAD -> View::MultiFind(expressions[2] =  arr , matchCase = true, searchType = Regex, "
          "collectType = "
          "Nothing, suppressPositionChange = false)",
          "DURAD <- View::MultiFind() : 17"},
         [] { recorder().answer("MultiFind", int64_t{17}); }},
        {"View_MultiFind",
         false,
         [](CSStream& s) {
             // Numbers 5 and 9 have no name in their enumerations, yet the call goes ahead and the
             // trace says <unknown value>. The 64-bit answer -1 is cut to 32 bits and shown
             // unsigned, hence 4294967295.
             s.appendStringArray({u"c"}), s.appendBool(false), s.appendInt(5), s.appendInt(9),
                 s.appendBool(true);
         },
         {"DURAD -> View::MultiFind(expressions[1] =  arr , matchCase = false, searchType = <unknown value>, "
          "collectType = <unknown value>, suppressPositionChange = true)",
          "DURAD <- View::MultiFind() : 4294967295"},
         [] { recorder().answer("MultiFind", int64_t{-1}); }},
        {"View_Modify",
         false,
         [](CSStream& s) { modifications(s, 3), s.appendBool(true); },
         {"DURAD -> View::Modify(changes[3] = 3, wait = true)", "DURAD <- View::Modify()"}},
        {"View_Modify",
         false,
         [](CSStream& s) { modifications(s, 0), s.appendBool(false); },
         {"DURAD -> View::Modify(changes[0] = 0, wait = false)", "DURAD <- View::Modify()"}},
        {"View_SplitFile",
         false,
         [](CSStream& s) { s.appendBool(true), s.appendInt(4); },
         {"DURAD -> View::SplitFile(UseTempDir = true, Count = 4)", "DURAD <- View::SplitFile() : [4]"},
         [] {
             // A result list is traced as its length in brackets, so four names give [4].
             recorder().answer("SplitFile", std::vector<std::u16string>{u"a", u"b", u"c", u"d"});
         }},
        {"View_Save",
         false,
         nullptr,
         {"DURAD -> View::Save()", "DURAD <- View::Save() : Exception : No such view -- might be closed"},
         [] { recorder().raise("Save", u"No such view -- might be closed"); }},
        {"View_StopFind", false, nullptr, {"DURAD -> View::StopFind()", "DURAD <- View::StopFind()"}},
        {"View_Move",
         false,
         [](CSStream& s) { s.appendInt(1), s.appendBool(false), s.appendInt(7), s.appendInt(-1); },
         {"DURAD -> View::Move(targetPane = 1, targetView = 0000000000000000, dockMode = <unknown value>, "
          "targetTabIndex = -1)",
          "DURAD <- View::Move()"}},
        {"View_StartFind",
         false,
         [](CSStream& s) { s.appendString(u"x"), s.appendBool(false), s.appendInt(3), s.appendInt(4); },
         {"DURAD -> View::StartFind(expression = \"x\", matchCase = false, searchType = InternPatterns, "
          "collectType = Double)",
          "DURAD <- View::StartFind()"}},
        // view exports of the other families: the exception line without the class
        {"View_AddLinesToSnippets",
         false,
         [](CSStream& s) { s.appendInt(3), s.appendLong(7), s.appendLong(3), s.appendLong(5); },
         {"DURAD -> View::AddLinesToSnippets(line[3] =  arr )", "DURAD <- View::AddLinesToSnippets()"}},
        {"View_AddLineToSnippets",
         false,
         [](CSStream& s) { s.appendLong(4); },
         {"DURAD -> View::AddLineToSnippets(line = 4)",
          "DURAD <- AddLineToSnippets() : Exception : Invalid target for requested function (no snippet view "
          "available"},
         [] {
             // The parenthesis left open belongs to the raised text, and the expected line repeats
             // it as it stands.
             recorder().raise("AddLineToSnippets",
                              u"Invalid target for requested function (no snippet view available");
         }},
        {"View_GetLineContent",
         false,
         [](CSStream& s) { s.appendLong(9); },
         {"DURAD -> View::GetLineContent(Line = 9)", "DURAD <- View::GetLineContent() : \"100/ done\""},
         [] { recorder().answer("GetLineContent", std::u16string(u"100% done")); }},
        {"View_GetSelectedLine",
         false,
         [](CSStream& s) { s.appendInt(0); },
         {"DURAD -> View::GetSelectedLine(Index = 0)", "DURAD <- View::GetSelectedLine() : -1"},
         [] { recorder().answer("GetSelectedLine", int64_t{-1}); }},
        {"View_CopySelection",
         false,
         [](CSStream& s) { s.appendByte(2); },
         {"DURAD -> View::CopySelection(Add = true)", "DURAD <- View::CopySelection() : false"}},
        {"View_AppendFile",
         false,
         [](CSStream& s) { s.appendString(u"/none"); },
         {"DURAD -> View::AppendFile(filePath = \"/none\")",
          "DURAD <- AppendFile() : Exception : File append failed does the file exist and is accessible?"},
         [] {
             recorder().raise("AppendFile", u"File append failed does the file exist and is accessible?");
         }},
        {"View_FilterContentEx",
         false,
         [](CSStream& s) {
             // Record lists show their length twice, as Filters[2] = 2, unlike string lists. The
             // two flags follow the list in the stream: Remove, then Wait.
             vncsappc::Wire<std::vector<vna::FilterSetting>>::write(s, {{u"a", 0, true}, {u"b", 1, false}});
             s.appendBool(false), s.appendBool(true);
         },
         {"DURAD -> View::FilterContentEx(Filters[2] = 2, Remove = false, Wait = true)",
          "DURAD <- View::FilterContentEx()"}},
        {"View_AddFilter",
         false,
         [](CSStream& s) { s.appendString(u"e"), s.appendBool(true), s.appendInt(9); },
         {"DURAD -> View::AddFilter(expression = \"e\", matchCase = true, searchType = <unknown value>)",
          "DURAD <- View::AddFilter()"}},
        {"View_Find",
         false,
         [](CSStream& s) {
             // The same number means different things by position: searchType 0 is PlainText,
             // collectType 1 is Strings, while searchType 1 is Regex.
             s.appendString(u"e"), s.appendBool(false), s.appendInt(0), s.appendInt(1), s.appendBool(true);
         },
         {"DURAD -> View::Find(expression = \"e\", matchCase = false, searchType = PlainText, collectType = "
          "Strings, "
          "suppressPositionChange = true)",
          "DURAD <- View::Find() : 3"},
         [] { recorder().answer("Find", int64_t{3}); }},
        {"View_GetFindMatch",
         false,
         [](CSStream& s) { s.appendUInt(4000000000u); },
         {"DURAD -> View::GetFindMatch(index = 4000000000)", "DURAD <- View::GetFindMatch() : -1"},
         [] { recorder().answer("GetFindMatch", int64_t{-1}); }},
        {"View_GetFindMatchInfo",
         false,
         [](CSStream& s) { s.appendUInt(0); },
         {"DURAD -> View::GetFindMatchInfo(index = 0)", "DURAD <- View::GetFindMatchInfo()"}},
        {"View_AddValue",
         false,
         [](CSStream& s) {
             // The leading true is the presence byte and the record follows it. The value is
             // traced by its address, which changes between runs and is therefore masked.
             s.appendBool(true), vncsappc::Wire<vna::OutputValue>::write(s, vna::OutputValue{});
         },
         {"DURAD -> View::AddValue(value = <address>)", "DURAD <- View::AddValue()"}},
        {"View_GetTime",
         false,
         [](CSStream& s) { s.appendLong(5); },
         {"DURAD -> View::GetTime(Index = 5)", "DURAD <- View::GetTime() : -1"},
         [] { recorder().answer("GetTime", int64_t{-1}); }},
        {"View_GetDoubleValues",
         false,
         [](CSStream& s) { s.appendInt(2); },
         {"DURAD -> View::GetDoubleValues(patternIndex = 2)", "DURAD <- View::GetDoubleValues() : [0]"}},
        {"View_Duplicate", false, nullptr, {"DURAD -> View::Duplicate()", "DURAD <- View::Duplicate()"}},
        // view properties
        {"View_setCurrentLine", false, [](CSStream& s) { s.appendLong(12); }, {"DURAD -> setCurrentLine()"}},
        {"View_getLastSearchTime",
         false,
         nullptr,
         {"DURAD -> View::getLastSearchTime", "DURAD <- View::getLastSearchTime() : 3"},
         [] { recorder().answer("getLastSearchTime", 3.0); }},
        {"View_getLastSearchTime",
         false,
         nullptr,
         {"DURAD -> View::getLastSearchTime", "DURAD <- View::getLastSearchTime() : 0.125"},
         [] { recorder().answer("getLastSearchTime", 0.125); }},
        {"View_getLines",
         false,
         nullptr,
         {"DURAD -> View::getLines", "DURAD <- View::getLines() : 42"},
         [] { recorder().answer("getLines", int64_t{42}); }},
        {"View_getFindMatches",
         false,
         nullptr,
         {"DURAD -> View::getFindMatches", "DURAD <- View::getFindMatches() : 5"},
         [] { recorder().answer("getFindMatches", int64_t{0x100000005}); }},
        {"View_getSelectedLines",
         false,
         nullptr,
         {"DURAD -> View::getSelectedLines", "DURAD <- View::getSelectedLines() : 2"},
         [] { recorder().answer("getSelectedLines", uint32_t{2}); }},
        {"View_getDeleteOnClose",
         false,
         nullptr,
         {"DURAD -> View::getDeleteOnClose", "DURAD <- View::getDeleteOnClose() : true"},
         [] { recorder().answer("getDeleteOnClose", true); }},
        {"View_getPath",
         false,
         nullptr,
         {"DURAD -> View::getPath", "DURAD <- View::getPath() : \"/logs/a.log\""},
         [] { recorder().answer("getPath", std::u16string(u"/logs/a.log")); }},
        {"View_getPatternMatchCounts",
         false,
         nullptr,
         {"DURAD -> View::getPatternMatchCounts", "DURAD <- View::getPatternMatchCounts() : [3]"},
         [] {
             // The reply has three elements, so the line ends in [3] and not in the counts
             // themselves.
             recorder().answer("getPatternMatchCounts", std::vector<uint32_t>{1, 2, 3});
         }},
        {"View_getSnippetView",
         false,
         nullptr,
         {"DURAD -> View::getSnippetView", "DURAD <- View::getSnippetView() : "}},
        {"View_getName",
         false,
         nullptr,
         {"DURAD -> View::getName"},
         [] { recorder().raise("getName", u"gone"); }},
        {"View_setFilter",
         false,
         [](CSStream& s) { s.appendString(u"f"); },
         {"DURAD -> setFilter()", "DURAD <- setFilter() : Exception : No such view -- might be closed"},
         [] { recorder().raise("setFilter", u"No such view -- might be closed"); }},
        // settings
        {"Settings_getBufferSize",
         true,
         nullptr,
         {"DURAD -> Settings::getBufferSize", "DURAD <- Settings::getBufferSize() :  : 4294967295"},
         [] { recorder().answer("getBufferSize", int32_t{-1}); }},
        {"Settings_getBookmarkMarkupColor",
         true,
         nullptr,
         {"DURAD -> Settings::getBookmarkMarkupColor",
          "DURAD <- Settings::getBookmarkMarkupColor() :  : 16711680"},
         [] { recorder().answer("getBookmarkMarkupColor", uint32_t{0xFF0000}); }},
        {"Settings_getTailOpen",
         true,
         nullptr,
         {"DURAD -> Settings::getTailOpen", "DURAD <- Settings::getTailOpen() :  : false"}},
        {"Settings_setLineThreads",
         true,
         [](CSStream& s) { s.appendUInt(0); },
         {"DURAD -> setLineThreads()"}},
        {"Settings_setBufferSize",
         true,
         [](CSStream& s) { s.appendUInt(8); },
         {"DURAD -> setBufferSize()", "DURAD <- setBufferSize() : Exception : refused"},
         [] { recorder().raise("setBufferSize", u"refused"); }},
        {"Settings_AddTimePattern",
         true,
         [](CSStream& s) { s.appendString(u"%H:%M"); },
         {"DURAD -> Settings::AddTimePattern(Pattern = \"/H:/M\")", "DURAD <- Settings::AddTimePattern()"}},
        {"Settings_ResetColors",
         true,
         nullptr,
         {"DURAD -> Settings::ResetColors()", "DURAD <- Settings::ResetColors()"}},
        {"Settings_Push", true, nullptr, {"DURAD -> Settings::Push()", "DURAD <- Settings::Push()"}},
        {"Settings_Pop",
         true,
         nullptr,
         {"DURAD -> Settings::Pop()",
          "DURAD <- Pop() : Exception : No stored settings available for restore!"},
         [] { recorder().raise("Pop", u"No stored settings available for restore!"); }},
    };
    // Must be set before the calls whose lines traced() is to give.
    m_trace = 1;
    for (const TraceCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Reset comes before tell because it drops every prepared answer and exception. Without it
        // the failure told for one case would still be there for a later call of the same member.
        recorder().reset();
        if (c.tell) c.tell();
        // The cast gives both branches a common type, as pointers to the two unrelated fakes have
        // none.
        call(c.name, c.settings ? static_cast<void*>(&m_settings) : &m_view, c.build);
        std::vector<std::string> lines;
        for (const std::string& line : traced()) lines.push_back(maskAddresses(line));
        // Whole lists are compared, so an extra or a missing trace line fails as well as a wrong
        // one.
        EXPECT_EQ(lines, c.lines);
        // The views that results handed out are the test's.
        vncsappc::fakes::deleteLiveObjects({&m_application, &m_test, &m_view, &m_settings});
    }
}

TEST_F(ViewSettingsExportsTest, ResultsToTheByte) {
    // As in the trace table, but bytes is the entire reply, with its leading status byte.
    struct ResultCase {
        const char* name;
        std::function<void(CSStream&)> build;
        std::vector<uint8_t> bytes;
        std::function<void()> tell = nullptr;
    };
    const std::vector<uint8_t> ff8(8, 0xFF);
    // 22 bytes in all: the status, thirteen zeros and eight bytes of 0xFF.
    std::vector<uint8_t> createValue = bytes({1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0});
    createValue.insert(createValue.end(), ff8.begin(), ff8.end());
    // The reply to match index 99 is still a success and a full record, 47 bytes long: 11, then 8,
    // 24 and 4.
    std::vector<uint8_t> beyond = bytes({1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0});
    beyond.insert(beyond.end(), ff8.begin(), ff8.end());
    beyond.insert(beyond.end(), 24, 0);
    beyond.insert(beyond.end(), 4, 0xFF);
    // Each of these replies begins with 1, for success. Integers follow with their low byte first,
    // and getFindMatches keeps only the low 32 bits, so 0x100000005 arrives as 5, 0, 0, 0. Strings
    // are UTF-16 with a closing zero unit: an empty one is two zero bytes, and "5%" is six bytes
    // with its percent sign intact, unlike in the trace. An empty list is a count of four zero
    // bytes.
    const ResultCase cases[] = {
        {"View_CreateValue", nullptr, createValue},
        {"View_GetFindMatchInfo", [](CSStream& s) { s.appendUInt(99); }, beyond},
        {"View_SaveCopyAs", [](CSStream& s) { s.appendString(u"/copy"), s.appendBool(false); },
         bytes({1, 0, 0, 0, 0, 0, 0, 0, 0})},
        {"View_getPath", nullptr, bytes({1, 0, 0})},
        {"View_getPatternMatchCounts", nullptr, bytes({1, 0, 0, 0, 0})},
        {"View_getFindMatches", nullptr, bytes({1, 5, 0, 0, 0}),
         [] { recorder().answer("getFindMatches", int64_t{0x100000005}); }},
        {"View_MultiFind",
         [](CSStream& s) {
             // An empty expression list is accepted, and the answer -1 becomes four bytes of 0xFF.
             s.appendStringArray({}), s.appendBool(false), s.appendInt(0), s.appendInt(0),
                 s.appendBool(false);
         },
         bytes({1, 0xFF, 0xFF, 0xFF, 0xFF}), [] { recorder().answer("MultiFind", int64_t{-1}); }},
        {"View_SplitFile", [](CSStream& s) { s.appendBool(false), s.appendInt(2); }, bytes({1, 0, 0, 0, 0})},
        {"View_GetLineContent", [](CSStream& s) { s.appendLong(0); }, bytes({1, '5', 0, '%', 0, 0, 0}),
         [] { recorder().answer("GetLineContent", std::u16string(u"5%")); }},
        {"View_GetStringCountValues", nullptr, bytes({1, 0, 0, 0, 0})},
    };
    for (const ResultCase& c : cases) {
        SCOPED_TRACE(c.name);
        recorder().reset();
        if (c.tell) c.tell();
        EXPECT_EQ(call(c.name, &m_view, c.build).bytes, c.bytes);
    }

    // A filter list of none: the count and the two flags, six bytes, all read.
    int64_t unread = -1;
    // Reports on destruction how many bytes were left unread. The count goes to a variable
    // outside, because the stream no longer exists when the test looks at it.
    struct Observed : CSStream {
        explicit Observed(int64_t* unread) : m_unread(unread) {}
        ~Observed() override { *m_unread = static_cast<int64_t>(length() - readPosition()); }
        int64_t* m_unread;
    };
    recorder().reset();
    // The test never deletes this stream, as the call takes it over. If nobody destroyed it,
    // unread would keep its -1 and the check for 0 would fail, so that check covers both the
    // freeing and the reading.
    auto* input = new Observed(&unread);
    input->appendInt(0);
    input->appendBool(false);
    input->appendBool(true);
    EXPECT_EQ(input->length(), 6u);
    EXPECT_EQ(parse(raw("View_FilterContentEx", &m_view, input)).bytes, bytes({1}));
    EXPECT_EQ(unread, 0);
    // Shows that the six bytes were also understood: no filters, Remove false, Wait true.
    EXPECT_EQ(calls(), std::vector<std::string>{"View::FilterContentEx([], false, true)"});

    // A colour crosses with all 32 bits; a view reference without its presence byte is null.
    call("Settings_setBookmarkMarkupColor", &m_settings, [](CSStream& s) { s.appendUInt(0xFF123456u); });
    // After the false presence byte the dock mode comes at once, with no handle bytes between
    // them.
    call("View_Move", &m_view,
         [](CSStream& s) { s.appendInt(0), s.appendBool(false), s.appendInt(1), s.appendInt(2); });
    vncsappc::fakes::FakeView target;
    // With the presence byte true, a pointer-sized handle follows it and must reach the fake as
    // the same address.
    call("View_Move", &m_view, [&](CSStream& s) {
        s.appendInt(0), s.appendBool(true), s.appendUIntPtr(reinterpret_cast<uintptr_t>(&target)),
            s.appendInt(1), s.appendInt(2);
    });
    // 0xFF123456 is 4279383126 unsigned; a lost top byte or a signed reading would give another
    // number. The FilterContentEx call is not in this list although the recorder was not reset,
    // since the earlier calls() emptied the log.
    EXPECT_EQ(calls(), (std::vector<std::string>{
                           "Settings::setBookmarkMarkupColor(4279383126)", "View::Move(0, null, 1, 2)",
                           "View::Move(0, " + vncsappc::fakes::describe(&target) + ", 1, 2)"}));
}

// Refusals of the bridge's own, for operations that cannot take a null.
TEST_F(ViewSettingsExportsTest, AnAbsentValueIsRefused) {
    m_trace = 1;
    // The single false byte says that no value follows.
    const Parsed result = call("View_AddValue", &m_view, [](CSStream& s) { s.appendBool(false); });
    // The failure reply names its source with the class, View::AddValue, while the exception line
    // in the trace has only AddValue.
    EXPECT_EQ(result.bytes, failureBytes(u"No value given", u"View::AddValue"));
    // The refusal comes before the view is called, so the fake records nothing.
    EXPECT_TRUE(calls().empty());
    EXPECT_EQ(traced(), (std::vector<std::string>{"DURAD -> View::AddValue(value = 0000000000000000)",
                                                  "DURAD <- AddValue() : Exception : No value given"}));
}

// Every getter of the view's snippet view is a new object; each is released on its own.
TEST_F(ViewSettingsExportsTest, SnippetViewsAreNewObjectsEachTime) {
    // Takes the 8-byte handle that follows the status byte. It is copied with memcpy because it
    // starts at offset 1 and need not be aligned. The reply must be a successful one of at least
    // nine bytes.
    auto handleOf = [](const Parsed& result) {
        uint64_t handle = 0;
        std::memcpy(&handle, result.bytes.data() + 1, 8);
        return reinterpret_cast<vna::View*>(static_cast<uintptr_t>(handle));
    };
    // Both views are held at the same time. Were the first released before the second call, the
    // second could get the same address and the comparison would prove nothing.
    vna::View* first = handleOf(call("View_getSnippetView", &m_view));
    vna::View* second = handleOf(call("View_getSnippetView", &m_view));
    // ASSERT ends the test here, so a null never gets to the release function.
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    EXPECT_NE(first, second);
    EXPECT_NE(first, &m_view);
    // The views are given back through the library's own export and not deleted by the test.
    auto* release = library().symbol<void(vna::View*)>("Release_View");
    release(first);
    release(second);  // LeakSanitizer sees either one left
}
