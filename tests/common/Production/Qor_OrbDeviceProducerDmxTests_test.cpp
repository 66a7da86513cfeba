// The producers' DMX tests on a device whose universe 0 is cabled to universe 1.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "Dmx/Qor_DmxSecuredBuffer.h"
#include "Production/Procedure/Qor_OrbDeviceProducer.h"
#include "Production/TestSteps/Qor_ProductionClock.h"
#include "support/ProductionServer/ProductionProcess.h"
#include "support/ProductionServer/TestProducer.h"
#include "support/TestDevice.h"

namespace {

struct Wire {
    Qor_DmxSecuredBuffer frame{512};
    int sends = 0;
    // Frames sent before this count come back with one byte changed.
    int goodFromSend = 0;
};

class LoopUniverse : public Qor_DmxUniverse {
public:
    LoopUniverse(Qor_Device* owner, uint32_t index, Wire& wire)
        : Qor_DmxUniverse(DongleInfo{512, true, true, false}, owner, index, false), _wire(wire) {}
    bool setIoMode(Qor_IoMode mode) override {
        return refuseModes ? false : Qor_DmxUniverse::setIoMode(mode);
    }
    bool sendDmx(const Qor_DmxSecuredBuffer& buffer) override {
        sent.push_back(buffer);
        ++_wire.sends;
        _wire.frame = buffer;
        if (_wire.sends <= _wire.goodFromSend) _wire.frame.setValue(7, _wire.frame.getValue(7) ^ 1);
        return true;
    }
    bool receiveDmx(Qor_DmxSecuredBuffer& buffer) override {
        buffer = _wire.frame;
        return true;
    }
    uint32_t getHwDmxBufferSize() const override { return 512; }
    std::set<Qor_IoGender> getIoGenders() const override { return {IoGender_Unknown}; }
    bool isDmxSelfTestSupported() override { return selfTest; }
    bool performDmxSelfTest(bool& passed) override {
        passed = selfTestPasses;
        return true;
    }

    std::vector<Qor_DmxSecuredBuffer> sent;
    bool refuseModes = false, selfTest = true, selfTestPasses = true;

private:
    Wire& _wire;
};

class LoopDevice : public TestDevice {
public:
    explicit LoopDevice(uint32_t universes) : TestDevice("loop"), _count(universes) {
        setDmxIoSupported(true);
    }
    ~LoopDevice() override { deleteDmxUniverses(); }
    uint32_t getUniversesCount() override { return _count; }
    Qor_DmxUniverse* buildDmxUniverse(uint32_t index) override {
        return new LoopUniverse(this, index, wire);
    }
    LoopUniverse* universe(uint32_t index) {
        return static_cast<LoopUniverse*>(getDmxUniverse(index));
    }
    Wire wire;

private:
    uint32_t _count;
};

struct NoWait : Qor_ProductionClock {
    void sleepMs(uint32_t milliseconds) override { slept += milliseconds; }
    uint64_t slept = 0;
};

class ProducerDmx : public ClockedProductionFixture<NoWait> {
protected:
    static void clearError() { Qor_Object::setErrorD(Qor_Error_NoError, ""); }
    TestProducer producer;
};

TEST_F(ProducerDmx, BlackOutAndColourChase) {
    LoopDevice device(2);
    ASSERT_TRUE(producer.testDeviceDMX_BlackOut(&device));
    ASSERT_EQ(device.universe(0)->sent.size(), 1u);
    EXPECT_TRUE(device.universe(0)->sent[0] == Qor_DmxSecuredBuffer(512));
    EXPECT_EQ(device.universe(0)->getIoMode(), Qor_DmxUniverse::IoMode_Output);

    clock.slept = 0;
    ASSERT_TRUE(producer.testDeviceDMX_RGB(&device));
    EXPECT_EQ(clock.slept, 6250u);
    for (uint32_t u = 0; u < 2; ++u) {
        const auto& sent = device.universe(u)->sent;
        ASSERT_EQ(sent.size(), u == 0 ? 13u : 12u);
        const Qor_DmxSecuredBuffer& green = sent[sent.size() - 2];
        for (uint32_t channel : {0u, 1u, 2u, 508u, 509u, 510u, 511u})
            EXPECT_EQ(green.getValue(channel), channel % 3 == 1 && channel < 510 ? 255 : 0)
                << channel;
    }
    TestDevice noDmx("plain");
    EXPECT_FALSE(producer.testDeviceDMX_BlackOut(&noDmx));
    EXPECT_EQ(Qor_Object::getLastError(), Qor_Error_Qor_NotSupported);
}

TEST_F(ProducerDmx, LoopBackNeedsEveryFrameBack) {
    struct Case {
        const char* name;
        int goodFromSend;
        bool strict, weak;
    };
    // The strict test sends three frames per attempt, the weak one frame.
    const Case cases[] = {
        {"clean cable", 0, true, true},
        {"first frames lost", 1, true, true},
        {"every weak attempt but the fourth lost", 3, false, true},
        {"nothing comes back", 1000, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (bool weak : {false, true}) {
            LoopDevice device(2);
            device.wire.goodFromSend = c.goodFromSend;
            clearError();
            const bool passed = weak ? producer.testDeviceDmx_1To2universeWeak(&device)
                                     : producer.testDeviceDmx_1To2universe(&device);
            EXPECT_EQ(passed, weak ? c.weak : c.strict) << (weak ? "weak" : "strict");
            if (!passed) {
                EXPECT_EQ(Qor_Object::getLastError(), Qor_Error_Qor_TestFailed);
            }
            EXPECT_EQ(device.universe(1)->getIoMode(), Qor_DmxUniverse::IoMode_Input);
        }
    }
    // Only the fourth weak attempt matches: passes, the earlier attempts' error stays.
    LoopDevice late(2);
    late.wire.goodFromSend = 3;
    clearError();
    EXPECT_TRUE(producer.testDeviceDmx_1To2universeWeak(&late));
    EXPECT_NE(Qor_Object::getLastErrorDescription().find("Test DMX In to Dmx Out Failed (2 / 4)"),
              std::string::npos);

    LoopDevice single(1);
    EXPECT_FALSE(producer.testDeviceDmx_1To2universe(&single));
    EXPECT_EQ(Qor_Object::getLastError(), Qor_Error_Qor_InternalError);
    EXPECT_TRUE(single.universe(0)->sent.empty());
}

TEST_F(ProducerDmx, SelfTestOfEveryUniverse) {
    LoopDevice device(2);
    EXPECT_TRUE(producer.testDeviceDmx_Self(&device));
    EXPECT_EQ(device.universe(1)->getIoMode(), Qor_DmxUniverse::IoMode_Input);
    device.universe(1)->selfTestPasses = false;
    clearError();
    EXPECT_FALSE(producer.testDeviceDmx_Self(&device));
    device.universe(1)->selfTest = false;
    EXPECT_FALSE(producer.testDeviceDmx_Self(&device));
    EXPECT_EQ(Qor_Object::getLastError(), Qor_Error_Qor_NotSupported);
    device.universe(0)->refuseModes = true;
    EXPECT_FALSE(producer.testDeviceDmx_Self(&device));
    EXPECT_EQ(Qor_Object::getLastError(), Qor_Error_UnknownError);
}

}  // namespace
