// The settings object: engine settings, the settings stack and the colours.
#include "ExportHelpers.h"
#include "automation/Settings.h"

using vna::Settings;
using vncsappc::CSStream;
using vncsappc::ExportCall;
using vncsappc::Member;

namespace {

// The getters, setters and operations of this file all take their class name from here, so the
// properties made by the macro and the functions written out below are described under the same
// class.
constexpr char16_t kClass[] = u"Settings";
// Describes an operation, as opposed to a property, for which the macro below uses getter and
// setter. The result is a Member that can still be wrapped before it reaches ExportCall, as Push
// and Pop do with unguarded.
Member op(const char16_t* name) { return vncsappc::operation(kClass, name); }

}  // namespace

// A property of the settings object: its getter and its setter. Wire is its type on the bridge,
// Held its type in the interface (the counts and sizes cross as UInts).
#define VNCSAPPC_SETTINGS_PROPERTY(Property, Wire, Held)                                          \
    VNCSAPPC_EXPORT CSStream* Settings_get##Property(Settings* self) noexcept {                   \
        return ExportCall(vncsappc::getter(kClass, u"get" #Property)).run(self, [](Settings& o) { \
            return static_cast<Wire>(o.get##Property());                                          \
        });                                                                                       \
    }                                                                                             \
    VNCSAPPC_EXPORT CSStream* Settings_set##Property(Settings* self, CSStream* input) noexcept {  \
        ExportCall call(vncsappc::setter(kClass, u"set" #Property), input);                       \
        const auto value = call.arg<Wire>(nullptr);                                               \
        return call.run(self, [&](Settings& o) { o.set##Property(static_cast<Held>(value)); });   \
    }

// The engine settings.
VNCSAPPC_SETTINGS_PROPERTY(FindBlockSize, uint32_t, uint32_t)
VNCSAPPC_SETTINGS_PROPERTY(FindBlockCount, uint32_t, uint32_t)
VNCSAPPC_SETTINGS_PROPERTY(FindBlockDivider, uint32_t, uint32_t)
VNCSAPPC_SETTINGS_PROPERTY(MaxFindMatchCount, uint32_t, int32_t)
VNCSAPPC_SETTINGS_PROPERTY(BufferSize, uint32_t, int32_t)
VNCSAPPC_SETTINGS_PROPERTY(UpdateInterval, uint32_t, int32_t)
VNCSAPPC_SETTINGS_PROPERTY(StoreLineInfos, bool, bool)
VNCSAPPC_SETTINGS_PROPERTY(ThreadSplitBufferSize, uint32_t, int32_t)
VNCSAPPC_SETTINGS_PROPERTY(LineThreads, uint32_t, uint32_t)
VNCSAPPC_SETTINGS_PROPERTY(DumpOutputToStdout, bool, bool)
VNCSAPPC_SETTINGS_PROPERTY(TailOpen, bool, bool)
VNCSAPPC_SETTINGS_PROPERTY(ReloadFilters, bool, bool)
VNCSAPPC_SETTINGS_PROPERTY(DetectPatterns, bool, bool)

// The 26 colours: all 32 bits pass; the masking is the object's.
#define VNCSAPPC_COLOUR(Property) VNCSAPPC_SETTINGS_PROPERTY(Property, uint32_t, uint32_t)
VNCSAPPC_COLOUR(StandardBackgroundColor)
VNCSAPPC_COLOUR(StandardForegroundColor)
VNCSAPPC_COLOUR(ExactLineForegroundColor)
VNCSAPPC_COLOUR(ExactLineBackgroundColor)
VNCSAPPC_COLOUR(FindMatchForegroundColor)
VNCSAPPC_COLOUR(FindMatchBackgroundColor)
VNCSAPPC_COLOUR(CurrentLineForegroundColor)
VNCSAPPC_COLOUR(CurrentLineBackgroundColor)
VNCSAPPC_COLOUR(EstimatedLineForegroundColor)
VNCSAPPC_COLOUR(EstimatedLineBackgroundColor)
VNCSAPPC_COLOUR(DeltaTimeForegroundColor)
VNCSAPPC_COLOUR(DeltaTimeBackgroundColor)
VNCSAPPC_COLOUR(OutputGoodForegroundColor)
VNCSAPPC_COLOUR(OutputGoodBackgroundColor)
VNCSAPPC_COLOUR(OutputWarningForegroundColor)
VNCSAPPC_COLOUR(OutputWarningBackgroundColor)
VNCSAPPC_COLOUR(OutputErrorForegroundColor)
VNCSAPPC_COLOUR(OutputErrorBackgroundColor)
VNCSAPPC_COLOUR(SelectionForegroundColor)
VNCSAPPC_COLOUR(SelectionBackgroundColor)
VNCSAPPC_COLOUR(FindMarkupColor)
VNCSAPPC_COLOUR(BookmarkMarkupColor)
VNCSAPPC_COLOUR(OutputStandardForegroundColor)
VNCSAPPC_COLOUR(OutputStandardBackgroundColor)
VNCSAPPC_COLOUR(HighlightForegroundColor)
VNCSAPPC_COLOUR(HighlightBackgroundColor)
#undef VNCSAPPC_COLOUR
#undef VNCSAPPC_SETTINGS_PROPERTY

VNCSAPPC_EXPORT CSStream* Settings_ResetColors(Settings* self) noexcept {
    // Without arguments the call is built from the member alone, with no input stream, and the
    // lambda gives no value back.
    return ExportCall(op(u"ResetColors")).run(self, [](Settings& o) { o.ResetColors(); });
}

VNCSAPPC_EXPORT CSStream* Settings_AddTimePattern(Settings* self, CSStream* input) noexcept {
    // The call is tied to the input stream here, so the argument has to be read through this same
    // object, before run.
    ExportCall call(op(u"AddTimePattern"), input);
    // Held in a local of this function because the lambda passes on just a pointer to the
    // characters: the string has to outlive the run.
    auto pattern = call.arg<std::u16string>(u"Pattern");
    // The capture is by reference, so the lambda must be done before this function returns.
    // c_str() carries no length: to a receiver that reads up to the terminator, a pattern of "ab",
    // a null and "cd" is just "ab".
    return call.run(self, [&](Settings& o) { o.AddTimePattern(pattern.c_str()); });
}

// The settings stack is saved and restored even while macros are stopped.
VNCSAPPC_EXPORT CSStream* Settings_Push(Settings* self) noexcept {
    // The wrapper goes around the member before the call is built, because the member is what
    // tells ExportCall how to treat the operation.
    return ExportCall(vncsappc::unguarded(op(u"Push"))).run(self, [](Settings& o) { o.Push(); });
}
VNCSAPPC_EXPORT CSStream* Settings_Pop(Settings* self) noexcept {
    // Needs the same wrapper as Push. With Push alone unguarded, a macro stopped between the two
    // calls could not restore the settings it had saved, and the stack would keep the extra entry.
    return ExportCall(vncsappc::unguarded(op(u"Pop"))).run(self, [](Settings& o) { o.Pop(); });
}
