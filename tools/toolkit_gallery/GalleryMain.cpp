// The toolkit's gallery for developers: shows one page of what the toolkit computes and saves a
// screenshot of it, or prints the computed values.
//
//   toolkit_gallery --list                               names every page
//   toolkit_gallery PAGE out.png [--dark]                pages: icons, icon-table, colours, cells, charts,
//   dialogs, treelist,
//                                                        treelist-drag, splitter, editors, suggest, macros,
//                                                        combo, overview, toolbar
//   toolkit_gallery print TOPIC [ARGS] [--dpi N] [--dark]
//       topics: metrics, theme, icons, layout WIDTH HEIGHT, treelist-scroll LINES
//   toolkit_gallery print ticks MIN MAX TYPE [relative]
//
// A page takes the screen's DPI. Exits 1 when the picture could not be saved or holds nothing but
// the page background, 2 on a wrong command line.

#include <QApplication>
#include <QDir>
#include <QFont>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
#include <QScreen>
#include <QWidget>
#include <chrono>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "CellsPage.h"
#include "ChartsPage.h"
#include "ChartsPrint.h"
#include "ColoursPage.h"
#include "ComboPage.h"
#include "DialogsPage.h"
#include "EditorsPage.h"
#include "GalleryPrint.h"
#include "IconTablePage.h"
#include "IconsPage.h"
#include "MacrosPage.h"
#include "OverviewPage.h"
#include "SplitterPage.h"
#include "SuggestPage.h"
#include "ToolbarPage.h"
#include "TreeListDragPage.h"
#include "TreeListPage.h"
#include "platform/windows/MessageQueue.h"
#include "platform/QtBridge.h"
#include "platform/core/Styles.h"
#include "toolkit/AppearanceManager.h"

namespace {

using vuna::AppearanceManager;
using vuna::gallery::GalleryPage;

struct PageEntry {
    const char* name;
    std::function<std::unique_ptr<GalleryPage>()> make;
};

const PageEntry kPages[] = {
    {"icons", [] { return std::make_unique<vuna::gallery::IconsPage>(); }},
    {"colours", [] { return std::make_unique<vuna::gallery::ColoursPage>(); }},
    {"cells", [] { return std::make_unique<vuna::gallery::CellsPage>(); }},
    {"charts", [] { return std::make_unique<vuna::gallery::ChartsPage>(); }},
    {"dialogs", [] { return std::make_unique<vuna::gallery::DialogsPage>(); }},
    {"treelist", [] { return std::make_unique<vuna::gallery::TreeListPage>(); }},
    {"treelist-drag", [] { return std::make_unique<vuna::gallery::TreeListDragPage>(); }},
    {"splitter", [] { return std::make_unique<vuna::gallery::SplitterPage>(); }},
    {"editors", [] { return std::make_unique<vuna::gallery::EditorsPage>(); }},
    {"suggest", [] { return std::make_unique<vuna::gallery::SuggestPage>(); }},
    {"macros", [] { return std::make_unique<vuna::gallery::MacrosPage>(); }},
    {"combo", [] { return std::make_unique<vuna::gallery::ComboPage>(); }},
    {"overview", [] { return std::make_unique<vuna::gallery::OverviewPage>(); }},
    {"toolbar", [] { return std::make_unique<vuna::gallery::ToolbarPage>(); }},
    {"icon-table", [] { return std::make_unique<vuna::gallery::IconTablePage>(); }},
};

struct Options {
    std::string command;
    std::string argument;
    // The words after a print topic.
    std::vector<std::string_view> more;
    int dpi = 0;
    bool dark = false;
};

int Usage() {
    std::fprintf(stderr,
                 "usage: toolkit_gallery PAGE out.png [--dark]\n"
                 "       toolkit_gallery print TOPIC [ARGS] [--dpi N] [--dark]\n"
                 "       toolkit_gallery print ticks MIN MAX TYPE [relative]\n"
                 "pages: icons, icon-table, colours, cells, charts, dialogs, treelist, treelist-drag, "
                 "splitter, editors, "
                 "suggest, macros, combo, overview, toolbar; topics: metrics, theme, icons, layout WIDTH "
                 "HEIGHT, treelist-scroll LINES\n");
    return 2;
}

bool Parse(int argc, char** argv, Options* options) {
    std::vector<std::string_view> plain;
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if (arg == "--dark") {
            options->dark = true;
        } else if (arg == "--dpi") {
            if (i + 1 >= argc) return false;
            char* end = nullptr;
            const long dpi = std::strtol(argv[++i], &end, 10);
            if (!end || *end != '\0' || dpi < 1 || dpi > 2000) return false;
            options->dpi = int(dpi);
        } else if (arg.starts_with("--")) {
            return false;
        } else {
            plain.push_back(arg);
        }
    }
    if (plain.size() < 2) return false;
    options->command = plain[0];
    options->argument = plain[1];
    options->more.assign(plain.begin() + 2, plain.end());
    // Only a print topic takes arguments of its own.
    if (!options->more.empty() && options->command != "print") return false;
    // Pages read the screen; only printing takes a DPI of its own.
    return options->command == "print" || options->dpi == 0;
}

// Lets the window system map and paint the page; bounded, whatever it does.
void Settle() {
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(500);
    while (std::chrono::steady_clock::now() < until) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        plat::MessageQueue::ProcessPending();
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
}

// Whether any pixel differs from the page background.
bool ShowsSomething(const QImage& image, plat::ColorRef background) {
    const QRgb back =
        qRgb(plat::GetRValue(background), plat::GetGValue(background), plat::GetBValue(background));
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if ((image.pixel(x, y) & 0xFFFFFFu) != (back & 0xFFFFFFu)) return true;
        }
    }
    return false;
}

int ShowPage(const PageEntry& entry, const QString& out) {
    std::unique_ptr<GalleryPage> page = entry.make();
    const plat::Size size = page->GetPageSize();
    const plat::Hwnd hwnd = page->Create({}, plat::Rect::FromSize(0, 0, size.cx, size.cy),
                                         u"vuna toolkit gallery", plat::WS_POPUP);
    if (!hwnd) {
        std::fprintf(stderr, "toolkit_gallery: the %s page could not be made\n", entry.name);
        return 1;
    }
    plat::ShowWindow(hwnd, plat::SW_SHOW);
    Settle();
    page->OnShown();
    Settle();
    QImage shot;
    if (const QImage* own = page->OwnShot()) {
        shot = *own;
    } else if (page->CapturesScreen()) {
        // What a user sees there: the page with every window over it.
        const plat::Rect r = plat::GetWindowRect(hwnd);
        if (QScreen* screen = QGuiApplication::primaryScreen())
            shot = screen->grabWindow(0, r.left, r.top, r.Width(), r.Height()).toImage();
    }
    if (shot.isNull()) shot = plat::WidgetOf(hwnd)->grab().toImage();
    if (shot.isNull() || !shot.save(out, "PNG")) {
        std::fprintf(stderr, "toolkit_gallery: no picture written to %s\n", qPrintable(out));
        return 1;
    }
    if (!ShowsSomething(shot, page->GetBackground())) {
        std::fprintf(stderr, "toolkit_gallery: the %s page shows nothing but its background\n", entry.name);
        return 1;
    }
    AppearanceManager& appearance = AppearanceManager::GetInstance();
    std::printf("%s %dx%d at %d DPI, icon size %d\n", qPrintable(out), shot.width(), shot.height(),
                appearance.GetScreenDpi().horizontal, appearance.GetIconSizeValue());
    return 0;
}

int Run(const Options& options) {
    AppearanceManager& appearance = AppearanceManager::GetInstance();
    appearance.SetDarkMode(options.dark);
    appearance.Initialize(nullptr, options.dpi);
    if (options.command == "print" && options.argument == "ticks") {
        if (!vuna::gallery::PrintTicks(std::vector<std::string>(options.more.begin(), options.more.end()),
                                       stdout))
            return Usage();
        return std::fflush(stdout) == 0 ? 0 : 1;
    }
    if (options.command == "print") {
        if (!vuna::gallery::PrintTopic(options.argument, options.more, stdout)) return Usage();
        return std::fflush(stdout) == 0 ? 0 : 1;
    }
    for (const PageEntry& entry : kPages) {
        if (options.command == entry.name)
            return ShowPage(entry, QString::fromLocal8Bit(options.argument.c_str()));
    }
    return Usage();
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 2 && std::string_view(argv[1]) == "--list") {
        for (const PageEntry& entry : kPages) std::printf("%s\n", entry.name);
        return std::fflush(stdout) == 0 ? 0 : 1;
    }
    Options options;
    if (!Parse(argc, argv, &options)) return Usage();
    // The layer scales by the screen's DPI itself; Qt must not scale a second time.
    setenv("QT_ENABLE_HIGHDPI_SCALING", "0", 1);
    QApplication app(argc, argv);
    std::setlocale(LC_NUMERIC, "C");
    const QDir fonts(QStringLiteral("/usr/share/fonts/truetype/dejavu"));
    for (const QString& name : fonts.entryList({QStringLiteral("*.ttf")}, QDir::Files)) {
        QFontDatabase::addApplicationFont(fonts.filePath(name));
    }
    QApplication::setFont(QFont(QStringLiteral("DejaVu Sans"), 9));

    const int status = Run(options);
    // Pages go first, then the manager's objects, then the windows, all before the application.
    AppearanceManager::Shutdown();
    plat::ShutdownWindows();
    return status;
}
