#pragma once

#include <cstdint>
#include <string>

#include "dialogs/CToolDialog.h"

namespace vuna {

// One text a macro asks the user for. The caption is the title (a default when it is empty), the
// box starts with the default value; after closing, text holds what the box held, for OK and
// Cancel alike.
class CUserInputDialog : public CToolDialog {
public:
    static constexpr int32_t kTemplateId = 10360;
    static constexpr int32_t kLabelId = 1028;
    static constexpr int32_t kInputId = 1092;
    static constexpr char16_t kDefaultTitle[] = u"Please enter input (macro query):";
    static constexpr char16_t kPlacementName[] = u"InputDialog";
    static plat::DialogTemplate MakeTemplate();

    CUserInputDialog(const std::u16string& title, const std::u16string& defaultValue);

    std::u16string title;
    std::u16string text;

protected:
    void OnInit() override;
    void OnCloseCmd(int32_t id) override;
};

}  // namespace vuna
