#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

#include "Firmware/Qor_FirmwareRegistry.h"
#include "OrbDevices/OrbUsb/Bus/Qor_OrbUsbDeviceFactory.h"
#include "OrbDevices/OrbUsb/Varn/Qor_Varn1AUsb.h"
#include "OrbDevices/OrbUsb/Varn/Qor_Varn2AUsb.h"
#include "support/Cryptography/EccLinkDeviceKeys.h"
#include "support/Cryptography/TestSecretsFile.h"
#include "support/Qor_ToolRunner.h"
#include "support/Usb/ScriptedUsbLog.h"
#include "support/Usb/ScriptedUsbTransfert.h"
#include "support/Usb/TestUsbModel.h"

namespace {

using Bytes = std::vector<uint8_t>;
using Reply = ScriptedUsbTransfert::Reply;

// The device side of every test's link: the secrets cache keeps the first value it read,
// so all tests share one key pair.
EccLinkDeviceKeys& deviceKeys() {
    static EccLinkDeviceKeys keys;
    return keys;
}

template <typename Model>
Bytes varnRecord(uint32_t serial) {
    typename Model::Configuration record = Model::defaultConfiguration();
    record.header.serialNumber = serial;
    record.header.productCode = 0x80000000u | Model::DeviceType;
    std::memcpy(record.header.name, "Varn", 5);
    record.dhcp = 0;
    const auto* bytes = reinterpret_cast<const uint8_t*>(&record);
    return Bytes(bytes, bytes + sizeof record);
}

// A scripted Varn on USB: its record in 64-byte blocks of area 2, the library version
// accepted and the link's key agreement played by deviceKeys() (refused when told).
template <typename Model>
struct VarnUsb {
    explicit VarnUsb(uint16_t firmware = 0x0200, uint16_t pid = 0x0631) {
        for (const char* model : {"varn1a", "varn2a"}) {
            secrets.set(std::string(model) + ".ecc_qf", deviceKeys().fixedPublicCompressed());
            secrets.set(std::string(model) + ".link_iv", Qor_ToolRunner::randomBytes(16, 11));
        }
        secrets.write();
        transfer = TestUsbModel::scripted(Model::SerialMin + 4, "3-1", "", firmware, pid);
        const Bytes record = varnRecord<Model>(Model::SerialMin + 4);
        for (uint16_t block = 0; block * 64u < record.size(); ++block) {
            const size_t from = block * 64u;
            const size_t to = std::min(record.size(), from + 64);
            transfer->scriptAt(0x02, block, 0,
                               {Reply{Bytes(record.begin() + from, record.begin() + to)}});
        }
        transfer->script(0x26, {Reply{{0}}});
        transfer->setResponder([this](const ScriptedUsbTransfert::Control& c, Reply& reply) {
            if (c.request != 0x21) return false;
            const bool in = (c.requestType & 0x80) != 0;
            if (refuseKey && c.index == 0) {
                reply.error = Qor_Error_Qor_InternalUsbError;
                return true;
            }
            if (c.index == 1 && in) reply.data = {static_cast<uint8_t>(cryptoState)};
            if (c.index == 1 && !in) cryptoState = 4;
            if (c.index == 0 && in) reply.data = deviceKeys().offerFreshKey();
            if (c.index == 0 && !in) {
                deviceKeys().receiveHostKey(c.data.data());
                cryptoState = 3;
            }
            return true;
        });
    }
    TestSecretsFile secrets;
    std::shared_ptr<ScriptedUsbTransfert> transfer;
    int cryptoState = 1;
    bool refuseKey = false;
};

}  // namespace

TEST(VarnUsb, OpenReadsAreaTwoThenKeysTheLink) {
    VarnUsb<Qor_Varn1A> varn;
    auto* device = new Qor_Varn1AUsb(varn.transfer, nullptr);
    EXPECT_TRUE(device->isInterfaceSupported(Qor_InterfaceType_Usb));
    EXPECT_TRUE(device->isInterfaceSupported(Qor_InterfaceType_FirmwareManagement));
    EXPECT_FALSE(device->isInterfaceSupported(Qor_InterfaceType_Ethernet));
    ASSERT_TRUE(device->open(true)) << Qor_Object::getLastErrorDescription();
    // 321 bytes: five whole blocks and one byte.
    const auto reads = requestsOf(*varn.transfer, 0x02);
    ASSERT_EQ(reads.size(), 6u);
    EXPECT_EQ(reads[5].length, 1u);
    EXPECT_EQ(device->getSerialNumber(), 470005u);
    EXPECT_EQ(device->getMode(), Qor_OrbDevice::Mode_DmxInOut);
    EXPECT_EQ(varn.cryptoState, 3);
    for (Qor_InterfaceType type :
         {Qor_InterfaceType_Ethernet, Qor_InterfaceType_DmxIo, Qor_InterfaceType_IoPort,
          Qor_InterfaceType_Rtc, Qor_InterfaceType_Internet, Qor_InterfaceType_MultiDrive,
          Qor_InterfaceType_Nsa, Qor_InterfaceType_Dali})
        EXPECT_TRUE(device->isInterfaceSupported(type)) << type;
    EXPECT_FALSE(device->isInterfaceSupported(Qor_InterfaceType_RemoteControl));
    EXPECT_EQ(nullptr, device->getInterface(static_cast<Qor_InterfaceType>(6)));
    EXPECT_EQ(Qor_Error_Qor_NotSupported, Qor_Object::getLastError());
    // Two DALI lines while open; none past them.
    ASSERT_NE(device->getDalioutUniverse(1), nullptr);
    EXPECT_EQ(device->getDalioutUniverse(2), nullptr);
    EXPECT_EQ(Qor_Error_OutOfBoundsParameter, Qor_Object::getLastError());
    ASSERT_NE(device->getSettingItemByUID(27), nullptr) << "DNS is offered over USB";
    device->close(Qor_DeviceState_ErrorDisconnected, Qor_Error_Qor_DeviceDisconnected);
    EXPECT_EQ(device->getDalioutUniverse(0), nullptr);
    Qor_Device::DeleteDeviceAndNull(device);
}

TEST(VarnUsb, RefusedKeyUndoesTheOpen) {
    VarnUsb<Qor_Varn2A> varn(0x0200, 0x0671);
    varn.refuseKey = true;
    auto* device = new Qor_Varn2AUsb(varn.transfer, nullptr);
    EXPECT_FALSE(device->open(true));
    EXPECT_FALSE(device->isOpen());
    EXPECT_FALSE(device->isInterfaceSupported(Qor_InterfaceType_DmxIo));
    // The 2A has no DALI: type 20 goes down the chain and is refused.
    EXPECT_EQ(nullptr, device->getInterface(Qor_InterfaceType_Dali));
    EXPECT_EQ(Qor_Error_Qor_NotSupported, Qor_Object::getLastError());
    Qor_Device::DeleteDeviceAndNull(device);
}

TEST(VarnUsb, CurrentIpConfigurationKeepsTheRecordsFlags) {
    VarnUsb<Qor_Varn1A> varn;
    auto* device = new Qor_Varn1AUsb(varn.transfer, nullptr);
    ASSERT_TRUE(device->open(true)) << Qor_Object::getLastErrorDescription();
    Bytes reply(22, 0);
    const uint8_t address[] = {192, 168, 1, 20}, dnsServer[] = {9, 9, 9, 9};
    std::memcpy(reply.data(), address, 4);
    std::memcpy(reply.data() + 18, dnsServer, 4);
    varn.transfer->script(0x53, {Reply{reply}});
    varn.transfer->script(0x29, {Reply{{1, 2, 3, 4, 5, 6}}});
    bool enabled = false, dhcp = true;
    Qor_HostAddress ip, mask, gateway;
    std::vector<uint8_t> mac;
    std::list<Qor_HostAddress> dns{Qor_HostAddress(1, 1, 1, 1)};
    ASSERT_TRUE(device->getCurrentIpConf(0, enabled, dhcp, ip, mask, gateway, mac, dns));
    const auto asks = requestsOf(*varn.transfer, 0x53);
    ASSERT_EQ(asks.size(), 1u);
    EXPECT_EQ(asks[0].requestType, 0xC0);
    EXPECT_EQ(asks[0].length, 22u);
    EXPECT_EQ(ip, Qor_HostAddress(192, 168, 1, 20));
    EXPECT_TRUE(enabled);
    EXPECT_FALSE(dhcp) << "the record's flag, whatever the device runs";
    EXPECT_EQ(dns.size(), 2u);
    EXPECT_EQ(dns.back(), Qor_HostAddress(9, 9, 9, 9));
    EXPECT_EQ(mac, (Bytes{1, 2, 3, 4, 5, 6}));
    EXPECT_FALSE(device->getCurrentIpConf(1, enabled, dhcp, ip, mask, gateway, mac, dns));
    EXPECT_EQ(Qor_Object::getLastError(), Qor_Error_OutOfBoundsParameter);
    EXPECT_TRUE(device->isDhcpReleaseSupported());
    EXPECT_TRUE(device->isDnsSupported());
    Qor_Device::DeleteDeviceAndNull(device);
}

// Below the old-keys firmware (1.14) the OLD KEYS image goes first: without it (no image
// provided, error 19) the bootloader is never written; from 1.14 on it goes straight in.
TEST(VarnUsb, BootloaderGateByFirmware) {
    Qor_ToolRunner::TempDir folder;
    Qor_FirmwareRegistry::setFirmwareDirectory(folder.path());
    Qor_ToolRunner::writeFile(
        folder.file(Qor_FirmwareRegistry::fileName("Qor_Varn1A_BL_Firmware", 0, false)),
        Qor_FirmwareRegistry::buildImageFile(Qor_ToolRunner::randomBytes(33, 2),
                                             Qor_ToolRunner::randomBytes(0x7000, 1)));
    for (uint16_t firmware : {0x0114, 0x0113}) {
        SCOPED_TRACE(firmware);
        VarnUsb<Qor_Varn1A> varn;
        auto* device = new Qor_Varn1AUsb(varn.transfer, nullptr);
        ASSERT_TRUE(device->open(true)) << Qor_Object::getLastErrorDescription();
        ScriptedUsbIdentity identity = varn.transfer->identity();
        identity.bcd = firmware;
        auto older = varn.transfer->reappear(identity);
        ASSERT_TRUE(older->open());
        device->pSetUsbTransfer(older);
        ASSERT_EQ(device->getDeviceFirmwareVersion(), firmware);
        EXPECT_EQ(device->updateBootloader(), firmware >= 0x0114)
            << Qor_Object::getLastErrorDescription();
        EXPECT_EQ(requestsOf(*older, 0x62).size(), firmware >= 0x0114 ? 1u : 0u);
        Qor_Device::DeleteDeviceAndNull(device);
    }
    Qor_FirmwareRegistry::setFirmwareDirectory(std::string());
}

TEST(VarnUsb, PortsPollingButtonsAndTheRotarySwitch) {
    // 1A below 1.00 polls its two state bytes (vendor 0x08); from 1.00 the device pushes.
    VarnUsb<Qor_Varn1A> old(0x00FF);
    auto* one = new Qor_Varn1AUsb(old.transfer, nullptr);
    EXPECT_TRUE(one->usePortPolling());
    EXPECT_EQ(one->getOutputCount(), 0u);
    EXPECT_FALSE(one->isModuleVersionSupported(4));
    old.transfer->script(0x08, {Reply{{0xFE, 0xFE}}});
    unsigned port = 0;
    ASSERT_TRUE(one->readPort(port));
    EXPECT_EQ(port, 1u);
    bool pressed = false;
    ASSERT_TRUE(one->readButtonState(0, pressed));
    EXPECT_TRUE(pressed);
    EXPECT_EQ(requestsOf(*old.transfer, 0x08).size(), 1u) << "within 10 ms: no second read";
    EXPECT_EQ(one->getButtonName(4), "BEAT");
    EXPECT_EQ(one->getButtonName(5), "");
    EXPECT_EQ(Qor_Object::getLastError(), Qor_Error_OutOfBoundsParameter);
    EXPECT_EQ(one->getPid() - 1, one->getBootLoaderPid());
    EXPECT_TRUE(one->isScreenTestSupported());
    EXPECT_FALSE(one->isCloudPinCodeSupported());
    EXPECT_EQ(one->getDriveName(1), Qor_WString(L"SD card"));
    EXPECT_EQ(one->getDriveName(2), Qor_WString());
    EXPECT_EQ(one->getFirmware(Qor_FirmwareChannel_OldKeys), nullptr);
    EXPECT_EQ(Qor_Object::getLastError(), Qor_Error_InvalidArgument);
    EXPECT_EQ(one->getUserFirmwareChannelName(Qor_FirmwareChannel_OldKeys), "OLD KEYS");
    EXPECT_EQ(one->getLibraryBootloaderDate(), 1613638750);
    Qor_Device::DeleteDeviceAndNull(one);

    VarnUsb<Qor_Varn1A> current(0x0100);
    auto* pushed = new Qor_Varn1AUsb(current.transfer, nullptr);
    EXPECT_FALSE(pushed->usePortPolling());
    EXPECT_EQ(pushed->getOutputCount(), 2u);
    ASSERT_TRUE(pushed->updateAllIoPort({0xFF, 0xFD}));
    ASSERT_TRUE(pushed->readButtonState(1, pressed));
    EXPECT_TRUE(pressed);
    EXPECT_TRUE(requestsOf(*current.transfer, 0x08).empty());
    Qor_Device::DeleteDeviceAndNull(pushed);

    VarnUsb<Qor_Varn2A> varn2(0x0012, 0x0671);
    auto* two = new Qor_Varn2AUsb(varn2.transfer, nullptr);
    EXPECT_FALSE(two->usePortPolling());
    EXPECT_TRUE(two->isCloudPinCodeSupported());
    EXPECT_EQ(two->getSliderCount(), 1u);
    ASSERT_TRUE(two->updateAllIoPort({0xFF, 0xFF, 0x07}));
    bool flag = true;
    unsigned value = 0;
    ASSERT_TRUE(two->readSliderState(0, flag, value));
    EXPECT_EQ(value, 7u);
    EXPECT_FALSE(two->readSliderState(1, flag, value));
    EXPECT_EQ(Qor_Object::getLastError(), Qor_Error_OutOfBoundsParameter);
    EXPECT_EQ(two->getDriveName(1), Qor_WString());
    EXPECT_EQ(two->getButtonName(3), "Bootloader");
    Qor_Device::DeleteDeviceAndNull(two);
}

TEST(VarnUsb, FactoryBuildsTheModelByProductId) {
    struct Case {
        uint16_t pid;
        Qor_DeviceTypeId type;
    };
    for (const Case& c :
         {Case{0x0631, Qor_DeviceType_Varn1A}, Case{0x0671, Qor_DeviceType_Varn2A}}) {
        VarnUsb<Qor_Varn1A> varn(0x0200, c.pid);
        Qor_Device* device = Qor_OrbUsbDeviceFactory::create(varn.transfer, nullptr);
        ASSERT_NE(device, nullptr) << c.pid;
        EXPECT_EQ(device->getDeviceTypeId(), c.type);
        Qor_Device::DeleteDeviceAndNull(device);
    }
    VarnUsb<Qor_Varn2A> varn(0x0200, 0x0671);
    auto* device = new Qor_Varn2AUsb(varn.transfer, nullptr);
    std::unique_ptr<Qor_DmxUniverse> last(device->buildDmxUniverse(2));
    ASSERT_NE(last, nullptr);
    EXPECT_EQ(last->getIoMode(), Qor_DmxUniverse::IoMode_Output);
    EXPECT_EQ(last->getHwDmxBufferSize(), 512u);
    EXPECT_NE(last->getTuning(), nullptr);
    last.reset();
    EXPECT_EQ(device->buildDmxUniverse(3), nullptr);
    EXPECT_EQ(Qor_Object::getLastError(), Qor_Error_UsageError);
    Qor_Device::DeleteDeviceAndNull(device);
}
