#include "OrbDevices/OrbNet/Qor_OrbNetDmxUniverse.h"

#include "OrbNetBusFixture.h"
#include "Qor_DmxSecuredBuffer.h"
#include "Qor_Thread.h"
#include "support/Qor_ToolRunner.h"

// DMX input over the network is not taken yet: a read says so instead of answering an
// empty frame, and a read outside DMX mode and the input mode is a misuse.
TEST_F(OrbNetBusFixture, NetworkUniverseReadFailsUntilInputIsTaken) {
    auto emulator = startDevice(5, {{"family", "Parvo11A"}});
    ASSERT_GT(enumerateQuickly(400), 0u);
    auto* device = dynamic_cast<Qor_OrbNetGenericDevice*>(bus()->getDevice(0u));
    ASSERT_NE(device, nullptr);
    ASSERT_TRUE(device->open(true)) << errorLines();
    auto* universe = dynamic_cast<Qor_OrbNetDmxUniverse*>(device->getDmxUniverse(0));
    ASSERT_NE(universe, nullptr);
    Qor_DmxSecuredBuffer buffer(512);
    ASSERT_TRUE(universe->setIoMode(Qor_DmxUniverse::IoMode_Input));
    EXPECT_FALSE(universe->receiveDmx(buffer));
    EXPECT_EQ(Qor_Error_UsageError, Qor_Object::getLastError()) << "not in DMX mode";

    ASSERT_TRUE(device->setDmxIoMode());
    ASSERT_TRUE(device->pSubscribeUdpPort(2000));
    ASSERT_TRUE(emulator->commandOk("dmx-input 0 " +
                                    Qor_ToolRunner::toHex(Qor_ToolRunner::Bytes(512, 0x5A))));
    Qor_Thread::msleep(200);
    struct Case {
        Qor_DmxUniverse::Qor_IoMode mode;
        Qor_ErrorCode error;
    } const cases[] = {{Qor_DmxUniverse::IoMode_Output, Qor_Error_UsageError},
                       {Qor_DmxUniverse::IoMode_EventInput, Qor_Error_UsageError},
                       {Qor_DmxUniverse::IoMode_Rdm, Qor_Error_UsageError},
                       {Qor_DmxUniverse::IoMode_Input, Qor_Error_Qor_NotSupported}};
    for (const Case& c : cases) {
        ASSERT_TRUE(universe->setIoMode(c.mode));
        EXPECT_FALSE(universe->receiveDmx(buffer)) << c.mode;
        EXPECT_EQ(c.error, Qor_Object::getLastError()) << c.mode;
    }
    device->close(Qor_DeviceState_Closed, Qor_Error_NoError);
    EXPECT_FALSE(universe->receiveDmx(buffer));
    EXPECT_EQ(Qor_Error_Qor_DeviceNotOpened, Qor_Object::getLastError());
}
