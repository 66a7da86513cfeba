#include "OrbDevices/Parvo7/Qor_Parvo7B.h"

#include <cstddef>
#include <cstring>
#include <utility>

#include "ObjectModel/Qor_INTERFACE.h"
#include "ObjectModel/Qor_SettingChanges.h"
#include "ObjectModel/Qor_SettingItem.h"
#include "OrbDevices/Qor_OrbDeviceTemplates.h"
#include "OrbDevices/Qor_OrbEthernetInterface.h"
#include "OrbDevices/Qor_OrbOwnRecord.h"
#include "OrbDevices/Qor_OrbRtc.h"
#include "Runtime/Qor_MutexLocker.h"
#include "StandAlone/Nsa/Qor_NsaShow.h"
#include "StandAlone/Nsa/Qor_NsaZone.h"

namespace {

using Record = Qor_Parvo7B::Configuration;

static_assert(offsetof(Record, ethernetEnabled) == 96 && offsetof(Record, address) == 98 &&
                  offsetof(Record, mask) == 102 && offsetof(Record, gateway) == 106,
              "the record's fields sit where the device keeps them");

Record buildDefaults() {
    Record r{};
    r.head = Qor_Parvo7Record::defaults({1, 4224, 384, 0});
    r.ethernetEnabled = 1;
    r.dhcp = 1;
    const uint8_t address[4] = {192, 168, 1, 20}, mask[4] = {255, 255, 255, 0},
                  gateway[4] = {192, 168, 1, 1};
    std::memcpy(r.address, address, 4);
    std::memcpy(r.mask, mask, 4);
    std::memcpy(r.gateway, gateway, 4);
    return r;
}

}  // namespace

const Qor_Parvo7B::Configuration Qor_Parvo7B::DefaultConfiguration = buildDefaults();

Qor_Parvo7B::Qor_Parvo7B() : _nsa(static_cast<Qor_DmxSampledStandAloneInterface*>(this)) {}

Qor_Parvo7B::~Qor_Parvo7B() = default;

// The other instance's record arrives checked (size, serial, product) and without its
// password (Qor_OrbDevice::pCheckExternalConfiguration).
bool Qor_Parvo7B::loadExternalConfiguration(const std::vector<uint8_t>& record) {
    if (record.size() < ConfigurationSize) {
        QOR_SET_ERROR(Qor_Error_InvalidArgument, "configuration record shorter than 112 bytes");
        return false;
    }
    Configuration copy;
    std::memcpy(&copy, record.data(), sizeof(copy));
    Qor_MutexLocker locker(static_cast<Qor_Mutex*>(this));
    if (!Qor_isOwnRecord(*this, copy.head.header)) return false;
    return initMemberFromConfiguration(copy);
}

bool Qor_Parvo7B::setDmxSettings(uint32_t index, const DMXConf& conf) {
    return Qor_OrbDmxDevice::setDmxSettings(_configuration, index, conf, DmxConfOffsetParvo7);
}

// Clock ids end at 8; the Ethernet ids follow.
void Qor_Parvo7B::pGetRecordSetting(uint32_t id, Qor_Variant& value) {
    if (id <= Qor_OrbRtc::SUID_NtpEnabled)
        Qor_OrbRtc::getSettingValue(_configuration, Qor_OrbRtc::Fields_Parvo7B, id, value);
    else
        Qor_OrbEthernetInterface::getSettingValue(
            _configuration, Qor_OrbEthernetInterface::Fields_Parvo7B, id, value);
}

void Qor_Parvo7B::pSetRecordSetting(uint32_t id, const Qor_Variant& value) {
    if (id <= Qor_OrbRtc::SUID_NtpEnabled)
        Qor_OrbRtc::setSettingValue(_configuration, Qor_OrbRtc::Fields_Parvo7B, id, value);
    else
        Qor_OrbEthernetInterface::setSettingValue(
            _configuration, Qor_OrbEthernetInterface::Fields_Parvo7B, id, value);
}

bool Qor_Parvo7B::checkSettingsForNsaShow(const Qor_NsaShow& show) const {
    if (getOwnerBusType() != Qor_BusType_OrbUsb) return true;
    const ZonesMergeMode mode = show.getZonesMergeMode();
    if (mode == ZonesMerge_Ltp || mode == ZonesMerge_ZoneOrder) return true;
    QOR_SET_ERROR(Qor_Error_Qor_InvalidShow, "Zones merge mode not supported in SSA Devices");
    return false;
}

bool Qor_Parvo7B::writeSettingsForNsaShow(const Qor_NsaShow& show) {
    if (getOwnerBusType() != Qor_BusType_OrbUsb) return true;
    if (!checkSettingsForNsaShow(show)) return false;
    bool changed = false;
    Qor_SettingChanges changes;
    // Set when it differs, which counts as a change.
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
    Qor_SettingItem* scene = getSettingItemByUID(SUID_StartScene);
    Qor_SettingItem* last = getSettingItemByUID(SUID_LastScene);
    Qor_SettingItem* number = getSettingItemByUID(SUID_StartSceneNumber);
    const Qor_NsaZone* zone = show.getZone(0);
    const uint16_t start = zone ? static_cast<uint16_t>(zone->getStartScene())
                                : static_cast<uint16_t>(SceneIndex_NotSet);
    if (start < SceneIndex_NotSet) {
        update(scene, Qor_Variant(true));
        force(last, Qor_Variant(false));
        update(number, Qor_Variant(static_cast<unsigned int>(start)));
    } else if (start == SceneIndex_Reserved) {
        update(last, Qor_Variant(true));
        force(scene, Qor_Variant(false));
    } else if (start == SceneIndex_NotSet || start == SceneIndex_Blackout) {
        force(last, Qor_Variant(false));
        force(scene, Qor_Variant(false));
        force(number, Qor_Variant(0));
        changed = true;
    } else {
        QOR_SET_ERROR(Qor_Error_Qor_InvalidShow,
                      "SceneCurrent , is an invalid value for stat scene of Zone 0");
    }
    update(getSettingItemByUID(SUID_SimulateLastTrigger),
           Qor_Variant(show.getSimulateMissingTimeTrigger()));
    return changed ? changes.store([this] { return storeSettings(false); }) : true;
}
