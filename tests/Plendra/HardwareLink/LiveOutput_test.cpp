#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "Effects/EffectEngine.h"
#include "HardwareLink/QorManager.h"
#include "Plendra/Store/StoreTestSupport.h"
#include "Qorvane/Qor_Device.h"
#include "Qorvane/Qor_DeviceCache.h"
#include "Qorvane/Qor_Listeners.h"
#include "Wrapper/C/Qor_C_wrapper.h"
#include "Wrapper/C/Qor_C_wrapperFrame.h"
#include "common/OrbDevices/OrbNet/Bus/OrbNetBusFixture.h"
#include "support/Network/PacketCapture.h"
#include "support/ProcessResources.h"

using namespace Plendra;

namespace {

// Two emulated devices: one the user opens, in a namespace of its own so that what the
// link sends it crosses the veth; one only listed.
class LiveOutput : public OrbNetBusFixture {
protected:
    void SetUp() override {
        OrbNetBusFixture::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        const std::string reason = PacketCapture::unavailableReason();
        if (!reason.empty()) GTEST_SKIP() << reason;
        deviceSide = splitDeviceSide(5);
        ASSERT_NE(deviceSide, nullptr);
    }
    void TearDown() override {
        opened.reset();
        listed.reset();
        if (started) {
            Qorvane::Qor_DeviceCache::takeAll();
            Qor_finalizeCWrapper();
        }
        OrbNetBusFixture::TearDown();
        openedEmulator.reset();
        listedEmulator.reset();
        deviceSide.reset();
    }
    std::shared_ptr<Qorvane::Qor_Device> wrapper(const std::string& address) {
        TestOrbNetModel* device = OrbNetBusFixture::listed(address);
        if (!device) return nullptr;
        return Qorvane::Qor_DeviceCache::deviceWrapperForHandle(
            Qor_CWrapper::handleFor(static_cast<Qor_Device*>(device)));
    }

    // The app's link over a store of its own, told of the devices' states as the side menu
    // has it do after an enumeration.
    struct Preview {
        explicit Preview(const std::vector<std::shared_ptr<Qorvane::Qor_Device>>& listed) {
            link.logSink = [](const std::string&) {};
            for (const auto& d : listed) {
                link.addDevice(d);
                d->addDeviceStateChangeListener(link.deviceStateListener());
            }
        }
        StoreTest::TempStore store;
        EffectEngine engine{store.manager};
        OutputNoticeSlot notices;
        QorManager link{engine, notices};
    };

    bool started = false;
    std::unique_ptr<TestNetNamespace> deviceSide;
    std::unique_ptr<OrbNetEmulatorProcess> openedEmulator, listedEmulator;
    std::shared_ptr<Qorvane::Qor_Device> opened, listed;
};

TEST_F(LiveOutput, AnOpenedDeviceGetsOneDatagramPerUniversePerTickAndAListedOneNone) {
    openedEmulator = startDevice(5, {{"family", "Varn__1A"}}, deviceSide->name());
    listedEmulator = startDevice(6, {{"family", "Varn__1A"}});
    ASSERT_EQ(enumerateQuickly(400), 2u);
    Qor_initCWrapper();
    started = true;
    opened = wrapper("10.77.0.5");
    listed = wrapper("10.77.0.6");
    ASSERT_TRUE(opened && listed);

    Preview preview({opened, listed});
    QorManager& link = preview.link;
    link.setCurrentDevice(opened);
    ASSERT_TRUE(opened->open(true));
    ASSERT_TRUE(waitUntil([&] { return link.bufferCount() > 0; }));
    const size_t universes = link.bufferCount();
    EXPECT_EQ(link.devices().size(), 2u);
    link.onDataChange(0, 5, 77);

    PacketCapture capture(netNamespace(), "va", "10.77.0.5");
    ASSERT_TRUE(capture.isReady()) << capture.log();
    constexpr int Ticks = 3;
    for (int tick = 0; tick < Ticks; ++tick) {
        link.onTimerTick();
        std::this_thread::sleep_for(std::chrono::milliseconds(40));
    }
    const auto frames = capture.stop(Ticks * universes);
    size_t dmxFrames = 0;
    for (const auto& frame : frames) {
        if (frame.destination != "10.77.0.5" || frame.payloadHex.size() < 20) continue;
        if (frame.payloadHex.substr(16, 4) != "1900") continue;  // an encrypted DMX frame
        ++dmxFrames;
        EXPECT_EQ(frame.udpLength, 8u + 576u);
    }
    EXPECT_EQ(dmxFrames, Ticks * universes) << capture.log();
    OrbNetEmulatorProcess::Record record;
    ASSERT_TRUE(
        openedEmulator->waitForRecord("dmx", {{"op", "25"}, {"universe", "0"}}, 2000, &record));
    EXPECT_EQ(record.get("data").substr(10, 2), "4d");  // channel 5 holds 77
    EXPECT_FALSE(listedEmulator->waitForRecord("dmx", {}, 300, &record));

    // Closed: no more frames.
    opened->close();
    PacketCapture after(netNamespace(), "va", "10.77.0.5");
    ASSERT_TRUE(after.isReady());
    link.onTimerTick();
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    size_t late = 0;
    for (const auto& frame : after.stop(1))
        if (frame.payloadHex.size() >= 20 && frame.payloadHex.substr(16, 4) == "1900") ++late;
    EXPECT_EQ(late, 0u);

    // Opened again: what the link kept of the device's universes does not hold its frames
    // back.
    link.onDataChange(0, 5, 78);
    ASSERT_TRUE(opened->open(true));
    bool again = false;
    for (int tick = 0; tick < 50 && !again; ++tick) {
        link.onTimerTick();
        std::this_thread::sleep_for(std::chrono::milliseconds(40));
        for (const auto& r : openedEmulator->records("dmx"))
            again = again || (r.get("op") == "25" && r.get("universe") == "0" &&
                              r.get("data").substr(10, 2) == "4e");
    }
    EXPECT_TRUE(again);
}

// The preview started and stopped again and again (the device opened as the current one,
// ticks sent, closed) gives back every descriptor and thread it took once a first round has
// made what the link keeps.
TEST_F(LiveOutput, ThePreviewStartedAndStoppedGivesBackItsSocketsAndThreads) {
    openedEmulator = startDevice(5, {{"family", "Varn__1A"}}, deviceSide->name());
    ASSERT_EQ(enumerateQuickly(400), 1u);
    Qor_initCWrapper();
    started = true;
    opened = wrapper("10.77.0.5");
    ASSERT_TRUE(opened);
    Preview preview({opened});
    QorManager& link = preview.link;
    ProcessResources level;
    for (int round = 0; round < 12; ++round) {
        link.setCurrentDevice(opened);
        ASSERT_TRUE(opened->open(true)) << round;
        ASSERT_TRUE(waitUntil([&] { return link.bufferCount() > 0; }));
        for (int tick = 0; tick < 3; ++tick) {
            link.onDataChange(0, 5, uint8_t(round));
            link.onTimerTick();
            std::this_thread::sleep_for(std::chrono::milliseconds(40));
        }
        opened->close();
        link.onTimerTick();
        if (round == 1) level = ProcessResources::now();
        if (round <= 1) continue;
        EXPECT_EQ(ProcessResources::grownAfterSettling(level), "") << "round " << round;
    }
}

}  // namespace
