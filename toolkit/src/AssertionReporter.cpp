/*
 * Logs each failed assertion through the debug messenger and adds it to one shared counter, so
 * Count gives the reports made since the last ResetCount.
 */
#include "toolkit/AssertionReporter.h"

#include "orvik/DebugMessenger.h"

namespace vuna {

namespace {

// Touched on the user-interface thread only.
uint64_t g_reports = 0;

}  // namespace

void AssertionReporter::Report(const char16_t* source, const char16_t* condition) {
    ++g_reports;
    Orvik::DebugMessenger::getInstance().writeObjectMessage(source, u"Assertion failed: %s", condition);
}

uint64_t AssertionReporter::Count() { return g_reports; }

void AssertionReporter::ResetCount() { g_reports = 0; }

}  // namespace vuna
