#include "Qor_Dali.h"

bool Qor_Dali::sendDaliRequest(uint8_t line, Address_type addressForm, uint8_t address,
                               uint8_t command, uint8_t& answer) {
    return sendDaliRequest(line, DeviceType_Standard, addressForm, address, command, answer);
}

bool Qor_Dali::sendDaliRequest(uint8_t line, uint8_t addressByte, uint8_t command,
                               uint8_t& answer) {
    return sendDaliRequest(line, DeviceType_Standard, addressByte, command, answer);
}

bool Qor_Dali::sendDaliRequest(uint8_t line, uint8_t deviceType, Address_type addressForm,
                               uint8_t address, uint8_t command, uint8_t& answer) {
    uint8_t addressByte = 0;
    if (!composeAddressByte(addressForm, address, addressByte)) return false;
    return sendDaliRequest(line, deviceType, addressByte, command, answer);
}

bool Qor_Dali::sendDaliRequest(uint8_t line, uint8_t deviceType, uint8_t addressByte,
                               uint8_t command, uint8_t& answer) {
    return sendAndGetToDevice(line, deviceType, commandFrame(addressByte, command), answer);
}

bool Qor_Dali::sendValueDaliRequest(uint8_t line, uint8_t addressByte, uint8_t level,
                                    uint8_t& answer) {
    return sendAndGetToDevice(line, DeviceType_Standard, directArcPowerFrame(addressByte, level),
                              answer);
}

bool Qor_Dali::sendSpecialDaliRequest(uint8_t line, uint16_t specialCode, uint8_t data,
                                      uint8_t& answer) {
    return sendAndGetToDevice(line, DeviceType_Standard, specialFrame(specialCode, data), answer);
}
