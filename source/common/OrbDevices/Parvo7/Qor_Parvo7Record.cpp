#include "OrbDevices/Parvo7/Qor_Parvo7Record.h"

#include <cstddef>
#include <cstring>

static_assert(offsetof(Qor_Parvo7Record, configurationWord) == 32 &&
                  offsetof(Qor_Parvo7Record, transportValue) == 36 &&
                  offsetof(Qor_Parvo7Record, summerDstDay) == 40 &&
                  offsetof(Qor_Parvo7Record, timeZone) == 48 &&
                  offsetof(Qor_Parvo7Record, latitude) == 56 &&
                  offsetof(Qor_Parvo7Record, longitude) == 64 &&
                  offsetof(Qor_Parvo7Record, dmx) == 72,
              "the record's fields sit where the device keeps them");

Qor_Parvo7Record Qor_Parvo7Record::defaults(const Qor_OrbDevice::DMXConf& timing) {
    Qor_Parvo7Record r{};
    r.header.serialNumber = Qor_OrbDevice::InvalidSerialNumber;
    std::memcpy(r.header.name, "Parvo_7B", 8);
    r.summerDstDay = 25;
    r.summerDstMonth = 3;
    r.winterDstDay = 30;
    r.winterDstMonth = 10;
    r.timeZone = -300;
    r.latitude = 40.75;
    r.longitude = -73.95;
    for (Qor_OrbDevice::DMXConf& conf : r.dmx) conf = timing;
    return r;
}
