// The exported Wi-Fi functions reach the module driver of a carrier: scan, join, current
// access point and the stored mode.
#include <gtest/gtest.h>

#include <string>

#include "Qor_C_wrapperTestSupport.h"
#include "Wrapper/C/Qor_C_wrapperFrame.h"
#include "support/Esp82xx/TestEsp82xxCarrier.h"

namespace {

// Gives each test an opened carrier whose module sees two access points, and the handle of its
// Wi-Fi interface.
class QorCWrapperWifi : public ::testing::Test, public CWrapperFixture {
protected:
    void SetUp() override {
        ASSERT_TRUE(carrier->open(true));
        // The last field is the password the module compares: "secret" lets JoinAP in below and
        // "wrong" does not.
        carrier->module.visible = {{3, "home", -67, "aa:bb:cc:dd:ee:ff", 6, "secret"},
                                   {0, "cafe", -40, "01:02:03:04:05:06", 1, ""}};
        wifi = Qor_Device_getInterface(Qor_CWrapper::handleFor(carrier), 22);
        ASSERT_NE(wifi, 0u);
    }
    // The carrier goes before the base stops the wrapper.
    void TearDown() override { Qor_Device::DeleteDeviceAndNull(carrier); }

    TestEsp82xxCarrier* carrier = new TestEsp82xxCarrier();
    uint64_t wifi = 0;
};

}  // namespace

TEST_F(QorCWrapperWifi, ScanJoinCurrentAndMode) {
    int32_t count = 0;
    char** ssids = Qor_WifiInterface_STA_getListAccessPointSsid(wifi, &count);
    ASSERT_EQ(2, count);
    EXPECT_STREQ("home", ssids[0]);
    EXPECT_STREQ("cafe", ssids[1]);
    // Each name is a buffer of its own, released before the array that holds the pointers.
    for (int32_t i = 0; i < count; ++i) Qor_releaseCharBuffer(ssids[i]);
    DeleteCharPointer(ssids);

    // Before a join the answer is an empty string, not null, and it is released like a filled one.
    char* current = Qor_WifiInterface_STA_getCurrentAccessPoint(wifi, 0);
    EXPECT_STREQ("", current);
    Qor_releaseCharBuffer(current);
    EXPECT_EQ(0, Qor_WifiInterface_STA_JoinAP(wifi, "home", "wrong", 0, 0));
    EXPECT_EQ(147, lastError());
    // The 1 after the password selects the _DEF form of the command, which the module keeps in its
    // flash.
    EXPECT_EQ(1, Qor_WifiInterface_STA_JoinAP(wifi, "home", "secret", 1, 0));
    EXPECT_EQ("AT+CWJAP_DEF=\"home\",\"secret\"\r\n", carrier->module.commands.back());
    current = Qor_WifiInterface_STA_getCurrentAccessPoint(wifi, 1);
    EXPECT_STREQ("home", current);
    Qor_releaseCharBuffer(current);

    // 0x101 is 0x100 + 1: the mode sent is 1, and the command is again the _DEF form.
    EXPECT_EQ(1, Qor_WifiInterface_setWifiMode(wifi, 0x101));
    EXPECT_EQ("AT+CWMODE_DEF=1\r\n", carrier->module.commands.back());
    clearError();
    EXPECT_EQ(0, Qor_WifiInterface_setWifiMode(wifi, 4));
    EXPECT_EQ(28, lastError());
    uint32_t mode = 0;
    EXPECT_EQ(1, Qor_WifiInterface_getWifiMode(wifi, &mode));
    EXPECT_EQ(1u, mode);
    carrier->module.silent = true;
    // With the module silent the call answers 0, yet 0x1202 comes back as 2: the high bits are
    // cleared even on failure.
    mode = 0x1202;
    EXPECT_EQ(0, Qor_WifiInterface_getWifiMode(wifi, &mode));
    EXPECT_EQ(2u, mode);
}
