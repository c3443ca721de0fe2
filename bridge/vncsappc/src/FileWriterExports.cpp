// The file writer: a test file filled on demand or by its background thread.
#include "ExportHelpers.h"
#include "automation/FileWriter.h"

using vna::FileWriter;
using vncsappc::CSStream;
using vncsappc::ExportCall;
using vncsappc::Member;

namespace {

// Goes into the entry line of operations and getters and into the failure source; a setter's entry
// line names only the member.
constexpr char16_t kClass[] = u"FileWriter";
Member op(const char16_t* name) { return vncsappc::operation(kClass, name); }

}  // namespace

VNCSAPPC_EXPORT CSStream* FileWriter_CreateFile(FileWriter* self, CSStream* input) noexcept {
    ExportCall call(op(u"CreateFile"), input);
    // The path comes first in the stream and the flag second. Both are read before run, which
    // refuses the call if either is missing.
    auto path = call.arg<std::u16string>(u"path");
    const auto unicode = call.arg<bool>(u"unicode");
    return call.run(self, [&](FileWriter& o) { return o.CreateFile(path.c_str(), unicode); });
}

VNCSAPPC_EXPORT CSStream* FileWriter_WriteLines(FileWriter* self, CSStream* input) noexcept {
    ExportCall call(op(u"WriteLines"), input);
    const auto count = call.arg<int32_t>(u"Count");
    return call.run(self, [&](FileWriter& o) { o.WriteLines(count); });
}

VNCSAPPC_EXPORT CSStream* FileWriter_Reset(FileWriter* self) noexcept {
    // With no arguments there is no stream to hand over, so the call object is a temporary that
    // lives just until run has returned.
    return ExportCall(op(u"Reset")).run(self, [](FileWriter& o) { o.Reset(); });
}

// A file can be closed while macros are stopped.
VNCSAPPC_EXPORT CSStream* FileWriter_Close(FileWriter* self, CSStream* input) noexcept {
    // Besides skipping the stop test, this leaves the in-call flag untouched while the file is
    // closed.
    ExportCall call(vncsappc::unguarded(op(u"Close")), input);
    const auto erase = call.arg<bool>(u"erase");
    return call.run(self, [&](FileWriter& o) { o.Close(erase); });
}

VNCSAPPC_EXPORT CSStream* FileWriter_StartWriting(FileWriter* self, CSStream* input) noexcept {
    ExportCall call(op(u"StartWriting"), input);
    // Both numbers are read as unsigned and converted only for the call, which keeps values up to
    // 2147483647 unchanged.
    const auto lines = call.arg<uint32_t>(u"Lines");
    const auto interval = call.arg<uint32_t>(u"Interval");
    return call.run(self, [&](FileWriter& o) {
        o.StartWriting(static_cast<int32_t>(lines), static_cast<int32_t>(interval));
    });
}

VNCSAPPC_EXPORT CSStream* FileWriter_Stop(FileWriter* self) noexcept {
    // Unlike Close, this goes through the guarded path and is refused while the stop flag is set.
    return ExportCall(op(u"Stop")).run(self, [](FileWriter& o) { o.Stop(); });
}

// Whether the text could be written is not passed on.
VNCSAPPC_EXPORT CSStream* FileWriter_WriteLine(FileWriter* self, CSStream* input) noexcept {
    ExportCall call(op(u"WriteLine"), input);
    auto content = call.arg<std::u16string>(u"Content");
    const auto flush = call.arg<bool>(u"FlushBuffer");
    // The braces without a return make this an operation without a result, so the caller learns of
    // a failure only through an exception.
    return call.run(self, [&](FileWriter& o) { o.WriteLine(content.c_str(), flush); });
}

VNCSAPPC_EXPORT CSStream* FileWriter_Write(FileWriter* self, CSStream* input) noexcept {
    ExportCall call(op(u"Write"), input);
    auto content = call.arg<std::u16string>(u"Content");
    const auto flush = call.arg<bool>(u"FlushBuffer");
    return call.run(self, [&](FileWriter& o) { o.Write(content.c_str(), flush); });
}

VNCSAPPC_EXPORT CSStream* FileWriter_setPaused(FileWriter* self, CSStream* input) noexcept {
    // Traced as "DURAD -> setPaused()", without the class or the new value.
    ExportCall call(vncsappc::setter(kClass, u"setPaused"), input);
    const auto value = call.arg<bool>(nullptr);
    return call.run(self, [&](FileWriter& o) { o.setPaused(value); });
}

VNCSAPPC_EXPORT CSStream* FileWriter_getPaused(FileWriter* self) noexcept {
    // The return line does name the class, "DURAD <- FileWriter::getPaused() : ", while a failure
    // gives "FileWriter::Paused" as its source.
    return ExportCall(vncsappc::getter(kClass, u"getPaused")).run(self, [](FileWriter& o) {
        return o.getPaused();
    });
}

VNCSAPPC_EXPORT CSStream* FileWriter_getPath(FileWriter* self) noexcept {
    return ExportCall(vncsappc::getter(kClass, u"getPath")).run(self, [](FileWriter& o) {
        return o.getPath();
    });
}
