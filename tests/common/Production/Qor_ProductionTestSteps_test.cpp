// The test steps of the newer producers on devices the test scripts, over production time
// that runs only while a step waits.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <memory>

#include "Production/Procedure/Qor_ProductionStep.h"
#include "StepFixture.h"
#include "support/OrbDevices/TestOrbDevice.h"
#include "support/ProductionServer/ProductionProcess.h"
#include "support/ProductionServer/TestDmxUniverse.h"
#include "support/ProductionServer/TestProducer.h"
#include "support/ProductionServer/TestStepDevices.h"
#include "support/ProductionServer/TestStepsProducer.h"

namespace {

using TestSteps = StepFixture;

// A device clock may be 2 s off either way, not 3, on both sides of the Paris summer
// change (2021-03-28 01:00 UTC).
TEST_F(TestSteps, ClockWithinTwoSecondsAcrossTheSummerChange) {
    const char* previous = std::getenv("TZ");
    const std::string saved = previous ? previous : "";
    setenv("TZ", "Europe/Paris", 1);
    tzset();
    TestStepClockDevice device;
    for (std::time_t now : {clock.now - 60, clock.now + 60}) {
        for (int offset : {-3, -2, 2, 3}) {
            SCOPED_TRACE(std::to_string(now) + " " + std::to_string(offset));
            StepClock at;
            at.now = now;
            Qor_ProductionClock::set(&at);
            device.reading = {};
            device.reading.fromEpoch(now + offset, nullptr);
            const bool passes = offset > -3 && offset < 3;
            EXPECT_EQ(run(P::TestClock, &device), passes);
            if (!passes) {
                EXPECT_EQ(code, Qor_Error_Qor_TestFailed);
                EXPECT_EQ(description,
                          "Clock test failed : epoch read : " + std::to_string(now + offset) +
                              " | must be : " + std::to_string(now));
            }
        }
    }
    Qor_ProductionClock::set(&clock);
    device.readable = false;
    EXPECT_FALSE(run(P::TestClock, &device));
    EXPECT_EQ(description, "Can't get RTC interface");
    if (previous)
        setenv("TZ", saved.c_str(), 1);
    else
        unsetenv("TZ");
    tzset();
}

// Buttons up to the producer's limit: a held one keeps the release phase asking for 20 s
// and is named; then each is pressed in turn.
TEST_F(TestSteps, ButtonsUpToTheLimit) {
    TestStepPanel panel(clock);
    panel.names = {"M1", "M2", "M3", "M4", "M5", "M6", "M7", "M8"};
    producer.buttons = 3;
    // The operator presses button i from 2 s to 4 s after the previous one.
    panel.down = [](unsigned index, uint64_t ms) { return ms / 2000 == index + 1; };
    ASSERT_TRUE(run(P::TestButton, &panel)) << description;
    for (unsigned index : panel.reads) EXPECT_LT(index, 3u);
    EXPECT_EQ(progress.asked.front(), "Leave All Buttons ");
    EXPECT_NE(std::find(progress.asked.begin(), progress.asked.end(), "Press Button M3"),
              progress.asked.end());

    panel.down = [](unsigned index, uint64_t) { return index == 0 || index == 1; };
    const uint64_t start = clock.monotonicMs();
    EXPECT_FALSE(run(P::TestButton, &panel));
    EXPECT_EQ(code, Qor_Error_Qor_TestFailed);
    EXPECT_EQ(description, "Test failed: Button M1 ,M2 , is / are always down");
    EXPECT_GE(clock.monotonicMs() - start, 20000u);
    EXPECT_EQ(progress.asked.back(), "Leave All Buttons 1s");

    panel.down = nullptr;
    EXPECT_FALSE(run(P::TestButton, &panel));
    EXPECT_EQ(description, "Test button failed, no action detected on button: M1");
    TestDevice plain("plain");
    EXPECT_FALSE(run(P::TestButton, &plain));
    EXPECT_EQ(code, Qor_Error_Qor_NotSupported);
}

// A switch of maximum 9 is asked for 0 to 9 and back to 0; several sliders fail (64).
TEST_F(TestSteps, RotaryThroughEveryPositionAndBack) {
    TestStepPanel panel(clock);
    panel.sliderMax = 9;
    std::vector<std::string> wanted;
    // The operator turns one position a second, then back to 0.
    const uint64_t start = clock.monotonicMs();
    panel.rotary = [start](uint64_t ms) {
        const uint64_t s = (ms - start) / 1000;
        return s <= 9 ? unsigned(s) : 0u;
    };
    ASSERT_TRUE(run(P::TestRotarySwitch, &panel)) << description;
    for (unsigned p = 0; p <= 9; ++p)
        wanted.push_back("Put rotary at position " + std::to_string(p));
    wanted.push_back("Put rotary at position 0 ");
    std::vector<std::string> prompts;
    for (const std::string& asked : progress.asked)
        if (asked.back() != 's') prompts.push_back(asked);
    EXPECT_EQ(prompts, wanted);

    panel.rotary = [](uint64_t) { return 3u; };
    EXPECT_FALSE(run(P::TestRotarySwitch, &panel));
    EXPECT_EQ(description, "Test rotary swicth failed, no action detected for position: 0");
    panel.sliderMax = 0;
    int reads = 0;
    panel.rotary = [&reads](uint64_t) { return reads++ == 0 ? 0u : 1u; };
    EXPECT_FALSE(run(P::TestRotarySwitch, &panel));
    EXPECT_EQ(description, "Test failed: Rotary is not back at 0");
    EXPECT_EQ(progress.asked.back(), "Put rotary at position 01s");

    panel.sliders = 2;
    EXPECT_FALSE(run(P::TestRotarySwitch, &panel));
    EXPECT_EQ(code, Qor_Error_Qor_TestFailed);
    EXPECT_FALSE(description.empty());
}

class LoopDevice : public TestDevice {
public:
    LoopDevice() : TestDevice("loop") { setDmxIoSupported(true); }
    ~LoopDevice() override { deleteDmxUniverses(); }
    uint32_t getUniversesCount() override { return uint32_t(channels.size()); }
    // Universe 1 receives what universe 0 sent last, in its own channel count.
    Qor_DmxUniverse* buildDmxUniverse(uint32_t index) override {
        return new TestDmxUniverse(
            this, index,
            [this](Qor_DmxSecuredBuffer& buffer) {
                auto* out = static_cast<TestDmxUniverse*>(getDmxUniverse(0));
                if (out->sent.empty()) return;
                const Qor_DmxSecuredBuffer& last = out->sent.back();
                for (uint32_t c = 0; c < buffer.getSize() && c < last.getSize(); ++c)
                    buffer.setValue(c, last.getValue(c));
            },
            channels[index]);
    }
    std::vector<uint32_t> channels{512, 512};
};

// The loop compares the sender's channels only: a longer receiver passes, a shorter one
// never matches; with no universe to test the self test touches nothing.
TEST_F(TestSteps, DmxLoopComparesTheSendersChannels) {
    producer.dmxCount = 2;
    producer.pairs = {{0, 1}};
    for (auto [received, passes] : {std::pair{512u, true}, {520u, true}, {500u, false}}) {
        SCOPED_TRACE(received);
        LoopDevice device;
        device.channels = {512, received};
        progress.asked.clear();
        EXPECT_EQ(run(P::TestDmxInOut, &device), passes) << description;
        if (!passes) {
            EXPECT_EQ(description, "DMX link not detected (0 and universe 1)");
            EXPECT_EQ(progress.asked.back(), "Please put DMX link between 0 and universe 1 1s");
        }
    }
    LoopDevice device;
    producer.dmxCount = 0;
    EXPECT_TRUE(run(P::TestSelfDmx, &device));
    EXPECT_EQ(device.getDmxUniverse(0)->getIoMode(), Qor_DmxUniverse::IoMode_NotSet);
    producer.dmxCount = 2;
    static_cast<TestDmxUniverse*>(device.getDmxUniverse(1))->selfTestPasses = false;
    EXPECT_FALSE(run(P::TestSelfDmx, &device));
    EXPECT_EQ(description, "Test failed: Universe 1 failed");
}

// An Orb device whose link the test plays.
class EthernetDevice : public TestOrbDevice {
public:
    explicit EthernetDevice(uint32_t serial) : Qor_OrbInternetInterface(this) {
        pSetSerialNumber(serial);
    }
    bool getMac(std::vector<uint8_t>& out) override {
        out = mac;
        return true;
    }
    bool canModifyMac(uint32_t) override { return writable; }
    bool setMac(uint32_t, const std::vector<uint8_t>& value) override {
        mac = value;
        ++writes;
        return true;
    }
    bool checkNetworkConnection(uint64_t&) override { return ++checks >= answerAt; }

    std::vector<uint8_t> mac{2, 0, 0, 0, 0, 0};
    bool writable = true;
    int writes = 0, checks = 0, answerAt = 1;
};

// Serial 1005 of a range from 1000 owns the address ending 00 00 05: a wrong one is
// rewritten and the network checked; a number past 24 bits is never written.
TEST_F(TestSteps, EthernetMacFromTheSerial) {
    const std::vector<uint8_t> expected{
        Qor_OrbDevice::MAC_OUI_0, Qor_OrbDevice::MAC_OUI_1, Qor_OrbDevice::MAC_OUI_2, 0, 0, 5};
    struct Case {
        const char* name;
        uint32_t offset;
        bool writable;
        int answerAt;
        bool passes;
        int writes;
        const char* error;
    };
    const Case cases[] = {
        {"rewritten", 0, true, 1, true, 1, ""},
        {"not writable", 0, false, 1, false, 0, "Wrong Mac Address"},
        {"past 24 bits", 0xFFFFFF, true, 1, false, 0, "Wrong Mac Address"},
        {"no network", 0, true, 4, false, 1, "Test failed: could not check network connection"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EthernetDevice device(1005);
        device.writable = c.writable;
        device.answerAt = c.answerAt;
        producer.macOffset = c.offset;
        EXPECT_EQ(run(P::TestEthernet, &device), c.passes);
        EXPECT_EQ(device.writes, c.writes);
        EXPECT_EQ(description, c.error);
        if (c.writes) {
            EXPECT_EQ(device.mac, expected);
        }
    }
    EthernetDevice right(1005);
    right.mac = expected;
    producer.macOffset = 0;
    EXPECT_TRUE(run(P::TestEthernet, &right));
    EXPECT_EQ(right.writes, 0);
    TestDevice plain("plain");
    EXPECT_FALSE(run(P::TestEthernet, &plain));
    EXPECT_EQ(description, "Wrong Mac Address");
}

}  // namespace
