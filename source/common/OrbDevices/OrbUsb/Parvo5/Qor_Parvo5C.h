/*
 * Defines one Parvo 5 variant as a traits struct plus a thin class over Qor_Parvo5Model, which
 * reads its identity, limits and button list from that struct. The class itself adds a constructor
 * and the create function that the model registration hands to the device factory.
 */
#pragma once

#include <string>
#include <vector>

#include "OrbDevices/OrbUsb/Parvo5/Qor_Parvo5Model.h"

struct Qor_Parvo5CTraits {
    static constexpr const char* Name = "Qor_Parvo5C";
    static constexpr uint16_t Pid = 0x0201;
    static constexpr Qor_DeviceTypeId DeviceType = Qor_DeviceType_Parvo5C;
    static constexpr uint32_t SerialMin = 562173000;
    static constexpr uint32_t SerialMax = 562190000;
    static constexpr uint32_t FirmwareMin = 0x131;
    static constexpr uint32_t FirmwareMax = 0x136;
    static constexpr uint32_t LibraryFirmware = 0x136;
    static constexpr const char* Picture = "B3.svg";
    static constexpr uint8_t ModeRequest = Qor_Parvo5::RequestMode;
    static constexpr bool PortInterface = true;
    static const std::vector<std::string>& buttonNames() {
        // With an empty list the model counts 0 buttons, and readButtonState refuses with a
        // not-supported error before it touches the port.
        static const std::vector<std::string> none;
        return none;
    }
};

// The Parvo 5C: one DMX output, one DMX input and the port interface while open.
class Qor_Parvo5C : public Qor_Parvo5Model<Qor_Parvo5CTraits> {
public:
    Qor_Parvo5C(std::shared_ptr<Qor_UsbTransfert> transfer, Qor_OrbUsbBus* bus)
        : Qor_Object(Qor_Parvo5CTraits::Name), Qor_Parvo5Model(std::move(transfer), bus) {}
    static Qor_Device* create(std::shared_ptr<Qor_UsbTransfert> transfer, Qor_OrbUsbBus* bus) {
        // A failed allocation gives null here instead of an exception.
        return new (std::nothrow) Qor_Parvo5C(std::move(transfer), bus);
    }
};
