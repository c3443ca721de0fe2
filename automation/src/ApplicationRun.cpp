// Gives macros their run-time services: output and log messages, waiting, starting macros and
// processes, pattern matching, the clipboard, clock strings and the return value. Much of it
// passes to m_host after null text has become empty text, while the switches in MacroFlags are
// shared with other code. IsMatch and ExtractValue work through ValuePattern, a wrapper that owns
// the PCRE2 objects. The code unit width has to be defined before pcre2.h is included, because it
// maps the generic PCRE2 names to the 16-bit functions that fit UTF-16 text.
#define PCRE2_CODE_UNIT_WIDTH 16
#include <pcre2.h>
#include <spawn.h>
#include <sys/wait.h>

#include <chrono>
#include <cstdio>
#include <ctime>
#include <memory>
#include <thread>

#include "automation/ApplicationImpl.h"
#include "automation/AutomationException.h"
#include "automation/MacroFlags.h"
#include "engine/internal/SplitString.h"
#include "orvik/ClipboardHelper.h"
#include "orvik/DebugMessenger.h"
#include "orvik/FilePathString.h"
#include "orvik/TextConvert.h"

// Handed to posix_spawn so that a started process inherits this program's environment.
extern char** environ;

namespace vna {

namespace {

std::u16string Text(const char16_t* text) { return text ? std::u16string(text) : std::u16string(); }

// Widens byte by byte; the cast through unsigned char keeps a byte above 127 from being
// sign-extended.
std::u16string Ascii(const char* text) {
    std::u16string out;
    for (; *text; ++text) out.push_back(char16_t(static_cast<unsigned char>(*text)));
    return out;
}

// Limits that turn a runaway pattern into an error instead of a hang.
constexpr uint32_t kMatchLimit = 10'000'000;
// PCRE2 counts this limit in KiB, so the product is 64 MiB.
constexpr uint32_t kHeapLimitKiB = 64 * 1024;

// Takes compile errors, which are positive, as well as match errors, which are negative. If PCRE2
// has no text for the code, the message stays empty.
[[noreturn]] void RaiseRegexError(int code) {
    PCRE2_UCHAR16 buffer[256];
    int length = pcre2_get_error_message(code, buffer, 256);
    std::u16string message;
    if (length > 0) message.assign(reinterpret_cast<const char16_t*>(buffer), size_t(length));
    RaiseAutomationError(message, kSourceRegex);
}

// One compiled pattern over one value: ECMAScript options without MULTILINE, so ^ and $ hold at
// the value's ends.
class ValuePattern {
public:
    // Compiles the pattern and raises if it is invalid. The destructor does not run in that case,
    // but nothing leaks: the match objects are created after the check, and the compile context is
    // held by a unique_ptr.
    explicit ValuePattern(const std::u16string& pattern) {
        // PCRE2_MATCH_INVALID_UTF matters for the values: an unpaired surrogate in one is then
        // simply not matched, instead of failing the whole call.
        uint32_t options = PCRE2_ALT_BSUX | PCRE2_ALLOW_EMPTY_CLASS | PCRE2_MATCH_UNSET_BACKREF | PCRE2_UTF |
                           PCRE2_MATCH_INVALID_UTF;
        std::unique_ptr<pcre2_compile_context, decltype(&pcre2_compile_context_free)> context(
            pcre2_compile_context_create(nullptr), &pcre2_compile_context_free);
        pcre2_set_compile_extra_options(context.get(), PCRE2_EXTRA_ALT_BSUX);
        int error = 0;
        PCRE2_SIZE offset = 0;
        m_code = pcre2_compile(reinterpret_cast<PCRE2_SPTR>(pattern.data()), pattern.size(), options, &error,
                               &offset, context.get());
        if (!m_code) RaiseRegexError(error);
        // Sized from the pattern's groups, so the offset vector has room and a successful match
        // does not return 0.
        m_match = pcre2_match_data_create_from_pattern(m_code, nullptr);
        m_context = pcre2_match_context_create(nullptr);
        pcre2_set_match_limit(m_context, kMatchLimit);
        pcre2_set_heap_limit(m_context, kHeapLimitKiB);
    }
    ~ValuePattern() {
        pcre2_match_context_free(m_context);
        pcre2_match_data_free(m_match);
        pcre2_code_free(m_code);
    }
    ValuePattern(const ValuePattern&) = delete;
    ValuePattern& operator=(const ValuePattern&) = delete;

    // False when nothing matches; start and end of the match otherwise. A limit hit raises.
    bool Find(std::u16string_view text, size_t& start, size_t& end) {
        int rc = pcre2_match(m_code, reinterpret_cast<PCRE2_SPTR>(text.data()), text.size(), 0, 0, m_match,
                             m_context);
        if (rc == PCRE2_ERROR_NOMATCH) return false;
        // A negative code other than "no match" is a real failure, such as an exceeded limit, and
        // must not pass for a missing match.
        if (rc < 0) RaiseRegexError(rc);
        PCRE2_SIZE* ovector = pcre2_get_ovector_pointer(m_match);
        // The offsets count UTF-16 code units, so they can be used directly with substr.
        start = ovector[0];
        end = ovector[1];
        return true;
    }

private:
    pcre2_code* m_code = nullptr;
    pcre2_match_data* m_match = nullptr;
    pcre2_match_context* m_context = nullptr;
};

// Formats the local time, as in "2024-03-05 14:07:09.042", or just its date or time half. Seconds
// and milliseconds come from one clock reading; two readings could straddle a second and disagree.
std::u16string LocalTime(bool date, bool time) {
    auto now = std::chrono::system_clock::now();
    std::time_t seconds = std::chrono::system_clock::to_time_t(now);
    int millis =
        int(std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() % 1000);
    std::tm local{};
    localtime_r(&seconds, &local);
    char buffer[64];
    if (date && time)
        std::snprintf(buffer, sizeof buffer, "%04d-%02d-%02d %02d:%02d:%02d.%03d", local.tm_year + 1900,
                      local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec, millis);
    else if (date)
        std::snprintf(buffer, sizeof buffer, "%04d-%02d-%02d", local.tm_year + 1900, local.tm_mon + 1,
                      local.tm_mday);
    else
        std::snprintf(buffer, sizeof buffer, "%02d:%02d:%02d.%03d", local.tm_hour, local.tm_min, local.tm_sec,
                      millis);
    return Ascii(buffer);
}

// Set while static objects are initialised; getTicks counts from here.
const std::chrono::steady_clock::time_point g_loaded = std::chrono::steady_clock::now();

}  // namespace

// Writes a multi-line message as separate output lines that share the same type and source, so
// each one leads to the same view and line. Without a source the view is empty and the line is -1.
// The frame is updated once, after the last line.
void ApplicationImpl::WriteMessage(const char16_t* Message, int32_t Type, const SourceInfo* source) {
    std::u16string text = Text(Message);
    std::u16string viewId = source ? source->ViewID : std::u16string();
    int64_t line = source ? source->Line : -1;
    std::vector<std::u16string> lines;
    if (text.find(u'\n') != std::u16string::npos)
        vuna::SplitString(lines, text, u"\r\n");
    else
        lines.push_back(text);
    for (const std::u16string& part : lines) m_host.AddOutputLine(part, Type, viewId, line);
    m_host.UpdateFrame();
}

// Overwrites the last output line, for instance to show progress in place; if the host replaced
// nothing, the text is added as a new line without a source.
void ApplicationImpl::WriteLastMessage(const char16_t* Message, int32_t Type) {
    if (!m_host.ReplaceLastOutputLine(Text(Message), Type))
        m_host.AddOutputLine(Text(Message), Type, u"", -1);
    m_host.UpdateFrame();
}

void ApplicationImpl::ClearMacroOutput() { m_host.ClearOutputPane(); }
std::u16string ApplicationImpl::getMacroOutput() { return m_host.MacroOutputText(); }

void ApplicationImpl::WriteLogMessage(const char16_t* Message) {
    Orvik::DebugMessenger& log = Orvik::DebugMessenger::getInstance();
    // The level is tested first, so that no string is built while debug output is off.
    if (log.getLevel() >= Orvik::eLevelDebug) log.writeMessageRaw(Text(Message).c_str());
}

void ApplicationImpl::StartLogging(const char16_t* FilePath, int32_t Level) {
    Orvik::DebugMessenger& log = Orvik::DebugMessenger::getInstance();
    log.setLevel(Orvik::eMessageLevel(Level));
    std::u16string path = Text(FilePath);
    // An empty path changes the level alone and leaves the output file as it is.
    if (!path.empty()) log.openDumpFile(path.c_str(), false);
}

void ApplicationImpl::RestartLogging() { Orvik::DebugMessenger::getInstance().resetOutputFile(); }

void ApplicationImpl::setAutomationLogging(bool value) { vuna::MacroFlags::Logging() = value; }
bool ApplicationImpl::getAutomationLogging() { return vuna::MacroFlags::Logging().load(); }

// Waits while messages are still handled, so the stop flag can be set meanwhile; a stop ends the
// wait with an error. Zero or less returns at once, without pumping or looking at the flag. The
// wait can pass its deadline by the length of one pump.
void ApplicationImpl::Sleep(int32_t MilliSeconds) {
    if (MilliSeconds <= 0) return;
    // A 64-bit monotonic deadline: a 32-bit tick count wraps after 49 days.
    auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(MilliSeconds);
    while (std::chrono::steady_clock::now() < deadline) {
        if (vuna::MacroFlags::Stop().load()) RaiseApplicationError(u"Macro execution is stopped!");
        m_host.PumpMessages(100);
    }
}

// Failure shows as a raised error with the host's text; a normal return gives false, so the value
// itself says nothing about success.
bool ApplicationImpl::Run(const char16_t* Name) {
    std::u16string error = m_host.RunMacro(Text(Name));
    if (!error.empty()) RaiseApplicationError(error);
    return false;
}

bool ApplicationImpl::ScheduleRun(const char16_t* Name, int32_t Timeout) {
    return m_host.ScheduleMacro(Text(Name), Timeout);
}

// Splits at blanks and tabs outside double quotes and drops the quotes. The text -a "b c" x"y z"
// gives -a, b c and xy z. There is no escape for a quote, and an unclosed one runs to the end.
std::vector<std::string> ApplicationImpl::SplitArguments(const std::u16string& parameters) {
    std::vector<std::string> arguments;
    std::u16string current;
    bool quoted = false;
    bool inArgument = false;
    for (char16_t c : parameters) {
        if (c == u'"') {
            quoted = !quoted;
            // A quote alone starts an argument, so "" yields an empty one instead of vanishing.
            inArgument = true;
        } else if (!quoted && (c == u' ' || c == u'\t')) {
            // In a run of blanks just the first ends an argument; the others find none open and
            // add nothing.
            if (inArgument) arguments.push_back(Orvik::toUtf8(current));
            current.clear();
            inArgument = false;
        } else {
            current.push_back(c);
            inArgument = true;
        }
    }
    // The last argument has no blank after it to end it.
    if (inArgument) arguments.push_back(Orvik::toUtf8(current));
    return arguments;
}

// Starts the program directly, without a shell and without searching PATH, so Parameters undergoes
// no wildcard or variable expansion.
void ApplicationImpl::StartProcess(const char16_t* Path, const char16_t* Parameters,
                                   const char16_t* CurrentDir, bool) {
    FilePathString expanded(Text(Path));
    expanded.replaceEnvironmentStrings();
    std::string program = Orvik::toUtf8(expanded);
    std::vector<std::string> arguments = SplitArguments(Text(Parameters));
    // These pointers lead into program and arguments, which must stay unchanged until the spawn
    // call; the list starts with the program and ends with null, as exec requires.
    std::vector<char*> argv;
    argv.push_back(program.data());
    for (std::string& argument : arguments) argv.push_back(argument.data());
    argv.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    FilePathString directory(Text(CurrentDir));
    directory.replaceEnvironmentStrings();
    std::string dir = Orvik::toUtf8(directory);
    // The child changes its own directory; the program's stays where it is.
    if (!dir.empty()) posix_spawn_file_actions_addchdir_np(&actions, dir.c_str());
    pid_t pid = 0;
    // A process that cannot be started is not reported; the caller does not wait for it.
    if (posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), environ) == 0) {
        // Reap it on a detached waiter so that no zombie stays behind.
        std::thread([pid] { ::waitpid(pid, nullptr, 0); }).detach();
    }
    // Needed whether or not the process started.
    posix_spawn_file_actions_destroy(&actions);
}

std::u16string ApplicationImpl::queryUserInput(const char16_t* Title, const char16_t* DefaultValue) {
    return m_host.QueryUserInput(Text(Title), Text(DefaultValue));
}

// Searches anywhere in the value: "b" matches "abc". To test the whole value, the expression needs
// ^ and $.
bool ApplicationImpl::IsMatch(const char16_t* Value, const char16_t* Expression) {
    ValuePattern pattern(Text(Expression));
    size_t start = 0, end = 0;
    return pattern.Find(Text(Value), start, end);
}

// Returns the text between two matches: "id=42;x" with "id=" and ";" gives "42". With an empty
// second expression everything after the first match is returned, here "42;x". If either
// expression finds nothing, the result is empty.
std::u16string ApplicationImpl::ExtractValue(const char16_t* Value, const char16_t* FirstExpression,
                                             const char16_t* SecondExpression) {
    std::u16string value = Text(Value);
    ValuePattern first(Text(FirstExpression));
    size_t start = 0, end = 0;
    if (!first.Find(value, start, end)) return u"";
    // The second search runs on a copy of the rest, so its ^ holds right after the first match and
    // its offsets count from there.
    std::u16string rest = value.substr(end);
    std::u16string second = Text(SecondExpression);
    if (second.empty()) return rest;
    ValuePattern after(second);
    if (!after.Find(rest, start, end)) return u"";
    return rest.substr(0, start);
}

std::u16string ApplicationImpl::getTimeString() { return LocalTime(false, true); }
std::u16string ApplicationImpl::getTimeDateString() { return LocalTime(true, true); }
std::u16string ApplicationImpl::getDateString() { return LocalTime(true, false); }

// The count wraps to zero after about 49.7 days; unsigned 32-bit differences stay right across one
// wrap.
uint32_t ApplicationImpl::getTicks() {
    auto elapsed = std::chrono::steady_clock::now() - g_loaded;
    return uint32_t(uint64_t(std::chrono::duration_cast<std::chrono::milliseconds>(elapsed).count()));
}

// The top byte is the major number, the next byte the minor and the low 16 bits the build:
// 0x05030012 gives "5.03.0018".
std::u16string ApplicationImpl::FormatVersion(uint32_t version) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%u.%02u.%04u", version >> 24, (version >> 16) & 0xFFu,
                  version & 0xFFFFu);
    return Ascii(buffer);
}

std::u16string ApplicationImpl::getVersion() { return FormatVersion(m_host.VersionNumber()); }
bool ApplicationImpl::getSixtyFour() { return true; }

void ApplicationImpl::setClipboard(const char16_t* value) {
    Orvik::ClipboardHelper::copyString(Text(value), false, 0);
}
std::u16string ApplicationImpl::getClipboard() { return Orvik::ClipboardHelper::getClipboardData(0); }

void ApplicationImpl::setReturnValue(int32_t value) { m_host.SetReturnValue(value); }
int32_t ApplicationImpl::getReturnValue() { return m_host.ReturnValue(); }

void ApplicationImpl::setDisableMessageBoxes(bool value) { vuna::MacroFlags::MessageBoxesDisabled() = value; }
bool ApplicationImpl::getDisableMessageBoxes() { return vuna::MacroFlags::MessageBoxesDisabled().load(); }

void ApplicationImpl::ClearRecentSettings(const char16_t* FileName) {
    m_host.RemoveRecentFileEntries(Text(FileName));
}
// Returns the path that was handed to the host, which can differ from the text passed in.
std::u16string ApplicationImpl::SaveImage(const char16_t* FileName) {
    FilePathString path(Text(FileName), true);
    if (!m_host.SaveFrameImage(path)) RaiseApplicationError(u"Save of image failed");
    return path;
}

}  // namespace vna
