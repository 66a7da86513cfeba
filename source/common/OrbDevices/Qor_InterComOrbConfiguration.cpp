// The Orb device layer's side of the announcer: the configuration records it hands to
// the other programs of the machine, without any password.
#include <algorithm>
#include <cstddef>

#include "InterCom/Qor_InterCom.h"
#include "OrbDevices/Qor_OrbConfigurationHeader.h"
#include "OrbDevices/Qor_OrbDevice.h"
#include "OrbDevices/Qor_OrbInternetInterface.h"

Qor_InterCom::RawConfigurationResult Qor_InterCom::readOrbConfiguration(
    Qor_Device* device, std::vector<uint8_t>& configuration) {
    auto* orb = dynamic_cast<Qor_OrbDevice*>(device);
    if (!orb) return NotAnOrbDevice;
    return orb->getRawConfiguration(configuration) ? RawConfigurationRead
                                                   : RawConfigurationReadFailed;
}

void Qor_InterCom::blankConfigurationPassword(std::vector<uint8_t>& record) {
    const size_t from = offsetof(Qor_OrbConfigurationHeader, password);
    const size_t to = std::min(record.size(), from + sizeof(Qor_OrbConfigurationHeader::password));
    if (from < to)
        std::fill(record.begin() + static_cast<std::ptrdiff_t>(from),
                  record.begin() + static_cast<std::ptrdiff_t>(to), uint8_t(0));
}

void Qor_InterCom::blankConfigurationPasswords(Qor_Device* device, std::vector<uint8_t>& record) {
    blankConfigurationPassword(record);
    const auto* internet = dynamic_cast<const Qor_OrbInternetInterface*>(device);
    const Qor_OrbInternetInterface::Fields* fields =
        internet ? internet->getInternetRecordFields() : nullptr;
    if (fields) Qor_OrbInternetInterface::blankPasswords(record, *fields);
}
