/*
 * Puts real dialog windows over the page and paints only labels and frames for them. OnShown
 * creates two dialogs from one design size, gives the second a larger rectangle, hangs a tip on
 * each and opens the progress dialog below. Paint reads the same rectangle helpers, so captions
 * and frames stay with the windows. Places are kept in page coordinates and turned into screen
 * coordinates when a window is positioned.
 */
#include "DialogsPage.h"

#include "platform/drawing/Brush.h"
#include "platform/drawing/DeviceContext.h"
#include "platform/core/Styles.h"
#include "platform/core/SysColor.h"
#include "toolkit/AppearanceManager.h"
#include "toolkit/FormatString.h"
#include "toolkit/ResizableDialog.h"

namespace vuna::gallery {
namespace {

// Pixels at 96 DPI.
constexpr plat::Size kDesign{380, 270};
// 100 wider and 70 higher than the design, which is the extra room the layout has to share out.
constexpr plat::Size kLarger{480, 340};
constexpr int32_t kMargin = 20;
constexpr int32_t kTop = 60;
constexpr uint32_t kWarningIcon = 10256;

// The dialogs' vertical scaling, used on this page for widths as well as heights.
int32_t S(int32_t n) { return ResizableDialog::ScaleVertical(n); }

plat::Point OnScreen(plat::Hwnd page, plat::Point p) { return plat::ClientToScreen(page, p); }

}  // namespace

DialogsPage::DialogsPage() = default;

// The first tip belongs to no member of the page, so it has to be destroyed by hand; the second
// goes with m_secondTip.
DialogsPage::~DialogsPage() { DestroyTitleTip(); }

plat::Size DialogsPage::GetPageSize() const {
    // Unscaled, 20 + 380 + 20 + 480 + 20 = 920 wide.
    return {S(kMargin + kDesign.cx + kMargin + kLarger.cx + kMargin), S(640)};
}

plat::ColorRef DialogsPage::GetBackground() const { return plat::RGB(0xE8, 0xEC, 0xF0); }

plat::Rect DialogsPage::SmallDialogRect() const {
    return plat::Rect::FromSize(S(kMargin), S(kTop), S(kDesign.cx), S(kDesign.cy));
}

plat::Rect DialogsPage::LargeDialogRect() const {
    return plat::Rect::FromSize(S(kMargin + kDesign.cx + kMargin), S(kTop), S(kLarger.cx), S(kLarger.cy));
}

// Unscaled, 60 + 340 + 50 = 450 from the top: clear of the taller dialog, with space for the
// caption 20 above.
plat::Point DialogsPage::ProgressOrigin() const { return {S(kMargin), S(kTop + kLarger.cy + 50)}; }

void DialogsPage::OnShown() {
    const plat::Hwnd page = GetHwnd();
    // Moves, sizes and shows a dialog without activating it, so the focus stays where it was.
    const auto place = [&](FindFilesSample& dialog, const plat::Rect& r) {
        const plat::Point at = OnScreen(page, r.TopLeft());
        plat::SetWindowPos(dialog.GetHwnd(), {}, at.x, at.y, r.Width(), r.Height(),
                           plat::SWP_NOZORDER | plat::SWP_NOACTIVATE);
        plat::ShowWindow(dialog.GetHwnd(), plat::SW_SHOWNA);
    };
    m_small = std::make_unique<FindFilesSample>(kDesign);
    m_large = std::make_unique<FindFilesSample>(kDesign);
    // Without both dialogs the tips have nothing to point at, so the page then stays without tips
    // and progress dialog. A failure of the first means the second is not tried.
    if (!m_small->Create(page) || !m_large->Create(page)) return;
    place(*m_small, SmallDialogRect());
    place(*m_large, LargeDialogRect());

    AppearanceManager& appearance = AppearanceManager::GetInstance();
    CreateTitleTip(page);
    ShowTitleTipForControl(m_small->GetHwnd(), FindFilesLayout::kTopLeft,
                           u"The pattern has an unclosed group.\nCheck the brackets after \"timeout\".",
                           u"Not a valid expression", appearance.GetImageIndex(kWarningIcon),
                           CTitleTip::kPointerAtTop);
    // The shared tip already points at the first dialog, so the second balloon is an object of its
    // own.
    m_secondTip = std::make_unique<CTitleTip>();
    m_secondTip->Create(page);
    // Read after place has given the dialog its larger size. The rectangle is in the dialog's
    // client coordinates, so the target is converted from that window and not from the page.
    const plat::Rect results = m_large->ItemRect(FindFilesLayout::kRightColumn);
    const plat::Point target =
        plat::ClientToScreen(m_large->GetHwnd(), {results.left + S(10), results.top + S(44)});
    m_secondTip->Show(target, true, {}, u"Double-click a match to open\nthe file at its line.",
                      u"178 matches", -1, CTitleTip::kPointerAtBottom);

    // Made without WS_VISIBLE, so disabling it for the progress dialog leaves the page itself
    // enabled.
    m_progressOwner.Create(page, plat::Rect::FromSize(0, 0, 1, 1), u"", plat::WS_POPUP);
    m_progress = std::make_unique<CProgressDlg>(u"Opening files", 0, -1, 0);
    if (m_progress->Create(m_progressOwner.GetHwnd())) {
        const plat::Point at = OnScreen(page, ProgressOrigin());
        // SWP_NOSIZE makes the two zeros irrelevant: the dialog keeps the size it was created
        // with.
        plat::SetWindowPos(m_progress->GetHwnd(), {}, at.x, at.y, 0, 0,
                           plat::SWP_NOSIZE | plat::SWP_NOZORDER | plat::SWP_NOACTIVATE);
        plat::SetDlgItemText(m_progress->GetHwnd(), CProgressDlg::kStatusId,
                             u"Reading /var/log/syslog.1 ...");
    }
}

void DialogsPage::Paint(plat::DeviceContext& dc) {
    const plat::ColorRef ink = plat::RGB(0x20, 0x20, 0x20);
    DrawLabel(dc, S(kMargin), S(12), u"Resizable dialogs, title tips and the progress dialog", ink, true);
    const plat::Rect small = SmallDialogRect();
    const plat::Rect large = LargeDialogRect();
    DrawLabel(dc, small.left, small.top - S(20),
              FormatString(u"Find in files at its design size, %d x %d", small.Width(), small.Height()), ink);
    DrawLabel(dc, large.left, large.top - S(20),
              FormatString(u"The same rules at %d x %d", large.Width(), large.Height()), ink);
    const plat::Point progress = ProgressOrigin();
    DrawLabel(dc, progress.x, progress.y - S(20), u"Progress without a range: a marquee", ink);
    // The windows of this layer have no frame; the page draws one around each dialog.
    const plat::HBrush frame = plat::CreateSolidBrush(plat::RGB(0x60, 0x70, 0x80));
    // Works on copies, each grown by one pixel on every side, so the frame lies just outside the
    // dialog window instead of under it.
    for (plat::Rect r : {small, large}) {
        r.Inflate(1, 1);
        dc.FrameRect(r, frame);
    }
    // The brush is a handle without an owner, released once both frames are drawn.
    plat::DeleteObject(frame);
}

}  // namespace vuna::gallery
