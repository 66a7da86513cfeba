/*
 * Checks the bridges that turn library events into calls of C function pointers: how they are
 * added, what they pass on and when they fall silent. The tests raise events directly on the
 * library, a device or a bridge; the callbacks log them in a Seen reached through the user
 * pointer, and the log is compared. Adding a bridge writes its handle into _cbind of the record,
 * and removal goes by that value, so a record used twice names only its newest bridge. Tests that
 * finalize the wrapper set it up again at their end. The software profile bridge is compared with
 * the standard profile.
 */
#include <gtest/gtest.h>
#include <malloc.h>

#include <string>
#include <vector>

#include "ObjectModel/Qor_Qorstack.h"
#include "Qor_C_wrapperTestSupport.h"
#include "Wrapper/C/Qor_CBind_CallBackOnProgress.h"
#include "Wrapper/C/Qor_CBind_ConfigurationChangedListener.h"
#include "Wrapper/C/Qor_CBind_SoftwareProfile.h"
#include "Wrapper/C/Qor_C_wrapperFrame.h"

// The sanitizer runtime's count of allocated bytes; null without it.
extern "C" size_t __sanitizer_get_current_allocated_bytes() __attribute__((weak));

namespace {

// What the C callbacks saw, reached through the user pointer.
struct Seen {
    // One line of text per call, so a single comparison checks number, order and arguments.
    std::vector<std::string> events;
    // Starts as no handle, so a callback that did not run cannot pass for one that delivered a
    // device.
    uint64_t device = QOR_NO_HANDLE;
    // What the arrival callback returns to the library; 1 must come out of onDeviceArrival as
    // true.
    uint8_t arrivalAnswer = 1;
    // The record that a callback uses to remove itself. It is not owned, and must be set before
    // the event, since the callback dereferences it.
    Qor_C_DeviceStateChange* removeOnCall = nullptr;
};

// The user pointer given at registration must be the address of a Seen. The callbacks are plain C
// functions without captures, so this is how they reach the state of the test.
Seen& seen(void* user) { return *static_cast<Seen*>(user); }

// The empty braces zero the record, so _cbind is 0 until an add fills it in.
Qor_C_CallBackEnumerate enumerateRecord() {
    Qor_C_CallBackEnumerate record{};
    record.OnBusError = [](void* user, int32_t bus, int32_t error) {
        seen(user).events.push_back("bus " + std::to_string(bus) + " " + std::to_string(error));
    };
    record.OnDeviceFound = [](void* user, int32_t bus, int32_t support, const char* title,
                              const char* description) {
        // The two texts are copied into the log at once, so it does not depend on how long the
        // caller keeps them.
        seen(user).events.push_back("found " + std::to_string(bus) + " " + std::to_string(support) +
                                    " " + title + " " + description);
    };
    record.OnEndEnumerate = [](void* user, int32_t error) {
        seen(user).events.push_back("end " + std::to_string(error));
    };
    return record;
}

// Raises one event of each kind, so a listening bridge logs three entries and a removed one none.
void emitEnumeration() {
    libQRV()->emitOnBusError(Qor_BusType_OrbNet, Qor_Error_Qor_TimeOut);
    libQRV()->emitOnDeviceFound(Qor_BusType_OrbNet, Qor_SupportState_Usable, "Parvo", "net");
    libQRV()->emitEndEnumeration(Qor_Error_NoError);
}

class QorCWrapperCallBacks : public ::testing::Test, public CWrapperFixture {};

TEST_F(QorCWrapperCallBacks, EnumerationEventsUntilRemovedAndTheBridgeStays) {
    Seen first, second;
    Qor_C_CallBackEnumerate record = enumerateRecord();
    Qor_addCallBackEnumerate(&first, &record);
    // Must be saved here: the second add overwrites _cbind, and without this copy the first bridge
    // could no longer be named for removal.
    const uint64_t firstBridge = record._cbind;
    EXPECT_GE(firstBridge, 2u);
    emitEnumeration();
    // Bus and error arrive as plain numbers: OrbNet is 2, the timeout 17 and no error 0.
    EXPECT_EQ(first.events,
              (std::vector<std::string>{
                  "bus 2 17", "found 2 " + std::to_string(Qor_SupportState_Usable) + " Parvo net",
                  "end 0"}));

    // Registered twice: two bridges, _cbind names the newer.
    Qor_addCallBackEnumerate(&second, &record);
    EXPECT_GT(record._cbind, firstBridge);
    // Takes away the newer bridge, the one _cbind names now, so the first user must still get its
    // three events.
    Qor_removeCallBackEnumerate(&record);
    first.events.clear();
    emitEnumeration();
    EXPECT_EQ(first.events.size(), 3u);
    EXPECT_TRUE(second.events.empty());
    // The removed bridge stays with its handle: a second removal changes nothing, silently.
    clearError();
    Qor_removeCallBackEnumerate(&record);
    EXPECT_EQ(lastError(), 0);
    EXPECT_TRUE(cWrapperHandleManger.load()->isValidHandle(record._cbind));

    // Putting the saved handle back makes the same record name the first bridge again.
    record._cbind = firstBridge;
    Qor_removeCallBackEnumerate(&record);
    first.events.clear();
    emitEnumeration();
    EXPECT_TRUE(first.events.empty());
}

TEST_F(QorCWrapperCallBacks, EventsAfterFinalizeAreDropped) {
    Seen user;
    Qor_C_CallBackEnumerate record = enumerateRecord();
    Qor_addCallBackEnumerate(&user, &record);
    // The bridge is still registered when the table goes, so the events below can reach it and
    // must stop there.
    Qor_finalizeCWrapper();
    emitEnumeration();
    EXPECT_TRUE(user.events.empty());
    // Leaves the wrapper initialized, as the test found it.
    Qor_initCWrapper();
}

TEST_F(QorCWrapperCallBacks, HotPlugWithoutArrivalStillHearsDepartures) {
    Seen user;
    Qor_C_CallBackHotPlug record{};
    record.onDeviceLeft = [](void* u, uint64_t device, int32_t bus) -> uint8_t {
        seen(u).device = device;
        seen(u).events.push_back("left " + std::to_string(bus));
        return 1;
    };
    record.onDeviceListChanged = [](void* u) { seen(u).events.push_back("changed"); };
    Qor_addCallBackHotPlug(&user, &record);
    // With no arrival callback in the record the answer is false and nothing is logged, while the
    // two callbacks that are set go on working.
    EXPECT_FALSE(libQRV()->onDeviceArrival(device, Qor_SupportState_Usable, Qor_BusType_OrbNet,
                                           "PARVO11A", "net"));
    EXPECT_TRUE(libQRV()->onDeviceLeft(device, Qor_BusType_OrbNet));
    libQRV()->onDeviceListChanged();
    EXPECT_EQ(user.events, (std::vector<std::string>{"left 2", "changed"}));
    EXPECT_EQ(user.device, Qor_CWrapper::handleFor(device));

    // A record naming an enumeration bridge removes nothing.
    Qor_C_CallBackEnumerate enumerate = enumerateRecord();
    Seen other;
    Qor_addCallBackEnumerate(&other, &enumerate);
    Qor_C_CallBackHotPlug wrong{};
    // A valid handle, but of the other kind of bridge: removal must check the kind and answer 68.
    wrong._cbind = enumerate._cbind;
    clearError();
    Qor_removeCallBackHotPlug(&wrong);
    EXPECT_EQ(lastError(), 68);
    Qor_removeCallBackEnumerate(&enumerate);
    Qor_removeCallBackHotPlug(&record);
    user.events.clear();
    libQRV()->onDeviceListChanged();
    EXPECT_TRUE(user.events.empty());
}

TEST_F(QorCWrapperCallBacks, ArrivalHandleIsTheDeviceHandle) {
    Seen user;
    Qor_C_CallBackHotPlug record{};
    record.onDeviceArrival = [](void* u, uint64_t device, int32_t support, int32_t bus,
                                const char* model, const char* connection) -> uint8_t {
        seen(u).device = device;
        seen(u).events.push_back(std::to_string(support) + " " + std::to_string(bus) + " " + model +
                                 " " + connection);
        return seen(u).arrivalAnswer;
    };
    Qor_addCallBackHotPlug(&user, &record);
    EXPECT_TRUE(libQRV()->onDeviceArrival(device, Qor_SupportState_Usable, Qor_BusType_OrbNet,
                                          "PARVO11A", "192.0.2.7"));
    EXPECT_EQ(user.events, std::vector<std::string>{std::to_string(Qor_SupportState_Usable) +
                                                    " 2 PARVO11A 192.0.2.7"});
    // Asking again for the handle of the same device gives the same number, so C code can compare
    // handles to recognise a device.
    EXPECT_EQ(Qor_CWrapper::handleFor(device), user.device);
    clearError();
    // 0 means closed but is also what a bad handle returns, so the error code is needed to tell
    // the two apart.
    EXPECT_EQ(Qor_Device_getDeviceState(user.device), 0);
    EXPECT_EQ(lastError(), 0);
    // The per-handle functions see the bridge as a hot-plug listener.
    EXPECT_EQ(Qor_hasCallBackHotPlug(record._cbind), 0);
    Qor_removeCallBackHotPlug(&record);
}

// Logs a change as old>new, so closed to error reads 0>9.
void recordState(void* user, uint64_t device, int32_t oldState, int32_t newState) {
    seen(user).device = device;
    seen(user).events.push_back(std::to_string(oldState) + ">" + std::to_string(newState));
}

TEST_F(QorCWrapperCallBacks, StateListenerKeepsItsOwnCopyOfTheRecord) {
    Seen user;
    const uint64_t handle = Qor_CWrapper::handleFor(device);
    // On the heap, so that the record can really be freed while the bridge is still in use.
    auto* record = new Qor_C_DeviceStateChange{0, recordState};
    Qor_Device_addDeviceStateChangeListener(handle, record, &user);
    // Removal needs this value, and the record that holds it is deleted next.
    const uint64_t cbind = record->_cbind;
    // The caller's record may go once added.
    delete record;
    device->setDeviceState(Qor_DeviceState_Error);
    EXPECT_EQ(user.events, std::vector<std::string>{"0>9"});
    EXPECT_EQ(user.device, handle);

    // A bridge of another device is left alone.
    TestDevice other("ORB:Parvo11A:43");
    const uint64_t otherHandle = Qor_CWrapper::handleFor(&other);
    // The bridge exists but belongs to the first device, so this call must not remove it; the next
    // state change proves it by logging a second event.
    Qor_Device_removeDeviceStateChangeListener(otherHandle, &cbind);
    device->setDeviceState(Qor_DeviceState_Closed);
    EXPECT_EQ(user.events.size(), 2u);

    Qor_Device_removeDeviceStateChangeListener(handle, &cbind);
    device->setDeviceState(Qor_DeviceState_Error);
    EXPECT_EQ(user.events.size(), 2u);
    clearError();
    // Unlike an enumeration bridge, which keeps its handle after removal, a removed state bridge
    // is no longer found, so the second removal gives 68.
    Qor_Device_removeDeviceStateChangeListener(handle, &cbind);
    EXPECT_EQ(lastError(), 68);
}

// Found from outside: the last state change, 12 (destroyed), came with the all-ones handle,
// the table having forgotten the device by then. It carries the device's own handle.
TEST_F(QorCWrapperCallBacks, DestroyedStateCarriesTheDeviceHandle) {
    Seen user;
    auto* doomed = new TestDevice("ORB:Parvo11A:44");
    // Taken before the deletion, since afterwards there is no device left to ask for its handle.
    const uint64_t handle = Qor_CWrapper::handleFor(doomed);
    Qor_C_DeviceStateChange record{0, recordState};
    Qor_Device_addDeviceStateChangeListener(handle, &record, &user);
    Qor_Device::DeleteDeviceAndNull(doomed);
    // Stops the test here when nothing was logged, because back() on an empty vector is undefined.
    ASSERT_FALSE(user.events.empty());
    // Compares the last three characters only, so the state before destruction does not matter.
    EXPECT_EQ(user.events.back().substr(user.events.back().size() - 3), ">12");
    EXPECT_EQ(user.device, handle);
}

// The heap in use, as the sanitizer's allocator (when it is there) or glibc counts it.
size_t heapInUse() {
    // The symbol is declared weak: its address is null when no sanitizer runtime is linked, so the
    // address must be tested before the call.
    if (&__sanitizer_get_current_allocated_bytes) return __sanitizer_get_current_allocated_bytes();
    return mallinfo2().uordblks;
}

// Found from outside: every listener registration through the exported interface kept about
// 48 bytes (100,000 add and remove cycles), the port the library called being never freed.
// A removed state listener, bridge and port, leaves nothing behind; so does one removed
// inside its own call.
TEST_F(QorCWrapperCallBacks, AddRemoveCyclesKeepNoMemory) {
    const uint64_t handle = Qor_CWrapper::handleFor(device);
    Seen user;
    // The lambda cannot capture, so it takes the device from its arguments and the bridge handle
    // from the record that the user pointer leads to.
    Qor_C_DeviceStateChange selfRemoving{0, [](void* u, uint64_t device, int32_t, int32_t) {
                                             Qor_Device_removeDeviceStateChangeListener(
                                                 device, &seen(u).removeOnCall->_cbind);
                                         }};
    user.removeOnCall = &selfRemoving;
    // Each round adds and removes a plain listener. Each tenth round also adds one that removes
    // itself when the state changes; the states alternate, rounds 10 and 30 setting error and 20
    // and 40 closed, so that successive changes are real ones.
    auto cycle = [&](int round) {
        Qor_C_DeviceStateChange record{0, recordState};
        Qor_Device_addDeviceStateChangeListener(handle, &record, nullptr);
        Qor_Device_removeDeviceStateChangeListener(handle, &record._cbind);
        if (round % 10 == 0) {
            Qor_Device_addDeviceStateChangeListener(handle, &selfRemoving, &user);
            device->setDeviceState(round % 20 ? Qor_DeviceState_Error : Qor_DeviceState_Closed);
        }
    };
    // A run before measuring lets containers and allocator reach their working size, so that their
    // growth is not counted as a leak.
    for (int round = 0; round < 1000; ++round) cycle(round);
    const size_t before = heapInUse();
    for (int round = 0; round < 100000; ++round) cycle(round);
    const size_t after = heapInUse();
    // The sizes are unsigned, so a heap that shrank must count as 0 and not wrap around to a huge
    // number. One byte kept per round would already make 100,000, above the 65,536 allowed.
    EXPECT_LT(after > before ? after - before : 0, size_t(64 * 1024)) << before << " " << after;
}

TEST_F(QorCWrapperCallBacks, StateListenerRemovedInItsOwnCallback) {
    Seen user;
    const uint64_t handle = Qor_CWrapper::handleFor(device);
    Qor_C_DeviceStateChange record{
        0, [](void* u, uint64_t device, int32_t, int32_t) {
            Seen& s = seen(u);
            Qor_Device_removeDeviceStateChangeListener(device, &s.removeOnCall->_cbind);
            // Still alive until this call returns.
            s.events.push_back(Qor_Device_getDeviceState(device) == 9 ? "in call" : "wrong");
        }};
    user.removeOnCall = &record;
    // The add fills in _cbind of this very record, which the callback reads through removeOnCall,
    // so the record must stay alive during the state changes.
    Qor_Device_addDeviceStateChangeListener(handle, &record, &user);
    device->setDeviceState(Qor_DeviceState_Error);
    device->setDeviceState(Qor_DeviceState_Closed);
    // One entry for two state changes: the first call removed the listener and could still use the
    // device handle after that.
    EXPECT_EQ(user.events, std::vector<std::string>{"in call"});
    clearError();
    Qor_Device_removeDeviceStateChangeListener(handle, &record._cbind);
    EXPECT_EQ(lastError(), 68);
}

TEST_F(QorCWrapperCallBacks, ProgressMessagesNarrowedWithQuestionMarks) {
    Seen user;
    Qor_C_CallBackOnProgress record{};
    record.OnStandAloneWritingProgress = [](void* u, uint64_t device, uint32_t step, uint32_t count,
                                            const char* message) {
        seen(u).device = device;
        seen(u).events.push_back("w " + std::to_string(step) + "/" + std::to_string(count) + " " +
                                 message);
    };
    // Creates the bridge without registering it anywhere, so the test itself calls it as the
    // library would. The last argument receives its handle.
    auto* port = Qor_CBind_CallBackOnProgress::create(record, &user, &record._cbind);
    ASSERT_NE(port, nullptr);
    Qor_WString text;
    text.fromString("Step ");
    // Does not fit a narrow character and must become a question mark; the exclamation mark after
    // it shows that the rest of the text still follows.
    text.push_back(0x263A);
    text.push_back(L'!');
    port->OnStandAloneWritingProgress(device, 3, 7, text);
    port->OnStandAloneReadingProgress(device, 1, 1, text);  // null field: skipped
    EXPECT_EQ(user.events, std::vector<std::string>{"w 3/7 Step ?!"});
    EXPECT_EQ(user.device, Qor_CWrapper::handleFor(device));
}

// The Art-Net configuration bridge works from its own copy of the record, hands the node's
// device over as its handle, skips a null field and goes quiet once the table is gone.
TEST_F(QorCWrapperCallBacks, ConfigurationChangesThroughACopiedRecord) {
    Seen user;
    Qor_C_ConfigurationChangedListener record{};
    record.onConfigurationChanged = [](void* u, uint64_t device) {
        seen(u).device = device;
        seen(u).events.push_back("changed");
    };
    auto* port = Qor_CBind_ConfigurationChangedListener::create(record, &user, &record._cbind);
    ASSERT_NE(port, nullptr);
    EXPECT_GE(record._cbind, 2u);
    record.onConfigurationChanged = nullptr;  // the bridge keeps what it was given
    port->onConfigurationChanged(device);
    EXPECT_EQ(user.events, std::vector<std::string>{"changed"});
    EXPECT_EQ(user.device, Qor_CWrapper::handleFor(device));

    Seen silent;
    uint64_t second = 0;
    // The record now holds a null callback, so this bridge has nothing to call. Its handle goes
    // into a separate variable, which keeps the first one in the record for the comparison.
    auto* empty = Qor_CBind_ConfigurationChangedListener::create(record, &silent, &second);
    ASSERT_NE(empty, nullptr);
    EXPECT_GT(second, record._cbind);
    empty->onConfigurationChanged(device);
    EXPECT_TRUE(silent.events.empty());

    Qor_finalizeCWrapper();
    // The bridge is still called after the table has gone; the event must be dropped, so the count
    // stays at 1.
    port->onConfigurationChanged(device);
    EXPECT_EQ(user.events.size(), 1u);
    uint64_t none = 0;
    // Without a table no bridge can be made: the result is null, and the 0 in the output is
    // replaced by the value for no handle.
    EXPECT_EQ(Qor_CBind_ConfigurationChangedListener::create(record, &user, &none), nullptr);
    EXPECT_EQ(none, QOR_NO_HANDLE);
    Qor_initCWrapper();
}

TEST(QorCWrapperSoftwareProfile, NullFieldsAnswerAsTheStandardProfile) {
    const Qor_StandardSoftwareProfile standard;
    const Qor_CBind_SoftwareProfile empty(Qor_C_SoftwareProfile{}, nullptr);
    // Both profiles are asked the same question, so the test holds no expected values of its own
    // and follows the standard profile if that changes.
    for (int32_t bus = -1; bus <= 5; ++bus) {
        EXPECT_EQ(empty.getBusSupport(static_cast<Qor_BusType>(bus)),
                  standard.getBusSupport(static_cast<Qor_BusType>(bus)));
        EXPECT_EQ(empty.updateDeviceListOnManualChange(static_cast<Qor_BusType>(bus)),
                  standard.updateDeviceListOnManualChange(static_cast<Qor_BusType>(bus)));
    }
    EXPECT_EQ(empty.enumerateUsedDevice(), standard.enumerateUsedDevice());
    EXPECT_EQ(empty.enumerateCloseAllDevices(), standard.enumerateCloseAllDevices());
    EXPECT_EQ(empty.shouldBeDeletedByQor(), standard.shouldBeDeletedByQor());
    EXPECT_EQ(empty.isInInternetOfflineMode(), standard.isInInternetOfflineMode());

    int user = 0;
    Qor_C_SoftwareProfile record{};
    // Counts its calls through the user pointer, so the 2 checked below shows that both questions
    // reached it with the right pointer.
    record.getBusSupport = [](void* u, int32_t bus) -> uint8_t {
        ++*static_cast<int*>(u);
        // Art-Net is bus 3 and OrbNet bus 2, so the two questions get different answers.
        return bus == 3;
    };
    record.isInInternetOfflineMode = [](void*) -> uint8_t { return 1; };
    const Qor_CBind_SoftwareProfile profile(record, &user);
    EXPECT_TRUE(profile.getBusSupport(Qor_BusType_ArtNet));
    EXPECT_FALSE(profile.getBusSupport(Qor_BusType_OrbNet));
    EXPECT_EQ(user, 2);
    EXPECT_TRUE(profile.isInInternetOfflineMode());

    // A caller keeping its own record still leaves the bridge to the library, or it would leak.
    record.shouldBeDeletedByQor = [](void*) -> uint8_t { return 0; };
    // The callback answers 0 and true is still expected, so its answer must not decide who deletes
    // the bridge.
    const Qor_CBind_SoftwareProfile kept(record, &user);
    EXPECT_TRUE(kept.shouldBeDeletedByQor());
}

}  // namespace
