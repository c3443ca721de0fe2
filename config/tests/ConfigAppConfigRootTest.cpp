#include "ConfigTestSupport.h"
#include "config/AppConfigRoot.h"
#include "config/ConfigWrappers.h"

namespace {

// AddRef and Release answer the count after them.
int32_t References(ConfigObject* object) {
    object->AddRef();
    return object->Release();
}

TEST(AppConfigRoot, HoldsOneReferenceOfTheLoadedRoot) {
    EXPECT_EQ(config::GetAppConfigRoot().get(), nullptr);
    AppConfig* root = dynamic_cast<AppConfig*>(GetConfigFactory()->CreateConfigObject(AppConfig::kTypeId));
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(References(root), 1);

    config::SetAppConfigRoot(root);
    config::SetAppConfigRoot(root);  // setting it again keeps one reference, not two or none
    EXPECT_EQ(References(root), 2);
    {
        const CIAppConfig held = config::GetAppConfigRoot();
        EXPECT_EQ(held.get(), root);
        EXPECT_EQ(References(root), 3);
    }
    // The loader's own reference may go; the holder keeps the root alive.
    root->Release();
    const CIAppConfig held = config::GetAppConfigRoot();
    ASSERT_EQ(held.get(), root);
    EXPECT_TRUE(held.getRecentSettings().get());

    // A new root replaces the old one, whose reference goes.
    AppConfig* next = dynamic_cast<AppConfig*>(GetConfigFactory()->CreateConfigObject(AppConfig::kTypeId));
    config::SetAppConfigRoot(next);
    EXPECT_EQ(References(root), 1) << "only the wrapper above still holds the old root";
    next->Release();
    config::SetAppConfigRoot(nullptr);
    EXPECT_EQ(config::GetAppConfigRoot().get(), nullptr);
}

}  // namespace
