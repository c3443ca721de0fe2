/*
 * Turns the language's error numbers into the ScriptError values that the rest of the engine
 * throws. Both makers copy the text from one fixed table and differ in the source they name and in
 * the position: a compile error knows its place at once, a runtime error gets it later from the
 * evaluator.
 */
#include "platform/vbscript/Errors.h"

#include <array>
#include <utility>

namespace plat::vbs {
namespace {

struct ErrorRow {
    int32_t number;
    std::u16string_view text;
};

// The search takes the first match, so a number must appear only once; the order of the rows does
// not matter to it.
constexpr std::array kErrors{
    ErrorRow{5, u"Invalid procedure call or argument"},
    ErrorRow{6, u"Overflow"},
    ErrorRow{7, u"Out of memory"},
    ErrorRow{9, u"Subscript out of range"},
    ErrorRow{10, u"This array is fixed or temporarily locked"},
    ErrorRow{11, u"Division by zero"},
    ErrorRow{13, u"Type mismatch"},
    ErrorRow{28, u"Out of stack space"},
    ErrorRow{35, u"Sub or Function not defined"},
    ErrorRow{91, u"Object variable not set"},
    ErrorRow{94, u"Invalid use of Null"},
    ErrorRow{424, u"Object required"},
    ErrorRow{429, u"Can't create object"},
    ErrorRow{438, u"Object doesn't support this property or method"},
    ErrorRow{450, u"Wrong number of arguments or invalid property assignment"},
    ErrorRow{451, u"Object not a collection"},
    ErrorRow{500, u"Variable is undefined"},
    ErrorRow{501, u"Illegal assignment"},
    ErrorRow{1002, u"Syntax error"},
    ErrorRow{1003, u"Expected ':'"},
    ErrorRow{1005, u"Expected '('"},
    ErrorRow{1006, u"Expected ')'"},
    ErrorRow{1010, u"Expected identifier"},
    ErrorRow{1011, u"Expected '='"},
    ErrorRow{1012, u"Expected 'If'"},
    ErrorRow{1013, u"Expected 'To'"},
    ErrorRow{1014, u"Expected 'End'"},
    ErrorRow{1015, u"Expected 'Function'"},
    ErrorRow{1016, u"Expected 'Sub'"},
    ErrorRow{1017, u"Expected 'Then'"},
    ErrorRow{1018, u"Expected 'Wend'"},
    ErrorRow{1019, u"Expected 'Loop'"},
    ErrorRow{1020, u"Expected 'Next'"},
    ErrorRow{1021, u"Expected 'Case'"},
    ErrorRow{1022, u"Expected 'Select'"},
    ErrorRow{1023, u"Expected expression"},
    ErrorRow{1024, u"Expected statement"},
    ErrorRow{1025, u"Expected end of statement"},
    ErrorRow{1026, u"Expected integer constant"},
    ErrorRow{1029, u"Expected 'With'"},
    ErrorRow{1032, u"Invalid character"},
    ErrorRow{1033, u"Unterminated string constant"},
    ErrorRow{1039, u"Invalid 'exit' statement"},
    ErrorRow{1041, u"Name redefined"},
    ErrorRow{1044, u"Cannot use parentheses when calling a Sub"},
    ErrorRow{1045, u"Expected literal constant"},
    ErrorRow{1046, u"Expected 'In'"},
};

}  // namespace

// A number without a row gives empty text, not a failure. Err.Raise relies on this to see that it
// must supply a description itself.
std::u16string_view ErrorText(int32_t number) {
    for (const ErrorRow& row : kErrors) {
        if (row.number == number) return row.text;
    }
    return {};
}

ScriptError MakeCompileError(int32_t number, int32_t line, int32_t column) {
    return ScriptError{number, std::u16string(ErrorText(number)), kCompileSource, line, column};
}

// The line of -1 marks the error as not yet placed. Evaluator::execBlock fills in the statement's
// line and column where it finds a negative line, so a real position must never be set here.
ScriptError MakeRuntimeError(int32_t number) {
    return ScriptError{number, std::u16string(ErrorText(number)), kRuntimeSource, -1, -1};
}

}  // namespace plat::vbs
