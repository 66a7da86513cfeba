#pragma once

#include <cstdint>

#include "Qor_DaliInterface.h"

// The request layer of a device's DALI interface: composes forward frames and hands them
// to the one transport operation each device protocol implements.
class Qor_Dali : public Qor_DaliInterface {
public:
    ~Qor_Dali() override = default;

    // Blocks until the device answered for this line or the transport gave up. The answer
    // is written only when the device's reply for this line came, whatever its status.
    virtual bool sendAndGetToDevice(uint16_t line, uint8_t deviceType, uint16_t frame,
                                    uint8_t& answer) = 0;

    bool sendDaliRequest(uint8_t line, Address_type addressForm, uint8_t address, uint8_t command,
                         uint8_t& answer);
    bool sendDaliRequest(uint8_t line, uint8_t addressByte, uint8_t command, uint8_t& answer);
    bool sendDaliRequest(uint8_t line, uint8_t deviceType, Address_type addressForm,
                         uint8_t address, uint8_t command, uint8_t& answer);
    bool sendDaliRequest(uint8_t line, uint8_t deviceType, uint8_t addressByte, uint8_t command,
                         uint8_t& answer);
    bool sendValueDaliRequest(uint8_t line, uint8_t addressByte, uint8_t level, uint8_t& answer);
    bool sendSpecialDaliRequest(uint8_t line, uint16_t specialCode, uint8_t data, uint8_t& answer);

protected:
    Qor_Dali() = default;
};
