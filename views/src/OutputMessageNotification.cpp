#include "views/OutputMessageNotification.h"

#include <algorithm>
#include <cstdio>
#include <iterator>

#include "orvik/TextConvert.h"
#include "platform/core/Messages.h"
#include "platform/windows/MessageQueue.h"
#include "views/ViewHost.h"

namespace vuna {

intptr_t NotifyOutputMessage(uint8_t selector, int32_t kind, const std::u16string& text, plat::Hwnd from) {
    ViewHost* host = GetViewHost();
    const plat::Hwnd frame = host ? host->MainWindow() : plat::Hwnd{};
    if (!frame) {
        return 0;
    }
    OutputMessageNotification record;
    record.base.header.hwndFrom = from;
    record.base.header.code = kOutputMessageNotify;
    record.base.payload[0] = selector;
    std::copy(std::begin(kOutputMessageMark), std::end(kOutputMessageMark), record.base.payload.begin() + 1);
    record.kind = kind;
    record.text = text;
    return plat::SendMessage(frame, plat::WM_NOTIFY, 0, plat::PackPointer(&record));
}

const OutputMessageNotification* AsOutputMessage(const FrameNotification& record) {
    if (record.header.code != kOutputMessageNotify ||
        !std::equal(std::begin(kOutputMessageMark), std::end(kOutputMessageMark), record.payload.begin() + 1))
        return nullptr;
    return reinterpret_cast<const OutputMessageNotification*>(&record);
}

std::u16string ViewIdText(const void* view) {
    char text[32];
    std::snprintf(text, sizeof text, "%p", view);
    return Orvik::fromUtf8(text);
}

}  // namespace vuna
