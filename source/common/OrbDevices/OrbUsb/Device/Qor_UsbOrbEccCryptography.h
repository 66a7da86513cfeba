#pragma once

#include "Cryptography/Qor_OrbEccStreamCryptography.h"

class Qor_OrbUsbDevice;

// The ECC stream link's requests as USB vendor requests; the device is not owned.
class Qor_UsbOrbEccCryptography : public Qor_OrbEccStreamCryptography {
public:
    explicit Qor_UsbOrbEccCryptography(Qor_OrbUsbDevice* device);

    bool sendQxAndReceiveQfs(const uint8_t hostKey[64], uint8_t deviceKey[64]) override;
    int getDeviceCryptoState() override;
    bool askDeviceState3toState4() override;

private:
    Qor_OrbUsbDevice* _device;
};
