#pragma once

#include <cstdint>
#include <ctime>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "config/ConfigWrappers.h"
#include "dialogs/CToolDialog.h"

namespace vuna {

// "Time offset settings" of one view: keep the time stamps, UTC to local, local to UTC, or add an
// offset; whether changed stamps are shown and copied. Writes the settings only on OK and on
// "Pick lines...", which ends the dialog with kPickLines so that the caller starts the pick of two
// lines whose difference the next opening takes as the offset.
class CTimeSettingsDlg : public CToolDialog {
public:
    static constexpr int32_t kTemplateId = 213;
    enum : int32_t {
        kOriginal = 1077,
        kUtcToLocal = 1075,
        kLocalToUtc = 1079,
        kAddOffset = 1076,
        kOffsetEdit = 1072,
        kShowChanged = 1065,
        kCopyChanged = 1066,
        kApplyLabel = 1078,
        kApplyPattern = 1073,
        kPickLines = 3,
        kHelp = 57670,
    };
    static constexpr char16_t kPlacementName[] = u"TimeSettingsDlg";
    static constexpr char16_t kHelpTopic[] = u"::/Files/3F2001A20199A04794E542321A7255FC.html";
    static plat::DialogTemplate MakeTemplate();

    explicit CTimeSettingsDlg(CITimeSettings settings);

    // The offset text of the edit in microseconds. True with nothing in offset for a blank text
    // (the old offset stays); false for a text of three "." parts or a number past 64 bits.
    static bool ParseOffset(std::u16string_view text, std::optional<int64_t>& offset);
    // "Caption (+hh:mm)": the sign is "+" when bias (UTC minus local, in minutes) is negative,
    // the other way round with opposite.
    static std::u16string ZoneCaption(const std::u16string& caption, int32_t bias, bool opposite);
    // UTC minus local time in minutes at the moment, as the time zone of the process says.
    static int32_t ZoneBiasAt(std::time_t when);

    // The moment whose zone the captions show; 0 for now.
    std::time_t clock = 0;
    // Opens a help topic; nothing when unset.
    std::function<void(std::u16string_view)> showHelpTopic;

protected:
    void OnInit() override;
    void OnCloseCmd(int32_t id) override;
    bool OnCommand(int32_t id, uint16_t code) override;

private:
    void CheckKind(int32_t radio);
    CITimeSettings m_settings;
};

}  // namespace vuna
