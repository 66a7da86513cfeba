#include <cstring>
#include <string>
#include <vector>

#include "Dmx/Qor_DmxSecuredBuffer.h"
#include "ObjectModel/Qor_SettingItem.h"
#include "Parvo10ANetFixture.h"

using Bytes = Qor_ToolRunner::Bytes;

class Parvo10ANetFaults : public Parvo10ANetFixture {
protected:
    Qor_Parvo10ANet* found() {
        bus()->setEnumerationDelay(400);
        EXPECT_TRUE(bus()->enumerate(true, false));
        return listedParvo();
    }
};

// Firmware older than the library's fails the open with 36 but leaves the device in mode 2
// with its alive running, reachable for an update.
TEST_F(Parvo10ANetFaults, TooOldFirmwareKeepsTheDeviceUpdatable) {
    startParvo({{"firmware", "25"}});
    Qor_Parvo10ANet* device = found();
    ASSERT_NE(device, nullptr) << errorLines();
    EXPECT_FALSE(device->open(true));
    EXPECT_EQ(Qor_Error_Qor_FirmwareTooOld, Qor_Object::getLastError());
    EXPECT_EQ("ok 2", emulator->command("mode"));
    EXPECT_TRUE(device->isInterfaceSupported(Qor_InterfaceType_FirmwareManagement));
    EXPECT_TRUE(device->isSendAliveEnabled());
    // Going back to the old-keys firmware from a newer one is refused before anything.
    EXPECT_EQ(0x25u, device->getLibraryFirmwareVersion(Qor_FirmwareChannel(3)));
    EXPECT_EQ(0u, device->getLibraryFirmwareVersion(Qor_FirmwareChannel(4)));
    EXPECT_EQ(Qor_Error_InvalidArgument, Qor_Object::getLastError());
}

// A device key other than the model's fails the open; no DMX leaves.
TEST_F(Parvo10ANetFaults, WrongDeviceKeyFailsTheOpen) {
    startParvo();
    Qor_Parvo10ANet* device = found();
    ASSERT_NE(device, nullptr) << errorLines();
    Bytes wrong = Qor_ToolRunner::fromHex(
        emulator->readyLine().substr(emulator->readyLine().find("public-key=") + 11, 66));
    ASSERT_EQ(33u, wrong.size());
    wrong[20] ^= 0x01;
    secrets.set("parvo10a.ecc_qf", wrong);
    secrets.write();
    EXPECT_FALSE(device->open(true));
    EXPECT_FALSE(device->isOpen());
    EXPECT_TRUE(emulator->records("dmx").empty());
}

// Datagrams from another address, or too short for a header, are never the device's.
TEST_F(Parvo10ANetFaults, DatagramsOnlyFromTheDevice) {
    startParvo();
    Qor_Parvo10ANet* device = found();
    ASSERT_NE(device, nullptr) << errorLines();
    ASSERT_TRUE(device->open(true)) << Qor_Object::getLastErrorDescription() << errorLines();
    Qor_DmxUniverse* universe = device->getDmxUniverse(0);
    ASSERT_NE(universe, nullptr);
    ASSERT_TRUE(universe->setIoMode(Qor_DmxUniverse::IoMode_Input))
        << Qor_Object::getLastErrorDescription();
    Bytes input(528, 0);
    std::memcpy(input.data(), "PARVO10A", 8);
    input[8] = 21;
    input[14] = 1;
    input[16] = 0x5A;
    const Qor_HostAddress own = Qor_HostAddress::getHostByName(DeviceAddress);
    device->dispatchUdpDatagram(input, Qor_HostAddress(10, 77, 0, 6));
    device->dispatchUdpDatagram(Bytes(input.begin(), input.begin() + 9), own);
    Qor_DmxSecuredBuffer in(512);
    EXPECT_FALSE(universe->receiveDmx(in));
    device->dispatchUdpDatagram(input, own);
    ASSERT_TRUE(universe->receiveDmx(in)) << Qor_Object::getLastErrorDescription();
    EXPECT_EQ(0x5A, in.getValue(0));
    device->close(Qor_DeviceState_Closed, Qor_Error_NoError);
}

// Settings over the record: what marks it dirty, what a refused store leaves, the adapter
// type by serial and the peripheral answers.
TEST_F(Parvo10ANetFaults, SettingsStoreAndModelAnswers) {
    startParvo();
    Qor_Parvo10ANet* device = found();
    ASSERT_NE(device, nullptr) << errorLines();
    ASSERT_TRUE(device->open(true)) << Qor_Object::getLastErrorDescription() << errorLines();
    ASSERT_TRUE(device->storeSettings(true));
    ASSERT_TRUE(device->isConfigUpToDate(false));
    const size_t writesBefore = emulator->records("config-write").size();

    // The Wi-Fi adapter switch alone is stored.
    ASSERT_TRUE(device->setSettingValue(Qor_OrbEthernetInterface::SUID_EthernetEnabled,
                                        Qor_Variant(false)));
    EXPECT_FALSE(static_cast<const Qor_OrbDevice*>(device)->isConfigUpToDate(false));
    ASSERT_TRUE(device->storeSettings(true)) << Qor_Object::getLastErrorDescription();
    EXPECT_GT(emulator->records("config-write").size(), writesBefore);
    EXPECT_EQ("ok 00", emulator->command("config-memory 92 1"));

    // A record the device refuses keeps the login credential and stays dirty.
    ASSERT_TRUE(device->setSettingValue(19, Qor_Variant(std::string("newpass"))));
    ASSERT_TRUE(emulator->commandOk("fault status op=10 param=12"));
    EXPECT_FALSE(device->storeSettings(true));
    EXPECT_FALSE(static_cast<const Qor_OrbDevice*>(device)->isConfigUpToDate(false));
    EXPECT_EQ(std::string(), device->getCredential());
    ASSERT_TRUE(emulator->commandOk("clear"));
    ASSERT_TRUE(device->storeSettings(true)) << Qor_Object::getLastErrorDescription();
    EXPECT_EQ("newpass", device->getCredential());

    // The NTP host keeps 32 bytes, without a terminator.
    const std::string longName(40, 'n');
    ASSERT_TRUE(device->setSettingValue(7, Qor_Variant(longName)));
    EXPECT_EQ(0, std::memcmp(device->getConfiguration().ntpServer, longName.data(), 32));
    Qor_Variant value;
    device->getSettingValue(7, value);
    EXPECT_EQ(longName.substr(0, 32), value.toString());
    Qor_OrbDevice::DMXConf timing{1, 2, 3, 4};
    ASSERT_TRUE(device->setDmxSettings(2, timing));
    EXPECT_EQ(0, std::memcmp(reinterpret_cast<const uint8_t*>(&device->getConfiguration()) + 52,
                             &timing, 8));

    struct Serial {
        uint32_t serial, type;
    };
    for (const Serial& s : {Serial{175001, 1}, Serial{177012, 2}, Serial{177013, 1},
                            Serial{179500, 2}, Serial{200000, 1}, Serial{200001, 0}}) {
        SCOPED_TRACE(s.serial);
        EXPECT_EQ(s.type, Qor_Parvo10A::getWifiAdapterTypeFromSn(s.serial));
    }
    EXPECT_EQ(0u, device->getPeripheralFirmwareCount());
    EXPECT_EQ("ESP82xx", device->getPeripheralName(0));
    EXPECT_EQ("", device->getPeripheralName(1));
    EXPECT_EQ(Qor_Error_OutOfBoundsParameter, Qor_Object::getLastError());
    EXPECT_EQ(0u, device->getMaxHueValue());
    EXPECT_NE(std::string::npos,
              Qor_Object::getLastErrorDescription().find("Please call isHueSupported"));
    EXPECT_TRUE(Qor_Parvo10ANet::performStaticTest());
    device->close(Qor_DeviceState_Closed, Qor_Error_NoError);
}

// Interfaces by firmware: internet from 0x100, Wi-Fi and AT from 0x10; a hand-added device
// is the same model, reached at its reference.
TEST_F(Parvo10ANetFaults, InterfacesByFirmwareAndManualDevice) {
    startParvo({{"udp-port", "2430"}});
    struct Case {
        const char* firmware;
        bool internet, wifi;
    };
    for (const Case& c : {Case{"26", false, true}, Case{"100", true, true}}) {
        SCOPED_TRACE(c.firmware);
        ASSERT_TRUE(emulator->commandOk(std::string("set firmware ") + c.firmware));
        Qor_Parvo10ANet* device = found();
        ASSERT_NE(device, nullptr) << errorLines();
        ASSERT_TRUE(device->open(true)) << Qor_Object::getLastErrorDescription();
        EXPECT_EQ(c.internet, device->isInterfaceSupported(Qor_InterfaceType_Internet));
        EXPECT_EQ(c.wifi, device->isInterfaceSupported(Qor_InterfaceType_Wifi));
        EXPECT_EQ(c.wifi, device->isInterfaceSupported(Qor_InterfaceType_At));
        EXPECT_EQ(c.internet, device->isCloudAssociationSupported());
        EXPECT_TRUE(device->isInterfaceSupported(Qor_InterfaceType_RemoteControl));
        EXPECT_NE(nullptr, device->getInterface(Qor_InterfaceType_DmxComputedStandAlone));
        device->close(Qor_DeviceState_Closed, Qor_Error_NoError);
        EXPECT_FALSE(device->isInterfaceSupported(Qor_InterfaceType_Nsa));
    }
    const Qor_HostAddress address = Qor_HostAddress::getHostByName(DeviceAddress);
    Qor_OrbNetBusConfiguration::ManualDeviceReference reference(address, 2430, "software", "");
    auto* manual = dynamic_cast<Qor_Parvo10ANet*>(bus()->addManualDevice(reference));
    ASSERT_NE(manual, nullptr) << errorLines();
    EXPECT_EQ(Qor_DeviceType_Parvo10A, manual->getDeviceTypeId());
    ASSERT_TRUE(manual->open(true)) << Qor_Object::getLastErrorDescription();
    EXPECT_EQ(2430, manual->getUdpPort());
    manual->close(Qor_DeviceState_Closed, Qor_Error_NoError);
    bus()->removeManualDevice(0u);
}
