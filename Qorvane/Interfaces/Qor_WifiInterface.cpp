#include "Qorvane/Interfaces/Qor_WifiInterface.h"

#include "Qorvane/Qor_InterfaceFactory.h"
#include "Qorvane/Qor_Text.h"
#include "Wrapper/C/Qor_C_wrapper.h"

namespace Qorvane {

namespace {
const Qor_InterfaceFactory::Registration registration{
    Qor_InterfaceType::Wifi,
    [](uint64_t handle) { return std::make_shared<Qor_WifiInterface>(handle); }};
}  // namespace

std::optional<Qor_WifiInterface::WifiMode> Qor_WifiInterface::modeFromRaw(int64_t raw) {
    if (raw < 0 || raw > static_cast<int64_t>(WifiMode::DUAL)) return std::nullopt;
    return static_cast<WifiMode>(raw);
}

std::vector<std::string> Qor_WifiInterface::getListAccessPoint() {
    int32_t count = 0;
    char** list = Qor_WifiInterface_STA_getListAccessPointSsid(handle, &count);
    std::vector<std::string> ssids;
    if (!list) return ssids;
    for (int32_t i = 0; i < count; ++i)
        if (list[i]) ssids.push_back(Qor_Text::takeBuffer(list[i]));
    Qor_releaseCharBuffer(reinterpret_cast<char*>(list));
    return ssids;
}

bool Qor_WifiInterface::joinAccessPoint(const std::string& ssid, const std::string& password,
                                        bool flash, bool ignoreReturn) {
    return Qor_WifiInterface_STA_JoinAP(handle, ssid.c_str(), password.c_str(), flash ? 1 : 0,
                                        ignoreReturn ? 1 : 0) != 0;
}

std::optional<std::string> Qor_WifiInterface::getCurrentAccessPoint(bool inFlash) {
    std::string ssid =
        Qor_Text::takeBuffer(Qor_WifiInterface_STA_getCurrentAccessPoint(handle, inFlash ? 1 : 0));
    if (ssid.empty()) return std::nullopt;
    return ssid;
}

bool Qor_WifiInterface::setWifiMode(WifiMode wifiMode) {
    return Qor_WifiInterface_setWifiMode(handle, static_cast<int32_t>(wifiMode)) != 0;
}

std::optional<Qor_WifiInterface::WifiMode> Qor_WifiInterface::getWifiMode() {
    uint32_t mode = 0;
    if (!Qor_WifiInterface_getWifiMode(handle, &mode)) return std::nullopt;
    return modeFromRaw(mode);
}

}  // namespace Qorvane
