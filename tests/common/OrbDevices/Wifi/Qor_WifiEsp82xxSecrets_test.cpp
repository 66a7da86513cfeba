// With every log stream on, the network name and passphrase of a join, an access-point
// setting and a failed or silent exchange are written nowhere.
#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "Runtime/Qor_MasterObject.h"
#include "support/Esp82xx/TestEsp82xxCarrier.h"

TEST(WifiSecrets, NeverLogged) {
    const std::string ssid = "Net-7f3a91", pass = "pass-c0ffee42";
    std::ostringstream errors, warnings, infos;
    std::ostream* previous = Qor_MasterObject::instance().errorStream();
    Qor_Object::setClassErrorStream(&errors);
    Qor_Object::setClassWarningStream(&warnings);
    Qor_Object::setClassInfoStream(&infos);
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    {
        TestEsp82xxCarrier carrier;
        EXPECT_TRUE(carrier.open(true));
        carrier.module.visible = {{3, ssid, -50, "aa:bb:cc:dd:ee:ff", 6, pass}};
        EXPECT_FALSE(carrier.STA_joinAP(ssid, pass + "x", false, false));
        EXPECT_TRUE(carrier.STA_joinAP(ssid, pass, true, false));
        EXPECT_TRUE(carrier.AP_setApConfiguration(ssid, pass, 6, Qor_WifiInterface::WPA2_PSK, 4,
                                                  true, false, true, true));
        carrier.module.replies["AT+CWJAP_CUR=\"" + ssid + "\",\"" + pass + "\""] =
            "AT+CWJAP_CUR=\"" + ssid + "\",\"" + pass + "\"\r\n\x01+CWJAP:9\r\nFAIL\r\n";
        carrier.STA_joinAP(ssid, pass, false, true);
        carrier.close(Qor_DeviceState_Closed, Qor_Error_NoError);
    }
    std::string all = testing::internal::GetCapturedStdout();
    all += testing::internal::GetCapturedStderr();
    Qor_Object::setClassErrorStream(previous);
    Qor_Object::setClassWarningStream(nullptr);
    Qor_Object::setClassInfoStream(nullptr);
    all += errors.str() + warnings.str() + infos.str();
    EXPECT_EQ(std::string::npos, all.find(ssid)) << all;
    EXPECT_EQ(std::string::npos, all.find(pass)) << all;
}
