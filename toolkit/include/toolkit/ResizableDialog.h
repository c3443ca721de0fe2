#pragma once

#include <climits>
#include <cstdint>
#include <map>
#include <vector>

#include "platform/core/Hwnd.h"
#include "platform/core/MessageParams.h"
#include "platform/core/Messages.h"
#include "platform/core/Rect.h"

namespace vuna {

// One layout rule: how one edge (or the place) of a dialog item follows a reference rectangle.
// While adding, a control or reference id of -1 and a type of 0 take the values of the rule added
// last.
struct DialogLayoutRule {
    // An offset InitializeLayout takes from the controls' present distances.
    static constexpr int32_t kLeftOpen = INT_MAX;

    // The item the rule moves; 0 makes the rule inert.
    int32_t controlId = 0;
    // The item whose rectangle the rule refers to; 0 (or below) is the dialog's client area.
    int32_t referenceId = 0;
    // 2 to 33; see ApplyAttach.
    int32_t type = 0;
    // Pixels, or per mille for the ratio types.
    int32_t offset = 0;
    // Pixels the ratio types add.
    int32_t extra = 0;
    // Added right after this rule.
    std::vector<DialogLayoutRule> nested;
};

// The design size of an item whose width (height) no rule changes; -1 where a rule does.
struct LayoutSizeRecord {
    int32_t width = -1;
    int32_t height = -1;
};

namespace ResizableDialog {

using RectMap = std::map<int32_t, plat::Rect>;

// Applies one attach type to c, the item's rectangle, against r, the reference's. s8 is the
// scaled 8-pixel distance of type 31. Types outside the table change nothing.
void ApplyAttach(plat::Rect& c, const plat::Rect& r, int32_t type, int32_t offset, int32_t extra, int32_t s8);
// The offset for which the type leaves c as it is against r; 0 for types without one.
int32_t OffsetKeeping(const plat::Rect& c, const plat::Rect& r, int32_t type, int32_t extra);
// MulDiv(n, vertical screen DPI, 96).
int32_t ScaleVertical(int32_t n);

// The layout state and its operations, shared by every instance of the template.
class LayoutEngine {
public:
    static constexpr uintptr_t kLayoutTimer = 4711;

    virtual ~LayoutEngine() = default;

    // False (with a debug-log line) for a first rule that inherits a field; its nested rules
    // are left out with it.
    bool AddRule(const DialogLayoutRule& rule);
    bool AddRuleForControl(int32_t controlId);
    bool AddRuleOfType(int32_t type);
    void AddRules(const std::vector<DialogLayoutRule>& rules);
    // Cancel rightmost, OK left of it, Help at the left when the dialog has one, then up to three
    // further buttons (two without Help) right to left; every one on the bottom line.
    void AddButtonRowRules(int32_t b1 = 0, int32_t b2 = 0, int32_t b3 = 0);
    void ClearRules() { m_rules.clear(); }
    // The first rule of the control with the type, else the last rule; null without rules.
    DialogLayoutRule* FindRule(int32_t controlId, int32_t type);
    const std::vector<DialogLayoutRule>& GetRules() const { return m_rules; }

    // OK right, Help left, then b1 left of OK, b2 left of b1, b3 left of b2, all on the bottom line.
    static std::vector<DialogLayoutRule> StandardButtonRules(int32_t b1, int32_t b2, int32_t b3);

    // In client coordinates, the recorded sizes applied (rescaled to the current DPI); made in map
    // on the first request.
    plat::Rect GetControlRect(int32_t id, RectMap& map) const;
    void InitializeLayout();
    void ApplyLayout();

    plat::Size GetMinimumTrackSize() const { return m_minTrack; }
    plat::Size GetDesignSize() const { return m_designSize; }
    int32_t GetDesignDpi() const { return m_designDpi; }
    const std::map<int32_t, LayoutSizeRecord>& GetSizeRecords() const { return m_sizeRecords; }
    int32_t GetRecordDpi() const { return m_recordDpi; }

    // The message part of the template: WM_SIZE, WM_GETMINMAXINFO, WM_MOVE and timer 4711. True
    // when the message is answered (the timer); the others go on to the dialog's default.
    bool ProcessLayoutMessage(plat::MsgId msg, plat::WParam wParam, plat::LParam lParam,
                              plat::LResult& result);

    // A splitter's reported screen coordinate as a per-mille ratio of the client width (horizontal)
    // or height, clamped to [minimum, maximum] fractions of it; current when the client area has
    // no size.
    int32_t SplitterRatio(int32_t screenCoordinate, bool horizontal, double minimum, double maximum,
                          int32_t current) const;

protected:
    virtual plat::Hwnd LayoutWindow() const = 0;
    // The window's DPI as the layout reads it.
    virtual int32_t LayoutDpi() const;
    // Timer 4711: dialogs that build their rules from state build them again here.
    virtual void RebuildLayoutRules() {}

private:
    // Where the item stands now, without the recorded sizes.
    plat::Rect GetPresentRect(int32_t id) const;
    void FillLeftOpenOffsets();

    std::vector<DialogLayoutRule> m_rules;
    std::map<int32_t, LayoutSizeRecord> m_sizeRecords;
    int32_t m_recordDpi = 0;
    int32_t m_currentDpi = 0;
    int32_t m_designDpi = 0;
    plat::Size m_designSize{0, 0};
    plat::Size m_minTrack{0, 0};
    bool m_initialized = false;
};

// The layout base of a dialog class T (a plat::Dialog); n tells dialog families apart and changes
// nothing in the layout. T's message map chains to ProcessLayoutMessage before its base.
template <class T, int n>
class CResizableDialog : public LayoutEngine {
protected:
    plat::Hwnd LayoutWindow() const override { return static_cast<const T*>(this)->GetHwnd(); }
};

}  // namespace ResizableDialog
}  // namespace vuna
