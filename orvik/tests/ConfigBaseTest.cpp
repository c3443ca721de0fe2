/*
 * Saves and loads a configuration tree as XML, on real files in a temporary folder. A test either
 * writes XML text and loads it through loadRoot, or builds nodes in memory and saves them, and
 * then compares the file bytes, the tree and the return values. The nodes belong to the factory of
 * the fixture, whose count of living objects must be zero once the fixture has given up its root
 * and its base. A root from createRoot, getRoot or the factory carries a reference of its own,
 * which the test or TearDown has to release exactly once.
 */
#include "orvik/ConfigBase.h"

#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "XmlTestSupport.h"
#include "orvik/ConfigBasePtr.h"

namespace {

using xmltest::Node;
using xmltest::NodeFactory;
using xmltest::readFile;
using xmltest::TempFolder;
using xmltest::writeFile;

// The order of a directory listing is unspecified. The callers expect exactly one name, so order
// does not matter and a temporary file left by a save shows up as a second name.
std::vector<std::string> folderNames(const std::string& folder) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        names.push_back(entry.path().filename());
    return names;
}

class ConfigBaseTest : public ::testing::Test {
protected:
    // The root of a loaded file, with the reference getRoot gave; released by the fixture.
    Node* loadRoot(const std::string& data, bool expectOk = true) {
        writeFile(m_dir.path("in.xml"), data);
        // Replaces the base of an earlier call but does not release m_root. A test that calls this
        // in a loop must release the root and set m_root to null first.
        m_base = createConfigBase();
        // EXPECT, not ASSERT, because ASSERT can only be used in a function returning void. It
        // also lets the root be fetched after a load that failed as expected.
        EXPECT_EQ(m_base->load(m_dir.wpath("in.xml").c_str(), &m_factory), expectOk);
        m_root = dynamic_cast<Node*>(m_base->getRoot());
        return m_root;
    }
    // The root reference goes first, then the base with its own reference to the tree. Only after
    // both can the count of living nodes be zero.
    void TearDown() override {
        if (m_root != nullptr) m_root->Release();
        m_base = ConfigBasePtr();
        EXPECT_EQ(m_factory.alive, 0) << "objects leaked or released twice";
    }

    // Members are destroyed in reverse order, so the folder and the factory outlive the base.
    TempFolder m_dir;
    NodeFactory m_factory;
    ConfigBasePtr m_base;
    // Owns one reference while not null. A test that releases the root itself must clear this, or
    // TearDown releases it a second time.
    Node* m_root = nullptr;
};

TEST_F(ConfigBaseTest, SavedFileReadsBackTheSameTree) {
    const std::u16string file = m_dir.wpath("cfg/sub/settings.xml");  // folders made by save
    {
        // This base ends with the block, so the tree checked further down can only have come from
        // the file.
        ConfigBasePtr base = createConfigBase();
        Node* root = dynamic_cast<Node*>(base->createRoot(file.c_str(), &m_factory, 6));
        ASSERT_NE(root, nullptr);
        // The label is written as an attribute and holds the five characters that have predefined
        // XML entities. The name is written as element text, with a surrogate pair, a bare line
        // feed and a CR LF. All must come back unchanged, so a parser that turns CR LF into a line
        // feed would fail here.
        root->m_label = u"say \"<hi>\" & 'bye'";
        root->m_name = u"a&b \u00e9\U0001F600 line\nbreak\r\nend";
        // The first child has a name and no label, the second a label and no name, so the output
        // shows that empty values are left out.
        root->addChild()->m_name = u"first";
        Node* second = root->addChild();
        second->m_label = u"2";
        second->addChild()->m_label = u"grandchild";
        // Gives up only the caller's reference; the base still holds the tree for save.
        root->Release();
        ASSERT_TRUE(base->save());
    }
    const std::string path = Orvik::toUtf8(file);
    // Lines end in CR LF with one tab per level, and nothing follows the last tag. An element
    // without content closes itself, as the grandchild does.
    EXPECT_EQ(
        readFile(path),
        "<Root Type=\"6\" Label=\"say &quot;&lt;hi&gt;&quot; &amp; &apos;bye&apos;\">\r\n"
        "\t<Name>a&amp;b \xC3\xA9\xF0\x9F\x98\x80 line\nbreak\r\nend</Name>\r\n"
        "\t<Child Type=\"2\">\r\n\t\t<Name>first</Name>\r\n\t</Child>\r\n"
        "\t<Child Type=\"2\" Label=\"2\">\r\n\t\t<Child Type=\"2\" Label=\"grandchild\"/>\r\n\t</Child>\r\n"
        "</Root>");
    struct stat st {};
    ASSERT_EQ(::stat(path.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    // Whatever save may use on the way, only the finished file may remain.
    EXPECT_EQ(folderNames(m_dir.path("cfg/sub")), std::vector<std::string>{"settings.xml"});

    ConfigBasePtr base = createConfigBase();
    ASSERT_TRUE(base->load(file.c_str(), &m_factory));
    EXPECT_EQ(base->getFileName(), file);
    Node* root = dynamic_cast<Node*>(base->getRoot());
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->GetType(), 6u);
    EXPECT_EQ(root->m_name, u"a&b \u00e9\U0001F600 line\nbreak\r\nend");
    ASSERT_EQ(root->m_children.size(), 2u);
    EXPECT_EQ(root->m_children[0]->m_name, u"first");
    EXPECT_EQ(root->m_children[1]->m_label, u"2");
    ASSERT_EQ(root->m_children[1]->m_children.size(), 1u);
    EXPECT_EQ(root->m_children[1]->m_children[0]->m_label, u"grandchild");
    root->Release();
}

// The skipped parts hold Name and Child elements that would be taken if the reader lost count of
// the nesting. The self-closing ones inside Deep must not shift that count, or the name "right"
// would be missed or land in the wrong place.
TEST_F(ConfigBaseTest, UnknownElementsAreSkippedWithEverythingInside) {
    Node* root = loadRoot(
        "<Root Type=\"6\" Label=\"r\">\r\n"
        "\t<Unknown a=\"1\"><Name>wrong</Name><Deep><Child Type=\"2\"/><Deeper/></Deep>text</Unknown>\r\n"
        "\t<Name>right</Name>\r\n"
        "\t<Child Label=\"c1\"><Mystery><Name>wrong too</Name></Mystery><Name>n1</Name></Child>\r\n"
        "\t<Empty/>\r\n"
        "</Root>");
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->m_name, u"right");
    // Just the child c1: the Child inside Deep was skipped along with its parent.
    ASSERT_EQ(root->m_children.size(), 1u);
    EXPECT_EQ(root->m_children[0]->m_label, u"c1");
    EXPECT_EQ(root->m_children[0]->m_name, u"n1");
}

TEST_F(ConfigBaseTest, TypeIdOfTheTopElement) {
    // The requested list shows which number was read from Type, even where the factory gives no
    // object. A missing or non-numeric value and one that overflows read as 0, "6x" reads as 6,
    // and -1 wraps to 0xFFFFFFFF. The load itself succeeds in each case, with or without a root.
    const struct {
        const char* file;
        std::vector<std::uint32_t> requested;
        bool hasRoot;
    } cases[] = {
        {"<Root Type=\"6\"/>", {6}, true},
        {"<Other Type=\"6\"></Other>", {6}, true},  // the name is not checked
        {"<Root><Name>x</Name><Child/></Root>", {0}, false},
        {"<Root Type=\"99\"><Name>x</Name><Child Type=\"2\"><Child/></Child></Root>", {99}, false},
        {"<Root Type=\"abc\"/>", {0}, false},
        {"<Root Type=\"6x\"/>", {6}, true},
        {"<Root Type=\"-1\"/>", {0xFFFFFFFFu}, false},
        {"<Root Type=\"99999999999999999999\"/>", {0}, false},
        // A later top element replaces the root; an unknown one leaves none.
        {"<Root Type=\"6\"/><Root Type=\"6\"><Name>second</Name></Root>", {6, 6}, true},
        {"<Root Type=\"6\"/><Root Type=\"5\"><Name>x</Name></Root>", {6, 5}, false},
        {"<Root Type=\"5\"><Name>x</Name></Root><Root Type=\"6\"/>", {5, 6}, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        m_factory.requested.clear();
        Node* root = loadRoot(c.file);
        EXPECT_EQ(m_factory.requested, c.requested);
        EXPECT_EQ(root != nullptr, c.hasRoot);
        // Does the work of TearDown for each case, so that a leak is reported under the case that
        // caused it.
        if (root != nullptr) root->Release();
        m_root = nullptr;
        m_base = ConfigBasePtr();
        EXPECT_EQ(m_factory.alive, 0);
    }
}

// The root is complete before the surplus tag is met, so the load returns false while getRoot
// still gives the tree.
TEST_F(ConfigBaseTest, AnExtraEndTagFailsTheLoadButKeepsWhatWasRead) {
    Node* root = loadRoot("<Root Type=\"6\"><Name>kept</Name></Root></Root>", false);
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->m_name, u"kept");
}

TEST_F(ConfigBaseTest, AMissingFileKeepsItsNameForTheNextSave) {
    const std::u16string file = m_dir.wpath("new.xml");
    m_base = createConfigBase();
    EXPECT_FALSE(m_base->load(file.c_str(), &m_factory));
    EXPECT_EQ(m_base->getFileName(), file);
    EXPECT_EQ(m_base->getRoot(), nullptr);

    // The factory's reference belongs to the test. setRoot takes another for the base, so the
    // release below leaves the node alive for save.
    Node* root = m_factory.createNode(6);
    root->m_name = u"fresh";
    m_base->setRoot(root);
    root->Release();
    ASSERT_TRUE(m_base->save());
    EXPECT_EQ(readFile(m_dir.path("new.xml")), "<Root Type=\"6\">\r\n\t<Name>fresh</Name>\r\n</Root>");

    ASSERT_TRUE(m_base->saveAs(m_dir.wpath("other.xml").c_str()));
    EXPECT_EQ(readFile(m_dir.path("other.xml")), readFile(m_dir.path("new.xml")));
}

TEST_F(ConfigBaseTest, AFileThatCannotBeReadFailsToLoadAndKeepsTheRoot) {
    m_base = createConfigBase();
    ConfigObject* root = m_base->createRoot(m_dir.wpath("x.xml").c_str(), &m_factory, 6);
    root->Release();
    // A folder exists but gives no bytes: no configuration, and not an empty one either.
    std::filesystem::create_directory(m_dir.path("folder.xml"));
    EXPECT_FALSE(m_base->load(m_dir.wpath("folder.xml").c_str(), &m_factory));
    // Kept in m_root so that TearDown releases the reference getRoot gave.
    m_root = dynamic_cast<Node*>(m_base->getRoot());
    EXPECT_EQ(m_root, root);
}

TEST_F(ConfigBaseTest, ReferenceCounts) {
    m_base = createConfigBase();
    // A matched pair by hand; without the release the base would outlive its smart pointer.
    EXPECT_EQ(m_base->addRef(), 2u);
    EXPECT_EQ(m_base->release(), 1u);

    Node* root = dynamic_cast<Node*>(m_base->createRoot(m_dir.wpath("x.xml").c_str(), &m_factory, 6));
    ASSERT_NE(root, nullptr);
    // The count goes to 3 here and back to 2. Setting the same root leaves it at 2, so the
    // caller's release returns 1, the base's own reference.
    EXPECT_EQ(root->AddRef(), 3);  // the base's, the caller's and this one
    root->Release();
    m_base->setRoot(root);  // the same root again must survive
    EXPECT_EQ(root->Release(), 1);
    ConfigObject* again = m_base->getRoot();
    EXPECT_EQ(again, root);
    again->Release();
    m_base->setRoot(nullptr);
    EXPECT_EQ(m_factory.alive, 0);
    EXPECT_EQ(m_base->createRoot(m_dir.wpath("x.xml").c_str(), &m_factory, 77), nullptr);
}

TEST_F(ConfigBaseTest, SaveWithoutRootOrNameWritesNothing) {
    writeFile(m_dir.path("old.xml"), "old");
    m_base = createConfigBase();
    // This load fails and leaves no root, so saveAs has nothing to write and must not touch the
    // existing file.
    EXPECT_FALSE(m_base->load(m_dir.wpath("none.xml").c_str(), &m_factory));
    EXPECT_FALSE(m_base->saveAs(m_dir.wpath("old.xml").c_str()));
    EXPECT_EQ(readFile(m_dir.path("old.xml")), "old");

    Node* root = m_factory.createNode(6);
    m_base->setRoot(root);
    root->Release();
    // Now there is a root, and the empty name alone makes the save fail.
    EXPECT_FALSE(m_base->saveAs(u""));
}

// Limits the size of files this process may write, as a full disk would.
class FileSizeLimit {
public:
    // A write beyond the limit raises SIGXFSZ, which ends the process by default. With the signal
    // ignored the write fails with an error instead. Only the soft limit is lowered, so the
    // destructor can raise it again without privileges.
    explicit FileSizeLimit(rlim_t bytes) {
        getrlimit(RLIMIT_FSIZE, &m_old);
        m_oldHandler = signal(SIGXFSZ, SIG_IGN);
        rlimit limit = m_old;
        limit.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    // The limit is lifted before the handler returns, so no write can meet the limit with the
    // default action in force.
    ~FileSizeLimit() {
        setrlimit(RLIMIT_FSIZE, &m_old);
        signal(SIGXFSZ, m_oldHandler);
    }

private:
    rlimit m_old{};
    sighandler_t m_oldHandler;
};

TEST_F(ConfigBaseTest, AFailedSaveLeavesTheOldFileAsItWas) {
    const std::string path = m_dir.path("settings.xml");
    writeFile(path, "old settings");
    m_base = createConfigBase();
    Node* root = dynamic_cast<Node*>(m_base->createRoot(Orvik::fromUtf8(path).c_str(), &m_factory, 6));
    root->m_name = std::u16string(100000, u'x');
    root->Release();
    {
        // The limit holds for the whole process, so the block is kept to the one save that must
        // fail.
        FileSizeLimit limit(4096);
        EXPECT_FALSE(m_base->save());
    }
    EXPECT_EQ(readFile(path), "old settings");
    // The failed save must also have removed anything it had begun to write.
    EXPECT_EQ(folderNames(m_dir.root()), std::vector<std::string>{"settings.xml"});

    // A folder that cannot be made: a file stands in its place.
    writeFile(m_dir.path("blocker"), "");
    EXPECT_FALSE(m_base->saveAs(m_dir.wpath("blocker/settings.xml").c_str()));

    EXPECT_TRUE(m_base->saveAs(Orvik::fromUtf8(path).c_str()));
    // The 40 bytes are the markup around the name: 15 for the Root tag, 2 for CR LF, 1 tab, 6 and
    // 7 for the Name tags, 2 for CR LF and 7 for the closing tag.
    EXPECT_EQ(readFile(path).size(), 100000u + 40u);
}

}  // namespace
