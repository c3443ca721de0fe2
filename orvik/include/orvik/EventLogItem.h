#pragma once

#include <cstdint>
#include <string>

#include "orvik/OrvikApi.h"

// The class of an event. Classes 0 to 3 are counted by the event list; other values are kept but
// not counted.
enum EventClass : std::int32_t {
    eEventClass0 = 0,
    eEventClass1 = 1,
    eEventClass2 = 2,
    eEventClass3 = 3,
};

// One entry of the event list: a formatted text, an error number and a class.
class ORVIK_API EventLogItem {
public:
    EventLogItem() = default;
    EventLogItem(EventClass eventClass, int errorNumber, const std::u16string& text)
        : m_text(text), m_errorNumber(errorNumber), m_eventClass(eventClass) {}

    const char16_t* getText() const { return m_text.c_str(); }
    int getErrorNumber() const { return m_errorNumber; }
    EventClass getEventClass() const { return m_eventClass; }

private:
    std::u16string m_text;
    std::int32_t m_errorNumber = 0;
    EventClass m_eventClass = eEventClass0;
};
