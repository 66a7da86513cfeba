#include "OrbDevices/OrbUsb/Device/Qor_UsbOrbDhRsaCryptography.h"

#include <ostream>

#include "OrbDevices/OrbUsb/Device/Qor_OrbUsbDevice.h"
#include "OrbDevices/OrbUsb/Packets/Qor_OrbUsbCryptoRequests.h"

namespace {
const char* const kPath = "source/common/OrbDevices/OrbUsb/Qor_UsbOrbDhRsaCryptography";
}

template <unsigned N>
Qor_UsbOrbDhRsaCryptography<N>::Qor_UsbOrbDhRsaCryptography(Qor_OrbUsbDevice* device)
    : _device(device) {}

template <unsigned N>
bool Qor_UsbOrbDhRsaCryptography<N>::sendA3AndReceiveB2(const DIGIT_T* a3, DIGIT_T* b2) {
    // Digits are little-endian in memory and on the wire.
    return Qor_OrbUsbCryptoRequests::exchange(_device, reinterpret_cast<const uint8_t*>(a3), N / 8,
                                              reinterpret_cast<uint8_t*>(b2), N / 8);
}

template <unsigned N>
int Qor_UsbOrbDhRsaCryptography<N>::getDeviceCryptoState() {
    return Qor_OrbUsbCryptoRequests::readState(_device, *this,
                                               "Qor_UsbOrbDhRsaCryptography<KEY_SIZE>", kPath);
}

template <unsigned N>
bool Qor_UsbOrbDhRsaCryptography<N>::askDeviceState3toState4() {
    if (!_device->checkAll(false, false)) {
        this->getClassErrorStream() << "[Qor_UsbOrbDhRsaCryptography<KEY_SIZE>::"
                                       "askDeviceState3toState4()] askDeviceState3toState4 and "
                                       "CheckAll retrun False"
                                    << std::endl;
        return false;
    }
    const uint8_t zero = 0;
    if (_device->writeVendorRequest(Qor_OrbUsbCryptoRequests::Request, 0, 1, &zero, 1, nullptr,
                                    Qor_OrbUsbCryptoRequests::TimeOutMs))
        return _device->isUsbStackReady();
    const Qor_ErrorCode code = Qor_GetLastError();
    if (code != Qor_Error_Qor_InternalUsbError) _device->catchUsbError(code, false);
    return false;
}

template class Qor_UsbOrbDhRsaCryptography<512>;
template class Qor_UsbOrbDhRsaCryptography<1024>;
