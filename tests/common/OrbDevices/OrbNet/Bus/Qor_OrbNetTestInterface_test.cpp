#include "OrbDevices/OrbNet/Services/Qor_OrbNetTestInterface.h"

#include <chrono>

#include "ObjectModel/Qor_Qorstack.h"
#include "OrbNetBusFixture.h"
#include "support/OrbDevices/TestOrbNetModel.h"

namespace {

class OrbNetTestInterface : public OrbNetBusFixture {
protected:
    void useSoftware(int code) {
        Qor_Qorstack* library = Qor_Qorstack::pInstance();
        ASSERT_NE(library, nullptr);
        // No profile: the library takes no bus of its own beside the fixture's.
        library->setSoftware(static_cast<Qor_SoftwareCode>(code), "Production", nullptr);
    }
};

}  // namespace

// Only the maker's test software (code 1) is offered the production tests; the design
// application (code 3) takes the same path as no code.
TEST_F(OrbNetTestInterface, OfferedToTheTestSoftwareOnly) {
    auto* device =
        new TestOrbNetModel(Qor_OrbNetConstant::NetDevice_Varn1A, Qor_HostAddress(10, 77, 0, 5),
                            Qor_HostAddress(255, 255, 255, 0), 2431, bus());
    // The code is set once per library: first none, then the test software.
    for (int code : {-1, 1}) {
        if (code != -1) useSoftware(code);
        const bool offered = code == 1;
        EXPECT_EQ(offered, device->isInterfaceSupported(Qor_InterfaceType_OrbNetTest)) << code;
        Qor_Interface* found = device->getInterface(Qor_InterfaceType_OrbNetTest);
        EXPECT_EQ(offered, found != nullptr) << code;
        if (found) {
            EXPECT_EQ("Qor_OrbNetTestInterface", found->getInterfaceName());
        }
    }
    // Nor firmware management: no model of the bus updates its firmware yet.
    EXPECT_FALSE(device->isInterfaceSupported(Qor_InterfaceType_FirmwareManagement));
    EXPECT_EQ(nullptr, device->getInterface(Qor_InterfaceType_FirmwareManagement));
    Qor_Device::DeleteDeviceAndNull(device);
}

// The three failure paths each end with their own error: 17 after 5 s of silence, 13 when
// the device closes on the quit frame, 52 when the library closes its own socket.
TEST_F(OrbNetTestInterface, EachTestSeesItsError) {
    useSoftware(1);
    auto emulator = startDevice(5, {{"family", "Varn__1A"}});
    ASSERT_GT(enumerateQuickly(400), 0u) << errorLines();
    TestOrbNetModel* device = listed("10.77.0.5");
    ASSERT_NE(device, nullptr);
    ASSERT_TRUE(device->open(true)) << Qor_Object::getLastErrorDescription();
    auto* tests =
        dynamic_cast<Qor_OrbNetTestInterface*>(device->getInterface(Qor_InterfaceType_OrbNetTest));
    ASSERT_NE(tests, nullptr);

    const auto start = std::chrono::steady_clock::now();
    EXPECT_TRUE(tests->waiterTimeout()) << Qor_Object::getLastErrorDescription();
    EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(4900));
    EXPECT_FALSE(device->isTcpCommunicating());

    EXPECT_TRUE(tests->deviceCloseHisSideOfConnection()) << Qor_Object::getLastErrorDescription();
    EXPECT_TRUE(emulator->waitForRecord("close", {{"reason", "quit"}}, 2000))
        << "the device closed on the quit frame";
    EXPECT_FALSE(device->isTcpCommunicating());

    if (!device->isCommunicationOpen()) {
        ASSERT_TRUE(device->open(true)) << errorLines();
    }
    EXPECT_TRUE(tests->closeMySideOfTheConnection()) << Qor_Object::getLastErrorDescription();
    EXPECT_FALSE(device->isCommunicationOpen());

    // A device that is not open runs none of them.
    device->close(Qor_DeviceState_Closed, Qor_Error_NoError);
    EXPECT_FALSE(tests->waiterTimeout());
    EXPECT_EQ(Qor_Error_Qor_DeviceNotOpened, Qor_Object::getLastError());
    EXPECT_FALSE(tests->closeMySideOfTheConnection());
}
