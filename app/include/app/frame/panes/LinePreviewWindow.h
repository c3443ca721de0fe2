#pragma once

#include <cstdint>
#include <string>

#include "app/frame/panes/JSonFormatter.h"
#include "app/frame/panes/TextWindow.h"
#include "app/frame/panes/WordWrapFormatter.h"
#include "config/ConfigWrappers.h"
#include "engine/FindExpression.h"
#include "platform/core/Rect.h"

namespace vuna {

class LinePreviewConnection;
struct ToolbarClickInfo;

// One log line laid out over display lines by the chosen formatter (word wrap, JSON, a formatter
// macro or the connection's extender), with the first match of the line's find expression
// selected. Docked with a tool bar whose one button (kFormatterButton) shows and changes the
// formatter; without a tool bar it serves as the hover popup.
class LinePreviewWindow : public TextWindow {
public:
    static constexpr int32_t kFormatterButton = 33169;

    LinePreviewWindow();
    ~LinePreviewWindow() override;

    bool ProcessWindowMessage(plat::Hwnd hwnd, plat::MsgId msg, plat::WParam wParam, plat::LParam lParam,
                              plat::LResult& result, uint32_t mapId) override;

    // Shows text for a pane of size; the height in pixels the content needs, bounded by the
    // given height in whole lines. 0 without settings. A PopupType of -1 becomes 0 in settings.
    int32_t SetContent(LinePreviewConnection* connection, const CILinePreview& settings,
                       const std::u16string& text, const FindExpression* find, plat::Size size);
    void Clear();
    void OnLayoutChanged() override;
    // The display lines for a usable width in pixels (below 1: the client width).
    void Rebuild(int32_t width);
    void SelectFirstMatch();
    // The column as wide as the longest line; true when that is wider than width.
    bool FitColumnWidth(int32_t width);
    void UpdateCaption();
    void OnCreateToolbar();
    void OnToolbarClick(int32_t command, const ToolbarClickInfo* info);

    const std::u16string& Name() const { return m_name; }
    const CILinePreview& Settings() const { return m_settings; }
    const std::u16string& Text() const { return m_text; }
    // The wrap column of the last word wrap or JSON layout.
    int32_t LastWrapColumn() const { return m_lastWrapColumn; }

private:
    int32_t LongestLine() const;

    std::u16string m_name;
    CILinePreview m_settings;
    LinePreviewConnection* m_connection = nullptr;
    std::u16string m_textCopy;
    JSonFormatter m_json;
    WordWrapFormatter m_wrap;
    FindExpression m_find;
    bool m_firstShow = true;
    std::u16string m_text;
    int64_t m_rememberedTop = 0;
    int32_t m_lastWrapColumn = -1;
};

}  // namespace vuna
