#pragma once

#include "Cryptography/Qor_OrbEccAesCryptography.h"

class Qor_OrbUsbDevice;

// The ECC-AES link's requests as USB vendor requests; the device is not owned
// (in the models it is the cipher object itself).
class Qor_OrbUsbEccAesCryptography : public Qor_OrbEccAesCryptography {
public:
    Qor_OrbUsbEccAesCryptography(Qor_OrbUsbDevice* device, AesType type);

    bool sendQxAndReceiveQfs(const uint8_t hostKey[64], uint8_t deviceKey[64]) override;
    // -1 or the state byte 0 to 255.
    int getDeviceCryptoState() override;
    bool askDeviceState3toState4() override;

private:
    Qor_OrbUsbDevice* _device;
};
