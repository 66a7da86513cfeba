#pragma once

#include "support/TestDevice.h"

// A test device that also offers one interface of type Type, played by the test.
template <typename Interface, Qor_InterfaceType Type>
class TestInterfaceDevice : public TestDevice, public Interface {
public:
    explicit TestInterfaceDevice(const std::string& uid, const std::string& path = "test-path")
        : TestDevice(uid, path) {}
    bool isInterfaceSupported(Qor_InterfaceType type) const override {
        return type == Type || TestDevice::isInterfaceSupported(type);
    }
    Qor_Interface* getInterface(Qor_InterfaceType type) override {
        if (type == Type) return static_cast<Interface*>(this);
        return TestDevice::getInterface(type);
    }
    std::string getInterfaceName() const override { return "Test interface"; }
};
