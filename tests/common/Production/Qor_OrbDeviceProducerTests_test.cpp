// The producers' shared device tests against a device clock the test sets.
#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>

#include "Interfaces/Qor_RtcInterface.h"
#include "Production/Procedure/Qor_OrbDeviceProducer.h"
#include "Production/TestSteps/Qor_ProductionClock.h"
#include "common/StandAlone/Interfaces/MemoryCsaDevice.h"
#include "support/ProductionServer/ProductionProcess.h"
#include "support/ProductionServer/TestClockDevice.h"
#include "support/ProductionServer/TestProducer.h"

namespace {

// Puts the producers' shared checks of device clock, access point name and stand-alone mode
// through their passing and failing cases. Time stands still at the value a test assigns and
// sleeping returns at once, so a check sees exactly the moment chosen and loses no time waiting.
// The fixture also fixes the process's time zone to Paris for each test and puts the earlier one
// back afterwards, since local readings depend on it.
class FixedClock : public Qor_ProductionClock {
public:
    std::time_t unixTime() const override { return now; }
    void sleepMs(uint32_t) override {}
    std::time_t now = 0;
};

class ProducerDeviceTests : public ClockedProductionFixture<FixedClock> {
protected:
    void SetUp() override {
        ClockedProductionFixture::SetUp();
        // The value is copied into a string because the pointer from getenv may no longer hold it
        // after setenv.
        if (const char* zone = std::getenv("TZ")) previousZone = zone;
        setenv("TZ", "Europe/Paris", 1);
        // The C library takes up the changed TZ here; a local time conversion need not look at the
        // variable again by itself.
        tzset();
    }
    void TearDown() override {
        // An empty string means there was no zone to put back, so the variable is removed instead
        // of being set to nothing.
        if (previousZone.empty())
            unsetenv("TZ");
        else
            setenv("TZ", previousZone.c_str(), 1);
        tzset();
        ClockedProductionFixture::TearDown();
    }
    std::string previousZone;
};

// Paris changes to summer time at 2021-03-28 01:00 UTC: the device's local reading is
// compared in the zone's time of that moment on both sides of the change.
TEST_F(ProducerDeviceTests, ClockWithinTwoSecondsAcrossTheSummerChange) {
    constexpr std::time_t change = 1616893200;  // 2021-03-28 01:00:00 UTC
    TestProducer producer;
    ClockDevice device;
    // One minute before the change the local time is 01:59, one minute after it is 03:01. A
    // reading converted with the other side's offset would be wrong by 3600 seconds and miss the
    // limit of two.
    for (std::time_t now : {change - 60, change + 60}) {
        for (int offset : {-3, -2, 0, 2, 3}) {
            SCOPED_TRACE(std::to_string(now) + " " + std::to_string(offset));
            clock.now = now;
            device.reading = {};
            device.reading.fromEpoch(now + offset, nullptr);
            // Both limits belong to the passing range: 2 seconds off passes, 3 fails.
            const bool passes = offset >= -2 && offset <= 2;
            Qor_Object::setErrorD(Qor_Error_NoError, "");
            EXPECT_EQ(producer.testDeviceClock(&device), passes);
            if (!passes) {
                EXPECT_EQ(Qor_Object::getLastError(), Qor_Error_Qor_TestFailed);
                // The message gives both times as epochs. For the first moment and offset -3 it
                // reads 1616893137 against 1616893140.
                EXPECT_NE(Qor_Object::getLastErrorDescription().find(
                              "Clock test failed : epoch read : " + std::to_string(now + offset) +
                              " | must be : " + std::to_string(now)),
                          std::string::npos)
                    << Qor_Object::getLastErrorDescription();
            }
        }
    }
    device.readable = false;
    EXPECT_FALSE(producer.testDeviceClock(&device));
    // A device without a clock gets its own code, different from a clock that is merely wrong.
    TestDevice noClock("plain");
    EXPECT_FALSE(producer.testDeviceClock(&noClock));
    EXPECT_EQ(Qor_Object::getLastError(), Qor_Error_Qor_NotSupported);
}

// A serial's access point is found whole or before a separator, never inside a longer
// serial; with no scanner or no name nothing is scanned.
TEST_F(ProducerDeviceTests, AccessPointNamesMatchWhole) {
    struct Case {
        const char* name;
        const char* wanted;
        bool match;
    };
    // "Parvo10A_123" starts with the wanted name but goes on with a digit, so it is another
    // serial, while a space ends the name. Case counts. An empty wanted name would be the start of
    // any name, so it has to be turned down explicitly.
    const Case cases[] = {
        {"Parvo10A_12", "Parvo10A_12", true},   {"Parvo10A_12 (setup)", "Parvo10A_12", true},
        {"Parvo10A_123", "Parvo10A_12", false}, {"Parvo10A_1", "Parvo10A_12", false},
        {"parvo10a_12", "Parvo10A_12", false},  {"anything", "", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Qor_OrbDeviceProducer::isWantedAccessPoint(c.name, c.wanted), c.match)
            << c.name << " / " << c.wanted;
    EXPECT_FALSE(Qor_OrbDeviceProducer::testWifi(nullptr, "Parvo10A_12"));
    EXPECT_NE(Qor_Object::getLastErrorDescription().find("No Wifi Test Interface selected"),
              std::string::npos);
    TestDevice scanner("scanner");
    EXPECT_FALSE(Qor_OrbDeviceProducer::testWifi(&scanner, ""));
    EXPECT_EQ(Qor_Object::getLastError(), Qor_Error_Qor_TestFailed);
    // The empty name is turned down before the scanner is even opened.
    EXPECT_EQ(scanner.openCommunicationCalls, 0);
}

// A show that does not start, or a device that stays in stand-alone mode, fails the test.
TEST_F(ProducerDeviceTests, StandAloneEnteredAndLeft) {
    struct Player : MemoryCsaDevice {
        // The comma counts the call first and then returns the preset result, so failed attempts
        // are counted as well.
        bool enterStandAloneMode() override { return ++enters, enterWorks; }
        bool leaveStandAloneMode() override { return ++leaves, leaveWorks; }
        int enters = 0, leaves = 0;
        bool enterWorks = true, leaveWorks = true;
    };
    struct Device : TestDevice {
        Device() : TestDevice("player") {}
        bool isInterfaceSupported(Qor_InterfaceType type) const override {
            return type == Qor_InterfaceType_DmxComputedStandAlone;
        }
        // The requested type is not looked at; isInterfaceSupported alone limits what this device
        // offers.
        Qor_Interface* getInterface(Qor_InterfaceType) override { return &player; }
        Player player;
    } device;
    TestProducer producer;
    EXPECT_TRUE(producer.testStandAlone(&device));
    device.player.leaveWorks = false;
    EXPECT_FALSE(producer.testStandAlone(&device));
    device.player.enterWorks = false;
    EXPECT_FALSE(producer.testStandAlone(&device));
    // Three runs entered the mode, but the last one failed on entering and so did not try to
    // leave: 3 against 2.
    EXPECT_EQ(device.player.enters, 3);
    EXPECT_EQ(device.player.leaves, 2);
    TestDevice plain("plain");
    EXPECT_FALSE(producer.testStandAlone(&plain));
}

}  // namespace
