// The open dialog driven by keys as a user types them, offscreen.

#include <QApplication>
#include <QTimer>
#include <QWidget>

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "FilterListTestSupport.h"
#include "platform/QtBridge.h"
#include "dialogs/CFileOpenDialog.h"
#include "orvik/MountTable.h"
#include "orvik/TextConvert.h"
#include "platform/core/Codes.h"
#include "platform/windows/Focus.h"
#include "platform/core/ControlMessages.h"
#include "platform/core/WindowPos.h"
#include "toolkit/FileOrFolderSuggest.h"

namespace vuna {
namespace {

namespace fs = std::filesystem;

class FileOpenDialogKeysTest : public plat::test::ActiveWindowTest {
protected:
    void SetUp() override {
        ActiveWindowTest::SetUp();
        Orvik::MountTable::setCurrent(
            std::make_shared<const Orvik::MountTable>(Orvik::MountTable::parse("", u"", nullptr)));
        program = CIAppConfig(GetConfigFactory()->CreateConfigObject(AppConfig::kTypeId), false);
        config::SetAppConfigRoot(program.get());
        AppearanceManager::GetInstance().Initialize(nullptr, 96);
        m_dir = fs::temp_directory_path() / ("openkeys-" + std::to_string(::getpid()));
        fs::remove_all(m_dir);
        fs::create_directories(m_dir / "start");
        fs::create_directories(m_dir / "other");
        std::ofstream(m_dir / "other" / "one.log") << "x";
    }
    void TearDown() override {
        dialog.reset();
        plat::test::Drain();
        config::SetAppConfigRoot(nullptr);
        Orvik::MountTable::setCurrent(nullptr);
        fs::remove_all(m_dir);
        ActiveWindowTest::TearDown();
    }
    CIAppConfig program;
    fs::path m_dir;
    std::unique_ptr<CFileOpenDialog> dialog;
};

// The name field has the focus at the start; a file's full path typed there and Enter end the
// dialog with that file.
TEST_F(FileOpenDialogKeysTest, TypedFullPathAndEnterEndWithTheFile) {
    dialog = std::make_unique<CFileOpenDialog>(Orvik::fromUtf8((m_dir / "start").string()), true);
    ASSERT_TRUE(dialog->Create(Host()));
    ASSERT_TRUE(plat::test::ShowActive(dialog->GetHwnd()));
    plat::test::Drain();
    EXPECT_EQ(plat::GetFocus(), dialog->GetNameField()->GetEditHwnd());
    const std::u16string path = Orvik::fromUtf8((m_dir / "other" / "one.log").string());
    QWidget* field = QApplication::focusWidget();
    ASSERT_TRUE(field);
    test::TypeText(field, path);
    plat::test::Drain();
    test::PressKey(QApplication::focusWidget(), Qt::Key_Return, Qt::NoModifier, QString("\r"));
    plat::test::Drain();
    EXPECT_EQ(dialog->EndCode(), plat::IDOK);
    EXPECT_EQ(dialog->Result(), (std::vector<std::u16string>{path}));
}

// The name field in place: a folder's first letters complete to its path with "/", the added part
// selected; Backspace adds no completion; a pasted quoted path loses its quotes; the popup closes
// when the dialog moves, not when only its z-order changes.
TEST_F(FileOpenDialogKeysTest, NameFieldCompletesAndItsPopupFollowsTheDialog) {
    dialog = std::make_unique<CFileOpenDialog>(Orvik::fromUtf8((m_dir / "start").string()), true);
    ASSERT_TRUE(dialog->Create(Host()));
    ASSERT_TRUE(plat::test::ShowActive(dialog->GetHwnd()));
    plat::test::Drain();
    CFileOrFolderSuggest& field = *dialog->GetNameField();
    const plat::Hwnd edit = field.GetEditHwnd();
    const auto selection = [&] {
        uint32_t start = 0, end = 0;
        plat::SendMessage(edit, plat::EM_GETSEL, plat::PackPointer<plat::WParam>(&start),
                          plat::PackPointer(&end));
        return std::pair<uint32_t, uint32_t>(start, end);
    };
    const std::u16string base = Orvik::fromUtf8(m_dir.string()) + u"/";
    ASSERT_EQ(plat::GetFocus(), edit);
    test::TypeText(QApplication::focusWidget(), base + u"ot");
    plat::test::Drain();
    EXPECT_EQ(field.GetText(), base + u"other/");
    EXPECT_EQ(selection(), std::make_pair(uint32_t(base.size() + 2), uint32_t(base.size() + 6)));
    EXPECT_TRUE(field.IsPopupOpen());
    // Backspace takes the selected tail away and completes nothing.
    test::PressKey(QApplication::focusWidget(), Qt::Key_Backspace);
    plat::test::Drain();
    EXPECT_EQ(field.GetText(), base + u"ot");
    test::TypeText(QApplication::focusWidget(), u"h");
    plat::test::Drain();
    EXPECT_EQ(field.GetText(), base + u"other/");
    ASSERT_TRUE(field.IsPopupOpen());
    // The z-order alone keeps the popup; a move closes it.
    plat::SetWindowPos(dialog->GetHwnd(), {}, 0, 0, 0, 0, plat::SWP_NOMOVE | plat::SWP_NOSIZE);
    plat::test::Drain();
    EXPECT_TRUE(field.IsPopupOpen());
    const plat::Rect place = plat::GetWindowRect(dialog->GetHwnd());
    plat::SetWindowPos(dialog->GetHwnd(), {}, place.left + 10, place.top, 0, 0,
                       plat::SWP_NOSIZE | plat::SWP_NOZORDER);
    plat::test::Drain();
    EXPECT_FALSE(field.IsPopupOpen());
    // A pasted path in quotes.
    plat::SetWindowText(edit, u"\"" + base + u"other/one.log\"");
    plat::test::Drain();
    EXPECT_EQ(field.GetText(), base + u"other/one.log");
}

// The same in the modal loop, as the open command runs it.
TEST_F(FileOpenDialogKeysTest, ModalRunTakesTheTypedPath) {
    dialog = std::make_unique<CFileOpenDialog>(Orvik::fromUtf8((m_dir / "start").string()), true);
    const std::u16string path = Orvik::fromUtf8((m_dir / "other" / "one.log").string());
    bool nameFieldFocused = false;
    // The timers die with the test.
    QObject scope;
    QTimer::singleShot(0, &scope, [&] {
        // Until the dialog is the active window, as a user sees it before typing (bounded).
        QWidget* window = plat::WidgetOf(dialog->GetHwnd());
        for (int i = 0; i < 500 && QApplication::activeWindow() != window; ++i) {
            QApplication::processEvents();
            plat::test::Drain();
            ::usleep(10000);
        }
        plat::test::Drain();
        nameFieldFocused = plat::GetFocus() == dialog->GetNameField()->GetEditHwnd();
        if (QWidget* field = QApplication::focusWidget()) {
            test::TypeText(field, path);
            test::PressKey(QApplication::focusWidget(), Qt::Key_Return, Qt::NoModifier, QString("\r"));
        }
        // Never left hanging: a dialog still open is cancelled.
        QTimer::singleShot(0, &scope, [&] {
            if (dialog->EndCode() == 0) plat::EndDialog(dialog->GetHwnd(), plat::IDCANCEL);
        });
    });
    EXPECT_EQ(dialog->DoModal(Host()), plat::IDOK);
    EXPECT_TRUE(nameFieldFocused);
    EXPECT_EQ(dialog->Result(), (std::vector<std::u16string>{path}));
}

}  // namespace
}  // namespace vuna
