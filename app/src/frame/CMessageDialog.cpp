#include "app/frame/CMessageDialog.h"

#include <memory>

#include "platform/controls/RichTextControl.h"
#include "platform/core/Codes.h"
#include "platform/core/ControlStyles.h"
#include "platform/core/Messages.h"
#include "platform/core/Styles.h"

namespace vuna {
namespace {

plat::DialogTemplate MessageTemplate(std::u16string title) {
    plat::DialogTemplate tmpl;
    tmpl.title = std::move(title);
    tmpl.style = plat::WS_POPUP | plat::WS_CAPTION | plat::WS_SYSMENU;
    tmpl.rect = {0, 0, 320, 210};
    plat::DialogItem text;
    text.id = CMessageDialog::kTextId;
    text.style = plat::WS_VSCROLL | plat::WS_BORDER | plat::WS_TABSTOP;
    text.rect = plat::Rect::FromSize(7, 7, 306, 174);
    text.make = [] { return std::unique_ptr<plat::Window>(std::make_unique<plat::RichTextControl>()); };
    plat::DialogItem ok;
    ok.className = u"Button";
    ok.text = u"OK";
    ok.id = plat::IDOK;
    ok.style = plat::BS_DEFPUSHBUTTON | plat::WS_TABSTOP;
    ok.rect = plat::Rect::FromSize(263, 188, 50, 14);
    tmpl.items = {std::move(text), std::move(ok)};
    return tmpl;
}

}  // namespace

CMessageDialog::CMessageDialog(std::u16string title, std::u16string text)
    : plat::Dialog(MessageTemplate(std::move(title))), m_text(std::move(text)) {}

bool CMessageDialog::ProcessWindowMessage(plat::Hwnd hwnd, plat::MsgId msg, plat::WParam wParam,
                                          plat::LParam lParam, plat::LResult& result, uint32_t mapId) {
    if (mapId == 0 && msg == plat::WM_INITDIALOG) {
        plat::SetDlgItemText(hwnd, kTextId, m_text);
        result = 1;
        return true;
    }
    if (mapId == 0 && msg == plat::WM_COMMAND &&
        (plat::LoWord(wParam) == plat::IDOK || plat::LoWord(wParam) == plat::IDCANCEL)) {
        plat::EndDialog(hwnd, plat::LoWord(wParam));
        result = 0;
        return true;
    }
    return plat::Dialog::ProcessWindowMessage(hwnd, msg, wParam, lParam, result, mapId);
}

}  // namespace vuna
