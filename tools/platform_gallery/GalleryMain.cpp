// Shows a dialog with each native control of the platform layer and saves a screenshot of it, for
// people to look at the controls: platform_gallery [out.png]. Exits with 1 when the picture could
// not be taken or shows nothing but the dialog background.

#include <QApplication>
#include <QDir>
#include <QFont>
#include <QFontDatabase>
#include <QImage>
#include <QPixmap>
#include <QWidget>
#include <chrono>
#include <clocale>
#include <cstdio>
#include <thread>

#include "platform/core/Codes.h"
#include "platform/core/ControlMessages.h"
#include "platform/core/ControlStyles.h"
#include "platform/controls/DateTimePickerControl.h"
#include "platform/windows/Dialog.h"
#include "platform/windows/MessageQueue.h"
#include "platform/QtBridge.h"
#include "platform/core/Styles.h"

namespace {

using plat::DialogItem;
using plat::Rect;

// The field order differs from the parameter order: the extended style comes before the rectangle
// in DialogItem, but last here so that it can be left out.
DialogItem Item(const char16_t* cls, const char16_t* text, int32_t id, uint32_t style, Rect r,
                uint32_t ex = 0) {
    return {cls, text, id, style, ex, r, {}};
}

// The ids are repeated as plain numbers in Fill and in main, so a changed id must be changed there
// too.
plat::DialogTemplate Gallery() {
    using namespace plat;
    DialogTemplate t;
    t.title = u"vuna controls";
    t.style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME;
    t.rect = Rect::FromSize(0, 0, 260, 206);
    // The order matters as well as the positions: WS_GROUP on 110 starts the radio group and
    // WS_GROUP on 112 ends it, which makes 110 and 111 exclude each other. The right column ends
    // at 136 + 117 = 253, as the Cancel button does at 203 + 50, leaving a margin of 7 in the
    // width of 260.
    t.items = {
        Item(u"Static", u"Static text, left aligned", 100, SS_LEFT, Rect::FromSize(7, 7, 120, 10)),
        Item(u"Edit", u"Single-line edit", 101, WS_TABSTOP | ES_AUTOHSCROLL, Rect::FromSize(7, 20, 120, 14),
             WS_EX_CLIENTEDGE),
        Item(u"Edit", u"Multi-line edit\r\nsecond line\r\nthird line", 102,
             WS_TABSTOP | ES_MULTILINE | ES_WANTRETURN | WS_VSCROLL, Rect::FromSize(7, 38, 120, 40),
             WS_EX_CLIENTEDGE),
        Item(u"ComboBox", u"", 103, WS_TABSTOP | CBS_DROPDOWNLIST, Rect::FromSize(7, 84, 120, 14)),
        Item(u"ComboBox", u"", 104, WS_TABSTOP | CBS_DROPDOWN, Rect::FromSize(7, 102, 120, 14)),
        Item(u"SysDateTimePick32", u"", 105, WS_TABSTOP | DTS_SHOWNONE, Rect::FromSize(7, 120, 120, 14)),
        Item(u"msctls_progress32", u"", 106, 0, Rect::FromSize(7, 140, 120, 10)),
        Item(u"msctls_progress32", u"", 107, PBS_MARQUEE, Rect::FromSize(7, 154, 120, 10)),
        Item(u"Button", u"Options", 108, BS_GROUPBOX, Rect::FromSize(136, 7, 117, 80)),
        Item(u"Button", u"Check box", 109, WS_TABSTOP | BS_AUTOCHECKBOX, Rect::FromSize(144, 20, 100, 12)),
        Item(u"Button", u"First choice", 110, WS_TABSTOP | WS_GROUP | BS_AUTORADIOBUTTON,
             Rect::FromSize(144, 36, 100, 12)),
        Item(u"Button", u"Second choice", 111, BS_AUTORADIOBUTTON, Rect::FromSize(144, 52, 100, 12)),
        Item(u"Static", u"Centred", 112, SS_CENTER | WS_GROUP, Rect::FromSize(136, 96, 117, 10)),
        Item(u"Button", u"OK", IDOK, WS_TABSTOP | BS_DEFPUSHBUTTON, Rect::FromSize(146, 184, 50, 14)),
        Item(u"Button", u"Cancel", IDCANCEL, WS_TABSTOP, Rect::FromSize(203, 184, 50, 14)),
    };
    return t;
}

// Gives the controls contents that a template cannot hold. It needs the dialog to exist already,
// because each message goes to a child window found by its id.
void Fill(plat::Hwnd dlg) {
    using namespace plat;
    for (const char16_t* s : {u"Errors only", u"Warnings and errors", u"Everything"}) {
        SendDlgItemMessage(dlg, 103, CB_ADDSTRING, 0, PackPointer(s));
        SendDlgItemMessage(dlg, 104, CB_ADDSTRING, 0, PackPointer(s));
    }
    // Index 1 is the second string, "Warnings and errors". Box 104 has an edit field, so it can
    // show a text that is not in its list.
    SendDlgItemMessage(dlg, 103, CB_SETCURSEL, 1);
    SetDlgItemText(dlg, 104, u"/var/log/syslog");
    // The third value is the day of the week, counted from Sunday as 0: 31 December 2026 is a
    // Thursday, hence 4.
    SystemTime st{2026, 12, 4, 31, 23, 59, 0, 0};
    SendDlgItemMessage(dlg, 105, DTM_SETSYSTEMTIME, WParam(GDT_VALID), PackPointer(&st));
    SendDlgItemMessage(dlg, 106, PBM_SETPOS, 60);
    // A marquee bar shows no position; it has to be set moving instead.
    SendDlgItemMessage(dlg, 107, PBM_SETMARQUEE, 1);
    CheckDlgButton(dlg, 109, BST_CHECKED);
    CheckDlgButton(dlg, 110, BST_CHECKED);
}

// Lets the window system map and paint the dialog; bounded, whatever it does.
void Settle() {
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(500);
    while (std::chrono::steady_clock::now() < until) {
        // Two queues need serving: Qt's own events and the messages of the platform layer.
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        plat::MessageQueue::ProcessPending();
        // A short rest, so that the loop does not keep a processor busy when nothing is pending.
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
}

// Distinct colours in the picture: the dialog background alone gives one or two.
int Colours(const QImage& image) {
    QList<QRgb> seen;
    // Looking at each second pixel in both directions reads about a quarter of the picture. The
    // list stops growing at 64 colours, which keeps the linear search short and is still far above
    // the limit of 8 used in main.
    for (int y = 0; y < image.height(); y += 2) {
        for (int x = 0; x < image.width(); x += 2) {
            const QRgb c = image.pixel(x, y);
            if (!seen.contains(c) && seen.size() < 64) seen.push_back(c);
        }
    }
    return int(seen.size());
}

}  // namespace

int main(int argc, char** argv) {
    // Has to come before QApplication, which reads the variable when it starts; the last argument
    // replaces a value already set by the user.
    setenv("QT_ENABLE_HIGHDPI_SCALING", "0", 1);
    QApplication app(argc, argv);
    // Has to come after QApplication, whose constructor takes the locale from the environment on
    // Unix. This puts the decimal point back for the C number functions.
    std::setlocale(LC_NUMERIC, "C");
    const QDir fonts(QStringLiteral("/usr/share/fonts/truetype/dejavu"));
    for (const QString& name : fonts.entryList({QStringLiteral("*.ttf")}, QDir::Files)) {
        QFontDatabase::addApplicationFont(fonts.filePath(name));
    }
    QApplication::setFont(QFont(QStringLiteral("DejaVu Sans"), 9));
    const QString out = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("platform_gallery.png");

    int status = 1;
    {
        plat::Dialog dialog(Gallery());
        const plat::Hwnd dlg = dialog.Create({});
        if (!dlg) {
            std::fprintf(stderr, "platform_gallery: the dialog could not be made\n");
            return 1;
        }
        Fill(dlg);
        plat::ShowWindow(dlg, plat::SW_SHOW);
        plat::GotoDlgCtrl(plat::GetDlgItem(dlg, 101));
        Settle();
        // The widget draws itself into the picture, so windows lying over the dialog on the screen
        // do not show in it.
        const QImage shot = plat::WidgetOf(dlg)->grab().toImage();
        // Saved before the colours are counted: a picture without controls still exits with 1, but
        // the file is there to look at.
        if (shot.isNull() || !shot.save(out)) {
            std::fprintf(stderr, "platform_gallery: no screenshot written to %s\n", qPrintable(out));
        } else if (Colours(shot) < 8) {
            std::fprintf(stderr, "platform_gallery: the screenshot shows no controls\n");
        } else {
            std::printf("%s\n", qPrintable(out));
            status = 0;
        }
    }
    // The dialog was destroyed at the end of the block above, before the layer is shut down.
    plat::ShutdownWindows();
    return status;
}
