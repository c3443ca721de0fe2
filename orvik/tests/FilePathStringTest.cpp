#include "orvik/FilePathString.h"

#include <cstdlib>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "TempTree.h"
#include "orvik/TextConvert.h"

namespace {

std::string u8(std::u16string_view s) { return Orvik::toUtf8(s); }
std::u16string w(std::string_view s) { return Orvik::fromUtf8(s); }

std::vector<std::string> u8(const std::vector<std::u16string>& v) {
    std::vector<std::string> out;
    for (const auto& s : v) out.push_back(u8(s));
    return out;
}

TEST(FilePathString, AssignmentCleansUp) {
    const struct {
        const char* given;
        const char* held;
    } cases[] = {
        {"/Logs/app/", "/Logs/app"},
        {"/Logs///app", "/Logs/app"},
        {"//server/share/", "/server/share"},
        {"/Logs//", "/Logs"},
        {"/", "/"},
        {"//", "/"},
        {"http://host/a/b/", "http://host/a/b"},
        {"file:///var//log/", "file:///var//log"},
        {"a\\b\\", "a\\b\\"},  // a backslash is part of the name
        {"logs/", "logs"},
        {"", ""},
    };
    for (const auto& c : cases) {
        FilePathString byCtor(w(c.given));
        FilePathString byAssign;
        byAssign = w(c.given);
        EXPECT_EQ(u8(byCtor), c.held) << c.given;
        EXPECT_EQ(u8(byAssign), c.held) << c.given;
    }
    FilePathString p(u"/x");
    p = static_cast<const char16_t*>(nullptr);
    EXPECT_TRUE(p.isEmpty());
}

TEST(FilePathString, ChangeDirTable) {
    const ScopedEnv temp("VUNA_T_TEMP", "/Tmp");
    const ScopedEnv nope("VUNA_T_NOPE", nullptr);
    const ScopedEnv a("VUNA_T_A", "alpha");
    const ScopedEnv b("VUNA_T_B", "beta");
    const struct {
        const char* path;
        const char* arg;
        const char* after;
        bool result;
    } cases[] = {
        {"/Logs", "app", "/Logs/app", true},
        {"/Logs", "../Other/x.log", "/Other/x.log", true},
        {"/Logs/app", "..", "/Logs", true},
        {"/Logs", "..", "/", true},
        {"/", "..", "/", false},
        {"/Logs", "../../x", "/", false},
        {"/srv/share/a", "../../../..", "/", false},
        {"/a/logs", "../b/x", "/a/b/x", true},
        {"", "app", "./app", true},
        {"", "/app", "/app", true},
        {"", "../app", "../app", true},
        {"/Logs", "/Data/", "/Data", true},
        {"/Logs", "//Data//x", "/Data/x", true},
        {"/Logs", "/Data/old/../x", "/Data/x", true},
        {"/Logs", "\"/My Logs\"", "/My Logs", true},
        {"/Logs", "\"sub dir\"", "/Logs/sub dir", true},
        {"/Logs", "%VUNA_T_TEMP%/x", "/Tmp/x", true},
        {"/Logs", "%VUNA_T_NOPE%/x", "/Logs/%VUNA_T_NOPE%/x", true},
        {"/Logs", "%VUNA_T_A%/%VUNA_T_NOPE%/%VUNA_T_B%", "/Logs/alpha/%VUNA_T_NOPE%/%VUNA_T_B%", true},
        {"/Logs", "50%/%VUNA_T_A%", "/Logs/50%/%VUNA_T_A%", true},  // "%/%" names "/", which is unset
        {"/Logs", ".", "/Logs", true},
        {"/Logs", "./x", "/Logs/x", true},
        {"/Logs", "a/../b", "/Logs/b", true},
        {"/Logs", "b/..", "/Logs/b/..", true},
        {"/Logs", "b/", "/Logs/b/", true},
        {"/Logs", "", "/Logs", true},
        {"/", "", "/", true},
        {"/", "x", "/x", true},
        {"/Logs", "..name", "/Logs/..name", true},
        {"/Logs", "a\\b", "/Logs/a\\b", true},
        {"..", "..", "../..", true},
        {"../..", "..", "../../..", true},
        {".", "..", "..", true},
        {"/a/b", "c../d/../e", "/a/b/c../e", true},  // "c.." is a name, not a parent step
        {"http://host/a", "b", "http://host/a/b", true},
    };
    for (const auto& c : cases) {
        FilePathString p(w(c.path));
        const bool r = p.changeDir(w(c.arg));
        EXPECT_EQ(u8(p), c.after) << c.path << " + " << c.arg;
        EXPECT_EQ(r, c.result) << c.path << " + " << c.arg;
    }
}

TEST(FilePathString, SelfReferringVariablesEnd) {
    const ScopedEnv self("VUNA_T_SELF", "x%VUNA_T_SELF%");
    const ScopedEnv ping("VUNA_T_PING", "%VUNA_T_PONG%");
    const ScopedEnv pong("VUNA_T_PONG", "%VUNA_T_PING%");
    FilePathString p(u"/Logs");
    EXPECT_TRUE(p.changeDir(u"%VUNA_T_SELF%/y"));
    EXPECT_EQ(u8(p).rfind("/Logs/x", 0), 0u) << u8(p);
    EXPECT_NE(u8(p).find("%VUNA_T_SELF%/y"), std::string::npos) << u8(p);

    FilePathString q(u"/Logs");
    EXPECT_TRUE(q.changeDir(u"%VUNA_T_PING%"));
    EXPECT_EQ(u8(q).rfind("/Logs/%VUNA_T_P", 0), 0u) << u8(q);

    FilePathString r(u"/a/%VUNA_T_SELF%");
    r.replaceEnvironmentStrings();
    EXPECT_EQ(u8(r), "/a/x%VUNA_T_SELF%");
}

TEST(FilePathString, GoBack) {
    const struct {
        const char* path;
        const char* after;
        bool result;
    } cases[] = {
        {"/a/b", "/a", true}, {"/x", "/", true},     {"/", "/", false},           {"a", "", true},
        {"a/b", "a", true},   {"..", "../..", true}, {"../..", "../../..", true}, {".", "..", true},
        {"", "", true},
    };
    for (const auto& c : cases) {
        FilePathString p(w(c.path));
        EXPECT_EQ(p.goBack(), c.result) << c.path;
        EXPECT_EQ(u8(p), c.after) << c.path;
    }
}

TEST(FilePathString, ExpandingConstructorResolvesParentSteps) {
    const ScopedEnv root("VUNA_T_ROOT", "/root");
    const struct {
        const char* given;
        const char* held;
    } cases[] = {
        {"/a/b/../../c", "/c"},        {"a/../b", "a/../b"},
        {"/a/b../c/../d", "/a/b../d"}, {"%VUNA_T_ROOT%/x/../y/", "/root/y"},
        {"/a/b/..", "/a/b/.."},
    };
    for (const auto& c : cases) EXPECT_EQ(u8(FilePathString(w(c.given), true)), c.held) << c.given;
    EXPECT_EQ(u8(FilePathString(u"%VUNA_T_ROOT%/x", false)), "%VUNA_T_ROOT%/x");
}

TEST(FilePathString, MakeRelative) {
    const struct {
        const char* path;
        const char* base;
        const char* result;
    } cases[] = {
        {"/Logs/app/x.log", "/Logs", "./app/x.log"},
        {"/Logs/app/x.log", "/Logs/other", "../app/x.log"},
        {"/Logs/app/x.log", "/LOGS", "../Logs/app/x.log"},  // names are case-sensitive
        {"/Logs/app/x.log", "x/y", "/Logs/app/x.log"},      // nothing shared
        {"/Logs", "/Logs", "."},
        {"/Logs", "/Logs/app", "../../Logs"},
        {"/srv/share/a", "/srv/share", "./a"},
        {"/Logs", "/Data", "../Logs"},
        {"/Logs", "/", "./Logs"},
        {"/abc", "/a", "../abc"},  // a base that is only the start of an element
        {"/a/b", "/a/", "./b"},    // a base with a trailing separator
        {"a/b", "a/c", "../b"},
        {"/Logs", "", "/Logs"},
    };
    for (const auto& c : cases) {
        FilePathString p(w(c.path));
        p.makeRelative(w(c.base));
        EXPECT_EQ(u8(p), c.result) << c.path << " against " << c.base;
    }
}

TEST(FilePathString, StaticTextTests) {
    using V = std::vector<std::string>;
    EXPECT_EQ(u8(FilePathString::getNames(u"/Logs/app")), (V{"Logs", "app"}));
    EXPECT_EQ(u8(FilePathString::getNames(u"/srv/share/dir")), (V{"srv", "share", "dir"}));
    EXPECT_EQ(u8(FilePathString::getNames(u"a/b")), (V{"a", "b"}));
    EXPECT_EQ(u8(FilePathString::getNames(u"/Logs/")), (V{"Logs", ""}));
    EXPECT_EQ(u8(FilePathString::getNames(u"")), (V{""}));
    EXPECT_EQ(u8(FilePathString::getNames(u"/")), (V{""}));

    EXPECT_EQ(u8(FilePathString::rootName(u"/srv/share/x")), "srv");
    EXPECT_EQ(u8(FilePathString::rootName(u"/srv")), "srv");
    EXPECT_EQ(u8(FilePathString::rootName(u"x")), "x");
    EXPECT_EQ(u8(FilePathString::rootName(u"")), "");

    EXPECT_EQ(u8(FilePathString::combine(u"/Logs", u"app", u"", u"", u"")), "/Logs/app");
    EXPECT_EQ(u8(FilePathString::combine(u"logs", u"a.txt")), "./logs/a.txt");
    EXPECT_EQ(u8(FilePathString::combine(u"/Logs", u"", u"a", u"", u"b.log")), "/Logs/a/b.log");

    for (const char* t : {"/x", "/", "//srv"}) EXPECT_TRUE(FilePathString::isAbsolute(w(t))) << t;
    for (const char* t : {"x", "", "C:/x", "\\x"}) EXPECT_FALSE(FilePathString::isAbsolute(w(t))) << t;
    for (const char* t : {"/", "/srv", "abc"}) EXPECT_TRUE(FilePathString(w(t)).isRoot()) << t;
    for (const char* t : {"/srv/share", "a/b", ""}) EXPECT_FALSE(FilePathString(w(t)).isRoot()) << t;
    for (const char* t : {"", "/", "."}) EXPECT_TRUE(FilePathString(w(t)).isRootPath()) << t;
    for (const char* t : {"/x", "/srv/share", "ab", "x"})
        EXPECT_FALSE(FilePathString(w(t)).isRootPath()) << t;

    EXPECT_EQ(FilePathString::getDriveIndex(u"/x"), 0);
    EXPECT_EQ(FilePathString::getDriveIndex(u"c:"), -1);
    EXPECT_EQ(FilePathString::getDriveIndex(u""), -1);
    EXPECT_TRUE(FilePathString::isNetworkPath(u"//srv/share"));
    EXPECT_FALSE(FilePathString(u"//srv/share").isNetworkPath());
    EXPECT_TRUE(FilePathString::isUrlPath(u"sftp://h/x"));
    EXPECT_FALSE(FilePathString::isUrlPath(u"/a:/b"));
    EXPECT_TRUE(FilePathString::isPathDivider(u'/'));
    EXPECT_FALSE(FilePathString::isPathDivider(u'\\'));
}

TEST(FilePathString, IdentityAndOperators) {
    EXPECT_TRUE(FilePathString(u"/Logs/") == FilePathString(u"/Logs"));
    EXPECT_TRUE(FilePathString(u"/Logs") != FilePathString(u"/LOGS"));

    const FilePathString base(u"/Logs");
    EXPECT_EQ(u8(base + u"app"), "/Logs/app");
    EXPECT_EQ(u8(base.getRelative(u"../x")), "/x");
    EXPECT_EQ(u8(base), "/Logs");  // the const operations leave the original alone
    FilePathString p(base);
    p << FilePathString(u"a") << u"b";
    p += std::u16string(u"c.log");
    EXPECT_EQ(u8(p), "/Logs/a/b/c.log");
    EXPECT_EQ(p.size(), 15u);
    EXPECT_EQ(std::u16string(p.c_str()), u"/Logs/a/b/c.log");

    FilePathString self(u"a/b");
    self.changeDir(self);
    EXPECT_EQ(u8(self), "a/b/a/b");

    EXPECT_EQ(u8(FilePathString(u"/Logs", u"app", nullptr, u"x.log")), "/Logs/app/x.log");
    EXPECT_EQ(u8(FilePathString(u"/Logs/", nullptr, u"ignored")), "/Logs");
    EXPECT_EQ(u8(FilePathString(nullptr, u"app")), "");
}

}  // namespace
