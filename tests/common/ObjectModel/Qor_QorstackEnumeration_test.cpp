/*
 * Runs enumerations over scripted buses and checks what a callback is told, what the calls return
 * and which status each bus keeps. start() hands a profile to setSoftware and registers the
 * listener, which turns events into short text lines under its mutex, since they can come from
 * several threads. The tests then compare a copy of those lines. A closed gate holds a bus inside
 * its enumeration, so calls made meanwhile meet a run that cannot end early.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <mutex>
#include <thread>

#include "ObjectModel/Qor_Hobrin2Profile.h"
#include "ObjectModel/Qor_Qorstack.h"
#include "ObjectModel/Qor_StandardSoftwareProfile.h"
#include "support/Singleton/QorstackFixture.h"
#include "support/TestDevice.h"

namespace {

class BothBusesProfile : public Qor_StandardSoftwareProfile {
public:
    bool getBusSupport(Qor_BusType busType) const override {
        return busType == Qor_BusType_OrbNet || busType == Qor_BusType_ArtNet;
    }
};

class RecordingEnumerate : public Qor_Qorstack::CallBackEnumerate {
public:
    void onBusError(Qor_BusType busType, Qor_ErrorCode error) override {
        // Bus type, then error code, both as numbers. A bus that succeeds is reported here too,
        // with code 0: error 2 0.
        record("error " + std::to_string(busType) + " " + std::to_string(error));
    }
    void onDeviceFound(Qor_BusType busType, Qor_SupportState supportState, const std::string& title,
                       const std::string&) override {
        record("found " + std::to_string(busType) + " " + std::to_string(supportState) + " " +
               title);
    }
    void onEndEnumerate(Qor_ErrorCode error) override {
        record("end " + std::to_string(error));
        // Taken after record() has released it: std::mutex is not recursive, so holding it across
        // that call would deadlock.
        std::lock_guard<std::mutex> lock(mutex);
        endThread = std::this_thread::get_id();
    }

    std::vector<std::string> snapshot() {
        std::lock_guard<std::mutex> lock(mutex);
        return events;
    }
    size_t indexOf(const std::string& event) {
        const std::vector<std::string> all = snapshot();
        // A missing event gives events.size(), so it fails when it stands on the left of
        // EXPECT_LT.
        return std::find(all.begin(), all.end(), event) - all.begin();
    }

    std::mutex mutex;
    std::vector<std::string> events;
    std::thread::id endThread;

private:
    void record(const std::string& event) {
        std::lock_guard<std::mutex> lock(mutex);
        events.push_back(event);
    }
};

class QorstackEnumerationTest : public QorstackFixture {
protected:
    void TearDown() override {
        // The listener is a member of the fixture and is unregistered before the base class tears
        // the library down. pInstance() may be null, which is why it is tested first.
        if (Qor_Qorstack* library = Qor_Qorstack::pInstance())
            library->removeCallBackEnumerate(&listener);
        QorstackFixture::TearDown();
    }
    void start(Qor_SoftwareProfile* profile) {
        library()->setSoftware(static_cast<Qor_SoftwareCode>(5), "Enumerating", profile);
        library()->addCallBackEnumerate(&listener);
    }
    RecordingEnumerate listener;
};

TEST_F(QorstackEnumerationTest, RefusedBeforeSetSoftware) {
    library()->addCallBackEnumerate(&listener);
    // Enabled by hand, so the refusal can only come from the skipped setSoftware; the bus counts
    // no enumeration.
    library()->enableBus(Qor_BusType_OrbNet);
    EXPECT_FALSE(library()->enumerate(false, false));
    EXPECT_EQ(Qor_Object::getLastError(), Qor_Error_UsageError);
    EXPECT_NE(
        errorLines().find("[Qor_Qorstack::enumerateAssyncStart] Please call setSoftware() before"),
        std::string::npos)
        << errorLines();
    EXPECT_TRUE(listener.snapshot().empty());
    EXPECT_EQ(bus(Qor_BusType_OrbNet)->enumerations.load(), 0);
}

TEST_F(QorstackEnumerationTest, NoBusEndsAtOnceOnTheCallingThread) {
    start(new Qor_Hobrin2Profile);
    EXPECT_TRUE(library()->enumerate(false, false));
    EXPECT_EQ(listener.snapshot(), (std::vector<std::string>{"end 0"}));
    EXPECT_EQ(listener.endThread, std::this_thread::get_id());
    EXPECT_FALSE(library()->enumerateAssyncIsRunning());
}

TEST_F(QorstackEnumerationTest, OneBusFailsTheOtherSucceeds) {
    start(new BothBusesProfile);
    bus(Qor_BusType_OrbNet)->addFoundDevice(Qor_SupportState_Usable, "Parvo", "first");
    bus(Qor_BusType_OrbNet)->addFoundDevice(Qor_SupportState_FirmwareTooOld, "Drune", "second");
    bus(Qor_BusType_ArtNet)->failEnumeration(Qor_Error_Qor_DeviceDisconnected);

    // One failing bus makes the whole result false, while each status keeps its own bus's outcome.
    // Five events follow: two devices found, one result per bus, and the end.
    EXPECT_FALSE(library()->enumerate(true, false));
    EXPECT_EQ(Qor_Object::getLastError(), Qor_Error_Qor_BusEnumerationFailed);
    EXPECT_EQ(library()->getBusEnumerateStatus(Qor_BusType_OrbNet), Qor_Error_NoError);
    EXPECT_EQ(library()->getBusEnumerateStatus(Qor_BusType_ArtNet),
              Qor_Error_Qor_DeviceDisconnected);

    const std::vector<std::string> events = listener.snapshot();
    ASSERT_EQ(events.size(), 5u);
    // Buses run in parallel: only each bus's own order and the end are fixed.
    EXPECT_LT(listener.indexOf("found 2 0 Parvo"), listener.indexOf("found 2 3 Drune"));
    EXPECT_LT(listener.indexOf("found 2 3 Drune"), listener.indexOf("error 2 0"));
    EXPECT_LT(listener.indexOf("error 3 14"), events.size());
    EXPECT_EQ(events.back(), "end 62");
    EXPECT_NE(listener.endThread, std::this_thread::get_id());
    EXPECT_EQ(bus(Qor_BusType_OrbNet)->enumerations.load(), 1);
    EXPECT_EQ(bus(Qor_BusType_ArtNet)->enumerations.load(), 1);
}

TEST_F(QorstackEnumerationTest, ASecondStartIsRefusedWhileTheFirstRuns) {
    start(new BothBusesProfile);
    // Closed before the start, and entry is awaited, so the run is surely in progress when the
    // refusals below are checked. The status stays NotSet until the gate opens and the run ends.
    bus(Qor_BusType_OrbNet)->closeGate();
    ASSERT_TRUE(library()->enumerateAssyncStart(false, false));
    ASSERT_TRUE(bus(Qor_BusType_OrbNet)->waitEnumerationEntered(5000));

    EXPECT_TRUE(library()->enumerateAssyncIsRunning());
    EXPECT_FALSE(library()->enumerateAssyncStart(false, false));
    EXPECT_EQ(Qor_Object::getLastError(), Qor_Error_UsageError);
    EXPECT_FALSE(library()->checkAll(false));
    EXPECT_EQ(Qor_Object::getLastError(), Qor_Error_UsageError);
    EXPECT_EQ(library()->getBusEnumerateStatus(Qor_BusType_OrbNet), Qor_Error_NotSet);

    bus(Qor_BusType_OrbNet)->openGate();
    EXPECT_TRUE(library()->enumerateAssyncWaitFor());
    EXPECT_FALSE(library()->enumerateAssyncIsRunning());
    EXPECT_EQ(library()->getBusEnumerateStatus(Qor_BusType_OrbNet), Qor_Error_NoError);
    EXPECT_EQ(listener.snapshot().back(), "end 0");
    EXPECT_TRUE(library()->checkAll(false));
}

TEST_F(QorstackEnumerationTest, WaitForAKnownOrAbsentDevice) {
    start(new BothBusesProfile);
    auto* device = new TestDevice("ORB:Art:4", "art-4", Qor_BusType_ArtNet);
    bus(Qor_BusType_ArtNet)->addDevice(device);

    EXPECT_EQ(library()->waitForDeviceWithUID("ORB:Art:4", 60000, true, false), device);
    // A device already listed is returned even with a time-out of 0. The last argument asks for a
    // lock, which the caller must release.
    Qor_Device* locked = library()->waitForDeviceWithUID("ORB:Art:4", 0, true, true);
    ASSERT_EQ(locked, device);
    EXPECT_EQ(device->Qor_Mutex::getLockCount(), 1u);
    device->Qor_Mutex::unlock();

    // Cleared so that the TimeOut below must come from the call. With 0 an absent uid is given up
    // like one waited for: null and the same error.
    Qor_Object::setErrorD(Qor_Error_NoError, "");
    EXPECT_EQ(library()->waitForDeviceWithUID("ORB:Nobody", 0, true, false), nullptr);
    EXPECT_EQ(Qor_Object::getLastError(), Qor_Error_Qor_TimeOut);
    EXPECT_EQ(library()->waitForDeviceWithUID("ORB:Nobody", 30, true, false), nullptr);
    EXPECT_EQ(Qor_Object::getLastError(), Qor_Error_Qor_TimeOut);
}

}  // namespace
