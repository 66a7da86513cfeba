#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "support/Cryptography/ScriptedCryptoState.h"
#include "support/Usb/ScriptedUsbTransfert.h"
#include "support/Usb/TestUsbModel.h"

// A device answering the link ciphers' vendor requests (0x21) behind a scripted USB
// connection, reached through an opened test leaf of the real USB device base: wIndex 0
// reads give `offer()` (served in the 64-byte blocks the base asks for), writes go to
// `receive`; wIndex 1 reads give the state byte, a one-byte write is the switch request.
// Every control transfer of 0x21 is logged as "in|out <wIndex> <length>"; the errors the
// transports hand to the device's error handling are kept in `caught`.
class UsbCryptoPeer {
public:
    UsbCryptoPeer();
    // Answers on the connection of a device the test builds itself (device() is then null).
    explicit UsbCryptoPeer(std::shared_ptr<ScriptedUsbTransfert> transfer);
    ~UsbCryptoPeer();

    std::function<std::vector<uint8_t>()> offer;
    std::function<void(const uint8_t*, uint32_t)> receive;
    ScriptedCryptoState state;

    bool stackReady = true;
    bool failValueRead = false, failStateRead = false;
    // The state read succeeds without its byte.
    bool emptyStateRead = false;
    Qor_ErrorCode switchFailure = Qor_Error_NoError;  // the error a failed switch write raises
    std::vector<std::string> log;
    std::vector<Qor_ErrorCode> caught;
    // Also hands them to the base's own handling (a time-out then closes the device).
    bool baseHandling = false;

    // The device the transports are built on.
    Qor_OrbUsbDevice* device();
    // Closes the device's communication; nothing reaches the connection afterwards.
    void close();
    // Leaves the device without a connection object.
    void dropTransfer();

private:
    class Leaf;
    bool pAnswer(const ScriptedUsbTransfert::Control& control, ScriptedUsbTransfert::Reply& reply);

    std::shared_ptr<ScriptedUsbTransfert> _transfer;
    Leaf* _leaf = nullptr;
    std::vector<uint8_t> _offered;
};
