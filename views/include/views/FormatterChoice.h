#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "config/ConfigWrappers.h"
#include "platform/core/MessageParams.h"
#include "platform/core/Rect.h"

namespace vuna {

class LinePreviewConnection;

// The formatter kinds of the line preview (PopupType).
enum LinePreviewKind : int32_t {
    eLinePreview_Off = -1,
    eLinePreview_WordWrap = 0,
    eLinePreview_JSon = 1,
    eLinePreview_Formatter = 1000,
    eLinePreview_Extender = 2000,
};

// The built-in formatters' names; a kind below 2 indexes them.
inline constexpr const char16_t* kBuiltInFormatterNames[] = {u"Wrap", u"JSon"};
inline constexpr int32_t kBuiltInFormatterCount = 2;

// The model of the formatter choice menu: "<off>" when offered, the built-in formatters, the
// formatter macros (sorted by plain character order) and the connection's extender.
class FormatterChoice {
public:
    struct Result {
        std::u16string name;
        int32_t kind = eLinePreview_Off;
        bool chosen = false;
    };

    FormatterChoice(std::vector<std::u16string> macroNames, LinePreviewConnection* connection, bool offerOff,
                    plat::LParam notification = 0);

    std::vector<std::u16string> GetEntries(bool withSuffix) const;
    // Bit i marks entry i.
    std::vector<bool> GetMarkedEntries(const CILinePreview& settings) const;
    // The menu at the point (through the view host); every choice but "<off>" sends
    // "CMainFrame::UpdateLineDetails" to the main window once.
    Result Choose(const CILinePreview& settings, int32_t minimumWidth, plat::Point at) const;
    // An entry index written straight into the settings.
    void ApplyIndex(int32_t index, CILinePreview& settings) const;

    const std::vector<std::u16string>& MacroNames() const { return m_macroNames; }
    LinePreviewConnection* Connection() const { return m_connection; }
    bool OffersOff() const { return m_offerOff; }

private:
    bool HasExtender() const;
    // What an entry index stands for.
    Result Decode(int32_t index) const;

    std::vector<std::u16string> m_macroNames;
    LinePreviewConnection* m_connection = nullptr;
    bool m_offerOff = false;
    plat::LParam m_notification = 0;
};

}  // namespace vuna
