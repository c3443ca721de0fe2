/*
 * Checks how the frame installs macro code from a local configuration file, builds the shared
 * macro menu, and passes macro commands to the runner. In the installation tests, the local file
 * must be written and both paths given to the frame before it starts; the results are then read
 * from the disk and from the frame. The menu test starts the frame first, then supplies entries
 * and rebuilds the menu. The macro runner belongs to the MacroRuntime class rather than to a
 * frame, so whoever sets it must clear it again.
 */
#include <sys/stat.h>

#include <string>
#include <vector>

#include "MainFrameSupport.h"
#include "app/MacroRuntime.h"
#include "config/ConfigFiles.h"
#include "platform/core/MenuConstants.h"
#include "platform/core/Messages.h"
#include "platform/windows/Menu.h"
#include "platform/windows/MessageQueue.h"

namespace vuna {
namespace {

// Shared code with letters outside ASCII, so that the encoding of the written files shows.
constexpr char16_t kCode[] = u"/* gr\u00fc\u00dfe */ public class Shared {}";

class MainFrameSharedConfigTest : public test::MainFrameFixture {
protected:
    void SetUp() override {
        MainFrameFixture::SetUp();
        m_local = m_temp / "user/shared/local.cfg";
        m_code = m_temp / "share/macros/common/code.cs";
        // The paths belong to this frame object. A test that replaces m_frame must set them again
        // before Start.
        m_frame->SetSharedConfigFiles(Orvik::fromUtf8(m_local), Orvik::fromUtf8(m_code));
    }
    void TearDown() override {
        // Tests install runners that capture a local vector by reference, so the runner must not
        // outlive the test body.
        MacroRuntime::SetRunner({});
        MainFrameFixture::TearDown();
    }

    // A "local.cfg" whose shared configuration holds the code.
    void WriteLocalConfig(const std::u16string& code, mode_t mode) {
        config::ConfigFiles::File file =
            config::ConfigFiles::load(Orvik::fromUtf8(m_local), AppConfig::kTypeId);
        const CIAppConfig root(file.base->getRoot(), false);
        // A failed ASSERT leaves only this helper, not the calling test; the test would go on with
        // whatever file is there.
        ASSERT_TRUE(root.get());
        CISharedConfig shared(root.get()->GetSharedConfig(), false);
        ASSERT_TRUE(shared.get());
        shared.setCode(code.c_str());
        ASSERT_TRUE(config::ConfigFiles::save(file));
        // The mode is set after saving, because chmod is not filtered by the umask and so gives
        // exactly the bits the case asks for.
        ASSERT_EQ(::chmod(m_local.c_str(), mode), 0);
    }

    // Reads by position, so an index in the result is also the position in the menu bar.
    std::vector<std::u16string> TopLevel() {
        std::vector<std::u16string> texts;
        const plat::HMenu menu = m_frame->Menu();
        for (int32_t i = 0; i < plat::GetMenuItemCount(menu); ++i)
            texts.push_back(plat::GetMenuString(menu, uint32_t(i), plat::MF_BYPOSITION));
        return texts;
    }

    std::string m_local;
    std::string m_code;
};

// The user's own "local.cfg" installs its code as UTF-8 without a byte-order mark, the copy
// first; one that others may change installs nothing.
TEST_F(MainFrameSharedConfigTest, CodeOnlyFromAFileNobodyElseCanChange) {
    struct Case {
        mode_t mode;
        bool installed;
    };
    // The deciding bits are write for group and for others (022): 0620 leaves 020 and 0602 leaves
    // 002, so both are refused. 0644 only adds reading and is accepted like 0600.
    const Case cases[] = {{0600, true}, {0620, false}, {0602, false}, {0644, true}};
    const std::string utf8 = Orvik::toUtf8(kCode);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << std::oct << c.mode);
        // The accepted 0600 case leaves code.cs and code.bk2 behind; without this removal the
        // refused cases after it would find them.
        std::filesystem::remove_all(m_temp / "share");
        WriteLocalConfig(kCode, c.mode);
        m_frame = std::make_unique<CMainFrame>();
        m_frame->SetSharedConfigFiles(Orvik::fromUtf8(m_local), Orvik::fromUtf8(m_code));
        Start();
        if (c.installed) {
            // Compares raw bytes: a byte-order mark would add three at the front, and a
            // single-byte encoding would shorten the two non-ASCII letters, which take two bytes
            // each in UTF-8.
            EXPECT_EQ(test::ReadFile(m_code), utf8);
            EXPECT_EQ(test::ReadFile(m_temp / "share/macros/common/code.bk2"), utf8);
            EXPECT_EQ(m_frame->SharedCode(), std::vector<std::u16string>{kCode});
        } else {
            EXPECT_FALSE(std::filesystem::exists(m_code));
            EXPECT_FALSE(std::filesystem::exists(m_temp / "share/macros/common/code.bk2"));
            EXPECT_TRUE(m_frame->SharedCode().empty());
        }
        // The window is closed and its pending messages are handled before the next round replaces
        // the frame.
        plat::SendMessage(m_frame->GetHwnd(), plat::WM_CLOSE, 0, 0);
        plat::test::Drain();
    }
}

// An empty code writes nothing; a link in place of "local.cfg" is not followed.
TEST_F(MainFrameSharedConfigTest, EmptyCodeAndLinkedFileInstallNothing) {
    WriteLocalConfig(u"", 0600);
    Start();
    EXPECT_FALSE(std::filesystem::exists(m_code));
    EXPECT_TRUE(m_frame->SharedCode().empty());
    plat::SendMessage(m_frame->GetHwnd(), plat::WM_CLOSE, 0, 0);
    plat::test::Drain();

    const std::string real = m_temp / "elsewhere.cfg";
    // The file has mode 0600 and a rename keeps it, so its permissions would allow the
    // installation; the link is the only difference.
    WriteLocalConfig(kCode, 0600);
    std::filesystem::rename(m_local, real);
    std::filesystem::create_symlink(real, m_local);
    m_frame = std::make_unique<CMainFrame>();
    m_frame->SetSharedConfigFiles(Orvik::fromUtf8(m_local), Orvik::fromUtf8(m_code));
    Start();
    EXPECT_FALSE(std::filesystem::exists(m_code));
    EXPECT_TRUE(m_frame->SharedCode().empty());
}

// The popup stands before "&Help" once however often it is built; its 21st item is shown but
// runs nothing; names cannot make accelerators; without entries the popup goes.
TEST_F(MainFrameSharedConfigTest, SharedMenuBeforeHelp) {
    Start();
    const std::vector<std::u16string> plain = TopLevel();
    ASSERT_EQ(plain.size(), 10u);
    ASSERT_EQ(plain[9], u"&Help");

    std::vector<std::u16string> names;
    for (int i = 0; i < 21; ++i) names.push_back(u"m" + Orvik::fromUtf8(std::to_string(i)));
    names[0] = u"R&D";
    test::SetSharedMacroMenu(u"Team & tools", names);
    m_frame->BuildSharedMenu();
    m_frame->BuildSharedMenu();
    std::vector<std::u16string> want = plain;
    // The ampersand is doubled so that the menu shows it instead of underlining the next letter.
    // Inserting at 9 moves "&Help" to position 10.
    want.insert(want.begin() + 9, u"Team && tools");
    EXPECT_EQ(TopLevel(), want);
    const plat::HMenu popup = plat::GetSubMenu(m_frame->Menu(), 9);
    ASSERT_EQ(plat::GetMenuItemCount(popup), 21);
    EXPECT_EQ(plat::GetMenuString(popup, 0, plat::MF_BYPOSITION), u"R&&D");
    EXPECT_EQ(plat::GetMenuItemID(popup, 20), CMainFrame::kFirstSharedMenuId + 20);

    std::vector<std::u16string> ran;
    MacroRuntime::SetRunner([&ran](const std::u16string& name) { ran.push_back(name); });
    // Covers both sides of the limit: offsets 1 and 19 reach the runner as "m1" and "m19", while
    // offset 20, the last item shown, does not.
    for (const uint32_t id : {CMainFrame::kFirstSharedMenuId + 1, CMainFrame::kFirstSharedMenuId + 19,
                              CMainFrame::kFirstSharedMenuId + 20})
        plat::SendMessage(m_frame->GetHwnd(), plat::WM_COMMAND, id, 0);
    EXPECT_EQ(ran, (std::vector<std::u16string>{u"m1", u"m19"})) << "the 21st id is not routed";

    test::SetSharedMacroMenu(u"Team & tools", {});
    m_frame->BuildSharedMenu();
    EXPECT_EQ(TopLevel(), plain);
}

// The prefix "Macros." is matched with its case and needs a name after it. Only the prefix is cut
// off, so "Macros.a.b" runs "a.b", with its inner dot kept.
TEST(MacroCommand, OnlyMacrosCommandsRun) {
    std::vector<std::u16string> ran;
    MacroRuntime::SetRunner([&ran](const std::u16string& name) { ran.push_back(name); });
    CMainFrame frame;
    for (const char16_t* command :
         {u"Macros.Daily", u"Macros.", u"macros.Daily", u"Daily", u"", u"Macros.a.b"})
        frame.RunMacroCommand(command);
    // This test has no fixture to clear the runner, which refers to the local vector.
    MacroRuntime::SetRunner({});
    EXPECT_EQ(ran, (std::vector<std::u16string>{u"Daily", u"a.b"}));
}

}  // namespace
}  // namespace vuna
