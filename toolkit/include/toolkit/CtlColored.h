#pragma once

#include "platform/drawing/DeviceContext.h"
#include "platform/windows/MessageMap.h"
#include "platform/core/Messages.h"
#include "platform/windows/Window.h"
#include "toolkit/AppearanceManager.h"
#include "toolkit/ThemeColors.h"

namespace vuna {

// The colour mixin of dialogs and tool bars: in dark mode it answers the control-colour messages
// from the theme colours; in light mode the controls keep their own colours. The window's map
// chains to ProcessCtlColor before its base.
template <class T>
class CCtlColored : public T {
public:
    using T::T;

    bool ProcessCtlColor(plat::MsgId msg, plat::WParam wParam, plat::LParam lParam, plat::LResult& result,
                         uint32_t mapId) {
        plat::MessageMap map(*this, msg, wParam, lParam, result, mapId);
        return map.On(plat::WM_CTLCOLOREDIT, [&] {
            return Answer(wParam, lParam, ThemeColors::ctlEditBack);
        }) || map.On(plat::WM_CTLCOLORLISTBOX, [&] {
            return Answer(wParam, lParam, ThemeColors::ctlListBack);
        }) || map.On(plat::WM_CTLCOLORBTN, [&] {
            return Answer(wParam, lParam, ThemeColors::ctlButtonBack);
        }) || map.On(plat::WM_CTLCOLORDLG, [&] {
            return Answer(wParam, lParam, ThemeColors::windowBack);
        }) || map.On(plat::WM_CTLCOLORSCROLLBAR, [&] {
            return Answer(wParam, lParam, ThemeColors::ctlScrollBack);
        }) || map.On(plat::WM_CTLCOLORSTATIC, [&] {
            return Answer(wParam, lParam, ThemeColors::ctlStaticBack);
        });
    }

    bool ProcessWindowMessage(plat::Hwnd hwnd, plat::MsgId msg, plat::WParam wParam, plat::LParam lParam,
                              plat::LResult& result, uint32_t mapId) override {
        return ProcessCtlColor(msg, wParam, lParam, result, mapId) ||
               T::ProcessWindowMessage(hwnd, msg, wParam, lParam, result, mapId);
    }

private:
    plat::LResult Answer(plat::WParam wParam, plat::LParam lParam, ThemeColors::Entry entry) {
        AppearanceManager& appearance = AppearanceManager::GetInstance();
        auto* dc = plat::UnpackPointer<plat::DeviceContext>(wParam);
        if (!appearance.IsDarkMode() || !dc) {
            this->SetMsgHandled(false);
            return 0;
        }
        const plat::Hwnd control = plat::Hwnd::FromParam(uintptr_t(lParam));
        dc->SetTextColor(plat::IsWindowEnabled(control) ? 0xFFFFFF : 0x808080);
        dc->SetBkColor(0);
        return appearance.GetThemeColors()[entry].GetBrush().ToLResult();
    }
};

}  // namespace vuna
