/*
 * These tests run a Drune2A against a scripted connection: its identity before opening, its
 * buttons and DMX output once open, the loading of an outside record, and the storing of its
 * settings. A store has two halves, since the panel leaves the bus after taking the record and
 * returns on another connection. StoringPanel plays the panel's half by counting the record bytes
 * written and, when all have come, unplugging the connection from a separate thread. One
 * concurrency test lets the panel come back, the other has it stay until the store times out.
 */
#include "OrbDevices/OrbUsb/Drune2/Qor_Drune2A.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "Dmx/Qor_DmxSecuredBuffer.h"
#include "Drune2Panel.h"
#include "Runtime/Qor_ThreadPool.h"
#include "support/Usb/TestOrbUsbBus.h"

namespace {

using Reply = ScriptedUsbTransfert::Reply;
using Panel = Drune2Panel<Qor_Drune2A>;

// The panel is not opened here, so all of this must be known without talking to it. The port
// interface is the exception: it is refused now and offered once the panel is open.
TEST(Drune2A, IdentityFirmwareAndSelfTest) {
    Panel panel;
    Qor_Drune2A* d = panel.device;
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->getDeviceTypeId(), 35);
    EXPECT_EQ(d->getBootLoaderPid(), 0x0460);
    EXPECT_EQ(d->getConfigurationSize(), 432u);
    EXPECT_EQ(d->getCompatibleFirmwareMax(), 0x0112u);
    EXPECT_EQ(d->getBackwardCompatibleFirmwareMin(), 0x0111u);
    EXPECT_EQ(d->getLibraryFirmwareVersion(Qor_FirmwareChannel(2)), 0x0112u);
    EXPECT_EQ(d->getLibraryFirmwareDate(Qor_FirmwareChannel(0)), 0x4FCE0558);
    EXPECT_EQ(d->getUserFirmwareChannelName(Qor_FirmwareChannel(3)), "OLD KEYS");
    // The channel has a name but no firmware, so asking for it gives null and sets the error.
    EXPECT_EQ(d->getFirmware(Qor_FirmwareChannel(3)), nullptr);
    EXPECT_EQ(Qor_Object::getLastError(), Qor_Error_InvalidArgument);
    EXPECT_EQ(d->getMaxPortCount(), 1u);
    EXPECT_EQ(d->getButtonName(2), "MODE/ON/OFF");
    EXPECT_EQ(d->getButtonName(3), "");
    EXPECT_EQ(Qor_Object::getLastError(), Qor_Error_OutOfBoundsParameter);
    EXPECT_FALSE(d->isInterfaceSupported(Qor_InterfaceType_IoPort));
    EXPECT_TRUE(Qor_Drune2A::performStaticTest());
    // The default record as the panel would keep it.
    const Qor_Drune2A::Configuration& defaults = Qor_Drune2A::DefaultConfiguration;
    const std::vector<uint8_t> bytes = drune2RecordBytes(defaults);
    // Checking bytes at fixed offsets pins the layout as well as the values: a field that moved
    // inside the record would fail here.
    EXPECT_EQ(bytes[100], 6);
    EXPECT_EQ(bytes[97], 1);
    EXPECT_EQ(bytes[290 + 1], 1);
    // The low byte comes first: 0x04B0 is 1200.
    EXPECT_EQ(bytes[282], 0xB0);  // hold time 1200
    EXPECT_EQ(bytes[283], 0x04);
}

TEST(Drune2A, OpenPanelButtonsUniverseAndOutsideRecords) {
    Panel panel;
    Qor_Drune2A* d = panel.device;
    ASSERT_TRUE(d->open(true)) << Qor_Object::getLastErrorDescription();
    EXPECT_TRUE(d->isInterfaceSupported(Qor_InterfaceType_Nsa));
    EXPECT_EQ(d->getInterface(Qor_InterfaceType_IoPort), static_cast<Qor_IoPortInterface*>(d));
    // Byte 1 of the port report: the buttons, active low.
    panel.transfer->script(0x08, {Reply{{0xFF, 0xFD}}});
    std::this_thread::sleep_for(std::chrono::milliseconds(12));
    for (unsigned i = 0; i < 3; ++i) {
        // Starting from true makes a read that leaves the flag untouched fail for buttons 0 and 2.
        // In 0xFD only bit 1 is low, so only button 1 is pressed.
        bool pressed = true;
        ASSERT_TRUE(d->readButtonState(i, pressed));
        EXPECT_EQ(pressed, i == 1) << i;
    }
    // The panel has a single port, so index 0 is the only universe.
    EXPECT_EQ(d->buildDmxUniverse(1), nullptr);
    EXPECT_EQ(Qor_Object::getLastError(), Qor_Error_UsageError);
    Qor_DmxUniverse* out = d->getDmxUniverse(0);
    ASSERT_NE(out, nullptr);
    EXPECT_EQ(out->getHwDmxBufferSize(), 128u);
    EXPECT_FALSE(out->isIoModeSupported(Qor_DmxUniverse::IoMode_Input));
    EXPECT_FALSE(out->isIoModeSupported(Qor_DmxUniverse::IoMode_EventInput));
    ASSERT_TRUE(out->setIoMode(Qor_DmxUniverse::IoMode_Output));
    Qor_DmxSecuredBuffer frame(512);
    for (uint32_t i = 0; i < 512; ++i) frame.setValue(i, i & 0xFF);
    ASSERT_TRUE(out->sendDmx(frame)) << Qor_Object::getLastErrorDescription();
    panel.transfer->drain();
    const auto bulks = bulksOf(*panel.transfer, 0x02);
    ASSERT_FALSE(bulks.empty());
    // Channel i was given the value i & 0xFF, so a 7 at byte 7 shows that the frame starts at byte
    // 0 of the transfer and is sent as it is.
    EXPECT_EQ(bulks.back().data[7], 7);  // plain

    Qor_OrbDevice::DMXConf timing{1, 2, 3, 4};
    EXPECT_TRUE(d->setDmxSettings(2, timing));
    EXPECT_FALSE(d->setDmxSettings(3, timing));
    EXPECT_EQ(Qor_Object::getLastError(), Qor_Error_OutOfBoundsParameter);

    std::vector<uint8_t> image = drune2RecordBytes(panel.record);
    image[12] = 'Z';
    // One byte short of the 432-byte record, which is enough to have it refused.
    image.resize(431);
    EXPECT_FALSE(d->loadExternalConfiguration(image));
    image.resize(500, 0xEE);
    // Cutting to 431 bytes dropped the last byte of the record, and growing to 500 filled its
    // place with 0xEE, so it is put back here. The 68 bytes after the record are ignored.
    image[431] = panel.record.BlackOutScene[141];
    ASSERT_TRUE(d->loadExternalConfiguration(image)) << Qor_Object::getLastErrorDescription();
    EXPECT_EQ(d->getName().substr(0, 1), "Z");
    // Another panel's record is refused.
    image[0] ^= 1;
    EXPECT_FALSE(d->loadExternalConfiguration(image));
    EXPECT_EQ(Qor_Object::getLastError(), Qor_Error_OperationNotPermitted);
}

// Does nothing with the events. It is registered only because a listener makes the device poll its
// port.
class NoListener : public Qor_IoPortInterface::ChangeInputListener {
public:
    void onPortValueChange(unsigned int) override {}
    void onButtonsChange(std::vector<bool>) override {}
    void onSlidersChange(std::vector<bool>, std::vector<unsigned int>) override {}
    void onInputEvents(std::vector<Qor_IoEventType>) override {}
};

// A Drune2A on a test bus: once the record is written, `leave` makes the panel go away and
// (with a comeback) return on another connection, as the panel does to apply a record.
struct StoringPanel {
    StoringPanel() : bus(true), panel(Qor_Drune2A::SerialMin, 0x0112, &bus) {
        panel.transfer->setResponder([this](const ScriptedUsbTransfert::Control& c, Reply&) {
            if (c.request == 0x02 && c.requestType == 0x40 && leaves) {
                written += c.data.size();
                // The record may arrive in several transfers, so their sizes are added up. The
                // exchange lets only one departure start: assigning to a std::thread that is still
                // joinable would end the program.
                if (written >= Qor_Drune2A::ConfigurationSize && !left.exchange(true))
                    leaver = std::thread([this] {
                        // The departure runs on its own thread and after a pause, so that the
                        // write that completes the record can return before its connection
                        // disappears.
                        std::this_thread::sleep_for(std::chrono::milliseconds(30));
                        bus.unplug(panel.transfer);
                        if (comeback) bus.plug(comeback);
                    });
            }
            return false;
        });
    }
    ~StoringPanel() {
        // The thread uses the bus and the panel, so it must end before they are destroyed;
        // destroying a joinable std::thread would also end the program.
        if (leaver.joinable()) leaver.join();
        bus.settle();
    }
    // Declared before the panel, which is given its address: the bus is built first and destroyed
    // last.
    TestOrbUsbBus bus;
    Panel panel;
    // When left null, the panel goes away without returning.
    std::shared_ptr<ScriptedUsbTransfert> comeback;
    bool leaves = true;
    size_t written = 0;
    std::atomic<bool> left{false};
    std::thread leaver;
};

TEST(Drune2AConcurrency, AStoreFollowsThePanelAcrossItsReenumeration) {
    StoringPanel s;
    ScriptedUsbIdentity identity = s.panel.transfer->identity();
    // The comeback keeps the panel's identity but sits on another path, so the store cannot rely
    // on the path to recognise it.
    identity.path = "1-2";
    s.comeback = s.panel.transfer->reappear(identity);
    // The new connection has no answers of its own, so the record must be scripted on it before
    // the panel returns.
    s.panel.serve(*s.comeback);
    Qor_Drune2A* d = s.panel.device;
    ASSERT_TRUE(d->open(true)) << Qor_Object::getLastErrorDescription();
    ASSERT_TRUE(d->setSettingValue(Qor_Drune2AC::SUID_HoldTime, Qor_Variant(900)));
    Qor_ThreadPool pool(1);
    d->setPollingPool(&pool);
    NoListener listener;
    d->addChangeInputListener(&listener);
    // From here on, written() holds only what the store sends.
    s.panel.transfer->clearLog();
    ASSERT_TRUE(d->storeSettings(false)) << Qor_Object::getLastErrorDescription();
    const std::vector<uint8_t> written = s.panel.written();
    ASSERT_EQ(written.size(), 432u);
    EXPECT_EQ(written[282] | (written[283] << 8), 900);
    // The device object survives the change of connection: the same pointer stays valid and open,
    // now over the comeback.
    EXPECT_EQ(d->getUsbTransfert(), s.comeback);
    EXPECT_EQ(d->getDeviceState(), Qor_DeviceState_Open);
    EXPECT_TRUE(s.panel.transfer->mustEmitHotPlugEvent());
    EXPECT_EQ(s.bus.getDeviceCount(), 0u);  // never announced as a new device
    // The listener's polling goes on over the new connection.
    for (int i = 0; i < 200 && requestsOf(*s.comeback, 0x08).empty(); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    EXPECT_FALSE(requestsOf(*s.comeback, 0x08).empty());
    // The pool and the listener are destroyed before the panel. The device must therefore drop the
    // listener, close and let the running jobs finish before it gives up the pool.
    d->removeChangeInputListener(&listener);
    d->close(Qor_DeviceState_Closed, Qor_Error_NoError);
    pool.waitForAllJobsDone(2000);
    d->setPollingPool(nullptr);
}

TEST(Drune2AConcurrency, APanelThatStaysLeavesNoWaiterAndHotPlugOn) {
    StoringPanel s;
    s.leaves = false;
    Qor_Drune2A* d = s.panel.device;
    ASSERT_TRUE(d->open(true));
    ScriptedUsbIdentity identity = s.panel.transfer->identity();
    identity.path = "1-3";
    const auto later = s.panel.transfer->reappear(identity);
    // A refused write: the copy names another panel.
    auto& copy = const_cast<Qor_Drune2A::Configuration&>(d->getConfiguration());
    // With a serial number that is not the panel's, the store is refused before a single byte is
    // sent.
    copy.header.serialNumber += 1;
    EXPECT_FALSE(d->storeSettings(false));
    EXPECT_EQ(Qor_Object::getLastError(), Qor_Error_OperationNotPermitted);
    EXPECT_TRUE(s.panel.written().empty());
    EXPECT_TRUE(s.panel.transfer->mustEmitHotPlugEvent());
    // False means that no store is waiting to claim this connection, so a refused store has left
    // nothing behind.
    EXPECT_FALSE(s.bus.pNewUsbTransfertArrived_checkTransfert(later));
    copy.header.serialNumber -= 1;
    // Written, but the panel never goes away: the time-out after 5 s.
    const auto start = std::chrono::steady_clock::now();
    EXPECT_FALSE(d->storeSettings(false));
    EXPECT_EQ(Qor_Object::getLastError(), Qor_Error_Qor_TimeOut);
    // The limit sits 100 ms below the 5 s time-out to leave room for timer differences.
    EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(4900));
    // The whole record was sent even though the store reports a failure: the time-out concerns the
    // panel's return, not the write.
    EXPECT_EQ(s.panel.written().size(), 432u);
    EXPECT_TRUE(s.panel.transfer->mustEmitHotPlugEvent());
    // Its return is an arrival like any other, not one a forgotten waiter swallows.
    EXPECT_FALSE(s.bus.pNewUsbTransfertArrived_checkTransfert(later));
    EXPECT_TRUE(d->isOpen());
}

}  // namespace
