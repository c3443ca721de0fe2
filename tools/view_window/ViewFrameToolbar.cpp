// The test window's answers for the view's tool bar and the append dialog.
#include <cstdio>

#include "ViewFrame.h"
#include "find/CompileMultiFind.h"
#include "orvik/TextConvert.h"
#include "platform/core/MessageParams.h"
#include "toolkit/AppearanceManager.h"

namespace vuna::viewwindow {

namespace {

// Texts A, B, C with marks {false, true} give "A|B*|C". Marks may be shorter than the texts;
// ChooseAppendFiles passes none at all.
std::string Joined(const std::vector<std::u16string>& texts, const std::vector<bool>& marks) {
    std::string out;
    for (size_t i = 0; i < texts.size(); ++i) {
        if (i) out += '|';
        out += Orvik::toUtf8(texts[i]);
        if (i < marks.size() && marks[i]) out += '*';
    }
    return out;
}

}  // namespace

// Each menu takes one answer from the front of the queue, so answers must be queued in the order
// the menus appear. Position and mode play no part.
int32_t ViewFrame::ChooseFromPopupMenu(const std::vector<std::u16string>& texts,
                                       const std::vector<bool>& marks, plat::Point, int32_t) {
    int32_t choice = -1;
    if (!m_menuChoices.empty()) {
        choice = m_menuChoices.front();
        m_menuChoices.pop_front();
    }
    // With three entries the highest valid index is 2; a queued 3 becomes -1, no choice, and is
    // still used up.
    if (choice >= int32_t(texts.size())) choice = -1;
    std::printf("popup-menu %s -> %d\n", Joined(texts, marks).c_str(), int(choice));
    std::fflush(stdout);
    return choice;
}

void ViewFrame::ActivateView(CFileView*) {
    std::printf("activate-view\n");
    std::fflush(stdout);
}

std::optional<FindParameters> ViewFrame::CompileRecentFind(const CIMultiFindSetting& setting) {
    if (!setting.get()) return std::nullopt;
    return CompileMultiFind(setting);
}

// The answer is a name looked up in the gallery of the configuration; the filter passed in is not
// consulted. A null wrapper is returned both for a cancelled dialog and for an unknown name, and
// only the printed line tells the two apart.
CIStoredHighlightFilter ViewFrame::EditHighlightFilter(const CIStoredHighlightFilter&) {
    const std::optional<std::string> name = m_dialogs.NamedAnswer("highlight");
    CIStoredHighlightFilter chosen;
    const CIGallery gallery = m_root.get() ? m_root.getGallery() : CIGallery();
    // Testing name in the condition is what allows *name in the body. The loop stops at the first
    // match, so of two filters with the same name the lower index wins.
    for (uint64_t i = 0; name && gallery.get() && i < gallery.getHighlightFilterCount() && !chosen.get();
         ++i) {
        const CIStoredHighlightFilter f = gallery.getHighlightFilterAt(i);
        if (f.get() && Orvik::toUtf8(f.getName()) == *name) chosen = f;
    }
    // chosen can only be set when name holds a value, so name->c_str() is reached with a name
    // present.
    std::printf("dialog Highlight settings -> %s\n", chosen.get() ? name->c_str()
                                                     : name       ? "no such filter"
                                                                  : "cancel");
    std::fflush(stdout);
    return chosen;
}

// Same lookup as EditHighlightFilter, over the stored alias sets: exact name, first match, null
// wrapper for cancel or an unknown name.
CIStoredAliases ViewFrame::EditAliases(const CIStoredAliases&) {
    const std::optional<std::string> name = m_dialogs.NamedAnswer("aliases");
    CIStoredAliases chosen;
    const CIGallery gallery = m_root.get() ? m_root.getGallery() : CIGallery();
    for (uint64_t i = 0; name && gallery.get() && i < gallery.getStoredAliasCount() && !chosen.get(); ++i) {
        const CIStoredAliases a = gallery.getStoredAliasAt(i);
        if (a.get() && Orvik::toUtf8(a.getName()) == *name) chosen = a;
    }
    std::printf("dialog Alias settings (text replacements) -> %s\n", chosen.get() ? name->c_str()
                                                                     : name       ? "no such set"
                                                                                  : "cancel");
    std::fflush(stdout);
    return chosen;
}

std::optional<std::vector<std::u16string>> ViewFrame::ChooseAppendFiles(
    const std::vector<std::u16string>& files) {
    std::optional<std::vector<std::u16string>> answer = std::move(m_appendAnswer);
    // Moving from an optional leaves it engaged with a moved-from vector. Without the reset the
    // next dialog would answer with that leftover list instead of Cancel.
    m_appendAnswer.reset();
    std::printf("dialog Append files %s -> %s\n", Joined(files, {}).c_str(),
                answer ? Joined(*answer, {}).c_str() : "cancel");
    std::fflush(stdout);
    return answer;
}

// Each pair is a command id and the icon it is shown with. The image lists are ensured for the
// current icon size before the commands are mapped to their icons.
void ViewFrame::MapToolbarImages() {
    static constexpr std::pair<uint32_t, uint32_t> kImages[] = {
        {32939, 10268}, {33259, 10383}, {33258, 10385}, {32883, 10234}, {33169, 10350}, {32799, 10094},
        {32935, 10299}, {32801, 10107}, {32800, 10111}, {32950, 10026}, {32892, 10270}, {32894, 10342},
        {32803, 10291}, {32825, 10092}, {32874, 10244}, {32953, 10345},
    };
    AppearanceManager& appearance = AppearanceManager::GetInstance();
    appearance.EnsureImageLists(appearance.GetIconSizeValue());
    for (const auto& [command, icon] : kImages) appearance.MapCommandToIcon(command, icon);
}

// The parameter carries a pointer to zero-terminated UTF-16 text, which must stay valid until the
// call returns.
void ViewFrame::PrintOpenFileRequest(plat::LParam path) {
    std::printf("open-file %s\n", Orvik::toUtf8(plat::UnpackPointer<const char16_t>(path)).c_str());
    std::fflush(stdout);
}

}  // namespace vuna::viewwindow
