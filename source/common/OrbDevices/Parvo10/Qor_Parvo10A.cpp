#include "OrbDevices/Parvo10/Qor_Parvo10A.h"

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <list>

#include "ObjectModel/Qor_SettingItem.h"
#include "OrbDevices/Qor_OrbDeviceTemplates.h"
#include "OrbDevices/Qor_OrbInternetInterface.h"
#include "OrbDevices/Wifi/Qor_WifiEsp82xx.h"
#include "Runtime/Qor_MutexLocker.h"

#ifndef QOR_DEFAULT_NTP_SERVER
#define QOR_DEFAULT_NTP_SERVER ""
#endif

namespace {

using Record = Qor_Parvo10A::Configuration;

static_assert(offsetof(Record, dmx) == 36 && offsetof(Record, reserved60) == 60 &&
                  offsetof(Record, timeZone) == 64 && offsetof(Record, latitude) == 72 &&
                  offsetof(Record, byte88) == 88 && offsetof(Record, publicUdpPort) == 89 &&
                  offsetof(Record, wifiEnabled) == 92 && offsetof(Record, ntpEnabled) == 94 &&
                  offsetof(Record, ntpServer) == 95 && offsetof(Record, internetFlags) == 127 &&
                  offsetof(Record, softwarePasswordLength) == 129 &&
                  offsetof(Record, softwarePassword) == 131 &&
                  offsetof(Record, remotePassword) == 163 && offsetof(Record, devicePort) == 195 &&
                  offsetof(Record, publicTcpPort) == 197,
              "the record's fields sit where the device keeps them");

Record buildDefaults() {
    Record r{};
    r.header.serialNumber = Qor_OrbDevice::InvalidSerialNumber;
    std::memcpy(r.header.name, "Parvo10A", 8);
    r.summerDstDay = 31;
    r.summerDstMonth = 3;
    r.winterDstDay = 27;
    r.winterDstMonth = 10;
    for (Qor_OrbDevice::DMXConf& conf : r.dmx) conf = {100, 18, 2, 1};
    r.timeZone = -300;
    r.latitude = 40.75;
    r.longitude = -73.95;
    r.publicUdpPort = 2431;
    r.wifiEnabled = 1;
    r.ntpEnabled = 1;
    const char* ntp = QOR_DEFAULT_NTP_SERVER;
    std::memcpy(r.ntpServer, ntp, std::min(std::strlen(ntp), sizeof(r.ntpServer)));
    r.internetFlags = 1;
    r.lanUsage = 1;
    r.devicePort = 2430;
    r.publicTcpPort = 2431;
    r.reserved199 = 1;
    return r;
}

bool isClockUid(uint32_t id) { return id >= 2 && id <= 8; }

}  // namespace

const Qor_Parvo10A::Configuration Qor_Parvo10A::DefaultConfiguration = buildDefaults();

Qor_Parvo10A::Qor_Parvo10A()
    : _nsa(static_cast<Qor_DmxComputedStandAloneInterface*>(this),
           static_cast<Qor_OrbSettingsInterface*>(this), static_cast<Qor_CsaForCsaDevices*>(this)) {
}

Qor_Parvo10A::~Qor_Parvo10A() = default;

uint32_t Qor_Parvo10A::getWifiAdapterTypeFromSn(uint32_t serial) {
    if (serial >= 175001 && serial <= 177000) return 1;
    if (serial > 177000 && serial <= 177012) return 2;
    if (serial > 177012 && serial <= 179000) return 1;
    if (serial > 179000 && serial <= 190000) return 2;
    if (serial > 190000 && serial <= 200000) return 1;
    return 0;
}

std::string Qor_Parvo10A::getPeripheralName(uint32_t index) {
    if (index == 0) return PeripheralName;
    QOR_SET_ERROR(Qor_Error_OutOfBoundsParameter, std::string());
    return std::string();
}

bool Qor_Parvo10A::loadExternalConfiguration(const std::vector<uint8_t>& record) {
    if (record.size() < ConfigurationSize) {
        QOR_SET_ERROR(Qor_Error_InvalidArgument, "configuration record shorter than 200 bytes");
        return false;
    }
    Configuration copy;
    std::memcpy(&copy, record.data(), sizeof(copy));
    Qor_MutexLocker locker(static_cast<Qor_Mutex*>(this));
    return Qor_OrbDevice::initMemberFromConfiguration(copy);
}

bool Qor_Parvo10A::setDmxSettings(uint32_t index, const DMXConf& conf) {
    // The record holds three entries; the third is written though the model has two lines.
    if (index >= 3) {
        QOR_SET_ERROR(Qor_Error_OutOfBoundsParameter, std::string());
        return false;
    }
    std::memcpy(&_configuration.dmx[index], &conf, sizeof(conf));
    setConfigDirty();
    return true;
}

bool Qor_Parvo10A::updateAllFirmwares(Qor_FirmwareChannel channel, bool force) {
    if (getDeviceFirmwareVersion() > OldKeysFirmwareVersion &&
        getLibraryFirmwareVersion(channel) <= OldKeysFirmwareVersion) {
        QOR_SET_ERROR(Qor_Error_Qor_NotSupported, "You can't downgrade firmware for this version");
        return false;
    }
    return Qor_OrbDevice::updateAllFirmwares(channel, force);
}

void Qor_Parvo10A::declareSettings() {
    addSettingItemZuvName();
    std::list<Qor_Variant> scenes;
    if (buildStartScenesValues())
        for (const auto& entry : getStartSceneNames())
            scenes.push_back(startingSceneAfterPowerUpNames_fromShow(entry.first));
    addSettingItem(new Qor_SettingItem(SUID_StartScene, this, "Starting parameter",
                                       "Starting Scene After Power Up", std::string(),
                                       Qor_Variant::VT_Qor_NamedVariant, scenes));
    Qor_OrbRtc::addRtcSettings(this, this, true);
    if (isInterfaceSupported(Qor_InterfaceType_Internet))
        if (auto* internet = dynamic_cast<Qor_OrbInternetInterface*>(this))
            internet->addInternetSettings(false, false, false, true, true);
    if (auto* wifi = dynamic_cast<Qor_WifiEsp82xx*>(this)) wifi->addSettings(this, this);
}

void Qor_Parvo10A::getSettingValue(uint32_t id, Qor_Variant& value) {
    if (id == SUID_Name) {
        value = Qor_Variant(getName());
    } else if (isClockUid(id)) {
        Qor_OrbRtc::getSettingValueNtp(_configuration, Qor_OrbRtc::Fields_Parvo10A, id, value);
    } else if (id == SUID_StartScene) {
        value = startingSceneAfterPowerUpNames_fromShow(getStartScene());
    }
}

bool Qor_Parvo10A::setSettingValue(uint32_t id, const Qor_Variant& value) {
    if (id == SUID_Name) {
        setName(value.toString());
    } else if (isClockUid(id)) {
        Qor_OrbRtc::setSettingValueNtp(_configuration, Qor_OrbRtc::Fields_Parvo10A, id, value);
    } else if (id == SUID_StartScene) {
        setStartScene(static_cast<uint16_t>(value.toInt()));
    } else if (id == SUID_Byte88) {
        _configuration.byte88 = static_cast<uint8_t>(value.toInt());
    }
    setConfigDirty();
    return true;
}

bool Qor_Parvo10A::storeSettings(bool withoutRestart) {
    Qor_MutexLocker locker(static_cast<Qor_Mutex*>(this));
    // An erased memory and the image of an empty show have no start scene to keep.
    const int32_t version = getShowVersionIntoDevice();
    if (version != ErasedShowVersion && version != EmptyShowVersion && !storeStartScene())
        return false;
    bool written = false;
    if (!static_cast<const Qor_OrbDevice*>(this)->isConfigUpToDate(false)) {
        if (!writeConfig(_configuration)) return false;
        _configUpToDate = true;
        written = true;
        // Only a record the device took changes the password the library logs in with.
        const size_t length = std::min<size_t>(_configuration.softwarePasswordLength,
                                               sizeof(_configuration.softwarePassword));
        setCredential(
            std::string(reinterpret_cast<const char*>(_configuration.softwarePassword), length),
            Login);
    }
    if (written && !withoutRestart) return pRestartAfterStore();
    return true;
}

bool Qor_Parvo10A::reloadSettings() {
    // The start scene is read from the stored show again on the next question.
    setStartScene(NoStartScene);
    return Qor_OrbDevice::reloadSettings();
}

bool Qor_Parvo10A::restoreDefaultSettings(bool withoutRestart) {
    Qor_MutexLocker locker(static_cast<Qor_Mutex*>(this));
    if (!writeDefaultConfig<Qor_Parvo10A>()) return false;
    if (withoutRestart) return true;
    if (!pRestartAfterStore()) return false;
    return reloadSettings();
}
