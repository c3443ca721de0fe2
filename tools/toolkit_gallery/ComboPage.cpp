/*
 * Shows a path combo box in use: it makes a small folder tree in the temporary directory, types
 * part of a path into the box and leaves the popup open. OnShown makes the files before the
 * controls, because the matches come from that tree. A second box with the folder's path is shown
 * disabled.
 */
#include "ComboPage.h"

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "platform/core/ControlMessages.h"
#include "platform/windows/Focus.h"
#include "platform/windows/MessageQueue.h"
#include "platform/core/Messages.h"
#include "platform/core/Styles.h"
#include "platform/windows/Window.h"
#include "toolkit/AppearanceManager.h"
#include "toolkit/FileOrFolderSuggest.h"
#include "toolkit/ThemeColors.h"

namespace vuna::gallery {

namespace {

// Turns each byte into one char16_t, which is correct for ASCII text only.
std::u16string Wide(const std::string& s) { return std::u16string(s.begin(), s.end()); }

}  // namespace

// Defined here, where CFileOrFolderSuggest is a complete type; the header only declares it, and
// unique_ptr needs the full type to delete it.
ComboPage::ComboPage() = default;

ComboPage::~ComboPage() {
    // The controls go before the folder they browse. If the page was not shown, m_folder is empty
    // and nothing is removed; the error code keeps remove_all from throwing out of a destructor.
    m_combo.reset();
    m_disabled.reset();
    if (!m_folder.empty()) {
        std::error_code ignored;
        std::filesystem::remove_all(m_folder, ignored);
    }
}

plat::Size ComboPage::GetPageSize() const { return {Scaled(460), Scaled(300)}; }

plat::ColorRef ComboPage::GetBackground() const {
    return AppearanceManager::GetInstance().GetThemeColors()[ThemeColors::panelBack].GetColor();
}

void ComboPage::OnShown() {
    // The process id keeps the folders of two galleries running at once apart.
    m_folder =
        (std::filesystem::temp_directory_path() / ("vuna-gallery-" + std::to_string(::getpid()))).string();
    std::error_code ignored;
    // Of the entries in logs, these four folders and three of the files below begin with "se" and
    // match the typed path; other.log does not.
    for (const char* folder : {"logs/server", "logs/service-a", "logs/service-b", "logs/sessions"}) {
        std::filesystem::create_directories(m_folder + "/" + folder, ignored);
    }
    for (const char* file :
         {"logs/server.log", "logs/service.log", "logs/setup notes.txt", "logs/other.log"}) {
        // The temporary stream closes at the end of the statement, so the file is complete before
        // the controls are made.
        std::ofstream(m_folder + "/" + file) << "line\n";
    }
    plat::SendMessage(GetHwnd(), plat::WM_SETFONT,
                      AppearanceManager::GetInstance().GetDefaultFont()->ToWParam(), 0);
    const int32_t m = Scaled(16);
    const int32_t h = Scaled(22);
    m_disabled = std::make_unique<CFileOrFolderSuggest>(false);
    m_disabled->Create(GetHwnd(), {m, Scaled(250), GetPageSize().cx - m, Scaled(250) + h}, u"",
                       plat::WS_CHILD | plat::WS_VISIBLE, 0, 11);
    m_disabled->CreateEditControl();
    m_disabled->SetText(Wide(m_folder + "/logs"), true);
    plat::EnableWindow(m_disabled->GetHwnd(), false);

    m_combo = std::make_unique<CFileOrFolderSuggest>(true);
    m_combo->Create(GetHwnd(), {m, Scaled(40), GetPageSize().cx - m, Scaled(40) + h}, u"",
                    plat::WS_CHILD | plat::WS_VISIBLE, 0, 10);
    m_combo->CreateEditControl();
    plat::SetFocus(m_combo->GetEditHwnd());
    // As typed: the last character makes the change that completes and opens the popup.
    const std::u16string typed = Wide(m_folder + "/logs/se");
    m_combo->SetText(typed.substr(0, typed.size() - 1), true);
    // Sent to the edit inside the combo box, where inserted text counts as a change, as a typed
    // key does.
    plat::SendMessage(m_combo->GetEditHwnd(), plat::EM_REPLACESEL, 1, plat::PackPointer(u"e"));
    // Handles messages still waiting in the queue before OnShown returns.
    plat::MessageQueue::ProcessPending();
}

void ComboPage::Paint(plat::DeviceContext& dc) {
    const plat::ColorRef text =
        AppearanceManager::GetInstance().GetThemeColors()[ThemeColors::menuText].GetColor();
    DrawLabel(dc, Scaled(16), Scaled(8), u"Combo box: a path with its matching folders and files", text,
              true);
    DrawLabel(dc, Scaled(16), Scaled(230), u"The same box disabled", text);
}

}  // namespace vuna::gallery
