#pragma once

#include <string>

#include "ObjectModel/Qor_InterfaceType.h"

// Root of every device interface class. A device inherits one interface class per
// function it offers and hands itself out as the interface asked for.
class Qor_Interface {
public:
    virtual ~Qor_Interface() = default;
    virtual std::string getInterfaceName() const = 0;
    // The type the interface class was built with; a derived interface class reports
    // its base's value, so devices are asked by type, not by this value.
    Qor_InterfaceType getInterfaceType() const { return _interfaceType; }

protected:
    explicit Qor_Interface(Qor_InterfaceType type) : _interfaceType(type) {}
    Qor_Interface(const Qor_Interface&) = default;
    Qor_Interface& operator=(const Qor_Interface&) = default;

    // The default of every optional operation: error 19 with an empty message, false.
    static bool pNotSupported();

private:
    Qor_InterfaceType _interfaceType;
};
