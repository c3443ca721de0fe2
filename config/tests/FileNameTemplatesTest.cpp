#include <string>

#include <gtest/gtest.h>

#include "ConfigTestSupport.h"
#include "config/ConfigWrappers.h"
#include "config/FileNameTemplates.h"

namespace vuna {
namespace {

constexpr SYSTEMTIME kMarch5{2024, 3, 2, 5, 13, 7, 9, 42};

TEST(FileNameTemplatesTest, DatesAsTable) {
    struct Case {
        const char16_t* text;
        const char16_t* expanded;
        bool dated;
    };
    const Case cases[] = {
        {u"log-${YYYY}-${MM}-${DD}.txt", u"log-2024-03-05.txt", true},
        {u"${D}.${M}.${YY}", u"5.3.24", true},
        {u"${Mmm}/${mmm}/${MMM}", u"Mar/mar/MAR", false},
        {u"${hh}${mm}${Content}", u"${hh}${mm}${Content}", false},
        {u"$MM and {DD}", u"$MM and {DD}", false},
        {u"${MM}", u"03", true},
        {u"${${YYYY}}", u"${2024}", true},
        {u"", u"", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(u8(c.text));
        EXPECT_EQ(expandOutputFileName(kMarch5, c.text), c.expanded);
        EXPECT_EQ(HasDatePlaceholder(c.text), c.dated);
    }
    // December and a year below 1000 keep their widths.
    EXPECT_EQ(expandOutputFileName(SYSTEMTIME{987, 12, 0, 31, 0, 0, 0, 0}, u"${YYYY}${YY}${Mmm}${M}"),
              u"098787Dec12");
}

TEST(FileNameTemplatesTest, IndexAndNameAsTable) {
    struct Case {
        const char16_t* pattern;
        int32_t width;
        int64_t index;
        std::u16string expanded;
    };
    const Case cases[] = {
        {u"${Index}", 0, 7, u"7"},
        {u"${Index:3}", 0, 7, u"  7"},
        {u"${Index:03}", 0, 7, u"007"},
        {u"${Index:-3}|", 0, 7, u"7  |"},
        {u"${Index:2}${Index:2}", 0, 7, u" 7${Index:2}"},
        {u"${Index:x}", 0, 7, u"7"},
        {u"${Index", 0, 7, u"${Index"},
        {u"[${Name}]", 10, 0, u"[app.log   ]"},
        {u"[${Name:r}]", 10, 0, u"[   app.log]"},
        {u"[${Name:L}]", 10, 0, u"[app.log   ]"},
        {u"[${Name:r20}]", 10, 0, u"[   app.log]"},
        {u"[${Name}]", 0, 0, u"[app.log]"},
        {u"[${Name}]", 3, 0, u"[app.log]"},
        {u"${Index:02}_${Name:r}", 8, 3, u"03_ app.log"},
        {u"plain", 8, 3, u"plain"},
        // Widths are user text: cut to 4096 characters instead of building a gigabyte string.
        {u"${Index:999999999}", 0, 1, std::u16string(size_t(kMaxPlaceholderWidth) - 1, u' ') + u"1"},
        {u"${Index:099999999999999999999}", 0, 1,
         std::u16string(size_t(kMaxPlaceholderWidth) - 1, u'0') + u"1"},
        {u"${Name}", 2000000000, 0, u"app.log" + std::u16string(size_t(kMaxPlaceholderWidth) - 7, u' ')},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(u8(c.pattern));
        EXPECT_EQ(ExpandIndexPlaceholders(c.pattern, u"/var/logs/app.log", c.width, c.index), c.expanded);
    }
}

TEST(FileNameTemplatesTest, RemoteAddressesWithoutCase) {
    for (const char16_t* text : {u"sftp://h/a", u"SCP://h/a", u"FTP://h", u"ftp://h", u"Http://h",
                                 u"https://h/x.log", u"ftps://h/a.log"})
        EXPECT_TRUE(isRemoteUrl(text)) << u8(text);
    for (const char16_t* text : {u"/var/log/x", u"file:///x", u"sftp:/h", u"http", u"", u"xhttp://h"})
        EXPECT_FALSE(isRemoteUrl(text)) << u8(text);
}

TEST(FileNameTemplatesTest, GroupDatesAndRecentPath) {
    CIFileGroup group(GetConfigFactory()->CreateConfigObject(FileGroup::kTypeId), false);
    EXPECT_FALSE(FileGroupHasDatePlaceholders(group));
    CIFileGroupEntry first(group.get()->AddNewEntry(), false);
    first.setFilePattern(u"/x/${Mmm}.log");
    EXPECT_FALSE(FileGroupHasDatePlaceholders(group));
    CIFileGroupEntry second(group.get()->AddNewEntry(), false);
    second.setFilePattern(u"/x/${DD}.log");
    EXPECT_TRUE(FileGroupHasDatePlaceholders(group));

    CIRecentFileSetting recent(GetConfigFactory()->CreateConfigObject(RecentFileSetting::kTypeId), false);
    recent.setFilePath(u"/x/${YYYY}.log");
    ResolveRecentFilePath(recent);
    EXPECT_EQ(std::u16string(recent.getCurrentPath()), u"/x/${YYYY}.log");
    recent.setUsePatterns(true);
    ResolveRecentFilePath(recent);
    EXPECT_EQ(std::u16string(recent.getCurrentPath()).find(u"${"), std::u16string::npos);
}

}  // namespace
}  // namespace vuna
