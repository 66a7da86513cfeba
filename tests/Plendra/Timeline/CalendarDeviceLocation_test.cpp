#include <gtest/gtest.h>

#include <chrono>
#include <future>
#include <memory>
#include <thread>

#include "../HardwareLink/CalendarPlayWrite.h"
#include "../Writers/WritersTestSupport.h"
#include "Qorvane/Qor_Device.h"
#include "Qorvane/Qor_DeviceCache.h"
#include "Runtime/Qor_MutexLocker.h"
#include "Wrapper/C/Qor_C_wrapper.h"
#include "Wrapper/C/Qor_C_wrapperFrame.h"
#include "support/ProductionServer/TestInterfaceDevice.h"
#include "support/TestBus.h"
#include "support/TestRtcInterface.h"

namespace {

using namespace Plendra;
using namespace std::chrono_literals;

// A device's clock whose place is read under the device's lock, as a network model reads its
// settings (and reloads them over the network when they are stale).
class LockedClockDevice : public TestInterfaceDevice<TestRtcInterface, Qor_InterfaceType_Rtc> {
public:
    LockedClockDevice() : TestInterfaceDevice("locked-clock") {}
    bool getRtc(RtcData&) override { return false; }
    bool setRtc(const RtcData&) override { return false; }
    int getAdvancedRtcSupport() const override { return 0; }
    bool getSunriseSunsetParam(int& zone, double& latitude, double& longitude) override {
        Qor_MutexLocker locker(static_cast<Qor_Device*>(this));
        zone = 60;
        latitude = 48.1;
        longitude = 11.6;
        return true;
    }
    bool setSunriseSunsetParam(int, double, double) override { return false; }
};

class CalendarDeviceLocation : public ::testing::Test {
protected:
    void SetUp() override {
        Qor_initCWrapper();
        clock = new LockedClockDevice;
        bus.addDevice(clock);
        device = Qorvane::Qor_DeviceCache::deviceWrapperForHandle(
            Qor_CWrapper::handleFor(static_cast<Qor_Device*>(clock)));
        ASSERT_TRUE(device && device->open(true));
        noted.picked.pick = [this] { return device; };
    }
    void TearDown() override {
        if (holder.joinable()) holder.join();
        if (device) device->destroyDevice();
        device.reset();
        Qorvane::Qor_DeviceCache::takeAll();
        Qor_finalizeCWrapper();
    }
    // Another thread holds the device's lock for `span` or until let go, as a show write does
    // while the device takes its time to answer.
    void holdDevice(std::chrono::milliseconds span) {
        std::promise<void> held;
        holder = std::thread([this, span, &held, release = letGo.get_future()] {
            Qor_MutexLocker locker(static_cast<Qor_Device*>(clock));
            held.set_value();
            heldToTheEnd = release.wait_for(span) == std::future_status::timeout;
        });
        held.get_future().wait();
    }

    WritersTest::MainQueue mainQueue;
    TestBus bus;
    LockedClockDevice* clock = nullptr;  // owned by the bus
    std::shared_ptr<Qorvane::Qor_Device> device;
    std::thread holder;
    std::promise<void> letGo;
    bool heldToTheEnd = false;
    CalendarRig::NotedCalendar noted;
    CalendarViewModel& calendar = noted.calendar;
};

TEST_F(CalendarDeviceLocation, ABusyDeviceLeavesTheMainThreadFreeAndItsPlaceFollows) {
    // Held far longer than any run takes: a read that waited on the lock returns only once
    // the hold ran out.
    holdDevice(60s);
    calendar.readDeviceLocation();
    letGo.set_value();
    holder.join();
    EXPECT_FALSE(heldToTheEnd);
    EXPECT_TRUE(mainQueue.runUntil([this] { return calendar.timeZone == 60; }));
    EXPECT_DOUBLE_EQ(calendar.latitude, 48.1);
    EXPECT_DOUBLE_EQ(calendar.longitude, 11.6);
}

TEST_F(CalendarDeviceLocation, APlaceReadBeforeTheDeviceClosedDoesNotOverrideTheDefault) {
    holdDevice(800ms);
    calendar.readDeviceLocation();
    device->close();
    calendar.readDeviceLocation();
    EXPECT_DOUBLE_EQ(calendar.latitude, CalendarViewModel::defaultLatitude);
    holder.join();
    mainQueue.runUntil([] { return false; }, 300ms);
    EXPECT_DOUBLE_EQ(calendar.latitude, CalendarViewModel::defaultLatitude);
    EXPECT_EQ(calendar.timeZone, 0);
}

}  // namespace
