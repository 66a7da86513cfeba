#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <string>
#include <vector>

#include "Drune4APanel.h"
#include "ObjectModel/Qor_NamedVariant.h"
#include "ObjectModel/Qor_SettingItem.h"
#include "support/Qor_ToolRunner.h"
#include "support/ToolRun.h"

namespace {

using Bytes = std::vector<uint8_t>;

// The display name of a named value; "" for an empty one.
std::string nameOf(const Qor_Variant& value) {
    return value.to_Qor_StringVariant().getName().toString();
}

// The record's loaded flag alone, nothing read.
bool clean(const Qor_OrbDevice& device) { return device.isConfigUpToDate(false); }

Bytes bytesOf(const Qor_Drune4A::Configuration_V0_90& record) {
    const auto* bytes = reinterpret_cast<const uint8_t*>(&record);
    return Bytes(bytes, bytes + sizeof record);
}

std::vector<uint32_t> declaredUids(Qor_Drune4A& d) {
    std::vector<uint32_t> uids;
    for (uint32_t i = 0; i < d.getSettingsCount(); ++i)
        uids.push_back(d.getSettingItem(i)->getID());
    return uids;
}

// Below firmware 144 the panel keeps the 618-byte record and has no RGBW choice; from 144
// it keeps 96 bytes and offers all eleven items in their order.
TEST(Drune4ASettings, RecordFormFollowsTheFirmware) {
    Drune4APanel older(Qor_Drune4A::SerialMin, 143);
    ASSERT_TRUE(older.device->open(true)) << Qor_Object::getLastErrorDescription();
    EXPECT_EQ(older.device->getName().substr(0, 7), "Drune4A");
    EXPECT_EQ(older.device->getConfiguration().sceneLedLevel, 51);
    EXPECT_EQ(declaredUids(*older.device),
              (std::vector<uint32_t>{0, 32, 33, 34, 35, 36, 9, 37, 38, 39}));
    EXPECT_FALSE(older.device->storeSettings(false));
    EXPECT_EQ(Qor_Object::getLastError(), Qor_Error_Qor_FirmwareTooOld);
    EXPECT_TRUE(older.written().empty());

    Drune4APanel current(Qor_Drune4A::SerialMin, 144);
    current.transfer->clearLog();
    ASSERT_TRUE(current.device->open(true)) << Qor_Object::getLastErrorDescription();
    size_t recordBytes = 0;
    for (const auto& control : requestsOf(*current.transfer, 0x02))
        if (control.requestType == 0xC0) recordBytes += control.data.size();
    EXPECT_EQ(recordBytes, 96u);
    EXPECT_EQ(declaredUids(*current.device),
              (std::vector<uint32_t>{0, 32, 33, 34, 35, 36, 9, 37, 38, 39, 10}));
    const Qor_SettingItem* white = current.device->getSettingItemByUID(Qor_Drune4A::SUID_RgbW);
    ASSERT_NE(white, nullptr);
    EXPECT_EQ(white->getName(), "White");
    // Reloading an up-to-date record asks the show (erased here) and not the record again.
    current.transfer->clearLog();
    ASSERT_TRUE(current.device->reloadSettings()) << Qor_Object::getLastErrorDescription();
    EXPECT_TRUE(requestsOf(*current.transfer, 0x02).empty());
    EXPECT_FALSE(requestsOf(*current.transfer, 0x15).empty());
}

TEST(Drune4ASettings, ValueListsAndEmptyNamesOutsideThem) {
    EXPECT_EQ(Qor_Drune4A::handleModeValues().size(), 5u);
    EXPECT_EQ(Qor_Drune4A::colorDimmerZoneValues().size(), 3u);
    EXPECT_EQ(Qor_Drune4A::reSelectSceneValues().size(), 4u);
    EXPECT_EQ(nameOf(Qor_Drune4A::handleModeWithName(4)), "disable button");
    EXPECT_EQ(nameOf(Qor_Drune4A::reSelectSceneWithName(3)), "Reset the Color + Dimmer");
    EXPECT_EQ(nameOf(Qor_Drune4A::handleModeWithName(5)), "");
    EXPECT_EQ(nameOf(Qor_Drune4A::colorDimmerZoneWithName(3)), "");
    const auto& levels = Qor_Drune4A::sceneLedLightLevel();
    ASSERT_EQ(levels.size(), 256u);
    EXPECT_EQ(levels.front().toString(), "0");
    EXPECT_EQ(levels.back().toString(), "255");
}

// Each setting reads and writes its own byte or bit, every write asks for a store; a scene
// LED level outside the list is refused and nothing changes.
TEST(Drune4ASettings, SettingsReadAndWriteTheirFields) {
    Drune4APanel panel;
    Qor_Drune4A& d = *panel.device;
    ASSERT_TRUE(d.open(true)) << Qor_Object::getLastErrorDescription();
    Qor_Drune4A::Configuration_V0_90 record = panel.record.current;
    record.ledFlags = 0x07;
    record.centerButton = 3;
    record.resetDimmer = 2;
    ASSERT_TRUE(d.loadExternalConfiguration(bytesOf(record)));
    Qor_Variant value;
    d.getSettingValue(Qor_Drune4A::SUID_CenterButton, value);
    EXPECT_EQ(nameOf(value), "select scene");
    EXPECT_EQ(value.toInt(), 3);
    d.getSettingValue(Qor_Drune4A::SUID_ResetDimmer, value);
    EXPECT_TRUE(value.toBool());
    d.getSettingValue(Qor_Drune4A::SUID_RgbW, value);
    EXPECT_EQ(nameOf(value), "Optimize Color Quality");

    struct Write {
        uint32_t uid;
        Qor_Variant value;
        size_t offset;
        uint8_t stored;
    };
    for (const Write& w :
         {Write{38, Qor_Variant(false), 94, 0x06}, Write{39, Qor_Variant(false), 94, 0x04},
          Write{38, Qor_Variant(true), 94, 0x05}, Write{32, Qor_Variant(0x104), 87, 0x04},
          Write{33, Qor_Variant(1), 88, 1}, Write{34, Qor_Variant(true), 89, 1},
          Write{36, Qor_Variant(true), 91, 1}, Write{10, Qor_Variant(1), 95, 1},
          Write{37, Qor_Variant(std::string("200")), 92, 200}}) {
        ASSERT_TRUE(d.loadExternalConfiguration(bytesOf(d.getConfiguration())));
        ASSERT_TRUE(d.setSettingValue(w.uid, w.value)) << w.uid;
        EXPECT_FALSE(clean(d)) << w.uid;
        EXPECT_EQ(bytesOf(d.getConfiguration())[w.offset], w.stored) << w.uid;
    }
    d.getSettingValue(Qor_Drune4A::SUID_SceneLedLevel, value);
    EXPECT_EQ(value.toString(), "200");
    d.getSettingValue(Qor_Drune4A::SUID_RgbLedStandAlone, value);
    EXPECT_FALSE(value.toBool());

    // Not a level: refused, the level kept, no store asked for.
    ASSERT_TRUE(d.loadExternalConfiguration(bytesOf(d.getConfiguration())));
    for (const Qor_Variant& bad : {Qor_Variant(std::string("256")), Qor_Variant(std::string("-1")),
                                   Qor_Variant(std::string("fifty"))}) {
        EXPECT_FALSE(d.setSettingValue(Qor_Drune4A::SUID_SceneLedLevel, bad));
        EXPECT_EQ(Qor_Object::getLastError(), Qor_Error_OutOfBoundsParameter);
        EXPECT_EQ(d.getConfiguration().sceneLedLevel, 200);
        EXPECT_TRUE(clean(d));
    }
    // A stored level past the list reads as "" with 23.
    record = d.getConfiguration();
    record.sceneLedLevel = 0xFFFF;
    ASSERT_TRUE(d.loadExternalConfiguration(bytesOf(record)));
    value = Qor_Variant(std::string("x"));
    d.getSettingValue(Qor_Drune4A::SUID_SceneLedLevel, value);
    EXPECT_EQ(value.toString(), "");
    EXPECT_EQ(Qor_Object::getLastError(), Qor_Error_OutOfBoundsParameter);

    // An unknown uid: read leaves the value, write changes nothing but asks for a store.
    const Bytes before = bytesOf(d.getConfiguration());
    value = Qor_Variant(std::string("kept"));
    d.getSettingValue(1, value);
    EXPECT_EQ(value.toString(), "kept");
    EXPECT_TRUE(d.setSettingValue(1, Qor_Variant(5)));
    EXPECT_FALSE(clean(d));
    EXPECT_EQ(bytesOf(d.getConfiguration()), before);
    ASSERT_TRUE(d.setSettingValue(Qor_Drune4A::SUID_Name, Qor_Variant(std::string("Hall"))));
    EXPECT_EQ(d.getName(), "Hall");
}

// Outside records: fewer than 96 bytes change nothing; longer ones give their first 96;
// another device's is refused. DMX timing lands in the record's three slots only.
TEST(Drune4ASettings, OutsideRecordsAndDmxTimingSlots) {
    Drune4APanel panel;
    Qor_Drune4A& d = *panel.device;
    ASSERT_TRUE(d.open(true)) << Qor_Object::getLastErrorDescription();
    const auto* older = reinterpret_cast<const uint8_t*>(&panel.record);
    Bytes image(older, older + sizeof panel.record);
    image[87] = 2;
    EXPECT_FALSE(d.loadExternalConfiguration(Bytes(image.begin(), image.begin() + 95)));
    EXPECT_EQ(Qor_Object::getLastError(), Qor_Error_InvalidArgument);
    EXPECT_EQ(d.getConfiguration().centerButton, 0);
    ASSERT_EQ(image.size(), 618u);
    ASSERT_TRUE(d.loadExternalConfiguration(image)) << Qor_Object::getLastErrorDescription();
    EXPECT_EQ(d.getConfiguration().centerButton, 2);
    image[0] ^= 1;
    EXPECT_FALSE(d.loadExternalConfiguration(image));
    EXPECT_EQ(Qor_Object::getLastError(), Qor_Error_OperationNotPermitted);
    EXPECT_EQ(d.getSerialNumber(), Qor_Drune4A::SerialMin);

    const Qor_OrbDevice::DMXConf timing{1, 2, 3, 4};
    ASSERT_TRUE(d.setDmxSettings(2, timing));
    EXPECT_FALSE(clean(d));
    EXPECT_EQ(bytesOf(d.getConfiguration())[52 + 6], 4);
    const Bytes before = bytesOf(d.getConfiguration());
    EXPECT_FALSE(d.setDmxSettings(3, timing));
    EXPECT_EQ(Qor_Object::getLastError(), Qor_Error_OutOfBoundsParameter);
    EXPECT_EQ(bytesOf(d.getConfiguration()), before);
}

// The panel's default record, with its identity words, as python3's struct builds it; the
// older form is the same 96 bytes, ten of the device's and zeros up to 618.
TEST(Drune4ASettingsConcurrency, RestoredDefaultsEqualAStructBuild) {
    for (uint16_t firmware : {uint16_t(144), uint16_t(143)}) {
        SCOPED_TRACE(firmware);
        RestartingDrune4A s(firmware);
        ASSERT_TRUE(s.panel.device->open(true)) << Qor_Object::getLastErrorDescription();
        const size_t whole = firmware >= 144 ? 96 : 618;
        s.leaveOnWrite(whole);
        s.panel.transfer->clearLog();
        ASSERT_TRUE(s.panel.device->restoreDefaultSettings(false))
            << Qor_Object::getLastErrorDescription();
        EXPECT_EQ(s.panel.device->getUsbTransfert(), s.comeback);
        const Bytes written = s.panel.written();
        ASSERT_EQ(written.size(), whole);
        if (!toolAvailable("python3")) GTEST_SKIP() << "no python3";
        const std::string script =
            "import struct,sys\n"
            "r = struct.pack('<III10s10sBBBB12HIidd3xBBBBBHBB', " +
            std::to_string(Qor_Drune4A::SerialMin) + ", " + std::to_string(Drune4AProductCode) +
            ", " + std::to_string(Drune4AHeaderWord) +
            ", b'Drune4A', b'', 31, 3, 27, 10, *([100, 18, 2, 1] * 3), 0, 60, 43.6, 3.883,"
            " 0, 2, 0, 0, 0, 51, 3, 0)\n"
            "if " +
            std::to_string(whole) +
            " == 618: r += bytes([0, 1, 0, 4, 0, 0, 0, 16, 0, 1]) + bytes(512)\n"
            "sys.stdout.write(r.hex())";
        Qor_ToolRunner::TempDir dir;
        EXPECT_EQ(Qor_ToolRunner::runPython(dir.path(), script), Qor_ToolRunner::toHex(written));
    }
}

// A store writes the working record, follows the panel across its restart onto the new
// connection and opens it there; the departure is never reported as a lost device.
TEST(Drune4ASettingsConcurrency, AStoreFollowsThePanelAcrossItsRestart) {
    RestartingDrune4A s;
    Qor_Drune4A* d = s.panel.device;
    ASSERT_TRUE(d->open(true)) << Qor_Object::getLastErrorDescription();
    s.leaveOnWrite(96);
    ASSERT_TRUE(d->setSettingValue(Qor_Drune4A::SUID_ResetSaturation, Qor_Variant(true)));
    s.panel.transfer->clearLog();
    ASSERT_TRUE(d->storeSettings(false)) << Qor_Object::getLastErrorDescription();
    const Bytes written = s.panel.written();
    ASSERT_EQ(written.size(), 96u);
    EXPECT_EQ(written[91], 1);
    EXPECT_EQ(std::string(written.begin() + 22, written.begin() + 24), "pw");
    EXPECT_EQ(d->getUsbTransfert(), s.comeback);
    EXPECT_EQ(d->getDeviceState(), Qor_DeviceState_Open);
    EXPECT_EQ(s.comebackState, 3);
    EXPECT_TRUE(s.panel.transfer->mustEmitHotPlugEvent());
    EXPECT_EQ(s.bus.getDeviceCount(), 0u);
}

// With a show in the memory a store keeps its start scene: one nobody chose is taken from
// the show, not written over it.
TEST(Drune4ASettingsConcurrency, AStoreKeepsTheShowsStartScene) {
    RestartingDrune4A s;
    for (ScriptedUsbTransfert* memory : {s.panel.transfer.get(), s.comeback.get()}) {
        memory->scriptAt(0x15, 0, 0, {ScriptedUsbTransfert::Reply{{3}}});
        memory->scriptAt(0x15, 8, 0, {ScriptedUsbTransfert::Reply{{2, 0}}});
    }
    Qor_Drune4A* d = s.panel.device;
    ASSERT_TRUE(d->open(true)) << Qor_Object::getLastErrorDescription();
    s.panel.transfer->clearLog();
    s.leaveOnWrite(96);
    ASSERT_TRUE(d->storeSettings(false)) << Qor_Object::getLastErrorDescription();
    size_t showWrites = 0;
    for (const auto& control : requestsOf(*s.panel.transfer, 0x15))
        if (control.requestType == 0x40) ++showWrites;
    EXPECT_EQ(showWrites, 0u);
    EXPECT_EQ(s.panel.written().size(), 96u);
    EXPECT_EQ(d->getStartScene(), 2);
}

// A refused write and a panel that never leaves both withdraw the waiter and turn hot-plug
// events back on; the panel stays open. Without a bus nothing is written.
TEST(Drune4ASettingsConcurrency, AFailedStoreLeavesNoWaiterAndHotPlugOn) {
    RestartingDrune4A s(150, false);
    Qor_Drune4A* d = s.panel.device;
    ASSERT_TRUE(d->open(true)) << Qor_Object::getLastErrorDescription();
    s.leaves = false;
    s.leaveOnWrite(96);
    ScriptedUsbIdentity identity = s.panel.transfer->identity();
    identity.path = "1-3";
    const auto later = s.panel.transfer->reappear(identity);
    auto& copy = const_cast<Qor_Drune4A::Configuration_V0_90&>(d->getConfiguration());
    copy.header.serialNumber += 1;
    EXPECT_FALSE(d->storeSettings(false));
    EXPECT_EQ(Qor_Object::getLastError(), Qor_Error_OperationNotPermitted);
    EXPECT_TRUE(s.panel.written().empty());
    EXPECT_TRUE(s.panel.transfer->mustEmitHotPlugEvent());
    EXPECT_FALSE(s.bus.pNewUsbTransfertArrived_checkTransfert(later));
    copy.header.serialNumber -= 1;

    const auto start = std::chrono::steady_clock::now();
    EXPECT_FALSE(d->restoreDefaultSettings(false));
    EXPECT_EQ(Qor_Object::getLastError(), Qor_Error_Qor_TimeOut);
    EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(4900));
    EXPECT_EQ(s.panel.written().size(), 96u);
    EXPECT_TRUE(s.panel.transfer->mustEmitHotPlugEvent());
    EXPECT_FALSE(s.bus.pNewUsbTransfertArrived_checkTransfert(later));
    EXPECT_TRUE(d->isOpen());

    Drune4APanel alone;
    ASSERT_TRUE(alone.device->open(true));
    EXPECT_FALSE(alone.device->storeSettings(false));
    EXPECT_EQ(Qor_Object::getLastError(), Qor_Error_Qor_NotSupported);
    EXPECT_TRUE(alone.written().empty());
}

}  // namespace
