#include "OrbDevices/Wifi/Qor_WifiInterface.h"

#include "Qor_Object.h"

uint32_t Qor_WifiInterface::getWifiAdapterType() {
    Qor_Object::setErrorD(Qor_Error_Qor_NotSupported, std::string());
    return 0;
}

bool Qor_WifiInterface::STA_getListAccessPoint(std::vector<WifiAP>& accessPoints) {
    accessPoints.clear();
    Qor_Object::setErrorD(Qor_Error_Qor_NotSupported, std::string());
    return false;
}

bool Qor_WifiInterface::esp82xxFactoryRestore() {
    Qor_Object::setErrorD(Qor_Error_Qor_NotSupported, std::string());
    return false;
}

bool Qor_WifiInterface::reInitWifi() {
    Qor_Object::setErrorD(Qor_Error_Qor_NotSupported, std::string());
    return false;
}
