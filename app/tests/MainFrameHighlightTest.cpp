#include <string>
#include <vector>

#include "MainFrameSupport.h"
#include "config/AppConfigRoot.h"
#include "dialogs/CNewHighlightDialog.h"
#include "dialogs/FilterListSupport.h"
#include "platform/core/Codes.h"
#include "platform/core/Keys.h"
#include "platform/core/Messages.h"
#include "platform/windows/Dialog.h"
#include "platform/windows/MessageQueue.h"
#include "views/CFileView.h"
#include "views/CLargeFileView.h"

namespace vuna::test {
namespace {

// View > Highlight settings... through the frame: the dialog is made modeless, looked at and
// ended with a button, as the runner of the frame allows.
class MainFrameHighlightTest : public MainFrameFixture {
protected:
    struct Seen {
        bool hadFilter = false;
        std::u16string text;
        bool notifiesAView = false;
        bool busy = false;
    };
    void SetUp() override {
        MainFrameFixture::SetUp();
        CMainFrame::SetHighlightDialogRunner(
            [this](CNewHighlightDialog& dialog, plat::Hwnd owner) -> intptr_t {
                if (!dialog.Create(owner)) return -1;
                Seen s;
                s.hadFilter = dialog.ResultFilter().get() != nullptr;
                s.text = dialog.InitialText();
                s.busy = *m_frame->EditDialogBusyFlag();
                seen.push_back(s);
                if (before) before(dialog);
                plat::SendMessage(dialog.GetHwnd(), plat::WM_COMMAND, plat::MakeWParam(button, 0), 0);
                plat::DestroyWindow(dialog.GetHwnd());
                return button;
            });
    }
    void TearDown() override {
        CMainFrame::SetHighlightDialogRunner({});
        MainFrameFixture::TearDown();
    }
    CLargeFileView* ActiveLogView() {
        CFileView* view = m_frame->GetActiveView(true);
        return view ? view->GetLogView() : nullptr;
    }

    std::vector<Seen> seen;
    std::function<void(CNewHighlightDialog&)> before;
    int32_t button = plat::IDCANCEL;
};

// Without a view the dialog edits the gallery alone; over a view it is the view's dialog, and the
// filter chosen with OK becomes the view's.
TEST_F(MainFrameHighlightTest, TheCommandOpensTheDialogWithAndWithoutAView) {
    Start();
    CIGallery gallery = config::GetAppConfigRoot().getGallery();
    CIStoredHighlightFilter errors = gallery.createHighlightFilter();
    errors.setName(u"Errors");
    AssignNewUid(errors);
    plat::SendMessage(m_frame->GetHwnd(), plat::WM_COMMAND, 32803, 0);
    plat::test::Drain();
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_TRUE(seen[0].busy) << "the dialog holds the frame's editing flag";
    EXPECT_FALSE(*m_frame->EditDialogBusyFlag());

    const std::u16string log = Orvik::fromUtf8(WriteLog("a.log", 20));
    m_frame->OpenFile(log);
    plat::test::Drain();
    CLargeFileView* view = ActiveLogView();
    ASSERT_NE(view, nullptr);
    button = plat::IDOK;
    before = [](CNewHighlightDialog& dialog) {
        dialog.GalleryList()->ClearSelection(false);
        dialog.GalleryList()->SelectLine(0, 0, false, false);
    };
    plat::SendMessage(m_frame->GetHwnd(), plat::WM_COMMAND, 32803, 0);
    plat::test::Drain();
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(view->GetHighlightFilterName(), u"Errors");
    // Cancel of the first dialog put back copies; the view holds the gallery's own object.
    EXPECT_EQ(view->GetHighlightFilter().get(), gallery.getHighlightFilterAt(0).get());
    EXPECT_EQ(std::u16string(view->GetHighlightFilter().getUID()), std::u16string(errors.getUID()));
}

}  // namespace
}  // namespace vuna::test
