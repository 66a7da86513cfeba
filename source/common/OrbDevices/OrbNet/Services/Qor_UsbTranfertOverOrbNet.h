#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "OrbDevices/OrbNet/Packets/Qor_OrbNetConstant.h"
#include "OrbDevices/OrbUsb/Bus/Qor_UsbTransfert.h"
#include "Runtime/Qor_Mutex.h"
#include "Runtime/Qor_Object.h"

class Qor_OrbNetDevice;

// USB control transfers carried inside OrbNet requests (opcode 124) on a network
// device's command channel; the device answers with the transfer's result. Only
// control transfers travel. The device is shared with the transfer through a link that
// the device cuts when it goes, so a transfer kept beyond its device fails (error 12)
// instead of touching freed memory.
class Qor_UsbTranfertOverOrbNet : public Qor_UsbTransfert, public Qor_OrbNetConstant {
public:
    explicit Qor_UsbTranfertOverOrbNet(Qor_OrbNetDevice* device);
    ~Qor_UsbTranfertOverOrbNet() override;

    void close() override {}
    bool isOpen() const override;
    bool pOpen() override { return isOpen(); }
    // The device is going: every later call fails.
    void detachDevice();

    bool controlTransfer(uint8_t bmRequestType, uint8_t bRequest, uint16_t wValue, uint16_t wIndex,
                         const void* data, size_t length, size_t* transferred,
                         unsigned timeOutMs) override;

    // Only control transfers travel: the rest is refused with 19.
    bool interruptTransfer(uint8_t endpoint, uint8_t* data, int length, int* transferred,
                           unsigned timeoutMs) override;
    bool syncBulkTransfer(uint8_t endpoint, uint8_t* data, int length, int* transferred,
                          unsigned timeoutMs) override;
    bool isAsyncBulkTransferSupported() override { return false; }
    bool hasPendingAsyncTransfer(bool first, bool second) override;
    bool hasPendingAsyncTransfer(uint8_t endpoint) override;
    bool asyncBulkTransfer(uint8_t endpoint, uint8_t* data, int length,
                           unsigned timeoutMs) override;
    bool cancelAsyncTransfer(uint8_t endpoint) override;
    unsigned getPid() override { return 0; }
    unsigned getVid() override { return 0; }
    uint16_t getBcdReleaseNumber() override { return 0; }
    bool canGetBcdReleaseNumber() override { return false; }
    std::string getPath() override { return std::string(); }
    std::string getProductName() override { return std::string(); }
    std::string getSerialNumber() override { return std::string(); }

private:
    bool pNotSupported() const;

    Qor_OrbNetDevice* _device;
    mutable Qor_Mutex _deviceMutex{Qor_Mutex::Recursive};
};
