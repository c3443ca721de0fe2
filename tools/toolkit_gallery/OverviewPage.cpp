/*
 * Puts a tree-list, a chart, a combo box, a tool bar and a title tip on one page under a row of
 * colour swatches. OnShown creates the controls in that order; the tip comes last because its
 * place is taken from a line of the list, which must already be laid out. The list makes up its
 * cell texts on request and keeps its edit open by swallowing the notice that would end it. Paint
 * draws the swatches and captions, which need none of the controls.
 */
#include "OverviewPage.h"

#include <string>
#include <vector>

#include "platform/drawing/DeviceContext.h"
#include "platform/windows/MessageQueue.h"
#include "platform/core/Messages.h"
#include "platform/core/NotifyHeader.h"
#include "platform/core/Styles.h"
#include "platform/windows/Window.h"
#include "toolkit/AppearanceManager.h"
#include "toolkit/CustomCombobox.h"
#include "toolkit/GraphAxis.h"
#include "toolkit/GraphInputData.h"
#include "toolkit/GraphicsView.h"
#include "toolkit/ThemeColors.h"
#include "toolkit/TitleTip.h"
#include "toolkit/TreeListEditNotify.h"
#include "toolkit/TreeListView.h"
#include "toolkit/UserToolbar.h"

namespace vuna::gallery {

namespace {

constexpr int64_t kLines = 12;
constexpr int64_t kEditLine = 3;

const char16_t* const kEvents[] = {u"service started", u"listening on 8080", u"request /status",
                                   u"cache flushed",   u"request /data",     u"slow response"};

// The swatches shown: the colours a user meets most.
constexpr size_t kSwatches[] = {ThemeColors::windowBack,   ThemeColors::windowText, ThemeColors::panelBack,
                                ThemeColors::highlight,    ThemeColors::accent,     ThemeColors::scrollArrow,
                                ThemeColors::disabledText, ThemeColors::frameLine};

int32_t Margin() { return Scaled(10); }

}  // namespace

class GalleryOverviewList : public CTreeListView<GalleryOverviewList> {
public:
    bool GetCellInfo(int64_t line, int32_t column, int32_t, TreeListCellInfo& cell) {
        cell.selected = line == 1 || line == 6;
        if (column == 0) {
            m_text = u"12:0" + std::u16string(1, char16_t(u'0' + line % 10)) + u":1" +
                     std::u16string(1, char16_t(u'0' + (line * 3) % 10));
        } else {
            m_text = kEvents[line % std::size(kEvents)];
        }
        // The cell gets a pointer into m_text, so it holds until the next call overwrites the
        // string. That is why the text is a member and not a local.
        cell.text = m_text.c_str();
        return true;
    }
    // The edit stays open for the picture, whichever window has the focus.
    bool ProcessWindowMessage(plat::Hwnd hwnd, plat::MsgId msg, plat::WParam wParam, plat::LParam lParam,
                              plat::LResult& result, uint32_t mapId) override {
        // lParam is tested before it is read as a header. Returning true here keeps the notice
        // from the base class; other messages still go to it.
        if (msg == plat::WM_NOTIFY && lParam &&
            plat::UnpackPointer<const plat::NotifyHeader>(lParam)->code == TreeListEditNotify::kEditEnd) {
            result = 0;
            return true;
        }
        return CTreeListView::ProcessWindowMessage(hwnd, msg, wParam, lParam, result, mapId);
    }
    // Needs a created window. Columns and line count come first, then the layout, and the edit is
    // opened last because it sits on a cell of that layout.
    void Prepare() {
        AddColumn(u"Time", Scaled(90), 0, 0, -1, -1, 0);
        AddColumn(u"Event", INT32_MAX, 1, 0, -1, -1, 0);
        SetLineCount(kLines);
        UpdateLayout(-1, false);
        m_edit.endOnArrows = false;
        EditCell(kEditLine, 1, u"cache flushed (edited)", false);
        m_edit.keepOnFocusLoss = true;
    }
    plat::Rect LineRect(int64_t line) const { return GetLineRect(line, -1); }

private:
    std::u16string m_text;
};

OverviewPage::OverviewPage() = default;
// m_tip is null when OnShown never ran, hence the test.
OverviewPage::~OverviewPage() {
    if (m_tip) m_tip->Hide();
}

plat::Size OverviewPage::GetPageSize() const { return {Scaled(700), Scaled(440)}; }

plat::ColorRef OverviewPage::GetBackground() const {
    return AppearanceManager::GetInstance().GetThemeColors()[ThemeColors::panelBack].GetColor();
}

void OverviewPage::OnShown() {
    const plat::Size size = GetPageSize();
    const int32_t m = Margin();
    const int32_t top = Scaled(90);
    // List and chart meet at the middle with half a margin on each side. At scale 1 the list spans
    // 10 to 345 and the chart 355 to 690, both from 90 down to 380.
    const int32_t half = size.cx / 2;
    plat::SendMessage(GetHwnd(), plat::WM_SETFONT,
                      AppearanceManager::GetInstance().GetDefaultFont()->ToWParam(), 0);

    m_list = std::make_unique<GalleryOverviewList>();
    m_list->Create(GetHwnd(), {m, top, half - m / 2, size.cy - Scaled(60)}, u"",
                   plat::WS_CHILD | plat::WS_VISIBLE | plat::WS_BORDER);
    m_list->Prepare();

    auto data = std::make_shared<GraphInputData>();
    data->kind = Columns;
    data->title = u"Errors per day";
    data->showValues = true;
    // Pairs of day index and value: {1, 30} is 30 errors on Tue. The names below need one entry
    // for each point, in the same order.
    data->series = {{{0, 12}, {1, 30}, {2, 7}, {3, 21}, {4, 16}}};
    data->names = {u"Mon", u"Tue", u"Wed", u"Thu", u"Fri"};
    // The range is computed from the series, so the series has to be filled before this call.
    ComputeAxisRange(data->yAxis, data->series, true, true, false, true);
    data->yAxis.type = kAxisCount;
    data->yAxis.title = u"errors";
    data->xAxis.visible = false;
    data->xAxis.labels = data->names;
    m_chart = std::make_unique<GraphicsView>();
    m_chart->title = u"Chart";
    const ThemeColors& colors = AppearanceManager::GetInstance().GetThemeColors();
    m_chart->Painter().SetColours(colors[ThemeColors::windowBack].GetColor(),
                                  colors[ThemeColors::windowText].GetColor());
    // Colours and data are in place before the window exists, so its first paint already has them.
    m_chart->Painter().SetData(data);
    m_chart->Create(GetHwnd(), {half + m / 2, top, size.cx - m, size.cy - Scaled(60)}, {},
                    plat::WS_CHILD | plat::WS_VISIBLE);

    m_combo = std::make_unique<CCustomCombobox>();
    m_combo->Create(GetHwnd(), {m, size.cy - Scaled(40), half - m / 2, size.cy - Scaled(18)}, u"",
                    plat::WS_CHILD | plat::WS_VISIBLE, 0, 12);
    m_combo->CreateEditControl();
    m_combo->SetItems({u"request /status", u"request /data"});
    m_combo->SetText(u"request /status", true);

    AppearanceManager& appearance = AppearanceManager::GetInstance();
    // Icon size plus four gaps: an icon of 16 with a gap of 3 gives a bar 28 high.
    const int32_t barHeight = appearance.GetIconSizeValue() + 4 * appearance.GetGap();
    m_toolbar = std::make_unique<UserToolbar>(0, UserToolbar::kLayoutRow);
    m_toolbar->Create(GetHwnd(),
                      {half + m / 2, size.cy - Scaled(48), size.cx - m, size.cy - Scaled(48) + barHeight});
    m_toolbar->AddTextButton(42001, u"Open", 0);
    m_toolbar->AddTextButton(42002, u"Save", 0);
    m_toolbar->AddItem(42003, eToolbarItem_Arrow, u"");
    m_toolbar->AddSeparator();
    m_toolbar->AddTextButton(42004, u"Find", 0);
    m_toolbar->AddItem(42005, eToolbarItem_InputField, u"error");
    m_toolbar->UpdateLayout();

    m_tip = std::make_unique<CTitleTip>();
    m_tip->Create(GetHwnd());
    const plat::Rect line = m_list->LineRect(kEditLine + 3);
    m_tip->Show({line.left + Scaled(120), line.top + Scaled(4)}, false, m_list->GetHwnd(),
                u"A slow response: 2.4 s for /data", u"Title tip", -1, CTitleTip::kRectangle);
    plat::MessageQueue::ProcessPending();
}

void OverviewPage::Paint(plat::DeviceContext& dc) {
    ThemeColors& colors = AppearanceManager::GetInstance().GetThemeColors();
    const plat::ColorRef text = colors[ThemeColors::menuText].GetColor();
    const int32_t m = Margin();
    DrawLabel(dc, m, Scaled(6), u"The toolkit at a glance", text, true);
    const int32_t box = Scaled(18);
    int32_t x = m;
    // At scale 1 the eight boxes start at 10, 96 and so on up to 612, and the last ends at 630,
    // inside the page width of 700. A further swatch would start at 698 and run over the edge.
    for (const size_t entry : kSwatches) {
        dc.FillSolidRect({x, Scaled(28), x + box, Scaled(28) + box}, colors[entry].GetColor());
        dc.FrameRect({x, Scaled(28), x + box, Scaled(28) + box}, colors[ThemeColors::frameLine].GetBrush());
        const char* name = ThemeColors::Name(entry);
        // A std::string must not be built from a null pointer, so an entry without a name gets an
        // empty label. The copy below widens char by char, which is right for ASCII names.
        const std::string n = name ? name : "";
        DrawLabel(dc, x, Scaled(50), std::u16string(n.begin(), n.end()), text);
        x += Scaled(86);
    }
    DrawLabel(dc, m, Scaled(72),
              u"Tree-list with an edit open, the title tip, a chart, the combo box and the tool bar", text);
}

}  // namespace vuna::gallery
