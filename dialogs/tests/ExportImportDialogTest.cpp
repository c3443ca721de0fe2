// The settings export and import dialog run offscreen: the file dialog and the message boxes are
// answered by the tests, files are written at test time.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "TestHarness.h"
#include "config/AppConfigRoot.h"
#include "config/ConfigWrappers.h"
#include "config/XMLConfigFactoryImpl.h"
#include "dialogs/CExportImportDialog.h"
#include "dialogs/CImportExportList.h"
#include "dialogs/CStoreDefaultFileDialog.h"
#include "orvik/TextConvert.h"
#include "platform/controls/FileDialog.h"
#include "platform/controls/MessageBox.h"
#include "platform/core/Codes.h"
#include "platform/core/Messages.h"
#include "platform/core/Styles.h"
#include "platform/windows/Dialog.h"
#include "platform/windows/MessageQueue.h"
#include "platform/windows/Window.h"
#include "toolkit/AppearanceManager.h"
#include "toolkit/ListColumnStore.h"

namespace vuna {
namespace {

namespace fs = std::filesystem;

// Holds one time pattern the program lacks, then hh:mm, which SetUp also gives the program, so an
// import has one pattern to add and one to leave out. The gallery adds one filter set with one
// setting. The line ends are CR LF, which is why the helpers below work in binary mode: the tests
// compare the file byte for byte.
constexpr char kImportFixture[] =
    "<Root Type=\"6\">\r\n"
    "\t<DateTimePattern>[hh:mm:ss.lll]</DateTimePattern>\r\n"
    "\t<DateTimePattern>hh:mm</DateTimePattern>\r\n"
    "\t<Gallery Type=\"38\">\r\n"
    "\t\t<Filter Type=\"37\" Name=\"from file\"><FilterSetting "
    "Type=\"36\"><Lines>3</Lines></FilterSetting></Filter>\r\n"
    "\t</Gallery>\r\n"
    "</Root>";

// A file that cannot be opened gives an empty string and no error, so a caller sees a missing file
// only through its own comparison.
std::string ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// Replaces what the file held. The stream closes on return, so the bytes are complete before a
// dialog reads them. The folder has to exist already.
void WriteFile(const fs::path& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary);
    out << bytes;
}

// Owns the program configuration, a folder of its own and the answers to both kinds of question. A
// test sets the remembered path and the answers first, then calls Open, because the dialog reads
// the path and may ask for a file while it opens.
class ExportImportDialogTest : public plat::test::ActiveWindowTest {
protected:
    void SetUp() override {
        ActiveWindowTest::SetUp();
        // The process id and the test name keep tests that run at the same time apart. Removing
        // the folder first clears what an earlier run with the same id may have left.
        dir = fs::temp_directory_path() / ("vuna-imex-" + std::to_string(::getpid()) + "-" +
                                           ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
        fs::create_directories(dir);
        program = CIAppConfig(GetConfigFactory()->CreateConfigObject(AppConfig::kTypeId), false);
        // The root refers to the object that this fixture holds, so TearDown sets it back to null
        // before the fixture goes away.
        config::SetAppConfigRoot(program.get());
        program.addDateTimePattern(u"hh:mm", true);
        plat::FileDialog::SetTestHook(
            [this](const plat::FileDialogRequest& request, plat::FileDialogAnswer& answer) {
                // Recorded before the answer is chosen, so a cancelled file dialog counts as a
                // request too.
                requests.push_back(request);
                // An empty path plays the user's Cancel. This is the starting state, so a test
                // that sets no path cancels each file dialog.
                if (chosen.empty()) return false;
                answer.files = {Orvik::fromUtf8(chosen.string())};
                return true;
            });
        plat::SetMessageBoxHook([this](plat::Hwnd, std::u16string_view text, std::u16string_view, uint32_t) {
            messages.push_back(Orvik::toUtf8(text));
            // This is the fixture's member, read at the time of the call, so a test can change the
            // reply between two commands. In the file dialog hook above, the parameter of the same
            // name hides it.
            return answer;
        });
    }
    void TearDown() override {
        // The dialog goes first, while the root and the hooks it works with are still in place.
        // The hooks capture this fixture and must not outlive it.
        dialog.reset();
        plat::FileDialog::SetTestHook({});
        plat::SetMessageBoxHook({});
        config::SetAppConfigRoot(nullptr);
        fs::remove_all(dir);
        ActiveWindowTest::TearDown();
    }
    CExportImportDialog& Open(bool import) {
        // The new dialog is constructed before the assignment destroys the previous one, so a test
        // that opens twice has two for a moment. References and item pointers from the first are
        // invalid afterwards.
        dialog = std::make_unique<CExportImportDialog>(import);
        EXPECT_TRUE(dialog->Create(Host()));
        plat::ShowWindow(dialog->GetHwnd(), plat::SW_SHOW);
        return *dialog;
    }
    CImportExportList& List() { return *dialog->List(); }
    // Ticks the line of a group or entry by its caption.
    void Tick(const std::u16string& name) {
        CImportExportList& list = List();
        for (const auto& item : list.Lines()) {
            if (item->name != name) continue;
            // The line becomes the only selected one before its check mark is toggled. A second
            // Tick on the same name toggles again, it does not set the mark.
            list.ClearSelection(false);
            list.SelectLine(item->line, 0, false, false);
            list.ToggleCheck(item->line);
            return;
        }
        // Records a failure without ending the test, so the checks after a missing line still run.
        ADD_FAILURE() << "no line " << Orvik::toUtf8(name);
    }
    // SendMessage returns after the command is handled, so the tests can look at the result, the
    // messages and the files on the next line.
    void Command(int32_t id) { plat::SendMessage(dialog->GetHwnd(), plat::WM_COMMAND, plat::WParam(id), 0); }
    // A group or an entry, shown or not.
    const ImExItem* Line(const std::u16string& name) {
        // Goes through the groups and their children instead of the visible lines, so a collapsed
        // entry is found too. The list owns the returned item. Browsing rebuilds the list, so look
        // the item up again after it instead of keeping the pointer.
        for (const auto& group : List().Groups()) {
            if (group->name == name) return group.get();
            for (const auto& entry : group->children)
                if (entry->name == name) return entry.get();
        }
        return nullptr;
    }
    std::vector<std::u16string> Patterns() {
        std::vector<std::u16string> out;
        // Keeps the stored order, so comparing the result also checks where a new pattern was
        // added.
        for (uint64_t i = 0; i < program.getDateTimePatternCount(); ++i)
            out.push_back(program.getDateTimePatternAt(i));
        return out;
    }
    void AddProgramFilter(const char16_t* name) {
        // The wrapper is a handle to the entry just created in the gallery, so the name set
        // through it is the one an export finds.
        CIStoredContentFilter filter = program.getGallery().createFilter();
        filter.setName(name);
    }
    std::u16string Path(const char* name) const { return Orvik::fromUtf8((dir / name).string()); }

    fs::path dir;
    CIAppConfig program;
    std::unique_ptr<CExportImportDialog> dialog;
    std::vector<plat::FileDialogRequest> requests;
    fs::path chosen;
    std::vector<std::string> messages;
    // No is the default, so a question a test did not expect is not answered with consent.
    int32_t answer = plat::IDNO;
};

// Import of a remembered file: no file dialog, the file compared with the program; the ticked
// filter set and time patterns are taken over, patterns the program has are not added twice.
TEST_F(ExportImportDialogTest, ImportTakesTheTickedGroupsIntoTheProgram) {
    WriteFile(dir / "in.cfg", kImportFixture);
    program.getRecentSettings().setRecentImportPath(Path("in.cfg").c_str());
    Open(true);
    const plat::Hwnd hwnd = dialog->GetHwnd();
    // The remembered file exists, so opening goes straight to the comparison.
    EXPECT_TRUE(requests.empty());
    EXPECT_EQ(plat::GetWindowText(hwnd), u"Import settings");
    EXPECT_EQ(plat::GetDlgItemText(hwnd, CExportImportDialog::kFileEditId), Path("in.cfg"));
    EXPECT_TRUE(plat::IsWindowVisible(plat::GetDlgItem(hwnd, CExportImportDialog::kInputLabelId)));
    EXPECT_FALSE(plat::IsWindowVisible(plat::GetDlgItem(hwnd, CExportImportDialog::kOutputLabelId)));
    ASSERT_NE(Line(u"from file"), nullptr);
    // The program has hh:mm alone and the file has two patterns, so the group differs.
    EXPECT_TRUE(Line(u"Time patterns")->different);

    // Ticking the group is enough to take over the entry below it, "from file", which is not
    // ticked by itself.
    Tick(u"Filter settings");
    Tick(u"Time patterns");
    Command(plat::IDOK);
    EXPECT_EQ(dialog->Result(), plat::IDOK);
    EXPECT_TRUE(messages.empty());
    CIGallery gallery = program.getGallery();
    ASSERT_EQ(gallery.getFilterCount(), 1u);
    EXPECT_EQ(std::u16string(gallery.getFilterAt(0).getName()), u"from file");
    EXPECT_EQ(gallery.getFilterAt(0).getFilterSettingCount(), 1u);
    // The program's own pattern stays first and the new one is appended, although the file lists
    // them the other way round. The file's hh:mm is dropped as a duplicate.
    EXPECT_EQ(Patterns(), (std::vector<std::u16string>{u"hh:mm", u"[hh:mm:ss.lll]"}));
    // The file is not written on import.
    EXPECT_EQ(ReadFile(dir / "in.cfg"), kImportFixture);
}

// Export to a new file: the file dialog starts with the default name; OK writes a "Root" document
// with the ticked entries and a favourite-set collection. Importing it back shows them identical.
TEST_F(ExportImportDialogTest, ExportWritesTheTickedEntriesAndImportsBackIdentical) {
    AddProgramFilter(u"mine");
    AddProgramFilter(u"not ticked");
    // Nothing here creates "sub", so the export also has to make the missing folder.
    chosen = dir / "sub" / "out.cfg";
    Open(false);
    // No export path is remembered yet, so the dialog asks while it opens.
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].fileName, u"vuna_config.cfg");
    EXPECT_EQ(requests[0].defaultExtension, u"cfg");
    // The chosen path is remembered before OK is pressed.
    EXPECT_EQ(std::u16string(program.getRecentSettings().getRecentExportPath()),
              Orvik::fromUtf8(chosen.string()));
    EXPECT_EQ(plat::GetWindowText(dialog->GetHwnd()), u"Export settings");
    Tick(u"mine");
    Command(plat::IDOK);
    EXPECT_EQ(dialog->Result(), plat::IDOK);
    EXPECT_TRUE(messages.empty());
    const std::string written = ReadFile(chosen);
    // With a start position of 0, rfind tests only the beginning of the text, so 0 means that the
    // file starts with this tag.
    EXPECT_EQ(written.rfind("<Root Type=\"6\"", 0), 0u) << written;
    EXPECT_NE(written.find("\"mine\""), std::string::npos);
    EXPECT_EQ(written.find("not ticked"), std::string::npos);
    EXPECT_NE(written.find("<Name>Favorites</Name>"), std::string::npos);

    // Import and export remember separate paths, so the exported file has to be set as the import
    // source.
    program.getRecentSettings().setRecentImportPath(Orvik::fromUtf8(chosen.string()).c_str());
    Open(true);
    ASSERT_NE(Line(u"mine"), nullptr);
    EXPECT_TRUE(Line(u"mine")->IsIdentical());
    EXPECT_EQ(Line(u"not ticked"), nullptr) << "only the source's entries are listed";
    // The program's extra entry "not ticked" does not make the group differ, since only the
    // source's entries are compared.
    EXPECT_TRUE(Line(u"Filter settings")->identical);
}

// Cancel changes neither side but keeps the list's widths, its expanded groups and the place.
TEST_F(ExportImportDialogTest, CancelChangesNothingButStoresTheListState) {
    WriteFile(dir / "in.cfg", kImportFixture);
    program.getRecentSettings().setRecentImportPath(Path("in.cfg").c_str());
    Open(true);
    // Gives Cancel a pending choice to discard. Without a tick, the unchanged gallery below would
    // prove little.
    Tick(u"Filter settings");
    Command(plat::IDCANCEL);
    EXPECT_EQ(dialog->Result(), plat::IDCANCEL);
    EXPECT_EQ(program.getGallery().getFilterCount(), 0u);
    EXPECT_EQ(Patterns(), std::vector<std::u16string>{u"hh:mm"});
    EXPECT_EQ(ReadFile(dir / "in.cfg"), kImportFixture);
    EXPECT_EQ(LoadListColumns(CExportImportDialog::kListKey).size(), 2u);
    EXPECT_EQ(LoadListExpansion(CExportImportDialog::kListKey), std::vector<int32_t>{2});
    // The rectangle passed in is empty, so a width above zero shows that closing the dialog stored
    // its place.
    const plat::Rect stored = AppearanceManager::GetInstance().GetStoredWindowRect(
        CExportImportDialog::kPlacementName, Host(), plat::Rect());
    EXPECT_GT(stored.Width(), 0);
}

// Exporting onto a file that is no configuration asks first; No keeps the file and the dialog.
TEST_F(ExportImportDialogTest, ExportOverAForeignFileAsksFirst) {
    // The first content is no XML at all. The second has the right element name but type 37
    // instead of 6, so the name alone does not make a file a configuration.
    const char* foreign[] = {"plain text, not a configuration", "<Root Type=\"37\" Name=\"a filter set\"/>"};
    for (const char* content : foreign) {
        SCOPED_TRACE(content);
        messages.clear();
        WriteFile(dir / "notes.cfg", content);
        program.getRecentSettings().setRecentExportPath(Path("notes.cfg").c_str());
        Open(false);
        EXPECT_TRUE(requests.empty()) << "the remembered file exists";
        answer = plat::IDNO;
        Command(plat::IDOK);
        ASSERT_EQ(messages.size(), 1u);
        EXPECT_EQ(messages[0],
                  "The file\n" + (dir / "notes.cfg").string() + "\nis no configuration file. Overwrite it?");
        // A result of 0 means the dialog has not ended, so the same dialog can take the second OK.
        EXPECT_EQ(dialog->Result(), 0);
        EXPECT_EQ(ReadFile(dir / "notes.cfg"), content);
        answer = plat::IDYES;
        Command(plat::IDOK);
        EXPECT_EQ(dialog->Result(), plat::IDOK);
        EXPECT_EQ(ReadFile(dir / "notes.cfg").rfind("<Root Type=\"6\"", 0), 0u);
    }
}

// A save that fails is reported once, naming the file.
TEST_F(ExportImportDialogTest, AFailedExportIsReported) {
    // A folder under the file's name cannot be opened for writing, whatever rights the user
    // running the test has.
    fs::create_directories(dir / "folder.cfg");
    program.getRecentSettings().setRecentExportPath(Path("folder.cfg").c_str());
    Open(false);
    ASSERT_EQ(requests.size(), 1u) << "a folder is no existing file";
    // The file dialog was cancelled, so the remembered path is still the target. No overwrite
    // question comes first: the single message is the failure.
    Command(plat::IDOK);
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0], "The file\n" + (dir / "folder.cfg").string() + "\ncould not be written.");
    // The failure does not keep the dialog open, unlike the No to the overwrite question.
    EXPECT_EQ(dialog->Result(), plat::IDOK);
}

// "Browse..." cancelled reads the same file again: the list is rebuilt without check marks.
TEST_F(ExportImportDialogTest, BrowseCancelledRebuildsTheList) {
    WriteFile(dir / "in.cfg", kImportFixture);
    program.getRecentSettings().setRecentImportPath(Path("in.cfg").c_str());
    Open(true);
    Tick(u"from file");
    EXPECT_EQ(Line(u"from file")->checked, 1u);
    Command(CExportImportDialog::kBrowseId);
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].initialFolder, Orvik::fromUtf8(dir.string())) << "the remembered file's folder";
    ASSERT_NE(Line(u"from file"), nullptr);
    EXPECT_EQ(Line(u"from file")->checked, 0u);
    // A malformed file compares as defaults and never reaches further.
    WriteFile(dir / "broken.cfg", "<Root Type=\"6\"><Gallery Type=\"38\"><Filter Type=\"37\" Name=\"x\"");
    // The text breaks off inside the Filter tag. The path still reaches the edit field, but no
    // entry named "x" is listed.
    chosen = dir / "broken.cfg";
    Command(CExportImportDialog::kBrowseId);
    EXPECT_EQ(plat::GetDlgItemText(dialog->GetHwnd(), CExportImportDialog::kFileEditId), Path("broken.cfg"));
    EXPECT_EQ(Line(u"x"), nullptr);
}

// The layout rules after a resize: the button row, "Browse..." above OK, the edit between the
// label's place and "Browse...", the list above them (at 96 dpi).
TEST_F(ExportImportDialogTest, ControlsFollowTheLayoutRules) {
    Open(true);
    const plat::Hwnd hwnd = dialog->GetHwnd();
    // The position is ignored because of SWP_NOMOVE. The 700 by 450 include the frame, so the
    // expected places are taken from the client area read afterwards.
    plat::SetWindowPos(hwnd, {}, 0, 0, 700, 450, plat::SWP_NOZORDER | plat::SWP_NOMOVE);
    const plat::Rect client = plat::GetClientRect(hwnd);
    const auto item = [&](int32_t id) {
        // Window rectangles are in screen coordinates. Taking off the client area's origin makes
        // them comparable with the client rectangle.
        plat::Rect r = plat::GetWindowRect(plat::GetDlgItem(hwnd, id));
        const plat::Point origin = plat::ClientToScreen(hwnd, {0, 0});
        r.Offset(-origin.x, -origin.y);
        return r;
    };
    const plat::Rect cancel = item(plat::IDCANCEL), ok = item(plat::IDOK),
                     help = item(CExportImportDialog::kHelpId);
    const plat::Rect list = item(CExportImportDialog::kListId), browse = item(CExportImportDialog::kBrowseId);
    const plat::Rect edit = item(CExportImportDialog::kFileEditId);
    const plat::Rect output = item(CExportImportDialog::kOutputLabelId);
    EXPECT_EQ(cancel.right, client.right - 8);
    EXPECT_EQ(ok.right, cancel.left - 8);
    EXPECT_EQ(help.left, 8);
    EXPECT_EQ(cancel.bottom, client.bottom - 12);
    EXPECT_EQ(ok.bottom, client.bottom - 12);
    EXPECT_EQ(list.left, 8);
    EXPECT_EQ(list.right, client.right - 8);
    EXPECT_EQ(list.top, 8);
    EXPECT_EQ(browse.bottom, ok.top - 16);
    EXPECT_EQ(browse.right, list.right);
    EXPECT_EQ(list.bottom, browse.top - 8);
    EXPECT_EQ(output.left, list.left);
    // The output label is hidden in import mode, yet its right edge still places the edit.
    EXPECT_EQ(edit.left, output.right + 8) << "also in import mode";
    EXPECT_EQ(edit.right, browse.left - 8);
    // The centres are compared because the edit and the button may differ in height.
    EXPECT_EQ(edit.top + edit.Height() / 2, browse.top + browse.Height() / 2);
}

// The remembered folder in and out; the name part in the file box.
TEST_F(ExportImportDialogTest, FileDialogStartsInTheRememberedOrTheFilesFolder) {
    WriteFile(dir / "here.cfg", "x");
    // Joining with an empty name ends the path in a separator, so the expected start folder has
    // one. The folder remembered after a choice, as in the last case, has none.
    const std::u16string folder = Path("");
    const std::u16string existing = Path("here.cfg");
    struct Case {
        const char* what;
        // The first member is the caller's folder going in, and folderAfter is what it must hold
        // on return. An empty choice cancels.
        std::u16string folder, initial, boxName, startFolder;
        fs::path choice;
        int32_t result;
        std::u16string folderAfter;
    };
    const Case cases[] = {
        {"an existing file's folder",
         u"/else/where",
         existing,
         u"here.cfg",
         folder,
         {},
         plat::IDCANCEL,
         u"/else/where"},
        {"a missing file: the caller's folder",
         u"/else\\where",
         u"/no/such/x.cfg",
         u"x.cfg",
         u"/else\\where",
         {},
         plat::IDCANCEL,
         u"/else\\where"},
        {"no name", u"/else", u"", u"", u"/else", dir / "sub" / "chosen.cfg", plat::IDOK, Path("sub")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        requests.clear();
        chosen = c.choice;
        // The dialog writes the chosen folder back into this string, so each case works on a copy.
        // In the last case it goes in as "/else" and comes back as the "sub" folder of the chosen
        // file, while Cancel leaves it as it was, mixed separators included.
        std::u16string callerFolder = c.folder;
        CStoreDefaultFileDialog fileDialog(false, u"cfg", c.initial, plat::OFN_HIDEREADONLY,
                                           u"Config files (*.cfg)|*.cfg|", Host(), callerFolder, u"Export");
        EXPECT_EQ(fileDialog.DoModal(), c.result);
        ASSERT_EQ(requests.size(), 1u);
        EXPECT_EQ(requests[0].fileName, c.boxName);
        EXPECT_EQ(requests[0].initialFolder, c.startFolder);
        EXPECT_EQ(requests[0].kind, plat::FileDialogRequest::Kind::Save);
        EXPECT_EQ(requests[0].defaultExtension, u"cfg");
        EXPECT_EQ(callerFolder, c.folderAfter);
        if (c.result == plat::IDOK) {
            EXPECT_EQ(fileDialog.FileName(), Orvik::fromUtf8(c.choice.string()));
        }
    }
}

}  // namespace
}  // namespace vuna
