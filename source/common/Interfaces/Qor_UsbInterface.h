#pragma once

#include <cstdint>
#include <string>

#include "ObjectModel/Qor_Interface.h"

// USB identity of a device; the USB device classes answer every query.
class Qor_UsbInterface : public Qor_Interface {
public:
    Qor_UsbInterface() : Qor_Interface(Qor_InterfaceType_Usb) {}
    std::string getInterfaceName() const override;

    virtual uint16_t getPid() const = 0;
    virtual uint16_t getVid() const = 0;
    virtual std::string getUsbDescriptorProductName() const = 0;
    virtual std::string getUsbPath() const = 0;
};
