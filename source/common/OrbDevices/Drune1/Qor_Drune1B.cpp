#include "OrbDevices/Drune1/Qor_Drune1B.h"

#include <cstddef>
#include <cstring>

#include "ObjectModel/Qor_SettingChanges.h"
#include "ObjectModel/Qor_SettingItem.h"
#include "OrbDevices/Qor_OrbEthernetInterface.h"
#include "OrbDevices/Qor_OrbOwnRecord.h"
#include "OrbDevices/Qor_OrbRtc.h"
#include "Runtime/Qor_MutexLocker.h"
#include "StandAlone/Nsa/Qor_NsaShow.h"
#include "StandAlone/Nsa/Qor_NsaZone.h"

namespace {

using Record = Qor_Drune1B::Configuration;

static_assert(offsetof(Record, recordWord32) == 32 && offsetof(Record, transportValue) == 36 &&
                  offsetof(Record, summerDstDay) == 40 && offsetof(Record, ethernetEnabled) == 44 &&
                  offsetof(Record, address) == 46 && offsetof(Record, gateway) == 54 &&
                  offsetof(Record, timeZone) == 64 && offsetof(Record, latitude) == 72 &&
                  offsetof(Record, longitude) == 80 && offsetof(Record, dmxConf) == 92,
              "the record's fields sit where the device keeps them");

constexpr int MaxStartScene = 40;
constexpr uint16_t CurrentScene = 0xFFFD;

}  // namespace

const Qor_Drune1B::Configuration Qor_Drune1B::DefaultConfiguration = [] {
    Qor_Drune1B::Configuration r = defaultRecord<Qor_Drune1B::Configuration>();
    for (Qor_Drune1B::LineTiming& line : r.dmxConf) line = {4224, 384, 0};
    return r;
}();

Qor_Drune1B::Qor_Drune1B() : _nsa(static_cast<Qor_DmxSampledStandAloneInterface*>(this)) {}

Qor_Drune1B::~Qor_Drune1B() = default;

bool Qor_Drune1B::initMemberFromConfiguration(const Configuration& record) {
    _configuration = record;
    _recordWord32 = record.recordWord32;
    return Qor_OrbDevice::initMemberFromConfiguration(record);
}

bool Qor_Drune1B::loadExternalConfiguration(const std::vector<uint8_t>& record) {
    Qor_MutexLocker locker(static_cast<Qor_Mutex*>(this));
    Configuration copy;
    return Qor_readOwnRecord(*this, record, copy) && initMemberFromConfiguration(copy);
}

bool Qor_Drune1B::setDmxSettings(uint32_t index, const DMXConf& conf) {
    if (index >= UniverseCount) {
        QOR_SET_ERROR(Qor_Error_OutOfBoundsParameter, "the device has two DMX lines");
        return false;
    }
    _configuration.dmxConf[index] = {conf.breakTime, conf.mab, conf.mbs};
    setConfigDirty();
    return true;
}

bool Qor_Drune1B::pHasLastScene() const { return getDeviceFirmwareVersion() >= FirmwareLastScene; }

bool Qor_Drune1B::canMemoriseLastPlayedScene() const { return pHasLastScene(); }

void Qor_Drune1B::declareSettings() {
    if (dynamic_cast<Qor_OrbRtc*>(this)) Qor_OrbRtc::addRtcSettings(this, this, false);
    if (auto* ethernet = dynamic_cast<Qor_OrbEthernetInterface*>(this))
        ethernet->addEthernetSettings(false);
    addDrune1SettingItems(getOwnerBusType() == Qor_BusType_OrbUsb, false, pHasLastScene(),
                          "Savedimmer/speed/color change");
}

void Qor_Drune1B::getSettingValue(uint32_t id, Qor_Variant& value) {
    if (id == SUID_Password) return;
    getModelValue(_configuration, Qor_OrbRtc::Fields_Drune1B,
                  Qor_OrbEthernetInterface::Fields_Drune1B, id, value);
}

bool Qor_Drune1B::setSettingValue(uint32_t id, const Qor_Variant& value) {
    // The name marks the record itself; conf.ini items only the file's copy.
    return id == SUID_Password ||
           setModelValue(_configuration, Qor_OrbRtc::Fields_Drune1B,
                         Qor_OrbEthernetInterface::Fields_Drune1B, id, value);
}

bool Qor_Drune1B::storeSettings(bool withoutRestart) {
    return storeWith(_configuration, withoutRestart);
}

bool Qor_Drune1B::restoreDefaultSettings(bool withoutRestart) {
    return restoreWith<Qor_Drune1B>(withoutRestart);
}

bool Qor_Drune1B::checkSettingsForNsaShow(const Qor_NsaShow& show) const {
    if (getOwnerBusType() != Qor_BusType_OrbUsb) return true;
    const ZonesMergeMode mode = show.getZonesMergeMode();
    if (mode != ZonesMerge_Ltp && mode != ZonesMerge_ZoneOrder) {
        QOR_SET_ERROR(Qor_Error_Qor_InvalidShow, "Zones merge mode not supported in SSA Devices");
        return false;
    }
    const Qor_NsaZone* zone = show.getZone(0);
    const uint16_t start = zone ? static_cast<uint16_t>(zone->getStartScene())
                                : static_cast<uint16_t>(SceneIndex_NotSet);
    if (start == SceneIndex_Reserved && !pHasLastScene()) {
        QOR_SET_ERROR(Qor_Error_Qor_InvalidShow, "Start scene mode not supported in SSA Devices");
        return false;
    }
    if (start == CurrentScene) {
        QOR_SET_ERROR(Qor_Error_Qor_InvalidShow,
                      "SceneCurrent , is an invalid value for stat scene of Zone 0");
        return false;
    }
    // conf.ini holds the start scene in its "Scene Number" range only.
    if (start < SceneIndex_NotSet && (start < 1 || start > MaxStartScene)) {
        QOR_SET_ERROR(Qor_Error_Qor_InvalidShow,
                      "the start scene of zone 0 is outside the device's 1 to 40");
        return false;
    }
    return true;
}

bool Qor_Drune1B::writeSettingsForNsaShow(const Qor_NsaShow& show) {
    if (getOwnerBusType() != Qor_BusType_OrbUsb) return true;
    if (!checkSettingsForNsaShow(show)) return false;
    bool changed = false;
    Qor_SettingChanges changes;
    const auto update = [&changed, &changes](Qor_SettingItem* item, const Qor_Variant& value) {
        if (!item || item->getValue() == value) return;
        changes.remember(item);
        item->setValue(value);
        changed = true;
    };
    const auto force = [&changes](Qor_SettingItem* item, const Qor_Variant& value) {
        if (!item) return;
        changes.remember(item);
        item->setValue(value);
    };
    const int32_t priority =
        show.getZonesMergeMode() == ZonesMerge_Ltp ? PagesPriority_Ltp : PagesPriority_Alphabetic;
    update(getSettingItemByUID(SUID_PagesPriority),
           Qor_PendleSettings::pagesPriorityWithName(priority));
    Qor_SettingItem* blackOut = getSettingItemByUID(SUID_BlackOut);
    Qor_SettingItem* scene = getSettingItemByUID(SUID_StartScene);
    Qor_SettingItem* last = pHasLastScene() ? getSettingItemByUID(SUID_LastScene) : nullptr;
    const Qor_NsaZone* zone = show.getZone(0);
    const uint16_t start = zone ? static_cast<uint16_t>(zone->getStartScene())
                                : static_cast<uint16_t>(SceneIndex_NotSet);
    if (start < SceneIndex_NotSet) {
        update(scene, Qor_Variant(true));
        force(blackOut, Qor_Variant(false));
        force(last, Qor_Variant(false));
        update(getSettingItemByUID(SUID_StartSceneNumber),
               Qor_Variant(static_cast<unsigned char>(start)));
    } else if (start == SceneIndex_Reserved) {
        update(last, Qor_Variant(true));
        force(scene, Qor_Variant(false));
        force(blackOut, Qor_Variant(false));
    } else {
        update(blackOut, Qor_Variant(true));
        force(scene, Qor_Variant(false));
        force(last, Qor_Variant(false));
    }
    update(getSettingItemByUID(SUID_SimulateLastTrigger),
           Qor_Variant(show.getSimulateMissingTimeTrigger()));
    return changed ? changes.store([this] { return storeSettings(false); }) : true;
}
