// Shows a frame with the layer's bars on the real window system and saves what the screen shows.
// Usage: platform_frame_demo OUTPUT.png [menu]
// With "menu" the picture shows the File popup, opened from the keyboard (F10, Down).

#include <QApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFont>
#include <QFontDatabase>
#include <QImage>
#include <QPixmap>
#include <QScreen>
#include <QTimer>
#include <QWidget>
#include <QWindow>
#include <cstdio>

#include "platform/core/BarConstants.h"
#include "platform/drawing/DeviceContext.h"
#include "platform/core/GdiConstants.h"
#include "platform/drawing/Icon.h"
#include "platform/core/Keys.h"
#include "platform/drawing/IconStore.h"
#include "platform/windows/IdleHandler.h"
#include "platform/drawing/ImageList.h"
#include "platform/windows/Menu.h"
#include "platform/controls/MenuBar.h"
#include "platform/core/MenuConstants.h"
#include "platform/windows/MessageLoop.h"
#include "platform/windows/MessagePump.h"
#include "platform/windows/MessageQueue.h"
#include "platform/core/Messages.h"
#include "platform/drawing/Painting.h"
#include "platform/QtBridge.h"
#include "platform/controls/ReBar.h"
#include "platform/controls/StatusBar.h"
#include "platform/core/Styles.h"
#include "platform/core/SysColor.h"
#include "platform/controls/ToolBar.h"
#include "platform/windows/UpdateUi.h"
#include "platform/core/WindowPos.h"

namespace {

using namespace plat;

// One id stands for a command wherever it appears. Open, Save and Find are both menu items and
// tool bar buttons, so a single UIEnable(kSave) can reach the two forms of Save.
constexpr uint32_t kOpen = 57601;
constexpr uint32_t kSave = 57603;
constexpr uint32_t kExit = 57665;
constexpr uint32_t kWrap = 32801;
constexpr uint32_t kFind = 32802;
constexpr uint32_t kHistory = 32900;
constexpr uint32_t kAbout = 57664;

// A flat table that describes a tree: the entries after an MF_POPUP belong to that popup until one
// carries MF_END. Help carries both flags because it is the last popup of the bar and still has an
// item of its own. A new last item must take over MF_END from the one before it.
constexpr MenuTableItem kMenu[] = {
    {MF_POPUP, 0, u"&File"},     {0, kOpen, u"&Open...\tCtrl+O"}, {0, kSave, u"&Save"},
    {MF_END, kExit, u"E&xit"},   {MF_POPUP, 0, u"&Edit"},         {MF_END, kFind, u"&Find..."},
    {MF_POPUP, 0, u"&View"},     {MF_END, kWrap, u"&Wrap lines"}, {MF_POPUP | MF_END, 0, u"&Help"},
    {MF_END, kAbout, u"&About"},
};

// The 1 is no command but the index of a status bar part, the one OnIdle writes its line number
// to.
constexpr UpdateUiEntry kUpdateMap[] = {
    {kSave, UPDUI_MENUPOPUP | UPDUI_TOOLBAR},
    {1, UPDUI_STATUSBAR},
};

// The main window with its menu bar, tool bar and status bar. It has a fixed order of use: Create,
// then Build, then the message loop, then Release while the object still exists.
class DemoFrame : public Window, public IdleHandler {
public:
    DemoFrame() : m_ui(kUpdateMap) {}

    // Needs the frame's window, since GetHwnd() is the parent of the menu bar, the rebar and the
    // status bar. The tool bar is a child of the rebar instead, which is why the rebar is made
    // first.
    void Build() {
        m_menu = LoadMenu(kMenu);
        m_menuBar.Create(GetHwnd(), 1);
        m_menuBar.AttachMenu(m_menu);
        m_rebar.Create(GetHwnd(), 2);
        m_toolBar.Create(m_rebar.GetHwnd(), {0, 0, 10, 10}, 3);
        m_images = ImageList_Create(16, 16, ILC_COLOR32 | ILC_MASK, 4, 4);
        for (uint32_t id : IconStore::Ids()) {
            // Four images are enough: the buttons below use indexes 0 to 3. Icons with the
            // disabled look are passed over and take up no index.
            if (ImageList_GetImageCount(m_images) == 4) {
                break;
            }
            if (!IconStore::IsDisabledLook(id)) {
                HIcon icon = IconStore::Load(id, 16);
                // The -1 appends instead of replacing, so the icons are numbered in the order they
                // are loaded.
                ImageList_ReplaceIcon(m_images, -1, icon);
                DestroyIcon(icon);
            }
        }
        const TbButton buttons[] = {
            {0, int32_t(kOpen), TBSTATE_ENABLED, BTNS_BUTTON, 0, nullptr},
            {1, int32_t(kSave), TBSTATE_ENABLED, BTNS_BUTTON, 0, nullptr},
            {0, 0, 0, BTNS_SEP, 0, nullptr},
            {2, int32_t(kFind), TBSTATE_ENABLED | TBSTATE_CHECKED, BTNS_CHECK, 0, nullptr},
            {3, int32_t(kHistory), TBSTATE_ENABLED, BTNS_DROPDOWN | BTNS_SHOWTEXT, 0, u"History"},
        };
        const Hwnd tb = m_toolBar.GetHwnd();
        SendMessage(tb, TB_SETIMAGELIST, 0, LParam(m_images.Value()));
        SendMessage(tb, TB_SETEXTENDEDSTYLE, 0, TBSTYLE_EX_DRAWDDARROWS);
        // The 5 must match the length of buttons, with the separator counted.
        SendMessage(tb, TB_ADDBUTTONS, 5, PackPointer(buttons));
        ReBarBandInfo band;
        band.fMask = RBBIM_CHILD | RBBIM_CHILDSIZE;
        band.hwndChild = tb;
        // Measured after the buttons were added, so that the band has room for them.
        band.cxMinChild = m_toolBar.IdealWidth();
        band.cyMinChild = m_toolBar.IdealHeight();
        SendRecord(m_rebar.GetHwnd(), RB_INSERTBAND, WParam(-1), band);

        m_status.Create(GetHwnd(), 4);
        // Right edges, not widths: the parts run from 0 to 240, from 240 to 360, and from there to
        // the end of the bar (-1). Parts 0 and 2 get fixed texts here; part 1 is left for OnIdle.
        const int32_t parts[] = {240, 360, -1};
        SendMessage(m_status.GetHwnd(), SB_SETPARTS, 3, PackPointer(parts));
        SendMessage(m_status.GetHwnd(), SB_SETTEXT, 0, PackPointer(u"Ready"));
        SendMessage(m_status.GetHwnd(), SB_SETTEXT, 2, PackPointer(u"UTF-8"));

        m_ui.UIAddMenu(m_menu);
        m_ui.UIAddToolBar(tb);
        m_ui.UIAddStatusBar(m_status.GetHwnd());
        Layout();
    }

    MenuBar& Bar() { return m_menuBar; }

    // The menu is detached from the bar before it is destroyed, so the bar does not keep a handle
    // to a menu that is gone.
    void Release() {
        m_menuBar.AttachMenu(nullptr);
        DestroyMenu(m_menu);
        ImageList_Destroy(m_images);
    }

    bool OnIdle() override {
        // What a view would report; the map pushes it to the bars.
        m_ui.UIEnable(kSave, false);
        m_ui.UISetText(1, u"Line 1 of 120");
        m_ui.UIUpdateToolBar();
        m_ui.UIUpdateStatusBar();
        m_ui.UIUpdateMenuBar();
        return false;
    }

    bool ProcessWindowMessage(Hwnd hwnd, MsgId msg, WParam wParam, LParam lParam, LResult& result,
                              uint32_t mapId) override {
        // A size message can come while the frame is being created, before Build has made the
        // bars; the test for the status bar, which is made last, keeps Layout from running then.
        // The message still goes on to the base class.
        if (msg == WM_SIZE && m_status.GetHwnd()) {
            Layout();
        }
        if (msg == WM_PAINT) {
            PaintClient();
            result = 0;
            return true;
        }
        return Window::ProcessWindowMessage(hwnd, msg, wParam, lParam, result, mapId);
    }

private:
    // Stacks the menu bar and the rebar at the top, puts the status bar at the bottom and keeps
    // what is left for PaintClient. In a client area 260 high, with bars of 20, 30 and 22, the
    // text area runs from 50 to 238.
    void Layout() {
        const Rect client = GetClientRect(GetHwnd());
        const int32_t menuHeight = m_menuBar.IdealHeight();
        MoveWindow(m_menuBar.GetHwnd(), 0, 0, client.right, menuHeight, true);
        // The height is passed as 0 and the real one is asked for below with RB_GETBARHEIGHT, once
        // the rebar has its new width.
        MoveWindow(m_rebar.GetHwnd(), 0, menuHeight, client.right, 0, true);
        const int32_t statusHeight = StatusBar::DefaultHeight();
        MoveWindow(m_status.GetHwnd(), 0, client.bottom - statusHeight, client.right, statusHeight, true);
        m_clientTop = menuHeight + int32_t(SendMessage(m_rebar.GetHwnd(), RB_GETBARHEIGHT));
        m_clientBottom = client.bottom - statusHeight;
        InvalidateRect(GetHwnd(), nullptr, true);
    }

    void PaintClient() {
        PaintStruct ps;
        DeviceContext* dc = BeginPaint(GetHwnd(), &ps);
        const Rect client = GetClientRect(GetHwnd());
        dc->FillSolidRect({0, m_clientTop, client.right, m_clientBottom}, GetSysColor(COLOR_WINDOW));
        dc->SetBkMode(TRANSPARENT);
        dc->SetTextColor(GetSysColor(COLOR_WINDOWTEXT));
        const char16_t* lines[] = {u"2026-12-31 02:00:00.001 INFO  service started",
                                   u"2026-12-31 02:00:00.250 WARN  cache is cold",
                                   u"2026-12-31 02:00:01.003 INFO  listening on port 8080"};
        // The lines start 4, 22 and 40 pixels below the bars.
        int32_t y = m_clientTop + 4;
        for (const char16_t* line : lines) {
            dc->TextOut(6, y, line);
            y += 18;
        }
        EndPaint(GetHwnd(), &ps);
    }

    UpdateUi m_ui;
    HMenu m_menu = nullptr;
    MenuBar m_menuBar;
    ReBar m_rebar;
    ToolBar m_toolBar;
    StatusBar m_status;
    HImageList m_images;
    // Written by Layout and read by PaintClient. Both are 0 until the first Layout, which
    // describes an empty area.
    int32_t m_clientTop = 0;
    int32_t m_clientBottom = 0;
};

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: platform_frame_demo OUTPUT.png [menu]\n");
        return 2;
    }
    QApplication app(argc, argv);
    const QDir fonts(QStringLiteral("/usr/share/fonts/truetype/dejavu"));
    // A missing folder gives an empty list, and the loop then adds nothing.
    for (const QString& name : fonts.entryList({QStringLiteral("*.ttf")}, QDir::Files)) {
        QFontDatabase::addApplicationFont(fonts.filePath(name));
    }
    QApplication::setFont(QFont(QStringLiteral("DejaVu Sans"), 9));

    // Stays 1 unless a picture is really saved, so leaving the loop early counts as failure.
    int result = 1;
    {
        MessageLoop loop;
        DemoFrame frame;
        if (!frame.Create(Hwnd(), {20, 20, 20 + 520, 20 + 260}, u"vuna", WS_OVERLAPPEDWINDOW)) {
            return 1;
        }
        frame.Build();
        loop.AddIdleHandler(&frame);
        ShowWindow(frame.GetHwnd(), SW_SHOW);

        // The picture is taken once the window system has shown the window (or after ten seconds,
        // which then gives a failing grey picture), with a moment for the first paint to arrive.
        const QString output = QString::fromLocal8Bit(argv[1]);
        const bool withMenu = argc > 2 && QString::fromLocal8Bit(argv[2]) == QStringLiteral("menu");
        QWidget* widget = WidgetOf(frame.GetHwnd());
        QDeadlineTimer deadline(10000);
        QTimer poll;
        poll.setInterval(50);
        int settled = 0;
        QObject::connect(&poll, &QTimer::timeout, [&] {
            const bool exposed = widget->windowHandle() && widget->windowHandle()->isExposed();
            // Polls count only while the window is exposed. The sixth such poll goes on, about 250
            // ms after the first one; an expired deadline goes on in either case.
            if ((!exposed || ++settled < 6) && !deadline.hasExpired()) {
                return;
            }
            // Stopped first, so that the picture is not started a second time by a later tick.
            poll.stop();
            if (withMenu) {
                // The popup is a window of its own: the screen is grabbed while it is open.
                QTimer::singleShot(500, [&] {
                    const QPixmap shot = widget->screen()->grabWindow(0, widget->x(), widget->y(),
                                                                      widget->width(), widget->height());
                    // The tests run from left to right, so a null or grey picture is never written
                    // to the output file.
                    result = !shot.isNull() && !shot.toImage().allGray() && shot.save(output) ? 0 : 1;
                    if (QWidget* popup = QApplication::activePopupWidget()) popup->close();
                });
                // The grab is scheduled before the keys are sent. The order counts on the popup
                // keeping control inside TranslateKey while it is open: the timer then fires,
                // takes the picture and closes the popup, and only after that is the quit message
                // posted. Sending the keys first would leave nothing to close the popup.
                frame.Bar().TranslateKey({frame.GetHwnd(), WM_KEYDOWN, VK_F10, 0});
                frame.Bar().TranslateKey({frame.GetHwnd(), WM_KEYDOWN, VK_DOWN, 0});
                PostQuitMessage(0);
                return;
            }
            QPixmap shot = widget->screen()->grabWindow(widget->winId());
            if (shot.isNull() || shot.toImage().allGray()) {
                // Some servers give nothing back for a window; the root window then holds it.
                shot = widget->screen()->grabWindow(0, widget->x(), widget->y(), widget->width(),
                                                    widget->height());
            }
            // The tool bar's icons are in colour: a grey picture means the frame never showed.
            const bool shown = !shot.isNull() && !shot.toImage().allGray();
            result = shown && shot.save(output) ? 0 : 1;
            PostQuitMessage(0);
        });
        poll.start();
        loop.Run();
        // The loop is declared before the frame and so outlives it; without this it would be left
        // with a pointer to a destroyed handler.
        loop.RemoveIdleHandler(&frame);
        frame.Release();
    }
    ShutdownWindows();
    return result;
}
