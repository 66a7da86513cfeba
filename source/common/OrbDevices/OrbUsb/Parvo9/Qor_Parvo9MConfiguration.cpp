#include "OrbDevices/OrbUsb/Parvo9/Qor_Parvo9MConfiguration.h"

#include <cstring>
#include <string>

#include "Ressources/Qor_Ressources.h"

Qor_Parvo9MConfiguration Qor_Parvo9MConfiguration::defaults() {
    Qor_Parvo9MConfiguration record{};
    record.header.serialNumber = Qor_OrbDevice::InvalidSerialNumber;
    std::memcpy(record.header.name, "PARVOIX", 7);
    record.summerDay = 31;
    record.summerMonth = 3;
    record.winterDay = 27;
    record.winterMonth = 10;
    for (Qor_OrbDevice::DMXConf& timing : record.dmx) timing = Qor_OrbDevice::StandardDmxConf;
    record.timeZone = 60;
    record.latitude = 43.6;
    record.longitude = 3.883;
    record.startScene = 0xFFFF;
    record.unused86 = 1;
    return record;
}

std::string Qor_Parvo9MPicture() {
    static const std::string picture = [] {
        Qor_Ressources* store = Qor_Ressources::getInstance();
        return store ? store->readStringRessource("images.xrc", "B6.svg") : std::string();
    }();
    return picture;
}
