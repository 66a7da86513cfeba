#include <gtest/gtest.h>

#include "OrbDevices/Qor_XsaDevice.h"
#include "common/OrbDevices/Drune5/Drune5ATestLeaf.h"
#include "support/OrbDevices/TestOrbDevice.h"

namespace {

// A Drune5A whose lines are counting universes and whose mode requests can be refused.
class SwitchingDrune5A : public Drune5ATestLeaf,
                         public Qor_XsaDevice<Qor_DmxComputedStandAloneInterface> {
public:
    SwitchingDrune5A()
        : Qor_Object("SwitchingDrune5A"),
          Qor_OrbRtc(this),
          Qor_OrbInternetInterface(this),
          Qor_XsaDevice<Qor_DmxComputedStandAloneInterface>(this) {}

    bool refuseModes = false;
    int modeRequests = 0;

    TestOrbUniverse* line(uint32_t index) {
        return static_cast<TestOrbUniverse*>(getDmxUniverse(index));
    }
    Qor_DmxUniverse* buildDmxUniverse(uint32_t index) override {
        return new TestOrbUniverse(Qor_DmxUniverse::DongleInfo{512, true, true, true}, this, index);
    }
    bool enterStandAloneMode() override {
        return Qor_XsaDevice<Qor_DmxComputedStandAloneInterface>::enterStandAloneMode();
    }
    bool leaveStandAloneMode() override {
        return Qor_XsaDevice<Qor_DmxComputedStandAloneInterface>::leaveStandAloneMode();
    }
    bool isInStandAloneMode() override {
        return Qor_XsaDevice<Qor_DmxComputedStandAloneInterface>::isInStandAloneMode();
    }

protected:
    bool pSetMode(Mode mode) override {
        ++modeRequests;
        if (refuseModes) {
            QOR_SET_ERROR(Qor_Error_Qor_TimeOut, std::string());
            return false;
        }
        return Drune5ATestLeaf::pSetMode(mode);
    }
};

}  // namespace

// Leaving gives each line its mode back, also after a second entry.
TEST(Drune5AStandAloneMode, LinesGetTheirModesBack) {
    SwitchingDrune5A device;
    ASSERT_TRUE(device.setMode(Qor_OrbDevice::Mode_DmxInOut));
    ASSERT_NE(nullptr, device.line(0));
    ASSERT_TRUE(device.line(0)->setIoMode(Qor_DmxUniverse::IoMode_Output));
    ASSERT_TRUE(device.line(1)->setIoMode(Qor_DmxUniverse::IoMode_Input));
    ASSERT_TRUE(device.enterStandAloneMode());
    EXPECT_TRUE(device.isInStandAloneMode());
    EXPECT_EQ(Qor_DmxUniverse::IoMode_NotSet, device.line(0)->getIoMode());
    ASSERT_TRUE(device.enterStandAloneMode());
    ASSERT_TRUE(device.leaveStandAloneMode());
    EXPECT_FALSE(device.isInStandAloneMode());
    EXPECT_EQ(Qor_DmxUniverse::IoMode_Output, device.line(0)->getIoMode());
    EXPECT_EQ(Qor_DmxUniverse::IoMode_Input, device.line(1)->getIoMode());
}

// A refused entry leaves the device live with its lines as they were.
TEST(Drune5AStandAloneMode, RefusedEntryRestoresTheLines) {
    SwitchingDrune5A device;
    ASSERT_TRUE(device.setMode(Qor_OrbDevice::Mode_DmxInOut));
    ASSERT_TRUE(device.line(0)->setIoMode(Qor_DmxUniverse::IoMode_Output));
    device.refuseModes = true;
    EXPECT_FALSE(device.enterStandAloneMode());
    EXPECT_EQ(Qor_Error_Qor_TimeOut, Qor_Object::getLastError());
    EXPECT_FALSE(device.isInStandAloneMode());
    EXPECT_EQ(Qor_DmxUniverse::IoMode_Output, device.line(0)->getIoMode());
    // A refused leave restores nothing; the next one does.
    device.refuseModes = false;
    ASSERT_TRUE(device.enterStandAloneMode());
    device.refuseModes = true;
    EXPECT_FALSE(device.leaveStandAloneMode());
    EXPECT_TRUE(device.isInStandAloneMode());
    EXPECT_EQ(Qor_DmxUniverse::IoMode_NotSet, device.line(0)->getIoMode());
    device.refuseModes = false;
    ASSERT_TRUE(device.leaveStandAloneMode());
    EXPECT_EQ(Qor_DmxUniverse::IoMode_Output, device.line(0)->getIoMode());
}
