/*
 * Looks up a fixed English text for an HRESULT. HresultText scans kTexts from the top and returns
 * the text of the first row whose code matches. The views point at string literals, so a returned
 * text stays valid for the life of the program.
 */
#include "platform/automation/Hresult.h"

namespace plat::aut {

namespace {

struct TextRow {
    HRESULT code;
    std::u16string_view text;
};

constexpr TextRow kTexts[] = {
    {E_NOTIMPL, u"Not implemented"},
    {E_NOINTERFACE, u"No such interface supported"},
    {E_POINTER, u"Invalid pointer"},
    {E_ABORT, u"Operation aborted"},
    {E_FAIL, u"Unspecified error"},
    {E_UNEXPECTED, u"Catastrophic failure"},
    {E_ACCESSDENIED, u"Access is denied."},
    {E_INVALIDARG, u"The parameter is incorrect."},
    {E_OUTOFMEMORY, u"Not enough storage is available to complete this operation."},
    {CLASS_E_NOAGGREGATION, u"Class does not support aggregation (or class object is remote)"},
    {REGDB_E_CLASSNOTREG, u"Class not registered"},
    {CO_E_CLASSSTRING, u"Invalid class string"},
    {TYPE_E_ELEMENTNOTFOUND, u"Element not found."},
    {DISP_E_MEMBERNOTFOUND, u"Member not found."},
    {DISP_E_PARAMNOTFOUND, u"Parameter not found."},
    {DISP_E_TYPEMISMATCH, u"Type mismatch."},
    {DISP_E_UNKNOWNNAME, u"Unknown name."},
    {DISP_E_OVERFLOW, u"Out of present range."},
    {DISP_E_BADINDEX, u"Invalid index."},
    {DISP_E_BADPARAMCOUNT, u"Invalid number of parameters."},
    {DISP_E_PARAMNOTOPTIONAL, u"Parameter not optional."},
};

}  // namespace

std::u16string_view HresultText(HRESULT code) {
    for (const TextRow& row : kTexts) {
        if (row.code == code) return row.text;
    }
    // S_OK and other codes without a row end here: the caller gets an empty view, not a generic
    // message.
    return {};
}

}  // namespace plat::aut
