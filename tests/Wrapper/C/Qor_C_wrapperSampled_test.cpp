/*
 * Drives the sampled stand-alone functions of the C wrapper against a test device that is its own
 * sampled interface. The fixture puts the device on a test bus, turns it into a handle and asks
 * that handle for the interface, so the test holds only a number, as a C caller would.
 */
#include <gtest/gtest.h>

#include <string>

#include "Qor_C_wrapperTestSupport.h"
#include "Wrapper/C/Qor_C_wrapperFrame.h"
#include "common/StandAlone/Ssa/SsaTestDevice.h"
#include "support/TestBus.h"

namespace {

// A device whose sampled interface is the test model, reached only by handles.
class SampledCard : public TestDevice, public TestSampledDevice {
public:
    SampledCard() : TestDevice("ssa-1") {}
    using TestDevice::getInterface;
    bool isInterfaceSupported(Qor_InterfaceType type) const override {
        return type == Qor_InterfaceType_DmxSampledStandAlone ||
               TestDevice::isInterfaceSupported(type);
    }
    Qor_Interface* getInterface(Qor_InterfaceType type) override {
        // The object has two bases, so the cast picks the sampled one before it becomes a
        // Qor_Interface; other types go to the device base.
        if (type == Qor_InterfaceType_DmxSampledStandAlone)
            return static_cast<Qor_DmxSampledStandAloneInterface*>(this);
        return TestDevice::getInterface(type);
    }
};

class QorCWrapperSampled : public ::testing::Test, public CWrapperFixture {
protected:
    void SetUp() override {
        card = new SampledCard;
        bus.addDevice(card);
        sampled = Qor_Device_getInterface(Qor_CWrapper::handleFor(static_cast<Qor_Device*>(card)),
                                          Qor_InterfaceType_DmxSampledStandAlone);
        ASSERT_NE(sampled, QOR_NO_HANDLE);
    }
    // Destroyed before the CWrapperFixture base, so the bus goes while the wrapper is still
    // running.
    TestBus bus;
    SampledCard* card = nullptr;
    uint64_t sampled = QOR_NO_HANDLE;
};

TEST_F(QorCWrapperSampled, NameCheckAndWriteOfAnEmptyShowReachTheDevice) {
    char* name = Qor_DmxSampledStandAloneInterface_getInterfaceName(sampled);
    EXPECT_STREQ(name, "DMX512 Sampled Stand-Alone");
    Qor_releaseCharBuffer(name);
    // The empty show is refused for its frequency first, then for being empty.
    struct Case {
        uint32_t frequency;
        int32_t error;
    };
    for (const Case& c : {Case{30, 48}, Case{25, 43}}) {
        // Cleared before each call: both calls end with the same number, so a leftover error would
        // pass for a new one.
        clearError();
        EXPECT_EQ(Qor_DmxSampledStandAloneInterface_checkShow(sampled, c.frequency), 0);
        EXPECT_EQ(lastError(), c.error);
        clearError();
        EXPECT_EQ(Qor_DmxSampledStandAloneInterface_writeShow(sampled, c.frequency), 0);
        EXPECT_EQ(lastError(), c.error);
    }
    // A refused write must not leave even an empty file with the writer.
    EXPECT_TRUE(card->writer.getFiles().empty());
}

}  // namespace
