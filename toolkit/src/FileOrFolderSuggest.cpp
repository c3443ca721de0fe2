#include "toolkit/FileOrFolderSuggest.h"

#include <algorithm>
#include <string>

#include "orvik/FileSystem.h"
#include "platform/core/ControlMessages.h"
#include "platform/core/Keys.h"
#include "platform/windows/Input.h"
#include "platform/windows/MessageQueue.h"
#include "platform/core/Notifications.h"

namespace vuna {

namespace {

char16_t Lower(char16_t c) { return c >= u'A' && c <= u'Z' ? char16_t(c - u'A' + u'a') : c; }

bool StartsWithNoCase(const std::u16string& text, const std::u16string& prefix) {
    if (prefix.size() > text.size()) {
        return false;
    }
    for (size_t i = 0; i < prefix.size(); ++i) {
        if (Lower(text[i]) != Lower(prefix[i])) {
            return false;
        }
    }
    return true;
}

}  // namespace

CFileOrFolderSuggest::CFileOrFolderSuggest(bool listFiles) : PathAdvice(listFiles) {}

void CFileOrFolderSuggest::TakeAdvice(const std::u16string& text) {
    checkUpdate(text.c_str());
    m_items.clear();
    for (const auto& [path, isFolder] : m_suggestions) {
        const int32_t image = !m_listFiles ? -1 : isFolder ? kFolderIcon : kFileIcon;
        m_items.push_back({path, image, false});
    }
}

void CFileOrFolderSuggest::OnTextChanged() {
    std::u16string text = GetText();
    if (!text.empty() && text.front() == u'"') {
        // Only the quotes around the path go: a name may hold quotes of its own.
        uint32_t start = 0;
        uint32_t end = 0;
        plat::SendMessage(GetEditHwnd(), plat::EM_GETSEL, plat::PackPointer<plat::WParam>(&start),
                          plat::PackPointer(&end));
        const size_t lead = text.find_first_not_of(u'"');
        text.erase(0, lead == std::u16string::npos ? text.size() : lead);
        const size_t tail = text.find_last_not_of(u'"');
        text.erase(tail == std::u16string::npos ? 0 : tail + 1);
        const size_t removed = lead == std::u16string::npos ? 0 : lead;
        SetText(text, false);
        const auto clamp = [&](uint32_t at) {
            const size_t moved = at > removed ? at - removed : 0;
            return std::min(moved, text.size());
        };
        plat::SendMessage(GetEditHwnd(), plat::EM_SETSEL, plat::WParam(clamp(start)),
                          plat::LParam(clamp(end)));
    }
    TakeAdvice(text);
    if (text.size() < m_advice.size() && StartsWithNoCase(m_advice, text)) {
        if (m_deleting) {
            m_deleting = false;
        } else {
            // The advice is spelt as on disk: on a case-sensitive file system the typed case
            // would name nothing.
            SetText(m_advice, false);
            plat::SendMessage(GetEditHwnd(), plat::EM_SETSEL, plat::WParam(text.size()),
                              plat::LParam(m_advice.size()));
        }
    }
    ShowSuggestions(false);
    Notify(plat::CBN_EDITCHANGE);
}

plat::LResult CFileOrFolderSuggest::OnEditNotify(int32_t code) {
    switch (code) {
        case kEditUp:
            if (plat::GetKeyState(plat::VK_CONTROL) < 0) {
                Notify(kParentFolder);
                return 0;
            }
            return CCustomCombobox::OnEditNotify(code);
        case kEditTaken:
            TakeAdvice(GetText());
            ShowSuggestions(false);
            return 0;
        case kEditTakeSelection: {
            const std::u16string chosen =
                GetPopup().IsWindow() ? GetPopup().GetSelectedText() : std::u16string();
            SetText(chosen, true);
            if (!chosen.empty() && FileSystem::existsFile(chosen)) {
                Notify(plat::CBN_SELENDOK);
            }
            return CCustomCombobox::OnEditNotify(code);
        }
        case kEditConfirmText:
            Notify(kTextConfirmed);
            return CCustomCombobox::OnEditNotify(code);
        default:
            return CCustomCombobox::OnEditNotify(code);
    }
}

void CFileOrFolderSuggest::RefreshSuggestions() {
    TakeAdvice(GetText());
    ShowSuggestions(false);
}

void CFileOrFolderSuggest::SetBaseFolder(std::u16string_view path) {
    if (FileSystem::existsDir(path)) {
        m_folder = std::u16string(path);
        m_reload = true;
    }
}

}  // namespace vuna
