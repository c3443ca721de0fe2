#include "toolkit/ResizableDialog.h"

#include <algorithm>
#include <cmath>

#include "orvik/DebugMessenger.h"
#include "platform/core/Codes.h"
#include "platform/core/MinMaxInfo.h"
#include "platform/core/MulDiv.h"
#include "platform/drawing/Painting.h"
#include "platform/core/Styles.h"
#include "platform/windows/Window.h"
#include "toolkit/AppearanceManager.h"
#include "toolkit/CommandIds.h"
#include "toolkit/ScreenDpi.h"
#include "toolkit/TitleTip.h"

namespace vuna::ResizableDialog {
namespace {

enum class Edge { left, right, top, bottom };
// What the new edge is measured from.
enum class Anchor {
    refLeft,
    refRight,
    refTop,
    refBottom,
    ratioX,
    ratioY,
    centreY,
    ownTopRatio,
    ownLeftRatio
};

struct AttachType {
    int32_t type;
    Edge edge;
    Anchor anchor;
    // The other edge moves along, keeping the width or height.
    bool keepSize;
};

// The regular attach types; 28 to 31 are whole-rectangle moves handled apart.
constexpr AttachType kAttachTypes[] = {
    {2, Edge::left, Anchor::refLeft, false},        {3, Edge::left, Anchor::refRight, false},
    {4, Edge::left, Anchor::ratioX, false},         {5, Edge::right, Anchor::refRight, false},
    {6, Edge::right, Anchor::refLeft, false},       {7, Edge::right, Anchor::ratioX, false},
    {8, Edge::top, Anchor::refTop, false},          {9, Edge::top, Anchor::refBottom, false},
    {10, Edge::top, Anchor::ratioY, false},         {11, Edge::bottom, Anchor::refTop, false},
    {12, Edge::bottom, Anchor::refBottom, false},   {13, Edge::bottom, Anchor::ratioY, false},
    {14, Edge::top, Anchor::refTop, true},          {15, Edge::top, Anchor::refBottom, true},
    {16, Edge::top, Anchor::ratioY, true},          {17, Edge::bottom, Anchor::refTop, true},
    {18, Edge::bottom, Anchor::refBottom, true},    {20, Edge::left, Anchor::refLeft, true},
    {21, Edge::left, Anchor::refRight, true},       {22, Edge::left, Anchor::ratioX, true},
    {23, Edge::right, Anchor::refRight, true},      {24, Edge::right, Anchor::refLeft, true},
    {26, Edge::top, Anchor::centreY, true},         {32, Edge::bottom, Anchor::ownTopRatio, false},
    {33, Edge::right, Anchor::ownLeftRatio, false},
};

const AttachType* FindType(int32_t type) {
    for (const AttachType& t : kAttachTypes) {
        if (t.type == type) return &t;
    }
    return nullptr;
}

bool IsRatio(Anchor a) {
    return a == Anchor::ratioX || a == Anchor::ratioY || a == Anchor::ownTopRatio ||
           a == Anchor::ownLeftRatio;
}

// The point the offset counts from, and for the ratio anchors the extent it is a per mille of.
struct Base {
    int32_t at;
    int32_t extent;
};

Base BaseOf(Anchor anchor, const plat::Rect& c, const plat::Rect& r) {
    switch (anchor) {
        case Anchor::refLeft:
            return {r.left, 0};
        case Anchor::refRight:
            return {r.right, 0};
        case Anchor::refTop:
            return {r.top, 0};
        case Anchor::refBottom:
            return {r.bottom, 0};
        case Anchor::ratioX:
            return {r.left, r.Width()};
        case Anchor::ratioY:
            return {r.top, r.Height()};
        case Anchor::centreY:
            return {r.top + (r.Height() / 2 - c.Height() / 2), 0};
        case Anchor::ownTopRatio:
            return {c.top, r.Height()};
        case Anchor::ownLeftRatio:
            return {c.left, r.Width()};
    }
    return {0, 0};
}

int32_t& EdgeOf(plat::Rect& c, Edge edge) {
    switch (edge) {
        case Edge::left:
            return c.left;
        case Edge::right:
            return c.right;
        case Edge::top:
            return c.top;
        case Edge::bottom:
            return c.bottom;
    }
    return c.left;
}

void SetEdge(plat::Rect& c, Edge edge, int32_t value, bool keepSize) {
    const int32_t width = c.Width();
    const int32_t height = c.Height();
    EdgeOf(c, edge) = value;
    if (!keepSize) return;
    switch (edge) {
        case Edge::left:
            c.right = c.left + width;
            break;
        case Edge::right:
            c.left = c.right - width;
            break;
        case Edge::top:
            c.bottom = c.top + height;
            break;
        case Edge::bottom:
            c.top = c.bottom - height;
            break;
    }
}

template <class... A>
void Trace(const char16_t* text, const A&... args) {
    Orvik::DebugMessenger::getInstance().writeMessage(Orvik::eLevelWarning, text, args...);
}

}  // namespace

int32_t ScaleVertical(int32_t n) {
    return plat::MulDiv(n, AppearanceManager::GetInstance().GetScreenDpi().vertical, 96);
}

void ApplyAttach(plat::Rect& c, const plat::Rect& r, int32_t type, int32_t offset, int32_t extra,
                 int32_t s8) {
    if (const AttachType* t = FindType(type)) {
        const Base base = BaseOf(t->anchor, c, r);
        // Per mille in 64 bits, truncated toward zero as integer division does.
        const int64_t value = IsRatio(t->anchor)
                                  ? int64_t(base.at) + int64_t(base.extent) * offset / 1000 + extra
                                  : int64_t(base.at) + offset;
        SetEdge(c, t->edge, int32_t(std::clamp<int64_t>(value, INT32_MIN, INT32_MAX)), t->keepSize);
        return;
    }
    switch (type) {
        case 28:
            c.left = r.left;
            c.right = r.right;
            break;
        case 29:
            c.top = r.top;
            c.bottom = r.bottom;
            break;
        case 30:
            c = r;
            break;
        case 31: {
            const int32_t width = c.Width();
            const int32_t height = c.Height();
            c.left = r.right + s8;
            c.right = c.left + width;
            c.top = r.top + (r.Height() / 2 - height / 2);
            c.bottom = c.top + height;
            break;
        }
        default:
            break;
    }
}

int32_t OffsetKeeping(const plat::Rect& c, const plat::Rect& r, int32_t type, int32_t extra) {
    const AttachType* t = FindType(type);
    if (!t) return 0;
    plat::Rect copy = c;
    const int32_t edge = EdgeOf(copy, t->edge);
    const Base base = BaseOf(t->anchor, c, r);
    if (!IsRatio(t->anchor)) return edge - base.at;
    if (base.extent == 0) return 0;
    return int32_t(std::lround(double(edge - base.at - extra) * 1000.0 / base.extent));
}

bool LayoutEngine::AddRule(const DialogLayoutRule& rule) {
    DialogLayoutRule copy = rule;
    copy.nested.clear();
    const bool inherits = copy.controlId == -1 || copy.referenceId == -1 || copy.type == 0;
    if (inherits) {
        if (m_rules.empty()) {
            Trace(u"Layout rule refused: control %d, reference %d, type %d inherits from no rule",
                  copy.controlId, copy.referenceId, copy.type);
            return false;
        }
        const DialogLayoutRule& last = m_rules.back();
        if (copy.controlId == -1) copy.controlId = last.controlId;
        if (copy.referenceId == -1) copy.referenceId = last.referenceId;
        if (copy.type == 0) copy.type = last.type;
    }
    m_rules.push_back(std::move(copy));
    for (const DialogLayoutRule& nested : rule.nested) AddRule(nested);
    return true;
}

bool LayoutEngine::AddRuleForControl(int32_t controlId) {
    if (m_rules.empty()) {
        Trace(u"Layout rule refused: control %d copies no rule", controlId);
        return false;
    }
    DialogLayoutRule copy = m_rules.back();
    copy.controlId = controlId;
    m_rules.push_back(std::move(copy));
    return true;
}

bool LayoutEngine::AddRuleOfType(int32_t type) {
    if (m_rules.empty()) {
        Trace(u"Layout rule refused: type %d follows no rule", type);
        return false;
    }
    const DialogLayoutRule& last = m_rules.back();
    DialogLayoutRule rule{last.controlId, last.referenceId, type, 0, 0, {}};
    m_rules.push_back(std::move(rule));
    return true;
}

void LayoutEngine::AddRules(const std::vector<DialogLayoutRule>& rules) {
    for (const DialogLayoutRule& rule : rules) AddRule(rule);
}

void LayoutEngine::AddButtonRowRules(int32_t b1, int32_t b2, int32_t b3) {
    const int32_t s8 = ScaleVertical(8);
    const int32_t s12 = ScaleVertical(12);
    const bool help = bool(plat::GetDlgItem(LayoutWindow(), int32_t(ID_HELP)));
    const int32_t cancel = plat::IDCANCEL;
    const int32_t ok = plat::IDOK;
    AddRule({cancel, 0, 23, -s8, 0, {}});
    AddRule({ok, cancel, 24, -s8, 0, {}});
    if (help) {
        AddRule({int32_t(ID_HELP), 0, 20, s8, 0, {}});
        AddRule({int32_t(ID_HELP), 0, 18, -s12, 0, {}});
    }
    AddRule({ok, 0, 18, -s12, 0, {}});
    AddRule({cancel, 0, 18, -s12, 0, {}});
    std::vector<int32_t> further{b1, b2};
    if (help) further.push_back(b3);
    int32_t before = ok;
    for (const int32_t button : further) {
        if (button == 0) break;
        AddRule({button, before, 24, -s8, 0, {}});
        AddRule({button, 0, 18, -s12, 0, {}});
        before = button;
    }
}

DialogLayoutRule* LayoutEngine::FindRule(int32_t controlId, int32_t type) {
    for (DialogLayoutRule& rule : m_rules) {
        if (rule.controlId == controlId && rule.type == type) return &rule;
    }
    return m_rules.empty() ? nullptr : &m_rules.back();
}

std::vector<DialogLayoutRule> LayoutEngine::StandardButtonRules(int32_t b1, int32_t b2, int32_t b3) {
    const int32_t s8 = ScaleVertical(8);
    const int32_t s12 = ScaleVertical(12);
    const int32_t ok = plat::IDOK;
    std::vector<DialogLayoutRule> rules{
        {ok, 0, 23, -s8, 0, {}},
        {ok, 0, 18, -s12, 0, {}},
        {int32_t(ID_HELP), 0, 20, s8, 0, {}},
        {int32_t(ID_HELP), 0, 18, -s12, 0, {}},
    };
    int32_t before = ok;
    for (const int32_t button : {b1, b2, b3}) {
        if (button == 0) break;
        rules.push_back({button, before, 24, -s8, 0, {}});
        rules.push_back({button, 0, 18, -s12, 0, {}});
        before = button;
    }
    return rules;
}

int32_t LayoutEngine::LayoutDpi() const { return GetWindowDpi(LayoutWindow()); }

plat::Rect LayoutEngine::GetPresentRect(int32_t id) const {
    const plat::Hwnd dialog = LayoutWindow();
    if (id < 1) return plat::GetClientRect(dialog);
    // An id that is no item works on an empty rectangle.
    const plat::Hwnd item = plat::GetDlgItem(dialog, id);
    if (!item) return {};
    const plat::Rect screen = plat::GetWindowRect(item);
    const plat::Point topLeft = plat::ScreenToClient(dialog, screen.TopLeft());
    return plat::Rect::FromSize(topLeft.x, topLeft.y, screen.Width(), screen.Height());
}

plat::Rect LayoutEngine::GetControlRect(int32_t id, RectMap& map) const {
    if (const auto it = map.find(id); it != map.end()) return it->second;
    plat::Rect rect = GetPresentRect(id);
    if (const auto record = m_sizeRecords.find(id); record != m_sizeRecords.end()) {
        if (record->second.width >= 0)
            rect.right = rect.left + ScaleToDpi(record->second.width, m_recordDpi, m_currentDpi);
        if (record->second.height >= 0)
            rect.bottom = rect.top + ScaleToDpi(record->second.height, m_recordDpi, m_currentDpi);
    }
    map[id] = rect;
    return rect;
}

void LayoutEngine::FillLeftOpenOffsets() {
    RectMap map;
    const int32_t s8 = ScaleVertical(8);
    for (DialogLayoutRule& rule : m_rules) {
        if (rule.controlId == 0 || rule.controlId == -1) continue;
        plat::Rect c = GetControlRect(rule.controlId, map);
        const plat::Rect r = GetControlRect(rule.referenceId, map);
        if (rule.offset == DialogLayoutRule::kLeftOpen)
            rule.offset = OffsetKeeping(c, r, rule.type, rule.extra);
        ApplyAttach(c, r, rule.type, rule.offset, rule.extra, s8);
        map[rule.controlId] = c;
    }
}

void LayoutEngine::InitializeLayout() {
    const plat::Hwnd dialog = LayoutWindow();
    const plat::Size size = plat::GetWindowRect(dialog).GetSize();
    const int32_t dpi = LayoutDpi();
    if (!m_initialized) {
        m_initialized = true;
        m_designSize = size;
        m_designDpi = dpi;
        m_minTrack = size;
    } else {
        if (m_designDpi > 0) {
            m_minTrack = {plat::MulDiv(m_designSize.cx, dpi, m_designDpi),
                          plat::MulDiv(m_designSize.cy, dpi, m_designDpi)};
        }
        m_currentDpi = dpi;
    }
    FillLeftOpenOffsets();
    ApplyLayout();
}

void LayoutEngine::ApplyLayout() {
    const plat::Hwnd dialog = LayoutWindow();
    if (!plat::IsWindow(dialog)) return;
    m_currentDpi = LayoutDpi();
    const int32_t s8 = ScaleVertical(8);
    // Where the items really stand: an item is moved whenever its new place differs from that,
    // also when its recorded size alone would have given the same rectangle.
    RectMap oldMap;
    for (const DialogLayoutRule& rule : m_rules) {
        if (rule.controlId != 0 && rule.controlId != -1 && !oldMap.count(rule.controlId))
            oldMap[rule.controlId] = GetPresentRect(rule.controlId);
    }
    RectMap newMap;
    for (const DialogLayoutRule& rule : m_rules) {
        if (rule.controlId == 0 || rule.controlId == -1) continue;
        plat::Rect c = GetControlRect(rule.controlId, newMap);
        const plat::Rect r = GetControlRect(rule.referenceId, newMap);
        ApplyAttach(c, r, rule.type, rule.offset, rule.extra, s8);
        newMap[rule.controlId] = c;
    }
    std::vector<plat::Hwnd> moved;
    plat::Rect dirty;
    for (const auto& [id, before] : oldMap) {
        if (id < 1) continue;
        const plat::Rect& after = newMap[id];
        if (after == before) continue;
        const plat::Hwnd item = plat::GetDlgItem(dialog, id);
        if (!item) continue;
        plat::SetWindowPos(item, {}, after.left, after.top, after.Width(), after.Height(),
                           plat::SWP_NOACTIVATE | plat::SWP_NOREDRAW | plat::SWP_NOZORDER);
        moved.push_back(item);
        dirty = plat::Rect::Union(dirty, before);
    }
    if (!moved.empty()) plat::InvalidateRect(dialog, &dirty, true);
    if (m_sizeRecords.empty()) {
        m_recordDpi = m_currentDpi;
        for (const auto& [id, before] : oldMap) {
            const plat::Rect& after = newMap[id];
            const bool widthKept = after.Width() == before.Width();
            const bool heightKept = after.Height() == before.Height();
            if (!widthKept && !heightKept) continue;
            m_sizeRecords[id] = {widthKept ? after.Width() : -1, heightKept ? after.Height() : -1};
        }
    }
    for (const plat::Hwnd item : moved) plat::InvalidateRect(item, nullptr, true);
}

bool LayoutEngine::ProcessLayoutMessage(plat::MsgId msg, plat::WParam wParam, plat::LParam lParam,
                                        plat::LResult& result) {
    switch (msg) {
        case plat::WM_SIZE:
            ApplyLayout();
            return false;
        case plat::WM_GETMINMAXINFO:
            if (auto* info = plat::UnpackPointer<plat::MinMaxInfo>(lParam);
                info && m_minTrack.cx != -1 && m_minTrack.cy != -1) {
                info->ptMinTrackSize = {m_minTrack.cx, m_minTrack.cy};
            }
            return false;
        case plat::WM_MOVE:
            HideTitleTip();
            return false;
        case plat::WM_TIMER:
            if (wParam != kLayoutTimer) return false;
            RebuildLayoutRules();
            ApplyLayout();
            result = 0;
            return true;
        default:
            return false;
    }
}

int32_t LayoutEngine::SplitterRatio(int32_t screenCoordinate, bool horizontal, double minimum, double maximum,
                                    int32_t current) const {
    const plat::Hwnd dialog = LayoutWindow();
    const plat::Rect client = plat::GetClientRect(dialog);
    const int32_t size = horizontal ? client.Width() : client.Height();
    if (size <= 0) return current;
    const plat::Point origin = plat::ClientToScreen(dialog, {0, 0});
    int32_t coordinate = screenCoordinate - (horizontal ? origin.x : origin.y);
    const auto low = int32_t(std::lround(minimum * size));
    const auto high = int32_t(std::lround(maximum * size));
    coordinate = std::clamp(coordinate, std::min(low, high), std::max(low, high));
    return int32_t(std::floor(double(coordinate) * 1000.0 / size + 0.5));
}

}  // namespace vuna::ResizableDialog
