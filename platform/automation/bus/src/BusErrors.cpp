/*
 * Maps result codes to the D-Bus error name and the text an error reply carries. Both lookups scan
 * one constant table, so a code's name and description come from the same row, and both fall back
 * to the values of an unspecified failure.
 */
#include "platform/automation/bus/BusErrors.h"

namespace plat::aut::bus {

namespace {

// name points at one of the header's constants, so ErrorNameOf can hand it out without a copy.
struct CodeRow {
    HRESULT code;
    const char* name;
    const char16_t* description;
};

// Codes without a row travel as Failed.
constexpr CodeRow kCodes[] = {
    {E_FAIL, kErrorFailed, u"Unspecified error"},
    {DISP_E_UNKNOWNNAME, kErrorUnknownMember, u"Unknown name."},
    {DISP_E_MEMBERNOTFOUND, kErrorUnknownMember, u"Member not found."},
    {DISP_E_BADPARAMCOUNT, kErrorBadParamCount, u"Invalid number of parameters."},
    {DISP_E_PARAMNOTOPTIONAL, kErrorBadParamCount, u"Parameter not optional."},
    {DISP_E_TYPEMISMATCH, kErrorTypeMismatch, u"Type mismatch."},
    {E_OUTOFMEMORY, kErrorNoMemory, u"Not enough memory resources are available to complete this operation."},
    {DISP_E_OVERFLOW, kErrorFailed, u"Out of present range."},
    {REGDB_E_CLASSNOTREG, kErrorFailed, u"Class not registered"},
    {CO_E_CLASSSTRING, kErrorFailed, u"Invalid class string"},
    {MK_E_UNAVAILABLE, kErrorFailed, u"Operation unavailable"},
    {E_NOTIMPL, kErrorFailed, u"Not implemented"},
    {E_INVALIDARG, kErrorFailed, u"The parameter is incorrect."},
};

const CodeRow* Find(HRESULT code) {
    for (const CodeRow& row : kCodes) {
        if (row.code == code) return &row;
    }
    return nullptr;
}

}  // namespace

const char* ErrorNameOf(HRESULT code) {
    const CodeRow* row = Find(code);
    return row ? row->name : kErrorFailed;
}

// A code without a row, such as E_NOINTERFACE, gets the same text as E_FAIL.
std::u16string DescriptionOf(HRESULT code) {
    const CodeRow* row = Find(code);
    return row ? row->description : u"Unspecified error";
}

}  // namespace plat::aut::bus
