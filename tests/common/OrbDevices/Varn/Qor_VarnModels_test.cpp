#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "common/OrbDevices/Varn/VarnTestLeaf.h"

namespace {

using Leaf1A = VarnTestLeaf<Qor_Varn1A>;
using Leaf2A = VarnTestLeaf<Qor_Varn2A>;

std::vector<uint8_t> macOf(void (*make)(uint8_t*, uint32_t), uint32_t serial) {
    uint8_t mac[6];
    make(mac, serial);
    return {mac[3], mac[4], mac[5]};
}

}  // namespace

TEST(VarnModels, DefaultMacFollowsTheSerial) {
    EXPECT_EQ(macOf(&Qor_Varn1A::getDefaultMacAddress, 470001),
              (std::vector<uint8_t>{3, 0x0D, 0x3F}));
    EXPECT_EQ(macOf(&Qor_Varn1A::getDefaultMacAddress, 472000),
              (std::vector<uint8_t>{3, 0x15, 0x0E}));
    EXPECT_EQ(macOf(&Qor_Varn2A::getDefaultMacAddress, 50001),
              (std::vector<uint8_t>{6, 0x6D, 0x1D}));
    EXPECT_EQ(macOf(&Qor_Varn2A::getDefaultMacAddress, 53000),
              (std::vector<uint8_t>{6, 0x78, 0xD4}));
    uint8_t mac[6];
    Qor_Varn1A::getDefaultMacAddress(mac, 470001);
    EXPECT_EQ(mac[0], Qor_OrbDevice::MAC_OUI_0);
}

TEST(VarnModels, ModelFacts) {
    Leaf1A one;
    Leaf2A two;
    EXPECT_EQ(one.getSerialMin(), 470001u);
    EXPECT_EQ(one.getSerialMax(), 472000u);
    EXPECT_EQ(two.getSerialMin(), 50001u);
    EXPECT_EQ(two.getSerialMax(), 53000u);
    EXPECT_EQ(one.getConfigurationSize(), 321u);
    EXPECT_EQ(two.getConfigurationSize(), 259u);
    EXPECT_EQ(one.getAdvancedRtcSupport(), 2);
    EXPECT_EQ(one.getSupportedFileVersion(), 4u);
    EXPECT_TRUE(one.isGetFlashUIDSupported());
    EXPECT_FALSE(two.isGetFlashUIDSupported());
    EXPECT_EQ(one.getMaxSceneCount(), 2000u);
    EXPECT_EQ(two.getMaxSceneCount(), 99u);
    EXPECT_EQ(one.getMaxChannelCount(), 3074u);
    EXPECT_EQ(two.getMaxChannelCount(), 1536u);

    // Six DMX entries, then the relays right behind them; the 2A only its three universes.
    const auto patch = one.getDefaultPatchIo();
    ASSERT_EQ(patch.size(), 8u);
    for (size_t i = 0; i < 6; ++i) EXPECT_EQ(patch[i].startChannel, 512 * i);
    EXPECT_EQ(patch[6].ioType, Qor_StandAloneTypeAndConstants::PatchIo_Relay);
    EXPECT_EQ(patch[6].startChannel, 3072);
    EXPECT_EQ(patch[7].startChannel, 3073);
    EXPECT_EQ(patch[7].ioUniverse, 1);
    EXPECT_EQ(two.getDefaultPatchIo().size(), 3u);

    const auto conditions = one.getAvailableConditions();
    ASSERT_FALSE(conditions.empty());
    EXPECT_EQ(conditions.back(), 15);
    const auto plain = two.getAvailableConditions();
    EXPECT_EQ(std::count(plain.begin(), plain.end(), 15), 0);

    one.setFirmware(511);
    EXPECT_FALSE(one.isFindMeQuerySupported());
    one.setFirmware(512);
    EXPECT_TRUE(one.isFindMeQuerySupported());
    two.setFirmware(1);
    EXPECT_TRUE(two.isFindMeQuerySupported());
}

TEST(VarnModels, NoGoingBackToTheOldKeysFirmware) {
    struct Case {
        uint16_t device;
        Qor_FirmwareChannel channel;
        bool refused;
    };
    for (const Case& c : {Case{277, Qor_FirmwareChannel_OldKeys, true},
                          Case{277, Qor_FirmwareChannel_Stable, false},
                          Case{276, Qor_FirmwareChannel_OldKeys, false},
                          Case{276, Qor_FirmwareChannel_Stable, false}}) {
        SCOPED_TRACE(testing::Message() << c.device << " " << c.channel);
        Leaf1A device(470001, c.device);
        Qor_Object::setErrorD(Qor_Error_NoError, std::string());
        const bool done = device.updateAllFirmwares(c.channel, false);
        if (c.refused) {
            EXPECT_FALSE(done);
            EXPECT_EQ(Qor_Object::getLastError(), Qor_Error_Qor_NotSupported);
            EXPECT_NE(Qor_Object::getLastErrorDescription().find(
                          "You can't downgrade firmware for this version"),
                      std::string::npos);
            EXPECT_EQ(device.updates, 0);
        } else {
            EXPECT_NE(Qor_Object::getLastErrorDescription().find("downgrade"), 0u);
        }
    }
    Leaf2A two(50001, 19);
    EXPECT_FALSE(two.updateAllFirmwares(Qor_FirmwareChannel_OldKeys, false));
}

// Numeric names only: nothing is looked up on the network.
TEST(VarnModels, NtpServerMustResolve) {
    Leaf1A device;
    bool enabled = false;
    std::string before;
    ASSERT_TRUE(device.getNtpServer(enabled, before));
    EXPECT_FALSE(device.setNtpServer(true, ""));
    std::string after;
    ASSERT_TRUE(device.getNtpServer(enabled, after));
    EXPECT_EQ(before, after);
    EXPECT_TRUE(device.setNtpServer(true, "192.0.2.123"));
    ASSERT_TRUE(device.getNtpServer(enabled, after));
    EXPECT_EQ(after, "192.0.2.123");
}
