/*
 * Checks FileSystemTree, its entries and PathAdvice on a small temporary tree. SetUp creates the
 * same files for each test and the mount table is pinned to "/", so a lookup starts at that one
 * root and reads folders on its way down. Several tests then change the disk to show which lists
 * are kept and when they are read again. The mount table, the icon provider and the log are shared
 * by the whole process, so the tests set them back when they are done.
 */
#include <algorithm>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "TempTree.h"
#include "orvik/DebugMessenger.h"
#include "orvik/DirectoryEntry.h"
#include "orvik/FileEntry.h"
#include "orvik/FileSystemTree.h"
#include "orvik/Format.h"
#include "orvik/MountTable.h"
#include "orvik/PathAdvice.h"

namespace {

// Directory order is not defined, so the names are sorted by character code. Expected lists must
// follow that order: "$", "(", ".", capitals, then small letters.
std::vector<std::string> sortedNames(const std::vector<FileSystemEntry::Ptr>& entries) {
    std::vector<std::string> names;
    for (const auto& e : entries) names.push_back(Orvik::toUtf8(e->name()));
    std::sort(names.begin(), names.end());
    return names;
}

// The tree's roots come from the mount snapshot: these tests run on the root "/" alone, whatever
// the machine mounts.
class FileSystemTreeTest : public TempTree {
protected:
    struct RootOnly {
        RootOnly() {
            Orvik::MountTable::setCurrent(
                std::make_shared<const Orvik::MountTable>(Orvik::MountTable::parse("", u"", nullptr)));
        }
        // The pinned table must not outlive the test, since setCurrent acts on the whole process.
        ~RootOnly() { Orvik::MountTable::setCurrent(nullptr); }
    };

    void SetUp() override {
        TempTree::SetUp();
        // Many of these names contain characters with a meaning in regular expressions, which the
        // suggestion test needs.
        for (const char* f : {"README", "archive.tar.gz", ".profile", "Logs/app.log", "Logs/app2.log",
                              "Logs/trace[1]x.log", "a{1}.txt", "$x.log", "p|q.txt", "(b).txt", "a.b+c.txt"})
            write(f, "data");
        for (const char* d : {"logs2", "Program Files", "ProgramData", "%HOME%/inside"}) mkdirs(d);
    }
    // Declared before m_tree so that the pinned mount table is there when the tree is built and is
    // released only after the tree is gone.
    RootOnly m_rootOnly;
    FileSystemTree m_tree;
};

TEST_F(FileSystemTreeTest, FindWalksFromTheRootAndRefusesOtherForms) {
    auto file = m_tree.find(wat("Logs/app.log").c_str());
    ASSERT_TRUE(file);
    EXPECT_EQ(file->type(), eFile);
    EXPECT_EQ(file->path(), wat("Logs/app.log"));
    EXPECT_EQ(file->size(), 4u);
    EXPECT_NE(file->time(), 0u);
    EXPECT_TRUE(file->children().empty());

    // A slash at the end does not change which entry is found.
    auto folder = m_tree.find((wat("Logs") + u"/").c_str());
    ASSERT_TRUE(folder);
    EXPECT_EQ(folder->type(), eDirectory);
    EXPECT_TRUE(folder->hasFolderChildren() == false);
    // The two lookups must share one folder object, which works because the list read by the first
    // is reused by the second.
    EXPECT_EQ(file->parent(), folder.get());
    EXPECT_EQ(file->depth(), folder->depth() + 1);

    // Names read from the disk are used as they stand, never expanded as references.
    auto percent = m_tree.find(wat("%HOME%").c_str());
    ASSERT_TRUE(percent);
    EXPECT_EQ(sortedNames(percent->children()), std::vector<std::string>{"inside"});

    auto root = m_tree.find(u"/");
    ASSERT_TRUE(root);
    EXPECT_EQ(root->type(), eDrive);
    EXPECT_EQ(root->depth(), 0);
    // A drive is neither folder nor file to checkType, even with both flags set.
    EXPECT_FALSE(FileSystemEntry::checkType(root, true, true));
    EXPECT_EQ(std::u16string(root->name()), u"/");
    // A label in brackets depends on the machine, so both forms are accepted.
    const std::u16string shown = root->displayName();
    EXPECT_TRUE(shown == u"/" || (shown.rfind(u"/ (", 0) == 0 && shown.back() == u')'))
        << Orvik::toUtf8(shown);

    // Besides missing names this refuses a relative path, an empty one and a server that was not
    // added to the tree.
    for (const std::u16string& missing :
         {wat("Nope/app.log"), wat("Logs/none"), std::u16string(u"Logs/app.log"), std::u16string(u""),
          std::u16string(u"//srv/share/x")})
        EXPECT_FALSE(m_tree.find(missing.c_str())) << Orvik::toUtf8(missing);
    EXPECT_FALSE(m_tree.find(nullptr));
}

TEST_F(FileSystemTreeTest, ChildrenAreReadOnceAndRenewedByClear) {
    auto folder = m_tree.find(wat("Logs").c_str());
    ASSERT_TRUE(folder);
    EXPECT_EQ(sortedNames(folder->children()),
              (std::vector<std::string>{"app.log", "app2.log", "trace[1]x.log"}));
    auto old = folder->find(u"APP.LOG");  // case ignored where no exact name exists
    ASSERT_TRUE(old);

    write("Logs/new.log", "x");
    // The list from the first read is kept, so new.log stays unknown until the tree is cleared.
    EXPECT_EQ(folder->children().size(), 3u);
    EXPECT_FALSE(folder->find(u"new.log"));

    m_tree.clear();
    auto again = m_tree.find(wat("Logs/app.log").c_str());
    ASSERT_TRUE(again);
    // The old entry is still held, so its address cannot have been used again and the comparison
    // proves a new object.
    EXPECT_NE(again.get(), old.get());
    EXPECT_TRUE(m_tree.find(wat("Logs/new.log").c_str()));
    // Entries held by the caller outlive the lists that held them; one whose parent is gone no
    // longer names it, so walking up never reaches freed memory.
    EXPECT_EQ(std::u16string(old->name()), u"app.log");
    // The test still holds the folder, so the old entry keeps its parent. The folder's own parent
    // was held by the tree alone and went with clear.
    EXPECT_EQ(old->parent(), folder.get());
    EXPECT_EQ(folder->parent(), nullptr);
    // The walk upwards must stop cleanly at the folder, whose parent is now null.
    old->logHistory();
    // Clearing the folder cuts its children loose, even while the folder itself lives on.
    folder->clear();
    EXPECT_EQ(old->parent(), nullptr);
}

TEST_F(FileSystemTreeTest, LogHistoryWritesTheEntryAndItsAncestors) {
    Orvik::DebugMessenger& log = Orvik::DebugMessenger::getInstance();
    log.openDumpFile(wat("trace.log").c_str(), false);
    auto file = m_tree.find(wat("Logs/app.log").c_str());
    ASSERT_TRUE(file);
    file->logHistory();
    // The history is written at debug level, so this second call must leave no trace; the last
    // check of the test relies on that.
    log.setLevel(Orvik::eLevelWarning);
    file->logHistory();  // nothing below the debug level
    log.setLevel(Orvik::eLevelDebug);
    log.closeDumpFile();

    const std::string text = read("trace.log");
    std::vector<std::string> written;
    // Builds the expected lines from the entry up to the root. Depth falls by one at each step and
    // ends at 0, which makes depth plus one lines.
    for (const FileSystemEntry* e = file.get(); e != nullptr; e = e->parent())
        written.push_back(Orvik::toUtf8(
            Orvik::format(u"[%d -- %p] : %s", e->depth(), static_cast<const void*>(e), e->path())));
    ASSERT_EQ(written.size(), static_cast<std::size_t>(file->depth() + 1));
    EXPECT_EQ(
        written.back(),
        "[0 -- " + Orvik::format("%p", static_cast<const void*>(m_tree.rootEntries()[0].get())) + "] : /");
    // Each search starts behind the previous match, so the lines must also appear in order, from
    // the entry to the root.
    std::size_t from = 0;
    for (const std::string& line : written) {
        const std::size_t at = text.find(line, from);
        ASSERT_NE(at, std::string::npos) << line;
        from = at + line.size();
    }
    // The search position is now behind the root's line. Finding the entry's own line again would
    // mean that the call at warning level had written too.
    EXPECT_EQ(text.find(written.front(), from), std::string::npos) << "written twice";
}

TEST_F(FileSystemTreeTest, ExtensionsAndKinds) {
    // Only the last dot counts, so "archive.tar.gz" gives ".gz", and a name that begins with its
    // only dot is all extension.
    struct Case {
        const char* name;
        const char16_t* ext;
        eFileSystemEntryType type;
    } cases[] = {
        {"README", u"", eFile},
        {"archive.tar.gz", u".gz", eFile},
        {".profile", u".profile", eFile},
        {"Program Files", u"", eDirectory},
    };
    for (const Case& c : cases) {
        auto e = m_tree.find(wat(c.name).c_str());
        ASSERT_TRUE(e) << c.name;
        EXPECT_EQ(std::u16string(e->ext()), c.ext) << c.name;
        EXPECT_EQ(e->type(), c.type) << c.name;
        // The first flag asks for folders and the second for files; each is tried alone.
        EXPECT_EQ(FileSystemEntry::checkType(e, true, false), c.type == eDirectory) << c.name;
        EXPECT_EQ(FileSystemEntry::checkType(e, false, true), c.type == eFile) << c.name;
    }
}

TEST_F(FileSystemTreeTest, SuggestionsMatchPrefixesAndWildcards) {
    // The text after the last slash is matched against the names in the folder before it. Without
    // wildcards it is a prefix and case is ignored, for the folder names as well. "*.?*" needs a
    // character after a dot and so leaves README out, while "*.*" takes every name. In "a?b*" the
    // question mark stands for the dot of "a.b+c.txt".
    struct Case {
        std::string typed;
        bool folders, files;
        std::vector<std::string> names;
    } cases[] = {
        {"lo", true, true, {"Logs", "logs2"}},  // prefix ignores case
        {"LOGS/APP", true, true, {"app.log", "app2.log"}},
        {"Logs/app*", true, true, {"app.log", "app2.log"}},
        {"Logs/APP*", true, true, {}},  // wildcards keep case
        {"Logs/app?.log", true, true, {"app2.log"}},
        {"Logs/trace[1]*", true, true, {"trace[1]x.log"}},
        {"lo", false, true, {}},
        {"Pro", true, false, {"Program Files", "ProgramData"}},
        {"*.?*",
         false,
         true,
         {"$x.log", "(b).txt", ".profile", "a.b+c.txt", "archive.tar.gz", "a{1}.txt", "p|q.txt"}},
        {"*.*",
         false,
         true,
         {"$x.log", "(b).txt", ".profile", "README", "a.b+c.txt", "archive.tar.gz", "a{1}.txt", "p|q.txt"}},
        // Characters that mean something in a regular expression stand for themselves.
        {"a{1}*", true, true, {"a{1}.txt"}},
        {"$x*", true, true, {"$x.log"}},
        {"p|q*", true, true, {"p|q.txt"}},
        {"(b)*", true, true, {"(b).txt"}},
        {"a.b+c*", true, true, {"a.b+c.txt"}},
        {"a?b*", true, true, {"a.b+c.txt"}},
        {"Nope/lo", true, true, {}},
        {"Logs/../lo", true, true, {"Logs", "logs2"}},
    };
    for (const Case& c : cases) {
        const std::u16string typed = wat(c.typed);
        EXPECT_EQ(sortedNames(m_tree.getSuggestions(typed.c_str(), c.folders, c.files)), c.names) << c.typed;
    }
    // None of these names a local folder with something typed after it: a bare root, an empty or
    // relative text, or a server that is not in the tree.
    for (const char16_t* empty : {u"/", u"", u"Logs/app", u"//srv", u"//srv/share/lo"})
        EXPECT_TRUE(m_tree.getSuggestions(empty, true, true).empty()) << Orvik::toUtf8(empty);

    const auto paths = m_tree.getSuggestionPaths(wat("Logs/app2").c_str(), true, true);
    ASSERT_EQ(paths.size(), 1u);
    EXPECT_EQ(paths[0].first, wat("Logs/app2.log"));
    EXPECT_EQ(paths[0].second, eFile);
}

TEST_F(FileSystemTreeTest, SharesAreAddedOnceAndRemovedByExactName) {
    EXPECT_TRUE(m_tree.addShare(u"srv", false));
    // Adding ignores case and reports success for a known server without a second entry, so two
    // roots remain: "/" and one share.
    EXPECT_TRUE(m_tree.addShare(u"SRV", false));
    EXPECT_FALSE(m_tree.addShare(u"lonely", true));  // no shares to list
    EXPECT_FALSE(m_tree.addShare(u"a/b", false));
    EXPECT_FALSE(m_tree.addShare(u"", false));
    ASSERT_EQ(m_tree.rootEntries().size(), 2u);
    EXPECT_EQ(m_tree.rootEntries()[1]->type(), eShare);
    EXPECT_EQ(std::u16string(m_tree.rootEntries()[1]->path_element()), u"//srv");
    EXPECT_EQ(m_tree.find(u"//SRV"), m_tree.rootEntries()[1]);

    // A copied tree points to the same entries and does not read them anew.
    const FileSystemTree copy = m_tree;
    EXPECT_EQ(copy.rootEntries()[1], m_tree.rootEntries()[1]);
    // Removing compares the exact name, unlike adding and finding, so this call changes nothing.
    m_tree.removeShare(u"SRV");
    m_tree.removeShare(u"unknown");
    EXPECT_EQ(m_tree.rootEntries().size(), 2u);
    m_tree.removeShare(u"srv");
    EXPECT_EQ(m_tree.rootEntries().size(), 1u);
}

TEST_F(FileSystemTreeTest, IconsAreCachedByExtension) {
    int calls = 0;
    bool fail = true;
    // The provider refers to local variables by reference, so it must be taken out again before
    // the test returns.
    FileSystemTree::setIconProvider([&](const std::u16string&, int& index) {
        ++calls;
        // The index is set even when the call fails, to show that the caller ignores it then. The
        // first call sets 41 and fails, the second gives 42, and the third, for the capital
        // extension, gives 43.
        index = 40 + calls;
        return !fail;
    });
    // The cache is the process's: each run of the test needs extensions it has not seen yet.
    static int run = 0;
    const std::string unique = std::to_string(getpid()) + "_" + std::to_string(++run);
    const std::u16string ext = u".orvikicon" + Orvik::fromUtf8(unique);
    // The provider is not asked about a network path; without a cached icon the index stays -1.
    EXPECT_EQ(FileSystemTree::registerIcon(u"//srv/x" + ext).networkIconIndex, -1);
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(FileSystemTree::registerIcon(wat("a") + ext).iconIndex, -1);  // a failure is not kept
    fail = false;
    const FileInfoEx first = FileSystemTree::registerIcon(wat("b") + ext);
    // The extension is known by now, so the count of calls stays at 2.
    const FileInfoEx second = FileSystemTree::registerIcon(wat("c") + ext);
    EXPECT_EQ(calls, 2);
    EXPECT_EQ(first.iconIndex, 42);
    EXPECT_EQ(second.iconIndex, 42);
    EXPECT_EQ(second.networkIconIndex, -1);
    // The cached 42 now serves the network path too, but in the network field only.
    const FileInfoEx network = FileSystemTree::registerIcon(u"//srv/y" + ext);
    EXPECT_EQ(network.networkIconIndex, 42);
    EXPECT_EQ(network.iconIndex, -1);
    EXPECT_EQ(FileSystemTree::registerIcon(wat("d") + u".ORVIKICON" + Orvik::fromUtf8(unique)).iconIndex,
              43);  // case counts
    FileSystemTree::setIconProvider(nullptr);
}

// Opens the protected results of PathAdvice to the tests. Each suggestion becomes its path with "
// D" for a folder or " F" for a file, sorted to make the order fixed.
class Advice : public PathAdvice {
public:
    explicit Advice(bool files) : PathAdvice(files) {}
    std::vector<std::string> update(const std::u16string& typed) {
        checkUpdate(typed.c_str());
        std::vector<std::string> out;
        for (const auto& [path, folder] : m_suggestions)
            out.push_back(Orvik::toUtf8(path) + (folder ? " D" : " F"));
        std::sort(out.begin(), out.end());
        return out;
    }
    std::string advice() const { return Orvik::toUtf8(m_advice); }
};

TEST_F(FileSystemTreeTest, PathAdviceSuggestsAndReadsEachFolderOnce) {
    Advice advice(false);
    EXPECT_EQ(advice.update(wat("Pro")),
              (std::vector<std::string>{at("Program Files/") + " D", at("ProgramData/") + " D"}));
    // The advice is the longest start that all suggestions share: "Program Files/" and
    // "ProgramData/" have "Program" in common.
    EXPECT_EQ(advice.advice(), at("Program"));

    // A folder made after the read is not seen while the typed text stays in the same folder.
    mkdirs("Programs");
    EXPECT_EQ(advice.update(wat("ProgramD")), (std::vector<std::string>{at("ProgramData/") + " D"}));
    // With a single suggestion left, the advice is that whole path.
    EXPECT_EQ(advice.advice(), at("ProgramData/"));
    EXPECT_EQ(advice.update(wat("Progr")).size(), 2u);

    // Ending with a separator moves into the folder; leaving and coming back reads again.
    EXPECT_EQ(advice.update(wat("Logs/")), std::vector<std::string>{});
    // Programs shows up now, as the folder was read again after the visit to Logs. The small
    // letter also shows that case is ignored.
    EXPECT_EQ(advice.update(wat("progr")).size(), 3u);

    // A server path is not read as the local folder of the same name.
    for (const std::u16string& nothing : {std::u16string(u"/no-such-folder-here/x"), u"/" + wat("Pro")}) {
        // The second path gains another slash in front and so has the form of a server path. Both
        // must also wipe the advice of the call before.
        EXPECT_EQ(advice.update(nothing), std::vector<std::string>{}) << Orvik::toUtf8(nothing);
        EXPECT_EQ(advice.advice(), "");
    }
}

TEST_F(FileSystemTreeTest, PathAdviceListsFilesWhenAskedAndExpandsReferences) {
    Advice advice(true);
    EXPECT_EQ(advice.update(wat("Logs/")),
              (std::vector<std::string>{at("Logs/app.log") + " F", at("Logs/app2.log") + " F",
                                        at("Logs/trace[1]x.log") + " F"}));
    // Nothing is typed after the slash, so every file is offered. "app" and "trace" share no first
    // letter, and the advice ends at the folder.
    EXPECT_EQ(advice.advice(), at("Logs/"));
    // Relative to the folder of the previous call.
    EXPECT_EQ(advice.update(u"app"),
              (std::vector<std::string>{at("Logs/app.log") + " F", at("Logs/app2.log") + " F"}));
    EXPECT_EQ(advice.advice(), at("Logs/app"));

    const ScopedEnv env("ORVIK_ADVICE_ROOT", at());
    // References in typed text are expanded, unlike names read from the disk.
    EXPECT_EQ(advice.update(u"%ORVIK_ADVICE_ROOT%/REA"), (std::vector<std::string>{at("README") + " F"}));

    Advice foldersOnly(false);
    // README begins with the typed text, but it is a file and this object offers folders only.
    EXPECT_EQ(foldersOnly.update(wat("REA")), std::vector<std::string>{});
}

}  // namespace
