#include "OrbDevices/Qor_OrbDmxUniverse.h"

#include "OrbDevices/Qor_OrbDevice.h"

Qor_OrbDmxUniverse::Qor_OrbDmxUniverse(const DongleInfo* info, Qor_OrbDevice* device,
                                       uint32_t universe, bool channelCountTuning)
    : Qor_Object("Qor_OrbDmxUniverse"),
      Qor_DmxUniverse(info, device, universe, channelCountTuning),
      _orbDevice(device) {}

Qor_OrbDmxUniverse::Qor_OrbDmxUniverse(const DongleInfo& info, Qor_OrbDevice* device,
                                       uint32_t universe, bool channelCountTuning)
    : Qor_Object("Qor_OrbDmxUniverse"),
      Qor_DmxUniverse(info, device, universe, channelCountTuning),
      _orbDevice(device) {}

bool Qor_OrbDmxUniverse::preDmxSend(uint32_t& frameSize) {
    if (!_orbDevice || _orbDevice->getMode() != Qor_OrbDevice::Mode_DmxInOut ||
        getIoMode() != IoMode_Output) {
        QOR_SET_ERROR(Qor_Error_UsageError, std::string());
        return false;
    }
    frameSize = getChannelsCount();
    return true;
}
