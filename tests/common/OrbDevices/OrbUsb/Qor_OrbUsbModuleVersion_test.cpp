/*
 * Checks how a device model is asked for the version of one of its modules: the control read it
 * sends, how the four reply bytes become a version, and the refusals, which all return an empty
 * version.
 */
#include <gtest/gtest.h>

#include "support/Usb/TestUsbModel.h"

namespace {

class ModuleModel : public TestUsbModel {
public:
    using TestUsbModel::TestUsbModel;
    bool isModuleVersionSupported(uint8_t module) const override { return module != 9; }
};

TEST(UsbModuleVersion, AskedByModuleAndRefusedWhereUnknown) {
    auto transfer = TestUsbModel::scripted(0x1A2B, "4-1");
    auto* device = new ModuleModel(transfer, nullptr);
    ASSERT_TRUE(device->open(true));
    // The parts come in reverse: 05 02 01 reads as 1.2.5.
    transfer->scriptAt(0x67, 0, 3, {ScriptedUsbTransfert::Reply{{0x05, 0x02, 0x01, 0x00}}});
    transfer->clearLog();
    EXPECT_EQ(device->askModuleVersion(3), Qor_Version(1, 2, 5));
    auto controls = transfer->controls();
    ASSERT_EQ(controls.size(), 1u);
    EXPECT_EQ(controls[0].requestType, 0xC0);
    EXPECT_EQ(controls[0].index, 3);
    EXPECT_EQ(controls[0].length, 4u);

    // A firmware without the request stalls it: not supported, the device stays open.
    transfer->stallNext(0x67);
    EXPECT_EQ(device->askModuleVersion(3), Qor_Version());
    EXPECT_EQ(Qor_Object::getLastError(), Qor_Error_Qor_NotSupported);
    EXPECT_TRUE(device->isOpen());

    // Module 9 is refused by the model's override before any transfer, so the log, emptied here,
    // must stay empty.
    transfer->clearLog();
    EXPECT_EQ(device->askModuleVersion(9), Qor_Version());
    EXPECT_EQ(Qor_Object::getLastError(), Qor_Error_Qor_NotSupported);
    EXPECT_TRUE(transfer->controls().empty());

    device->close(Qor_DeviceState_Closed, Qor_Error_NoError);
    EXPECT_EQ(device->askModuleVersion(3), Qor_Version());
    Qor_Device::DeleteDeviceAndNull(device);
}

}  // namespace
