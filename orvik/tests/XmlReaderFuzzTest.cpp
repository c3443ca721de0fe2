// Seeded random mutations of configuration files through the XML reader and the configuration
// file object: nothing may crash, hang, leak or depend on the size of the read window.
#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "XmlTestSupport.h"
#include "orvik/ConfigBase.h"
#include "orvik/ConfigBasePtr.h"

namespace {

using xmltest::Node;
using xmltest::NodeFactory;
using xmltest::parseEvents;

// Four shards of 25,000 inputs make 100,000 in all; each shard is a test of its own and can be run
// separately.
constexpr int kShards = 4;
constexpr int kInputsPerShard = 25000;
// Small enough for speed, yet many times the small read window, so tokens often straddle a
// window's edge.
constexpr std::size_t kMaxInput = 1024;

// Builds the seed documents. The first comes from the library's own writer; the others add a
// declaration, a byte order mark, comments, unknown elements, a type the factory refuses, a second
// root and bare nesting.
std::vector<std::string> corpus() {
    std::vector<std::string> docs;
    NodeFactory factory;
    Node* root = factory.createNode(6);
    root->m_label = u"a \"quoted\" & <odd> 'label'";
    root->m_name = u"text\r\nwith \u00e9 and \U0001F600";
    root->addChild()->m_name = u"child";
    root->addChild()->addChild()->m_label = u"deep";
    docs.push_back(xmltest::render([&](XMLStream& s) {
        s << xst(u"Root");
        root->Write(s);
        s << xet();
    }));
    // Drops the only outside reference, which frees the whole tree; the seeds hold just its text.
    root->Release();
    docs.push_back("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n" + docs.front());
    docs.push_back(
        "\xEF\xBB\xBF<?xml version=\"1.0\"?><Root Type=\"6\"><!-- note --><Name>x&amp;y</Name></Root>");
    docs.push_back(
        "<Root Type=\"6\"><Unknown a=\"1\"><Name>n</Name><Child Type=\"2\"/></Unknown>"
        "<?pi data?><Child Label=\"l\"><Name>c</Name></Child></Root>");
    docs.push_back("<Root Type=\"99\"><Name>skipped</Name></Root><Root Type=\"6\"/>");
    docs.push_back("<Root><Child><Child><Child/></Child></Child></Root>");
    return docs;
}

// Whole and broken pieces of markup, among them an entity without its semicolon and the first two
// bytes of a four-byte UTF-8 character.
const char* const kTokens[] = {
    "<",
    ">",
    "/",
    "</",
    "/>",
    "<!--",
    "-->",
    "<?",
    "?>",
    "<?xml",
    "<!",
    "\"",
    "=",
    " ",
    "  ",
    "&",
    "&amp;",
    "&lt",
    "&quot;",
    "&apos;",
    "\r\n",
    "\n",
    "\xEF\xBB\xBF",
    "\xF0\x9F",
    "Type=\"",
    "Type=\"6\"",
    "Type=\"2\"",
    "<Root Type=\"6\">",
    "</Root>",
    "<Child>",
    "</Child>",
    "<Name>",
    "</Name>",
    "Label=\"",
};

std::string mutate(const std::vector<std::string>& docs, std::mt19937& rng) {
    // Needs n above zero, hence the + 1 wherever a position is picked, which also makes the end of
    // the text a valid choice.
    const auto pick = [&](std::size_t n) { return static_cast<std::size_t>(rng() % n); };
    std::string data = docs[pick(docs.size())];
    const std::size_t steps = 1 + pick(8);
    for (std::size_t step = 0; step < steps; ++step) {
        const std::size_t at = pick(data.size() + 1);
        switch (pick(6)) {
            case 0:
                if (!data.empty()) data[pick(data.size())] = static_cast<char>(rng());
                break;
            case 1:
                data.insert(at, kTokens[pick(std::size(kTokens))]);
                break;
            case 2:
                // Removes 0 to 15 bytes; erase() stops at the end of the string.
                data.erase(at, pick(16));
                break;
            case 3:
                // substr() makes a copy, so inserting a string's own piece into it is well
                // defined.
                data.insert(at, data.substr(pick(data.size() + 1), pick(64)));
                break;
            case 4:
                // May leave the text empty, which is why the byte change above tests for that.
                data.resize(at);
                break;
            default: {
                const std::string& other = docs[pick(docs.size())];
                data.insert(at, other.substr(pick(other.size() + 1), pick(128)));
                break;
            }
        }
        // Applied after each step, so repeated insertions cannot build up.
        if (data.size() > kMaxInput) data.resize(kMaxInput);
    }
    return data;
}

class XmlReaderFuzz : public ::testing::TestWithParam<int> {};

TEST_P(XmlReaderFuzz, MalformedInputsAreReadSafely) {
    // The inputs live in memory; the reader opens them by name through /proc.
    const int fd = ::memfd_create("xml-fuzz", MFD_CLOEXEC);
    ASSERT_GE(fd, 0);
    const std::u16string path = Orvik::fromUtf8("/proc/self/fd/" + std::to_string(fd));
    const std::vector<std::string> docs = corpus();
    // The shard number is part of the seed: each shard walks its own sequence and repeats it on
    // every run.
    std::mt19937 rng(static_cast<std::uint32_t>(20261231 + GetParam()));

    int differences = 0;
    for (int i = 0; i < kInputsPerShard; ++i) {
        const std::string data = mutate(docs, rng);
        // Without this a shorter input would keep the tail of a longer one before it.
        ASSERT_EQ(::ftruncate(fd, 0), 0);
        ASSERT_EQ(::pwrite(fd, data.data(), data.size(), 0), static_cast<ssize_t>(data.size()));

        // Between 16 and 79 bytes, against 32768 for the other parse, which takes any input whole.
        const std::size_t smallWindow = 16 + static_cast<std::size_t>(rng() % 64);
        const auto full = parseEvents(path, 32768);
        const auto small = parseEvents(path, smallWindow);
        // The counter rises only when the results differ; the first three differences are printed
        // and the rest just counted.
        if ((full.ok != small.ok || full.events != small.events) && ++differences <= 3) {
            ADD_FAILURE() << "window " << smallWindow
                          << " reads differently: " << ::testing::PrintToString(data);
        }

        // Outlives the configuration object below, because each node counts itself out in its
        // factory when destroyed.
        NodeFactory factory;
        {
            ConfigBasePtr base = createConfigBase();
            base->load(path.c_str(), &factory);
            ConfigObject* root = base->getRoot();
            if (root != nullptr) {
                // Sets the root that is already set, then gives back the reference from getRoot().
                // A miscount in the swap would show as a node left alive.
                base->setRoot(root);
                root->Release();
            }
        }
        if (factory.alive != 0) {
            ADD_FAILURE() << "objects left alive: " << ::testing::PrintToString(data);
            break;
        }
    }
    EXPECT_EQ(differences, 0);
    ::close(fd);
}

INSTANTIATE_TEST_SUITE_P(Shards, XmlReaderFuzz, ::testing::Range(0, kShards));

}  // namespace
