#pragma once

#include "Cryptography/Qor_SecretValue.h"
#include "OrbDevices/OrbUsb/Device/Qor_UsbOrbDhRsaCryptography.h"

// The enciphered panels' DH-RSA link over 512-bit numbers, keyed at every full open from the
// modulus provisioned under the model's secret name; without it the link does not start.
class Qor_Drune2Link : public Qor_UsbOrbDhRsaCryptography<512u> {
public:
    using Cipher = Qor_OrbDhRsaCryptography<512u>;

    Qor_Drune2Link(Qor_OrbUsbDevice* device, const char* modulusSecret)
        : Qor_UsbOrbDhRsaCryptography<512u>(device),
          _rsaN(modulusSecret, 512 / 8, Qor_SecretValue::LittleEndianNumber) {}

    // Null with the secret's error when the modulus is not provisioned.
    const DIGIT_T* getRsaN() override { return reinterpret_cast<const DIGIT_T*>(_rsaN.get()); }
    bool startLink() { return getRsaN() && initCryptography(); }

private:
    Qor_SecretValue _rsaN;
};
