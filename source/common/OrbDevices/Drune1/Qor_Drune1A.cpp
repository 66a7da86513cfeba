#include "OrbDevices/Drune1/Qor_Drune1A.h"

#include <cstddef>
#include <cstring>

#include "OrbDevices/Qor_OrbEthernetInterface.h"
#include "OrbDevices/Qor_OrbOwnRecord.h"
#include "OrbDevices/Qor_OrbRtc.h"
#include "Runtime/Qor_MutexLocker.h"

namespace {

using Record = Qor_Drune1A::Configuration;

static_assert(offsetof(Record, recordWord32) == 32 && offsetof(Record, transportValue) == 36 &&
                  offsetof(Record, summerDstDay) == 40 && offsetof(Record, ethernetEnabled) == 44 &&
                  offsetof(Record, address) == 46 && offsetof(Record, gateway) == 54 &&
                  offsetof(Record, timeZone) == 64 && offsetof(Record, latitude) == 72 &&
                  offsetof(Record, longitude) == 80,
              "the record's fields sit where the device keeps them");

}  // namespace

const char* const Qor_Drune1A::DRUNE1A_NAME = "DRUNE1A";
const Qor_Drune1A::Configuration Qor_Drune1A::DefaultConfiguration =
    defaultRecord<Qor_Drune1A::Configuration>();

Qor_Drune1A::Qor_Drune1A() = default;

Qor_Drune1A::~Qor_Drune1A() = default;

bool Qor_Drune1A::initMemberFromConfiguration(const Configuration& record) {
    _configuration = record;
    _recordWord32 = record.recordWord32;
    return Qor_OrbDevice::initMemberFromConfiguration(record);
}

bool Qor_Drune1A::loadExternalConfiguration(const std::vector<uint8_t>& record) {
    Qor_MutexLocker locker(static_cast<Qor_Mutex*>(this));
    Configuration copy;
    return Qor_readOwnRecord(*this, record, copy) && initMemberFromConfiguration(copy);
}

void Qor_Drune1A::declareSettings() {
    if (dynamic_cast<Qor_OrbRtc*>(this)) Qor_OrbRtc::addRtcSettings(this, this, false);
    if (auto* ethernet = dynamic_cast<Qor_OrbEthernetInterface*>(this))
        ethernet->addEthernetSettings(false);
    // The name and the conf.ini are edited over USB only.
    addDrune1SettingItems(getOwnerBusType() == Qor_BusType_OrbUsb);
}

void Qor_Drune1A::getSettingValue(uint32_t id, Qor_Variant& value) {
    getModelValue(_configuration, Qor_OrbRtc::Fields_Drune1A,
                  Qor_OrbEthernetInterface::Fields_Drune1A, id, value);
}

bool Qor_Drune1A::setSettingValue(uint32_t id, const Qor_Variant& value) {
    // Every change, the name and conf.ini items too, has the next store write the record.
    if (!setModelValue(_configuration, Qor_OrbRtc::Fields_Drune1A,
                       Qor_OrbEthernetInterface::Fields_Drune1A, id, value))
        return false;
    setConfigDirty();
    return true;
}

bool Qor_Drune1A::storeSettings(bool withoutRestart) {
    return storeWith(_configuration, withoutRestart);
}

bool Qor_Drune1A::restoreDefaultSettings(bool withoutRestart) {
    return restoreWith<Qor_Drune1A>(withoutRestart);
}
