/*
 * Defines a Parvo 5 variant with three buttons by giving Qor_Parvo5Model a traits struct. The
 * behaviour comes from the model; the class adds its constructor and the create function used for
 * registration.
 */
#pragma once

#include <string>
#include <vector>

#include "OrbDevices/OrbUsb/Parvo5/Qor_Parvo5Model.h"

struct Qor_Parvo5DTraits {
    static constexpr const char* Name = "Qor_Parvo5D";
    static constexpr uint16_t Pid = 0x0303;
    // Type 10.
    static constexpr Qor_DeviceTypeId DeviceType = Qor_DeviceType_Parvo6D;
    static constexpr uint32_t SerialMin = 61900001;
    static constexpr uint32_t SerialMax = 61901500;
    static constexpr uint32_t FirmwareMin = 0x137;
    static constexpr uint32_t FirmwareMax = 0x137;
    static constexpr uint32_t LibraryFirmware = 0x137;
    static constexpr const char* Picture = "B3.svg";
    static constexpr uint8_t ModeRequest = Qor_Parvo5::RequestMode;
    // False makes the model's port row yield a null interface, yet the buttons still work, as
    // readButtonState refreshes the port bytes itself.
    static constexpr bool PortInterface = false;
    static const std::vector<std::string>& buttonNames() {
        // The order is the bit order in the second port byte: "Next" is bit 0, "Previous" bit 1,
        // "Zone" bit 2.
        static const std::vector<std::string> names = {"Next", "Previous", "Zone"};
        return names;
    }
};

// The Parvo 5D: one DMX output, one DMX input and three buttons on the second port byte.
class Qor_Parvo5D : public Qor_Parvo5Model<Qor_Parvo5DTraits> {
public:
    // Qor_Object is a virtual base, so it is built from the name given here and the model's own
    // initialiser for it is skipped.
    Qor_Parvo5D(std::shared_ptr<Qor_UsbTransfert> transfer, Qor_OrbUsbBus* bus)
        : Qor_Object(Qor_Parvo5DTraits::Name), Qor_Parvo5Model(std::move(transfer), bus) {}
    static Qor_Device* create(std::shared_ptr<Qor_UsbTransfert> transfer, Qor_OrbUsbBus* bus) {
        return new (std::nothrow) Qor_Parvo5D(std::move(transfer), bus);
    }
};
