#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "OrbDevices/OrbUsb/Qor_OrbUsbLinkDevice.h"
#include "Qor_Mutex.h"
#include "support/Cryptography/ScriptedCryptoState.h"

// A scripted USB device answering the link ciphers' vendor requests (0x21):
// wIndex 0 reads give `offer()`, writes go to `receive`; wIndex 1 reads give
// the state byte, a one-byte write is the switch request. Every request is
// logged as "in|out <wIndex> <length>".
class UsbCryptoPeer : public Qor_OrbUsbLinkDevice {
public:
    std::function<std::vector<uint8_t>()> offer;
    std::function<void(const uint8_t*, uint32_t)> receive;
    ScriptedCryptoState state;

    bool open = true, transfer = true, stackReady = true;
    bool failValueRead = false, failStateRead = false;
    Qor_ErrorCode switchFailure = Qor_Error_NoError;  // the error a failed switch write raises
    std::vector<std::string> log;
    std::vector<Qor_ErrorCode> caught;

    bool isCommunicationOpen() override { return open; }
    bool checkAll(bool, bool) override;
    bool readCEP_by64(uint8_t request, uint16_t index, uint32_t length, uint8_t* buffer) override;
    bool writeCEP(uint8_t request, uint16_t index, uint32_t length, const uint8_t* data,
                  uint32_t timeOutMs) override;
    bool isUsbStackReady() override { return stackReady; }
    bool hasUsbTransfert() override { return transfer; }
    bool readVendorRequest(uint8_t request, uint16_t value, uint16_t index, uint8_t* data,
                           uint32_t length, uint32_t* transferred, uint32_t timeOutMs) override;
    bool writeVendorRequest(uint8_t request, uint16_t value, uint16_t index, const uint8_t* data,
                            uint32_t length, uint32_t* transferred, uint32_t timeOutMs) override;
    void catchUsbError(Qor_ErrorCode code, bool) override { caught.push_back(code); }
    Qor_Mutex& getUsbDeviceMutex() override { return _mutex; }

private:
    Qor_Mutex _mutex;
};
