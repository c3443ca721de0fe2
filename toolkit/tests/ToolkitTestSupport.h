#pragma once

#include <gtest/gtest.h>

#include "TestHarness.h"
#include "toolkit/AppearanceManager.h"
#include "toolkit/AssertionReporter.h"

#include <ostream>

#include "platform/core/Rect.h"

namespace plat {
inline void PrintTo(const Rect& r, std::ostream* os) {
    *os << "(" << r.left << ", " << r.top << ", " << r.right << ", " << r.bottom << ")";
}
}  // namespace plat

namespace vuna::test {

// Every test starts from a new appearance manager (the old one is shut down with its fonts,
// brushes and image lists) and a zero report count.
class AppearanceTest : public ::testing::Test {
protected:
    void SetUp() override {
        AppearanceManager::Shutdown();
        AssertionReporter::ResetCount();
    }
    void TearDown() override { AppearanceManager::Shutdown(); }
    static AppearanceManager& Manager() { return AppearanceManager::GetInstance(); }
};

// The same on a shown host window of the harness, for tests that need real windows.
class AppearanceWindowTest : public plat::test::ActiveWindowTest {
protected:
    void SetUp() override {
        AppearanceManager::Shutdown();
        AssertionReporter::ResetCount();
        ActiveWindowTest::SetUp();
    }
    void TearDown() override {
        ActiveWindowTest::TearDown();
        AppearanceManager::Shutdown();
    }
    static AppearanceManager& Manager() { return AppearanceManager::GetInstance(); }
};

}  // namespace vuna::test
