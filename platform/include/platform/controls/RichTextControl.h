#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/core/ColorRef.h"
#include "platform/core/MessageParams.h"
#include "platform/core/NotifyHeader.h"
#include "platform/windows/Window.h"

namespace plat {

// Messages, flags and notification of the read-only rich-text control, with their customary values.
constexpr MsgId EM_EXSETSEL = 0x0400 + 55;       // lParam: const CharRange*
constexpr MsgId EM_GETCHARFORMAT = 0x0400 + 58;  // wParam SCF_*, lParam: CharFormat*
constexpr MsgId EM_SETBKGNDCOLOR = 0x0400 + 67;  // wParam != 0: the system colour; else lParam
constexpr MsgId EM_SETCHARFORMAT = 0x0400 + 68;  // wParam SCF_*, lParam: const CharFormat*
constexpr MsgId EM_SETEVENTMASK = 0x0400 + 69;   // lParam: ENM_* mask; gives the old mask

constexpr uint32_t SCF_DEFAULT = 0x0000;
constexpr uint32_t SCF_SELECTION = 0x0001;
constexpr uint32_t SCF_ALL = 0x0004;

constexpr uint32_t CFM_BOLD = 0x00000001;
constexpr uint32_t CFM_LINK = 0x00000020;
constexpr uint32_t CFM_COLOR = 0x40000000;
constexpr uint32_t CFE_BOLD = 0x00000001;
constexpr uint32_t CFE_LINK = 0x00000020;
constexpr uint32_t CFE_AUTOCOLOR = 0x40000000;

constexpr uint32_t ENM_LINK = 0x04000000;
constexpr int32_t EN_LINK = 0x070B;

// Character positions; cpMax -1 is the end of the text.
struct CharRange {
    int32_t cpMin = 0;
    int32_t cpMax = 0;
};

struct CharFormat {
    uint32_t mask = 0;
    uint32_t effects = 0;
    ColorRef textColor = 0;
};

// WM_NOTIFY record of EN_LINK: the mouse message on the link and the link's range.
struct EnLink {
    NotifyHeader hdr;
    MsgId msg = 0;
    WParam wParam = 0;
    LParam lParam = 0;
    CharRange chrg;
};

// Read-only formatted text: the window text is shown as plain text, runs of it can be made bold,
// coloured or links; with ENM_LINK in the event mask a press and a release of the left button on a
// link are reported to the parent as EN_LINK. Positions count one per UTF-16 unit, a CR LF as one.
class RichTextControl : public Window {
public:
    RichTextControl();
    ~RichTextControl() override;

    bool ProcessWindowMessage(Hwnd hwnd, MsgId msg, WParam wParam, LParam lParam, LResult& result,
                              uint32_t mapId) override;

private:
    struct State;
    std::unique_ptr<State> m_state;
};

}  // namespace plat
