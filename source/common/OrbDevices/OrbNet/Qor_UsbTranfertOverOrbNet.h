#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "OrbDevices/OrbNet/Qor_OrbNetConstant.h"
#include "Qor_Mutex.h"
#include "Qor_Object.h"

class Qor_OrbNetDevice;

// USB control transfers carried inside OrbNet requests (opcode 124) on a network
// device's command channel; the device answers with the transfer's result. Only
// control transfers travel. The device is shared with the transfer through a link that
// the device cuts when it goes, so a transfer kept beyond its device fails (error 12)
// instead of touching freed memory.
class Qor_UsbTranfertOverOrbNet : public virtual Qor_Object, public Qor_OrbNetConstant {
public:
    explicit Qor_UsbTranfertOverOrbNet(Qor_OrbNetDevice* device);
    ~Qor_UsbTranfertOverOrbNet() override;

    void close() {}
    bool isOpen() const;
    bool pOpen() { return isOpen(); }
    // The device is going: every later call fails.
    void detachDevice();

    bool controlTransfer(uint8_t bmRequestType, uint8_t bRequest, uint16_t wValue, uint16_t wIndex,
                         const void* data, size_t length, size_t* transferred, uint32_t timeOutMs);
    bool writeVendorRequest(uint8_t request, uint16_t value, uint16_t index, const void* data,
                            size_t length, size_t* transferred, uint32_t timeOutMs) {
        return controlTransfer(0x40, request, value, index, data, length, transferred, timeOutMs);
    }
    bool readVendorRequest(uint8_t request, uint16_t value, uint16_t index, void* data,
                           size_t length, size_t* transferred, uint32_t timeOutMs) {
        return controlTransfer(0xC0, request, value, index, data, length, transferred, timeOutMs);
    }
    static bool isInRequestType(uint8_t bmRequestType) { return (bmRequestType & 0x80) != 0; }

    bool interruptTransfer();
    bool syncBulkTransfer();
    bool isAsyncBulkTransferSupported() const { return false; }
    bool asyncBulkTransfer();
    bool cancelAsyncTransfer();
    bool hasPendingAsyncTransfer();
    uint16_t getPid() const { return 0; }
    uint16_t getVid() const { return 0; }
    uint16_t getBcdReleaseNumber() const { return 0; }
    bool canGetBcdReleaseNumber() const { return false; }
    std::string getPath() const { return std::string(); }
    std::string getProductName() const { return std::string(); }
    std::string getSerialNumber() const { return std::string(); }

private:
    bool pNotSupported() const;

    Qor_OrbNetDevice* _device;
    mutable Qor_Mutex _deviceMutex{Qor_Mutex::Recursive};
};
