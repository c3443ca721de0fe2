#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "orvik/EventLogItem.h"
#include "orvik/Format.h"
#include "orvik/OrvikApi.h"

// The process-wide list of events, for code that collects problems to report them later. The
// static operations work on one hidden instance. No locking: one thread at a time.
class ORVIK_API EventLogger {
public:
    // Formats the text (printf rules as in Orvik::format, whole at any length), appends an item and
    // counts it when its class is 0 to 3. A null format gives an empty text.
    template <class... A>
    static void addEvent(EventClass eventClass, int errorNumber, const char16_t* format, const A&... args) {
        const std::array<Orvik::FormatArg, sizeof...(A)> list{Orvik::FormatArg(args)...};
        addEventArgs(eventClass, errorNumber, format, Orvik::FormatArgs(list));
    }
    static void addEventArgs(EventClass eventClass, int errorNumber, const char16_t* format,
                             Orvik::FormatArgs args);

    static void clear();
    // Item number index, 0 being the first added. An index at or past the end gives an empty item.
    static const EventLogItem& getItem(std::size_t index);
    static std::size_t getNoOfItems();
    // The count of a class 0 to 3; 0 for any other value.
    static std::size_t getNoOfItems(EventClass eventClass);

private:
    static EventLogger& instance();

    std::uint64_t m_counts[4] = {};
    std::vector<EventLogItem> m_items;
};
