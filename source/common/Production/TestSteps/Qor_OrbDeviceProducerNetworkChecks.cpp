// The producers' Ethernet test and MAC address check.
#include "Interfaces/Qor_EthernetInterface.h"
#include "ObjectModel/Qor_Device.h"
#include "OrbDevices/Qor_OrbDevice.h"
#include "Production/Procedure/Qor_OrbDeviceProducer.h"
#include "Production/TestSteps/Qor_ProductionClock.h"

namespace {
Qor_EthernetInterface* ethernetOf(Qor_Device* device) {
    return dynamic_cast<Qor_EthernetInterface*>(device->getInterface(Qor_InterfaceType_Ethernet));
}
}  // namespace

bool Qor_OrbDeviceProducer::testDeviceEthernet(Qor_Device* device) {
    if (!device) return false;
    if (!device->isInterfaceSupported(Qor_InterfaceType_Ethernet)) return false;
    Qor_EthernetInterface* ethernet = ethernetOf(device);
    if (!ethernet) {
        QOR_SET_ERROR(Qor_Error_Qor_InternalError, "");
        return false;
    }
    for (int attempt = 0; attempt < 3; ++attempt) {
        uint64_t replyTimeUs = 0;
        if (ethernet->checkNetworkConnection(replyTimeUs)) return true;
        if (attempt < 2) Qor_ProductionClock::get().sleepMs(1000);
    }
    return false;
}

bool Qor_OrbDeviceProducer::getExpectedMac(uint32_t serial, uint32_t macOffset, uint32_t minSerial,
                                           std::vector<uint8_t>& mac) {
    const uint64_t number = uint64_t(serial) + macOffset - minSerial;
    // Only 24 bits follow the maker's prefix: a larger number is no address of ours.
    if (serial < minSerial || number >= 0x1000000u) {
        QOR_SET_ERROR(Qor_Error_Qor_InternalError, "The device number does not fit a MAC address");
        return false;
    }
    mac = {Qor_OrbDevice::MAC_OUI_0, Qor_OrbDevice::MAC_OUI_1, Qor_OrbDevice::MAC_OUI_2,
           uint8_t(number >> 16),    uint8_t(number >> 8),     uint8_t(number)};
    return true;
}

bool Qor_OrbDeviceProducer::postProductionCheckMac(Qor_Device* device, uint32_t macOffset) {
    if (!device) return false;
    Qor_EthernetInterface* ethernet =
        device->isInterfaceSupported(Qor_InterfaceType_Ethernet) ? ethernetOf(device) : nullptr;
    if (!ethernet) {
        QOR_SET_ERROR(Qor_Error_Qor_NotSupported, "");
        return false;
    }
    const auto* orbDevice = dynamic_cast<const Qor_OrbDevice*>(device);
    if (!orbDevice) {
        QOR_SET_ERROR(Qor_Error_Qor_InternalError, "The device has no serial number");
        return false;
    }
    std::vector<uint8_t> read;
    if (!ethernet->getMac(read)) return false;
    if (read.size() != 6) {
        QOR_SET_ERROR(Qor_Error_Qor_InternalError, "");
        return false;
    }
    std::vector<uint8_t> expected;
    const bool fits =
        getExpectedMac(orbDevice->getSerialNumber(), macOffset, getMinSerialNumber(), expected);
    if (fits && read == expected) return true;
    if (!ethernet->canModifyMac(0)) {
        QOR_SET_ERROR(Qor_Error_Qor_TestFailed, "Mac Address Misconfigured");
        return false;
    }
    if (!fits) {
        QOR_SET_ERROR(Qor_Error_Qor_InternalError, "The device number does not fit a MAC address");
        return false;
    }
    return ethernet->setMac(0, expected);
}
