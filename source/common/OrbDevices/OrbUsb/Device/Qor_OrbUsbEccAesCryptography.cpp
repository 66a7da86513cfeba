#include "OrbDevices/OrbUsb/Device/Qor_OrbUsbEccAesCryptography.h"

#include "OrbDevices/OrbUsb/Device/Qor_OrbUsbDevice.h"
#include "OrbDevices/OrbUsb/Packets/Qor_OrbUsbCryptoRequests.h"

namespace {
const char* const kPath = "source/common/OrbDevices/OrbUsb/Qor_OrbUsbEccAesCryptography";
}

Qor_OrbUsbEccAesCryptography::Qor_OrbUsbEccAesCryptography(Qor_OrbUsbDevice* device, AesType type)
    : Qor_OrbEccAesCryptography(type), _device(device) {}

bool Qor_OrbUsbEccAesCryptography::sendQxAndReceiveQfs(const uint8_t hostKey[64],
                                                       uint8_t deviceKey[64]) {
    return Qor_OrbUsbCryptoRequests::exchange(_device, hostKey, 64, deviceKey, 64);
}

int Qor_OrbUsbEccAesCryptography::getDeviceCryptoState() {
    return Qor_OrbUsbCryptoRequests::readState(_device, *this, "Qor_UsbOrbEccCryptography", kPath);
}

bool Qor_OrbUsbEccAesCryptography::askDeviceState3toState4() {
    return Qor_OrbUsbCryptoRequests::switchOnIfOpen(_device, *this);
}
