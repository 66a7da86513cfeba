#pragma once

#include <string>

#include "ObjectModel/Qor_Interface.h"

// Marks a device with a self-test function (interface 12). No device of this system
// carries it yet, so the test's own operations are the device class's to define.
class Qor_SelfTestInterface : public Qor_Interface {
public:
    Qor_SelfTestInterface() : Qor_Interface(Qor_InterfaceType_SelfTest) {}
    std::string getInterfaceName() const override { return "Self-Test"; }
    virtual bool startSelfTest() = 0;
    virtual bool getSelfTestResult(bool& passed) = 0;
};
