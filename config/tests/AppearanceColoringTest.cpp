/*
 * Checks that wrappers from getColoring share one child object and that a wrapper gives back its
 * reference when it goes out of scope.
 */
#include "ConfigTestSupport.h"
#include "config/ConfigWrappers.h"

namespace {

int refs(ConfigObject* o) { return dynamic_cast<config::ConfigObjectImpl*>(o)->refCount(); }

TEST(AppearanceColoring, TheWrapperOwnsTheReferenceTheChildCameWith) {
    CIAppearance look(GetConfigFactory()->CreateConfigObject(Appearance::kTypeId), false);
    const CIVunaColoring held = look.getColoring();
    ASSERT_NE(held.get(), nullptr);
    // Taken while held lives, so the inner wrapper alone accounts for a difference.
    const int start = refs(held.get());
    {
        const CIVunaColoring again = look.getColoring();
        EXPECT_EQ(again.get(), held.get()) << "one colouring child per appearance";
        EXPECT_EQ(refs(held.get()), start + 1);
    }
    EXPECT_EQ(refs(held.get()), start) << "the wrapper released what it was given";
}

}  // namespace
