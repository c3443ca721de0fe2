// What the frame hands the macro engine: the macro folders at start-up, the periodic check of
// the macro files, and the feature-usage mask it keeps across runs.

#include <cstdlib>
#include <string>
#include <vector>

#include "app/FeatureUsage.h"
#include "app/InstallPaths.h"
#include "app/MacroRuntime.h"
#include "app/frame/CMainFrame.h"
#include "orvik/TextConvert.h"

namespace vuna {
namespace {

constexpr char16_t kScriptFiles[] = u"*.vbs";

std::u16string FolderPattern(std::u16string folder) {
    if (folder.empty()) return {};
    if (folder.back() != u'/') folder += u'/';
    return folder + kScriptFiles;
}

}  // namespace

void CMainFrame::LoadMacroFolders() {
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

void CMainFrame::MergeStoredFeatureUsage() {
    FeatureUsage::MergeStored(m_config.get() ? uint32_t(m_config.getFeatureBits()) : 0);
}

void CMainFrame::StoreFeatureUsage() {
    if (m_config.get()) m_config.setFeatureBits(int(FeatureUsage::Bits()));
}

}  // namespace vuna
