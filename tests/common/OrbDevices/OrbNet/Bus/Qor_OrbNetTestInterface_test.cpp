#include "OrbDevices/OrbNet/Qor_OrbNetGenericDevice.h"
#include "OrbNetBusFixture.h"
#include "Qor_Qorstack.h"

// The production-test interface has none of its tests yet: no device offers it, not even to
// the maker's test software (software code 1).
TEST_F(OrbNetBusFixture, TestInterfaceIsNotOfferedToTheTestSoftware) {
    Qor_Qorstack* library = Qor_Qorstack::pInstance();
    ASSERT_NE(library, nullptr);
    // No profile: the library takes no bus of its own beside the fixture's.
    library->setSoftware(static_cast<Qor_SoftwareCode>(1), "Production", nullptr);
    ASSERT_EQ(library->getSoftware(), static_cast<Qor_SoftwareCode>(1));
    auto* device = new Qor_OrbNetGenericDevice(Qor_OrbNetConstant::NetDevice_Parvo11A,
                                               Qor_HostAddress(10, 77, 0, 5),
                                               Qor_HostAddress(255, 255, 255, 0), 2431, bus());
    EXPECT_FALSE(device->isInterfaceSupported(Qor_InterfaceType_OrbNetTest));
    EXPECT_EQ(nullptr, device->getInterface(Qor_InterfaceType_OrbNetTest));
    // Nor firmware management: no model of the bus updates its firmware yet.
    EXPECT_FALSE(device->isInterfaceSupported(Qor_InterfaceType_FirmwareManagement));
    EXPECT_EQ(nullptr, device->getInterface(Qor_InterfaceType_FirmwareManagement));
    Qor_Device::DeleteDeviceAndNull(device);
}
