#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "Dmx/Qor_DmxSecuredBuffer.h"
#include "Dmx/Qor_DmxTuning.h"
#include "ObjectModel/Qor_SettingItem.h"
#include "Parvo7UsbFixture.h"
#include "StandAlone/Nsa/Qor_NsaShow.h"
#include "StandAlone/Nsa/Qor_NsaZone.h"
#include "support/OrbDevices/TestIrTable.h"

namespace {

using ZonesMergeMode = Qor_StandAloneTypeAndConstants::ZonesMergeMode;

// A show of one zone starting on the given scene.
struct OneZoneShow {
    explicit OneZoneShow(uint32_t start,
                         ZonesMergeMode mode = Qor_StandAloneTypeAndConstants::ZonesMerge_Ltp)
        : show(4) {
        auto* zone = new Qor_NsaZone(&show, true);
        zone->setStartScene(static_cast<Qor_StandAloneTypeAndConstants::SceneIndex>(start));
        show.addZone(zone);
        show.setZonesMergeMode(mode);
    }
    ~OneZoneShow() { show.deleteAndCleanContents(); }
    Qor_NsaShow show;
};

struct StateCount : Qor_Device::DeviceStateChangeListener {
    void onDeviceStateChange(Qor_Device*, Qor_DeviceState, Qor_DeviceState) override { ++count; }
    std::atomic<int> count{0};
};

bool flag(Qor_Parvo7BUsb& device, uint32_t uid) {
    Qor_Variant value;
    device.getSettingValue(uid, value);
    return value.toBool();
}

}  // namespace

TEST(Parvo7BUsb, FactoryIdentitySerialBoundsAndDefaultRecord) {
    {
        Parvo7BDevice parvo;
        Qor_Device* made = Qor_OrbUsbDeviceFactory::create(parvo.transfer, nullptr);
        ASSERT_NE(made, nullptr);
        EXPECT_EQ(made->getClassName(), "Qor_Parvo7BUsb");
        EXPECT_EQ(made->getDeviceTypeId(), 14);
        Qor_Device::DeleteDeviceAndNull(made);
    }
    expectSerialBounds(
        107001, 131500, [](uint32_t serial) { return std::make_unique<Parvo7BDevice>(serial); },
        [](Parvo7BDevice& parvo) {
            EXPECT_EQ(parvo.device->getName(), "Stage");
            EXPECT_EQ(parvo.device->getConfigurationWord(), 0x1234);
            EXPECT_EQ(parvo.device->getDeviceMemorySize(), 4096u);
            EXPECT_EQ(parvo.device->getMode(), Qor_OrbDevice::Mode_DmxInOut);
        });
    Parvo7BDevice parvo;
    EXPECT_EQ(parvo.device->getLibraryFirmwareDate(Qor_FirmwareChannel(0)), 1569397132);
    EXPECT_EQ(parvo.device->getLibraryFirmwareVersion(Qor_FirmwareChannel(3)), 0u);
    EXPECT_EQ(Qor_Object::getLastError(), Qor_Error_InvalidArgument);
    EXPECT_EQ(parvo.device->getUserFirmwareChannelName(Qor_FirmwareChannel(3)), "OLD KEYS");
    const std::string expected = structDefaultRecord(true, "1,4224,384,0");
    if (expected.empty()) GTEST_SKIP() << "python3 missing";
    EXPECT_EQ(Qor_ToolRunner::toHex(bytesOf(Qor_Parvo7B::DefaultConfiguration)), expected);
    EXPECT_TRUE(Qor_Parvo7BUsb::performStaticTest());
}

// The record is read whole (112 bytes, a short reply refused) and written as one 256-byte
// request; a longer one is refused before anything leaves.
TEST(Parvo7BUsb, RecordReadWholeAndWrittenAsOneRequest) {
    Parvo7BDevice parvo;
    ASSERT_TRUE(parvo.device->open(true)) << Qor_Object::getLastErrorDescription();
    const auto reads = parvo.recordReads();
    ASSERT_EQ(reads.size(), 1u);
    EXPECT_EQ(reads[0].length, 112u);
    parvo.transfer->clearLog();
    const Bytes record = bytesOf(parvo.record);
    ASSERT_TRUE(parvo.device->writeRawConfig(record.data(), 112));
    auto writes = parvo.recordWrites();
    ASSERT_EQ(writes.size(), 1u);
    EXPECT_EQ(writes[0].value, 0);
    Bytes expected = record;
    expected.resize(256, 0);
    EXPECT_EQ(writes[0].data, expected);
    const Bytes longer(257, 1);
    EXPECT_FALSE(parvo.device->writeRawConfig(longer.data(), 257));
    EXPECT_EQ(Qor_Object::getLastError(), Qor_Error_Qor_InternalError);
    EXPECT_EQ(parvo.recordWrites().size(), 1u);
    parvo.device->close(Qor_DeviceState_Closed, Qor_Error_NoError);
    EXPECT_EQ(parvo.device->getDmxUniverse(99), nullptr);  // 23 left behind
    EXPECT_FALSE(parvo.device->setMode(Qor_OrbDevice::Mode_DmxInOut));
    EXPECT_EQ(Qor_Object::getLastError(), Qor_Error_Qor_DeviceNotOpened);
    EXPECT_FALSE(parvo.device->writeRawConfig(record.data(), 112));
    EXPECT_EQ(Qor_Object::getLastError(), Qor_Error_Qor_DeviceNotOpened);

    Parvo7BDevice cut;
    cut.transfer->script(0x02, {{Bytes(record.begin(), record.end() - 1)}});
    EXPECT_FALSE(cut.device->writeRawConfig(record.data(), 112));  // not open: 68 left behind
    EXPECT_FALSE(cut.device->open(true));
    EXPECT_EQ(Qor_Object::getLastError(), Qor_Error_Qor_InternalUsbError);
    EXPECT_FALSE(cut.device->isOpen());

    // A mode change makes the record unread: the next universe reads it first.
    ASSERT_TRUE(parvo.device->open(true));
    ASSERT_TRUE(parvo.device->setMode(Qor_OrbDevice::Mode_StandAlone));
    parvo.transfer->clearLog();
    std::unique_ptr<Qor_DmxUniverse> universe(parvo.device->buildDmxUniverse(0));
    ASSERT_NE(universe, nullptr);
    EXPECT_EQ(parvo.recordReads().size(), 1u);
}

// Keyed at every full open: without the key the open fails with the secret's error and no
// frame leaves; with it the frames of the three universes open with openssl.
TEST(Parvo7BUsb, DmxOfTheThreeUniversesUnderTheModelsKey) {
    {
        Parvo7BDevice bare(110000, false);
        EXPECT_FALSE(bare.device->open(true));
        EXPECT_NE(Qor_Object::getLastError(), Qor_Error_NoError);
        EXPECT_FALSE(bare.device->isOpen());
        EXPECT_TRUE(bare.transfer->bulks().empty());
    }
    if (!toolAvailable("openssl")) GTEST_SKIP() << "openssl missing";
    Parvo7BDevice parvo;
    ASSERT_TRUE(parvo.device->open(true)) << Qor_Object::getLastErrorDescription();
    for (uint32_t index = 0; index < 3; ++index) {
        SCOPED_TRACE(index);
        Qor_DmxUniverse* universe = parvo.device->getDmxUniverse(index);
        ASSERT_NE(universe, nullptr);
        EXPECT_EQ(universe->getClassName(), "Qor_Parvo7BUsb::Qor_Parvo7BUsbDmxUnivers");
        EXPECT_FALSE(universe->isIoModeSupported(Qor_DmxUniverse::IoMode_Rdm));
        ASSERT_TRUE(universe->setIoMode(Qor_DmxUniverse::IoMode_Output));
        Qor_DmxSecuredBuffer frame(512);
        for (uint32_t c = 0; c < 512; ++c) frame.setValue(c, (c + 40 * index) & 0xFF);
        std::this_thread::sleep_for(std::chrono::milliseconds(30));
        parvo.transfer->clearLog();
        ASSERT_TRUE(universe->sendDmx(frame)) << Qor_Object::getLastErrorDescription();
        const auto sent = parvo.transfer->bulks();
        ASSERT_EQ(sent.size(), 1u);
        expectBlocksOpen(sent[0].data, parvo.key, parvo.iv, [index](uint32_t channel) {
            return static_cast<uint8_t>((channel + 40 * index) & 0xFF);
        });
    }
    Qor_DmxTuning* tuning = parvo.device->getDmxUniverse(0)->getTuning();
    ASSERT_NE(tuning, nullptr);
    EXPECT_EQ(parvo.device->getDmxUniverse(0)->getTuning(), tuning);
    EXPECT_EQ(tuning->BreakIndexToMicroSec(4224), 176u);
}

TEST(Parvo7BUsb, InterfacesWhileOpenAndEthernetAnswers) {
    Parvo7BDevice parvo;
    const Qor_InterfaceType whileOpen[] = {Qor_InterfaceType_Ethernet,
                                           Qor_InterfaceType_DmxIo,
                                           Qor_InterfaceType_IoPort,
                                           Qor_InterfaceType_DmxComputedStandAlone,
                                           Qor_InterfaceType_DmxSampledStandAlone,
                                           Qor_InterfaceType_Rtc,
                                           Qor_InterfaceType_FileManager,
                                           Qor_InterfaceType_Nsa};
    for (Qor_InterfaceType type : whileOpen) EXPECT_FALSE(parvo.device->isInterfaceSupported(type));
    EXPECT_TRUE(parvo.device->isInterfaceSupported(Qor_InterfaceType_FirmwareManagement));
    Qor_EthernetInterface::NetworkStatus status = Qor_EthernetInterface::NetworkStatus_Ready;
    ASSERT_TRUE(parvo.device->getNetworkStatus(status));
    EXPECT_EQ(status, Qor_EthernetInterface::NetworkStatus_FeedbackNotSupported);
    ASSERT_TRUE(parvo.device->open(true)) << Qor_Object::getLastErrorDescription();
    for (Qor_InterfaceType type : whileOpen) {
        EXPECT_TRUE(parvo.device->isInterfaceSupported(type)) << type;
        EXPECT_NE(parvo.device->getInterface(type), nullptr) << type;
    }
    EXPECT_EQ(parvo.device->getInterface(Qor_InterfaceType_Nsa), parvo.device->getNsaInterface());
    EXPECT_FALSE(parvo.device->isDhcpReleaseSupported());
    EXPECT_EQ(parvo.device->getFirmwareKey(Qor_FirmwareChannel(0)), nullptr);
    EXPECT_TRUE(
        requestsOf(*parvo.transfer, Qor_UsbEthernetInterface::RequestNetworkStatus).empty());

    // Ethernet items live in the record.
    ASSERT_TRUE(parvo.device->getSettingItemByUID(12)->setValue(Qor_Variant(false)));
    EXPECT_EQ(parvo.device->getConfiguration().dhcp, 0);

    // The erase is the device's own request alone: its store is not a FAT one.
    parvo.transfer->clearLog();
    ASSERT_TRUE(parvo.device->eraseShow());
    ASSERT_EQ(parvo.transfer->controls().size(), 1u);
    EXPECT_EQ(parvo.transfer->controls()[0].request, 0x05);
}

// The lookup runs with the device closed and without state-change notices; a device left
// closed by a failed reopen fails the check whatever the lookup found, and that is told.
TEST(Parvo7BUsb, NetworkCheckClosesAroundTheLookUpAndFailsWhenTheReopenFails) {
    Parvo7BDevice parvo;
    uint64_t roundTrip = 0;
    ASSERT_TRUE(parvo.device->checkNetworkConnection(roundTrip));
    EXPECT_FALSE(parvo.device->isOpen());
    EXPECT_FALSE(parvo.device->openDuringLookUp);

    ASSERT_TRUE(parvo.device->open(true)) << Qor_Object::getLastErrorDescription();
    StateCount states;
    parvo.device->addDeviceStateChangeListener(&states);
    uint64_t replyUs = 0;
    ASSERT_TRUE(parvo.device->checkNetworkConnection(&replyUs));
    EXPECT_EQ(states.count.load(), 0);
    EXPECT_TRUE(parvo.device->isEmitStateChange());
    EXPECT_EQ(replyUs, 1500u);
    EXPECT_FALSE(parvo.device->openDuringLookUp);
    EXPECT_TRUE(parvo.device->isOpen());
    EXPECT_EQ(parvo.device->getMode(), Qor_OrbDevice::Mode_DmxInOut);

    parvo.device->found = false;
    EXPECT_FALSE(parvo.device->checkNetworkConnection(&replyUs));
    EXPECT_EQ(Qor_Object::getLastError(), Qor_Error_Qor_TimeOut);
    EXPECT_TRUE(parvo.device->isOpen());

    parvo.device->found = true;
    parvo.device->duringLookUp = [&parvo] { parvo.transfer->setOpenable(false); };
    EXPECT_FALSE(parvo.device->checkNetworkConnection(&replyUs));
    EXPECT_EQ(Qor_Object::getLastError(), Qor_Error_System_PermissionDenied);
    EXPECT_FALSE(parvo.device->isOpen());
    EXPECT_EQ(parvo.device->lookUps, 4);
    // Left closed: that change is told.
    EXPECT_EQ(states.count.load(), 1);
    parvo.device->removeDeviceStateChangeListener(&states);
}

// Stores restart only when the device took something and a restart was asked; a device whose
// descriptor serial is wrong is never restarted or restored.
TEST(Parvo7BUsb, StoreRestoreAndTheDescriptorFault) {
    {
        Parvo7BDevice parvo;
        ASSERT_TRUE(parvo.device->open(true));
        // The open's mode change left the record to be read again; read, it is clean.
        ASSERT_TRUE(parvo.device->isConfigUpToDate(true));
        parvo.transfer->clearLog();
        ASSERT_TRUE(parvo.device->storeSettings(false));
        EXPECT_TRUE(parvo.recordWrites().empty());
        EXPECT_EQ(parvo.device->counter.restarts, 0);
        ASSERT_TRUE(parvo.device->getSettingItemByUID(Qor_Parvo7B::SUID_Dimmer)
                        ->setValue(Qor_Variant(false)));
        ASSERT_TRUE(parvo.device->storeSettings(false));
        EXPECT_EQ(parvo.recordWrites().size(), 1u);
        EXPECT_EQ(parvo.file(Qor_Parvo7B::CONF_INIT_PATH)[2], 0);
        EXPECT_EQ(parvo.device->counter.restarts, 1);

        // A failed restart fails the restore after the writes.
        parvo.device->counter.restartOk = false;
        EXPECT_FALSE(parvo.device->restoreDefaultSettings(false));
        EXPECT_EQ(parvo.file(Qor_Parvo7B::CONF_INIT_PATH),
                  Bytes(Qor_Parvo7B::DefaultConfIniBuf, Qor_Parvo7B::DefaultConfIniBuf + 13));
    }
    Parvo7BDevice faulty(110000, true, 110001);
    ASSERT_TRUE(faulty.device->open(true)) << Qor_Object::getLastErrorDescription();
    EXPECT_TRUE(faulty.device->hasDescriptorSerialFault());
    ASSERT_TRUE(
        faulty.device->getSettingItemByUID(Qor_Parvo7B::SUID_Dimmer)->setValue(Qor_Variant(false)));
    faulty.transfer->clearLog();
    EXPECT_FALSE(faulty.device->storeSettings(false));
    EXPECT_EQ(Qor_Object::getLastError(), Qor_Error_Qor_NotSupported);
    EXPECT_TRUE(faulty.recordWrites().empty());
    ASSERT_TRUE(faulty.device->storeSettings(true)) << Qor_Object::getLastErrorDescription();
    EXPECT_EQ(faulty.recordWrites().size(), 1u);
    EXPECT_FALSE(faulty.device->restoreDefaultSettings(true));
    EXPECT_EQ(Qor_Object::getLastError(), Qor_Error_Qor_NotSupported);
    EXPECT_EQ(faulty.recordWrites().size(), 1u);
    EXPECT_EQ(faulty.device->counter.restarts, 0);
}

// The start-up settings an NSA show carries: the merge mode is checked before anything
// changes, the last played scene sets "Last Scene", and nothing new stores nothing.
TEST(Parvo7BUsb, SettingsFromAnNsaShow) {
    Parvo7BDevice parvo;
    ASSERT_TRUE(parvo.device->open(true));
    const Bytes before = (flag(*parvo.device, 32), parvo.device->getConfIniBuffer());
    OneZoneShow htp(5, ZonesMergeMode(3));
    EXPECT_FALSE(parvo.device->writeSettingsForNsaShow(htp.show));
    EXPECT_EQ(Qor_Object::getLastError(), Qor_Error_Qor_InvalidShow);
    EXPECT_EQ(parvo.device->getConfIniBuffer(), before);
    EXPECT_FALSE(parvo.device->isConfIniDirty());

    OneZoneShow last(0xFFFF);
    ASSERT_TRUE(parvo.device->writeSettingsForNsaShow(last.show))
        << Qor_Object::getLastErrorDescription();
    EXPECT_TRUE(flag(*parvo.device, Qor_Parvo7B::SUID_LastScene));
    EXPECT_FALSE(flag(*parvo.device, Qor_Parvo7B::SUID_StartScene));
    EXPECT_EQ(parvo.file(Qor_Parvo7B::CONF_INIT_PATH)[12], 1);
    EXPECT_EQ(parvo.device->counter.restarts, 1);

    parvo.transfer->clearLog();
    ASSERT_TRUE(parvo.device->writeSettingsForNsaShow(last.show));
    EXPECT_EQ(parvo.device->counter.restarts, 1);
    EXPECT_TRUE(parvo.recordWrites().empty());
}

// The infrared item reads the device's own table until a choice is made; choosing the
// built-in table writes it at the next store, choosing the custom one leaves the device's.
TEST(Parvo7BUsb, InfraredChoiceFollowsTheDevicesTable) {
    TestIrTable ir;
    const Bytes builtIn = ir.table();
    Bytes file(Qor_Parvo7B::DefaultConfIniBuf, Qor_Parvo7B::DefaultConfIniBuf + 13);
    file[4] = 1;
    struct Case {
        const char* name;
        Bytes table;
        int32_t expected;
    };
    Bytes other = builtIn;
    other[100] ^= 0xFF;
    for (const Case& c :
         {Case{"built-in", builtIn, 1}, Case{"own", other, 2}, Case{"none", Bytes(), 2}}) {
        SCOPED_TRACE(c.name);
        Parvo7BDevice parvo;
        parvo.store->setFile(Qor_Parvo7B::CONF_INIT_PATH, file);
        if (!c.table.empty()) parvo.store->setFile(Qor_PendleSettings::IrFileName, c.table);
        ASSERT_TRUE(parvo.device->open(true)) << Qor_Object::getLastErrorDescription();
        Qor_Variant value;
        parvo.device->getSettingValue(Qor_Parvo7B::SUID_Ir, value);
        EXPECT_EQ(value.toInt(), c.expected);
    }
    Parvo7BDevice parvo;
    parvo.store->setFile(Qor_PendleSettings::IrFileName, other);
    ASSERT_TRUE(parvo.device->open(true));
    ASSERT_TRUE(parvo.device->setSettingValue(Qor_Parvo7B::SUID_Ir, Qor_Variant(2)));
    ASSERT_TRUE(parvo.device->storeSettings(true));
    EXPECT_EQ(parvo.file(Qor_PendleSettings::IrFileName), other);
    Qor_Variant value;
    parvo.device->getSettingValue(Qor_Parvo7B::SUID_Ir, value);
    EXPECT_EQ(value.toInt(), 2);
    ASSERT_TRUE(parvo.device->setSettingValue(Qor_Parvo7B::SUID_Ir, Qor_Variant(1)));
    ASSERT_TRUE(parvo.device->storeSettings(true));
    EXPECT_EQ(parvo.file(Qor_PendleSettings::IrFileName), builtIn);
    ASSERT_TRUE(parvo.device->setSettingValue(Qor_Parvo7B::SUID_Ir, Qor_Variant(0)));
    parvo.device->getSettingValue(Qor_Parvo7B::SUID_Ir, value);
    EXPECT_EQ(value.toInt(), 0);
}
