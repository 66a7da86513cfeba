#pragma once

#include <cstdint>
#include <string>

#include "ObjectModel/Qor_Interface.h"
#include "Qor_DaliTypeAndConstant.h"

class Qor_DaliOut;

// The DALI interface of a device with DALI outputs (interface type 20).
class Qor_DaliInterface : public Qor_Interface, public Qor_DaliTypeAndConstant {
public:
    ~Qor_DaliInterface() override = default;

    std::string getInterfaceName() const override { return "DaliInterface"; }
    virtual uint8_t getDalioutCount() = 0;
    virtual Qor_DaliOut* getDalioutUniverse(uint32_t index) = 0;
    // Asks the device to toggle its DALI LED; true when the device took the request.
    virtual bool sendLedToggle(bool on) = 0;
    // For transports whose answers arrive apart from their requests.
    virtual void daliReceiver(uint16_t answer, uint8_t line, uint32_t status) = 0;

protected:
    Qor_DaliInterface() : Qor_Interface(Qor_InterfaceType_Dali) {}
};
