#include "Qorvane/Qor.h"

#include <algorithm>

#include "Qorvane/BindCallBackEnumerate.h"
#include "Qorvane/BindCallBackHotPlug.h"
#include "Qorvane/Qor_Device.h"
#include "Qorvane/Qor_DeviceCache.h"
#include "Qorvane/Qor_Text.h"
#include "Wrapper/C/Qor_C_wrapper.h"

namespace Qorvane {
namespace {

// The last bridge of that listener, taken out of the list; null when it has none.
template <typename Bridge, typename Listener>
std::shared_ptr<Bridge> takeLast(std::vector<std::shared_ptr<Bridge>>& list,
                                 const std::shared_ptr<Listener>& listener) {
    for (auto entry = list.rbegin(); entry != list.rend(); ++entry) {
        if ((*entry)->listener().get() != listener.get()) continue;
        std::shared_ptr<Bridge> found = *entry;
        list.erase(std::next(entry).base());
        return found;
    }
    return nullptr;
}

}  // namespace

Qor::Qor() { Qor_initCWrapper(); }

Qor& Qor::libQRV() {
    // Never destroyed: library threads may call the bridges while the process ends.
    static Qor* const instance = new Qor();
    return *instance;
}

void Qor::test() { Qor_test(); }

void Qor::setSoftware(Qor_SoftwareCode code, const std::string& softwareName) {
    Qor_setSoftware(toRaw(code), softwareName.c_str());
}

void Qor::setSoftware(Qor_SoftwareCode code, const std::string& softwareName,
                      const std::shared_ptr<Qor_SoftwareProfile>& softwareProfile) {
    if (!softwareProfile) {
        setSoftware(code, softwareName);
        return;
    }
    {
        std::lock_guard<std::mutex> lock(_mutex);
        if (!_softwareProfile) _softwareProfile = softwareProfile;
        if (std::find(_registeredProfiles.begin(), _registeredProfiles.end(), softwareProfile) ==
            _registeredProfiles.end())
            _registeredProfiles.push_back(softwareProfile);
    }
    Qor_setSoftwareAndProfile(softwareProfile.get(), toRaw(code), softwareName.c_str(),
                              softwareProfile->cSoftwareProfile());
}

bool Qor::enableBus(Qor_BusType bus) { return Qor_enableBus(toRaw(bus)) != 0; }

bool Qor::isBusEnabled(Qor_BusType bus) { return Qor_isBusEnabled(toRaw(bus)) != 0; }

void Qor::disableBus(Qor_BusType bus) { Qor_disableBus(toRaw(bus)); }

void Qor::refreshNetworksList() { Qor_refreshNetworksList(); }

std::string Qor::getLastErrorDescription() {
    return Qor_Text::takeBuffer(Qor_getLastErrorDescription());
}

int64_t Qor::getLastError() { return Qor_getLastError(); }

std::string Qor::getErrorStream() { return Qor_Text::takeBuffer(Qor_getErrorStream()); }

std::string Qor::getInfoStream() { return Qor_Text::takeBuffer(Qor_getInfoStream()); }

std::string Qor::getWarningStream() { return Qor_Text::takeBuffer(Qor_getWarningStream()); }

bool Qor::enumerate(bool acceptFirmwareTooOld, bool FirmwareTooRecent) {
    // Taken out under the cache's lock, forgotten outside it: forgetting unregisters
    // listeners, and the library waits there for calls that may look devices up.
    for (const auto& wrapper : Qor_DeviceCache::takeAll()) wrapper->destroyDevice();
    return Qor_enumerate(acceptFirmwareTooOld ? 1 : 0, FirmwareTooRecent ? 1 : 0) != 0;
}

int64_t Qor::getDeviceCount() { return Qor_getDeviceCount(); }

std::shared_ptr<Qor_Device> Qor::getDevice(uint32_t index) {
    return Qor_DeviceCache::deviceWrapperForHandle(Qor_getDevice_byIndex(index));
}

bool Qor::isLanAvailable() { return Qor_isLanAvailable() != 0; }

std::shared_ptr<Qor_Device> Qor::getDevice_byUID(const std::string& uid) {
    return Qor_DeviceCache::deviceWrapperForHandle(Qor_getDevice_byUID(uid.c_str()));
}

std::shared_ptr<Qor_Device> Qor::getDevice_byUIDandBus(const std::string& uid, int32_t aBus) {
    return Qor_DeviceCache::deviceWrapperForHandle(Qor_getDevice_byUIDandBus(uid.c_str(), aBus));
}

void Qor::closeAndCleanDeviceList() { Qor_closeAndCleanDeviceList(); }

void Qor::addCallBackEnumerate(const std::shared_ptr<CallBackEnumerate>& listener) {
    if (!listener) return;
    auto bridge = Qor_Bridge::make<BindCallBackEnumerate>(listener);
    // Registered before it is listed: the library writes the record's _cbind, which a
    // removal on another thread reads from the list.
    Qor_addCallBackEnumerate(bridge->user(), bridge->record());
    std::lock_guard<std::mutex> lock(_mutex);
    _listBindCallBackEnumerate.push_back(bridge);
}

void Qor::removeCallBackEnumerate(const std::shared_ptr<CallBackEnumerate>& listener) {
    std::shared_ptr<BindCallBackEnumerate> bridge;
    {
        std::lock_guard<std::mutex> lock(_mutex);
        bridge = takeLast(_listBindCallBackEnumerate, listener);
    }
    // Unlocked: the library waits for running calls, which may need these lists.
    if (bridge) Qor_removeCallBackEnumerate(bridge->record());
}

void Qor::addCallBackHotPlug(const std::shared_ptr<CallBackHotPlug>& listener) {
    if (!listener) return;
    auto bridge = Qor_Bridge::make<BindCallBackHotPlug>(listener);
    Qor_addCallBackHotPlug(bridge->user(), bridge->record());
    std::lock_guard<std::mutex> lock(_mutex);
    _listBindCallBackHotPlug.push_back(bridge);
}

void Qor::removeCallBackHotPlug(const std::shared_ptr<CallBackHotPlug>& listener) {
    std::shared_ptr<BindCallBackHotPlug> bridge;
    {
        std::lock_guard<std::mutex> lock(_mutex);
        bridge = takeLast(_listBindCallBackHotPlug, listener);
    }
    if (bridge) Qor_removeCallBackHotPlug(bridge->record());
}

void Qor::waitForDeviceWithUID(const std::string& uid, uint32_t timeout, bool emitHotPlug) {
    Qor_waitForDeviceWithUID(uid.c_str(), timeout, emitHotPlug ? 1 : 0, 0);
}

bool Qor::isValidDevice(const Qor_Device& device) {
    return Qor_isValidDevice(device.getHandle()) != 0;
}

void Qor::purgeDevices() { Qor_purgeDevices(); }

void Qor::lockAll() { Qor_lockAll(); }

void Qor::tryLockAll() { Qor_tryLockAll(); }

void Qor::unlockAll() { Qor_unlockAll(); }

bool Qor::startRpcServer() { return Qor_startRpcServer() != 0; }

bool Qor::stopRpcServer() { return Qor_stopRpcServer() != 0; }

bool Qor::isRpcServerRunning() { return Qor_isRpcServerRunning() != 0; }

std::shared_ptr<Qor_BusConfiguration> Qor::getBusConfigurationObject(Qor_BusType bus) {
    if (bus != Qor_BusType::ArtNet) return nullptr;
    return std::make_shared<Qor_ArtNetBusConfiguration>(Qor_getBusConfiguration(toRaw(bus)));
}

void Qor::setResourcesPath(const std::string& path) { Qor_setResourcesPath(path.c_str()); }

void Qor::destroyInstance() { Qor_destroyInstance(); }

std::string Qor::getVersionName() { return Qor_Text::takeBuffer(Qor_getVersionName()); }

int32_t Qor::getVersion() { return Qor_getVersion(); }

int32_t Qor::getBackEndVersionNumber() { return Qor_getBackEndVersionNumber(); }

std::string Qor::getCompilationDate() { return Qor_Text::takeBuffer(Qor_getCompilationDate()); }

std::pair<int64_t, int64_t> Qor::getSunriseAndSunsetAtPos(int32_t year, int32_t month, int32_t day,
                                                          double longitude, double latitude,
                                                          int32_t timeZone) {
    int64_t sunset = 0;
    int64_t sunrise = 0;
    // The library fills the sunset first.
    Qor_getSunriseAndSunsetAtPos(year, month, day, longitude, latitude, timeZone, &sunset,
                                 &sunrise);
    return {sunrise, sunset};
}

std::shared_ptr<Qor_SoftwareProfile> Qor::softwareProfile() const {
    std::lock_guard<std::mutex> lock(_mutex);
    return _softwareProfile;
}

size_t Qor::enumerateListenerCount() const {
    std::lock_guard<std::mutex> lock(_mutex);
    return _listBindCallBackEnumerate.size();
}

size_t Qor::hotPlugListenerCount() const {
    std::lock_guard<std::mutex> lock(_mutex);
    return _listBindCallBackHotPlug.size();
}

}  // namespace Qorvane
