#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/windows/Dialog.h"
#include "platform/windows/DialogTemplate.h"
#include "toolkit/CtlColored.h"

namespace vuna {

// The small modeless dialog of long operations on the user-interface thread. It shows only when
// the operation outlasts its delay, disables its parent from WM_INITDIALOG to WM_CLOSE, shows a
// bar (a marquee for a negative maximum) and a status text, and offers Cancel, which sets
// `cancelled` for the operation to poll. The owner pumps messages between its steps
// (PumpPendingMessages), then closes (WM_CLOSE) and destroys the dialog.
class CProgressDlg : public CCtlColored<plat::Dialog> {
public:
    static constexpr int32_t kTemplateId = 307;
    static constexpr int32_t kStatusId = 1166;
    static constexpr int32_t kProgressId = 1131;
    static constexpr uintptr_t kShowTimer = 0;

    // Template 307: 260 x 80 dialog units with the status text, the bar and the Cancel button.
    static plat::DialogTemplate MakeTemplate();

    CProgressDlg(std::u16string caption, int32_t rangeMin, int32_t rangeMax, int32_t showDelay);
    // A caption from the string table (empty for an id that has no text).
    CProgressDlg(uint32_t captionId, int32_t rangeMin, int32_t rangeMax, int32_t showDelay);
    ~CProgressDlg() override;

    // Throttled: the same position again at most once a second, a new text at most twice a second.
    // A null text leaves the shown one.
    void SetProgress(int32_t position, const char16_t* text = nullptr);

    const std::u16string& GetCaption() const { return caption; }
    const std::u16string& GetStatusText() const { return statusText; }

    bool ProcessWindowMessage(plat::Hwnd hwnd, plat::MsgId msg, plat::WParam wParam, plat::LParam lParam,
                              plat::LResult& result, uint32_t mapId) override;

    bool cancelled = false;
    // While non-zero the delay timer does not show the window; the owner decides.
    int32_t stayHidden = 0;

private:
    void OnInitDialog();
    void OnCancel();
    void EnableParent();

    std::u16string statusText;
    plat::Hwnd progressBar;
    std::u16string caption;
    int32_t rangeMin = 0;
    int32_t rangeMax = 100;
    int32_t lastPos = -1;
    uint32_t lastPosTick = 0;
    uint32_t lastTextTick = 0;
    int32_t showDelay = 0;
    // The parent this dialog disabled, enabled again at WM_CLOSE (or when the window goes first).
    plat::Hwnd disabledParent;
};

}  // namespace vuna
