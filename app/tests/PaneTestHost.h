#pragma once

#include "WindowRecorder.h"
#include "config/XMLConfigFactoryImpl.h"
#include "platform/core/Rect.h"
#include "views/ViewHost.h"

namespace vuna::test {

// The program around a pane under test: a main window that logs what it gets, and a fresh
// configuration. It is the views' host while it lives.
class PaneTestHost : public ViewHost {
public:
    PaneTestHost() {
        config = CIAppConfig(GetConfigFactory()->CreateConfigObject(::AppConfig::kTypeId), false);
        frame.Create(plat::Hwnd(), plat::Rect{0, 0, 10, 10});
        SetViewHost(this);
    }
    ~PaneTestHost() override {
        SetViewHost(nullptr);
        if (frame.IsWindow()) plat::DestroyWindow(frame.GetHwnd());
    }
    plat::Hwnd MainWindow() override { return frame.GetHwnd(); }
    CIAppConfig AppConfig() override { return config; }
    bool AutomationCallInProgress() override { return false; }
    bool MacroRunning() override { return false; }
    void ViewActivated(plat::Hwnd) override {}
    ViewMacroConnector* MacroConnector() override { return nullptr; }

    CIAppConfig config;
    WindowRecorder frame;
};

}  // namespace vuna::test
