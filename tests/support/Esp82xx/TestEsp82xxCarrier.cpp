#include "support/Esp82xx/TestEsp82xxCarrier.h"

TestEsp82xxCarrier::TestEsp82xxCarrier(uint32_t serial)
    : Qor_Object("TestEsp82xxCarrier"),
      Qor_OrbInternetInterface(this),
      TestOrbDevice(serial),
      Qor_WifiEsp82xx(this, &at, this) {
    attachReplies();
}

TestEsp82xxCarrier::~TestEsp82xxCarrier() { detachReplies(); }

Qor_Interface* TestEsp82xxCarrier::getInterface(Qor_InterfaceType type) {
    if (type == Qor_InterfaceType_Wifi) return static_cast<Qor_WifiInterface*>(this)->asInterface();
    return TestOrbDevice::getInterface(type);
}

bool TestEsp82xxCarrier::checkAll(bool, bool) const {
    if (isCommunicationOpen()) return true;
    Qor_Object::setErrorD(Qor_Error_Qor_DeviceNotOpened, std::string());
    return false;
}

bool TestEsp82xxCarrier::getNetworkStatus(Qor_EthernetInterface::NetworkStatus& status) {
    status = static_cast<Qor_EthernetInterface::NetworkStatus>(networkStatus.load());
    return true;
}

bool TestEsp82xxCarrier::getNetworkStatusPartiallyOpened(
    Qor_EthernetInterface::NetworkStatus& status) {
    return getNetworkStatus(status);
}

bool TestEsp82xxCarrier::esp82xxFactoryRestore() {
    ++factoryRestores;
    if (factoryRestoreWorks) return true;
    Qor_Object::setErrorD(Qor_Error_Qor_NotSupported, std::string());
    return false;
}

void TestEsp82xxCarrier::declareSettings() { addSettings(this, this); }

void TestEsp82xxCarrier::getSettingValue(uint32_t id, Qor_Variant& value) {
    getWifiESP82xxSettingValue(enableByte(), id, value);
}

bool TestEsp82xxCarrier::setSettingValue(uint32_t id, const Qor_Variant& value) {
    setWifiESP82xxSettingValue(enableByte(), id, value);
    return true;
}
