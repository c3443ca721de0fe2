/*
 * Checks path completion from typed text to result: the suggestions below a folder, the common
 * beginning of a suggestion list, and the full path made of a typed text and a current folder. The
 * fixture builds a small folder tree in the temporary directory and installs a mount table of its
 * own, so the machine's mounts play no part. Its tests call GetSuggestions and compare what Seen
 * makes of the items, in order. The two completion tests at the end work on text alone and need no
 * fixture.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "dialogs/PathSuggestions.h"
#include "orvik/MountTable.h"
#include "orvik/TextConvert.h"

namespace vuna {
namespace {

namespace fs = std::filesystem;

// A generated folder with folders and files of mixed case, on a tree of the root alone.
class PathSuggestionsTest : public ::testing::Test {
protected:
    void SetUp() override {
        Orvik::MountTable::setCurrent(
            std::make_shared<const Orvik::MountTable>(Orvik::MountTable::parse("", u"", nullptr)));
        m_tree = std::make_unique<FileSystemTree>();
        // The process id keeps test processes that run side by side apart; a folder left behind
        // under the same id is cleared first, as its entries would show up among the suggestions.
        m_root = fs::temp_directory_path() / ("suggest-" + std::to_string(::getpid()));
        fs::remove_all(m_root);
        for (const char* d :
             {"work/logs", "work/Beta", "work/alpha", "work/xray", "work/Xtra", "other/xenon"})
            fs::create_directories(m_root / d);
        for (const char* f : {"work/b.log", "work/A.log", "work/c.txt", "work/xfile.log"})
            std::ofstream(m_root / f) << "x";
    }
    void TearDown() override {
        // Undone in the reverse order of SetUp: the tree goes while its folder and the mount table
        // are still there.
        m_tree.reset();
        fs::remove_all(m_root);
        Orvik::MountTable::setCurrent(nullptr);
    }
    std::u16string At(const std::string& rest) const { return Orvik::fromUtf8((m_root / rest).string()); }
    // The suggestions as texts relative to the generated folder, folders marked with "/".
    std::vector<std::string> Seen(const std::vector<SuggestItem>& items) const {
        std::vector<std::string> out;
        const std::string base = m_root.string() + "/";
        for (const SuggestItem& item : items) {
            std::string text = Orvik::toUtf8(item.text);
            // A text outside the generated folder stays whole, so a suggestion from a wrong place
            // shows in the failed comparison.
            if (text.starts_with(base)) text.erase(0, base.size());
            // An icon that is neither the folder's nor the document's gives "?", which no expected
            // list contains, so a wrong image fails the test as well as a wrong text.
            out.push_back(text + (item.image == kFolderIcon ? "/" : item.image == kDocumentIcon ? "" : "?"));
        }
        return out;
    }

    fs::path m_root;
    std::unique_ptr<FileSystemTree> m_tree;
};

TEST_F(PathSuggestionsTest, FoldersFirstThenFilesAlphabeticallyIgnoringCase) {
    const std::u16string work = At("work");
    const char* home = std::getenv("HOME");
    // Copied before setenv, which may invalidate the string getenv returned. After that the old
    // pointer is tested only for null.
    const std::string savedHome = home ? home : "";
    ::setenv("HOME", m_root.c_str(), 1);
    struct Case {
        std::u16string typed;
        std::u16string current;
        bool files;
        std::vector<std::string> expected;
    };
    // For example "../x" typed in work/logs goes up to work and matches names that begin with x in
    // either case: xray and Xtra. xfile.log would match too but is a file, and that case asks for
    // none. An empty text lists the current folder whole.
    const Case cases[] = {
        {u"", work, false, {"work/alpha/", "work/Beta/", "work/logs/", "work/xray/", "work/Xtra/"}},
        {u"",
         work,
         true,
         {"work/alpha/", "work/Beta/", "work/logs/", "work/xray/", "work/Xtra/", "work/A.log", "work/b.log",
          "work/c.txt", "work/xfile.log"}},
        {u"x", work, true, {"work/xray/", "work/Xtra/", "work/xfile.log"}},
        {u"X", work, false, {"work/xray/", "work/Xtra/"}},
        {u"../x", At("work/logs"), false, {"work/xray/", "work/Xtra/"}},
        {u"../../other/x", At("work/logs"), false, {"other/xenon/"}},
        {At("work") + u"/",
         u"",
         false,
         {"work/alpha/", "work/Beta/", "work/logs/", "work/xray/", "work/Xtra/"}},
        {u"%HOME%/", u"", false, {"other/", "work/"}},
        {u"%HOME%/work/L", work, false, {"work/logs/"}},
        {u"${HOME}/", work, false, {}},  // no environment form: a folder of that name under work
        {At("work") + u"/*.log", u"", true, {"work/A.log", "work/b.log", "work/xfile.log"}},
        {u"logs", u"", false, {}},              // relative without a current folder
        {At("work/missing/x"), u"", true, {}},  // a folder that is not there
        {u"//nowhere/share/", work, true, {}},  // a server that is not mounted
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(Orvik::toUtf8(c.typed));
        EXPECT_EQ(Seen(GetSuggestions(*m_tree, c.typed, c.current, true, c.files)), c.expected);
    }
    // The loop above uses EXPECT, which does not leave the test, so HOME is restored after a
    // mismatch too. A variable that was unset is unset again rather than left empty.
    if (home)
        ::setenv("HOME", savedHome.c_str(), 1);
    else
        ::unsetenv("HOME");
}

// A server path lists the folder of its mounted share.
TEST_F(PathSuggestionsTest, ServerPathsGoThroughTheirMount) {
    // Two lines in the form of /proc/self/mountinfo: the root on ext4, and below it a cifs mount
    // with source //srv/share whose mount point is the generated work folder.
    const std::string mounts = "21 1 8:2 / / rw - ext4 /dev/sda2 rw\n60 21 0:50 / " +
                               (m_root / "work").string() + " rw - cifs //srv/share rw\n";
    Orvik::MountTable::setCurrent(
        std::make_shared<const Orvik::MountTable>(Orvik::MountTable::parse(mounts, u"", nullptr)));
    // The server is typed in capitals and mounted in lower case, so it has to be matched ignoring
    // case. The suggestions come back as local paths below the mount point, which is why Seen can
    // shorten them.
    EXPECT_EQ(
        Seen(GetSuggestions(*m_tree, u"//SRV/share/", u"", true, false)),
        (std::vector<std::string>{"work/alpha/", "work/Beta/", "work/logs/", "work/xray/", "work/Xtra/"}));
    // With folders off and files on, xray and Xtra drop out although they begin with x.
    EXPECT_EQ(Seen(GetSuggestions(*m_tree, u"//srv/share/x", u"", false, true)),
              (std::vector<std::string>{"work/xfile.log"}));
}

TEST(PathCompletionTest, CommonPrefixOfTheListedSuggestions) {
    const auto list = [](std::vector<std::u16string> texts) {
        std::vector<SuggestItem> items;
        for (std::u16string& t : texts) items.push_back({std::move(t), kFolderIcon, false});
        return items;
    };
    const std::vector<SuggestItem> program =
        list({u"/opt/Program Files", u"/opt/Program Files (x86)", u"/opt/ProgramData"});
    struct Case {
        std::u16string typed;
        std::vector<SuggestItem> items;
        std::u16string prefix;
    };
    // The three program entries share "/opt/Program", 12 characters against the 8 of "/opt/Pro",
    // so that is the completion. An empty result means there is nothing to add, and a list of one
    // entry gives it too. Letters are compared ignoring case.
    const Case cases[] = {
        {u"/opt/Pro", program, u"/opt/Program"},
        {u"/opt/pro", program, u"/opt/Program"},
        {u"/opt/Program", program, u""},  // nothing longer
        {u"/opt/Pro", list({u"/opt/Program Files"}), u""},
        {u"/opt/Pro", {}, u""},
        {u"/srv/d", list({u"/srv/Data", u"/srv/database"}), u"/srv/Data"},  // the first entry's case
        {u"/other/x", program, u""},                                        // a list of an older text
        {u"Pro", program, u""},            // a relative text is no beginning of them
        {u"/opt/ProgramX", program, u""},  // never shorter than the typed text
    };
    for (const Case& c : cases)
        EXPECT_EQ(GetCommonPrefix(c.typed, c.items), c.prefix) << Orvik::toUtf8(c.typed);
}

TEST(PathCompletionTest, TypedPathFromTheFolderPane) {
    struct Case {
        std::u16string text;
        std::u16string current;
        std::u16string path;
    };
    // A relative text is joined to the current folder with ".." resolved and surrounding quotes
    // dropped; an absolute one ignores the current folder.
    const Case cases[] = {
        {u"name.log", u"/srv/work", u"/srv/work/name.log"},
        {u"../x", u"/srv/work", u"/srv/x"},
        {u"\"quoted name\"", u"/srv/work", u"/srv/work/quoted name"},
        {u"/var/log/syslog", u"/srv/work", u"/var/log/syslog"},
    };
    for (const Case& c : cases) EXPECT_EQ(GetTypedPath(c.text, c.current), c.path) << Orvik::toUtf8(c.text);
}

}  // namespace
}  // namespace vuna
