/*
 * Checks the interface name and type that the USB base class gives a subclass which supplies just
 * fixed identifiers and text.
 */
#include "Interfaces/Qor_UsbInterface.h"

#include <gtest/gtest.h>

namespace {

struct FakeUsb : Qor_UsbInterface {
    uint16_t getPid() const override { return 0x1234; }
    uint16_t getVid() const override { return 0xABCD; }
    std::string getUsbDescriptorProductName() const override { return "Fake"; }
    std::string getUsbPath() const override { return "1-2"; }
};

TEST(QorUsbInterface, NameAndType) {
    FakeUsb usb;
    EXPECT_EQ(usb.getInterfaceName(), "USB");
    EXPECT_EQ(usb.getInterfaceType(), Qor_InterfaceType_Usb);
    // Pins the number, so reordering the enumerators fails here.
    EXPECT_EQ(static_cast<int>(Qor_InterfaceType_Usb), 0);
}

}  // namespace
