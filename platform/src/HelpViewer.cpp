/*
 * Shows help pages in a single reusable window and turns F1 into WM_HELP. ShowTopic splits a topic
 * into page and fragment, checks that the page lies below the help folder, remembers that folder
 * in g_root and loads the page into the viewer. Clicked links go through Open, which repeats the
 * check against g_root. The F1 filter works without the viewer: it only finds the window concerned
 * and sends it the message.
 */
#include "platform/shell/HelpViewer.h"

#include <QApplication>
#include <QCursor>
#include <QDir>
#include <QFileInfo>
#include <QKeyEvent>
#include <QPointer>
#include <QTextBrowser>
#include <QUrl>
#include <QVBoxLayout>
#include <QWidget>

#include "platform/core/Codes.h"
#include "platform/core/Messages.h"
#include "platform/windows/MessageQueue.h"
#include "platform/QtBridge.h"
#include "platform/shell/Shell.h"
#include "platform/core/Styles.h"
#include "platform/windows/Window.h"

namespace plat {
namespace {

// Becomes null by itself when the window is deleted on closing, so the next topic builds a new
// one.
QPointer<QWidget> g_viewer;
QString g_root;

QString ToQString(std::u16string_view text) {
    return QString::fromUtf16(text.data(), qsizetype(text.size()));
}

// The canonical page below the root, or empty: a topic never reaches outside the help folder.
QString PageBelowRoot(const QString& root, const QString& relative) {
    // Resolves links and ".." steps, and is empty for a path that does not exist.
    const QString canonicalRoot = QFileInfo(root).canonicalFilePath();
    const QString page = QFileInfo(QDir(root).filePath(relative)).canonicalFilePath();
    // The added slash matters: without it the root /help would also accept /help2/a.html.
    if (canonicalRoot.isEmpty() || page.isEmpty() || !page.startsWith(canonicalRoot + u'/')) return {};
    return QFileInfo(page).isFile() ? page : QString();
}

QTextBrowser* Browser() { return g_viewer ? g_viewer->findChild<QTextBrowser*>() : nullptr; }

void Open(QTextBrowser* browser, const QUrl& url) {
    if (!url.isRelative() && !url.isLocalFile()) {
        // Web and mail links of a help page belong to the user's browser and mail program.
        Shell::OpenDocument(url.toString().toStdU16String());
        return;
    }
    const QUrl target = browser->source().resolved(url);
    // Made relative to the root again because PageBelowRoot joins its argument to the root; a link
    // leading out then starts with ".." and fails the check.
    const QString page = PageBelowRoot(g_root, QDir(g_root).relativeFilePath(target.toLocalFile()));
    if (page.isEmpty()) return;
    QUrl source = QUrl::fromLocalFile(page);
    // The trip through a file path loses the fragment, so it is put back here.
    source.setFragment(target.fragment());
    browser->setSource(source);
}

QTextBrowser* EnsureViewer() {
    if (QTextBrowser* browser = Browser()) return browser;
    auto* window = new QWidget(nullptr, Qt::Window);
    window->setObjectName(QStringLiteral("vuna-help"));
    window->setAttribute(Qt::WA_DeleteOnClose);
    window->resize(800, 600);
    auto* layout = new QVBoxLayout(window);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* browser = new QTextBrowser(window);
    // Otherwise the browser would follow links itself and bypass the check in Open.
    browser->setOpenLinks(false);
    layout->addWidget(browser);
    QObject::connect(browser, &QTextBrowser::anchorClicked, browser,
                     [browser](const QUrl& url) { Open(browser, url); });
    QObject::connect(browser, &QTextBrowser::sourceChanged, window,
                     [window, browser] { window->setWindowTitle(browser->documentTitle()); });
    g_viewer = window;
    return browser;
}

// A Qt widget without a handle of its own is answered for by its nearest ancestor that has one.
Hwnd LayerWindowOf(QWidget* widget) {
    for (; widget != nullptr; widget = widget->parentWidget()) {
        if (const Hwnd hwnd = HandleOf(widget)) return hwnd;
    }
    return {};
}

class F1Filter : public QObject {
protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::KeyPress || static_cast<QKeyEvent*>(event)->key() != Qt::Key_F1)
            return false;
        // An application-wide filter also sees objects that are not widgets; the cast below must
        // not reach them.
        if (!watched->isWidgetType()) return false;
        const Hwnd item = LayerWindowOf(static_cast<QWidget*>(watched));
        if (!item) return false;
        Hwnd top = item;
        while (GetParent(top) && (GetWindowLong(top, GWL_STYLE) & WS_CHILD) != 0) top = GetParent(top);
        HelpInfo info;
        info.ctrlId = GetDlgCtrlID(item);
        info.item = item;
        const QPoint at = QCursor::pos();
        info.mousePos = {at.x(), at.y()};
        // The structure lives on this stack frame, so a handler must copy what it wants to keep.
        SendMessage(top, WM_HELP, 0, LParam(&info));
        return true;
    }
};

}  // namespace

namespace {

HelpViewer::Hook& TopicHook() {
    static HelpViewer::Hook hook;
    return hook;
}

}  // namespace

void HelpViewer::SetTestHook(Hook hook) { TopicHook() = std::move(hook); }

bool HelpViewer::ShowTopic(std::u16string_view helpFolder, std::u16string_view topic) {
    // A hook replaces the whole function, including the thread check.
    if (TopicHook()) return TopicHook()(helpFolder, topic);
    if (!MessageQueue::IsUiThread()) return false;
    QString relative = ToQString(topic);
    // "::/intro.html#setup" becomes the page "intro.html" and the fragment "setup". Leading
    // slashes must go, since QDir::filePath returns an absolute path unchanged.
    if (relative.startsWith(QStringLiteral("::"))) relative.remove(0, 2);
    while (relative.startsWith(u'/')) relative.remove(0, 1);
    QString fragment;
    if (const qsizetype hash = relative.indexOf(u'#'); hash >= 0) {
        fragment = relative.mid(hash + 1);
        relative.truncate(hash);
    }
    const QString root = ToQString(helpFolder);
    const QString page = PageBelowRoot(root, relative);
    // Leaves before g_root or the viewer is touched, so a missing topic keeps the page already
    // shown.
    if (page.isEmpty()) return false;

    g_root = QFileInfo(root).canonicalFilePath();
    QTextBrowser* browser = EnsureViewer();
    browser->setSearchPaths({g_root});
    QUrl source = QUrl::fromLocalFile(page);
    if (!fragment.isEmpty()) source.setFragment(fragment);
    browser->setSource(source);
    QWidget* window = browser->window();
    window->show();
    window->raise();
    window->activateWindow();
    return true;
}

void HelpViewer::Close() {
    if (g_viewer) delete g_viewer.data();
}

void HelpViewer::EnableF1Help() {
    static F1Filter* filter = nullptr;
    // Before the application object exists nothing is installed, and a later call can still do it.
    if (filter != nullptr || QApplication::instance() == nullptr) return;
    filter = new F1Filter;
    filter->setParent(QApplication::instance());
    QApplication::instance()->installEventFilter(filter);
}

}  // namespace plat
