/*
 * Runs the C bootloader functions on a real bootloader object whose USB replies are scripted, and
 * checks the serial, the hardware id as text and two ways in which reading the id fails. The
 * replies to a request are used up in order, so each read needs one prepared for it.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "OrbDevices/OrbUsb/Bootloader/Qor_OrbUsbBootloaderClasses.h"
#include "Wrapper/C/Qor_C_wrapper.h"
#include "Wrapper/C/Qor_C_wrapperFrame.h"
#include "support/Usb/ScriptedUsbTransfert.h"

namespace {

// Writes each value with its lowest byte first, so 0xC0FFEE becomes EE FF C0 00.
std::vector<uint8_t> words(std::initializer_list<uint32_t> values) {
    std::vector<uint8_t> bytes;
    for (uint32_t v : values)
        for (int i = 0; i < 4; ++i) bytes.push_back(static_cast<uint8_t>(v >> (8 * i)));
    return bytes;
}

}  // namespace

TEST(QorCWrapperBootloader, SerialAndHardwareIdOfARealBootloader) {
    Qor_initCWrapper();
    ScriptedUsbIdentity identity;
    identity.pid = Qor_Parvo9S_BL::Facts.pid;
    auto transfer = std::make_shared<ScriptedUsbTransfert>(identity);
    transfer->script(0x24, {{words({0xC0FFEE})}});
    // Two replies for two reads of the id: the first gives four words, the second is empty and
    // carries a timeout.
    transfer->script(0x23, {{words({1, 2, 0xABC, 0xFFFFFFFF})}, {{}, Qor_Error_Qor_TimeOut}});
    auto* device = new Qor_Parvo9S_BL(transfer, nullptr);
    ASSERT_TRUE(device->open(false));
    const uint64_t handle =
        Qor_CWrapper::handleFor(static_cast<Qor_BootloaderInterface*>(device), device);
    EXPECT_EQ(Qor_BootloaderInterface_getSerial(handle), 0xC0FFEEu);
    // Four groups of 8 digits, 3 dashes and the terminating zero make exactly 36.
    char text[36];
    ASSERT_EQ(Qor_BootloaderInterface_getHardwareUID(handle, text, sizeof text), 1);
    EXPECT_STREQ(text, "00000001-00000002-00000ABC-FFFFFFFF");
    // A failed read keeps its own error; a buffer without room for the zero is refused.
    EXPECT_EQ(Qor_BootloaderInterface_getHardwareUID(handle, text, sizeof text), 0);
    EXPECT_EQ(Qor_getLastError(), Qor_Error_Qor_TimeOut);
    // A good reply is ready again, so the failure below comes from the length of 35 and not from
    // the transfer.
    transfer->script(0x23, {{words({1, 2, 3, 4})}});
    std::memset(text, 'x', sizeof text);
    EXPECT_EQ(Qor_BootloaderInterface_getHardwareUID(handle, text, 35), 0);
    EXPECT_EQ(Qor_getLastError(), Qor_Error_OutOfBoundsParameter);
    EXPECT_EQ(text[0], 'x');
    // The handle goes first, then the table, and the device last, so no handle outlives its
    // object.
    Qor_dereferenceHandle(handle);
    Qor_finalizeCWrapper();
    Qor_Device::DeleteDeviceAndNull(device);
}
