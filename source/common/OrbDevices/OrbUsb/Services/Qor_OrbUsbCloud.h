#pragma once

#include <cstdint>

#include "Interfaces/Qor_InternetInterface.h"
#include "OrbDevices/OrbUsb/Packets/Qor_OrbUsbConstantes.h"
#include "Runtime/Qor_Object.h"

class Qor_OrbUsbDevice;

// Find-me updates and cloud PIN codes of USB devices, each a vendor read (0x65, 0x66)
// answering a status, a stamp or the PIN. The PIN is handed to the caller only, never
// logged. Whether a model offers them is its isFindMeQuerySupported and
// isCloudPinCodeSupported.
class Qor_OrbUsbCloud : public virtual Qor_InternetInterface,
                        public Qor_OrbUsbConstantes,
                        public virtual Qor_Object {
public:
    static constexpr uint8_t RequestFindMe = 0x65;
    static constexpr uint8_t RequestPinCode = 0x66;

    explicit Qor_OrbUsbCloud(Qor_OrbUsbDevice* device);
    ~Qor_OrbUsbCloud() override;

    bool sendFindMeUpdate() override;
    bool queryLastFindMeUpdateStamp(uint64_t& stamp) override;
    bool cloudGeneratePinCode() override;
    bool cloudGetPinCode(uint16_t& pinCode, uint64_t& stamp) override;

private:
    // Capability, device lock taken by the caller, checkAll.
    bool pReady(bool findMe);
    bool pRead(uint8_t request, uint16_t index, void* data, uint32_t length);
    // A status request: a non-zero status is raised as the error it names.
    bool pStatus(uint8_t request, uint16_t index, uint32_t length);

    Qor_OrbUsbDevice* _usbDevice;
};
