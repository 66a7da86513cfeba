#pragma once

#include <string>

#include "ObjectModel/Qor_Interface.h"
#include "ObjectModel/Qor_InterfaceType.h"

// The Wi-Fi face's own interface root (type 22, "Wifi"). It stands beside the Ethernet
// root the Wi-Fi interface shares with its device, so that naming the Wi-Fi face does not
// rename the device's Ethernet face.
class Qor_WifiInterfaceRoot : public Qor_Interface {
public:
    std::string getInterfaceName() const override { return "Wifi"; }

protected:
    Qor_WifiInterfaceRoot() : Qor_Interface(Qor_InterfaceType_Wifi) {}
};
