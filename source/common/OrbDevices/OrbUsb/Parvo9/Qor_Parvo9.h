#pragma once

#include <cstdint>
#include <memory>
#include <set>

#include "OrbDevices/OrbUsb/Device/Qor_OrbMarrowNxpDevice.h"
#include "OrbDevices/Qor_InterfaceTable.h"

// The ninth-generation USB DMX interfaces: one universe on the newer-NXP base; each model
// adds its cipher, record and universe class.
class Qor_Parvo9 : public Qor_OrbMarrowNxpDevice {
public:
    class Qor_Parvo9DmxUniverse;
    // Firmware built from this date takes event input.
    static constexpr uint64_t EventInputFirmwareDate = 1377036000;

    Qor_Parvo9(std::shared_ptr<Qor_UsbTransfert> transfer, Qor_OrbUsbBus* bus);
    ~Qor_Parvo9() override;

    using Qor_OrbMarrowNxpDevice::getInterface;
    QOR_INTERFACE_TABLE(Qor_Parvo9);
    // The device lock before the universe table's: a universe is built while the record
    // loads under the device lock.
    Qor_DmxUniverse* getDmxUniverse(uint32_t index) override;
    uint32_t getUniversesCount() override { return 1; }

protected:
    bool initialize(bool full) override;
};

// The universe: endpoints 0x02 and 0x82, a female connector; the model enciphers.
class Qor_Parvo9::Qor_Parvo9DmxUniverse
    : public Qor_OrbMarrowNxpDevice::Qor_OrbMarrowNxpDmxUniverse {
public:
    Qor_Parvo9DmxUniverse(Qor_Parvo9* device, const DongleInfo& info);
    uint32_t getHwDmxBufferSize() const override { return 512; }
    std::set<Qor_IoGender> getIoGenders() const override { return {IoGender_XlrFemale}; }
    bool isIoModeSupported(Qor_IoMode mode) const override;

private:
    Qor_Parvo9* _parvo9;
};
