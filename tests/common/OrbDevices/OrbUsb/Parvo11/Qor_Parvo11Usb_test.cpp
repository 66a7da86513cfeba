#include <gtest/gtest.h>

#include <cstring>
#include <memory>

#include "OrbDevices/OrbUsb/Bus/Qor_OrbUsbDeviceFactory.h"
#include "OrbDevices/OrbUsb/Parvo11/Qor_Parvo11AUsb.h"
#include "OrbDevices/OrbUsb/Parvo11/Qor_Parvo11BUsb.h"
#include "OrbDevices/OrbUsb/Parvo11/Qor_Parvo11DUsb.h"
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

Bytes parvoRecord(uint32_t serial, uint32_t size) {
    Qor_Parvo11::Configuration_100 record = Qor_Parvo11::DefaultConfiguration;
    record.header.serialNumber = serial;
    record.header.productCode = 0x80000000u | 61;
    std::memcpy(record.header.name, "Parvo", 6);
    const auto* bytes = reinterpret_cast<const uint8_t*>(&record);
    Bytes out(bytes, bytes + sizeof record);
    // The tail a short record does not carry.
    for (uint32_t i = Qor_Parvo11::OriginConfigurationSize; i < out.size(); ++i) out[i] = 0xEE;
    out.resize(size);
    return out;
}

// A scripted Parvo 11 on USB: its record in 64-byte blocks, the library version accepted,
// the stack always ready and the link's key agreement played by deviceKeys().
struct ParvoUsb {
    explicit ParvoUsb(uint16_t firmware = 0x0200, unsigned pid = 0x650, uint32_t serial = 1000123) {
        secrets.set("parvo11a.ecc_qf", deviceKeys().fixedPublicCompressed());
        secrets.set("parvo11a.link_iv", Qor_ToolRunner::randomBytes(16, 11));
        secrets.set("parvo11b.ecc_qf", deviceKeys().fixedPublicCompressed());
        secrets.set("parvo11b.link_iv", Qor_ToolRunner::randomBytes(16, 12));
        secrets.set("parvo11d.ecc_qf", deviceKeys().fixedPublicCompressed());
        secrets.set("parvo11d.link_iv", Qor_ToolRunner::randomBytes(16, 13));
        secrets.write();
        transfer = TestUsbModel::scripted(serial, "3-1", "", firmware, pid);
        const Bytes record = parvoRecord(serial, firmware < 0x0100 ? 274 : 284);
        for (uint16_t block = 0; block * 64u < 284; ++block) {
            const size_t from = std::min<size_t>(record.size(), block * 64u);
            const size_t to = std::min(record.size(), from + 64);
            transfer->scriptAt(0x02, block, 0,
                               {Reply{Bytes(record.begin() + from, record.begin() + to)}});
        }
        transfer->script(0x26, {Reply{{0}}});
        transfer->setResponder([this](const ScriptedUsbTransfert::Control& c, Reply& reply) {
            if (c.request != 0x21) return false;
            const bool in = (c.requestType & 0x80) != 0;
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
    template <class Leaf>
    Leaf* make() {
        return new Leaf(transfer, nullptr);
    }
    TestSecretsFile secrets;
    std::shared_ptr<ScriptedUsbTransfert> transfer;
    int cryptoState = 1;
};

TEST(Parvo11Usb, InterfacesFollowTheDeviceState) {
    ParvoUsb parvo;
    auto* device = parvo.make<Qor_Parvo11AUsb>();
    EXPECT_FALSE(device->isInterfaceSupported(Qor_InterfaceType_Ethernet));
    EXPECT_FALSE(device->isInterfaceSupported(Qor_InterfaceType_Nsa));
    ASSERT_TRUE(device->open(true)) << Qor_Object::getLastErrorDescription();
    EXPECT_EQ(device->getSerialNumber(), 1000123u);
    for (Qor_InterfaceType type :
         {Qor_InterfaceType_Ethernet, Qor_InterfaceType_DmxIo, Qor_InterfaceType_IoPort,
          Qor_InterfaceType_Rtc, Qor_InterfaceType_Internet, Qor_InterfaceType_MultiDrive,
          Qor_InterfaceType_Nsa, Qor_InterfaceType_Usb})
        EXPECT_TRUE(device->isInterfaceSupported(type)) << type;
    EXPECT_FALSE(device->isInterfaceSupported(Qor_InterfaceType_RemoteControl));
    EXPECT_EQ(device->getInterface(Qor_InterfaceType_DmxComputedStandAlone),
              device->getInterface(Qor_InterfaceType_Nsa));
    EXPECT_EQ(device->getInterface(Qor_InterfaceType_FileManager),
              device->getInterface(Qor_InterfaceType_OrbFatFsFileManager));
    // The full open switched to DMX mode and agreed the link key.
    EXPECT_EQ(device->getMode(), Qor_OrbDevice::Mode_DmxInOut);
    EXPECT_EQ(parvo.cryptoState, 3);
    device->close(Qor_DeviceState_Closed, Qor_Error_NoError);
    EXPECT_FALSE(device->isInterfaceSupported(Qor_InterfaceType_Ethernet));
    EXPECT_FALSE(device->isInterfaceSupported(Qor_InterfaceType_RemoteControl));
    Qor_Device::DeleteDeviceAndNull(device);
}

TEST(Parvo11Usb, UniversesPastTheModelsCountAreRefused) {
    ParvoUsb parvo(0x0200, 0x653);
    auto* device = parvo.make<Qor_Parvo11DUsb>();
    EXPECT_EQ(device->buildDmxUniverse(8), nullptr);
    EXPECT_EQ(Qor_Object::getLastError(), Qor_Error_UsageError);
    std::unique_ptr<Qor_DmxUniverse> last(device->buildDmxUniverse(7));
    ASSERT_NE(last, nullptr);
    EXPECT_EQ(last->getIoMode(), Qor_DmxUniverse::IoMode_Output);
    EXPECT_EQ(last->getIoGenders(),
              std::set<Qor_DmxUniverse::Qor_IoGender>{Qor_DmxUniverse::IoGender_XlrFemale});
    EXPECT_EQ(last->getHwDmxBufferSize(), 512u);
    EXPECT_NE(last->getTuning(), nullptr);
    EXPECT_EQ(last->getTuning(), last->getTuning());
    last.reset();
    Qor_Device::DeleteDeviceAndNull(device);
}

TEST(Parvo11Usb, RecordSizeFollowsTheFirmware) {
    struct Case {
        uint16_t firmware;
        size_t lastBlockLength;
    };
    for (const Case& c : {Case{0x00FF, 18}, Case{0x0100, 28}}) {
        SCOPED_TRACE(c.firmware);
        ParvoUsb parvo(c.firmware);
        auto* device = parvo.make<Qor_Parvo11AUsb>();
        // Both firmwares are older than the model accepts: the open stops after the record.
        EXPECT_FALSE(device->open(false));
        const auto reads = requestsOf(*parvo.transfer, 0x02);
        ASSERT_EQ(reads.size(), 5u);
        EXPECT_EQ(reads[4].length, c.lastBlockLength);
        // A short record leaves the last ten bytes zero.
        const auto& record = device->getConfiguration();
        const auto* bytes = reinterpret_cast<const uint8_t*>(&record);
        EXPECT_EQ(bytes[283], c.firmware < 0x0100 ? 0 : 0xEE);
        // Up to date: nothing read again, even closed.
        parvo.transfer->clearLog();
        EXPECT_TRUE(device->isConfigUpToDate(false));
        EXPECT_TRUE(requestsOf(*parvo.transfer, 0x02).empty());
        Qor_Device::DeleteDeviceAndNull(device);
    }
}

TEST(Parvo11Usb, BootloaderGateByFirmware) {
    // 1.14 goes straight to the bootloader's key block; 1.13 first asks for the old-keys
    // firmware, which this library does not hold (19): the bootloader is never written.
    EXPECT_FALSE(Qor_Parvo11Usb::provideBootloader(Bytes(100), Bytes(33)));
    ASSERT_TRUE(Qor_Parvo11Usb::provideBootloader(Qor_ToolRunner::randomBytes(0x7000, 1),
                                                  Qor_ToolRunner::randomBytes(33, 2)));
    for (uint16_t firmware : {0x0114, 0x0113}) {
        SCOPED_TRACE(firmware);
        ParvoUsb parvo;
        auto* device = parvo.make<Qor_Parvo11AUsb>();
        ASSERT_TRUE(device->open(true)) << Qor_Object::getLastErrorDescription();
        // The same device back with that firmware (its release number).
        ScriptedUsbIdentity identity = parvo.transfer->identity();
        identity.bcd = firmware;
        auto older = parvo.transfer->reappear(identity);
        ASSERT_TRUE(older->open());
        device->pSetUsbTransfer(older);
        ASSERT_EQ(device->getDeviceFirmwareVersion(), firmware);
        EXPECT_EQ(device->updateBootloader(), firmware >= 0x0114);
        EXPECT_EQ(requestsOf(*older, 0x62).size(), firmware >= 0x0114 ? 1u : 0u);
        EXPECT_EQ(requestsOf(*older, 0x63).size(), firmware >= 0x0114 ? 112u : 0u);
        Qor_Device::DeleteDeviceAndNull(device);
    }
}

TEST(Parvo11Usb, PortsAndButtonsFromTheStateBytes) {
    ParvoUsb parvo;
    auto* a = parvo.make<Qor_Parvo11AUsb>();
    auto* b = parvo.make<Qor_Parvo11BUsb>();
    unsigned value = 0xFFFF;
    bool pressed = true;
    ASSERT_TRUE(a->readPort(value));
    EXPECT_EQ(value, 0u);  // all released before any state came
    EXPECT_TRUE(a->readButtonState(12, pressed));
    EXPECT_FALSE(pressed);
    struct Case {
        Bytes state;
        unsigned port;
    };
    for (const Case& c :
         {Case{{0xFE, 0xFF, 0xFF, 0xFF}, 0x0001}, Case{{0xFF, 0x7F, 0xFF, 0xFF}, 0x8000}}) {
        ASSERT_TRUE(a->updateAllIoPort(c.state));
        ASSERT_TRUE(a->readPort(value));
        EXPECT_EQ(value, c.port);
    }
    // Button 12 of A is bit 12 of bytes 2 and 3; three bytes are not A's state.
    ASSERT_TRUE(a->updateAllIoPort({0xFF, 0xFF, 0xFF, 0xEF}));
    EXPECT_TRUE(a->readButtonState(12, pressed));
    EXPECT_TRUE(pressed);
    EXPECT_FALSE(a->updateAllIoPort({0x00, 0x00, 0x00}));
    EXPECT_TRUE(b->updateAllIoPort({0xFF, 0xFF, 0xFB}));
    EXPECT_TRUE(b->readButtonState(2, pressed));
    EXPECT_TRUE(pressed);
    EXPECT_EQ(a->getMaxPortCount(), 0xFFFFu);
    EXPECT_EQ(b->getMaxPortCount(), 0xFFFFu);
    EXPECT_EQ(a->getButtonCount(), 13u);
    EXPECT_EQ(a->getButtonName(12), "10");
    EXPECT_EQ(a->getPid() - a->getBootLoaderPid(), 0x10);
    EXPECT_EQ(a->getLibraryFirmwareVersion(Qor_FirmwareChannel_OldKeys), 0u);
    EXPECT_EQ(Qor_Object::getLastError(), Qor_Error_InvalidArgument);
    EXPECT_EQ(a->getUserFirmwareChannelName(Qor_FirmwareChannel_OldKeys), "OLD KEYS");
    Qor_Device::DeleteDeviceAndNull(a);
    Qor_Device::DeleteDeviceAndNull(b);
}

TEST(Parvo11Usb, FactoryBuildsTheLeafByProductId) {
    ParvoUsb parvo(0x0200, 0x653);
    Qor_Device* device = Qor_OrbUsbDeviceFactory::create(parvo.transfer, nullptr);
    ASSERT_NE(device, nullptr);
    EXPECT_NE(dynamic_cast<Qor_Parvo11DUsb*>(device), nullptr);
    EXPECT_EQ(device->getDeviceTypeId(), Qor_DeviceType_Parvo11D);
    Qor_Device::DeleteDeviceAndNull(device);
}

TEST(Parvo11Usb, CurrentIpConfigurationAndFormatStatus) {
    ParvoUsb parvo;
    auto* device = parvo.make<Qor_Parvo11AUsb>();
    ASSERT_TRUE(device->open(true)) << Qor_Object::getLastErrorDescription();
    Bytes reply(22, 0);
    const uint8_t address[] = {192, 168, 1, 50}, dnsServer[] = {9, 9, 9, 9};
    std::memcpy(reply.data(), address, 4);
    std::memcpy(reply.data() + 18, dnsServer, 4);
    parvo.transfer->script(0x53, {Reply{reply}});
    parvo.transfer->script(0x29, {Reply{{1, 2, 3, 4, 5, 6}}});
    bool enabled = false, dhcp = false;
    Qor_HostAddress ip, mask, gateway;
    std::vector<uint8_t> mac;
    std::list<Qor_HostAddress> dns{Qor_HostAddress(1, 1, 1, 1)};
    ASSERT_TRUE(device->getCurrentIpConf(0, enabled, dhcp, ip, mask, gateway, mac, dns));
    EXPECT_EQ(ip, Qor_HostAddress(192, 168, 1, 50));
    EXPECT_EQ(dns.size(), 2u);
    EXPECT_EQ(dns.back(), Qor_HostAddress(9, 9, 9, 9));
    EXPECT_EQ(mac, (Bytes{1, 2, 3, 4, 5, 6}));
    EXPECT_FALSE(device->getCurrentIpConf(1, enabled, dhcp, ip, mask, gateway, mac, dns));
    EXPECT_EQ(Qor_Object::getLastError(), Qor_Error_OutOfBoundsParameter);
    // A cut reply fails with its own reason, not the bad index's, and the device stays open.
    parvo.transfer->script(0x53, {Reply{Bytes(10, 0)}});
    EXPECT_FALSE(device->getCurrentIpConf(0, enabled, dhcp, ip, mask, gateway, mac, dns));
    EXPECT_EQ(Qor_Object::getLastError(), Qor_Error_Qor_InternalUsbError);
    EXPECT_EQ(dns.size(), 2u);
    EXPECT_TRUE(device->isOpen());
    struct Case {
        uint32_t code;
        bool ok;
        Qor_ErrorCode error;
    };
    for (const Case& c : {Case{0, true, Qor_Error_NoError}, Case{24, false, Qor_Error_UsageError},
                          Case{500, false, Qor_Error_UnknownError}}) {
        Bytes status(4);
        std::memcpy(status.data(), &c.code, 4);
        parvo.transfer->script(0x17, {Reply{status}});
        EXPECT_EQ(device->formatMemory_withStatus(), c.ok) << c.code;
        if (!c.ok) {
            EXPECT_EQ(Qor_Object::getLastError(), c.error) << c.code;
        }
    }
    // A result shorter than its four bytes is no result: the missing bytes never said 0.
    for (const Bytes& shortCode : {Bytes{}, Bytes{0, 0, 0}}) {
        SCOPED_TRACE(shortCode.size());
        parvo.transfer->script(0x17, {Reply{shortCode}});
        EXPECT_FALSE(device->formatMemory_withStatus());
        EXPECT_EQ(Qor_Object::getLastError(), Qor_Error_Qor_InternalUsbError);
    }
    EXPECT_TRUE(device->isOpen());
    EXPECT_EQ(device->getDriveName(3), Qor_WString(L"SdCard"));
    // A short answer is told as one, whatever an earlier call left on the thread: a stale
    // "disconnected" does not close the device as unplugged.
    parvo.transfer->script(0x53, {Reply{Bytes(10, 0)}});
    Qor_Object::setErrorD(Qor_Error_Qor_DeviceDisconnected, std::string());
    EXPECT_FALSE(device->getCurrentIpConf(0, enabled, dhcp, ip, mask, gateway, mac, dns));
    EXPECT_EQ(Qor_Object::getLastError(), Qor_Error_Qor_InternalUsbError);
    EXPECT_TRUE(device->isOpen());
    // A failed refresh keeps the last address.
    parvo.transfer->script(0x53, {Reply{{}, Qor_Error_Qor_InternalUsbError}});
    EXPECT_EQ(device->getLocalNetworkAddress(), Qor_HostAddress(192, 168, 1, 50));
    Qor_Device::DeleteDeviceAndNull(device);
}

}  // namespace
