// The post-production actions on the Wi-Fi module.
#include "ObjectModel/Qor_Device.h"
#include "OrbDevices/Wifi/Qor_WifiInterface.h"
#include "Production/Procedure/Qor_OrbDeviceProducer.h"
#include "Production/Procedure/Qor_ProductionInterfaceOf.h"

namespace {
// The module's interface, 54 without it.
Qor_WifiInterface* wifiOf(Qor_Device* device) {
    auto* wifi = Qor_ProductionInterfaceOf<Qor_WifiInterface>(device, Qor_InterfaceType_Wifi);
    if (!wifi) QOR_SET_ERROR(Qor_Error_Qor_InternalError, "");
    return wifi;
}

// Each call is one step of the caller's counter; a failure's text takes its step's place.
struct WifiSteps {
    Qor_OrbDeviceProducer& producer;
    uint32_t& step;
    uint32_t stepCount;
    bool run(const wchar_t* text, bool (*call)(Qor_WifiInterface&), Qor_WifiInterface& wifi,
             const wchar_t* error) {
        producer.emitProducerProgress(&producer, step, stepCount, Qor_WString(text), false);
        ++step;
        if (call(wifi)) return true;
        producer.emitProducerProgress(&producer, step - 1, stepCount, Qor_WString(error), false);
        return false;
    }
};

bool waitReady(Qor_WifiInterface& wifi) { return wifi.waitReady(60000); }
}  // namespace

bool Qor_OrbDeviceProducer::postProductionConfigureWifi(Qor_Device* device, uint32_t& step,
                                                        uint32_t stepCount) {
    if (!device) return false;
    Qor_WifiInterface* wifi = wifiOf(device);
    if (!wifi) return false;
    WifiSteps steps{*this, step, stepCount};
    return steps.run(L"Post Production: Wait ESP82xx ready ", waitReady, *wifi,
                     L"Wait ESP82xx ready ...ERROR") &&
           steps.run(
               L"Post Production: Set default configuration to ESP82xx",
               [](Qor_WifiInterface& w) { return w.esp82xxFactoryRestore(); }, *wifi,
               L"Set default configuration to ESP82xx ...ERROR") &&
           steps.run(L"Post Production: Wait ESP82xx ready ", waitReady, *wifi,
                     L"Wait ESP82xx ready ...ERROR") &&
           steps.run(
               L"Post Production: set dual mode ",
               [](Qor_WifiInterface& w) { return w.setWifiMode(Qor_WifiInterface::DUAL, true); },
               *wifi, L"Set dual mode ...ERROR") &&
           steps.run(
               L"Post Production: Configure Autoconnect AP ",
               [](Qor_WifiInterface& w) { return w.configureAutoConnectAp(-1); }, *wifi,
               L"Configure Autoconnect AP ...ERROR");
}

bool Qor_OrbDeviceProducer::postProductionCheckWifiFirmwareVersion(Qor_Device* device,
                                                                   uint32_t& step,
                                                                   uint32_t stepCount) {
    if (!device) return false;
    Qor_WifiInterface* wifi = wifiOf(device);
    if (!wifi) return false;
    WifiSteps steps{*this, step, stepCount};
    if (!steps.run(L"Post Production: Wait ESP82xx ready", waitReady, *wifi,
                   L"Wait ESP82xx ready ...ERROR"))
        return false;
    if (steps.run(
            L"Post Production: Check WiFi firmware version",
            [](Qor_WifiInterface& w) { return w.isReleasedVersion(); }, *wifi,
            L"WiFi firmware version is not the officially released one ...ERROR"))
        return true;
    QOR_SET_ERROR(Qor_Error_Qor_InternalError, "The Wi-Fi firmware is not the released one");
    return false;
}
