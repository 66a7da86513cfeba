#include <gtest/gtest.h>

#include "Qor_C_wrapperTestSupport.h"
#include "StandAlone/Interfaces/Qor_CsaForCsaDevices.h"
#include "StandAlone/Qor_CsaScene.h"
#include "StandAlone/Qor_CsaShow.h"
#include "StandAlone/Qor_CsaStep.h"
#include "Wrapper/C/Qor_C_wrapperFrame.h"
#include "common/StandAlone/CsaTestSpecification.h"
#include "support/TestBus.h"

namespace {

// A computed-show device on a test bus whose model carries its limits.
class CsaLimitsDevice : public TestDevice,
                        public Qor_CsaForCsaDevices,
                        public TestCsaSpecification {
public:
    CsaLimitsDevice() : TestDevice("csa-1") {}
    using TestDevice::getInterface;
    bool isInterfaceSupported(Qor_InterfaceType type) const override {
        return type == Qor_InterfaceType_DmxComputedStandAlone;
    }
    Qor_Interface* getInterface(Qor_InterfaceType type) override {
        if (type == Qor_InterfaceType_DmxComputedStandAlone)
            return static_cast<Qor_DmxComputedStandAloneInterface*>(this);
        return TestDevice::getInterface(type);
    }
    uint64_t getHwMemorySize() override { return memory; }
    bool writeBinaryShow(const std::vector<unsigned char>&) override { return true; }
    bool readBinaryShow(std::vector<unsigned char>&) override { return false; }
    bool readBinaryShow(uint64_t, void*, size_t) override { return false; }
    bool enterStandAloneMode() override { return true; }
    bool leaveStandAloneMode() override { return true; }
    bool isInStandAloneMode() override { return false; }
    std::string getInterfaceName() const override { return "DMX512 Computed Stand-Alone"; }
};

class QorCWrapperCsaStandAlone : public ::testing::Test, public CWrapperFixture {
protected:
    void SetUp() override {
        device = new CsaLimitsDevice;
        device->version = 2;
        device->memory = 262144;
        device->erases = false;
        bus.addDevice(device);
        handle = Qor_CWrapper::handleFor(static_cast<Qor_Device*>(device));
        standAlone = Qor_Device_getInterface(handle, 5);
        ASSERT_NE(standAlone, QOR_NO_HANDLE);
    }
    void TearDown() override { Qor_dereferenceHandle(standAlone); }

    TestBus bus;
    CsaLimitsDevice* device = nullptr;
    uint64_t handle = 0, standAlone = 0;
};

}  // namespace

// The exported limits answer from the model's computed specification.
TEST_F(QorCWrapperCsaStandAlone, LimitsAnswerFromTheModel) {
    clearError();
    EXPECT_EQ(Qor_DmxComputedStandAloneInterface_getMaxChannelCount(standAlone), 512u);
    EXPECT_EQ(Qor_DmxComputedStandAloneInterface_suppportEraseShow(standAlone), 0);
    EXPECT_EQ(Qor_DmxComputedStandAloneInterface_getMaxStepCount(standAlone, 512, 10), 252u);
    EXPECT_EQ(lastError(), Qor_Error_NoError);
    device->need = 514;  // a sampled show version
    EXPECT_EQ(Qor_DmxComputedStandAloneInterface_getMaxStepCount(standAlone, 512, 10), 0u);
    EXPECT_EQ(lastError(), Qor_Error_Qor_NotSupported);
}

// Found from outside: the sampled functions given this computed-only handle answered 19; it
// names no sampled interface, so they answer as to any handle of another class (68).
TEST_F(QorCWrapperCsaStandAlone, SampledFunctionsRefuseAComputedOnlyHandle) {
    clearError();
    EXPECT_EQ(Qor_DmxSampledStandAloneInterface_getInterfaceName(standAlone), nullptr);
    EXPECT_EQ(lastError(), 68);
    clearError();
    EXPECT_EQ(Qor_DmxSampledStandAloneInterface_checkShow(standAlone, 25), 0);
    EXPECT_EQ(lastError(), 68);
    clearError();
    EXPECT_EQ(Qor_DmxSampledStandAloneInterface_writeShow(standAlone, 25), 0);
    EXPECT_EQ(lastError(), 68);
}

// A computed show handed over by handle is checked against the model's limits and read
// into; a handle that names no computed show is refused before the device is asked.
TEST_F(QorCWrapperCsaStandAlone, ShowsByHandleAreCheckedAndReadInto) {
    Qor_CsaShow show(8, 1);
    const uint64_t showHandle = Qor_CWrapper::handleFor(&show);
    clearError();
    EXPECT_EQ(Qor_DmxComputedStandAloneInterface_checkShow(standAlone, showHandle), 0);
    EXPECT_EQ(lastError(), Qor_Error_Qor_EmptyShow);
    auto* scene = new Qor_CsaScene(&show);
    scene->addStep(new Qor_CsaStep(&show));
    show.setScene(1, scene);
    clearError();
    EXPECT_EQ(Qor_DmxComputedStandAloneInterface_checkShow(standAlone, showHandle), 1);
    EXPECT_EQ(lastError(), Qor_Error_NoError);
    // The device's image cannot be read here: the read reaches it and fails.
    EXPECT_EQ(Qor_DmxComputedStandAloneInterface_readShow(standAlone, showHandle), 0);
    for (uint64_t bad : {uint64_t(QOR_NO_HANDLE), standAlone}) {
        clearError();
        EXPECT_EQ(Qor_DmxComputedStandAloneInterface_checkShow(standAlone, bad), 0);
        EXPECT_EQ(lastError(), 68);
        clearError();
        EXPECT_EQ(Qor_DmxComputedStandAloneInterface_readShow(standAlone, bad), 0);
        EXPECT_EQ(lastError(), 68);
    }
    Qor_dereferenceHandle(showHandle);
    show.deleteAndCleanContents();
}
