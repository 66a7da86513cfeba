#include "OrbDevices/Drune1/Qor_Drune1A.h"

#include <cstddef>
#include <cstring>

#include "OrbDevices/Qor_OrbEthernetInterface.h"
#include "OrbDevices/Qor_OrbOwnRecord.h"
#include "Qor_MutexLocker.h"
#include "Qor_OrbRtc.h"

namespace {

using Record = Qor_Drune1A::Configuration;

static_assert(offsetof(Record, recordWord32) == 32 && offsetof(Record, transportValue) == 36 &&
                  offsetof(Record, summerDstDay) == 40 && offsetof(Record, ethernetEnabled) == 44 &&
                  offsetof(Record, address) == 46 && offsetof(Record, gateway) == 54 &&
                  offsetof(Record, timeZone) == 64 && offsetof(Record, latitude) == 72 &&
                  offsetof(Record, longitude) == 80,
              "the record's fields sit where the device keeps them");

Record buildDefaults() {
    Record r{};
    r.header.serialNumber = Qor_OrbDevice::InvalidSerialNumber;
    std::memcpy(r.header.name, "Drune_RV2", 9);
    r.summerDstDay = 25;
    r.summerDstMonth = 3;
    r.winterDstDay = 30;
    r.winterDstMonth = 10;
    r.ethernetEnabled = 1;
    r.dhcp = 1;
    const uint8_t address[4] = {192, 168, 1, 20}, mask[4] = {255, 255, 255, 0},
                  gateway[4] = {192, 168, 1, 1};
    std::memcpy(r.address, address, 4);
    std::memcpy(r.mask, mask, 4);
    std::memcpy(r.gateway, gateway, 4);
    r.timeZone = -300;
    r.latitude = 40.75;
    r.longitude = -73.95;
    return r;
}

bool isClockUid(uint32_t id) { return id >= 2 && id <= 8; }
bool isEthernetUid(uint32_t id) { return (id >= 11 && id <= 16) || id == 27; }

}  // namespace

const char* const Qor_Drune1A::DRUNE1A_NAME = "DRUNE1A";
const Qor_Drune1A::Configuration Qor_Drune1A::DefaultConfiguration = buildDefaults();

Qor_Drune1A::Qor_Drune1A() = default;

Qor_Drune1A::~Qor_Drune1A() = default;

bool Qor_Drune1A::initMemberFromConfiguration(const Configuration& record) {
    _configuration = record;
    _recordWord32 = record.recordWord32;
    return Qor_OrbDevice::initMemberFromConfiguration(record);
}

bool Qor_Drune1A::loadExternalConfiguration(const std::vector<uint8_t>& record) {
    if (record.size() < ConfigurationSize) {
        QOR_SET_ERROR(Qor_Error_InvalidArgument, "configuration record shorter than 96 bytes");
        return false;
    }
    Configuration copy;
    std::memcpy(&copy, record.data(), sizeof(copy));
    Qor_MutexLocker locker(static_cast<Qor_Mutex*>(this));
    if (!Qor_isOwnRecord(*this, copy.header)) return false;
    return initMemberFromConfiguration(copy);
}

void Qor_Drune1A::declareSettings() {
    if (dynamic_cast<Qor_OrbRtc*>(this)) Qor_OrbRtc::addRtcSettings(this, this, false);
    if (auto* ethernet = dynamic_cast<Qor_OrbEthernetInterface*>(this))
        ethernet->addEthernetSettings(false);
    // The name and the conf.ini are edited over USB only.
    addDrune1SettingItems(getOwnerBusType() == Qor_BusType_OrbUsb);
}

void Qor_Drune1A::getSettingValue(uint32_t id, Qor_Variant& value) {
    if (isClockUid(id))
        Qor_OrbRtc::getSettingValue(_configuration, Qor_OrbRtc::Fields_Drune1A, id, value);
    else if (isEthernetUid(id))
        Qor_OrbEthernetInterface::getSettingValue(
            _configuration, Qor_OrbEthernetInterface::Fields_Drune1A, id, value);
    else
        Qor_Drune1::getSettingValue(id, value);
}

bool Qor_Drune1A::setSettingValue(uint32_t id, const Qor_Variant& value) {
    if (isClockUid(id)) {
        Qor_OrbRtc::setSettingValue(_configuration, Qor_OrbRtc::Fields_Drune1A, id, value);
    } else if (isEthernetUid(id)) {
        Qor_OrbEthernetInterface::setSettingValue(
            _configuration, Qor_OrbEthernetInterface::Fields_Drune1A, id, value);
    } else if (!Qor_Drune1::setSettingValue(id, value)) {
        return false;
    }
    setConfigDirty();
    return true;
}

bool Qor_Drune1A::storeSettings(bool withoutRestart) {
    return storeWith(_configuration, withoutRestart);
}

bool Qor_Drune1A::restoreDefaultSettings(bool withoutRestart) {
    return restoreWith<Qor_Drune1A>(withoutRestart);
}
