/*
 * Checks how a device creates, remembers and guards its DMX universes, and how port modes and
 * tuning pass through them. Universes come into being on request, so the tests distinguish asking
 * for one from looking up one that exists. Mode tests follow a save, clear and restore sequence,
 * and the sending test needs both the device mode and the port direction to agree. A derived
 * device with a counting factory then shows that bounds and the record are checked before a
 * universe is built.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <vector>

#include "support/OrbDevices/TestOrbDevice.h"

namespace {

using U = Qor_DmxUniverse;

TEST(OrbDmxDevice, UniversesAreBuiltOnceAndBoundsAreChecked) {
    TestOrbDevice device;
    // pGetDmxUniverse reports what already exists and builds nothing, so it gives null until
    // getDmxUniverse has been called for that index.
    EXPECT_EQ(device.pGetDmxUniverse(0), nullptr);
    // Clears what earlier steps left, so the error checked below must come from the out-of-range
    // request.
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
    // Three universes are announced but two are made: the missing one is saved as IoMode_NotSet,
    // and the last check shows that neither saving nor restoring builds it.
    device.universesCount = 3;
    device.universe(0)->setIoMode(U::IoMode_Output);
    device.universe(1)->setIoMode(U::IoMode_Input);
    // Gives the universe a frame count of 1, which must survive the clearing of its mode.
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
    // Restoring sets the mode once per universe here; a second call would repeat whatever
    // setIoMode triggers.
    EXPECT_EQ(device.universe(0)->setIoModeCalls, calls + 1);
    EXPECT_EQ(device.pGetDmxUniverse(2), nullptr);
}

TEST(OrbDmxDevice, FemalePortsAndRdm) {
    TestOrbDevice device;
    // An RJ45 port does not count against the female check, while the single male port below is
    // enough to fail it.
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
    // The port is already an output, so the refusal can come from the device's mode alone; the
    // last step reverses this, with the right mode and an input port.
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
    // Without tuning on a universe there is nothing to store, so the call fails before a raw
    // write.
    EXPECT_FALSE(device.saveDmxTuning());
    EXPECT_EQ(Qor_Object::getLastError(), Qor_Error_Qor_NotSupported);
    EXPECT_EQ(device.rawWrites, 0);

    TestDmxTuning tuning;
    tuning.mbb = 0x1234;
    device.universe(1)->tuning = &tuning;
    EXPECT_TRUE(device.saveDmxTuning());
    EXPECT_EQ(device.rawWrites, 1);
    // mbb is stored low byte first, so 0x1234 becomes 0x34, 0x12. The slot starts at byte 44: 36
    // for the block plus 8 to get past universe 0.
    const uint8_t expected[8] = {0x34, 0x12, 18, 0, 2, 0, 1, 0};
    EXPECT_EQ(std::memcmp(reinterpret_cast<uint8_t*>(&device.stored) + 36 + 8, expected, 8), 0);
    // tuning was declared after the device and is destroyed before it, so the pointer is taken
    // back while it is still valid.
    device.universe(1)->tuning = nullptr;

    EXPECT_FALSE(device.setDmxSettings(2, Qor_OrbDevice::StandardDmxConf));
    EXPECT_EQ(Qor_Object::getLastError(), Qor_Error_OutOfBoundsParameter);
}

// A model's universe bounds and record check, ahead of building.
class BoundedDevice : public TestOrbDevice {
public:
    using TestOrbDevice::RecordCheck;
    using TestOrbDevice::UniverseBounds;

    // The virtual bases are the most derived class's to build.
    BoundedDevice() : Qor_Object("BoundedDevice"), Qor_OrbInternetInterface(this) {}

    // The answer isConfigUpToDate gives, whatever the actual record holds.
    bool recordOk = true;
    // The reload argument of each call in order; an empty list means the record was not consulted.
    std::vector<bool> recordChecks;
    int made = 0;

    bool isConfigUpToDate(bool reload) override {
        recordChecks.push_back(reload);
        return recordOk;
    }
    using Qor_OrbDevice::isConfigUpToDate;

    // The factory counts before it builds, so made tells a request refused beforehand from a
    // universe that was built and then dropped.
    Qor_DmxUniverse* build(uint32_t index, const UniverseBounds& bounds) {
        return pBuildDmxUniverse(index, bounds, [&] {
            ++made;
            return TestOrbDevice::buildDmxUniverse(index);
        });
    }
};

TEST(OrbDmxDevice, ModelUniversesAreBoundedAndTheRecordCheckedBeforeBuilding) {
    using Check = BoundedDevice::RecordCheck;
    // What is asked of build, followed by what must come of it.
    struct Case {
        uint32_t index;
        BoundedDevice::UniverseBounds bounds;
        bool recordOk;
        bool built;
        Qor_ErrorCode error;
        std::vector<bool> recordChecks;
    };
    // Default bounds accept index 0 and refuse index 1, so the default count is 1. They also ask
    // for a reload, as the recorded true shows.
    const Case cases[] = {
        // Past the count: the model's own error, nothing read, nothing made.
        {2,
         {.count = 2, .pastCount = Qor_Error_OutOfBoundsParameter},
         true,
         false,
         Qor_Error_OutOfBoundsParameter,
         {}},
        {1, {}, true, false, Qor_Error_UsageError, {}},
        // The record is read (reload) or only asked (known) before building; a failed read
        // builds nothing.
        {0, {}, false, false, Qor_Error_NoError, {true}},
        {0, {.record = Check::Known}, true, true, Qor_Error_NoError, {false}},
        {1, {.count = 2, .record = Check::None}, false, true, Qor_Error_NoError, {}},
    };
    // A new device per case keeps made and recordChecks from adding up; the error is not the
    // device's and has to be cleared by hand.
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "index " << c.index << " of " << c.bounds.count);
        BoundedDevice device;
        device.recordOk = c.recordOk;
        Qor_Object::setErrorD(Qor_Error_NoError, "");
        // Takes ownership of the result. Declared after the device, the universe is destroyed
        // before it.
        std::unique_ptr<Qor_DmxUniverse> universe(device.build(c.index, c.bounds));
        EXPECT_EQ(universe != nullptr, c.built);
        EXPECT_EQ(device.made, c.built ? 1 : 0);
        EXPECT_EQ(Qor_Object::getLastError(), c.error);
        EXPECT_EQ(device.recordChecks, c.recordChecks);
    }
}

}  // namespace
