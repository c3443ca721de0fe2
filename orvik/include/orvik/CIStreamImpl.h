#pragma once

#include <cstdint>
#include <deque>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "orvik/CISrcInfo.h"
#include "orvik/OrvikApi.h"
#include "orvik/StreamCloseInfo.h"

class BufferedOutputFile;
class CIStreamImpl;

// One keyword of a formatting table: levels added to the indentation of the line the word stands
// in, at the start of the next line, and to the running level after the word.
struct tCodeKeyWord {
    std::int16_t thisLineShift;
    std::int16_t nextLineShift;
    std::int16_t blockShift;
    const char16_t* word;
};

// Expands a template fragment "%...%". Sets handled when it wrote something for the fragment; a
// context it sets gets a second call with a null fragment. Setting info.sourceId records where
// the fragment's text ends.
using TemplateCallBack = void (*)(CIStreamImpl* stream, CISrcInfo& info, const char16_t* fragment,
                                  bool& handled, void*& context);

// Writes generated source code or plain text into a growing memory buffer or into a target file,
// formatting it on the way: indentation by braces, parentheses and keywords, doubled blanks and
// (on request) comments removed, template fragments expanded through a callback. A target file is
// written as UTF-8 and only when its content changed; it may keep hand-written protected regions,
// be inserted between two marker lines of an existing file, or be held back until
// streamDelayedStreams. Failures show in the bool results and the class-wide error list.
//
// Not thread-safe: a stream is used by one thread at a time, and the class-wide lists, the callback
// and the held-back streams are shared without a lock, so streams that use them run on one thread.
class ORVIK_API CIStreamImpl {
public:
    enum eFileType : int {
        eCpp = 1,
        eTemplate = 3,  // keywords begin with "%"
        eCSharp = 4,
        ePlainText = 5,  // no tokenising: every character is copied
        eJava = 6,
    };

    CIStreamImpl();                         // memory stream, type 0: no word or key characters
    explicit CIStreamImpl(eFileType type);  // memory stream of that type
    // Copies would share a target file with their source and write it twice.
    CIStreamImpl(const CIStreamImpl&) = delete;
    CIStreamImpl& operator=(const CIStreamImpl&) = delete;
    virtual ~CIStreamImpl();

    // Resets every setting and all state to the defaults and sets the type and its tables.
    bool open(eFileType type);
    // Attaches a target file (type 0: from the extension) and its ".cgl" line-information file.
    bool open(const char16_t* file, eFileType type, bool formatting);
    // Attaches a target file typed by its extension. With a non-empty insert location the text
    // collects in memory and is inserted between the two lines holding that marker on close.
    // Text already in memory is written into the file.
    bool openFile(const char16_t* file, const char16_t* insertLocation = nullptr);
    // Writes the target file (only when changed; never with discard) and reports into info.
    // False when the file could not be written, and always for an insert location, whose text
    // is applied by streamDelayedStreams. A memory stream is emptied.
    bool close(bool discard = false, StreamCloseInfo* info = nullptr);

    // Settings.
    void enableFormatting(bool on) { m_s.formatting = on; }
    void setMakeUnicode(bool on) { m_s.makeUnicode = on; }
    void enableFragmentChecking(bool on) { m_s.fragmentChecking = on; }
    void setForceNewLine(bool on) { m_s.forceNewLine = on; }
    void setRemoveDoubleBlanks(bool on) { m_s.removeDoubleBlanks = on; }
    void setRemoveComments(bool on) { m_s.removeComments = on; }
    void setUseTabs(bool on) { m_s.useTabs = on; }
    void setIndentSize(std::int16_t blanks) { m_s.indentSize = blanks; }
    void enableLineInfo(bool on) { m_s.lineInfo = on; }
    bool supportsLineInfo() const { return m_s.lineInfo; }
    void setUserData(void* data) { m_s.userData = data; }
    void* getUserData() const { return m_s.userData; }
    int getFileType() const { return m_s.type; }

    // Writes text through the tokeniser without template fragments.
    void dumpString(const char16_t* text);
    // Appends c unformatted until the current line holds column characters.
    void fillLine(char16_t c, int column);

    // The memory text with its marker characters, or "" when nothing was written.
    const char16_t* getBuffer() const;
    // A copy of the memory text without the record markers U+FFFD..U+FFFF, valid until the next
    // call.
    const char16_t* getString();
    bool isEmpty() const;
    void clear();         // empties the memory text and the source-information records
    void resetBuffers();  // frees the staging, memory and copy buffers
    // Takes over everything of from (settings, state, buffers, open files, names); from's records
    // go after this stream's. from is left an empty memory stream of type 0.
    void moveContent(CIStreamImpl& from);
    const char16_t* getTargetFileName() const { return m_s.targetName.c_str(); }

    // Protected region: the lines of the existing target file from the first to the second line
    // that holds name are kept here when the file is written again.
    void addProtectedRegion(const char16_t* name);
    // Removes the record markers and every carriage return not followed by a line feed.
    void removeLineInfo();
    void setInsertLocation(const char16_t* marker);
    // Writes the file's text (after its byte-order mark, as UTF-8) like operator<<.
    void streamFileContent(const char16_t* file);

    bool isWordSign(char16_t c) const;
    bool isKeySign(char16_t c) const;
    const tCodeKeyWord* evaluateWord(std::u16string_view word) const;

    // Class-wide.
    static void setDefaultIndentSize(int blanks);
    static void setTabAsDefaultIndent(bool on);
    // Switching it off writes every held-back stream and partial apply (streamDelayedStreams).
    static void setDelayedStreaming(bool on, bool discard);
    static void streamDelayedStreams(bool discard);
    // Replaces out with the close records collected so far and empties the list.
    static void getCloseInformation(std::vector<StreamCloseInfo>& out);
    static unsigned int getErrorCount();
    static const char16_t* getErrorAt(unsigned int index);  // null beyond the end
    static void clearErrorList();
    static std::set<std::u16string> getLineFiles();
    static void cleanupLineFiles();  // deletes every ".cgl" file created so far
    static TemplateCallBack registerTemplateCallBack(TemplateCallBack callback);  // gives the one before
    // Set to true when a template callback threw; the exception goes on to the writer's caller.
    static void setExceptionFlagPointer(bool* flag);
    static bool isCppWordSign(char16_t c);
    static bool staticInit();

    friend ORVIK_API CIStreamImpl& operator<<(CIStreamImpl& s, const char16_t* text);
    friend ORVIK_API CIStreamImpl& operator<<(CIStreamImpl& s, char16_t c);
    friend ORVIK_API CIStreamImpl& operator<<(CIStreamImpl& s, int value);
    friend ORVIK_API CIStreamImpl& operator<<(CIStreamImpl& s, unsigned int value);
    friend ORVIK_API CIStreamImpl& operator<<(CIStreamImpl& s, CISrcInfo& info);
    friend ORVIK_API CIStreamImpl& operator<<(CIStreamImpl& s, CIStreamImpl& other);

    // Defined and used inside the library only.
    struct Tables;
    struct PartialFileApply;

private:
    // Tokeniser and indentation state of the formatter.
    struct FormatState {
        bool atLineStart = true;
        bool lastBlank = false;
        bool inString = false;
        bool newLinePending = false;
        bool inChar = false;
        bool keywordLine = false;
        bool inLineComment = false;
        bool inPreprocessor = false;
        std::int16_t commentDepth = 0;
        std::int16_t thisLineShift = 0;
        std::int16_t indentLevel = 0;
        std::int16_t parenDepth = 0;
        std::int16_t contIndent = 0;
        std::int16_t nextLineShift = 0;
        std::int16_t savedContIndent = 0;  // kept aside while inside a comment
        std::uint32_t charsInLine = 0;
    };

    // Everything moveContent hands over.
    struct State {
        State();
        State(State&&) noexcept;
        State& operator=(State&&) noexcept;
        ~State();

        bool formatting = true;
        bool makeUnicode = false;
        bool fragmentChecking = true;
        bool forceNewLine = false;
        bool removeDoubleBlanks = true;
        bool codeAware = true;
        bool removeComments = false;
        bool useTabs = false;
        std::int16_t indentSize = 2;
        bool lineInfo = true;
        void* userData = nullptr;

        int type = 0;
        const Tables* tables = nullptr;
        FormatState fmt;

        std::uint32_t outColumn = 0;
        std::uint32_t outLine = 0;
        std::int32_t lastSourceId = -2;
        bool hasWritten = false;
        bool writeBom = false;  // the target began with a UTF-8 mark that must be kept
        bool memoryFailed = false;

        std::u16string memory;
        std::unique_ptr<BufferedOutputFile> target;
        std::unique_ptr<BufferedOutputFile> lineFile;
        std::u16string staging;
        std::u16string targetName;
        std::u16string lineFileName;
        std::u16string insertLocation;
        std::vector<std::u16string> regionNames;
        std::size_t nextRegion = 0;
        std::deque<CISrcInfo> records;
    };

    void setType(int type);
    void resetToDefaults();
    bool attachTarget(const char16_t* file);

    // Output.
    void append(char16_t c);
    void append(std::u16string_view run);
    bool growMemory(std::size_t more);
    void flushStaging(bool final);
    void writeProtectedRegion(std::string& pending);
    void writeRecordLine(char16_t marker);

    // Formatter.
    void writeText(std::u16string_view text, bool fragments);
    void writeFragments(std::u16string_view text);
    void tokenise(std::u16string_view text);
    std::size_t continueConstruct(std::u16string_view text, std::size_t i);
    std::size_t keyCharacter(std::u16string_view text, std::size_t i);
    std::size_t contentToken(std::u16string_view text, std::size_t i);
    void dumpFormatted(char16_t c);
    void updateLineState(char16_t c);
    void endLineStart();
    void indent(int levels);
    void makeNewLine();

    bool applyPartially();
    static PartialFileApply* getTargetLocation(const std::u16string& file);
    static void addError(std::u16string text);

    State m_s;
    std::u16string m_copy;  // getString's result
};

ORVIK_API CIStreamImpl& operator<<(CIStreamImpl& s, const char16_t* text);
ORVIK_API CIStreamImpl& operator<<(CIStreamImpl& s, char16_t c);
ORVIK_API CIStreamImpl& operator<<(CIStreamImpl& s, int value);
ORVIK_API CIStreamImpl& operator<<(CIStreamImpl& s, unsigned int value);
ORVIK_API CIStreamImpl& operator<<(CIStreamImpl& s, CISrcInfo& info);
ORVIK_API CIStreamImpl& operator<<(CIStreamImpl& s, CIStreamImpl& other);
