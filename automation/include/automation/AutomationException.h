#pragma once

#include <cstdint>
#include <memory>
#include <string>

namespace vna {

// The one error of the automation interfaces, always thrown as a pointer to a heap object. The
// key function (the destructor, defined once in the program) and the default visibility give
// the class one type identity, so that libraries opened with dlopen catch it by type.
class __attribute__((visibility("default"))) AutomationException {
public:
    AutomationException(std::u16string message, std::u16string source, int32_t code)
        : m_message(std::move(message)), m_source(std::move(source)), m_code(code) {}
    AutomationException(const AutomationException& other) = default;
    virtual ~AutomationException();

    const std::u16string& Message() const { return m_message; }
    const std::u16string& Source() const { return m_source; }
    int32_t Code() const { return m_code; }

private:
    std::u16string m_message;
    std::u16string m_source;
    int32_t m_code;
};

// E_FAIL: the code of every raise site of the automation objects.
inline constexpr int32_t kAutomationErrorCode = int32_t(0x80004005u);

// The sources of the raise sites.
inline constexpr char16_t kSourceApplication[] = u"automation\\AutApplication";
inline constexpr char16_t kSourceView[] = u"automation\\AutView";
inline constexpr char16_t kSourceSettings[] = u"automation\\AutSettings";
inline constexpr char16_t kSourceRegex[] = u"";

// Every catch site takes the thrown pointer through this one owner, so it is freed exactly once.
inline std::unique_ptr<AutomationException> TakeException(AutomationException* thrown) {
    return std::unique_ptr<AutomationException>(thrown);
}

// Raises the error as every raise site does.
[[noreturn]] inline void RaiseAutomationError(std::u16string message, std::u16string source) {
    throw new AutomationException(std::move(message), std::move(source), kAutomationErrorCode);
}

}  // namespace vna
