#pragma once

#include <cstdint>
#include <memory>
#include <new>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "automation/AutomationException.h"
#include "automation/MacroFlags.h"
#include "orvik/DebugMessenger.h"
#include "platform/automation/DispatchObject.h"
#include "platform/automation/SafeArray.h"
#include "toolkit/RestoreSaved.h"

namespace vuna {

// The texts of the frame's failures.
inline constexpr char16_t kMacroStoppedText[] = u"Macro execution is stopped!";
inline constexpr char16_t kComSource[] = u"automation\\VunaApplication";
inline constexpr char16_t kCastTypeText[] = u"Unknown error - unexpected type not usable for cast";

// Puts the error into the calling thread's record: the source is the last component after the
// last '\' or '/'. Gives code back.
plat::aut::HRESULT ReportComError(std::u16string_view interfaceName, plat::aut::HRESULT code,
                                  std::u16string_view description, std::u16string_view source);

// A text for a trace: its first 1024 characters; null gives "".
std::u16string FormatTraceString(std::u16string_view text);
// "%.*f" with 5 places, trailing zeros and point removed, "-0" as "0".
std::u16string FormatTraceDouble(double value);

// The value a trace shows, formatted only when the trace is written.
class TraceValue {
public:
    TraceValue() = default;
    static TraceValue Long(int32_t v) { return TraceValue(kLong, v, 0.0, nullptr); }
    static TraceValue Flag(bool v) { return TraceValue(kFlag, v ? 1 : 0, 0.0, nullptr); }
    static TraceValue Double(double v) { return TraceValue(kDouble, 0, v, nullptr); }
    static TraceValue Pointer(const void* p) { return TraceValue(kPointer, 0, 0.0, p); }
    // Keeps a view: the text must live until the trace is written.
    static TraceValue Text(std::u16string_view text) {
        TraceValue v(kText, 0, 0.0, nullptr);
        v.m_text = text;
        return v;
    }
    bool HasValue() const { return m_kind != kNone; }
    std::u16string Format() const;

private:
    enum Kind { kNone, kLong, kFlag, kDouble, kText, kPointer };
    TraceValue(Kind kind, int32_t l, double d, const void* p)
        : m_kind(kind), m_long(l), m_double(d), m_pointer(p) {}
    Kind m_kind = kNone;
    int32_t m_long = 0;
    double m_double = 0.0;
    const void* m_pointer = nullptr;
    std::u16string_view m_text;
};

enum class MemberForm { Method, Get, Put };

// Who is called, for the traces and the error record.
struct ComMember {
    std::u16string_view className;      // "MarshalTest"
    std::u16string_view interfaceName;  // "IMarshalTest"
    std::u16string_view memberName;     // as the trace names it
    MemberForm form = MemberForm::Method;
    // The interface an error of the call names, when not interfaceName.
    std::u16string_view errorInterfaceName{};
};

namespace detail {
void WriteSuccessTrace(const ComMember& member, const TraceValue& value);
void WriteExceptionTrace(const ComMember& member, const vna::AutomationException& error);
}  // namespace detail

// The frame of every member: refused while macros are stopped; the call flag saved, set and put
// back on every way out; call() does the work and gives the trace value (a method without result
// gives none); the trace under the logging flag and a log level above 2; an AutomationException
// becomes the thread's error record, an exhausted heap E_OUTOFMEMORY: nothing leaves the member.
template <class Call>
plat::aut::HRESULT RunComMember(const ComMember& member, Call&& call) {
    if (MacroFlags::Stop().load()) {
        return ReportComError(member.interfaceName, plat::aut::E_FAIL, kMacroStoppedText, u"");
    }
    RestoreSavedAtomicBool callFlag(MacroFlags::CallInProgress(), true);
    try {
        const TraceValue value = call();
        if (MacroFlags::Logging().load() && Orvik::DebugMessenger::getInstance().getLevel() > 2)
            detail::WriteSuccessTrace(member, value);
    } catch (vna::AutomationException* thrown) {
        const std::unique_ptr<vna::AutomationException> error = vna::TakeException(thrown);
        if (member.form == MemberForm::Method && Orvik::DebugMessenger::getInstance().getLevel() > 2)
            detail::WriteExceptionTrace(member, *error);
        return ReportComError(
            member.errorInterfaceName.empty() ? member.interfaceName : member.errorInterfaceName,
            error->Code(), error->Message(), error->Source());
    } catch (const std::bad_alloc&) {
        return plat::aut::E_OUTOFMEMORY;
    } catch (const std::length_error&) {
        return plat::aut::E_OUTOFMEMORY;
    }
    return plat::aut::S_OK;
}

// Array readers: a one-dimensional array into a list, elements of other types skipped; another
// dimension count (or no array) gives an empty list. The array is left as it came.
std::vector<std::u16string> ReadStringArray(const plat::aut::SafeArray* array);
std::vector<int64_t> ReadInt64Array(const plat::aut::SafeArray* array);
std::vector<int32_t> ReadInt32Array(const plat::aut::SafeArray* array);
std::vector<uint32_t> ReadUInt32Array(const plat::aut::SafeArray* array);
std::vector<double> ReadDoubleArray(const plat::aut::SafeArray* array);
// Every non-zero number and VT_BOOL true give 1.
std::vector<uint8_t> ReadFlagArray(const plat::aut::SafeArray* array);
// The objects, any dimension count; the pointers live as long as the array.
std::vector<plat::aut::DispatchObject*> ReadObjectArray(const plat::aut::SafeArray* array);

// Array builders: one dimension from 0, in list order.
std::unique_ptr<plat::aut::SafeArray> BuildStringArray(
    const std::vector<std::u16string>& list);  // empty: null
std::unique_ptr<plat::aut::SafeArray> BuildInt32Array(const std::vector<int32_t>& list);
std::unique_ptr<plat::aut::SafeArray> BuildUInt32Array(const std::vector<uint32_t>& list);
std::unique_ptr<plat::aut::SafeArray> BuildInt64Array(const std::vector<int64_t>& list);
std::unique_ptr<plat::aut::SafeArray> BuildDoubleArray(const std::vector<double>& list);
std::unique_ptr<plat::aut::SafeArray> BuildFlagArray(const std::vector<uint8_t>& list);

// The conventions of the members: the value into the result, its trace value back.
inline TraceValue ReturnLong(plat::aut::Variant& result, int32_t value) {
    result = plat::aut::Variant::I4(value);
    return TraceValue::Long(value);
}
// A flag result is -1 or 0.
inline TraceValue ReturnFlag(plat::aut::Variant& result, bool value) {
    result = plat::aut::Variant::I4(value ? -1 : 0);
    return TraceValue::Flag(value);
}
inline TraceValue ReturnDouble(plat::aut::Variant& result, double value) {
    result = plat::aut::Variant::R8(value);
    return TraceValue::Double(value);
}
inline TraceValue ReturnText(plat::aut::Variant& result, const std::u16string& value) {
    result = plat::aut::Variant::Bstr(value);
    return TraceValue::Text(result.Text());
}
inline TraceValue ReturnArray(plat::aut::Variant& result, std::unique_ptr<plat::aut::SafeArray> array) {
    result = plat::aut::Variant::Array(std::move(array));
    return TraceValue::Pointer(result.ArrayValue());
}
// A long that stands for a bool: true when not zero.
inline bool FlagOf(const plat::aut::Variant& arg) { return arg.IntValue() != 0; }
inline int32_t LongOf(const plat::aut::Variant& arg) { return int32_t(arg.IntValue()); }

// One automation object or value record held by a dispatch object, which owns it, or an alias
// into a record that another object owns and that this one keeps alive.
template <class Held>
class ComObject : public plat::aut::DispatchObject {
public:
    Held* HeldObject() const { return m_held; }

protected:
    ComObject(const plat::aut::MemberTable& table, const void* classTag, Held* held)
        : DispatchObject(table, classTag), m_owned(held), m_held(held) {}
    ComObject(const plat::aut::MemberTable& table, const void* classTag, Held* held,
              plat::aut::Ref<plat::aut::DispatchObject> owner)
        : DispatchObject(table, classTag), m_held(held), m_owner(std::move(owner)) {}

private:
    std::unique_ptr<Held> m_owned;
    Held* m_held;
    plat::aut::Ref<plat::aut::DispatchObject> m_owner;
};

// A new object of class Com over held (Com(Held*) takes it), with one reference; null raises the
// class's create-failed error.
template <class Com, class Held>
plat::aut::Ref<Com> WrapComObject(Held* held) {
    if (!held) {
        vna::RaiseAutomationError(
            u"Unknown error - " + std::u16string(Com::kClassName) + u" instance create failed", kComSource);
    }
    return plat::aut::Ref<Com>(new Com(held));
}

// The held object of an object of class Com; no reference changes hands.
template <class Com>
auto* CastComObject(plat::aut::DispatchObject* object) {
    if (!object) vna::RaiseAutomationError(kCastTypeText, kComSource);
    Com* com = plat::aut::DispatchCast<Com>(object);
    if (!com) {
        vna::RaiseAutomationError(u"Invalid object (not a " + std::u16string(Com::kClassName) + u")",
                                  kComSource);
    }
    return com->HeldObject();
}

// Copies of the records of an array of objects of class Com, in array order.
template <class Com>
auto CastComObjectArray(const plat::aut::SafeArray* array) {
    using Record = std::remove_pointer_t<decltype(std::declval<Com&>().HeldObject())>;
    if (!array) vna::RaiseAutomationError(kCastTypeText, kComSource);
    std::vector<Record> records;
    for (plat::aut::DispatchObject* object : ReadObjectArray(array))
        records.push_back(*CastComObject<Com>(object));
    return records;
}

}  // namespace vuna
