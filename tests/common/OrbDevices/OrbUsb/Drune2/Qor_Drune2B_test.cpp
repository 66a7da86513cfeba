/*
 * These tests cover the Drune2B, whose settings depend on the firmware release and whose full
 * opening needs a key agreement. OpenB opens the panel without that link, which is enough for the
 * record and the settings, and lets each test pick the release and the stored state machine. The
 * linked tests attach a peer that plays the panel's side of the agreement, or leave out the
 * modulus to see the opening fail. Releases are in hundredths: 0x0091 is 1.45, 0x0092 is 1.46 and
 * 0x0094 is 1.48.
 */
#include "OrbDevices/OrbUsb/Drune2/Qor_Drune2B.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>

#include "Drune2Panel.h"
#include "ObjectModel/Qor_SettingItem.h"

namespace {

using Machine = Qor_Drune2UiStateMachine;
using Record = Machine::UiStateMachineK2;
using B = Qor_Drune2BSettings;
using Reply = ScriptedUsbTransfert::Reply;

// Same notation as for the Drune2A: the column is the current state, the digit the next one, and
// '-' a negative cell.
std::string rowText(const Record& r, size_t row) {
    std::string text;
    for (size_t column = 0; column < 6; ++column) {
        const int8_t v = r.transitions[row][column];
        text += v < 0 ? '-' : char('0' + v);
    }
    return text;
}

// A Drune2B opened without its link (the settings and record only need the communication).
struct OpenB : Drune2Panel<Qor_Drune2B> {
    explicit OpenB(uint16_t release, const Record& machine = Machine::defaultRecord(false))
        : Drune2Panel(Qor_Drune2B::SerialMin, release, nullptr,
                      [&](Qor_Drune2B::Configuration& r) { r.stateMachine = machine; }) {
        // The result is kept and not asserted, because gtest's fatal assertions cannot be used in
        // a constructor and one test expects the opening to fail.
        opened = device->open(false);
    }
    Qor_SettingItem* item(uint32_t uid) { return device->getSettingItemByUID(uid); }
    std::list<int> allowed(uint32_t uid) {
        std::list<int> out;
        for (const Qor_Variant& v : item(uid)->getAllowedValues()) out.push_back(v.toInt());
        return out;
    }
    bool opened = false;
};

TEST(Drune2B, IdentityFirmwareGatesAndButtons) {
    OpenB panel(0x0092);
    ASSERT_TRUE(panel.opened) << Qor_Object::getLastErrorDescription();
    Qor_Drune2B* d = panel.device;
    EXPECT_EQ(d->getDeviceTypeId(), 37);
    EXPECT_EQ(d->getBootLoaderPid(), 0x0500);
    EXPECT_EQ(d->getConfigurationSize(), 808u);
    EXPECT_EQ(d->getCompatibleFirmwareMax(), 0x0092u);
    EXPECT_EQ(d->getBackwardCompatibleFirmwareMin(), 0x0091u);
    EXPECT_EQ(d->getFirmwareSize(Qor_FirmwareChannel(2)), 0u);  // no image in this build
    EXPECT_EQ(d->getLibraryFirmwareVersion(Qor_FirmwareChannel(2)), 0x0094u);
    EXPECT_EQ(d->getUserFirmwareChannelName(Qor_FirmwareChannel(3)), "OLD KEYS");
    EXPECT_FALSE(d->getFirmware(Qor_FirmwareChannel(3)));
    EXPECT_EQ(Qor_Object::getLastError(), Qor_Error_InvalidArgument);
    EXPECT_TRUE(Qor_Drune2B::performStaticTest());
    EXPECT_FALSE(d->isDeviceSideBackwardCompatibilitySupported());
    EXPECT_FALSE(d->isGetHardwareUIDSupported());
    std::vector<uint8_t> image = drune2RecordBytes(panel.record);
    image.resize(807);
    EXPECT_FALSE(d->loadExternalConfiguration(image));
    // The record is 808 bytes, so this fills its last byte with 0x55 as well as the 92 bytes
    // beyond it. It is accepted all the same.
    image.resize(900, 0x55);
    EXPECT_TRUE(d->loadExternalConfiguration(image));

    // 1.48 is past the library's 1.46: it asks the panel, which here refuses.
    OpenB newer(0x0094);
    EXPECT_FALSE(newer.opened);
    EXPECT_EQ(Qor_Object::getLastError(), Qor_Error_Qor_FirmwareTooRecent);
    // The version is known even though the opening failed, so a caller can tell which firmware was
    // too recent.
    EXPECT_EQ(newer.device->getDeviceFirmwareVersion(), 0x0094u);
    EXPECT_TRUE(newer.device->isDeviceSideBackwardCompatibilitySupported());
}

TEST(Drune2B, NoSettingsBeforeFirmware146) {
    // This record disables both switching off and colour. If it were read back, the two parameters
    // checked at the end would be false; they keep their defaults.
    Record onlyScene = Machine::fastEdit(13);
    OpenB panel(0x0091, onlyScene);
    ASSERT_TRUE(panel.opened) << Qor_Object::getLastErrorDescription();
    EXPECT_EQ(panel.device->getSettingsCount(), 0u);
    EXPECT_FALSE(panel.device->isInterfaceSupported(Qor_InterfaceType_OrbSettings));
    // The stored state machine is not read back.
    EXPECT_TRUE(panel.device->getUiParameters().offModeEnabled);
    EXPECT_TRUE(panel.device->getUiParameters().colorModeEnabled);
}

TEST(Drune2B, StateMachineFromItsFewerChoices) {
    Record onlyScene = Machine::fastEdit(13);
    OpenB panel(0x0092, onlyScene);
    ASSERT_TRUE(panel.opened) << Qor_Object::getLastErrorDescription();
    EXPECT_TRUE(panel.device->isInterfaceSupported(Qor_InterfaceType_OrbSettings));
    // A reference to the device's own record: the checks further down see each write without
    // fetching it again.
    const Record& sm = panel.device->getConfiguration().stateMachine;
    EXPECT_EQ(sm.flags, 0x0D);
    EXPECT_FALSE(panel.device->getUiParameters().offModeEnabled);
    EXPECT_FALSE(panel.item(B::SUID_SwitchOnMode)->isEnabled());
    EXPECT_FALSE(panel.item(B::SUID_SwitchOnScene)->isEnabled());
    EXPECT_FALSE(panel.item(B::SUID_SceneMode)->isEnabled());
    // Only the scene mode is enabled and there is no off mode, so the single state left is 1.
    EXPECT_EQ(panel.allowed(B::SUID_PowerUpMode), (std::list<int>{1}));

    // Everything on, the last mode after switch-on: record 0, never exchanged.
    for (uint32_t uid : {B::SUID_OffMode, B::SUID_DimmerMode, B::SUID_ColorMode})
        ASSERT_TRUE(panel.item(uid)->setValue(Qor_Variant(true), true));
    // This has to follow the off mode: the switch-on item is disabled as long as the panel cannot
    // be switched off.
    ASSERT_TRUE(panel.item(B::SUID_SwitchOnMode)->setValue(Machine::sceneStateWithName(-1), true));
    EXPECT_EQ(sm.flags, 0x00);
    EXPECT_EQ(rowText(sm, 0), "201012");
    EXPECT_EQ(rowText(sm, 1), "345012");
    EXPECT_EQ(sm.holdTime, 800);  // as stored: the panel's settings never write it
    // Each mode is followed by its off state, three higher: 1 and 4, 2 and 5, 0 and 3.
    EXPECT_EQ(panel.allowed(B::SUID_PowerUpMode), (std::list<int>{1, 4, 2, 5, 0, 3}));
    // Dimmer after switch-on: columns 3 to 5 of rows 0 to 3.
    ASSERT_TRUE(panel.item(B::SUID_SwitchOnMode)->setValue(Machine::sceneStateWithName(0), true));
    for (size_t row = 0; row < 4; ++row) EXPECT_EQ(rowText(sm, row).substr(3), "000") << row;
    // Row 4 belongs to the port and keeps its plain on and off exchange whatever the switch-on
    // mode.
    EXPECT_EQ(rowText(sm, 4), "345012");
    // 3 is the dimmer's off state, which makes no sense as a mode to switch on into.
    EXPECT_FALSE(panel.device->setSettingValue(B::SUID_SwitchOnMode, Qor_Variant(3)));
    EXPECT_EQ(Qor_Object::getLastError(), Qor_Error_OutOfBoundsParameter);
    ASSERT_TRUE(
        panel.item(B::SUID_ColorDimmer)->setValue(Machine::colorDimmerZoneWithName(0), true));
    // Byte 93 of the record holds the colour dimmer zone.
    EXPECT_EQ(drune2RecordBytes(panel.device->getConfiguration())[93], 0);
}

TEST(Drune2B, LinkedPanelButtons) {
    Drune2Panel<Qor_Drune2B> panel(Qor_Drune2B::SerialMin, 0x0092);
    TestSecretsFile secrets;
    PowDhRsaPeer peer;
    // The modulus has to be in the secrets before the panel is opened, and the peer attached by
    // then too, because the agreement takes place during the opening.
    if (!peer.provision(secrets, "drune2b.rsa_n")) GTEST_SKIP() << "python3 or openssl missing";
    peer.attach(panel.transfer);
    Qor_Drune2B* d = panel.device;
    ASSERT_TRUE(d->open(true)) << Qor_Object::getLastErrorDescription();
    // True only once the host has sent its full 64-byte number, so the opening really went through
    // the agreement.
    EXPECT_TRUE(peer.exchanged());
    EXPECT_EQ(d->getDmxUniverse(0)->getHwDmxBufferSize(), 512u);
    EXPECT_EQ(d->getButtonName(3), "On/Off");
    panel.transfer->script(0x08, {Reply{{0xFF, 0xFD}}});
    std::this_thread::sleep_for(std::chrono::milliseconds(12));
    for (unsigned i = 0; i < 4; ++i) {
        bool pressed = true;
        ASSERT_TRUE(d->readButtonState(i, pressed));
        EXPECT_EQ(pressed, i == 1) << i;
    }
    bool pressed = false;
    // The panel has four buttons, 0 to 3, so index 4 is the first one refused.
    EXPECT_FALSE(d->readButtonState(4, pressed));
    EXPECT_EQ(Qor_Object::getLastError(), Qor_Error_OutOfBoundsParameter);
}

// The secrets file is written without a modulus. The opening stops before any request 0x21, so the
// agreement is never started with the panel.
TEST(Drune2B, AMissingModulusFailsTheOpen) {
    TestSecretsFile none;
    none.write();
    Drune2Panel<Qor_Drune2B> panel(Qor_Drune2B::SerialMin, 0x0092);
    EXPECT_FALSE(panel.device->open(true));
    EXPECT_TRUE(requestsOf(*panel.transfer, 0x21).empty());
}

}  // namespace
