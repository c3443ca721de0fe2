/*
 * Opens one log file in a real view window and offers it to scripts through two automation
 * objects. The constructor sets up the process-wide parts first, then the main window, the file
 * view inside it and last the View and Settings objects. State holds all of these and also plays
 * both host roles, so the global host pointers lead into it while the session lives. A failed step
 * returns early and leaves the View object empty, which is what Ok() tests. The destructor undoes
 * the setup in an order that keeps hosts and windows usable while messages are still being
 * handled.
 */
#include "ViewSession.h"

#include <QApplication>
#include <QImage>
#include <QWidget>
#include <chrono>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <thread>

#include "automation/AutomationHost.h"
#include "automation/ComSettings.h"
#include "automation/ComView.h"
#include "automation/SettingsImpl.h"
#include "automation/ViewImpl.h"
#include "config/AppConfigRoot.h"
#include "config/ConfigInterfaces.h"
#include "config/XMLConfigFactoryImpl.h"
#include "orvik/TextConvert.h"
#include "platform/QtBridge.h"
#include "platform/core/Styles.h"
#include "platform/windows/MessagePump.h"
#include "platform/windows/MessageQueue.h"
#include "platform/windows/Window.h"
#include "toolkit/AppearanceManager.h"
#include "views/CFileView.h"
#include "views/CLargeFileView.h"
#include "views/ViewHost.h"

namespace vbsrun {

namespace {

// Stands for the program's frame: prints what the automation objects tell it and, as the frame
// does, has the view take changed colours.
class MainWindow : public plat::Window {
public:
    vuna::CLargeFileView* view = nullptr;

protected:
    bool ProcessWindowMessage(plat::Hwnd, plat::MsgId msg, plat::WParam wParam, plat::LParam lParam,
                              plat::LResult& result, uint32_t) override {
        if (msg != plat::RegisterWindowMessage(u"UpdateAllViews")) return false;
        std::printf("UpdateAllViews %lld %lld\n", (long long)wParam, (long long)lParam);
        std::fflush(stdout);
        // Null until the constructor has finished loading and again from the start of the
        // teardown; a message in those phases is printed but recolours nothing.
        if (view) view->UpdateColoring();
        result = 0;
        return true;
    }
};

}  // namespace

struct ViewSession::State : vuna::ViewHost, vuna::AutomationHost {
    // QApplication keeps the reference to argc, so the caller's variable has to outlive the
    // session.
    State(int& argc, char** argv) : app(argc, argv) {}

    plat::Hwnd MainWindow() override { return main.GetHwnd(); }
    CIAppConfig AppConfig() override { return config::GetAppConfigRoot(); }
    bool AutomationCallInProgress() override { return true; }
    bool MacroRunning() override { return true; }
    void ViewActivated(plat::Hwnd) override {}
    vuna::ViewMacroConnector* MacroConnector() override { return nullptr; }
    // Climbs from the window through its parents, so a child control inside the view resolves to
    // the view as well. A null window, or a chain that does not meet the view, gives nullptr.
    vuna::CFileView* ViewFromWindow(plat::Hwnd window) const override {
        for (; window; window = plat::GetParent(window))
            if (fileView && fileView->GetHwnd() == window) return fileView;
        return nullptr;
    }

    // Members are destroyed in reverse order, so the application, declared first, outlives the
    // window and the automation references below it.
    QApplication app;
    vbsrun::MainWindow main;
    vuna::CFileView* fileView = nullptr;
    plat::aut::Ref<vuna::CComView> view;
    plat::aut::Ref<vuna::CComSettings> settings;
};

ViewSession::ViewSession(int& argc, char** argv, const std::string& path) {
    // The layer scales by the screen's DPI itself; Qt must not scale a second time.
    setenv("QT_ENABLE_HIGHDPI_SCALING", "0", 1);
    m_state = std::make_unique<State>(argc, argv);
    // On Unix the QApplication constructor adopts the user's locale, so the numeric part is put
    // back only after State exists; set earlier, it would be overwritten and decimal commas could
    // return.
    std::setlocale(LC_NUMERIC, "C");
    State& s = *m_state;
    AppConfig* root = dynamic_cast<AppConfig*>(GetConfigFactory()->CreateConfigObject(AppConfig::kTypeId));
    config::SetAppConfigRoot(root);
    root->Release();
    vuna::AppearanceManager::GetInstance().Initialize(nullptr, 96);
    vuna::SetViewHost(&s);
    vuna::AutomationHost::SetCurrent(&s);
    if (!s.main.Create({}, {0, 0, 800, 500}, u"vbs_run", plat::WS_POPUP | plat::WS_CLIPCHILDREN)) return;

    CIRecentFileSetting entry(GetConfigFactory()->CreateConfigObject(::RecentFileSetting::kTypeId), false);
    entry.setFilePath(Orvik::fromUtf8(path).c_str());
    entry.setCurrentPath(Orvik::fromUtf8(path).c_str());
    try {
        s.fileView = new vuna::CFileView(Orvik::fromUtf8(path), nullptr, entry, false, nullptr);
    } catch (const std::exception& e) {
        // The assignment did not happen when the constructor threw, so fileView is still null and
        // the destructor skips it.
        std::fprintf(stderr, "vbs_run: %s\n", e.what());
        return;
    }
    if (!s.fileView->Create(s.main.GetHwnd(), {0, 0, 800, 500})) {
        delete s.fileView;
        s.fileView = nullptr;
        return;
    }
    plat::ShowWindow(s.main.GetHwnd(), plat::SW_SHOW);
    s.fileView->InitializeContent();
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    // Pumping here lets posted work reach the window while the positions are being found. The loop
    // also ends at the deadline, and the code after it runs either way.
    while (!s.fileView->GetLogView()->AreLinePositionsValid() && std::chrono::steady_clock::now() < until) {
        plat::PumpPendingMessages();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    s.main.view = s.fileView->GetLogView();
    s.view = plat::aut::Ref<vuna::CComView>(new vuna::CComView(new vna::ViewImpl(s.fileView)));
    s.settings = plat::aut::Ref<vuna::CComSettings>(new vuna::CComSettings(new vna::SettingsImpl()));
}

ViewSession::~ViewSession() {
    // The automation objects go first because they were built on the view, and main.view is
    // cleared so that a late UpdateAllViews does not reach a destroyed window.
    State& s = *m_state;
    s.view.reset();
    s.settings.reset();
    s.main.view = nullptr;
    if (s.fileView && plat::IsWindow(s.fileView->GetHwnd())) plat::DestroyWindow(s.fileView->GetHwnd());
    if (s.main.GetHwnd()) plat::DestroyWindow(s.main.GetHwnd());
    plat::MessageQueue::ProcessPending();
    // The hosts are cleared only after the pending messages have run, since their handlers may
    // still ask for them, and before m_state frees the object they point to.
    vuna::AutomationHost::SetCurrent(nullptr);
    vuna::SetViewHost(nullptr);
    config::SetAppConfigRoot(nullptr);
    vuna::AppearanceManager::Shutdown();
    plat::ShutdownWindows();
}

bool ViewSession::Ok() const { return m_state->view.get() != nullptr; }

plat::aut::DispatchObject* ViewSession::View() const { return m_state->view.get(); }

plat::aut::DispatchObject* ViewSession::Settings() const { return m_state->settings.get(); }

bool ViewSession::Shot(const std::string& png) {
    // Handles what is already queued first, so the picture shows the effect of earlier commands.
    plat::MessageQueue::ProcessPending();
    QWidget* widget = m_state->fileView ? plat::WidgetOf(m_state->fileView->GetHwnd()) : nullptr;
    if (!widget) return false;
    const QImage image = widget->grab().toImage();
    return !image.isNull() && image.save(QString::fromStdString(png), "PNG");
}

}  // namespace vbsrun
