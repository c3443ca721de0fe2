#include "automation/ComFrame.h"

#include <algorithm>
#include <cstdio>
#include <limits>

#include "platform/automation/ErrorRecord.h"
#include "toolkit/FormatString.h"

namespace vuna {

using plat::aut::SafeArray;
using plat::aut::Variant;

namespace {

constexpr size_t kTraceTextLimit = 1024;

// The elements of a one-dimensional array, none for another dimension count.
const std::vector<Variant>* Elements(const SafeArray* array) {
    if (!array || array->Dimensions() != 1) return nullptr;
    return &array->Elements();
}

// The numeric element types the number readers take.
bool IsNumber(plat::aut::VarType vt) {
    switch (vt) {
        case plat::aut::VT_I2:
        case plat::aut::VT_I4:
        case plat::aut::VT_UI2:
        case plat::aut::VT_UI4:
        case plat::aut::VT_I8:  // what BuildInt64Array makes comes back in
        case plat::aut::VT_R4:
        case plat::aut::VT_R8:
            return true;
        default:
            return false;
    }
}

bool IsReal(plat::aut::VarType vt) { return vt == plat::aut::VT_R4 || vt == plat::aut::VT_R8; }

// Reals truncated toward zero, then kept in 64 bits (a real beyond them saturates).
int64_t IntegerOf(const Variant& v) {
    if (!IsReal(v.Type())) return v.IntValue();
    const double r = v.RealValue();
    if (!(r == r)) return 0;
    if (r >= 9223372036854775807.0) return std::numeric_limits<int64_t>::max();
    if (r <= -9223372036854775808.0) return std::numeric_limits<int64_t>::min();
    return int64_t(r);
}

template <class T, class Convert>
std::vector<T> ReadNumbers(const SafeArray* array, Convert convert) {
    std::vector<T> list;
    if (const auto* elements = Elements(array)) {
        for (const Variant& v : *elements) {
            if (IsNumber(v.Type())) list.push_back(convert(v));
        }
    }
    return list;
}

template <class T, class Make>
std::unique_ptr<SafeArray> Build(plat::aut::VarType type, const std::vector<T>& list, Make make) {
    auto array = SafeArray::Create(type, {{0, uint32_t(list.size())}});
    for (size_t i = 0; i < list.size(); ++i) array->PutElement({int32_t(i)}, make(list[i]));
    return array;
}

std::u16string Prefix(const ComMember& member) {
    switch (member.form) {
        case MemberForm::Get:
            return u"GET " + std::u16string(member.className) + u"::" + std::u16string(member.memberName) +
                   u" = %s";
        case MemberForm::Put:
            return u"PUT " + std::u16string(member.className) + u"::" + std::u16string(member.memberName) +
                   u" = %s";
        default:
            return u"AUT <- " + std::u16string(member.className) + u"::" + std::u16string(member.memberName) +
                   u"()";
    }
}

}  // namespace

plat::aut::HRESULT ReportComError(std::u16string_view interfaceName, plat::aut::HRESULT code,
                                  std::u16string_view description, std::u16string_view source) {
    const size_t cut = source.find_last_of(u"\\/");
    if (cut != std::u16string_view::npos) source.remove_prefix(cut + 1);
    plat::aut::ErrorRecord::Set(
        {std::u16string(description), std::u16string(source), std::u16string(interfaceName), code});
    return code;
}

std::u16string FormatTraceString(std::u16string_view text) {
    return std::u16string(text.substr(0, std::min(text.size(), kTraceTextLimit)));
}

std::u16string FormatTraceDouble(double value) {
    char buffer[1024];
    std::snprintf(buffer, sizeof buffer, "%.*f", 5, value);
    std::string text(buffer);
    if (text.find('.') != std::string::npos) {
        while (!text.empty() && text.back() == '0') text.pop_back();
        if (!text.empty() && text.back() == '.') text.pop_back();
    }
    if (text == "-0") text = "0";
    return std::u16string(text.begin(), text.end());
}

std::u16string TraceValue::Format() const {
    switch (m_kind) {
        case kLong:
            return FormatString(u"%d", m_long);
        case kFlag:
            return m_long ? u"TRUE" : u"FALSE";
        case kDouble:
            return FormatTraceDouble(m_double);
        case kText:
            return FormatTraceString(m_text);
        case kPointer:
            return FormatString(u"%p", m_pointer);
        default:
            return {};
    }
}

namespace detail {

void WriteSuccessTrace(const ComMember& member, const TraceValue& value) {
    Orvik::DebugMessenger& log = Orvik::DebugMessenger::getInstance();
    if (member.form == MemberForm::Method && !value.HasValue()) {
        log.writeMessage(Prefix(member).c_str());
        return;
    }
    const std::u16string format =
        member.form == MemberForm::Method ? Prefix(member) + u" : %s" : Prefix(member);
    log.writeMessage(format.c_str(), value.Format());
}

void WriteExceptionTrace(const ComMember& member, const vna::AutomationException& error) {
    Orvik::DebugMessenger::getInstance().writeMessage((Prefix(member) + u" : Exception: %s").c_str(),
                                                      error.Message());
}

}  // namespace detail

std::vector<std::u16string> ReadStringArray(const SafeArray* array) {
    std::vector<std::u16string> list;
    if (const auto* elements = Elements(array)) {
        for (const Variant& v : *elements) {
            if (v.Type() == plat::aut::VT_BSTR) list.push_back(plat::aut::MakeBstr(v.Text()));
        }
    }
    return list;
}

std::vector<int64_t> ReadInt64Array(const SafeArray* array) {
    return ReadNumbers<int64_t>(array, [](const Variant& v) { return IntegerOf(v); });
}

std::vector<int32_t> ReadInt32Array(const SafeArray* array) {
    return ReadNumbers<int32_t>(array,
                                [](const Variant& v) { return int32_t(uint32_t(uint64_t(IntegerOf(v)))); });
}

std::vector<uint32_t> ReadUInt32Array(const SafeArray* array) {
    return ReadNumbers<uint32_t>(array, [](const Variant& v) { return uint32_t(uint64_t(IntegerOf(v))); });
}

std::vector<double> ReadDoubleArray(const SafeArray* array) {
    return ReadNumbers<double>(
        array, [](const Variant& v) { return IsReal(v.Type()) ? v.RealValue() : double(v.IntValue()); });
}

std::vector<uint8_t> ReadFlagArray(const SafeArray* array) {
    std::vector<uint8_t> list;
    if (const auto* elements = Elements(array)) {
        for (const Variant& v : *elements) {
            if (v.Type() == plat::aut::VT_BOOL)
                list.push_back(v.BoolValue() ? 1 : 0);
            else if (IsNumber(v.Type()))
                list.push_back(IntegerOf(v) != 0 ? 1 : 0);
        }
    }
    return list;
}

std::vector<plat::aut::DispatchObject*> ReadObjectArray(const SafeArray* array) {
    std::vector<plat::aut::DispatchObject*> list;
    if (!array) return list;
    for (const Variant& v : array->Elements()) {
        if (v.Type() == plat::aut::VT_DISPATCH && v.Object()) list.push_back(v.Object());
    }
    return list;
}

std::unique_ptr<SafeArray> BuildStringArray(const std::vector<std::u16string>& list) {
    if (list.empty()) return nullptr;
    return Build(plat::aut::VT_BSTR, list, [](const std::u16string& s) { return Variant::Bstr(s); });
}

std::unique_ptr<SafeArray> BuildInt32Array(const std::vector<int32_t>& list) {
    return Build(plat::aut::VT_I4, list, [](int32_t v) { return Variant::I4(v); });
}

std::unique_ptr<SafeArray> BuildUInt32Array(const std::vector<uint32_t>& list) {
    return Build(plat::aut::VT_I4, list, [](uint32_t v) { return Variant::I4(int32_t(v)); });
}

std::unique_ptr<SafeArray> BuildInt64Array(const std::vector<int64_t>& list) {
    return Build(plat::aut::VT_I8, list, [](int64_t v) { return Variant::I8(v); });
}

std::unique_ptr<SafeArray> BuildDoubleArray(const std::vector<double>& list) {
    return Build(plat::aut::VT_VARIANT, list, [](double v) { return Variant::R8(v); });
}

std::unique_ptr<SafeArray> BuildFlagArray(const std::vector<uint8_t>& list) {
    return Build(plat::aut::VT_I4, list, [](uint8_t v) { return Variant::I4(v ? 1 : 0); });
}

}  // namespace vuna
