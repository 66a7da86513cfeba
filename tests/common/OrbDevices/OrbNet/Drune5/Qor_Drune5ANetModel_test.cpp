#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "../Varn/VarnRemoteNotes.h"
#include "Dmx/Qor_DmxSecuredBuffer.h"
#include "Drune5ANetFuzzOne.h"

namespace {

using Bytes = std::vector<uint8_t>;
using Universe = Qor_Drune5ANet::Qor_Drune5CryptDmxUniverse;

class Drune5ANetModel : public ::testing::Test {
protected:
    void TearDown() override {
        for (Qor_Device* made : devices) Qor_Device::DeleteDeviceAndNull(made);
        Qor_OrbNetBus::destroyInstance();
    }
    Qor_Drune5ANet* make(uint16_t firmware) {
        Qor_Drune5ANet* device = makeDrune5ANet(firmware);
        devices.push_back(device);
        return device;
    }
    std::vector<Qor_Device*> devices;
};

// The device's own record, as the emulator or another library would hold it.
Bytes ownRecord(uint32_t serial) {
    Qor_Drune5A::Configuration record = Qor_Drune5A::DefaultConfiguration;
    record.header.serialNumber = serial;
    Bytes bytes(sizeof(record));
    std::memcpy(bytes.data(), &record, sizeof(record));
    return bytes;
}

}  // namespace

// What a discovered device is reached with, and what a hand-added one keeps.
TEST_F(Drune5ANetModel, ReachedDirectlyWithTheAppsLogin) {
    Qor_Drune5ANet* device = make(100);
    ASSERT_NE(device, nullptr);
    EXPECT_TRUE(device->isManual());
    EXPECT_EQ(2430, device->getDirectConnectionPort());
    EXPECT_EQ("software", device->getManualDeviceReference().login);
    EXPECT_TRUE(device->getManualDeviceReference().password.empty());
    EXPECT_EQ("Drune_5A", std::string(device->getKemID(), 8));

    Qor_OrbNetBusConfiguration::ManualDeviceReference reference(Qor_HostAddress(10, 0, 0, 8), 24310,
                                                                "admin", "kept");
    Qor_Device* manual = Qor_Drune5ANet::createManual(Qor_OrbNetConstant::NetDevice_Drune5A,
                                                      reference, Qor_OrbNetBus::getInstance(),
                                                      Qor_OrbNetConstant::DeviceInfo4{});
    ASSERT_NE(manual, nullptr);
    devices.push_back(manual);
    const auto& kept = dynamic_cast<Qor_Drune5ANet*>(manual)->getManualDeviceReference();
    EXPECT_EQ("admin", kept.login);
    EXPECT_EQ("kept", kept.password);
    EXPECT_EQ(24310, kept.port);
    // Never connected, once the record is dirty: no channel to read it over (12).
    device->setConfigDirty();
    EXPECT_FALSE(device->isConfigUpToDate(true));
    EXPECT_EQ(Qor_Error_Qor_DeviceNotOpened, Qor_Object::getLastError());
    EXPECT_FALSE(device->isConfigUpToDate(false));
    EXPECT_EQ(Qor_Error_Qor_DeviceNotOpened, Qor_Object::getLastError());
    std::vector<uint8_t> raw;
    EXPECT_FALSE(device->getRawConfiguration(raw));
    EXPECT_EQ(Qor_Error_Qor_NotSupported, Qor_Object::getLastError());
    EXPECT_TRUE(Qor_Drune5ANet::performStaticTest());
}

// The firmware gates, each at both sides of its version (decimal in the record, 0x0010 is
// firmware 10).
TEST_F(Drune5ANetModel, GatesByFirmware) {
    struct Case {
        uint16_t firmware;
        bool rdm, selfTest, internet, clock, modules;
    };
    for (const Case& c :
         {Case{9, false, false, false, false, false}, Case{10, true, false, false, false, false},
          Case{19, true, false, false, false, false}, Case{20, true, true, false, false, false},
          Case{29, true, true, false, false, false}, Case{30, true, true, true, false, true},
          Case{99, true, true, true, false, true}, Case{100, true, true, true, true, true}}) {
        SCOPED_TRACE(c.firmware);
        Qor_Drune5ANet* device = make(c.firmware);
        ASSERT_NE(device, nullptr);
        Universe line(0, device, Qor_DmxUniverse::DongleInfo{512, true, true, true});
        EXPECT_EQ(c.rdm, line.isIoModeSupported(Qor_DmxUniverse::IoMode_Rdm));
        EXPECT_FALSE(line.isIoModeSupported(Qor_DmxUniverse::IoMode_Input));
        EXPECT_FALSE(line.isIoModeSupported(Qor_DmxUniverse::IoMode_EventInput));
        EXPECT_TRUE(line.isIoModeSupported(Qor_DmxUniverse::IoMode_Output));
        EXPECT_EQ(c.selfTest, line.isDmxSelfTestSupported());
        EXPECT_EQ(c.internet, device->isFindMeQuerySupported());
        EXPECT_EQ(c.internet, device->isCloudAssociationSupported());
        EXPECT_EQ(c.clock, device->isGetSetRtcAvailable());
        EXPECT_EQ(c.modules, device->isModuleVersionSupported(0));
        EXPECT_EQ(c.modules, device->isModuleVersionSupported(1));
        EXPECT_FALSE(device->isModuleVersionSupported(2));
        // The modem's own answers are never asked below 0.10.
        if (!c.rdm) {
            EXPECT_FALSE(device->isVornApXCommandSupported());
        }
        // Closed: only the remote control and the firmware are offered; the Wi-Fi interface
        // is handed out whatever the answer.
        EXPECT_TRUE(device->isInterfaceSupported(Qor_InterfaceType_RemoteControl));
        EXPECT_TRUE(device->isInterfaceSupported(Qor_InterfaceType_FirmwareManagement));
        EXPECT_FALSE(device->isInterfaceSupported(Qor_InterfaceType_Wifi));
        EXPECT_FALSE(device->isInterfaceSupported(Qor_InterfaceType_Nsa));
        EXPECT_NE(nullptr, device->getInterface(Qor_InterfaceType_Wifi));
        EXPECT_NE(nullptr, device->getInterface(Qor_InterfaceType_Internet));
    }
}

// The universes: output only, the connector kinds by index, nothing received.
TEST_F(Drune5ANetModel, UniversesSendOnly) {
    Qor_Drune5ANet* device = make(100);
    ASSERT_NE(device, nullptr);
    const Qor_DmxUniverse::DongleInfo info{512, true, true, true};
    using G = Qor_DmxUniverse::Qor_IoGender;
    const std::set<G> genders[3] = {
        {Qor_DmxUniverse::IoGender_Header, Qor_DmxUniverse::IoGender_TerminalBlock,
         Qor_DmxUniverse::IoGender_Rj45},
        {Qor_DmxUniverse::IoGender_Header, Qor_DmxUniverse::IoGender_Rj45},
        {Qor_DmxUniverse::IoGender_Unknown}};
    for (uint32_t index = 0; index < 3; ++index) {
        Universe line(index, device, info);
        EXPECT_EQ(genders[index], line.getIoGenders());
        EXPECT_EQ(512u, line.getHwDmxBufferSize());
        EXPECT_EQ(Qor_DmxUniverse::IoMode_Output, line.getIoMode());
        Qor_DmxSecuredBuffer in(512);
        EXPECT_FALSE(line.receiveDmx(in));
        EXPECT_EQ(Qor_Error_UsageError, Qor_Object::getLastError());
    }
    EXPECT_EQ(nullptr, device->buildDmxUniverse(2));
    EXPECT_EQ(Qor_Error_OutOfBoundsParameter, Qor_Object::getLastError());
}

// Firmware images, peripherals and the Wi-Fi module's limits.
TEST_F(Drune5ANetModel, FirmwareAndPeripherals) {
    Qor_Drune5ANet* device = make(100);
    ASSERT_NE(device, nullptr);
    struct Channel {
        int channel;
        uint32_t version;
        const char* name;
    };
    for (const Channel& c : {Channel{0, 0x0024, "STABLE"}, Channel{1, 0x0023, "BETA"},
                             Channel{2, 0x0100, "TESTING"}, Channel{3, 0, "OLD KEYS"}}) {
        SCOPED_TRACE(c.channel);
        const auto channel = static_cast<Qor_FirmwareChannel>(c.channel);
        Qor_Object::setErrorD(Qor_Error_NoError, std::string());
        EXPECT_EQ(c.version, device->getLibraryFirmwareVersion(channel));
        if (c.version == 0) {
            EXPECT_EQ(Qor_Error_InvalidArgument, Qor_Object::getLastError());
        }
        EXPECT_EQ(c.name, device->getUserFirmwareChannelName(channel));
    }
    EXPECT_EQ(1604421451, device->getLibraryFirmwareDate(Qor_FirmwareChannel(0)));
    EXPECT_EQ(0x0002u, device->getBackwardCompatibleFirmwareMin());
    EXPECT_EQ(0x0100u, device->getCompatibleFirmwareMax());
    EXPECT_EQ(2u, device->getPeripheralFirmwareCount());
    EXPECT_EQ("Capsens", device->getPeripheralName(1));
    EXPECT_FALSE(device->canUpdatePeripheral(0));
    EXPECT_FALSE(device->canUpdatePeripheral(1));
    EXPECT_FALSE(device->needUpdatePeripheral(1));
    for (auto ask : {&Qor_Drune5ANet::canUpdatePeripheral, &Qor_Drune5ANet::needUpdatePeripheral}) {
        Qor_Object::setErrorD(Qor_Error_NoError, std::string());
        EXPECT_FALSE((device->*ask)(2));
        EXPECT_EQ(Qor_Error_OutOfBoundsParameter, Qor_Object::getLastError());
    }
    EXPECT_FALSE(device->esp82xxFactoryRestore());
    EXPECT_EQ(Qor_Error_Qor_NotSupported, Qor_Object::getLastError());
    struct Serial {
        uint32_t serial, type;
    };
    for (const Serial& s : {Serial{600000, 0}, Serial{600001, 1}, Serial{601000, 1},
                            Serial{601001, 2}, Serial{610000, 2}, Serial{610001, 0}}) {
        Qor_Drune5ANet* other = makeDrune5ANet(100, s.serial);
        ASSERT_NE(other, nullptr);
        devices.push_back(other);
        EXPECT_EQ(s.type, other->getWifiAdapterType()) << s.serial;
    }
}

// Below 0.10 the Ethernet face is a fixed view of the OrbNet link; the adapters are the Wi-Fi
// module's whatever the firmware; the status is always ready.
TEST_F(Drune5ANetModel, NetworkViewOfOldFirmware) {
    Qor_Drune5ANet* device = make(9);
    ASSERT_NE(device, nullptr);
    bool enabled = false, dhcp = true;
    Qor_HostAddress address, mask, gateway(1, 2, 3, 4);
    std::vector<uint8_t> mac{1, 2};
    std::list<Qor_HostAddress> dns{Qor_HostAddress(8, 8, 8, 8)};
    ASSERT_TRUE(device->getCurrentIpConf(0, enabled, dhcp, address, mask, gateway, mac, dns));
    EXPECT_TRUE(enabled);
    EXPECT_FALSE(dhcp);
    EXPECT_EQ(Qor_HostAddress(10, 0, 0, 9), address);
    EXPECT_EQ(Qor_HostAddress(255, 255, 255, 0), mask);
    EXPECT_FALSE(gateway.isValid());
    EXPECT_TRUE(mac.empty());
    EXPECT_TRUE(dns.empty());
    dns = {Qor_HostAddress(8, 8, 8, 8)};
    EXPECT_FALSE(device->getCurrentIpConf(1, enabled, dhcp, address, mask, gateway, mac, dns));
    EXPECT_EQ(Qor_Error_Qor_NotSupported, Qor_Object::getLastError());
    EXPECT_EQ(1u, dns.size()) << "a refused call leaves its outputs";
    EXPECT_FALSE(device->getIpConf(0, enabled, dhcp, address, mask, gateway, mac, dns));
    EXPECT_FALSE(device->setIpConf(0, true, true, address, mask, gateway, mac, dns));
    EXPECT_FALSE(device->setMac(0, mac));
    EXPECT_EQ(Qor_Error_Qor_NotSupported, Qor_Object::getLastError());
    for (uint32_t adapter : {0u, 1u, 7u}) {
        bool e = true, d = true, g = true;
        uint32_t count = 9;
        EXPECT_TRUE(device->getIpConfUsedField(adapter, e, d, g, count));
        EXPECT_FALSE(e || d || g || count);
        EXPECT_FALSE(device->canModifyIpConf(adapter));
        EXPECT_FALSE(device->canModifyMac(adapter));
    }
    Qor_Drune5ANet* newer = make(10);
    ASSERT_NE(newer, nullptr);
    EXPECT_TRUE(newer->canModifyIpConf(0));
    EXPECT_FALSE(newer->canModifyIpConf(1));
    EXPECT_FALSE(newer->canModifyMac(0));
    EXPECT_FALSE(newer->canModifyMac(1));
    for (Qor_Drune5ANet* each : {device, newer}) {
        EXPECT_EQ(2u, each->getNetworkAdaptersCount());
        EXPECT_EQ("Station adapter", each->getNetworkAdapterName(0));
        EXPECT_EQ("Access point adapter", each->getNetworkAdapterName(1));
        Qor_EthernetInterface::NetworkStatus status = Qor_EthernetInterface::NetworkStatus_Booting;
        EXPECT_TRUE(each->getNetworkStatus(status));
        EXPECT_EQ(10000, static_cast<int>(status));
        EXPECT_FALSE(each->getMac(mac));
        EXPECT_EQ(Qor_Error_Qor_NotSupported, Qor_Object::getLastError());
    }
}

// The Wi-Fi switch (uid 11) lives in the record: writing it makes a store write the record,
// as writing an internet setting (uid 20) does.
TEST_F(Drune5ANetModel, RecordSettingsMarkTheRecordDirty) {
    Qor_Drune5ANet* device = make(100);
    ASSERT_NE(device, nullptr);
    const auto upToDate = [device] {
        return static_cast<const Qor_OrbDevice*>(device)->isConfigUpToDate(false);
    };
    struct Case {
        uint32_t uid;
        Qor_Variant value;
        size_t offset;
        uint8_t stored;
    };
    for (const Case& c :
         {Case{11, Qor_Variant(false), 98, 0}, Case{20, Qor_Variant(2500), 201, 2500 & 0xFF}}) {
        SCOPED_TRACE(c.uid);
        ASSERT_TRUE(device->loadExternalConfiguration(ownRecord(601500)))
            << Qor_Object::getLastErrorDescription();
        ASSERT_TRUE(upToDate());
        ASSERT_TRUE(device->setSettingValue(c.uid, c.value));
        EXPECT_FALSE(upToDate());
        EXPECT_EQ(c.stored,
                  reinterpret_cast<const uint8_t*>(&device->getConfiguration())[c.offset]);
        Qor_Variant back;
        device->getSettingValue(c.uid, back);
        EXPECT_EQ(c.value.toInt(), back.toInt());
    }
    // Another device's record is not this one's.
    EXPECT_FALSE(device->loadExternalConfiguration(ownRecord(601501)));
    EXPECT_FALSE(device->loadExternalConfiguration(Bytes(207, 0)));
}

// The remote vocabulary and capability values.
TEST_F(Drune5ANetModel, RemoteEventsAndCapabilities) {
    Qor_Drune5ANet* device = make(100);
    ASSERT_NE(device, nullptr);
    auto* remote = dynamic_cast<Qor_RemoteControlInterface*>(
        device->getInterface(Qor_InterfaceType_RemoteControl));
    ASSERT_NE(remote, nullptr);
    EXPECT_EQ(13u, remote->getSupportedEvents().size());
    EXPECT_EQ("Slider", remote->getSupportedEvents().back());
    EXPECT_EQ(9u, remote->getSupportedProperties().size());
    using Types = std::set<Qor_IoEventType>;
    const auto types = [](std::initializer_list<int> list) {
        Types out;
        for (int t : list) out.insert(static_cast<Qor_IoEventType>(t));
        return out;
    };
    struct Case {
        const char* name;
        Types expected;
    };
    for (const Case& c :
         {Case{"On/Off", types({1})}, Case{"Hand", types({1})}, Case{"Scene 4", types({1, 5})},
          Case{"Nope", types({1, 5})}, Case{"Dim +", types({1, 2, 3})},
          Case{"Sat -", types({1, 2, 3})}, Case{"Slider", types({1, 2, 3, 8})}})
        EXPECT_EQ(c.expected, remote->getSupportedEventsTypes(c.name)) << c.name;
    EXPECT_EQ(1530, remote->getMaxValueSlider());
    EXPECT_EQ(1529u, remote->getMaxHueValue());
    EXPECT_EQ(255u, remote->getDefaultDimmerValue());
    EXPECT_FALSE(remote->isSpeedSupported());
    EXPECT_EQ(0u, remote->getMaxSpeedValue());
    EXPECT_EQ(Qor_Error_Qor_NotSupported, Qor_Object::getLastError());
    EXPECT_NE(std::string::npos,
              Qor_Object::getLastErrorDescription().find("Please call isSpeedSupported"));
    EXPECT_EQ(0u, remote->getDefaultExtraColorValue());
    EXPECT_NE(std::string::npos,
              Qor_Object::getLastErrorDescription().find("Please call isExtraColorSupported"));
    EXPECT_FALSE(remote->sendEvent("Scene 6", static_cast<Qor_IoEventType>(5), 0));
    EXPECT_EQ(Qor_Error_UsageError, Qor_Object::getLastError());
}

// Each event name maps to its id, walked by the id's post-increment; the map is made once.
// The capability row is the model's for every product code it carries.
TEST_F(Drune5ANetModel, EventIdMapAndCapabilityRow) {
    using R = Qor_Drune5ANetRemoteControl;
    Qor_Drune5ANet* device = make(100);
    ASSERT_NE(device, nullptr);
    const R::EventIdMap* map = device->getEventIdMap();
    ASSERT_NE(map, nullptr);
    EXPECT_EQ(map, device->getEventIdMap());
    const std::pair<const char*, R::RcEvent> cases[] = {
        {"On/Off", R::RcEvent_OnOff},   {"Scene 1", R::RcEvent_Scene1},
        {"Scene 6", R::RcEvent_Scene6}, {"Hand", R::RcEvent_Hand},
        {"Sat -", R::RcEvent_SatMinus}, {"Sat +", R::RcEvent_SatPlus},
        {"Dim -", R::RcEvent_DimMinus}, {"Dim +", R::RcEvent_DimPlus},
        {"Slider", R::RcEvent_Slider}};
    for (const auto& [name, id] : cases) {
        ASSERT_EQ(1u, map->count(name)) << name;
        EXPECT_EQ(static_cast<uint32_t>(id), map->at(name)) << name;
    }
    EXPECT_EQ(13u, map->size());
    EXPECT_EQ(0u, map->count("slider")) << "names match exactly";
    R::RcEvent id = R::RcEvent_Hand;
    EXPECT_EQ(R::RcEvent_Hand, id++);
    EXPECT_EQ(R::RcEvent_SatMinus, id);
    EXPECT_EQ(12u, R::RcEvent_Hand + 5);

    std::vector<Qor_ProductCode> carried;
    for (int32_t code = 0; code < 57; ++code)
        if (Qor_Drune5A::productCodeToVersion[static_cast<size_t>(code)])
            carried.push_back(Qor_ProductCode(code));
    EXPECT_EQ(Qor_OrbDevice::getSupportedProductsCodesForDeviceTypeId(Qor_DeviceType_Drune5A),
              carried);
    for (const Qor_Drune5A::VersionInfo& row :
         {device->getVersionInfo(), Qor_Drune5A::VersionsInfos[0], Qor_Drune5A::VersionsInfos[1]})
        for (const Qor_DmxUniverse::DongleInfo& info : row.universes) {
            EXPECT_EQ(512u, info.maxChannels);
            EXPECT_TRUE(info.inputSupported && info.outputSupported && info.rdmSupported);
        }
}

class Drune5ANetStatus : public Drune5ANetModel {
protected:
    void SetUp() override {
        device = make(100);
        ASSERT_NE(nullptr, device);
        ASSERT_GE(pair.peer, 0);
        device->addListener(&notes);
    }
    void TearDown() override {
        if (device) device->removeListener(&notes);
        Drune5ANetModel::TearDown();
    }
    // Sends the body after a header of the opcode and has it read; what the listeners heard.
    std::vector<std::string> push(const Bytes& body, bool expected = true,
                                  uint16_t opCode = Qor_Drune5ANet::OpStatus) {
        uint8_t header[10] = {
            'D', 'r', 'u', 'n', 'e', '_', '5', 'A', uint8_t(opCode), uint8_t(opCode >> 8)};
        EXPECT_TRUE(pair.write(body));
        EXPECT_EQ(expected, device->processExtraRemoteOpCode(opCode, header, &pair.link));
        return notes.take();
    }
    // Version 1, authenticated, scene LEDs 1 and 6, colour 0x302010.
    static Bytes body() { return {1, 0, 1, 0x21, 0x10, 0x20, 0x30}; }

    Drune3AStatusLink pair;
    Qor_Drune5ANet* device = nullptr;
    VarnRemoteNotes notes;
};

TEST_F(Drune5ANetStatus, FullReportThenNothingUntilAChangeOrAnEmitAll) {
    const std::vector<std::string> full = {
        "Version=1",         "Authenticated=1", "Led Scene 1=1",
        "Led Scene 2=0",     "Led Scene 3=0",   "Led Scene 4=0",
        "Led Scene 5=0",     "Led Scene 6=1",   "Led RGBColor=3153936",
        "EndStatusMessage=1"};
    EXPECT_EQ(full, push(body()));
    EXPECT_TRUE(push(body()).empty());
    // One emit-all request is one full report: the next identical message tells nothing.
    device->emitAllStatusValues();
    EXPECT_EQ(full, push(body()));
    EXPECT_TRUE(push(body()).empty());
    Bytes changed = body();
    changed[3] = 0x02;
    const std::vector<std::string> report = push(changed);
    ASSERT_EQ(10u, report.size());
    EXPECT_EQ("Led Scene 1=0", report[2]);
    EXPECT_EQ("Led Scene 2=1", report[3]);
}

TEST_F(Drune5ANetStatus, OtherOpcodesAndRejectedVersions) {
    // 0x0022 reads nothing: the bytes after it are the next message.
    EXPECT_TRUE(push({}, false, Qor_Drune5ANet::OpStatusOld).empty());
    EXPECT_EQ(10u, push(body()).size());
    for (uint8_t version : {0, 2}) {
        SCOPED_TRACE(int(version));
        Bytes bad = body();
        bad[0] = version;
        EXPECT_TRUE(push(bad, false).empty());
        EXPECT_EQ(version == 0 ? Qor_Error_Qor_FirmwareTooOld : Qor_Error_Qor_FirmwareTooRecent,
                  Qor_Object::getLastError());
        // The rest of the rejected message is left unread: drain it.
        uint8_t rest[6];
        ASSERT_TRUE(pair.link.receiveAll(rest, sizeof rest, 0));
    }
}

// A zone status reaches the remote control only from the device's own address and under
// its family id; a datagram too short for a header is nobody's.
TEST_F(Drune5ANetModel, DatagramsOnlyFromTheDevice) {
    Qor_Drune5ANet* device = make(100);
    ASSERT_NE(device, nullptr);
    VarnRemoteNotes notes;
    device->addListener(&notes);
    Bytes zone(40, 0);
    std::memcpy(zone.data(), "Drune_5A", 8);
    zone[8] = Qor_Drune5ANet::OpRemoteDatagram;
    const Qor_HostAddress own(10, 0, 0, 9);
    device->dispatchUdpDatagram(zone, Qor_HostAddress(10, 0, 0, 10));
    device->dispatchUdpDatagram(Bytes(zone.begin(), zone.begin() + 8), own);
    Bytes foreign = zone;
    std::memcpy(foreign.data(), "Drune_3A", 8);
    device->dispatchUdpDatagram(foreign, own);
    EXPECT_TRUE(notes.take().empty());
    device->dispatchUdpDatagram(zone, own);
    EXPECT_EQ(std::vector<std::string>{"zone"}, notes.take());
    device->removeListener(&notes);
}

// The fuzz target's entry over damaged records, datagrams and status streams.
TEST_F(Drune5ANetModel, FuzzEntryReadsDamagedInputs) {
    Qor_Drune5ANet* device = make(100);
    ASSERT_NE(device, nullptr);
    const Bytes base = ownRecord(601500);
    std::mt19937 random(5);
    for (int round = 0; round < 120; ++round) {
        Bytes input = base;
        input.resize(std::uniform_int_distribution<size_t>(0, 240)(random), 0xFF);
        const int changes = std::uniform_int_distribution<int>(0, 8)(random);
        for (int n = 0; n < changes && !input.empty(); ++n)
            input[std::uniform_int_distribution<size_t>(0, input.size() - 1)(random)] =
                static_cast<uint8_t>(random());
        if (round % 4 == 0 && input.size() > 11) {
            std::memcpy(input.data(), "Drune_5A", 8);
            input[8] = 37;
            input[9] = 0;
        }
        drune5ANetFuzzOne(device, input.data(), input.size());
    }
}
