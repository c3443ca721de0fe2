// The macro dialog over a scripted engine: what it lists, what its buttons and keys do and what it
// keeps in the configuration, run modally over a host window as the frame runs it.
#include <QApplication>
#include <QPixmap>
#include <QScreen>
#include <QWindow>
#include <QKeyEvent>
#include <QTimer>
#include <QWidget>

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "TestHarness.h"
#include "automation/ComTables.h"
#include "automation/MacroDialog.h"
#include "automation/ScriptErrorList.h"
#include "automation/ScriptingEngine.h"
#include "config/AppConfigRoot.h"
#include "config/ConfigWrappers.h"
#include "config/XMLConfigFactoryImpl.h"
#include "orvik/TextConvert.h"
#include "platform/QtBridge.h"
#include "platform/core/Codes.h"
#include "platform/core/ControlMessages.h"
#include "platform/core/Messages.h"
#include "platform/core/Notifications.h"
#include "platform/core/Styles.h"
#include "platform/windows/Dialog.h"
#include "platform/windows/Focus.h"
#include "platform/windows/Input.h"
#include "platform/windows/MessageQueue.h"
#include "platform/windows/Window.h"
#include "platform/windows/WindowOrder.h"
#include "toolkit/AppearanceManager.h"
#include "toolkit/ErrorList.h"
#include "toolkit/ListColumnStore.h"
#include "toolkit/MacroList.h"

namespace vuna {
namespace {

namespace fs = std::filesystem;

// Files and line default to none and 0, which is how a macro without a known definition looks to
// the dialog.
MacroRecord Macro(const char16_t* name, std::vector<std::u16string> files = {}, int64_t line = 0) {
    MacroRecord m;
    m.name = name;
    m.files = std::move(files);
    m.line = line;
    return m;
}

// Keeps the order of the list, so one comparison checks both which macros are listed and how they
// are sorted. The names become UTF-8 to be readable in a failure message.
std::vector<std::string> Names(const CMacroList& list) {
    std::vector<std::string> names;
    for (const MacroRecord& m : list.Macros()) names.push_back(Orvik::toUtf8(m.name));
    return names;
}

// Replaces the engine and the environment with callbacks on the fixture's own members: the dialog
// reads macros, reloadAnswer and keys, and its requests are collected in reloads, opened and keys.
// The callbacks hold a pointer to the fixture, so a dialog must not outlive its test.
class MacroDialogTest : public plat::test::ActiveWindowTest {
protected:
    void SetUp() override {
        ActiveWindowTest::SetUp();
        root = CIAppConfig(GetConfigFactory()->CreateConfigObject(AppConfig::kTypeId), false);
        ASSERT_TRUE(root.get());
        // The dialog finds its settings through this global root. TearDown sets it back to null
        // before the member that owns the configuration is destroyed.
        config::SetAppConfigRoot(root.get());
        AppearanceManager::GetInstance().Initialize(nullptr, 96);
        // The error list is shared by the whole process, so it is emptied here and again in
        // TearDown.
        ScriptErrorList::Instance().Clear();
        dir = fs::temp_directory_path() / ("macrodialog-" + std::to_string(::getpid()));
        fs::remove_all(dir);
        fs::create_directories(dir);
        // Notes whether the reload was forced and answers with reloadAnswer, which tells the
        // dialog whether there is something new to list.
        engine.reload = [this](bool force) {
            reloads.push_back(force);
            return reloadAnswer;
        };
        // Gives a copy of the current vector. A test can change macros while the dialog is open,
        // and the change shows only when the dialog asks again.
        engine.macros = [this] { return macros; };
        engine.dotNetSourceFiles = [] { return std::vector<std::u16string>{u"/src/A.cs"}; };
        engine.openInEditor = [this](const std::u16string& file, int32_t line) {
            opened.emplace_back(Orvik::toUtf8(file), line);
        };
        environment.keyForCommand = [this](const std::u16string& command) {
            // Looked up with find, since the index operator would add an empty entry for each
            // macro without a key and spoil the comparison of the whole map in the key test.
            const auto found = keys.find(command);
            return found == keys.end() ? std::u16string() : found->second;
        };
        environment.bindKey = [this](const std::u16string& command, const std::u16string& key) {
            keys[command] = key;
        };
    }
    void TearDown() override {
        ScriptErrorList::Instance().Clear();
        config::SetAppConfigRoot(nullptr);
        fs::remove_all(dir);
        // Keys sent by a test must not look as if they were still held down in the next one.
        plat::ResetKeyState();
        ActiveWindowTest::TearDown();
    }

    // Runs the dialog modally; script runs inside its loop, the dialog shown and active.
    intptr_t Run(CMacroDialog& dialog, const std::function<void()>& script) {
        // Queued before DoModal, which blocks until the dialog ends; the timer then fires inside
        // the dialog's own loop. The script has to end the dialog itself, or Run does not return.
        QTimer::singleShot(0, [&] {
            plat::test::ShowActive(dialog.GetHwnd());
            plat::test::Drain();
            script();
        });
        return dialog.DoModal(Host());
    }
    // Sends the message a button would send, with the control's id in the low 16 bits and the
    // notification code in the high 16 bits. SendMessage returns only after the handler is done,
    // so its effects can be checked on the next line.
    static void Press(CMacroDialog& dialog, int32_t id, uint16_t code = 0) {
        plat::SendMessage(dialog.GetHwnd(), plat::WM_COMMAND,
                          plat::WParam(uint32_t(id) | (uint32_t(code) << 16)), 0);
    }
    // Goes to whichever widget has the Qt focus, so a test has to set the focus first. A failing
    // ASSERT leaves only this helper and not the test that called it.
    static void Key(Qt::Key key, const QString& chars = {}) {
        QWidget* target = QApplication::focusWidget();
        ASSERT_TRUE(target);
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, chars);
        QApplication::sendEvent(target, &press);
        QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, chars);
        QApplication::sendEvent(target, &release);
    }
    static void Type(const std::u16string& text) {
        for (const char16_t c : text) {
            // Qt's key codes for letters are those of the capitals, so 'a' (97) is sent as key 65
            // while the text of the event keeps the small letter.
            const char16_t upper = c >= u'a' && c <= u'z' ? char16_t(c - 32) : c;
            Key(Qt::Key(upper), QString(QChar(c)));
        }
    }
    static void Focus(CMacroDialog& dialog, int32_t id) {
        plat::SetFocus(plat::GetDlgItem(dialog.GetHwnd(), id));
    }

    CIAppConfig root;
    fs::path dir;
    MacroDialogEngine engine;
    MacroDialogEnvironment environment;
    std::vector<MacroRecord> macros;
    std::vector<bool> reloads;
    // Answers forced and unforced reloads alike, and stays false until a test changes it.
    bool reloadAnswer = false;
    std::vector<std::pair<std::string, int32_t>> opened;
    std::map<std::u16string, std::u16string> keys;
};

// The filter typed into its edit keeps the names that contain it in any case; all are listed in
// character-code order otherwise, each with its bound key, and the macro selected when the dialog
// last closed is selected again.
TEST_F(MacroDialogTest, ListsFilteredSortedWithKeysAndReselectsTheLastMacro) {
    // Given in an order that is neither alphabetical nor by character code. Capitals come before
    // small letters in the expected list, so "Test" stands before "beta".
    macros = {Macro(u"Test"), Macro(u"xAbc"), Macro(u"beta"), Macro(u"ABCTest"), Macro(u"Alpha")};
    // A macro's key is stored under "Macros." followed by its name.
    keys[u"Macros.Test"] = u"Ctrl-F5";
    root.getRecentSettings().setLastSelectedMacro(u"Test");
    ScriptErrorList::Instance().Append({-1, 5, -1, true, u"", u"Expected 'End Sub'", u"/m/B.vbs", u""});

    CMacroDialog dialog(engine, environment);
    // Results are copied out of the loop and compared after Run. An ASSERT inside the script would
    // leave only the lambda, before the button that ends the dialog is pressed.
    std::vector<std::string> all, filtered;
    std::u16string selectedKey, selectedName, listText, errorText;
    int64_t errorCount = 0;
    EXPECT_EQ(Run(dialog,
                  [&] {
                      CMacroList* list = dialog.MacroList();
                      all = Names(*list);
                      if (const MacroRecord* m = list->GetSelectedMacro()) {
                          selectedName = m->name;
                          selectedKey = m->shortcutKey;
                      }
                      errorCount = int64_t(dialog.ErrorList()->Errors().size());
                      listText = plat::GetWindowText(list->GetHwnd());
                      errorText = plat::GetWindowText(dialog.ErrorList()->GetHwnd());
                      Focus(dialog, CMacroDialog::kFilterId);
                      Type(u"abc");
                      plat::test::Drain();
                      filtered = Names(*list);
                      // Another macro chosen before closing is the one selected next time.
                      list->SetSelectedLine(0);
                      Press(dialog, plat::IDOK);
                  }),
              plat::IDOK);
    EXPECT_EQ(all, (std::vector<std::string>{"ABCTest", "Alpha", "Test", "beta", "xAbc"}));
    EXPECT_EQ(selectedName, u"Test");
    EXPECT_EQ(selectedKey, u"Ctrl-F5");
    EXPECT_EQ(errorCount, 1);
    // A search limited to position 0 finds the word only as a prefix, so npos means that the
    // window text does not begin with it.
    EXPECT_NE(listText.rfind(u"Client ", 0), std::u16string::npos);
    EXPECT_NE(listText, errorText);
    EXPECT_EQ(filtered, (std::vector<std::string>{"ABCTest", "xAbc"}));
    EXPECT_EQ(std::u16string(root.getMacroFilter()), u"abc");
    EXPECT_EQ(std::u16string(root.getRecentSettings().getLastSelectedMacro()), u"ABCTest");
    ASSERT_FALSE(reloads.empty());
    // The first reload is the unforced kind, which leaves it to the engine to decide whether
    // anything has changed.
    EXPECT_FALSE(reloads.front());

    // A second dialog on the same configuration: the stored filter "abc" is in force from the
    // start, so only the two matching macros are listed, and the selection comes from the stored
    // name.
    CMacroDialog again(engine, environment);
    std::vector<std::string> reopened;
    std::u16string reselected;
    Run(again, [&] {
        reopened = Names(*again.MacroList());
        if (const MacroRecord* m = again.MacroList()->GetSelectedMacro()) reselected = m->name;
        Press(again, plat::IDOK);
    });
    EXPECT_EQ(reopened, (std::vector<std::string>{"ABCTest", "xAbc"}));
    EXPECT_EQ(reselected, u"ABCTest");
}

// Escape leaves the check boxes' settings and the filter as they were, but the column widths and
// the placement are stored; OK stores the boxes.
TEST_F(MacroDialogTest, EscapeKeepsTheSettingsButStoresColumnsAndPlacement) {
    macros = {Macro(u"One")};
    root.setMacroFilter(u"");
    ASSERT_FALSE(root.getAutoRunLastMacroAfterChange());
    // Makes the same two changes in both dialogs, so only the way each dialog is closed can
    // explain the different outcome.
    const auto toggleAndType = [&](CMacroDialog& dialog) {
        Focus(dialog, CMacroDialog::kRepeatLastId);
        Key(Qt::Key_Space, " ");
        plat::test::Drain();
        Focus(dialog, CMacroDialog::kFilterId);
        Type(u"on");
        plat::test::Drain();
    };
    CMacroDialog cancelled(engine, environment);
    bool checkedInside = false;
    EXPECT_EQ(Run(cancelled,
                  [&] {
                      toggleAndType(cancelled);
                      // Read before Escape, to show that the box really was checked and that
                      // closing discarded it.
                      checkedInside =
                          plat::IsDlgButtonChecked(cancelled.GetHwnd(), CMacroDialog::kRepeatLastId) ==
                          plat::BST_CHECKED;
                      Key(Qt::Key_Escape, "\x1b");
                  }),
              plat::IDCANCEL);
    EXPECT_TRUE(checkedInside);
    EXPECT_FALSE(root.getAutoRunLastMacroAfterChange());
    EXPECT_EQ(std::u16string(root.getMacroFilter()), u"");
    EXPECT_EQ(LoadListColumns(CMacroDialog::kColumnKey).size(), 3u);
    EXPECT_EQ(AppearanceManager::GetInstance().GetStoredPlacements().count(CMacroDialog::kPlacementName), 1u);

    CMacroDialog confirmed(engine, environment);
    EXPECT_EQ(Run(confirmed,
                  [&] {
                      toggleAndType(confirmed);
                      Press(confirmed, plat::IDOK);
                  }),
              plat::IDOK);
    // This also depends on Escape having stored nothing: if the first dialog had saved the checked
    // box, the second toggle would have cleared it.
    EXPECT_TRUE(root.getAutoRunLastMacroAfterChange());
    // For the same reason the filter is "on": the second dialog began with an empty edit,
    // otherwise the typed text would have been added to the old one.
    EXPECT_EQ(std::u16string(root.getMacroFilter()), u"on");
}

// "E&xecute" ends the dialog with its id and the chosen macro's name; without a selection it and
// "Assign &key..." do nothing.
TEST_F(MacroDialogTest, ExecuteEndsWithTheChosenMacroOnlyWhenOneIsSelected) {
    macros = {Macro(u"Alpha"), Macro(u"Beta")};
    CMacroDialog dialog(engine, environment);
    bool stayedOpen = false;
    int asked = 0;
    // Would accept at once if it were called, so a count of 0 shows that the button stopped before
    // asking for a key.
    environment.askShortcutKey = [&](plat::Hwnd, std::u16string&) { return ++asked, true; };
    CMacroDialog unselected(engine, environment);
    EXPECT_EQ(Run(unselected,
                  [&] {
                      Press(unselected, CMacroDialog::kExecuteId);
                      Press(unselected, CMacroDialog::kAssignKeyId);
                      // Still visible after both buttons, so neither of them closed the dialog.
                      stayedOpen = plat::IsWindowVisible(unselected.GetHwnd());
                      Press(unselected, plat::IDCANCEL);
                  }),
              plat::IDCANCEL);
    EXPECT_TRUE(stayedOpen);
    EXPECT_EQ(asked, 0);
    EXPECT_EQ(unselected.chosenName, u"");

    EXPECT_EQ(Run(dialog,
                  [&] {
                      dialog.MacroList()->SetSelectedLine(1);
                      // Here the button is worked with the focus and the space bar, not with a
                      // command message, so the way from the key to the command is covered too.
                      Focus(dialog, CMacroDialog::kExecuteId);
                      Key(Qt::Key_Space, " ");
                  }),
              CMacroDialog::kExecuteId);
    EXPECT_EQ(dialog.chosenName, u"Beta");
}

// A key entered in the shortcut dialog becomes the macro's, shown in its line and bound to
// "Macros.<name>"; a cancelled one changes nothing.
TEST_F(MacroDialogTest, AssignKeyBindsTheEnteredKeyToTheMacrosCommand) {
    macros = {Macro(u"Alpha"), Macro(u"Beta")};
    // The first answer carries a key but is a refusal, so a dialog that looked only at the key and
    // not at the result would bind Alt-F1.
    std::vector<std::pair<bool, std::u16string>> answers = {{false, u"Alt-F1"}, {true, u"Ctrl-Shift-F7"}};
    environment.askShortcutKey = [&](plat::Hwnd owner, std::u16string& key) {
        EXPECT_TRUE(plat::IsWindow(owner));
        const auto answer = answers.front();
        // One answer is used up by each press of the button. A further press would need a further
        // answer in the list.
        answers.erase(answers.begin());
        key = answer.second;
        return answer.first;
    };
    CMacroDialog dialog(engine, environment);
    std::vector<std::u16string> shown;
    Run(dialog, [&] {
        dialog.MacroList()->SetSelectedLine(1);
        Press(dialog, CMacroDialog::kAssignKeyId);
        // Taken after each press: still empty after the refusal, then the new key without any
        // reload of the list.
        shown.push_back(dialog.MacroList()->Macros()[1].shortcutKey);
        Press(dialog, CMacroDialog::kAssignKeyId);
        shown.push_back(dialog.MacroList()->Macros()[1].shortcutKey);
        Press(dialog, plat::IDOK);
    });
    EXPECT_EQ(shown, (std::vector<std::u16string>{u"", u"Ctrl-Shift-F7"}));
    // Compares the whole map, so neither the refused key nor an entry for Alpha may appear.
    EXPECT_EQ(keys, (std::map<std::u16string, std::u16string>{{u"Macros.Beta", u"Ctrl-Shift-F7"}}));
}

// The shortcut dialog itself, opened over the macro dialog and answered with keys.
TEST_F(MacroDialogTest, AssignKeyThroughTheShortcutDialog) {
    macros = {Macro(u"Alpha")};
    CMacroDialog dialog(engine, environment);
    Run(dialog, [&] {
        dialog.MacroList()->SetSelectedLine(0);
        // Polled until the shortcut dialog has the focus in its own loop.
        QTimer poll;
        int polls = 0;
        QObject::connect(&poll, &QTimer::timeout, [&] {
            // The parent of the focused control is the dialog that contains it. While that is
            // still the macro dialog, the shortcut dialog has not taken over and the poll waits
            // for the next round.
            const plat::Hwnd shortcut = plat::GetParent(plat::GetFocus());
            if (shortcut == dialog.GetHwnd() || !plat::IsWindow(shortcut) || !QApplication::focusWidget()) {
                if (++polls > 100000) poll.stop();
                return;
            }
            // Stopped before any key is sent, so the timer cannot fire again and send the keys
            // twice if handling them runs the event loop.
            poll.stop();
            QWidget* target = QApplication::focusWidget();
            // Ctrl comes as a modifier of the F7 event and not as a key of its own.
            QKeyEvent press(QEvent::KeyPress, Qt::Key_F7, Qt::ControlModifier);
            QApplication::sendEvent(target, &press);
            QKeyEvent release(QEvent::KeyRelease, Qt::Key_F7, Qt::ControlModifier);
            QApplication::sendEvent(target, &release);
            // Return has to arrive as a plain key, so no state from Ctrl-F7 may be left over.
            plat::ResetKeyState();
            Key(Qt::Key_Return, "\r");
        });
        // Started before the button is pressed, because Press returns only after the shortcut
        // dialog has closed.
        poll.start(0);
        Press(dialog, CMacroDialog::kAssignKeyId);
        Press(dialog, plat::IDOK);
    });
    EXPECT_EQ(keys[u"Macros.Alpha"], u"Ctrl-F7");
}

// "&Edit" opens the selected error's file at its line while the error list has the focus; an
// error whose file is gone, or the focus elsewhere, opens the selected macro's first file.
TEST_F(MacroDialogTest, EditOpensTheErrorOrTheMacroDefinition) {
    const fs::path existing = dir / "Present.vbs";
    // The file has to exist on disk, as an error is opened only if its file can be found.
    std::ofstream(existing) << "Sub X\n";
    ScriptErrorList::Instance().Append(
        {-1, 7, -1, true, u"", u"Syntax error", Orvik::fromUtf8(existing.string()), u""});
    ScriptErrorList::Instance().Append({-1, 3, -1, true, u"", u"Gone", u"/no/such/Gone.vbs", u""});
    // Alpha has two files, of which only the first may be opened. Bare has none.
    macros = {Macro(u"Alpha", {u"/m/Alpha.vbs", u"/m/Other.vbs"}, 12), Macro(u"Bare")};
    CMacroDialog dialog(engine, environment);
    Run(dialog, [&] {
        CErrorList* errors = dialog.ErrorList();
        CMacroList* list = dialog.MacroList();
        list->SetSelectedLine(0);
        errors->SetSelectedLine(0);
        plat::SetFocus(errors->GetHwnd());
        Press(dialog, CMacroDialog::kEditId);
        errors->SetSelectedLine(1);
        plat::SetFocus(errors->GetHwnd());
        Press(dialog, CMacroDialog::kEditId);
        // The error with the existing file is selected again, but the focus moves to the macro
        // list. The macro has to win, which shows that the focus decides and not the selection.
        errors->SetSelectedLine(0);
        plat::SetFocus(list->GetHwnd());
        Press(dialog, CMacroDialog::kEditId);
        list->SetSelectedLine(1);
        Press(dialog, CMacroDialog::kEditId);
        Press(dialog, plat::IDOK);
    });
    EXPECT_EQ(opened, (std::vector<std::pair<std::string, int32_t>>{
                          {existing.string(), 7}, {"/m/Alpha.vbs", 12}, {"/m/Alpha.vbs", 12}, {"", 0}}));
}

// The one-second timer reloads when the files changed and only then lists anew; "Load samples"
// toggles the setting and reloads by force.
TEST_F(MacroDialogTest, TimerAndLoadSamplesReload) {
    macros = {Macro(u"Alpha")};
    root.setLoadSamples(false);
    CMacroDialog dialog(engine, environment);
    std::vector<std::string> beforeTick, afterQuietTick, afterReload;
    Run(dialog, [&] {
        // Added behind the dialog's back, so the list must not show it until a reload reports a
        // change.
        macros.push_back(Macro(u"Beta"));
        beforeTick = Names(*dialog.MacroList());
        // Moves the test clock by exactly one interval. reloadAnswer is still false, so the tick
        // asks the engine but leaves the list alone.
        plat::test::Clock().Advance(CMacroDialog::kReloadIntervalMs);
        afterQuietTick = Names(*dialog.MacroList());
        reloadAnswer = true;
        plat::test::Clock().Advance(CMacroDialog::kReloadIntervalMs);
        afterReload = Names(*dialog.MacroList());
        // Forgets the unforced reloads so far, so the first entry left is the one caused by the
        // check box.
        reloads.clear();
        Focus(dialog, CMacroDialog::kLoadSamplesId);
        Key(Qt::Key_Space, " ");
        plat::test::Drain();
        Press(dialog, plat::IDOK);
    });
    EXPECT_EQ(beforeTick, (std::vector<std::string>{"Alpha"}));
    EXPECT_EQ(afterQuietTick, (std::vector<std::string>{"Alpha"}));
    EXPECT_EQ(afterReload, (std::vector<std::string>{"Alpha", "Beta"}));
    ASSERT_FALSE(reloads.empty());
    EXPECT_TRUE(reloads.front());
    EXPECT_TRUE(root.getLoadSamples());
}

// The solution lists the .NET sources, then the shared code files: the full interfaces of a
// developer's tree five levels above the program when they exist, else those of the macro folder.
TEST_F(MacroDialogTest, SolutionFilesAndTheWrittenProject) {
    environment.macroFolder = Orvik::fromUtf8((dir / "macros").string());
    // Five folders below dir, so going up five levels from the program ends at dir, where the
    // developer's tree is created further down.
    environment.programFolder = Orvik::fromUtf8((dir / "a/b/c/d/e").string());
    environment.projectFolder = Orvik::fromUtf8((dir / "cfg").string());
    fs::create_directories(dir / "a/b/c/d/e");
    fs::create_directories(dir / "cfg");
    const std::u16string macroCode = environment.macroFolder + u"/VunaMacro.cs";
    // The full interfaces do not exist yet, so the list falls back to the macro folder. That
    // folder was never created, so its two files are listed without a check that they exist.
    EXPECT_EQ(
        CMacroDialog(engine, environment).SolutionFiles(),
        (std::vector<std::u16string>{u"/src/A.cs", macroCode, environment.macroFolder + u"/Interfaces.cs"}));
    const fs::path full = dir / "Kelvane/automation/Scripts/FullInterfaces.cs";
    fs::create_directories(full.parent_path());
    std::ofstream(full) << "//";
    // Now that the file exists it takes the place of Interfaces.cs, while the other entries and
    // their order stay the same.
    EXPECT_EQ(CMacroDialog(engine, environment).SolutionFiles(),
              (std::vector<std::u16string>{u"/src/A.cs", macroCode, Orvik::fromUtf8(full.string())}));

    // A launcher in place of the desktop's file manager.
    fs::create_directories(dir / "bin");
    // Does nothing and succeeds. It must be executable and stand first in PATH, or pressing the
    // button could open a real file manager on the machine that runs the tests.
    std::ofstream(dir / "bin" / "xdg-open") << "#!/bin/sh\n";
    fs::permissions(dir / "bin" / "xdg-open", fs::perms::owner_all);
    // PATH belongs to the whole process and is restored after the run. The old value is kept as a
    // string of its own because setenv may replace the memory behind getenv.
    const std::string oldPath = std::getenv("PATH") ? std::getenv("PATH") : "";
    ::setenv("PATH", ((dir / "bin").string() + ":" + oldPath).c_str(), 1);
    CMacroDialog dialog(engine, environment);
    Run(dialog, [&] {
        Press(dialog, CMacroDialog::kCreateSolutionId);
        Press(dialog, plat::IDOK);
    });
    ::setenv("PATH", oldPath.c_str(), 1);
    // The project is written to an "sln" folder below the project folder. The test created only
    // the project folder itself.
    std::ifstream project(dir / "cfg/sln/VunaMacros.csproj");
    const std::string text((std::istreambuf_iterator<char>(project)), std::istreambuf_iterator<char>());
    EXPECT_NE(text.find("<TargetFrameworkVersion>v4.8</TargetFrameworkVersion>"), std::string::npos);
    EXPECT_NE(text.find("<Compile Include=\"/src/A.cs\">"), std::string::npos);
    // The source outside the project is linked under its bare file name, without its folders.
    EXPECT_NE(text.find("<Link>FullInterfaces.cs</Link>"), std::string::npos);
}

TEST_F(MacroDialogTest, SharedMacroFileIsWrittenOnceWithoutAFinalLineBreak) {
    fs::create_directories(dir / "bin");
    std::ofstream(dir / "bin" / "xdg-open") << "#!/bin/sh\n";
    fs::permissions(dir / "bin" / "xdg-open", fs::perms::owner_all);
    const std::string oldPath = std::getenv("PATH") ? std::getenv("PATH") : "";
    ::setenv("PATH", ((dir / "bin").string() + ":" + oldPath).c_str(), 1);
    const fs::path file = dir / "shared" / "deeper" / "Shared.cs";
    // Neither "shared" nor "deeper" exists, so the call has to create both folders before it
    // writes the file.
    EXPECT_TRUE(WriteSharedDotNetMacroFile(Orvik::fromUtf8(file.string())));
    // Stands for a user's own edit. The added text begins with the line break that the written
    // file lacks, so the final comparison shows exactly one break between the two comments.
    std::ofstream(file, std::ios::app) << "\n// mine";
    // The file exists now, so the call answers false and must leave the added text in place.
    EXPECT_FALSE(WriteSharedDotNetMacroFile(Orvik::fromUtf8(file.string())));
    // No folder can be created under /proc, so a failed write gives false as well. The result
    // alone does not tell the two cases apart.
    EXPECT_FALSE(WriteSharedDotNetMacroFile(u"/proc/no/Shared.cs"));
    ::setenv("PATH", oldPath.c_str(), 1);
    std::ifstream in(file);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(text,
              "using System;\nusing System.Diagnostics;\nusing System.Collections;\n"
              "using System.Collections.Generic;\nusing System.IO;\nusing System.Linq;\nusing Vuna;\n"
              "using System.Globalization;\nusing System.Drawing;\nusing System.ComponentModel;\n\n\n"
              "// add shared macros here!\n// mine");
}

// Over the program's engine and a macro folder: the procedures are listed at their files and
// lines, and "Load samples" brings the samples file in with a forced reload.
TEST_F(MacroDialogTest, OverTheEngineLoadSamplesAddsTheSampleMacros) {
    fs::create_directories(dir / "macros");
    std::ofstream(dir / "macros" / "own.vbs") << "Sub Zeta\r\nEnd Sub\r\n\r\nSub Alpha\r\nEnd Sub\r\n";
    std::ofstream(dir / "macros" / "Samples.vbs") << "Sub FromSamples\r\nEnd Sub\r\n";
    // The samples file matches the load pattern below and lies in the same folder, so only this
    // setting keeps its macro out of the first list.
    root.setLoadSamples(false);
    RegisterAutomationClasses();
    ScriptingEngine scripting;
    ASSERT_TRUE(scripting.LoadMacros(Orvik::fromUtf8((dir / "macros").string()) + u"/*.vbs", {}, u""));
    CMacroDialog dialog(MacroDialogEngine::Of(scripting), environment);
    std::vector<std::string> before, after;
    std::pair<std::string, int64_t> alpha;
    Run(dialog, [&] {
        before = Names(*dialog.MacroList());
        // Refers into the dialog's list, so file and line are copied before the check box causes a
        // reload that lists anew.
        const MacroRecord& first = dialog.MacroList()->Macros().front();
        alpha = {Orvik::toUtf8(first.files.empty() ? u"" : first.files.front()), first.line};
        Focus(dialog, CMacroDialog::kLoadSamplesId);
        Key(Qt::Key_Space, " ");
        plat::test::Drain();
        after = Names(*dialog.MacroList());
        Press(dialog, plat::IDCANCEL);
    });
    EXPECT_EQ(before, (std::vector<std::string>{"Alpha", "Zeta"}));
    EXPECT_EQ(alpha, (std::pair<std::string, int64_t>{(dir / "macros" / "own.vbs").string(), 4}));
    EXPECT_EQ(after, (std::vector<std::string>{"Alpha", "FromSamples", "Zeta"}));
    // The dialog was closed with Cancel and the setting is still stored: it is written when the
    // box is toggled, unlike the boxes that wait for OK.
    EXPECT_TRUE(root.getLoadSamples());
}

// A stored placement larger than the main window is cut to the main window and kept inside it.
TEST_F(MacroDialogTest, AStoredPlacementLargerThanTheMainWindowIsCutToIt) {
    // The host is 900 by 600 at 40, 30 and the stored placement 2000 by 1500 at 300, 200. Cut to
    // 900 by 600, the dialog would still stick out at 300, 200, so it also has to move to the
    // host's corner.
    plat::SetWindowPos(Host(), {}, 40, 30, 900, 600, plat::SWP_NOZORDER);
    AppearanceManager::GetInstance().SetStoredWindowRect(CMacroDialog::kPlacementName,
                                                         {plat::Rect::FromSize(300, 200, 2000, 1500), 96});
    CMacroDialog dialog(engine, environment);
    // The limit comes from this field, which is set apart from the owner that Run passes to
    // DoModal.
    dialog.mainWindow = Host();
    plat::Rect placed;
    Run(dialog, [&] {
        placed = plat::GetWindowRect(dialog.GetHwnd());
        Press(dialog, plat::IDCANCEL);
    });
    // Compared with the rectangle the host really has and not with the requested numbers, since a
    // window system may grant another size.
    const plat::Rect main = plat::GetWindowRect(Host());
    EXPECT_EQ(placed.Width(), main.Width());
    EXPECT_EQ(placed.Height(), main.Height());
    EXPECT_EQ(placed.left, main.left);
    EXPECT_EQ(placed.top, main.top);
}

// A picture for people: macros with keys and files, two errors and a filter typed, saved as
// $VUNA_MACRODIALOG_SCREENSHOT. Skipped unless that variable names where to save, as under
// xvfb-run with QT_QPA_PLATFORM=xcb.
TEST_F(MacroDialogTest, Screenshot) {
    const char* path = std::getenv("VUNA_MACRODIALOG_SCREENSHOT");
    if (!path || !*path) GTEST_SKIP() << "VUNA_MACRODIALOG_SCREENSHOT names no file";
    // The filter "err" typed below keeps the two names that contain "errors", and the list sorts
    // them, so "Export errors" comes first.
    macros = {Macro(u"Summary of errors", {u"/home/ana/macros/Summary.vbs"}, 3),
              Macro(u"Request timing", {u"/home/ana/macros/Timing.vbs"}, 10),
              Macro(u"Export errors", {u"/home/ana/macros/Export.cs"}, 17), Macro(u"Cleanup", {}, 0)};
    keys[u"Macros.Summary of errors"] = u"Ctrl-F5";
    keys[u"Macros.Export errors"] = u"Ctrl-Shift-E";
    ScriptErrorList::Instance().Append(
        {-1, 42, -1, true, u"", u"Expected 'End Sub'", u"/home/ana/macros/Timing.vbs", u""});
    ScriptErrorList::Instance().Append({-1, 17, -1, true, u"",
                                        u"CS0103: The name 'lines' does not exist in the current context",
                                        u"/home/ana/macros/Export.cs", u""});
    root.getRecentSettings().setLastSelectedMacro(u"Export errors");
    plat::SetWindowPos(Host(), {}, 0, 0, 1000, 700, plat::SWP_NOZORDER);
    CMacroDialog dialog(engine, environment);
    // Created without the modal loop, because the test has to handle events and take the picture
    // itself while the dialog is open.
    ASSERT_TRUE(dialog.Create(Host()));
    plat::ShowWindow(dialog.GetHwnd(), plat::SW_SHOW);
    ASSERT_TRUE(plat::test::ShowActive(dialog.GetHwnd()));
    Focus(dialog, CMacroDialog::kFilterId);
    Type(u"err");
    QWidget* widget = plat::WidgetOf(dialog.GetHwnd());
    ASSERT_TRUE(widget);
    // Until the window is on the screen and its paint has run.
    while (!widget->windowHandle() || !widget->windowHandle()->isExposed()) {
        // Qt's events and the platform layer's messages are handled in turn, as the window needs
        // both to appear.
        QApplication::processEvents();
        plat::test::Drain();
    }
    // One more round after the window is exposed, so that the painting this causes is finished
    // before the picture is taken.
    QApplication::processEvents();
    plat::test::Drain();
    EXPECT_EQ(Names(*dialog.MacroList()), (std::vector<std::string>{"Export errors", "Summary of errors"}));
    const QRect frame = widget->frameGeometry();
    // Copies an area of the screen and not the widget's own drawing, so the title bar and border
    // are included, and so would be anything lying on top.
    const QPixmap shot = widget->screen()->grabWindow(0, frame.x(), frame.y(), frame.width(), frame.height());
    ASSERT_FALSE(shot.isNull());
    EXPECT_TRUE(shot.save(QString::fromUtf8(path)));
}

}  // namespace
}  // namespace vuna
