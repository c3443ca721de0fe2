#include <gtest/gtest.h>

#include "toolkit/AppearanceManager.h"

namespace {

// The manager's fonts, brushes and image lists go before the application object does.
class AppearanceShutdown : public ::testing::Environment {
public:
    void TearDown() override { vuna::AppearanceManager::Shutdown(); }
};

const auto* const g_shutdown = ::testing::AddGlobalTestEnvironment(new AppearanceShutdown);

}  // namespace
