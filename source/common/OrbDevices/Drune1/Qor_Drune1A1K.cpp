#include "OrbDevices/Drune1/Qor_Drune1A1K.h"

#include <cstddef>
#include <cstring>

#include "OrbDevices/Qor_OrbDeviceTemplates.h"
#include "OrbDevices/Qor_OrbOwnRecord.h"
#include "Runtime/Qor_MutexLocker.h"

namespace {

using Record = Qor_Drune1A1K::Configuration;

static_assert(offsetof(Record, transportValue) == 36 && offsetof(Record, summerDstDay) == 40 &&
                  offsetof(Record, timeZone) == 48 && offsetof(Record, latitude) == 56 &&
                  offsetof(Record, longitude) == 64,
              "the record's fields sit where the device keeps them");

Record defaultRecord() {
    Record r{};
    r.summerDstDay = 31;
    r.summerDstMonth = 3;
    r.winterDstDay = 27;
    r.winterDstMonth = 10;
    r.timeZone = 60;
    r.latitude = 43.6;
    r.longitude = 3.883;
    return r;
}

}  // namespace

const char* const Qor_Drune1A1K::DRUNE1A_NAME = "DRUNE1A1K";
const Qor_Drune1A1K::Configuration Qor_Drune1A1K::DefaultConfiguration = defaultRecord();

Qor_Drune1A1K::Qor_Drune1A1K() = default;

Qor_Drune1A1K::~Qor_Drune1A1K() = default;

bool Qor_Drune1A1K::initMemberFromConfiguration(const Configuration& record) {
    _configuration = record;
    _recordWord32 = record.recordWord32;
    return Qor_OrbDevice::initMemberFromConfiguration(record);
}

bool Qor_Drune1A1K::loadExternalConfiguration(const std::vector<uint8_t>& record) {
    Qor_MutexLocker locker(static_cast<Qor_Mutex*>(this));
    static_assert(sizeof(Configuration) == ConfigurationSize);
    Configuration copy;
    return Qor_readOwnRecord(*this, record, copy) && initMemberFromConfiguration(copy);
}
