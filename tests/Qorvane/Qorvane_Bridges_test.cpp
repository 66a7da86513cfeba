/*
 * Sends events through the C-style callback records and checks what reaches the C++ listeners
 * behind them. Some tests emit through the library object, which covers registration, removal and
 * the answers passed back. Others take a bridge's record and call its entry functions directly,
 * with user pointers and arguments of their choosing. The recording listeners turn each event into
 * a line of text, so order, count and converted values can be compared at once.
 */
#include <gtest/gtest.h>

#include <set>

#include "Qorvane/BindCallBackEnumerate.h"
#include "Qorvane/BindCallBackHotPlug.h"
#include "Qorvane/BindConfigurationChangedListener.h"
#include "Qorvane/BindDeviceStateChange.h"
#include "Qorvane/BindNewPortListener.h"
#include "QorvaneLibraryFixture.h"

namespace Qorvane {
namespace {

using QorvaneBridges = QorvaneLibraryFixture;

// Writes each event as text and collects the error objects by address. The set counts distinct
// objects, while the vector holds them alive so that no address can be used twice.
struct RecordingEnumerate : CallBackEnumerate {
    void onBusError(Qor_BusType bus, const std::shared_ptr<Qor_ErrorCode>& error) override {
        events.push_back("bus " + std::to_string(toRaw(bus)));
        errors.insert(error.get());
        kept.push_back(error);
    }
    void onDeviceFound(Qor_BusType bus, Qor_SupportState support, const std::string& model,
                       const std::string& description) override {
        events.push_back("found " + std::to_string(toRaw(bus)) + " " +
                         std::to_string(toRaw(support)) + " " + model + " " + description);
    }
    void onEndEnumerate(const std::shared_ptr<Qor_ErrorCode>& error) override {
        events.push_back("end");
        errors.insert(error.get());
        kept.push_back(error);
    }
    std::vector<std::string> events;
    // Every error is kept: a freed one's address may be the next one's.
    std::set<const Qor_ErrorCode*> errors;
    std::vector<std::shared_ptr<Qor_ErrorCode>> kept;
};

// Its answer field is what the arrival and departure calls return, so a test can follow the value
// back to the caller. The mutex guards the lists while an event is being recorded.
struct RecordingHotPlug : CallBackHotPlug {
    bool onDeviceArrival(const std::shared_ptr<Qor_Device>& device, Qor_SupportState support,
                         Qor_BusType bus, const std::string& model,
                         const std::string& description) override {
        std::lock_guard<std::mutex> lock(mutex);
        arrived.push_back(device);
        events.push_back("arrival " + std::to_string(toRaw(support)) + " " +
                         std::to_string(toRaw(bus)) + " " + model + " " + description);
        return answer;
    }
    bool onDeviceLeft(const std::shared_ptr<Qor_Device>& device, Qor_BusType bus) override {
        std::lock_guard<std::mutex> lock(mutex);
        left.push_back(device);
        events.push_back("left " + std::to_string(toRaw(bus)));
        return answer;
    }
    void onDeviceListChanged() override {
        std::lock_guard<std::mutex> lock(mutex);
        events.push_back("changed");
    }
    std::mutex mutex;
    bool answer = true;
    std::vector<std::shared_ptr<Qor_Device>> arrived, left;
    std::vector<std::string> events;
};

// Supports a single bus, which gives the record's getBusSupport both a true and a false case to
// pass on.
struct NetworkProfile : Qor_SoftwareProfile {
    bool getBusSupport(Qor_BusType bus) override { return bus == Qor_BusType::OrbNet; }
};

// Emits one event of each enumeration kind in a fixed order, so a listener registered once gains
// exactly three lines.
void emitEnumeration() {
    libQRV()->emitOnBusError(Qor_BusType_OrbNet, Qor_Error_Qor_TimeOut);
    libQRV()->emitOnDeviceFound(Qor_BusType_OrbNet, Qor_SupportState_FirmwareTooOld, "Parvo",
                                "IP: 10.77.0.5");
    libQRV()->emitEndEnumeration(Qor_Error_NoError);
}

TEST_F(QorvaneBridges, EnumerationEventsWithANewEmptyErrorEachTimeAndOneRemovalPerCall) {
    auto listener = std::make_shared<RecordingEnumerate>();
    qor->addCallBackEnumerate(listener);
    // Adding the same listener again makes a second registration rather than being ignored.
    qor->addCallBackEnumerate(listener);
    emitEnumeration();
    // Both registrations hear an event before the next one is sent, hence the pairs. In "found 2
    // 3", 2 is the bus and 3 the support state.
    EXPECT_EQ(listener->events,
              (std::vector<std::string>{"bus 2", "bus 2", "found 2 3 Parvo IP: 10.77.0.5",
                                        "found 2 3 Parvo IP: 10.77.0.5", "end", "end"}));
    // Two of the three events carry an error and each goes to two registrations: 2 x 2 = 4
    // separate objects.
    EXPECT_EQ(listener->errors.size(), 4u);
    // One call takes away one registration, so the listener stays registered once and the next run
    // gives 3 lines instead of 6.
    qor->removeCallBackEnumerate(listener);
    EXPECT_EQ(qor->enumerateListenerCount(), 1u);
    listener->events.clear();
    emitEnumeration();
    EXPECT_EQ(listener->events.size(), 3u);
    // Removing a listener that was never added changes nothing. The next call removes the last
    // registration, and the one after it finds nothing and is harmless.
    qor->removeCallBackEnumerate(std::make_shared<RecordingEnumerate>());
    qor->removeCallBackEnumerate(listener);
    qor->removeCallBackEnumerate(listener);
    EXPECT_EQ(qor->enumerateListenerCount(), 0u);
    listener->events.clear();
    emitEnumeration();
    EXPECT_TRUE(listener->events.empty());
}

TEST_F(QorvaneBridges, AnArrivalIsTheWrapperLaterLookupsGive) {
    auto listener = std::make_shared<RecordingHotPlug>();
    qor->addCallBackHotPlug(listener);
    // The cache starts empty, so the wrapper handed to the listener has to be created by the
    // arrival itself.
    EXPECT_EQ(Qor_DeviceCache::size(), 0u);
    EXPECT_TRUE(libQRV()->onDeviceArrival(device, Qor_SupportState_Usable, Qor_BusType_OrbNet,
                                          "PARVO11A", "IP: 10.77.0.5"));
    // The arrival returned true by default; switching the answer shows that the departure's result
    // also comes from the listener.
    listener->answer = false;
    EXPECT_FALSE(libQRV()->onDeviceLeft(device, Qor_BusType_OrbNet));
    libQRV()->onDeviceListChanged();
    ASSERT_EQ(listener->arrived.size(), 1u);
    EXPECT_EQ(listener->arrived.front()->getHandle(), handle);
    // Compares shared pointers, not handles: the lookup by handle must give the very object the
    // listener received.
    EXPECT_EQ(listener->arrived.front(), wrapper());
    EXPECT_EQ(listener->left.front(), wrapper());
    EXPECT_EQ(listener->events, (std::vector<std::string>{"arrival 0 2 PARVO11A IP: 10.77.0.5",
                                                          "left 2", "changed"}));
    qor->removeCallBackHotPlug(listener);
    libQRV()->onDeviceListChanged();
    EXPECT_EQ(listener->events.size(), 3u);
}

// What the library hands a bridge's entry functions, taken as it comes: a user pointer that
// is null, foreign or of a bridge already gone, and null texts, end the call quietly; an
// unknown device handle still reaches the listener as a wrapper.
TEST_F(QorvaneBridges, EntryFunctionsDropWhatTheyCannotUse) {
    auto enumerate = std::make_shared<RecordingEnumerate>();
    auto hotPlug = std::make_shared<RecordingHotPlug>();
    auto state = std::make_shared<RecordingStateListener>();
    auto enumerateBridge = Qor_Bridge::make<BindCallBackEnumerate>(enumerate);
    auto hotPlugBridge = Qor_Bridge::make<BindCallBackHotPlug>(hotPlug);
    auto stateBridge = Qor_Bridge::make<BindDeviceStateChange>(state, wrapper(), handle);
    // The records are copied out so that their functions can be called with any user pointer, not
    // just the one belonging to their bridge.
    Qor_C_CallBackEnumerate e = *enumerateBridge->record();
    Qor_C_CallBackHotPlug h = *hotPlugBridge->record();
    Qor_C_DeviceStateChange s = *stateBridge->record();
    int foreign = 0;
    void* gone = nullptr;
    {
        // This bridge is destroyed at the end of the block, leaving gone as a pointer value whose
        // bridge no longer exists.
        auto dropped = Qor_Bridge::make<BindCallBackEnumerate>(enumerate);
        gone = dropped->user();
    }
    for (void* user : {static_cast<void*>(nullptr), static_cast<void*>(&foreign), gone}) {
        e.OnBusError(user, 2, 17);
        e.OnDeviceFound(user, 2, 0, "m", "d");
        e.OnEndEnumerate(user, 0);
        // The hot-plug listener would answer true, so a 0 here also shows that it was not asked.
        EXPECT_EQ(h.onDeviceArrival(user, handle, 0, 2, "m", "d"), 0);
        EXPECT_EQ(h.onDeviceLeft(user, handle, 2), 0);
        h.onDeviceListChanged(user);
        s.onDeviceStateChange(user, handle, 0, 5);
    }
    // A bridge made after one is gone (perhaps at its address) is not reached by its pointer.
    auto successor = std::make_shared<RecordingEnumerate>();
    auto later = Qor_Bridge::make<BindCallBackEnumerate>(successor);
    // User pointers have to stay distinct over time. If a new bridge took over an old one's value,
    // a late event for the old bridge would land in the wrong listener.
    EXPECT_NE(later->user(), gone);
    e.OnEndEnumerate(gone, 0);
    EXPECT_TRUE(successor->events.empty());

    void* live = enumerateBridge->user();
    // The user pointer is valid from here on, so it is the null model or description alone that
    // makes the event drop.
    e.OnDeviceFound(live, 2, 0, nullptr, "d");
    e.OnDeviceFound(live, 2, 0, "m", nullptr);
    EXPECT_EQ(h.onDeviceArrival(hotPlugBridge->user(), handle, 0, 2, nullptr, "d"), 0);
    EXPECT_TRUE(enumerate->events.empty());
    EXPECT_TRUE(hotPlug->events.empty());
    EXPECT_EQ(state->count(), 0u);

    // Numbers without a case read as not set; invalid UTF-8 as U+FFFD.
    e.OnDeviceFound(live, 77, 5, "Pa\xffvo", "d");
    // Bus 77 and support 5 each become -1, and the single bad byte in the model becomes the three
    // bytes EF BF BD; the event itself is still delivered.
    EXPECT_EQ(enumerate->events, std::vector<std::string>{"found -1 -1 Pa\xef\xbf\xbdvo d"});
    // The handle differs from the one the bridge was made with. States 4 and 99 both have no case,
    // so both sides of the change read as not set.
    s.onDeviceStateChange(stateBridge->user(), 987654321, 4, 99);
    ASSERT_EQ(state->count(), 1u);
    EXPECT_EQ(state->devices.front()->getHandle(), 987654321u);
    EXPECT_EQ(state->changes.front(),
              std::make_pair(Qor_DeviceState::NotSet, Qor_DeviceState::NotSet));
    // The wrapper comes from the cache under the handle passed in the event, not from the wrapper
    // given to the bridge.
    EXPECT_EQ(state->devices.front(), Qor_DeviceCache::deviceWrapperForHandle(987654321));

    // Serves both listener kinds and writes to one list: a new port leaves three numbers, a
    // configuration change only the handle.
    struct Ports : NewPortListener, ConfigurationChangedListener {
        void onNewPort(const std::shared_ptr<Qor_Device>& device, uint32_t number,
                       uint32_t address) override {
            seen.push_back(std::to_string(device->getHandle()) + " " + std::to_string(number) +
                           " " + std::to_string(address));
        }
        void onConfigurationChanged(const std::shared_ptr<Qor_Device>& device) override {
            seen.push_back(std::to_string(device->getHandle()));
        }
        std::vector<std::string> seen;
    };
    // The profile's record answers false for a missing user pointer.
    const Qor_C_SoftwareProfile profile = NetworkProfile().cSoftwareProfile();
    EXPECT_EQ(profile.getBusSupport(nullptr, 2), 0);
    EXPECT_EQ(profile.enumerateUsedDevice(nullptr), 0);
    NetworkProfile network;
    // The user pointer is the profile itself, through which the record reaches getBusSupport: bus
    // 2 is OrbNet and gives 1, bus 3 gives 0.
    EXPECT_EQ(network.cSoftwareProfile().getBusSupport(&network, 2), 1);
    EXPECT_EQ(network.cSoftwareProfile().getBusSupport(&network, 3), 0);

    auto ports = std::make_shared<Ports>();
    auto port = Qor_Bridge::make<BindNewPortListener>(ports);
    auto configuration = Qor_Bridge::make<BindConfigurationChangedListener>(ports);
    // 70000 does not fit in 16 bits, so it shows that the port number arrives whole; the address
    // 0x123 is recorded in decimal as 291.
    port->record()->onNewPort(port->user(), handle, 70000, 0x123);
    port->record()->onNewPort(nullptr, handle, 1, 1);
    configuration->record()->onConfigurationChanged(configuration->user(), handle);
    // The port bridge's user pointer is live but belongs to another kind of bridge, so the call is
    // dropped. Of the four calls, just two leave a line.
    configuration->record()->onConfigurationChanged(port->user(), handle);
    EXPECT_EQ(ports->seen, (std::vector<std::string>{std::to_string(handle) + " 70000 291",
                                                     std::to_string(handle)}));
}

}  // namespace
}  // namespace Qorvane
