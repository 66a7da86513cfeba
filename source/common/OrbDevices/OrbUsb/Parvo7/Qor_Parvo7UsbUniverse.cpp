#include "OrbDevices/OrbUsb/Parvo7/Qor_Parvo7UsbUniverse.h"

#include "Runtime/Qor_MutexLocker.h"

Qor_Parvo7UsbUniverse::Qor_Parvo7UsbUniverse(const char* className, int index,
                                             Qor_OrbPendleNxpDevice* device, const DongleInfo* info,
                                             MakeTuning make)
    : Qor_Object(className), Qor_Parvo7UsbDmxUniverse(index, device, info), _make(make) {}

Qor_Parvo7UsbUniverse::~Qor_Parvo7UsbUniverse() = default;

Qor_DmxTuning* Qor_Parvo7UsbUniverse::getTuning() {
    Qor_OrbPendleNxpDevice* device = getPendleDevice();
    Qor_MutexLocker locker(static_cast<Qor_Device&>(*device));
    if (!_tuning)
        _tuning.reset(
            _make(device, getUniverseNumber(), static_cast<uint16_t>(getHwDmxBufferSize())));
    return _tuning.get();
}
