#pragma once

#include <string>

#include "Qor_Interface.h"
#include "Qor_InterfaceType.h"

class Qor_OrbNetDevice;

// The production-test side of a network device (interface 28), for the maker's test
// software. The device owns it; it is not offered until its tests are built.
class Qor_OrbNetTestInterface : public Qor_Interface {
public:
    explicit Qor_OrbNetTestInterface(Qor_OrbNetDevice* device)
        : Qor_Interface(Qor_InterfaceType_OrbNetTest), _device(device) {}
    ~Qor_OrbNetTestInterface() override = default;
    std::string getInterfaceName() const override { return "Qor_OrbNetTestInterface"; }
    Qor_OrbNetDevice* getDevice() const { return _device; }

private:
    Qor_OrbNetDevice* _device;
};
