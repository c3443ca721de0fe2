// Registration, object handles and the release functions.
#include <cstdlib>
#include <cstring>
#include <string>

#include "automation/Application.h"
#include "automation/AutomationException.h"
#include "automation/Creator.h"
#include "automation/FileWriter.h"
#include "automation/MarshalTest.h"
#include "automation/Settings.h"
#include "automation/View.h"
#include "vncsappc/ExportFrame.h"

using vncsappc::registration;

VNCSAPPC_EXPORT void registerApp(vna::Application* application, vna::Creator* creator, uint8_t* stop,
                                 uint8_t* trace, uint8_t* inCall) noexcept {
    // Only the pointers are stored and each later call reads the flags through them, so the flags
    // must outlive every call. Registering again replaces the whole record.
    registration() = {application, creator, stop, trace, inCall};
}

VNCSAPPC_EXPORT vna::Application* AppHandle() noexcept { return registration().application; }

// The registered application belongs to the program: releasing it is a no-op, so that a caller
// that releases what AppHandle gave cannot destroy it.
VNCSAPPC_EXPORT void Release_Application(vna::Application* object) noexcept {
    if (object && object != registration().application) delete object;
}
VNCSAPPC_EXPORT void Release_View(vna::View* object) noexcept { delete object; }
VNCSAPPC_EXPORT void Release_Settings(vna::Settings* object) noexcept { delete object; }
VNCSAPPC_EXPORT void Release_FileWriter(vna::FileWriter* object) noexcept { delete object; }
VNCSAPPC_EXPORT void Release_MarshalTest(vna::MarshalTest* object) noexcept { delete object; }

// For blocks that came from malloc, such as the one from getErrorMessage. Objects made with new
// have their own release functions.
VNCSAPPC_EXPORT void ReleaseMemory(void* block) noexcept { std::free(block); }

VNCSAPPC_EXPORT void ReleaseStringArray(void** texts, int32_t count) noexcept {
    // Frees the texts before the array that holds their addresses. A null array skips the loop,
    // and free accepts null.
    for (int32_t i = 0; texts && i < count; ++i) std::free(texts[i]);
    std::free(texts);
}

VNCSAPPC_EXPORT void ReleaseError(vna::AutomationException* error) noexcept { delete error; }

// The text is a string object made with new, so it must not go to ReleaseMemory.
VNCSAPPC_EXPORT void releaseString(std::u16string* text) noexcept { delete text; }

// The same block is returned and stored in copy, so it must be released only once. It is null when
// there is no error object or no memory.
VNCSAPPC_EXPORT char16_t* getErrorMessage(const vna::AutomationException* error, char16_t** copy) noexcept {
    char16_t* block = nullptr;
    if (error) {
        const std::u16string& message = error->Message();
        // One unit more for the terminator: a message of 4 units takes 10 bytes.
        block = static_cast<char16_t*>(std::malloc((message.size() + 1) * sizeof(char16_t)));
        if (block) {
            std::memcpy(block, message.data(), message.size() * sizeof(char16_t));
            block[message.size()] = 0;
        }
    }
    if (copy) *copy = block;
    return block;
}
