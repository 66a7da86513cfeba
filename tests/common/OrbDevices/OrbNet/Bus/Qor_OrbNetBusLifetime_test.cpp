#include "OrbNetBusFixture.h"
#include "Qor_Qorstack.h"

// The bus singleton destroyed while the library holds it leaves the library too, so the
// library's own teardown never touches a freed bus.
TEST_F(OrbNetBusFixture, DestroyingTheBusTheLibraryHoldsDisablesItThere) {
    Qor_Qorstack* library = Qor_Qorstack::pInstance();
    ASSERT_NE(library, nullptr);
    ASSERT_TRUE(library->enableBus(Qor_BusType_OrbNet));
    ASSERT_TRUE(library->isBusEnabled(Qor_BusType_OrbNet));
    Qor_OrbNetBus::destroyInstance();
    EXPECT_FALSE(library->isBusEnabled(Qor_BusType_OrbNet));
    EXPECT_EQ(library->getDeviceCount(), 0u);
    // The library is destroyed with no bus of its own left (ASan sees any freed bus used).
    Qor_Qorstack::destroyInstance();
    EXPECT_EQ(Qor_Qorstack::pInstance(), nullptr);
}
