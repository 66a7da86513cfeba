#include "OrbDevices/OrbUsb/Services/Qor_DmxTuning2StopBitsUart.h"

#include "OrbDevices/OrbUsb/Device/Qor_OrbUsbDevice.h"
#include "Runtime/Qor_MutexLocker.h"

Qor_DmxTuning2StopBitsUart::Qor_DmxTuning2StopBitsUart(Qor_OrbUsbDevice* device,
                                                       uint32_t universeIndex, bool modifiable,
                                                       uint16_t channelsCount)
    : Qor_Object("Qor_DmxTuningLpc15xx"),
      Qor_DmxTuningOverUsb(device, universeIndex, {false, true}, modifiable, channelsCount) {}

bool Qor_DmxTuning2StopBitsUart::setChannelsCount(uint16_t count) {
    Qor_MutexLocker locker(static_cast<Qor_Device&>(*getDevice()));
    if (!canModifyChannelCount()) return Qor_DmxTuning::setChannelsCount(count);
    return pWrite(Channels, count) && Qor_DmxTuning::setChannelsCount(count);
}
