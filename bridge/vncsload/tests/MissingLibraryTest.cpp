// Without vncsdb.dll beside it the connector still answers: empty results and one error entry
// that names the missing file.
#include <gtest/gtest.h>

#include "ConnectorHost.h"

namespace vncsload::testing {
namespace {

TEST(MissingLibraryTest, EmptyAnswersAndOneErrorNamingTheFile) {
    TempFolder folder;
    CsConnector* connector = ConnectorHost::open(ConnectorHost::copyLibrary(folder.path(), ""));
    ASSERT_NE(connector, nullptr);
    EXPECT_TRUE(connector->compileMacros(u"/tmp", true, true, u"").empty());
    EXPECT_TRUE(connector->runFormatter(u"f", u"x", 1).empty());
    EXPECT_TRUE(connector->executeMacro(u"m", false).message.empty());
    EXPECT_TRUE(connector->getFrameworkInfo().empty());
    std::u16string extender = u"-";
    EXPECT_EQ(connector->connectView(1, u"a.log", extender), 0U);
    EXPECT_EQ(extender, u"-");
    ErrorStruct err;
    EXPECT_EQ(connector->DisplayLine(1, err, u"x", 0), nullptr);
    EXPECT_TRUE(err.success);
    const auto errors = connector->getErrors();
    ASSERT_EQ(errors.size(), 1U);
    const std::string expected = (folder.path() / "vncsdb.dll").string();
    EXPECT_EQ(utf8(errors[0].sourceFile), expected);
    EXPECT_NE(utf8(errors[0].message).find(expected), std::string::npos);
}

}  // namespace
}  // namespace vncsload::testing
