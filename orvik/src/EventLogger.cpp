#include "orvik/EventLogger.h"

#include <new>

EventLogger& EventLogger::instance() {
    // Never destroyed, like the library's other process-wide stores: globals may still add events
    // while they are torn down.
    alignas(EventLogger) static unsigned char storage[sizeof(EventLogger)];
    static EventLogger* logger = new (storage) EventLogger;
    return *logger;
}

namespace {
[[maybe_unused]] const bool g_loggerBuilt = (EventLogger::getNoOfItems(), true);
}

void EventLogger::addEventArgs(EventClass eventClass, int errorNumber, const char16_t* format,
                               Orvik::FormatArgs args) {
    std::u16string text;
    if (format) Orvik::formatTo(text, format, args);
    EventLogger& self = instance();
    if (self.m_items.size() == self.m_items.capacity())
        self.m_items.reserve(self.m_items.empty() ? 32 : self.m_items.capacity() * 2);
    self.m_items.emplace_back(eventClass, errorNumber, text);
    if (eventClass >= 0 && eventClass < 4) ++self.m_counts[eventClass];
}

void EventLogger::clear() {
    EventLogger& self = instance();
    self.m_items.clear();
    for (std::uint64_t& c : self.m_counts) c = 0;
}

const EventLogItem& EventLogger::getItem(std::size_t index) {
    static const EventLogItem empty;
    const EventLogger& self = instance();
    return index < self.m_items.size() ? self.m_items[index] : empty;
}

std::size_t EventLogger::getNoOfItems() { return instance().m_items.size(); }

std::size_t EventLogger::getNoOfItems(EventClass eventClass) {
    if (eventClass < 0 || eventClass >= 4) return 0;
    return static_cast<std::size_t>(instance().m_counts[eventClass]);
}
