#include "OrbDevices/OrbUsb/Parvo9/Qor_Parvo9.h"

#include "Runtime/Qor_MutexLocker.h"

Qor_Parvo9::Qor_Parvo9(std::shared_ptr<Qor_UsbTransfert> transfer, Qor_OrbUsbBus* bus)
    : Qor_OrbMarrowNxpDevice(std::move(transfer), bus) {}

Qor_Parvo9::~Qor_Parvo9() = default;

const auto& Qor_Parvo9::interfaceRows() {
    static constexpr Table::Row rows[] = {
        Table::fromBase(Qor_InterfaceType_DmxIo),
    };
    return rows;
}

QOR_INTERFACE_LOOKUP(Qor_Parvo9, Qor_OrbMarrowNxpDevice, get);

bool Qor_Parvo9::initialize(bool full) {
    if (!Qor_OrbMarrowNxpDevice::initialize(full)) return false;
    return full ? setDmxIoMode() : true;
}

using Universe = Qor_Parvo9::Qor_Parvo9DmxUniverse;

Universe::Qor_Parvo9DmxUniverse(Qor_Parvo9* device, const DongleInfo& info)
    : Qor_OrbMarrowNxpDmxUniverse(0, device, info, Lpc17xxOutEnpoint[0], Lpc17xxInEnpoint[0],
                                  false),
      _parvo9(device) {}

bool Universe::isIoModeSupported(Qor_IoMode mode) const {
    if (mode == IoMode_EventInput && _parvo9->getDeviceFirmwareDate() < EventInputFirmwareDate)
        return false;
    return Qor_OrbMarrowNxpDmxUniverse::isIoModeSupported(mode);
}

Qor_DmxUniverse* Qor_Parvo9::getDmxUniverse(uint32_t index) {
    Qor_MutexLocker locker(static_cast<Qor_Device&>(*this));
    return Qor_OrbMarrowNxpDevice::getDmxUniverse(index);
}
