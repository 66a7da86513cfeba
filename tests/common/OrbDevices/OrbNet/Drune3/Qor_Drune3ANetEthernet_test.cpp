#include <gtest/gtest.h>

#include <list>

#include "OrbDevices/OrbNet/Bus/Qor_OrbNetBus.h"
#include "OrbDevices/OrbNet/Drune3/Qor_Drune3ANet.h"

namespace {

// A Drune3A of the given firmware (decimal, as discovery gives it) that is never connected: nothing
// here reaches the network.
class Drune3ANetEthernet : public ::testing::Test {
protected:
    Qor_Drune3ANet* make(uint32_t firmware) {
        Qor_OrbNetConstant::DeviceInfo4 record{};
        record.serialNumber = 650103;
        record.firmwareVersion = firmware;
        made = Qor_Drune3ANet::createDiscovered(
            Qor_OrbNetConstant::NetDevice_Drune3A, Qor_HostAddress(10, 0, 0, 9),
            Qor_HostAddress(255, 255, 255, 0), Qor_OrbNetBus::getInstance(), record);
        return dynamic_cast<Qor_Drune3ANet*>(made);
    }
    void TearDown() override {
        Qor_Device::DeleteDeviceAndNull(made);
        Qor_OrbNetBus::destroyInstance();
    }
    Qor_OrbNetDevice* made = nullptr;
};

TEST_F(Drune3ANetEthernet, IpConfigurationGatesByFirmware) {
    struct Case {
        uint32_t firmware;
        bool dns;
        bool modify;
        bool ipConf;
    };
    for (const Case& c : {Case{200, false, false, false}, Case{210, true, false, true},
                          Case{211, true, true, true}, Case{300, true, true, true}}) {
        SCOPED_TRACE(c.firmware);
        Qor_Drune3ANet* device = make(c.firmware);
        ASSERT_NE(nullptr, device);
        EXPECT_TRUE(device->isDhcpReleaseSupported());
        EXPECT_EQ(c.dns, device->isDnsSupported());
        EXPECT_EQ(c.modify, device->canModifyIpConf(0));
        EXPECT_FALSE(device->canModifyIpConf(1));
        bool enabled = true, dhcp = true, gateway = true;
        uint32_t servers = 9;
        Qor_Object::setErrorD(Qor_Error_NoError, std::string());
        const bool used = device->getIpConfUsedField(0, enabled, dhcp, gateway, servers);
        if (!c.ipConf) {
            // Older firmware reports no fields at all, and that is no failure.
            EXPECT_TRUE(used);
            EXPECT_FALSE(enabled || dhcp || gateway);
            EXPECT_EQ(0u, servers);
        }
        Qor_HostAddress address, mask, route;
        std::vector<uint8_t> mac;
        std::list<Qor_HostAddress> dns;
        Qor_Object::setErrorD(Qor_Error_NoError, std::string());
        const bool read = device->getIpConf(0, enabled, dhcp, address, mask, route, mac, dns);
        if (!c.ipConf) {
            EXPECT_FALSE(read);
            EXPECT_EQ(Qor_Error_Qor_NotSupported, Qor_Object::getLastError());
        }
        // Older firmware neither tests names nor reports its running configuration; later
        // firmware has one adapter. Nothing here reaches the network.
        Qor_Object::setErrorD(Qor_Error_NoError, std::string());
        EXPECT_FALSE(device->getCurrentIpConf(c.ipConf ? 1 : 0, enabled, dhcp, address, mask, route,
                                              mac, dns));
        EXPECT_EQ(c.ipConf ? Qor_Error_OutOfBoundsParameter : Qor_Error_Qor_NotSupported,
                  Qor_Object::getLastError());
        if (!c.dns) {
            EXPECT_FALSE(device->dnsDummyQuery());
            EXPECT_EQ(Qor_Error_Qor_NotSupported, Qor_Object::getLastError());
        }
        EXPECT_FALSE(device->getMac(1, mac));
        EXPECT_EQ(Qor_Error_OutOfBoundsParameter, Qor_Object::getLastError());
        // The 38-byte opcode 120 is expected only while a request waits for it.
        EXPECT_EQ(Qor_OrbNetDevice::getPacketSizeStatic(120, true),
                  device->getPacketSize(120, true));
        EXPECT_EQ(c.firmware >= 300, device->isCloudAssociationSupported());
        EXPECT_FALSE(device->isInterfaceSupported(Qor_InterfaceType_Internet)) << "not open";
        std::vector<uint8_t> raw{1, 2};
        EXPECT_FALSE(device->getRawConfiguration(raw));
        EXPECT_EQ(Qor_Error_Qor_NotSupported, Qor_Object::getLastError());
        Qor_Device::DeleteDeviceAndNull(made);
    }
}

// From 2.00 a full reload goes over TCP: without a socket it fails (12) and sends nothing.
TEST_F(Drune3ANetEthernet, FullReloadNeedsTheTcpChannel) {
    Qor_Drune3ANet* device = make(200);
    ASSERT_NE(nullptr, device);
    EXPECT_TRUE(device->isConfigUpToDate(true)) << "the discovery record loaded it";
    device->setConfigDirty();
    Qor_Object::setErrorD(Qor_Error_NoError, std::string());
    EXPECT_FALSE(device->isConfigUpToDate(true));
    EXPECT_EQ(Qor_Error_Qor_DeviceNotOpened, Qor_Object::getLastError());
}

}  // namespace
