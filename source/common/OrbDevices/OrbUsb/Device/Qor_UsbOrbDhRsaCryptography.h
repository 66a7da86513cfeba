#pragma once

#include "Cryptography/Qor_OrbDhRsaCryptography.h"

class Qor_OrbUsbDevice;

// The DH-RSA link's requests as USB vendor requests (N/8-byte values); the
// device is not owned.
template <unsigned N>
class Qor_UsbOrbDhRsaCryptography : public Qor_OrbDhRsaCryptography<N> {
public:
    explicit Qor_UsbOrbDhRsaCryptography(Qor_OrbUsbDevice* device);

    bool sendA3AndReceiveB2(const DIGIT_T* a3, DIGIT_T* b2) override;
    int getDeviceCryptoState() override;
    bool askDeviceState3toState4() override;

private:
    Qor_OrbUsbDevice* _device;
};

extern template class Qor_UsbOrbDhRsaCryptography<512>;
extern template class Qor_UsbOrbDhRsaCryptography<1024>;
