/*
 * Checks that an automation error, thrown as a pointer, is caught by its type and keeps its
 * message, source and code. One test hands throwing functions to a library loaded at run time and
 * looks at what its catch returns; the other catches the pointer here and passes it to an owner.
 */
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <string>

#include "automation/AutomationException.h"

namespace vna {
namespace {

void RaiseFromTheProgram() { RaiseAutomationError(u"Invalid index for view access!", kSourceApplication); }
void RaiseSomethingElse() { throw 7; }

TEST(AutomationException, CaughtByTypeInALibraryOpenedLocally) {
    // RTLD_LOCAL keeps the library's symbols out of the global scope, so the match by type must
    // work without them.
    void* library = dlopen(VUNA_CATCH_PROBE, RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(library, nullptr) << dlerror();
    using Catch = int32_t (*)(void (*)(), std::u16string*);
    const auto catchError = reinterpret_cast<Catch>(dlsym(library, "CatchAutomationError"));
    ASSERT_NE(catchError, nullptr);

    std::u16string message;
    // The sanitizer build reports a leak or a second delete of the thrown object.
    EXPECT_EQ(catchError(&RaiseFromTheProgram, &message), kAutomationErrorCode);
    EXPECT_EQ(message, u"Invalid index for view access!|automation\\AutApplication");
    // A thrown int is not an automation error and yields 1.
    EXPECT_EQ(catchError(&RaiseSomethingElse, &message), 1);
    dlclose(library);
}

TEST(AutomationException, CopiesAndOwnerFreeOnce) {
    try {
        RaiseAutomationError(u"Macro execution is stopped!", kSourceView);
    } catch (AutomationException* thrown) {
        const auto error = TakeException(thrown);
        const AutomationException copy(*error);
        EXPECT_EQ(copy.Message(), u"Macro execution is stopped!");
        EXPECT_EQ(copy.Source(), u"automation\\AutView");
        EXPECT_EQ(copy.Code(), int32_t(0x80004005u));
    }
}

}  // namespace
}  // namespace vna
