#pragma once

// Empty base through which the USB classes reach the high-speed packet records.
class Qor_OrbUsbConstantes {
public:
#ifndef QOR_SECOND_USB_VENDOR_ID
// A build setting; the placeholder matches no real vendor.
#define QOR_SECOND_USB_VENDOR_ID 0xFFFF
#endif
    static constexpr unsigned ORB_USB_VENDOR_ID = 0x6244;
    static constexpr unsigned SECOND_USB_VENDOR_ID = QOR_SECOND_USB_VENDOR_ID;
};
