/*
 * Shows a macro list above a compile error list and takes the page's picture while the macro
 * list's context menu is open. OnShown creates and fills both lists, selects a macro, lets pending
 * messages run and arms a timer before it raises the menu, because the call that raises it does
 * not return until the menu has closed. The timer's image lands in m_shot, which OwnShot hands out
 * once it is not null. Paint adds the two captions.
 */
#include "MacrosPage.h"

#include <QApplication>
#include <QGuiApplication>
#include <QPixmap>
#include <QScreen>
#include <QTimer>
#include <QWidget>
#include <memory>
#include <string>
#include <vector>

#include "platform/windows/Focus.h"
#include "platform/windows/MessageQueue.h"
#include "platform/drawing/Painting.h"
#include "platform/core/Styles.h"
#include "platform/windows/Window.h"
#include "toolkit/AppearanceManager.h"
#include "toolkit/ErrorList.h"
#include "toolkit/MacroList.h"
#include "toolkit/ThemeColors.h"

namespace vuna::gallery {

class GalleryMacroList : public CMacroList {};
class GalleryErrorList : public CErrorList {};

MacrosPage::MacrosPage() = default;
// Defaulted here and not in the header, because the unique_ptr members need the complete list
// classes to delete them.
MacrosPage::~MacrosPage() = default;

plat::Size MacrosPage::GetPageSize() const { return {Scaled(620), Scaled(360)}; }

plat::ColorRef MacrosPage::GetBackground() const {
    return AppearanceManager::GetInstance().GetThemeColors()[ThemeColors::panelBack].GetColor();
}

void MacrosPage::OnShown() {
    const plat::Size size = GetPageSize();
    const int32_t m = Scaled(10);
    // Bottom edge of the upper list. At scale 1 the macros take 30 to 200 and the errors 226 to
    // 350, which leaves the captions at 8 and 206 free.
    const int32_t split = Scaled(200);
    m_macros = std::make_unique<GalleryMacroList>();
    m_errors = std::make_unique<GalleryErrorList>();
    const uint32_t style = plat::WS_CHILD | plat::WS_VISIBLE | plat::WS_BORDER;
    m_macros->Create(GetHwnd(), {m, Scaled(30), size.cx - m, split}, u"", style);
    m_errors->Create(GetHwnd(), {m, split + Scaled(26), size.cx - m, size.cy - m}, u"", style);
    m_macros->AddDialogColumns();
    m_errors->AddDialogColumns();
    m_macros->SetMacros({
        {{u"/home/ana/macros/Summary.vbs"}, u"Summary of errors", u"Ctrl-F5"},
        {{u"/home/ana/macros/Export.cs", u"/home/ana/macros/Common.cs"},
         u"Export selection",
         u"Ctrl-Shift-E"},
        {{u"/home/ana/macros/Timing.vbs"}, u"Request timing", u"Alt-NUM_7"},
        {{}, u"Unsaved macro", u""},
    });
    m_errors->SetErrors({
        std::make_shared<ErrorItem>(ErrorItem{u"Expected 'End Sub'", u"/home/ana/macros/Timing.vbs", 42}),
        std::make_shared<ErrorItem>(
            ErrorItem{u"CS0103: The name 'lines' does not exist in the current context",
                      u"/home/ana/macros/Export.cs", 17}),
    });
    m_macros->SetSelectedLine(1);
    plat::SetFocus(m_macros->GetHwnd());
    // The picture is read from the screen, so the page and its lists have to be painted before the
    // menu takes over.
    plat::UpdateWindow(GetHwnd());
    plat::MessageQueue::ProcessPending();

    // The menu runs its own loop: the picture is taken from inside it, then the menu is closed.
    const plat::Rect page = plat::GetWindowRect(GetHwnd());
    // Armed before the menu opens; a timer started after HandleListEvent would come too late.
    // Without a screen m_shot stays null, yet the menu is still closed, so OnShown can return.
    QTimer::singleShot(600, [this, page] {
        if (QScreen* screen = QGuiApplication::primaryScreen())
            m_shot = screen->grabWindow(0, page.left, page.top, page.Width(), page.Height()).toImage();
        if (QWidget* menu = QApplication::activePopupWidget()) menu->close();
    });
    TreeListEvent menuKey(TreeListEventKind::ContextMenu);
    m_macros->HandleListEvent(menuKey);
}

void MacrosPage::Paint(plat::DeviceContext& dc) {
    const plat::ColorRef text =
        AppearanceManager::GetInstance().GetThemeColors()[ThemeColors::menuText].GetColor();
    DrawLabel(dc, Scaled(10), Scaled(8), u"Macros: the context menu of the selected macro", text, true);
    DrawLabel(dc, Scaled(10), Scaled(206), u"Compile errors", text, true);
}

}  // namespace vuna::gallery
