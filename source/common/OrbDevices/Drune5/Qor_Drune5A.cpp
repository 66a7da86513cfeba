/*
 * Keeps one packed 208-byte working record and shows parts of it as setting items. A loaded record
 * replaces the working one, getters and setters then read and change it, and a store writes it
 * back whole. Setting ids are tried in a fixed order: name, start scene, panel block, clock. The
 * start scene goes a separate way, through its own load and store calls, so store and reload
 * handle it before the record. Loading, storing and restoring hold the device mutex for their
 * whole length.
 */
#include "OrbDevices/Drune5/Qor_Drune5A.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstring>
#include <iomanip>
#include <string>

#include "ObjectModel/Qor_NamedVariant.h"
#include "ObjectModel/Qor_SettingItem.h"
#include "OrbDevices/OrbUsb/Drune4/Qor_Drune4PanelSettings.h"
#include "OrbDevices/Qor_OrbDeviceTemplates.h"
#include "OrbDevices/Qor_OrbInternetInterface.h"
#include "OrbDevices/Qor_OrbOwnRecord.h"
#include "OrbDevices/Wifi/Qor_WifiEsp82xx.h"
#include "Runtime/Qor_MutexLocker.h"
#include "Runtime/Qor_StaticTest.h"

#ifndef QOR_DEFAULT_NTP_SERVER
#define QOR_DEFAULT_NTP_SERVER ""
#endif

namespace {

using Record = Qor_Drune5A::Configuration;

// The total size alone would not reveal two fields that swapped places, so single offsets are
// pinned too. Each follows from the fields before it: softwarePassword starts at 137 and takes 32
// bytes, which puts remotePassword at 169.
static_assert(offsetof(Record, dmx) == 36 && offsetof(Record, reserved60) == 60 &&
                  offsetof(Record, timeZone) == 64 && offsetof(Record, latitude) == 72 &&
                  offsetof(Record, centerButton) == 89 && offsetof(Record, sceneLedLevel) == 94 &&
                  offsetof(Record, ledFlags) == 96 && offsetof(Record, wifiEnabled) == 98 &&
                  offsetof(Record, ntpEnabled) == 100 && offsetof(Record, ntpServer) == 101 &&
                  offsetof(Record, internetFlags) == 133 &&
                  offsetof(Record, softwarePasswordLength) == 135 &&
                  offsetof(Record, softwarePassword) == 137 &&
                  offsetof(Record, remotePassword) == 169 && offsetof(Record, devicePort) == 201 &&
                  offsetof(Record, publicUdpPort) == 205,
              "the record's fields sit where the device keeps them");

// The record starts zeroed, so a field not set below, such as both passwords and their lengths,
// goes to the device as zero.
Record buildDefaults() {
    Record r{};
    r.header.serialNumber = Qor_OrbDevice::InvalidSerialNumber;
    // Copies the seven letters without a terminator; the rest of the name field keeps its zeros.
    std::memcpy(r.header.name, "Drune5A", 7);
    r.summerDstDay = 31;
    r.summerDstMonth = 3;
    r.winterDstDay = 27;
    r.winterDstMonth = 10;
    for (Qor_OrbDevice::DMXConf& conf : r.dmx) conf = {100, 18, 2, 1};
    // Minutes, not hours: -300 is minus five hours.
    r.timeZone = -300;
    r.latitude = 40.75;
    r.longitude = -73.95;
    r.colorDimmerZone = 2;
    r.sceneLedLevel = 52;
    r.ledFlags = 3;
    r.wifiEnabled = 1;
    r.ntpEnabled = 1;
    const char* ntp = QOR_DEFAULT_NTP_SERVER;
    // The copy stops at the 32 bytes of the field. A name of 32 characters or more fills it with
    // no closing zero, so a reader has to bound its scan by the field size.
    std::memcpy(r.ntpServer, ntp, std::min(std::strlen(ntp), sizeof(r.ntpServer)));
    r.internetFlags = 1;
    r.lanUsage = 1;
    r.devicePort = 2430;
    r.publicTcpPort = 2431;
    r.publicUdpPort = 2431;
    r.reserved207 = 1;
    return r;
}

using Panel = Qor_Drune4PanelSettings;

// The clock items take ids 2 to 8; SUID_StartScene follows at 9 and must stay outside this range.
bool isClockUid(uint32_t id) { return id >= 2 && id <= 8; }

}  // namespace

// Filled during static initialization, so a static initializer in another source file cannot count
// on finding it ready.
const Qor_Drune5A::Configuration Qor_Drune5A::DefaultConfiguration = buildDefaults();

// The casts pick the base subobjects the adapter works through. Bases are built before members and
// destroyed after them, so these pointers stay valid for as long as _nsa exists.
Qor_Drune5A::Qor_Drune5A()
    : _nsa(static_cast<Qor_DmxComputedStandAloneInterface*>(this),
           static_cast<Qor_OrbSettingsInterface*>(this), static_cast<Qor_CsaForCsaDevices*>(this)) {
}

Qor_Drune5A::~Qor_Drune5A() = default;

Qor_Variant Qor_Drune5A::handleModeWithName(int32_t value) {
    return Panel::handleModeWithName(value);
}
std::list<Qor_Variant> Qor_Drune5A::handleModeValues() { return Panel::handleModeValues(); }
Qor_Variant Qor_Drune5A::colorDimmerZoneWithName(int32_t value) {
    return Panel::colorDimmerZoneWithName(value);
}
std::list<Qor_Variant> Qor_Drune5A::colorDimmerZoneValues() {
    return Panel::colorDimmerZoneValues();
}
Qor_Variant Qor_Drune5A::reSelectSceneWithName(int32_t value) {
    return Panel::reSelectSceneWithName(value);
}
std::list<Qor_Variant> Qor_Drune5A::reSelectSceneValues() { return Panel::reSelectSceneValues(); }
const std::list<Qor_Variant>& Qor_Drune5A::sceneLedLightLevels() {
    return Panel::sceneLedLightLevel();
}

// The pointer leads into the working record itself, so what the panel code writes through it is at
// once part of the next store.
uint8_t* Qor_Drune5A::pPanelBlock() {
    return reinterpret_cast<uint8_t*>(&_configuration) + offsetof(Configuration, centerButton);
}

// The two ranges meet without a gap and together span SerialMin to SerialMax: 601000 gives 1,
// 601001 gives 2, and 610001 gives 0.
uint32_t Qor_Drune5A::getWifiAdapterTypeFromSn(uint32_t serial) {
    if (serial >= 600001 && serial <= 601000) return 1;
    if (serial >= 601001 && serial <= 610000) return 2;
    return 0;
}

std::string Qor_Drune5A::getPeripheralName(uint32_t index) {
    if (index == 0) return "ESP82xx";
    if (index == 1) return "Capsens";
    QOR_SET_ERROR(Qor_Error_OutOfBoundsParameter, std::string());
    return std::string();
}

// The record is read into a local copy first, so a refused one leaves the working record as it
// was.
bool Qor_Drune5A::loadExternalConfiguration(const std::vector<uint8_t>& record) {
    static_assert(sizeof(Configuration) == ConfigurationSize);
    Configuration copy;
    Qor_MutexLocker locker(static_cast<Qor_Mutex*>(this));
    if (!Qor_readOwnRecord(*this, record, copy)) return false;
    // The loaded record is the one the settings then show and a store writes.
    _configuration = copy;
    return Qor_OrbDevice::initMemberFromConfiguration(copy);
}

bool Qor_Drune5A::setDmxSettings(uint32_t index, const DMXConf& conf) {
    return Qor_OrbDmxDevice::setDmxSettings(_configuration, index, conf);
}

void Qor_Drune5A::declareSettings() {
    addSettingItem(new Qor_SettingItem(SUID_Name, this, "Miscellaneous", "Name", std::string(),
                                       Qor_Variant::VT_Qor_String));
    addCsaSettings(this, this);
    Panel::declareButtonItems(*this, this);
    Panel::declareLedItems(*this, this);
    Panel::declareWhiteItem(*this, this);
    // The internet and Wi-Fi items below depend on the concrete transport class: a cast that finds
    // no such base adds no items and is no error.
    Qor_OrbRtc::addRtcSettings(this, this, true);
    if (isInterfaceSupported(Qor_InterfaceType_Internet))
        if (auto* internet = dynamic_cast<Qor_OrbInternetInterface*>(this))
            internet->addInternetSettings(false, false, false, true, true);
    if (auto* wifi = dynamic_cast<Qor_WifiEsp82xx*>(this)) wifi->addSettings(this, this);
}

void Qor_Drune5A::getSettingValue(uint32_t id, Qor_Variant& value) {
    if (id == SUID_Name)
        value = Qor_Variant(getName());
    else if (id == SUID_StartScene)
        value = startingSceneAfterPowerUpNames_fromShow(getStartScene());
    else if (!Panel::getSettingValue(pPanelBlock(), id, value) && isClockUid(id))
        Qor_OrbRtc::getSettingValueNtp(_configuration, Qor_OrbRtc::Fields_Drune5A, id, value);
}

bool Qor_Drune5A::setSettingValue(uint32_t id, const Qor_Variant& value) {
    if (id == SUID_Name) {
        setName(value.toString());
    } else if (id == SUID_StartScene) {
        setStartScene(static_cast<uint16_t>(value.toInt()));
    } else {
        // The panel gives three answers: refused, not a panel id, or written. A refusal returns
        // before the record is marked dirty, so it causes no later store.
        const Panel::Written written = Panel::setSettingValue(pPanelBlock(), id, value);
        // A level outside the list is refused and the stored level kept.
        if (written == Panel::Written::Refused) return false;
        if (written == Panel::Written::NotPanel && isClockUid(id))
            Qor_OrbRtc::setSettingValueNtp(_configuration, Qor_OrbRtc::Fields_Drune5A, id, value);
    }
    setConfigDirty();
    return true;
}

// The steps run from start scene to record to credential to restart, and each failure ends the
// store at once. The up-to-date mark is set only after the record is written, so a failed store is
// tried in full again by the next call.
bool Qor_Drune5A::storeSettings(bool withoutRestart) {
    Qor_MutexLocker locker(static_cast<Qor_Mutex*>(this));
    if (static_cast<const Qor_OrbDevice*>(this)->isConfigUpToDate(false)) return true;
    if (getShowVersionIntoDevice() != ErasedShowVersion && !storeStartScene()) return false;
    if (!writeConfig(_configuration)) return false;
    _configUpToDate = true;
    // Only a record the device took changes the password the library logs in with.
    const size_t length = std::min<size_t>(_configuration.softwarePasswordLength,
                                           sizeof(_configuration.softwarePassword));
    // The length byte can hold up to 255 while the field has 32 bytes, so the length is clamped
    // first: a stored 40 reads 32 bytes. The explicit length also serves a password that fills the
    // field without a closing zero.
    setCredential(
        std::string(reinterpret_cast<const char*>(_configuration.softwarePassword), length));
    if (withoutRestart) return true;
    return pRestartAfterStore();
}

bool Qor_Drune5A::reloadSettings() {
    if (!reloadStartScene()) return false;
    return Qor_OrbDevice::reloadSettings();
}

// The reload comes after the restart and only if that succeeded; with withoutRestart set, neither
// takes place.
bool Qor_Drune5A::restoreDefaultSettings(bool withoutRestart) {
    Qor_MutexLocker locker(static_cast<Qor_Mutex*>(this));
    if (!writeDefaultConfig<Qor_Drune5A>()) return false;
    if (withoutRestart) return true;
    if (!pRestartAfterStore()) return false;
    return reloadSettings();
}

// Channel 2 is within the table, so the entry is not null. The maximum may equal the testing
// version, as it does now with 0x0100 for both.
bool Qor_Drune5A::checkFirmwareConstants(bool withMaximum) {
    const uint32_t testing = entry(Qor_FirmwareChannel(2))->version;
    if (withMaximum && !Qor_StaticTest::check(FirmwareVersionMax >= testing,
                                              "FirmwareVersionMax >= TestingFirmwareVersion"))
        return false;
    return Qor_StaticTest::firmwareVersions(testing, StableFirmwareVersion, FirmwareVersionMin);
}

namespace {

constexpr Qor_DmxUniverse::DongleInfo kFullUniverse = {512, true, true, true};

}  // namespace

// Zero initialization makes each code Version_NotCarried first; only 22, 27 and 53 are then
// changed.
const std::array<Qor_Drune5A::Version, Qor_OldProductCodeConverter::ProductCodeCount>
    Qor_Drune5A::productCodeToVersion = [] {
        std::array<Version, Qor_OldProductCodeConverter::ProductCodeCount> table{};
        for (int code : {22, 27, 53}) table[static_cast<size_t>(code)] = Version_Drune5A;
        return table;
    }();

// The rows are in the order of the Version values, so a new version needs its row at the matching
// index.
const Qor_Drune5A::VersionInfo Qor_Drune5A::VersionsInfos[2] = {{{kFullUniverse, kFullUniverse}},
                                                                {{kFullUniverse, kFullUniverse}}};

const Qor_Drune5A::VersionInfo& Qor_Drune5A::getVersionInfo() const {
    return getVersionInfoT<Qor_Drune5A>();
}
