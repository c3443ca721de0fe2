// A library opened with dlopen that catches what the program throws, as the bridges do.
#include <string>

#include "automation/AutomationException.h"

extern "C" __attribute__((visibility("default"))) int32_t CatchAutomationError(void (*raise)(),
                                                                               std::u16string* message) {
    try {
        raise();
    } catch (vna::AutomationException* thrown) {
        const std::unique_ptr<vna::AutomationException> error = vna::TakeException(thrown);
        *message = error->Message() + u"|" + error->Source();
        return error->Code();
    } catch (...) {
        return 1;
    }
    return 0;
}
