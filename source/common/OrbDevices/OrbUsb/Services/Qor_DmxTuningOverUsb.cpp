#include "OrbDevices/OrbUsb/Services/Qor_DmxTuningOverUsb.h"

#include "OrbDevices/OrbUsb/Device/Qor_OrbUsbDevice.h"
#include "Runtime/Qor_MutexLocker.h"

namespace {
constexpr uint8_t RequestTuning = 0x20;
}

Qor_DmxTuningOverUsb::Qor_DmxTuningOverUsb(Qor_OrbUsbDevice* device, uint32_t universeIndex,
                                           WriteRule rule, bool modifiable, uint16_t channelsCount)
    : Qor_Object("Qor_DmxTuningOverUsb"),
      Qor_DmxTuning(modifiable, channelsCount),
      _device(device),
      _universeIndex(universeIndex),
      _rule(rule) {}

uint16_t Qor_DmxTuningOverUsb::pIndex(Selector selector) const {
    return static_cast<uint16_t>(((_universeIndex & 0xFF) << 8) | selector);
}

bool Qor_DmxTuningOverUsb::pRead(Selector selector, uint16_t& value) {
    Qor_MutexLocker locker(static_cast<Qor_Device&>(*_device));
    if (!_device->checkAll(false, false)) return false;
    const auto transfer = _device->getUsbTransfert();
    uint8_t bytes[2] = {};
    size_t count = 0;
    if (!transfer ||
        !transfer->readVendorRequest(RequestTuning, 0, pIndex(selector), bytes, sizeof bytes,
                                     &count, Qor_OrbUsbDevice::RequestTimeoutMs)) {
        _device->catchUsbError(Qor_Error_NotSet, false);
        return false;
    }
    if (count != sizeof bytes) {
        QOR_SET_ERROR(Qor_Error_UnknownError, "Short line timing reply");
        return false;
    }
    value = static_cast<uint16_t>(bytes[0] | (bytes[1] << 8));
    return true;
}

bool Qor_DmxTuningOverUsb::pWrite(Selector selector, uint16_t value) {
    Qor_MutexLocker locker(static_cast<Qor_Device&>(*_device));
    if (!_device->checkAll(false, false)) return false;
    const auto transfer = _device->getUsbTransfert();
    const uint8_t zero = 0;
    if (!transfer || !transfer->writeVendorRequest(
                         RequestTuning, value, pIndex(selector), _rule.dataStage ? &zero : nullptr,
                         _rule.dataStage ? 1 : 0, nullptr, Qor_OrbUsbDevice::RequestTimeoutMs)) {
        _device->catchUsbError(Qor_Error_NotSet, false);
        return false;
    }
    return !_rule.stackReadyAfter || _device->isUsbStackReady();
}

bool Qor_DmxTuningOverUsb::setMBB(uint16_t index) {
    return pWrite(MBB, index) && Qor_DmxTuning::setMBB(index);
}
bool Qor_DmxTuningOverUsb::setBreak(uint16_t index) {
    return pWrite(Break, index) && Qor_DmxTuning::setBreak(index);
}
bool Qor_DmxTuningOverUsb::setMAB(uint16_t index) {
    return pWrite(MAB, index) && Qor_DmxTuning::setMAB(index);
}
bool Qor_DmxTuningOverUsb::setMBS(uint16_t index) {
    return pWrite(MBS, index) && Qor_DmxTuning::setMBS(index);
}
