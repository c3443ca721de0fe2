/*
 * Exercises the file and colour dialogs in two ways: through a test hook that answers in place of
 * a dialog, and by operating the real Qt dialogs. Run() and Choose() return only when a real
 * dialog has closed, so a ScriptedUser has to exist before the call; its timer fires inside the
 * dialog's own event loop and plays the user from there. The fixture supplies a temporary folder
 * with known entries and takes both hooks out again after a test. Results are compared with full
 * UTF-16 paths or colour values.
 */
#include "platform/controls/FileDialog.h"

#include <QApplication>
#include <QAbstractItemView>
#include <QColorDialog>
#include <QFileDialog>
#include <QLineEdit>
#include <QSettings>
#include <QTimer>
#include <filesystem>
#include <fstream>
#include <functional>

#include "DesktopTestSupport.h"
#include "orvik/TextConvert.h"
#include "platform/controls/ColorDialog.h"

namespace plat {
namespace {

// Plays the user of the next modal dialog of type T: act() runs on it once it is open. A dialog
// that never opens is not waited for past the deadline, and one that stays open is rejected.
template <typename T>
class ScriptedUser {
public:
    // Construct this before the call that opens the dialog, because that call does not return
    // until the dialog is closed. The 30 seconds count from construction, not from the moment the
    // dialog opens.
    explicit ScriptedUser(std::function<void(T*)> act, std::function<bool(T*)> ready = {})
        : m_act(std::move(act)), m_ready(std::move(ready)) {
        m_deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        QObject::connect(&m_timer, &QTimer::timeout, [this] { Poll(); });
        m_timer.start(10);
    }
    // Lets a test tell an answer that came from the script from one that came about without it.
    bool Acted() const { return m_acted; }

private:
    void Poll() {
        // The cast gives null both when nothing is modal and when the modal widget is of another
        // type; in either case this poll does nothing and the timer goes on.
        auto* dialog = qobject_cast<T*>(QApplication::activeModalWidget());
        if (dialog != nullptr && dialog->isVisible() && !m_acted && (!m_ready || m_ready(dialog))) {
            // Set before the script runs: accepting may start a nested event loop in which the
            // timer fires again, and the script must not begin a second time.
            m_acted = true;
            m_act(dialog);
        } else if (dialog != nullptr && std::chrono::steady_clock::now() > m_deadline) {
            // Reached when the dialog is open but did not become ready in time. Rejecting ends the
            // modal loop, so the test fails on its result instead of hanging.
            dialog->reject();
        }
        if (m_acted) m_timer.stop();
    }

    std::function<void(T*)> m_act;
    // Optional: when empty, the script acts as soon as the dialog is visible.
    std::function<bool(T*)> m_ready;
    QTimer m_timer;
    bool m_acted = false;
    std::chrono::steady_clock::time_point m_deadline;
};

// Finds the field by the object name it has inside Qt's own widget dialog, so this depends on the
// dialog not being a native one of the desktop.
QLineEdit* NameEdit(QFileDialog* dialog) {
    return dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
}

// The dialog reads folders in the background; typed names count once their files are listed.
std::function<bool(QFileDialog*)> FolderListed(int files) {
    // The count is captured by value because the returned function outlives this call. Rows under
    // the root index include folders, so the fixture's three files and "sub" make 4.
    return [files](QFileDialog* dialog) {
        const auto* list = dialog->findChild<QAbstractItemView*>(QStringLiteral("listView"));
        return list != nullptr && list->model()->rowCount(list->rootIndex()) >= files;
    };
}

// Pressing OK: the file dialog checks the typed names as on a click.
void Accept(QDialog* dialog) { dialog->accept(); }

class FileDialogTest : public ::testing::Test {
protected:
    // The dialogs keep their history and custom colours in the toolkit's settings; a run of the
    // test program outside ctest must not write them into the real user's folder either.
    static void SetUpTestSuite() {
        // Qt applies a new path only to QSettings objects created later, so this has to come
        // before the first dialog of the suite.
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope,
                           QStringLiteral(VUNA_TEST_HOME "/config"));
    }
    void SetUp() override {
        // The tests rely on these exact entries: FolderListed(4) waits for the three files and the
        // folder together.
        for (const char* name : {"a.log", "b.log", "c.txt"}) std::ofstream(Path(name)) << "x\n";
        std::filesystem::create_directory(Path("sub"));
    }
    void TearDown() override {
        // The hooks outlive the fixture. One left in place would answer for the tests with real
        // dialogs, and could still refer to local variables of a finished test.
        FileDialog::SetTestHook({});
        ColorDialog::SetTestHook({});
    }
    std::string Path(const std::string& name) const { return m_temp.Path() + "/" + name; }
    std::u16string Path16(const std::string& name) const { return Orvik::fromUtf8(Path(name)); }

    test::TempFolder m_temp;
};

// A filter is a series of label and pattern pairs. The bracketed part of a label is replaced by
// the real patterns, semicolons become spaces and "*.*" becomes "*", so "All files (*.*)|*.*|"
// ends as "All files (*)".
TEST_F(FileDialogTest, FiltersBecomeNamedPatternLists) {
    struct Case {
        std::u16string filter;
        std::vector<std::u16string> want;
    };
    // The second case separates its parts with NULs. Its length is given as 16 (8 + 1 + 6 + 1)
    // because construction from a plain literal would stop after "Sessions". A label with an empty
    // pattern yields no entry.
    const Case cases[] = {
        {u"Log files (*.log)|*.log;*.txt|All files (*.*)|*.*|",
         {u"Log files (*.log *.txt)", u"All files (*)"}},
        {std::u16string(u"Sessions\0*.vnsf\0\0", 16), {u"Sessions (*.vnsf)"}},
        {u"Programs|", {}},
        {u"", {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FileDialog::NameFilters(c.filter), c.want) << Orvik::toUtf8(c.filter);
}

TEST_F(FileDialogTest, TheTestHookAnswersForEveryKind) {
    std::vector<FileDialogRequest> seen;
    FileDialog::SetTestHook([&](const FileDialogRequest& request, FileDialogAnswer& answer) {
        seen.push_back(request);
        // False stands for a cancelled dialog, and Run() passes it on to its caller.
        if (request.kind == FileDialogRequest::Kind::Save) return false;
        // Built from the request, so the checks below also show that the folder reached the hook.
        answer.files = {request.initialFolder + u"/chosen"};
        answer.filterIndex = 2;
        return true;
    });
    for (const auto kind : {FileDialogRequest::Kind::Open, FileDialogRequest::Kind::Folder}) {
        FileDialogRequest request;
        request.kind = kind;
        request.initialFolder = u"/var/log";
        FileDialogAnswer answer;
        EXPECT_TRUE(FileDialog::Run(request, answer));
        EXPECT_EQ(answer.files, std::vector<std::u16string>{u"/var/log/chosen"});
        EXPECT_EQ(answer.filterIndex, 2u);
    }
    FileDialogRequest save;
    save.kind = FileDialogRequest::Kind::Save;
    FileDialogAnswer unchanged;
    EXPECT_FALSE(FileDialog::Run(save, unchanged));
    // Open, Folder and Save have each asked the hook once.
    EXPECT_EQ(seen.size(), 3u);

    // Both arguments carry values in and out; what the hook writes reaches the caller here because
    // it returns true.
    ColorDialog::SetTestHook([](ColorRef& color, CustomColors& custom) {
        EXPECT_EQ(color, RGB(1, 2, 3));
        custom[15] = color;
        color = RGB(200, 100, 50);
        return true;
    });
    ColorRef color = RGB(1, 2, 3);
    CustomColors custom{};
    custom.fill(RGB(255, 255, 255));
    ASSERT_TRUE(ColorDialog::Choose({}, color, custom, CC_RGBINIT | CC_FULLOPEN));
    EXPECT_EQ(color, RGB(200, 100, 50));
    EXPECT_EQ(custom[15], RGB(1, 2, 3));
    EXPECT_EQ(custom[0], RGB(255, 255, 255));

    // Without CC_RGBINIT the dialog starts at black, and a cancel changes nothing.
    ColorDialog::SetTestHook([](ColorRef& color, CustomColors& custom) {
        EXPECT_EQ(color, RGB(0, 0, 0));
        custom[0] = 0;
        return false;
    });
    // The colour passed in is still RGB(200, 100, 50) from the call above, yet with no flags the
    // hook sees black. Its write to custom[0] is dropped with the cancel.
    EXPECT_FALSE(ColorDialog::Choose({}, color, custom, 0));
    EXPECT_EQ(color, RGB(200, 100, 50));
    EXPECT_EQ(custom[0], RGB(255, 255, 255));
}

TEST_F(FileDialogTest, RealOpenDialogGivesTheChosenFilesAndFilter) {
    ScriptedUser<QFileDialog> user(
        [](QFileDialog* dialog) {
            // The filter index counts from 1, so 2 preselects the second pair.
            EXPECT_EQ(dialog->selectedNameFilter(), QStringLiteral("All files (*)"));
            // Ctrl+click on two names of the list.
            auto* list = dialog->findChild<QAbstractItemView*>(QStringLiteral("listView"));
            const QAbstractItemModel* model = list->model();
            for (int row = 0; row < model->rowCount(list->rootIndex()); ++row) {
                const QModelIndex index = model->index(row, 0, list->rootIndex());
                const QString name = index.data().toString();
                // Select without Clear adds to the selection, so picking c.txt keeps a.log
                // selected.
                if (name == QStringLiteral("a.log") || name == QStringLiteral("c.txt"))
                    list->selectionModel()->select(index,
                                                   QItemSelectionModel::Select | QItemSelectionModel::Rows);
            }
            Accept(dialog);
        },
        FolderListed(4));
    FileDialogRequest request;
    request.title = u"Open log files";
    request.initialFolder = Orvik::fromUtf8(m_temp.Path());
    request.filter = u"Logs (*.log)|*.log|All files|*.*|";
    request.filterIndex = 2;
    request.flags = OFN_ALLOWMULTISELECT | OFN_FILEMUSTEXIST;
    FileDialogAnswer answer;
    ASSERT_TRUE(FileDialog::Run(request, answer));
    EXPECT_TRUE(user.Acted());
    // Sorted because the order in which the dialog reports several files is not part of the check.
    std::sort(answer.files.begin(), answer.files.end());
    EXPECT_EQ(answer.files, (std::vector<std::u16string>{Path16("a.log"), Path16("c.txt")}));
    EXPECT_EQ(answer.filterIndex, 2u);
}

TEST_F(FileDialogTest, RealSaveDialogAddsTheDefaultExtensionAndCancelGivesNothing) {
    {
        ScriptedUser<QFileDialog> user([](QFileDialog* dialog) {
            EXPECT_EQ(dialog->acceptMode(), QFileDialog::AcceptSave);
            // Replaces the proposed "old.txt". No such file as report.txt exists in the folder, so
            // no question about overwriting comes up.
            NameEdit(dialog)->setText(QStringLiteral("report"));
            Accept(dialog);
        });
        FileDialogRequest request;
        request.kind = FileDialogRequest::Kind::Save;
        // No initial folder is given; the folder of this proposed path is where "report" ends up.
        request.fileName = Path16("old.txt");
        // Given without a dot; the typed "report" must come back as "report.txt".
        request.defaultExtension = u"txt";
        request.filter = u"Text|*.txt|";
        FileDialogAnswer answer;
        ASSERT_TRUE(FileDialog::Run(request, answer));
        EXPECT_EQ(answer.files, std::vector<std::u16string>{Path16("report.txt")});
    }
    {
        // Cancelling must make Run() return false and leave the answer without files.
        ScriptedUser<QFileDialog> user([](QFileDialog* dialog) { dialog->reject(); });
        FileDialogRequest request;
        FileDialogAnswer answer;
        EXPECT_FALSE(FileDialog::Run(request, answer));
        EXPECT_TRUE(answer.files.empty());
    }
}

TEST_F(FileDialogTest, RealFolderBrowserGivesTheFolder) {
    ScriptedUser<QFileDialog> user([](QFileDialog* dialog) {
        EXPECT_EQ(dialog->fileMode(), QFileDialog::Directory);
        // A name relative to the initial folder; the answer has to be the full path.
        NameEdit(dialog)->setText(QStringLiteral("sub"));
        Accept(dialog);
    });
    FileDialogRequest request;
    request.kind = FileDialogRequest::Kind::Folder;
    request.initialFolder = Orvik::fromUtf8(m_temp.Path());
    FileDialogAnswer answer;
    ASSERT_TRUE(FileDialog::Run(request, answer));
    EXPECT_EQ(answer.files, std::vector<std::u16string>{Path16("sub")});
}

TEST_F(FileDialogTest, RealColourDialogGivesTheColourAndTheCustomColours) {
    ScriptedUser<QColorDialog> user([](QColorDialog* dialog) {
        EXPECT_EQ(dialog->currentColor(), QColor(10, 20, 30));
        // Qt keeps custom colours in one static table, not in the dialog. The caller's colours
        // must be in it before the dialog opens and are read back from it afterwards, which is why
        // slot 5 returns changed while slot 3 stays.
        EXPECT_EQ(QColorDialog::customColor(3), QColor(1, 2, 3));
        // The user adds a custom colour and picks another one.
        QColorDialog::setCustomColor(5, QColor(50, 60, 70));
        dialog->setCurrentColor(QColor(250, 128, 0));
        dialog->accept();
    });
    ColorRef color = RGB(10, 20, 30);
    CustomColors custom;
    custom.fill(RGB(255, 255, 255));
    custom[3] = RGB(1, 2, 3);
    ASSERT_TRUE(ColorDialog::Choose({}, color, custom, CC_RGBINIT | CC_FULLOPEN | CC_ANYCOLOR));
    EXPECT_EQ(color, RGB(250, 128, 0));
    EXPECT_EQ(custom[3], RGB(1, 2, 3));
    EXPECT_EQ(custom[5], RGB(50, 60, 70));
    EXPECT_EQ(custom[0], RGB(255, 255, 255));
}

}  // namespace
}  // namespace plat
