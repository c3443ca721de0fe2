/*
 * Exercises the CIStreamImpl text stream: text goes in through <<, is formatted by file type, and
 * comes out as a string in memory or as a UTF-8 file when close() runs. The template callback,
 * error list, close reports, delayed streams and list of line files belong to the class, not to
 * one stream, so the fixture resets them around every test. Partial and delayed writes need one
 * more step after close(), and those tests look at the disk both before and after it.
 */
#include "orvik/CIStreamImpl.h"

#include <stdexcept>
#include <string>
#include <vector>

#include "TempTree.h"
#include "orvik/FileSystem.h"
#include "orvik/TextConvert.h"

namespace {

using Type = CIStreamImpl::eFileType;
// A timestamp that a fresh write would not produce, so finding it again after a close proves that
// the file was left alone.
constexpr std::uint64_t kOldTime = 130000000000000000ULL;

// Every test starts and ends with the class-wide lists empty and no callback.
class CIStreamImplTest : public TempTree {
protected:
    void SetUp() override {
        TempTree::SetUp();
        reset();
    }
    // Resets before the base class tears down, because cleanupLineFiles() deletes files that lie
    // inside the temporary tree.
    void TearDown() override {
        reset();
        TempTree::TearDown();
    }
    // The order matters: dropping the delayed streams can itself add close reports ("Changes
    // discarded!"), so the reports are fetched after that step.
    static void reset() {
        CIStreamImpl::registerTemplateCallBack(nullptr);
        CIStreamImpl::setExceptionFlagPointer(nullptr);
        CIStreamImpl::streamDelayedStreams(true);
        std::vector<StreamCloseInfo> drop;
        // Called only to empty the class-wide list; the fetched reports are thrown away. The
        // delayed-stream test counts exactly two reports in each of its passes and relies on this
        // list starting empty.
        CIStreamImpl::getCloseInformation(drop);
        CIStreamImpl::clearErrorList();
        CIStreamImpl::cleanupLineFiles();
    }
    static std::vector<std::u16string> errors() {
        std::vector<std::u16string> out;
        // The bound has to hold, since getErrorAt() returns null at the count itself and a string
        // cannot be built from a null pointer.
        for (unsigned i = 0; i < CIStreamImpl::getErrorCount(); ++i)
            out.emplace_back(CIStreamImpl::getErrorAt(i));
        return out;
    }
    // Generates a file from the given text in one stream.
    void generate(const std::string& rel, const std::u16string& text, Type type = Type::ePlainText) {
        // A failed ASSERT in here leaves only this helper, so the calling test goes on and its own
        // checks on the file follow.
        CIStreamImpl s;
        ASSERT_TRUE(s.open(wat(rel).c_str(), type, true));
        s << text.c_str();
        // An unchanged file is not rewritten (close says false), so the report tells a failed write.
        StreamCloseInfo info;
        s.close(false, &info);
        ASSERT_EQ(Orvik::toUtf8(info.message), "") << rel;
        // Accepts a changed file that was written and an unchanged one that was skipped; a change
        // that did not reach the disk fails.
        ASSERT_TRUE(info.written || !info.changed) << rel;
        ASSERT_TRUE(FileSystem::existsFile(wat(rel))) << rel;
    }
};

// One formatter run: the settings, the input and the exact expected output, line ends included.
// The indent size is 2 for all cases.
struct FormatCase {
    const char* name;
    Type type;
    bool forceNewLine;
    bool removeComments;
    // Null in both texts marks the case whose strings are too long for the table and are built in
    // the test.
    const char16_t* in;
    const char16_t* out;
};

// Neighbouring cases differ in one point to pin down a rule. With eCpp an access label and a
// #define stay at the left edge, while eCSharp indents both like statements. A line after an open
// "=" gets one step (2 blanks), a line inside an open parenthesis gets two (4 blanks). Runs of
// blanks shrink to one, except within quotes and line comments. Template text keeps its content,
// and only the %endif is moved to the column of its %if.
const FormatCase kFormatCases[] = {
    {"block", Type::eCpp, false, false, u"if (a) {\r\nb;\r\n}\r\n", u"if (a) {\r\n  b;\r\n}\r\n"},
    {"reindent", Type::eCpp, false, false, u"if (a) {\r\n      b;\r\n   }\r\n", u"if (a) {\r\n  b;\r\n}\r\n"},
    {"case", Type::eCpp, false, false, u"switch (x) {\r\ncase 1:\r\nf();\r\n}\r\n",
     u"switch (x) {\r\ncase 1:\r\n  f();\r\n}\r\n"},
    {"access_cpp", Type::eCpp, false, false, u"class A {\r\npublic:\r\nint x;\r\n};\r\n",
     u"class A {\r\npublic:\r\n  int x;\r\n};\r\n"},
    {"access_cs", Type::eCSharp, false, false, u"class A {\r\npublic:\r\nint x;\r\n};\r\n",
     u"class A {\r\n  public:\r\n  int x;\r\n};\r\n"},
    {"define_cpp", Type::eCpp, false, false, u"if (a) {\r\n#define X 1\r\nb;\r\n}\r\n",
     u"if (a) {\r\n#define X 1\r\n  b;\r\n}\r\n"},
    {"define_cs", Type::eCSharp, false, false, u"if (a) {\r\n#define X 1\r\n}\r\n",
     u"if (a) {\r\n  #define X 1\r\n}\r\n"},
    {"define_java", Type::eJava, false, false, u"if (a) {\r\n#define X 1\r\n}\r\n",
     u"if (a) {\r\n  #define X 1\r\n}\r\n"},
    {"continued", Type::eCpp, false, false, u"x =\r\ny;\r\n", u"x =\r\n  y;\r\n"},
    {"in_parentheses", Type::eCpp, false, false, u"f(a,\r\nb);\r\n", u"f(a,\r\n    b);\r\n"},
    {"force_new_line", Type::eCpp, true, false, u"x {y", u"x \r\n{\r\n  y"},
    {"force_new_line_brace_at_end", Type::eCpp, true, false, u"if (a) {\r\n\r\nb;\r\n}",
     u"if (a) \r\n{\r\n  b;\r\n}"},
    {"remove_comments", Type::eCpp, false, true, u"x /* c */ y", u"x y"},
    {"nested_comment", Type::eCpp, false, true, u"x /* a /* b */ c */ y", u"x y"},
    {"line_comment_kept", Type::eCpp, false, false, u"x;  // a  b\r\ny;", u"x; // a  b\r\ny;"},
    {"line_comment_removed", Type::eCpp, false, true, u"x; // a\r\ny;", u"x; \r\ny;"},
    {"double_blanks", Type::eCpp, false, false, u"a  b \"c  d\" 'e  f'", u"a b \"c  d\" 'e  f'"},
    {"escaped_quote", Type::eCpp, false, false, u"s = \"a\\\"  b\";  t;", u"s = \"a\\\"  b\"; t;"},
    {"apostrophe_ends_at_line", Type::eCpp, false, false, u"it's {\r\nx;\r\n}", u"it's {\r\n  x;\r\n}"},
    {"template_keywords", Type::eTemplate, false, false, u"%if a\r\n  %if b\r\nx  y\r\n%endif\r\n%endif\r\n",
     u"%if a\r\n  %if b\r\nx  y\r\n  %endif\r\n%endif\r\n"},
    {"plain_text", Type::ePlainText, false, false, u"  if (a) {\r\n b;  c", u"  if (a) {\r\n b;  c"},
    {"long_keyword_start_word", Type::eCpp, false, false, nullptr, nullptr},
};

TEST_F(CIStreamImplTest, FormatsByTypeAndSettings) {
    for (const FormatCase& c : kFormatCases) {
        SCOPED_TRACE(c.name);
        std::u16string in = c.in ? c.in : u"";
        std::u16string want = c.out ? c.out : u"";
        if (!c.in) {
            // A word longer than any buffer that starts like a keyword is written as it stands.
            in = u"{\r\ni" + std::u16string(2999, u'x') + u";\r\n}";
            // The brace adds one step of 2 blanks; the 3,000-character word itself must come
            // through complete.
            want = u"{\r\n  i" + std::u16string(2999, u'x') + u";\r\n}";
        }
        // Built from a type alone, the stream has no file behind it and the result is read back
        // with getString().
        CIStreamImpl s(c.type);
        s.setIndentSize(2);
        s.setForceNewLine(c.forceNewLine);
        s.setRemoveComments(c.removeComments);
        s << in.c_str();
        // Both sides are turned into UTF-8 so that a failure prints readable text.
        EXPECT_EQ(Orvik::toUtf8(s.getString()), Orvik::toUtf8(want));
    }
}

// Type 0 in open() leaves the choice to the file name. "a.H" shows that letter case does not
// matter, and "noext" that a name without extension counts as plain text.
TEST_F(CIStreamImplTest, TypeFollowsExtension) {
    const std::pair<const char*, int> cases[] = {
        {"a.H", Type::eCpp},     {"b.cpp", Type::eCpp},       {"c.cs", Type::eCSharp},
        {"d.java", Type::eJava}, {"e.txt", Type::ePlainText}, {"noext", Type::ePlainText},
    };
    for (const auto& [name, type] : cases) {
        CIStreamImpl s;
        ASSERT_TRUE(s.open(wat(name).c_str(), static_cast<Type>(0), true));
        EXPECT_EQ(s.getFileType(), type) << name;
        // True discards the content, so the loop leaves no output behind.
        s.close(true, nullptr);
    }
}

TEST_F(CIStreamImplTest, TargetFileIsUtf8AndRewrittenOnlyWhenChanged) {
    // 5,000 characters; the first staging flush ends between the halves of a pair.
    std::u16string text(4095, u'b');
    Orvik::appendCodePoint(text, 0x1F600);
    for (int i = 0; i < 904; ++i) text += (i % 3 == 0) ? u"\u00fc" : (i % 3 == 1) ? u"\u20ac" : u"a";
    std::u16string tail;
    Orvik::appendCodePoint(tail, 0x10348);
    // The loop ends with i = 903, which is divisible by 3, so the last character is a one-unit
    // u-umlaut. Replacing one unit therefore swaps a whole character, and the count stays at
    // 5,000.
    text.replace(text.size() - 1, 1, tail);
    const std::string expected = Orvik::toUtf8(text);
    std::size_t characters = 0;
    // Counts the bytes that are not UTF-8 continuation bytes (10xxxxxx), which gives one per
    // character.
    for (unsigned char b : expected) characters += (b & 0xC0) != 0x80;
    ASSERT_EQ(characters, 5000u);
    // The loop made 302 u-umlauts, 301 euro signs and 301 letters; one umlaut gave way to the
    // 4-byte character at the end. That makes 5,909 bytes.
    ASSERT_EQ(expected.size(), 4095u + 4 + 301 * 2 + 301 * 3 + 301 + 4);

    generate("gen.txt", text);
    EXPECT_EQ(read("gen.txt"), expected);
    // The pair must come out as one 4-byte sequence, not as two 3-byte halves.
    EXPECT_NE(read("gen.txt").find("\xF0\x9F\x98\x80"), std::string::npos);

    FileSystem::setTimestamp(wat("gen.txt"), kOldTime);
    StreamCloseInfo info;
    {
        CIStreamImpl s;
        ASSERT_TRUE(s.open(wat("gen.txt").c_str(), Type::ePlainText, true));
        s << text.c_str();
        EXPECT_FALSE(s.close(false, &info));  // nothing changed
    }
    EXPECT_FALSE(info.written);
    EXPECT_EQ(FileSystem::getFileTime(wat("gen.txt")), kOldTime);

    // Cleared so that the file name checked below can only come from the discarding close.
    info = {};
    {
        CIStreamImpl s;
        ASSERT_TRUE(s.open(wat("gen.txt").c_str(), Type::ePlainText, true));
        s << u"other";
        s.close(true, &info);
    }
    EXPECT_FALSE(info.written);
    EXPECT_EQ(info.fileName, wat("gen.txt"));
    EXPECT_EQ(read("gen.txt"), expected);
}

// Text formatted before a file is known must be carried over when openFile() is called, and
// close() then writes it.
TEST_F(CIStreamImplTest, MemoryTextReachesTheFileOpenedLater) {
    CIStreamImpl s(Type::eCpp);
    s << u"if (a) {\r\nb;\r\n}\r\n";
    ASSERT_TRUE(s.openFile(wat("late.cpp").c_str()));
    ASSERT_TRUE(s.close());
    EXPECT_EQ(read("late.cpp"), "if (a) {\r\n  b;\r\n}\r\n");
}

TEST_F(CIStreamImplTest, UnwritableTargetIsReportedAsFailure) {
    mkdirs("dir");
    CIStreamImpl s;
    // A directory already has this name, yet open() succeeds; the failure shows up only in
    // close(), both in the report and in the error list.
    ASSERT_TRUE(s.open(wat("dir").c_str(), Type::ePlainText, true));
    s << u"x";
    StreamCloseInfo info;
    EXPECT_FALSE(s.close(false, &info));
    EXPECT_EQ(info.message, u"File create failed!");
    EXPECT_EQ(errors().size(), 1u);
}

TEST_F(CIStreamImplTest, MemoryStringHidesRecordMarkers) {
    CIStreamImpl s(Type::ePlainText);
    s << u"a\uFFFCb\uFFFDc\uFFFEd\uFFFFe";
    EXPECT_EQ(s.getString(), std::u16string(u"a\uFFFCbcde"));
    EXPECT_EQ(std::u16string(s.getBuffer()).size(), 9u);
    // An index equal to the count gives null instead of reading past the end.
    EXPECT_EQ(CIStreamImpl::getErrorAt(CIStreamImpl::getErrorCount()), nullptr);

    CIStreamImpl r(Type::ePlainText);
    r << u"a\uFFFEb\r\n";
    r.removeLineInfo();
    EXPECT_EQ(std::u16string(r.getBuffer()), u"ab\r\n");
}

// Callback for the fragment tests: "name" is not handled, "who" writes a word, "boom" throws and
// "deep" writes itself again.
void fragments(CIStreamImpl* s, CISrcInfo& info, const char16_t* fragment, bool& handled, void*&) {
    // A null fragment is treated like an empty one and matches no branch, which leaves handled as
    // the caller set it.
    const std::u16string f = fragment ? fragment : u"";
    if (f == u"who") {
        *s << u"world";
        info.sourceId = 5;
        handled = true;
    } else if (f == u"boom") {
        throw std::runtime_error("callback failed");
    } else if (f == u"deep") {
        *s << u"<%deep%>";
        // Reached only after the nested write above has returned, so the innermost level finishes
        // first.
        handled = true;
    }
}

TEST_F(CIStreamImplTest, TemplateFragments) {
    // Without a callback everything stays as written.
    {
        CIStreamImpl s(Type::ePlainText);
        s << u"100%% %name%";
        EXPECT_EQ(s.getString(), std::u16string(u"100%% %name%"));
    }
    // The callback belongs to the class and stays in force for the rest of this test; TearDown
    // removes it.
    CIStreamImpl::registerTemplateCallBack(fragments);
    {
        CIStreamImpl s(Type::ePlainText);
        s << u"100%% %name% hello %who%!";
        // In memory the doubled percent stays for the file; the handled fragment ends a record.
        EXPECT_EQ(s.getString(), std::u16string(u"100%% %name hello world!"));
    }
    generate("t.txt", u"100%% %name% (%who%)");
    // On the way to the file "%%" becomes a single "%", unlike in the memory string above.
    EXPECT_EQ(read("t.txt"), "100% %name (world)");

    bool flag = false;
    // The class keeps this address, so the flag is declared outside the blocks whose streams may
    // set it.
    CIStreamImpl::setExceptionFlagPointer(&flag);
    {
        CIStreamImpl s(Type::ePlainText);
        EXPECT_THROW(s << u"a %boom% b", std::runtime_error);
        EXPECT_TRUE(flag);
        // The nesting level was undone: fragments still work afterwards.
        s.clear();
        s << u"%who%";
        EXPECT_EQ(s.getString(), std::u16string(u"world"));
    }
    {
        // Endless nesting ends in literal text and an error, not in a crash.
        CIStreamImpl s(Type::ePlainText);
        s << u"%deep%";
        const std::u16string out = s.getString();
        EXPECT_NE(out.find(u"%deep%"), std::u16string::npos);
        // One error for the whole test, so the callback that threw above added none to the list.
        EXPECT_EQ(errors().size(), 1u);
    }
}

TEST_F(CIStreamImplTest, ProtectedRegionSurvivesRegeneration) {
    // Generates the same file each time; what differs between the calls is the old file on disk,
    // from which the protected region is taken.
    auto gen = [&] {
        CIStreamImpl s;
        ASSERT_TRUE(s.open(wat("g.cpp").c_str(), static_cast<Type>(0), true));
        CISrcInfo enter{7, 0, 3, CISrcInfo::kEnter};
        CISrcInfo leave{7, 0, 9, CISrcInfo::kLeave};
        s << enter << u"void f() {\r\n";
        s.addProtectedRegion(u"USER");
        s << u"}\r\n" << leave;
        s.close();
    };
    gen();
    EXPECT_EQ(read("g.cpp"), "void f() {\r\n// USER\r\n// USER\r\n}\r\n");
    EXPECT_EQ(read("g.cpp.cgl"), "[>7:0,0,3]\n[<-:0,4,9]\n");

    write("g.cpp", "void f() {\r\n// USER\r\n  mine();  // keep  me\r\n// USER\r\n}\r\n// USER again\r\n");
    gen();
    // The user's line comes back with its double blanks untouched, though it lies in formatted C++
    // text. The later "// USER again" line is outside the region and disappears. One more line in
    // the file moves the leave entry from 4 to 5.
    EXPECT_EQ(read("g.cpp"), "void f() {\r\n// USER\r\n  mine();  // keep  me\r\n// USER\r\n}\r\n");
    EXPECT_EQ(read("g.cpp.cgl"), "[>7:0,0,3]\n[<-:0,5,9]\n");

    // An opening line without its closing one gets fresh markers, not the rest of the old file.
    write("g.cpp", "void f() {\r\n// USER\r\nlost();\r\n}\r\n");
    gen();
    EXPECT_EQ(read("g.cpp"), "void f() {\r\n// USER\r\n// USER\r\n}\r\n");

    // Three runs on the same target leave one entry for its line file.
    EXPECT_EQ(CIStreamImpl::getLineFiles().count(wat("g.cpp.cgl")), 1u);
    CIStreamImpl::cleanupLineFiles();
    EXPECT_FALSE(exists("g.cpp.cgl"));
    EXPECT_TRUE(CIStreamImpl::getLineFiles().empty());
}

TEST_F(CIStreamImplTest, PartialApplyBetweenMarkers) {
    // One target file before and after the text "new" is applied between its two marker lines,
    // with the number of errors expected.
    struct Case {
        const char* name;
        std::string before;
        std::string after;  // empty: unchanged
        std::size_t errorCount;
    };
    const std::string bom = "\xEF\xBB\xBF";
    // The inserted line takes the line ending of the file, CRLF or LF, and a byte order mark stays
    // in front. With one marker only, or with bytes that are not valid UTF-8, the file must stay
    // byte for byte as it was.
    const Case cases[] = {
        {"crlf", "// BEGIN X\r\nold\r\n// END X\r\ntail\r\n", "// BEGIN X\r\nnew\r\n// END X\r\ntail\r\n", 0},
        {"lf", "// BEGIN X\nold\nmore\n// END X\n", "// BEGIN X\nnew\n// END X\n", 0},
        {"bom_kept", bom + "// BEGIN X \xC3\xA4\xC3\xB6\xC3\xBC\n\n// END X\n",
         bom + "// BEGIN X \xC3\xA4\xC3\xB6\xC3\xBC\nnew\n// END X\n", 0},
        {"marker_once", "// BEGIN X\r\nold\r\n", "", 2},
        {"not_utf8", "// BEGIN X\r\n\xE9t\xE9\r\n// END X\r\n", "", 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        reset();
        write("t.cpp", c.before);
        CIStreamImpl s;
        // The second argument selects partial mode and is the text searched for in the marker
        // lines.
        ASSERT_TRUE(s.openFile(wat("t.cpp").c_str(), u"X"));
        s << u"new";
        // In partial mode close() returns false even when all is well, because the change is only
        // queued.
        EXPECT_FALSE(s.close());
        EXPECT_EQ(read("t.cpp"), c.before);  // nothing before the delayed streams are written
        // False writes the queued streams; true, as used in reset(), drops them.
        CIStreamImpl::streamDelayedStreams(false);
        EXPECT_EQ(read("t.cpp"), c.after.empty() ? c.before : c.after);
        EXPECT_EQ(errors().size(), c.errorCount);
    }

    reset();
    CIStreamImpl s;
    // Opening works even though the file is missing; the problem is reported through the error
    // list, and the file is not created.
    ASSERT_TRUE(s.openFile(wat("missing.cpp").c_str(), u"X"));
    s << u"new";
    s.close();
    CIStreamImpl::streamDelayedStreams(false);
    ASSERT_EQ(errors().size(), 3u);
    EXPECT_EQ(errors()[0],
              u"File open failed during partial code apply: File:\"" + wat("missing.cpp") + u"\"");
    EXPECT_EQ(errors()[1],
              u"Partial code apply failed (insert location missing). File:\"" + wat("missing.cpp") + u"\"");
    EXPECT_EQ(errors()[2], u"Insert location mark up string:\"X\"");
    EXPECT_FALSE(exists("missing.cpp"));
}

TEST_F(CIStreamImplTest, DelayedStreamsWaitForTheCaller) {
    for (bool discard : {false, true}) {
        SCOPED_TRACE(discard);
        reset();
        write("a.cpp", "old a");
        write("b.cpp", "old b");
        CIStreamImpl::setDelayedStreaming(true, false);
        // Closed in reverse order of name, so the sorted reports checked below cannot be a
        // coincidence.
        for (const char* name : {"b.cpp", "a.cpp"}) {
            CIStreamImpl s;
            ASSERT_TRUE(s.open(wat(name).c_str(), static_cast<Type>(0), true));
            s << u"int x;";
            // Here close() returns true although the disk is unchanged; the stream has handed its
            // text over and is empty.
            EXPECT_TRUE(s.close());
            EXPECT_TRUE(s.isEmpty());
        }
        EXPECT_EQ(read("a.cpp"), "old a");
        // Switching the mode off settles the queue at once, by writing or by discarding.
        CIStreamImpl::setDelayedStreaming(false, discard);
        EXPECT_EQ(read("a.cpp"), discard ? "old a" : "int x;");
        EXPECT_EQ(read("b.cpp"), discard ? "old b" : "int x;");
        std::vector<StreamCloseInfo> infos;
        CIStreamImpl::getCloseInformation(infos);
        ASSERT_EQ(infos.size(), 2u);
        EXPECT_EQ(infos[0].fileName, wat("a.cpp"));  // in the order of the names
        EXPECT_EQ(infos[1].message, discard ? u"Changes discarded!" : u"");
    }
}

TEST_F(CIStreamImplTest, FileContentIsStreamedWithoutItsMark) {
    // A \x escape runs on as long as hex digits follow; "z" and "r" are none, so the bytes end
    // where intended.
    write("in.txt", "\xEF\xBB\xBFz\xC3\xBCrich");
    CIStreamImpl s(Type::ePlainText);
    s.streamFileContent(wat("in.txt").c_str());
    // A missing file adds nothing to the stream and does not disturb the text already there.
    s.streamFileContent(wat("none.txt").c_str());
    EXPECT_EQ(s.getString(), std::u16string(u"z\u00fcrich"));
}

}  // namespace
