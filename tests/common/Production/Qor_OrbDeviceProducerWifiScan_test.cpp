// The producers' Wi-Fi test: a second device's module scans for the produced
// device's access point (the driver against the scripted module).
#include <gtest/gtest.h>

#include "Production/Procedure/Qor_OrbDeviceProducer.h"
#include "support/Esp82xx/TestEsp82xxCarrier.h"
#include "support/ProductionServer/ProductionProcess.h"
#include "support/TestDevice.h"

namespace {

using ProducerWifiScan = ProductionFixture;

// A second device whose module offers itself for the scan.
struct Scanner : TestEsp82xxCarrier {
    Scanner() : Qor_Object("Scanner"), Qor_OrbInternetInterface(this) {}
    bool isInterfaceSupported(Qor_InterfaceType type) const override {
        return type == Qor_InterfaceType_Wifi || TestEsp82xxCarrier::isInterfaceSupported(type);
    }
};

// The scanner is opened when closed and scans once per test; the wanted point
// is found whole among others, never inside a longer serial's name.
TEST_F(ProducerWifiScan, ScannerFindsTheAccessPointWhole) {
    Scanner scanner;
    scanner.module.visible = {{3, "QOR 2000123", -50, "aa:bb:cc:dd:ee:01", 6, "pw"},
                              {4, "home", -67, "aa:bb:cc:dd:ee:02", 1, "pw"},
                              {3, "QOR 20001 (setup)", -70, "aa:bb:cc:dd:ee:03", 11, "pw"}};
    struct Case {
        const char* wanted;
        bool found;
    };
    const Case cases[] = {{"QOR 2000123", true}, {"QOR 20001", true}, {"home", true},
                          {"QOR 200012", false}, {"QOR 2000", false}, {"QOR 2000124", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.wanted);
        scanner.close(Qor_DeviceState_Closed, Qor_Error_NoError);
        scanner.module.commands.clear();
        Qor_Object::setErrorD(Qor_Error_NoError, "");
        EXPECT_EQ(Qor_OrbDeviceProducer::testWifi(&scanner, c.wanted), c.found)
            << Qor_Object::getLastErrorDescription();
        EXPECT_TRUE(scanner.isOpen());
        size_t scans = 0;
        for (const std::string& line : scanner.module.commands) scans += line == "AT+CWLAP\r\n";
        EXPECT_EQ(scans, 1u);
        if (!c.found) {
            EXPECT_EQ(Qor_Object::getLastError(), Qor_Error_Qor_TestFailed);
            EXPECT_NE(Qor_Object::getLastErrorDescription().find("Wifi AP not found"),
                      std::string::npos)
                << Qor_Object::getLastErrorDescription();
        }
    }
    // A module that does not answer the scan fails the test with its own error.
    scanner.module.replies["AT+CWLAP"] = "AT+CWLAP\r\n\r\nERROR\r\n";
    Qor_Object::setErrorD(Qor_Error_NoError, "");
    EXPECT_FALSE(Qor_OrbDeviceProducer::testWifi(&scanner, "home"));
    EXPECT_NE(Qor_Object::getLastError(), Qor_Error_Qor_TestFailed);
    scanner.close(Qor_DeviceState_Closed, Qor_Error_NoError);

    // A device without a module cannot scan: false without an error of the test's
    // own.
    TestDevice plain("plain");
    Qor_Object::setErrorD(Qor_Error_NoError, "");
    EXPECT_FALSE(Qor_OrbDeviceProducer::testWifi(&plain, "home"));
    EXPECT_NE(Qor_Object::getLastError(), Qor_Error_Qor_TestFailed);
}

}  // namespace
