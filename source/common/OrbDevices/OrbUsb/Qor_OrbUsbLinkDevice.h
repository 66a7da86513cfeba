#pragma once

#include <cstdint>

#include "Qor_ErrorCode.h"

class Qor_Mutex;

// What the link ciphers' USB transports need of a USB device: its vendor
// control requests, its readiness and its error handling. The OrbUsb device
// base implements it.
class Qor_OrbUsbLinkDevice {
public:
    virtual ~Qor_OrbUsbLinkDevice() = default;

    virtual bool isCommunicationOpen() = 0;
    // Device open (or only its communication, with the first flag), a transfer
    // object present, and the bus's own check.
    virtual bool checkAll(bool communicationOnly, bool busFlag) = 0;
    // IN requests of 64 bytes each (wValue = block number); false for a short block (18).
    virtual bool readCEP_by64(uint8_t request, uint16_t index, uint32_t length,
                              uint8_t* buffer) = 0;
    virtual bool writeCEP(uint8_t request, uint16_t index, uint32_t length, const uint8_t* data,
                          uint32_t timeOutMs) = 0;
    virtual bool isUsbStackReady() = 0;
    // Whether the device has a USB transfer object for the single requests below.
    virtual bool hasUsbTransfert() = 0;
    virtual bool readVendorRequest(uint8_t request, uint16_t value, uint16_t index, uint8_t* data,
                                   uint32_t length, uint32_t* transferred, uint32_t timeOutMs) = 0;
    virtual bool writeVendorRequest(uint8_t request, uint16_t value, uint16_t index,
                                    const uint8_t* data, uint32_t length, uint32_t* transferred,
                                    uint32_t timeOutMs) = 0;
    virtual void catchUsbError(Qor_ErrorCode code, bool report) = 0;
    virtual Qor_Mutex& getUsbDeviceMutex() = 0;
};
