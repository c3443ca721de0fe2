#include "orvik/ProcessServices.h"

#include <unistd.h>

#include <climits>
#include <cstdlib>
#include <string>

#include <gtest/gtest.h>

#include "orvik/TextConvert.h"

namespace {

TEST(ProcessServices, GetEnvVarGivesWholeValuesThatFitTheBuffer) {
    struct Case {
        const char* name;
        std::string value;
        std::u16string want;
    };
    const Case cases[] = {
        {"VUNA_TEST_PLAIN", "/home/user", u"/home/user"},
        {"VUNA_TEST_EMPTY", "", u""},
        {"VUNA_TEST_1023", std::string(1023, 'v'), std::u16string(1023, u'v')},
        {"VUNA_TEST_1024", std::string(1024, 'v'), u""},
        {"VUNA_TEST_LONG", std::string(5000, 'v'), u""},
        {"VUNA_TEST_UTF8",
         "Gr\xC3\xBC\xC3\x9F"
         "e \xF0\x9F\x98\x80",
         u"Gr\u00fc\u00dfe \U0001F600"},
        // 1022 bytes plus one character of two UTF-16 units: 1024 units do not fit.
        {"VUNA_TEST_PAIR", std::string(1022, 'v') + "\xF0\x9F\x98\x80", u""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_EQ(::setenv(c.name, c.value.c_str(), 1), 0);
        EXPECT_EQ(getEnvVar(Orvik::fromUtf8(c.name).c_str()), c.want);
    }
    ::unsetenv("VUNA_TEST_UNSET");
    EXPECT_EQ(getEnvVar(u"VUNA_TEST_UNSET"), u"");
    EXPECT_EQ(getEnvVar(u""), u"");
    EXPECT_EQ(getEnvVar(nullptr), u"");
    ASSERT_EQ(::setenv("VUNA_TEST_\xC3\xA4", "umlaut name", 1), 0);
    EXPECT_EQ(getEnvVar(u"VUNA_TEST_\u00e4"), u"umlaut name");
}

TEST(ProcessServices, ModuleFileNameIsTheProgramNotTheLibrary) {
    char buffer[PATH_MAX];
    const ssize_t n = ::readlink("/proc/self/exe", buffer, sizeof buffer);
    ASSERT_GT(n, 0);
    const std::u16string path = getModuleFileName();
    EXPECT_EQ(path, Orvik::fromUtf8(std::string(buffer, static_cast<std::size_t>(n))));
    EXPECT_EQ(path.substr(path.rfind(u'/') + 1), u"orvik_tests");
    DLL_Process_Detach();  // does nothing, and must not take anything down with it
    EXPECT_EQ(getModuleFileName(), path);
}

}  // namespace
