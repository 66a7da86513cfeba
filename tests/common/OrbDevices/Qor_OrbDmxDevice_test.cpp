#include <gtest/gtest.h>

#include <cstring>

#include "support/OrbDevices/TestOrbDevice.h"

namespace {

using U = Qor_DmxUniverse;

TEST(OrbDmxDevice, UniversesAreBuiltOnceAndBoundsAreChecked) {
    TestOrbDevice device;
    EXPECT_EQ(device.pGetDmxUniverse(0), nullptr);
    Qor_Object::setErrorD(Qor_Error_NoError, "");
    EXPECT_EQ(device.getDmxUniverse(2), nullptr);
    EXPECT_EQ(Qor_Object::getLastError(), Qor_Error_OutOfBoundsParameter);
    U* one = device.getDmxUniverse(1);
    ASSERT_NE(one, nullptr);
    EXPECT_EQ(device.getDmxUniverse(1), one);
    EXPECT_EQ(device.pGetDmxUniverse(1), one);
}

TEST(OrbDmxDevice, ModesAreSavedClearedAndRestored) {
    TestOrbDevice device;
    device.universesCount = 3;
    device.universe(0)->setIoMode(U::IoMode_Output);
    device.universe(1)->setIoMode(U::IoMode_Input);
    device.universe(0)->increaseFramesCount();
    device.backUpDmxIoMode();
    EXPECT_EQ(device.getSavedIoModes(),
              (std::vector<U::Qor_IoMode>{U::IoMode_Output, U::IoMode_Input, U::IoMode_NotSet}));
    device.setDmxIoModeUnknow();
    EXPECT_EQ(device.universe(0)->getIoMode(), U::IoMode_NotSet);
    EXPECT_EQ(device.universe(0)->getFramesCount(), 1u);
    const uint32_t calls = device.universe(0)->setIoModeCalls;
    device.restoreDmxIoMode();
    EXPECT_EQ(device.universe(0)->getIoMode(), U::IoMode_Output);
    EXPECT_EQ(device.universe(1)->getIoMode(), U::IoMode_Input);
    EXPECT_EQ(device.universe(0)->setIoModeCalls, calls + 1);
    EXPECT_EQ(device.pGetDmxUniverse(2), nullptr);
}

TEST(OrbDmxDevice, FemalePortsAndRdm) {
    TestOrbDevice device;
    device.universe(1)->genders = {U::IoGender_XlrFemale, U::IoGender_Rj45};
    EXPECT_TRUE(device.areAllPortsFemale());
    device.universe(1)->genders = {U::IoGender_XlrMale, U::IoGender_XlrFemale};
    EXPECT_FALSE(device.areAllPortsFemale());
    EXPECT_EQ(device.whichUniversesAreRdmCompatible().size(), 2u);
}

TEST(OrbDmxDevice, FramesLeaveOnlyInDmxModeOnOutputs) {
    TestOrbDevice device;
    ASSERT_TRUE(device.open(true));
    TestOrbUniverse* port = device.universe(0);
    port->setIoMode(U::IoMode_Output);
    uint32_t size = 0;
    ASSERT_TRUE(device.setMode(Qor_OrbDevice::Mode_StandAlone));
    EXPECT_FALSE(port->preDmxSend(size));
    EXPECT_EQ(Qor_Object::getLastError(), Qor_Error_UsageError);
    ASSERT_TRUE(device.setMode(Qor_OrbDevice::Mode_DmxInOut));
    EXPECT_TRUE(port->preDmxSend(size));
    EXPECT_EQ(size, 512u);
    port->setIoMode(U::IoMode_Input);
    EXPECT_FALSE(port->preDmxSend(size));
}

TEST(OrbDmxDevice, TuningIsStoredIntoTheRecord) {
    TestOrbDevice device;
    ASSERT_TRUE(device.open(true));
    Qor_Object::setErrorD(Qor_Error_NoError, "");
    EXPECT_FALSE(device.saveDmxTuning());
    EXPECT_EQ(Qor_Object::getLastError(), Qor_Error_Qor_NotSupported);
    EXPECT_EQ(device.rawWrites, 0);

    TestDmxTuning tuning;
    tuning.mbb = 0x1234;
    device.universe(1)->tuning = &tuning;
    EXPECT_TRUE(device.saveDmxTuning());
    EXPECT_EQ(device.rawWrites, 1);
    const uint8_t expected[8] = {0x34, 0x12, 18, 0, 2, 0, 1, 0};
    EXPECT_EQ(std::memcmp(reinterpret_cast<uint8_t*>(&device.stored) + 36 + 8, expected, 8), 0);
    device.universe(1)->tuning = nullptr;

    EXPECT_FALSE(device.setDmxSettings(2, Qor_OrbDevice::StandardDmxConf));
    EXPECT_EQ(Qor_Object::getLastError(), Qor_Error_OutOfBoundsParameter);
}

}  // namespace
