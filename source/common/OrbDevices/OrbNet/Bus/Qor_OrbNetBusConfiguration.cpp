#include "OrbDevices/OrbNet/Bus/Qor_OrbNetBusConfiguration.h"

#include "Runtime/Qor_Object.h"

Qor_HostAddress Qor_OrbNetBusConfiguration::getPublicIpAddress() {
    // The Internet-address lookup of the networks manager is not part of this build.
    QOR_SET_ERROR(Qor_Error_Qor_NotSupported, std::string());
    return Qor_HostAddress();
}
