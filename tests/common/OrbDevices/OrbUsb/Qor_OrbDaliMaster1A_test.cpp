/*
 * Takes a DALI master through closed, open and closed again over a scripted connection, checking
 * what it offers at each stage. The DALI line exists only while the device is open, and DMX,
 * firmware and settings interfaces are not offered even then. Refused calls are checked together
 * with the last error they leave, so an error check has to follow its call directly.
 */
#include "OrbDevices/OrbUsb/DaliMaster/Qor_OrbDaliMaster1A.h"

#include <gtest/gtest.h>

#include "Dali/Qor_DaliOut.h"
#include "support/Usb/ScriptedUsbLog.h"
#include "support/Usb/ScriptedUsbTransfert.h"
#include "support/Usb/TestUsbModel.h"

namespace {

std::shared_ptr<ScriptedUsbTransfert> scriptedDaliMaster() {
    // A serial of all zeros does not keep the device from opening; it is reported as 0.
    auto transfer = TestUsbModel::scripted(0, "4-1", "00000000", 0x0000, Qor_OrbDaliMaster1A::Pid);
    transfer->script(0x26, {ScriptedUsbTransfert::Reply{{0}}});
    return transfer;
}

TEST(OrbDaliMaster1A, OneDaliLineOnceOpenAndNothingElse) {
    auto transfer = scriptedDaliMaster();
    auto* master = new Qor_OrbDaliMaster1A(transfer, nullptr);
    // Before opening even index 0 is out of bounds, the same error that index 1 gives once the
    // device is open.
    EXPECT_EQ(master->getDalioutUniverse(0), nullptr);
    EXPECT_EQ(Qor_Object::getLastError(), Qor_Error_OutOfBoundsParameter);
    EXPECT_FALSE(master->isInterfaceSupported(Qor_InterfaceType_Dali));
    EXPECT_FALSE(master->isInterfaceSupported(Qor_InterfaceType_DmxIo));

    ASSERT_TRUE(master->open(true)) << Qor_Object::getLastErrorDescription();
    EXPECT_TRUE(master->isInterfaceSupported(Qor_InterfaceType_Dali));
    EXPECT_NE(master->getInterface(Qor_InterfaceType_Dali), nullptr);
    for (Qor_InterfaceType type : {Qor_InterfaceType_DmxIo, Qor_InterfaceType_FirmwareManagement,
                                   Qor_InterfaceType_OrbSettings})
        EXPECT_FALSE(master->isInterfaceSupported(type)) << type;
    EXPECT_TRUE(master->isInterfaceSupported(Qor_InterfaceType_Usb));
    ASSERT_NE(master->getDalioutUniverse(0), nullptr);
    EXPECT_EQ(master->getDalioutUniverse(0)->getDaliUniverse(), 0);
    EXPECT_EQ(master->getDalioutUniverse(1), nullptr);
    EXPECT_EQ(Qor_Object::getLastError(), Qor_Error_OutOfBoundsParameter);
    EXPECT_EQ(master->getSerialNumber(), 0u);
    // The first initialisation switched the device to DMX mode.
    const auto modes = requestsOf(*transfer, 0x06);
    ASSERT_FALSE(modes.empty());
    EXPECT_EQ(modes.front().value, Qor_OrbDevice::Mode_DmxInOut);

    // Refusal does not depend on the flag passed, at least for the one value tried with each call,
    // and it happens although the device is open.
    EXPECT_FALSE(master->storeSettings(false));
    EXPECT_EQ(Qor_Object::getLastError(), Qor_Error_Qor_NotSupported);
    EXPECT_FALSE(master->restoreDefaultSettings(true));
    EXPECT_EQ(Qor_Object::getLastError(), Qor_Error_Qor_NotSupported);

    // Closing withdraws the DALI interface at once; it does not wait for the device to be deleted.
    master->close(Qor_DeviceState_Closed, Qor_Error_NoError);
    EXPECT_FALSE(master->isInterfaceSupported(Qor_InterfaceType_Dali));
    Qor_Device::DeleteDeviceAndNull(master);
}

}  // namespace
