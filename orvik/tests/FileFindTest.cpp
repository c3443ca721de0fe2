#include "orvik/FileFind.h"

#include <sys/stat.h>

#include <map>
#include <set>

#include "TempTree.h"
#include "orvik/FileSystem.h"

namespace {

namespace fs = std::filesystem;
using Orvik::FileFind;

std::string u8(std::u16string_view s) { return Orvik::toUtf8(s); }

class FileFindTree : public TempTree {
protected:
    void SetUp() override {
        TempTree::SetUp();
        write("Logs/a.log", "aa");
        write("Logs/b.txt", "b");
        write("Logs/c.log", "ccc");
        write("Logs/.git/HEAD.log", "h");
        write("Logs/sub1.log/x.log", "x");
        write("Logs/sub1.log/y.txt", "y");
        write("Logs/sub1.log/deep/z.log", "z");
        write("Logs/sub2/w.log", "w");
        write("outside/o.log", "o");
        fs::create_symlink(at("outside"), at("Logs/link"));
        fs::create_symlink(at("Logs"), at("Logs/sub2/loop"));
    }

    // The entries as paths relative to the tree.
    std::vector<std::string> paths(const FileFind& f) const {
        std::vector<std::string> out;
        for (std::uint64_t i = 0; i < f.size(); ++i)
            out.push_back(fs::path(u8(f.path(i))).lexically_relative(m_root).string());
        return out;
    }
};

TEST_F(FileFindTree, RecursiveFilesComeFolderByFolder) {
    FileFind f;
    const std::uint64_t n = f.findFiles(wat("Logs/*.log"), true, nullptr, true);
    const std::vector<std::string> got = paths(f);
    ASSERT_EQ(n, got.size());
    EXPECT_EQ(std::set<std::string>(got.begin(), got.end()),
              (std::set<std::string>{"Logs/a.log", "Logs/c.log", "Logs/sub1.log", "Logs/sub1.log/x.log",
                                     "Logs/sub1.log/deep/z.log", "Logs/sub2/w.log", "Logs/.git/HEAD.log"}));

    // Each folder's matches stand together, numbered from 0 in their folder; the top folder comes
    // first, a folder before its subfolders; folders are listed only at the top.
    std::vector<std::string> order;
    std::map<std::string, std::int32_t> nextIndex;
    for (std::uint64_t i = 0; i < n; ++i) {
        const FileFind::Entry* e = f.getFileInfo(i);
        const std::string folder = fs::path(u8(e->folder.c_str())).lexically_relative(m_root).string();
        if (order.empty() || order.back() != folder) {
            EXPECT_EQ(std::count(order.begin(), order.end(), folder), 0) << folder << " split up";
            order.push_back(folder);
        }
        EXPECT_EQ(e->index, nextIndex[folder]++) << u8(e->name.c_str());
        EXPECT_FALSE(e->flag);
        if (e->attributes & FileFind::attributeDirectory) {
            EXPECT_EQ(folder, "Logs");
        }
    }
    ASSERT_FALSE(order.empty());
    EXPECT_EQ(order.front(), "Logs");
    const auto pos = [&](const std::string& s) {
        return std::find(order.begin(), order.end(), s) - order.begin();
    };
    EXPECT_LT(pos("Logs/sub1.log"), pos("Logs/sub1.log/deep"));
    // Nothing through the links: not the outside folder, and no endless loop.
    for (const std::string& p : got) EXPECT_EQ(p.find("link"), std::string::npos) << p;
    for (const std::string& p : got) EXPECT_EQ(p.find("loop"), std::string::npos) << p;

    EXPECT_EQ(f.findFiles(wat("Logs/*.log"), false, nullptr, false), 2u);
    EXPECT_EQ(FileFind::countFiles(wat("Logs"), u"*.txt", true, nullptr, false), 2u);
}

TEST_F(FileFindTree, FoldersAndEntryFields) {
    FileFind f;
    f.findFiles(wat("Logs/*"), false, nullptr, true);
    std::set<std::string> names;
    for (std::uint64_t i = 0; i < f.size(); ++i) names.insert(u8(f.getFileInfo(i)->name.c_str()));
    EXPECT_EQ(names, (std::set<std::string>{"a.log", "b.txt", "c.log", ".git", "sub1.log", "sub2", "link"}));

    chmod(at("Logs/a.log").c_str(), 0444);
    FileSystem::setTimestamp(wat("Logs/a.log"), 133000000000000000ULL);
    ASSERT_EQ(f.findFiles(wat("Logs/a.log"), false, nullptr, false), 1u);
    const FileFind::Entry* a = f.getFileInfo(0);
    EXPECT_EQ(a->size, 2u);
    EXPECT_EQ(FileSystem::uint64FromFileTime(a->lastWriteTime), 133000000000000000ULL);
    EXPECT_EQ(a->attributes & FileFind::attributeReadOnly, FileFind::attributeReadOnly);
    EXPECT_EQ(a->attributes & (FileFind::attributeDirectory | FileFind::attributeHidden), 0u);
    EXPECT_EQ(u8(f.path(0)), at("Logs/a.log"));
    EXPECT_EQ(f.getFileInfo(1), nullptr);
    EXPECT_EQ(u8(f.path(1)), "");

    ASSERT_EQ(f.findFiles(wat("Logs/.git"), false, nullptr, true), 1u);
    EXPECT_EQ(f.getFileInfo(0)->attributes & (FileFind::attributeDirectory | FileFind::attributeHidden),
              FileFind::attributeDirectory | FileFind::attributeHidden);
    ASSERT_EQ(f.findFiles(wat("Logs/link"), false, nullptr, true), 1u);
    EXPECT_TRUE(f.getFileInfo(0)->attributes & FileFind::attributeLink);

    EXPECT_EQ(f.findFiles(wat("missing/*"), true, nullptr, true), 0u);
    EXPECT_EQ(f.size(), 0u);
}

TEST_F(FileFindTree, DirectoriesTreeByTree) {
    write("Logs/sub1.log/deep/deeper/q", "");
    FileFind f;
    f.findDirectories(wat("Logs/*"), true, nullptr);
    const std::vector<std::string> got = paths(f);
    EXPECT_EQ(std::set<std::string>(got.begin(), got.end()),
              (std::set<std::string>{"Logs/.git", "Logs/sub1.log", "Logs/sub2", "Logs/link",
                                     "Logs/sub1.log/deep", "Logs/sub1.log/deep/deeper", "Logs/sub2/loop"}));
    // The direct subfolders first, then the tree below each.
    const auto pos = [&](const std::string& s) { return std::find(got.begin(), got.end(), s) - got.begin(); };
    for (const char* top : {"Logs/.git", "Logs/sub1.log", "Logs/sub2", "Logs/link"})
        EXPECT_LT(pos(top), pos("Logs/sub1.log/deep")) << top;
    EXPECT_LT(pos("Logs/sub1.log/deep"), pos("Logs/sub1.log/deep/deeper"));

    // The mask applies at every level.
    f.findDirectories(wat("Logs/sub*"), true, nullptr);
    const std::vector<std::string> masked = paths(f);
    EXPECT_EQ(std::set<std::string>(masked.begin(), masked.end()),
              (std::set<std::string>{"Logs/sub1.log", "Logs/sub2"}));
    EXPECT_EQ(f.listShares(u"server"), 0u);
}

TEST_F(FileFindTree, PresetStopTakesAtMostOneMatch) {
    const std::atomic<bool> stop{true};
    FileFind f;
    EXPECT_LE(f.findFiles(wat("Logs/*"), true, &stop, true), 1u);
    EXPECT_LE(f.findDirectories(wat("Logs/*"), true, &stop), 1u);
}

TEST_F(FileFindTree, PatternTextIsExpandedNamesOnDiskAreNot) {
    const ScopedEnv logs("VUNA_T_LOGS", at("Logs"));
    const ScopedEnv victim("VUNA_T_VICTIM", at("outside/o.log"));
    write("Logs/%VUNA_T_VICTIM%", "literal");
    FileFind f;
    ASSERT_EQ(f.findFiles(u"\"%VUNA_T_LOGS%/%VUNA_T_*\"", false, nullptr, false), 1u);
    EXPECT_EQ(u8(f.path(0)), at("Logs/%VUNA_T_VICTIM%"));

    // Operations on found names touch the names as they stand, never what a variable names.
    EXPECT_TRUE(FileSystem::copyDirectory(wat("copy"), wat("Logs"), u"%*"));
    EXPECT_EQ(read("copy/%VUNA_T_VICTIM%"), "literal");
    EXPECT_TRUE(FileSystem::removeFiles(wat("Logs/%*"), true));
    EXPECT_FALSE(exists("Logs/%VUNA_T_VICTIM%"));
    EXPECT_EQ(read("outside/o.log"), "o");
}

}  // namespace
