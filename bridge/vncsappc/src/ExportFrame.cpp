/*
 * Runs an exported call through one fixed frame. The constructor begins the trace line, the
 * argument readers extend it and remember failures, and execute then checks the call, runs its
 * body and turns whatever is thrown into a failure stream. All arguments must therefore be read
 * before execute, which is the only place where read failures are acted on. The calls share the
 * registered record, whose stop, trace and in-call flags live outside and are accessed atomically.
 */
#include "vncsappc/ExportFrame.h"

#include <algorithm>
#include <exception>
#include <new>
#include <optional>

#include "automation/AutomationException.h"
#include "orvik/TextConvert.h"

namespace vncsappc {
namespace {

std::u16string_view propertyOf(const Member& member) {
    std::u16string_view name = member.name;
    // Drops "get" or "set" by length alone, without looking at the letters: setActiveView gives
    // ActiveView. Names of up to three letters stay whole.
    if (member.variant != Variant::Operation && name.size() > 3) name.remove_prefix(3);
    return name;
}

}  // namespace

Registration& registration() {
    static Registration record;
    return record;
}

// A flag that was not registered counts as clear. Relaxed order suffices for the flag's own value,
// but it orders no other memory.
bool flagSet(const uint8_t* flag) { return flag && __atomic_load_n(flag, __ATOMIC_RELAXED) != 0; }

// Saves the old value instead of assuming 0, so calls can nest: an inner call saves 1 and restores
// 1, and only the outermost brings back 0. The flag must not be null, which execute checks
// beforehand.
InCallFlagGuard::InCallFlagGuard(uint8_t* flag)
    : m_flag(flag), m_saved(__atomic_load_n(flag, __ATOMIC_RELAXED)) {
    __atomic_store_n(m_flag, uint8_t{1}, __ATOMIC_RELAXED);
}

InCallFlagGuard::~InCallFlagGuard() { __atomic_store_n(m_flag, m_saved, __ATOMIC_RELAXED); }

const char16_t* EnumTable::nameOf(int32_t value) const {
    for (std::size_t i = 0; i < count; ++i) {
        if (names[i].value == value) return names[i].name;
    }
    return kUnknownValueText;
}

// Tracing is sampled once here, so the readers either build a whole entry line or none at all,
// even if the flag changes in between.
ExportCall::ExportCall(const Member& member, CSStream* input)
    : m_member(member), m_input(input), m_tracing(flagSet(registration().trace)) {
    if (!m_tracing) return;
    switch (m_member.variant) {
        case Variant::Operation:
            // The parenthesis stays open for the arguments; execute closes it.
            m_callLine << u"DURAD -> " << m_member.className << u"::" << m_member.name << u"(";
            break;
        case Variant::Getter:
            m_callLine << u"DURAD -> " << m_member.className << u"::" << m_member.name;
            break;
        case Variant::Setter:
            m_callLine << u"DURAD -> " << m_member.name << u"()";
            break;
    }
}

ExportCall::~ExportCall() = default;

CSStream& ExportCall::input() {
    if (m_input) return *m_input;
    // An export with arguments called without its stream reads from an empty one.
    m_readFailed = true;
    // Must not throw, so a failed allocation falls through to a static stream that is marked as
    // failed and yields only zeros.
    m_input.reset(new (std::nothrow) CSStream);
    if (m_input) return *m_input;
    static CSStream nothing;
    nothing.setFailed();
    return nothing;
}

void ExportCall::noteReadFailure() {
    m_readFailed = true;
    try {
        // Rethrows the exception being handled in order to sort it by type, so this may only be
        // called from inside a catch block.
        throw;
    } catch (const std::exception& error) {
        try {
            // The conversion can throw as well. The text then stays empty, and execute falls back
            // to the invalid-stream message.
            m_readFailure = Orvik::fromUtf8(error.what());
        } catch (...) {
        }
    } catch (...) {
    }
}

int32_t ExportCall::enumArg(const char16_t* name, const EnumTable& table) {
    CSStream& in = input();
    const int32_t value = in.readInt();
    // A value that could not be read is left out of the trace, as it would only show the zero that
    // stands in for it.
    if (m_tracing && name && !in.failed()) {
        if (m_arguments++ > 0) m_callLine << u", ";
        m_callLine << name << u" = " << table.nameOf(value);
    }
    return value;
}

std::u16string maskUrlPassword(std::u16string_view address) {
    std::u16string masked(address);
    const std::size_t scheme = masked.find(u"://");
    if (scheme == std::u16string::npos) return masked;
    const std::size_t start = scheme + 3;
    // Without a slash find gives npos, and min turns that into the end of the text. An "@" in the
    // path is therefore not taken for the end of the login.
    const std::size_t end = std::min(masked.find(u'/', start), masked.size());
    // Searches backwards, so a password that contains "@" is masked up to the last one.
    const std::size_t at = masked.rfind(u'@', end == 0 ? 0 : end - 1);
    if (at == std::u16string::npos || at < start) return masked;
    const std::size_t colon = masked.find(u':', start);
    if (colon == std::u16string::npos || colon > at) return masked;
    masked.replace(colon + 1, at - colon - 1, u"*****");
    return masked;
}

std::u16string ExportCall::urlArg(const char16_t* name) {
    // The null name stops arg from tracing the raw address; the masked form is written below
    // instead.
    std::u16string value = arg<std::u16string>(nullptr);
    if (m_tracing && !input().failed()) {
        if (m_arguments++ > 0) m_callLine << u", ";
        try {
            m_callLine << name << u" = ";
            m_callLine.appendQuoted(maskUrlPassword(value));
        } catch (...) {
            noteReadFailure();
        }
    }
    return value;
}

void ExportCall::writeExceptionLine(std::u16string_view message) {
    if (m_member.variant == Variant::Getter || !flagSet(registration().trace)) return;
    TraceLineBuilder line;
    if (m_member.viewProperty && m_member.variant == Variant::Setter) {
        // The entry line's text after its arrow, as the view's setters write it.
        TraceLineBuilder entry;
        entry << m_member.name << u"()";
        line << u"DURAD <- " << entry.view() << u" : Exception : " << message;
    } else if (m_member.classInExceptionLine) {
        line << u"DURAD <- " << m_member.className << u"::" << m_member.name << u"() : Exception : "
             << message;
    } else {
        line << u"DURAD <- " << m_member.name << u"() : Exception : " << message;
    }
    line.write();
}

// The failure result: status 0, the message and the source, in place of whatever was written.
CSStream* ExportCall::refuse(CSStream* result, std::u16string_view message, std::u16string_view source) {
    // Takes ownership of the partly written result, if there is one, so that it is reused or freed
    // on every path.
    std::unique_ptr<CSStream> owned(result);
    writeExceptionLine(message);
    if (!owned) owned.reset(new (std::nothrow) CSStream);
    if (!owned) return nullptr;
    owned->clear();
    owned->appendBool(false);
    owned->appendString(message);
    if (source.data()) {
        owned->appendString(source);
    } else {
        const std::u16string_view className = m_member.className;
        const std::u16string_view property = propertyOf(m_member);
        // The class and the "::" are appended without terminators, so they join the property into
        // a single text for the reader.
        owned->append(className.data(), className.size() * sizeof(char16_t));
        owned->append(u"::", 2 * sizeof(char16_t));
        owned->appendString(property);
    }
    return owned.release();
}

CSStream* ExportCall::execute(bool haveObject, void* context, Body body) {
    const Registration& record = registration();
    // A null source stands for the frame's own, class "::" member.
    const std::u16string_view frameSource;
    if (!haveObject || !record.inCall) return refuse(nullptr, kInvalidHandleText, frameSource);
    // Comes before the entry line is written, so a call with unreadable arguments leaves no
    // incomplete entry in the trace.
    if (m_readFailed || (m_input && m_input->failed())) {
        return refuse(nullptr,
                      m_readFailure.empty() ? std::u16string_view(kInvalidStreamText) : m_readFailure,
                      frameSource);
    }
    if (m_tracing && flagSet(record.trace)) {
        if (m_member.variant == Variant::Operation) m_callLine << u")";
        m_callLine.write();
    }
    if (m_required) return refuse(nullptr, m_required, frameSource);

    std::unique_ptr<CSStream> result;
    if (m_member.variant == Variant::Getter) {
        result.reset(new (std::nothrow) CSStream);
        // A getter without memory for its result returns null at once. The other variants allocate
        // inside the try block, where a failure becomes a refusal.
        if (!result) return nullptr;
    }
    try {
        if (!m_member.unguarded && flagSet(record.stop))
            return refuse(result.release(), kStoppedText, frameSource);
        // Declared inside the try block, so the in-call flag is restored before a catch handler
        // builds the refusal.
        std::optional<InCallFlagGuard> inCall;
        if (!m_member.unguarded) inCall.emplace(record.inCall);
        if (!result) result = std::make_unique<CSStream>();
        TraceLineBuilder returnLine;
        const bool traceReturn = m_member.variant != Variant::Setter && flagSet(record.trace);
        if (traceReturn) {
            returnLine << u"DURAD <- " << m_member.className << u"::" << m_member.name
                       << (m_member.variant == Variant::Getter ? u"() : " : u"()");
        }
        body(context, *result, traceReturn ? &returnLine : nullptr,
             m_member.viewProperty && m_member.variant == Variant::Getter);
        // Failed appends do not throw by themselves. Throwing here replaces a truncated result
        // with a refusal.
        if (result->failed()) throw std::bad_alloc();
        if (m_member.variant == Variant::Setter) return nullptr;
        if (traceReturn) returnLine.write();
        return result.release();
    } catch (vna::AutomationException* thrown) {
        // The exception arrives as a pointer; the unique_ptr keeps it alive while refuse copies
        // its texts and then deletes it.
        const std::unique_ptr<vna::AutomationException> error = vna::TakeException(thrown);
        return refuse(result.release(), error->Message(), error->Source());
    } catch (const std::exception& error) {
        std::u16string message;
        try {
            message = Orvik::fromUtf8(error.what());
        } catch (...) {
        }
        return refuse(result.release(), message.empty() ? std::u16string_view(kUnexpectedErrorText) : message,
                      frameSource);
    } catch (...) {
        // The exports are noexcept, so anything that got past this handler would end the program.
        return refuse(result.release(), kUnexpectedErrorText, frameSource);
    }
}

}  // namespace vncsappc
