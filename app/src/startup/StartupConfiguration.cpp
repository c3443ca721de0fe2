#include "app/StartupConfiguration.h"

#include <algorithm>
#include <cstdio>

#include "app/InstallPaths.h"
#include "config/AppConfigRoot.h"
#include "engine/EngineTuning.h"
#include "config/ConfigWrappers.h"
#include "orvik/ConfigObject.h"
#include "orvik/DebugMessenger.h"
#include "orvik/TextConvert.h"
#include "platform/controls/MessageBox.h"

namespace vuna {
namespace {

std::u16string LoadErrorText(std::u16string_view path, std::u16string_view backup) {
    std::u16string text = u"The configuration file\r\n";
    text += path;
    text += u"\r\ncan not be loaded.\r\nAll application settings are reset to default values!";
    // The user's old settings are not lost: say where they are.
    if (!backup.empty()) {
        text += u"\r\nThe file is kept as\r\n";
        text += backup;
    }
    return text;
}

void ReportSaveFailure(const config::ConfigFiles::File& file, const char16_t* why) {
    const std::u16string path = file.base && file.base->getFileName() ? file.base->getFileName() : u"";
    std::fprintf(stderr, "vuna: the configuration was not saved to %s: %s\n", Orvik::toUtf8(path).c_str(),
                 Orvik::toUtf8(why).c_str());
    Orvik::DebugMessenger::getInstance().writeMessage(
        Orvik::eLevelError, u"The configuration was not saved to %s: %s", path.c_str(), why);
    // At exit nobody reads stderr: the settings of the session would go without a word.
    plat::MessageBox(plat::Hwnd{},
                     u"The configuration file\r\n" + path + u"\r\ncan not be saved: " + why +
                         u".\r\nThe settings of this session are lost!",
                     u"Configuration file save error", plat::MB_ICONWARNING);
}

}  // namespace

config::ConfigFiles::File LoadConfiguration(const InstallPaths& paths) {
    config::ConfigFiles files(paths.userDataFolder);
    files.setTemplatePath(paths.commonDataFolder + u"/Default.cfg");
    config::ConfigFiles::File file = files.loadMain();
    using Outcome = config::ConfigFiles::Outcome;
    if (file.outcome == Outcome::Recovered || file.outcome == Outcome::Kept) {
        plat::MessageBox(plat::Hwnd{}, LoadErrorText(files.mainPath(), file.backupPath),
                         u"Configuration file load error", plat::MB_ICONWARNING);
    }
    // The root is always an AppConfig: the files are loaded for that type.
    CIAppConfig root(file.base->getRoot(), false);
    if (root.get()) {
        root.setShowDebugMessages(false);
        config::SetAppConfigRoot(root.get());
        // The split buffer size in use starts as configured; macros change both afterwards.
        EngineTuning::SplitBufferSize.store(uint64_t(std::max(root.getThreadSplitBufferSize(), 1)));
    }
    return file;
}

bool SaveConfiguration(const config::ConfigFiles::File& file) {
    if (!file.saveAllowed) {
        // The damaged file could not be backed up, so it is left as it was.
        ReportSaveFailure(file, u"the unreadable file there is kept, as no backup of it could be made");
        return false;
    }
    if (!config::ConfigFiles::save(file)) {
        ReportSaveFailure(file, u"the file could not be written");
        return false;
    }
    return true;
}

}  // namespace vuna
