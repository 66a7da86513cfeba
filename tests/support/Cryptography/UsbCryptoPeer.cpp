#include "support/Cryptography/UsbCryptoPeer.h"

#include <cstring>

#include "Qor_Object.h"

bool UsbCryptoPeer::checkAll(bool, bool) {
    if (!open) Qor_Object::setErrorD(Qor_Error_Qor_DeviceNotOpened, "");
    return open && transfer;
}

bool UsbCryptoPeer::readCEP_by64(uint8_t request, uint16_t index, uint32_t length,
                                 uint8_t* buffer) {
    log.push_back("in " + std::to_string(index) + " " + std::to_string(length));
    if (request != 0x21 || index != 0 || !open || failValueRead) {
        Qor_Object::setErrorD(Qor_Error_Qor_InternalUsbError, "");
        return false;
    }
    std::vector<uint8_t> value = offer();
    if (value.size() != length) return false;
    std::memcpy(buffer, value.data(), length);
    return true;
}

bool UsbCryptoPeer::writeCEP(uint8_t request, uint16_t index, uint32_t length, const uint8_t* data,
                             uint32_t) {
    log.push_back("out " + std::to_string(index) + " " + std::to_string(length));
    if (request != 0x21 || index != 0 || !open) return false;
    receive(data, length);
    return true;
}

bool UsbCryptoPeer::readVendorRequest(uint8_t request, uint16_t value, uint16_t index,
                                      uint8_t* data, uint32_t length, uint32_t*, uint32_t) {
    log.push_back("in " + std::to_string(index) + " " + std::to_string(length));
    if (request != 0x21 || value != 0 || index != 1 || length != 1 || failStateRead) return false;
    data[0] = uint8_t(state.read());
    return true;
}

bool UsbCryptoPeer::writeVendorRequest(uint8_t request, uint16_t value, uint16_t index,
                                       const uint8_t* data, uint32_t length, uint32_t*, uint32_t) {
    log.push_back("out " + std::to_string(index) + " " + std::to_string(length));
    if (request != 0x21 || value != 0 || index != 1 || length != 1 || data[0] != 0) return false;
    if (switchFailure != Qor_Error_NoError) {
        Qor_Object::setErrorD(switchFailure, "");
        return false;
    }
    return state.askSwitch();
}
