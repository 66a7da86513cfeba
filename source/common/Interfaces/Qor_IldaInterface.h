#pragma once

#include <string>

#include "ObjectModel/Qor_Interface.h"

// Marks a device with laser (ILDA) output (interface 9); no operation of its own.
class Qor_IldaInterface : public Qor_Interface {
public:
    Qor_IldaInterface() : Qor_Interface(Qor_InterfaceType_Ilda) {}
    std::string getInterfaceName() const override { return "Ilda"; }
};
