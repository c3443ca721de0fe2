// The open dialog driven by keys as a user types them, offscreen.

#include <QApplication>
#include <QMouseEvent>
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
#include "platform/windows/Monitor.h"
#include "dialogs/DirectoryList.h"
#include "dialogs/DriveList.h"
#include "dialogs/FavoriteSetsList.h"
#include "toolkit/CommandIds.h"
#include "toolkit/ToolbarClickInfo.h"
#include "dialogs/FileList.h"
#include "toolkit/TreeListEvent.h"
#include "platform/windows/TestClock.h"
#include "toolkit/FileOrFolderSuggest.h"
#include "toolkit/SuggestControl.h"
#include "toolkit/SuggestEdit.h"
#include "toolkit/ToolbarItem.h"
#include "toolkit/UserToolbar.h"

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
    void Open(const fs::path& start) {
        dialog = std::make_unique<CFileOpenDialog>(Orvik::fromUtf8(start.string()), true);
        ASSERT_TRUE(dialog->Create(Host()));
        ASSERT_TRUE(plat::test::ShowActive(dialog->GetHwnd()));
        plat::test::Drain();
    }
    std::u16string At(const fs::path& path) const { return Orvik::fromUtf8(path.string()); }
    static void Key(Qt::Key key, Qt::KeyboardModifiers mods = Qt::NoModifier, const QString& text = {}) {
        QWidget* focus = QApplication::focusWidget();
        ASSERT_TRUE(focus);
        test::PressKey(focus, key, mods, text);
        plat::test::Drain();
    }
    static void Type(std::u16string_view text) {
        QWidget* focus = QApplication::focusWidget();
        ASSERT_TRUE(focus);
        test::TypeText(focus, text);
        plat::test::Drain();
    }
    // A press and release of the left button at a client point of the window, as the mouse gives
    // them.
    static void Click(plat::Hwnd window, plat::Point p) {
        // The bar drops a press too soon after the last one.
        plat::test::Clock().Advance(1000);
        static uint64_t time = 0;
        time += 1000;
        const plat::Point screen = plat::ClientToScreen(window, p);
        for (const QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
            // The press may have closed the window; the release then goes nowhere.
            QWidget* widget = plat::WidgetOf(window);
            if (!widget) break;
            QMouseEvent event(type, QPointF(p.x, p.y), QPointF(screen.x, screen.y), Qt::LeftButton,
                              type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton,
                              Qt::NoModifier);
            event.setTimestamp(time + (type == QEvent::MouseButtonPress ? 0 : 10));
            QApplication::sendEvent(widget, &event);
            plat::test::Drain();
        }
    }
    void ClickBarItem(size_t index) {
        const plat::Rect r = dialog->GetPathBar()->GetItems().at(index).rect;
        Click(dialog->GetPathBar()->GetHwnd(), {(r.left + r.right) / 2, (r.top + r.bottom) / 2});
    }
    // The middle of a line of a popup.
    static void ClickPopupLine(SuggestControl& popup, int64_t line) {
        const TreeListLayout& layout = popup.Layout();
        const TreeListPane& pane = layout.panes.front();
        const int32_t y =
            pane.rect.top + layout.lineHeight * int32_t(line - pane.topLine) + layout.lineHeight / 2;
        Click(popup.GetHwnd(), {pane.rect.left + 20, y});
    }
    bool PathEditShown() const {
        return plat::IsWindowVisible(dialog->GetPathEdit()->GetHwnd()) &&
               !plat::IsWindowVisible(dialog->GetPathBar()->GetHwnd());
    }
    static std::pair<uint32_t, uint32_t> Selection(plat::Hwnd edit) {
        uint32_t start = 0, end = 0;
        plat::SendMessage(edit, plat::EM_GETSEL, plat::PackPointer<plat::WParam>(&start),
                          plat::PackPointer(&end));
        return {start, end};
    }
    static int32_t ShownLines(SuggestControl& popup) {
        return plat::GetClientRect(popup.GetHwnd()).Height() / popup.Layout().lineHeight;
    }

    CIAppConfig program;
    fs::path m_dir;
    std::unique_ptr<CFileOpenDialog> dialog;
};

// The path bar of a three-level folder whose last level has no subfolder: a name per level at 2n,
// its arrow at 2n + 1, and no arrow after the last; a name goes up to its level.
TEST_F(FileOpenDialogKeysTest, PathBarHasANameAndAnArrowPerLevel) {
    fs::create_directories(m_dir / "logs" / "2024");
    Open(m_dir / "logs" / "2024");
    const std::vector<ToolbarItem>& items = dialog->GetPathBar()->GetItems();
    ASSERT_GE(items.size(), 5u);
    ASSERT_EQ(items.size() % 2, 1u);
    for (size_t i = 0; i < items.size(); ++i)
        EXPECT_EQ(items[i].kind, i % 2 == 0 ? eToolbarItem_Text : eToolbarItem_Arrow) << i;
    const size_t n = items.size();
    EXPECT_EQ(items[n - 1].text, u"2024");
    EXPECT_EQ(items[n - 3].text, u"logs");
    EXPECT_EQ(items[n - 5].text, Orvik::fromUtf8(m_dir.filename().string()));
    ClickBarItem(n - 5);
    EXPECT_EQ(dialog->CurrentFolder(), At(m_dir));
    EXPECT_EQ(plat::GetFocus(), dialog->GetDirectoryList()->GetHwnd());
}

// The path edit with keys: a click beside the buttons opens it with the folder and "/" all
// selected; typing suggests at most 15 lines and no current one; Down writes the first with "/";
// Tab keeps it and suggests its content, and with two suggestions and no current line keeps the
// text; Enter goes there and brings the bar back; Escape brings it back and goes nowhere.
TEST_F(FileOpenDialogKeysTest, PathEditTypedWithSuggestions) {
    for (int i = 0; i < 22; ++i) fs::create_directories(m_dir / "gen" / ("f" + std::to_string(100 + i)));
    for (const char* name : {"x", "y"}) fs::create_directories(m_dir / "gen" / "f100" / name);
    std::ofstream(m_dir / "gen" / "f100" / "a.log") << "x";
    Open(m_dir / "start");
    const plat::Hwnd bar = dialog->GetPathBar()->GetHwnd();
    Click(bar, {plat::GetClientRect(bar).right - 4, plat::GetClientRect(bar).Height() / 2});
    ASSERT_TRUE(PathEditShown());
    const plat::Hwnd edit = dialog->GetPathEdit()->GetHwnd();
    EXPECT_EQ(plat::GetFocus(), edit);
    const std::u16string start = At(m_dir / "start") + u"/";
    EXPECT_EQ(plat::GetWindowText(edit), start);
    EXPECT_EQ(Selection(edit), std::make_pair(0u, uint32_t(start.size())));

    const std::u16string gen = At(m_dir / "gen") + u"/";
    plat::SetWindowText(edit, u"");
    Type(gen + u"f1");
    SuggestControl& popup = dialog->GetPopup();
    ASSERT_TRUE(dialog->IsSuggestionPopupOpen());
    EXPECT_EQ(popup.GetItems().size(), 22u);
    EXPECT_EQ(ShownLines(popup), 15);
    EXPECT_EQ(popup.GetSelection(), -1);
    EXPECT_EQ(plat::GetFocus(), edit);
    Key(Qt::Key_Down);
    EXPECT_EQ(plat::GetWindowText(edit), gen + u"f100/");
    EXPECT_EQ(popup.GetSelection(), 0);
    Key(Qt::Key_Tab);
    EXPECT_EQ(plat::GetWindowText(edit), gen + u"f100/");
    ASSERT_TRUE(dialog->IsSuggestionPopupOpen());
    ASSERT_EQ(popup.GetItems().size(), 2u);
    EXPECT_EQ(popup.GetSelection(), -1);
    Key(Qt::Key_Tab);
    EXPECT_EQ(plat::GetWindowText(edit), gen + u"f100/");
    EXPECT_EQ(plat::GetFocus(), edit);
    Key(Qt::Key_Return, Qt::NoModifier, QString("\r"));
    EXPECT_EQ(dialog->CurrentFolder(), At(m_dir / "gen" / "f100"));
    EXPECT_FALSE(PathEditShown());
    EXPECT_FALSE(dialog->IsSuggestionPopupOpen());
    EXPECT_EQ(dialog->EndCode(), 0);

    // Typing clears the file list's selection and keeps the edit.
    TreeListEvent pick(TreeListEventKind::LeftDown);
    pick.line = 0;
    dialog->GetFileList()->HandleListEvent(pick);
    ASSERT_EQ(dialog->GetFileList()->GetSelectedLines().size(), 1u);
    Click(bar, {plat::GetClientRect(bar).right - 4, plat::GetClientRect(bar).Height() / 2});
    ASSERT_TRUE(PathEditShown());
    Type(u"x");
    EXPECT_TRUE(PathEditShown());
    EXPECT_TRUE(dialog->GetFileList()->GetSelectedLines().empty());
    Key(Qt::Key_Escape);
    EXPECT_FALSE(PathEditShown());
    EXPECT_EQ(dialog->CurrentFolder(), At(m_dir / "gen" / "f100"));
}

// An arrow of the path bar lists that level's subfolders under its name, at most 20 lines; a click
// on one goes into it.
TEST_F(FileOpenDialogKeysTest, PathBarArrowListsTheSubfolders) {
    for (int i = 0; i < 22; ++i) fs::create_directories(m_dir / "gen" / ("f" + std::to_string(100 + i)));
    Open(m_dir / "gen" / "f100");
    const std::vector<ToolbarItem>& items = dialog->GetPathBar()->GetItems();
    // The last level, f100, has no subfolder: gen's arrow is the one before its name.
    const size_t arrow = items.size() - 2;
    ASSERT_EQ(items[arrow].kind, eToolbarItem_Arrow);
    const plat::Rect name = items[arrow - 1].rect;
    ClickBarItem(arrow);
    ASSERT_TRUE(dialog->IsSuggestionPopupOpen());
    SuggestControl& popup = dialog->GetPopup();
    EXPECT_EQ(popup.GetItems().size(), 22u);
    EXPECT_EQ(ShownLines(popup), 20);
    const plat::Rect placed = plat::GetWindowRect(popup.GetHwnd());
    EXPECT_EQ(placed.left,
              plat::ClientToScreen(dialog->GetPathBar()->GetHwnd(), plat::Point{name.left, 0}).x);
    EXPECT_GE(placed.top, plat::GetWindowRect(dialog->GetPathBar()->GetHwnd()).top + name.bottom);
    ClickPopupLine(popup, 2);
    EXPECT_EQ(dialog->CurrentFolder(), At(m_dir / "gen" / "f102"));
    EXPECT_FALSE(dialog->IsSuggestionPopupOpen());
}

// The name field: Enter on a file named relative to the folder ends the dialog with it; on a
// folder it opens that folder and empties the field; Down onto a folder suggestion writes it with
// "/" and keeps the focus, a click on it opens it; Ctrl+Up goes to the parent folder.
TEST_F(FileOpenDialogKeysTest, NameFieldEnterDownAndCtrlUp) {
    fs::create_directories(m_dir / "other" / "deeper");
    Open(m_dir / "start");
    CFileOrFolderSuggest& field = *dialog->GetNameField();
    const plat::Hwnd edit = field.GetEditHwnd();
    ASSERT_EQ(plat::GetFocus(), edit);
    Key(Qt::Key_Up, Qt::ControlModifier);
    EXPECT_EQ(dialog->CurrentFolder(), At(m_dir));
    EXPECT_EQ(plat::GetFocus(), edit);
    Type(u"other");
    Key(Qt::Key_Return, Qt::NoModifier, QString("\r"));
    EXPECT_EQ(dialog->CurrentFolder(), At(m_dir / "other"));
    EXPECT_EQ(field.GetText(), u"");
    EXPECT_EQ(dialog->EndCode(), 0);

    Type(u"d");
    ASSERT_TRUE(field.IsPopupOpen());
    Key(Qt::Key_Down);
    EXPECT_EQ(field.GetText(), At(m_dir / "other" / "deeper") + u"/");
    EXPECT_EQ(plat::GetFocus(), edit);
    EXPECT_EQ(dialog->CurrentFolder(), At(m_dir / "other"));
    ASSERT_TRUE(field.IsPopupOpen());
    ClickPopupLine(field.GetPopup(), 0);
    EXPECT_EQ(dialog->CurrentFolder(), At(m_dir / "other" / "deeper"));
    EXPECT_EQ(field.GetText(), u"");

    Key(Qt::Key_Up, Qt::ControlModifier);
    EXPECT_EQ(dialog->CurrentFolder(), At(m_dir / "other"));
    Type(u"one.log");
    Key(Qt::Key_Return, Qt::NoModifier, QString("\r"));
    EXPECT_EQ(dialog->EndCode(), plat::IDOK);
    EXPECT_EQ(dialog->Result(), (std::vector<std::u16string>{At(m_dir / "other" / "one.log")}));
}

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

// At the bottom of the screen the name field's suggestions open above it.
TEST_F(FileOpenDialogKeysTest, SuggestionsOpenAboveAFieldAtTheScreensBottom) {
    // More lines than fit under the field.
    for (int i = 0; i < 12; ++i) fs::create_directories(m_dir / ("d" + std::to_string(10 + i)));
    Open(m_dir / "start");
    const plat::Hwnd hwnd = dialog->GetHwnd();
    plat::MonitorInfo monitor;
    ASSERT_TRUE(plat::GetMonitorInfo(
        plat::MonitorFromRect(plat::GetWindowRect(hwnd), plat::MONITOR_DEFAULTTONEAREST), &monitor));
    const plat::Rect place = plat::GetWindowRect(hwnd);
    plat::SetWindowPos(hwnd, {}, place.left, monitor.rcMonitor.bottom - place.Height(), 0, 0,
                       plat::SWP_NOSIZE | plat::SWP_NOZORDER);
    plat::test::Drain();
    CFileOrFolderSuggest& field = *dialog->GetNameField();
    ASSERT_EQ(plat::GetFocus(), field.GetEditHwnd());
    Type(At(m_dir) + u"/");
    ASSERT_TRUE(field.IsPopupOpen());
    const plat::Rect popup = plat::GetWindowRect(field.GetPopup().GetHwnd());
    const plat::Rect box = plat::GetWindowRect(field.GetHwnd());
    EXPECT_EQ(popup.bottom, box.top);
    EXPECT_LE(popup.bottom, monitor.rcMonitor.bottom);
}

// Add in favourites mode with the program's own set editor: the new set's editor opens at once
// over the dialog, and its Cancel keeps the new, empty set; the name edit begun in place is over.
TEST_F(FileOpenDialogKeysTest, AddOpensTheSetEditorAndItsCancelKeepsTheSet) {
    CIFavoriteSetCollection collection(program.get()->AddNewFavoriteSetCollection(), false);
    collection.createFavoriteSet().setName(u"Logs");
    Open(m_dir / "start");
    TreeListEvent favorites(TreeListEventKind::LeftDown);
    favorites.line = 0;
    dialog->GetDriveList()->HandleListEvent(favorites);
    plat::test::Drain();
    ASSERT_TRUE(dialog->InFavoritesMode());
    ASSERT_TRUE(dialog->SelectFavoriteSet(u"Logs"));
    std::u16string title;
    bool ownedByTheDialog = false;
    QObject scope;
    QTimer::singleShot(0, &scope, [&] {
        // Until the editor is up (bounded), then Cancel as its button gives it.
        QWidget* editor = nullptr;
        for (int i = 0; i < 500 && !editor; ++i) {
            for (QWidget* top : QApplication::topLevelWidgets())
                if (top->isVisible() && top->windowTitle() == "Favorite set definition") editor = top;
            if (!editor) {
                QApplication::processEvents();
                ::usleep(10000);
            }
        }
        if (!editor) {
            // Never left hanging: whatever the dialog opened is closed.
            for (QWidget* top : QApplication::topLevelWidgets())
                if (top->isVisible() && plat::GetParent(plat::HandleOf(top)) == dialog->GetHwnd())
                    plat::SendMessage(plat::HandleOf(top), plat::WM_CLOSE);
            return;
        }
        const plat::Hwnd hwnd = plat::HandleOf(editor);
        title = plat::GetWindowText(hwnd);
        ownedByTheDialog = plat::GetParent(hwnd) == dialog->GetHwnd();
        plat::SendMessage(hwnd, plat::WM_COMMAND, plat::IDCANCEL, 0);
    });
    auto* bar = dynamic_cast<UserToolbar*>(
        plat::WindowFromHandle(plat::GetDlgItem(dialog->GetHwnd(), CFileOpenDialog::kFavoritesBarId)));
    ASSERT_TRUE(bar);
    ToolbarClickInfo info;
    info.window = bar->GetHwnd();
    info.item = bar->FindItem(ID_ADD);
    info.reason = ToolbarClickInfo::kItemClick;
    plat::SendMessage(dialog->GetHwnd(), UserToolbar::ClickMessage(), plat::WParam(ID_ADD),
                      plat::PackPointer(&info));
    plat::test::Drain();
    EXPECT_EQ(title, u"Favorite set definition");
    EXPECT_TRUE(ownedByTheDialog);
    ASSERT_EQ(collection.getFavoriteSetCount(), 2u);
    EXPECT_EQ(std::u16string(collection.getFavoriteSetAt(0).getName()), u"Logs");
    EXPECT_EQ(std::u16string(collection.getFavoriteSetAt(1).getName()), u"");
    auto* sets = static_cast<FavoriteSetsList*>(dialog->GetFavoriteSetsWindow());
    EXPECT_EQ(sets->GetSelectedLines(), (std::vector<int64_t>{1}));
    EXPECT_EQ(dialog->EndCode(), 0);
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
