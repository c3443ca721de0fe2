#pragma once

#include <cstdint>
#include <string_view>

#include "orvik/PathAdvice.h"
#include "toolkit/CustomCombobox.h"

namespace vuna {

// A combo box for a path: it offers the folders (and, when asked, the files) that match the typed
// text and completes the path as far as the matches agree, the added tail selected. Besides the
// combo box's notifications it sends 265 to the parent when the text is confirmed without a
// suggestion taken.
class CFileOrFolderSuggest : public CCustomCombobox, public PathAdvice {
public:
    static constexpr uint16_t kTextConfirmed = 265;
    // Ctrl+Up: the parent asked to go one folder up.
    static constexpr uint16_t kParentFolder = 266;
    static constexpr int32_t kFolderIcon = 10097;
    static constexpr int32_t kFileIcon = 10240;

    explicit CFileOrFolderSuggest(bool listFiles);

    // Suggestions for the text as it stands, without touching the text.
    void RefreshSuggestions();
    // A relative text is taken against this folder; ignored unless it names an existing folder.
    void SetBaseFolder(std::u16string_view path);

protected:
    void OnTextChanged() override;
    plat::LResult OnEditNotify(int32_t code) override;

private:
    void TakeAdvice(const std::u16string& text);
};

}  // namespace vuna
