// What the frame hands the macro engine: the macro folders at start-up, the periodic check of
// the macro files, and the feature-usage mask it keeps across runs. The frame owns the engine and
// gives the macro runtime its entries over it.

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "app/FeatureUsage.h"
#include "app/InstallPaths.h"
#include "app/MacroRuntime.h"
#include "app/frame/CMainFrame.h"
#include "app/frame/MainFrameApplicationHost.h"
#include "app/frame/MenuLabels.h"
#include "automation/AutomationException.h"
#include "automation/ComTables.h"
#include "automation/ScriptingEngine.h"
#include "automation/ViewImpl.h"
#include "orvik/TextConvert.h"
#include "platform/automation/ClassRegistry.h"
#include "platform/controls/MessageBox.h"
#include "platform/core/Messages.h"
#include "platform/windows/Focus.h"
#include "platform/windows/MessageQueue.h"
#include "platform/windows/Window.h"
#include "toolkit/AppearanceManager.h"
#include "views/CFileView.h"
#include "views/ViewMessages.h"

namespace vuna {
namespace {

constexpr char16_t kScriptFiles[] = u"*.vbs";
// The status bar's images of a reload with and without errors.
constexpr uint32_t kIconMacroErrors = 10256;
constexpr uint32_t kIconMacrosLoaded = 10373;
// "Repeat last macro"'s drop-down lists at most this many recent macros.
constexpr size_t kRecentMacroMenuLength = 15;
constexpr int32_t kOutputWarning = 2;
static_assert(FeatureUsage::kVbsMacro == kFeatureVbsMacro &&
                  FeatureUsage::kDotNetMacro == kFeatureDotNetMacro,
              "the engine's feature bits are the mask's");

std::u16string FolderPattern(std::u16string folder) {
    if (folder.empty()) return {};
    if (folder.back() != u'/') folder += u'/';
    return folder + kScriptFiles;
}

// The engine's view of the frame.
class FrameMacroEngineHost : public ScriptingEngineHost {
public:
    explicit FrameMacroEngineHost(CMainFrame& frame)
        : m_frame(frame), m_application(frame, [](CFileView* view) -> vna::View* {
              return view ? new vna::ViewImpl(view) : nullptr;
          }) {}

    vna::ApplicationHost* ApplicationHost() override { return &m_application; }
    void ShowStatusText(const std::u16string& text) override {
        static const plat::MsgId id = plat::RegisterWindowMessage(u"CMainFrame::ShowStatusBarString");
        if (m_frame.GetHwnd())
            plat::SendMessage(m_frame.GetHwnd(), id, 1, plat::PackPointer<plat::LParam>(text.c_str()));
    }
    void NotifyReloadExtensions(int32_t phase) override {
        const std::vector<CFileView*> views = m_frame.Views();
        for (CFileView* view : views)
            if (view && view->GetHwnd())
                plat::SendMessage(view->GetHwnd(), ReloadExtensionsMessageId(), plat::WParam(phase), 0);
    }
    void UseFeature(uint32_t bit) override { FeatureUsage::Add(bit); }
    int32_t MessageBox(const std::u16string& text, const std::u16string& caption, uint32_t type) override {
        return plat::MessageBox(m_frame.GetHwnd(), text, caption, type);
    }
    plat::Hwnd FocusWindow() override { return plat::GetFocus(); }
    void RestoreFocus(plat::Hwnd window) override {
        if (plat::IsWindow(window)) plat::SetFocus(window);
    }
    int32_t ErrorImage() override { return AppearanceManager::GetInstance().GetImageIndex(kIconMacroErrors); }
    int32_t LoadedImage() override {
        return AppearanceManager::GetInstance().GetImageIndex(kIconMacrosLoaded);
    }
    std::u16string CommonMacroCodeFile() override { return InstallPaths::Get().commonMacroCodeFile; }

private:
    CMainFrame& m_frame;
    MainFrameApplicationHost m_application;
};

}  // namespace

void CMainFrame::StartMacroEngine() {
    if (m_macroEngine) return;
    // The engine makes its script host by class; entered once, since entering them again would drop
    // factories that others added since.
    plat::aut::Guid known;
    if (plat::aut::Failed(plat::aut::ClassRegistry::Instance().CLSIDFromProgID(u"Vuna.Application", known)))
        RegisterAutomationClasses();
    m_macroEngineHost = std::make_shared<FrameMacroEngineHost>(*this);
    m_macroEngine =
        std::make_shared<ScriptingEngine>(m_macroEngineHost.get(), InstallPaths::Get().libraryFolder);
    ScriptingEngine::SetCurrent(m_macroEngine.get());
    // Hooks set by someone else (tests, tools) stay theirs.
    const std::weak_ptr<ScriptingEngine> weak = m_macroEngine;
    if (!MacroRuntime::HasEngine()) {
        MacroRuntime::Engine engine;
        engine.load = [weak](const std::u16string& script, const std::vector<std::u16string>& extra,
                             const std::u16string& additional) {
            const auto e = weak.lock();
            return e && e->LoadMacros(script, extra, additional);
        };
        engine.reload = [weak](bool force) {
            const auto e = weak.lock();
            return e && e->ReloadMacros(force);
        };
        engine.setSharedCode = [weak](const std::vector<std::u16string>& code) {
            if (const auto e = weak.lock()) e->SetExtraFilesAndReload(code);
        };
        MacroRuntime::SetEngine(std::move(engine));
        m_ownsMacroEngine = true;
    }
    if (!MacroRuntime::HasRunner()) {
        MacroRuntime::SetRunner([this, weak](const std::u16string& name) {
            const auto e = weak.lock();
            if (!e) return;
            const bool busy = MacroBusy();
            SetMacroBusy(true);
            try {
                e->RunMacro(name);
            } catch (vna::AutomationException* thrown) {
                // A macro started again while it runs: a warning, never the end of the program.
                PrintToOutputPane(kOutputWarning, vna::TakeException(thrown)->Message());
            }
            SetMacroBusy(busy);
        });
        m_ownsMacroRunner = true;
    }
}

void CMainFrame::StopMacroEngine() {
    if (!m_macroEngine) return;
    if (std::exchange(m_ownsMacroRunner, false)) MacroRuntime::SetRunner({});
    if (std::exchange(m_ownsMacroEngine, false)) MacroRuntime::SetEngine({});
    if (ScriptingEngine::Current() == m_macroEngine.get()) ScriptingEngine::SetCurrent(nullptr);
    m_macroEngine->Shutdown();
}

ViewMacroConnector* CMainFrame::MacroConnector() {
    return m_macroEngine ? m_macroEngine->MacroConnector() : nullptr;
}

void CMainFrame::LoadMacroFolders() {
    StartMacroEngine();
    std::u16string additional = m_config.get() ? std::u16string(m_config.getAdditionalMacroPath()) : u"";
    if (additional.empty())
        if (const char* value = std::getenv("AdditionalMacroPath")) additional = Orvik::fromUtf8(value);
    // A failed load leaves the engine without macros until a reload succeeds; the engine reports it.
    MacroRuntime::LoadMacros(FolderPattern(InstallPaths::Get().macroFolder), {}, FolderPattern(additional));
}

void CMainFrame::OnMacroFilesTimer() {
    // Disabled or safe-started macros stay off: a reload would load them after all.
    if (!MacrosLoaded() || !MacroRuntime::ReloadMacros(false)) return;
    if (!m_config.get() || !m_config.getAutoRunLastMacroAfterChange()) return;
    const CIRecentSettings recent = m_config.getRecentSettings();
    const char16_t* last = recent.get() ? recent.getLastSelectedMacro() : nullptr;
    if (last && *last) RunMacro(last);
}

plat::LResult CMainFrame::OnRepeatLastMacro(MapCall&) {
    if (MacroBusy()) return 0;
    const CIRecentSettings recent = m_config.get() ? m_config.getRecentSettings() : CIRecentSettings();
    const char16_t* last = recent.get() ? recent.getLastSelectedMacro() : nullptr;
    if (last && *last) RunMacro(last);
    return 0;
}

void CMainFrame::ChooseRecentMacro(plat::Point at) {
    const CIRecentSettings recent = m_config.get() ? m_config.getRecentSettings() : CIRecentSettings();
    if (!recent.get()) return;
    const std::vector<std::u16string> names = recent.getRecentMacro();
    const std::vector<std::u16string> offered(names.begin(),
                                              names.begin() + std::min(names.size(), kRecentMacroMenuLength));
    std::vector<std::u16string> texts;
    for (const std::u16string& name : offered) texts.push_back(MenuItemText(name));
    const int32_t chosen = ChooseFromPopupMenu(texts, {}, at, 0);
    if (chosen >= 0 && size_t(chosen) < offered.size()) RunMacro(offered[size_t(chosen)]);
}

void CMainFrame::MergeStoredFeatureUsage() {
    FeatureUsage::MergeStored(m_config.get() ? uint32_t(m_config.getFeatureBits()) : 0);
}

void CMainFrame::StoreFeatureUsage() {
    if (m_config.get()) m_config.setFeatureBits(int(FeatureUsage::Bits()));
}

}  // namespace vuna
