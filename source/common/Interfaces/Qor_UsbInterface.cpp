#include "Interfaces/Qor_UsbInterface.h"

std::string Qor_UsbInterface::getInterfaceName() const { return "USB"; }
