#include "orvik/EventLogger.h"

#include <string>

#include <gtest/gtest.h>

namespace {

class EventLoggerTest : public testing::Test {
protected:
    void SetUp() override { EventLogger::clear(); }
    void TearDown() override { EventLogger::clear(); }
};

TEST_F(EventLoggerTest, CountsClassesZeroToThreeOnly) {
    EventLogger::addEvent(eEventClass1, 2, u"file %s not found", u"a.log");
    EventLogger::addEvent(eEventClass1, 5, u"access denied (%d)", 5);
    EventLogger::addEvent(static_cast<EventClass>(7), 0, u"odd class");
    EventLogger::addEvent(eEventClass1, 0, u"%S", "narrow");
    EXPECT_EQ(EventLogger::getNoOfItems(), 4u);
    EXPECT_EQ(EventLogger::getNoOfItems(eEventClass1), 3u);
    EXPECT_EQ(EventLogger::getNoOfItems(static_cast<EventClass>(7)), 0u);
    EXPECT_EQ(EventLogger::getNoOfItems(eEventClass0), 0u);
    EXPECT_EQ(EventLogger::getNoOfItems(static_cast<EventClass>(-1)), 0u);

    const EventLogItem& first = EventLogger::getItem(0);
    EXPECT_EQ(std::u16string(first.getText()), u"file a.log not found");
    EXPECT_EQ(first.getErrorNumber(), 2);
    EXPECT_EQ(first.getEventClass(), eEventClass1);
    EXPECT_EQ(EventLogger::getItem(2).getEventClass(), 7);
    EXPECT_EQ(std::u16string(EventLogger::getItem(3).getText()), u"narrow");

    EventLogger::clear();
    EXPECT_EQ(EventLogger::getNoOfItems(), 0u);
    for (int c = 0; c < 4; ++c) EXPECT_EQ(EventLogger::getNoOfItems(static_cast<EventClass>(c)), 0u);
}

TEST_F(EventLoggerTest, LongTextsAreStoredWhole) {
    const std::u16string big(20000, u'q');
    EventLogger::addEvent(eEventClass2, 0, u"<%s>", big);
    EventLogger::addEvent(eEventClass3, 0, big.c_str());
    EXPECT_EQ(std::u16string(EventLogger::getItem(0).getText()), u"<" + big + u">");
    EXPECT_EQ(std::u16string(EventLogger::getItem(1).getText()), big);
}

TEST_F(EventLoggerTest, IndexPastTheEndGivesAnEmptyItem) {
    for (std::size_t index : {std::size_t{0}, std::size_t{1}, SIZE_MAX}) {
        const EventLogItem& none = EventLogger::getItem(index);
        EXPECT_EQ(std::u16string(none.getText()), u"");
        EXPECT_EQ(none.getErrorNumber(), 0);
    }
    EventLogger::addEvent(eEventClass0, 1, nullptr);
    EXPECT_EQ(std::u16string(EventLogger::getItem(0).getText()), u"");
    EXPECT_EQ(EventLogger::getItem(1).getErrorNumber(), 0);
}

}  // namespace
