/*
 * Builds the caption and value of each device information row through reader functions that query
 * the device when the row is asked for. The factory at the end binds those readers to a library
 * device, and the row lookup calls just the one it needs. Device type and serial are both cut from
 * the same UID text.
 */
#include "HardwareLink/InfoDeviceViewModel.h"

#include "Qorvane/Interfaces/Qor_EthernetInterface.h"
#include "Qorvane/Interfaces/Qor_HostAddress.h"
#include "Qorvane/Qor_Device.h"

namespace Plendra {

namespace {

std::string read(const std::function<std::string()>& reader) {
    return reader ? reader() : std::string();
}

// Counts parts from 0: in "ORB:2:77", index 1 skips past the first colon and gives "2", and index
// 2 runs to the end and gives "77". Too few colons give an empty text.
std::string part(const std::string& uid, int index) {
    size_t begin = 0;
    for (int i = 0; i < index; ++i) {
        const size_t colon = uid.find(':', begin);
        if (colon == std::string::npos) return {};
        begin = colon + 1;
    }
    const size_t end = uid.find(':', begin);
    return uid.substr(begin, end == std::string::npos ? std::string::npos : end - begin);
}

}  // namespace

std::pair<std::string, std::string> InfoDeviceViewModel::row(int index) const {
    static const char* const captions[numberRow] = {"Device Type", "Device Name", "Serial",
                                                    "Product Name", "IP Address"};
    if (index < 0 || index >= numberRow) return {};
    if (!device) return {captions[index], ""};
    switch (index) {
        case 0:
            return {captions[0], deviceType(read(device->uid))};
        case 1:
            return {captions[1], read(device->name)};
        case 2:
            return {captions[2], read(device->serial)};
        case 3:
            return {captions[3], read(device->productName)};
        // Only index 4 gets here, as the range check above has turned away the rest.
        default:
            return {captions[4], read(device->ipAddress)};
    }
}

std::string InfoDeviceViewModel::deviceType(const std::string& uid) { return part(uid, 1); }

std::shared_ptr<const InfoDeviceViewModel::Device> InfoDeviceViewModel::of(
    const std::shared_ptr<Qorvane::Qor_Device>& device) {
    // With no reader set, the rows keep their captions and show empty values.
    if (!device) return std::make_shared<const Device>();
    // Each reader holds its own shared pointer, so the device lives at least as long as this
    // object.
    return std::make_shared<const Device>(Device{
        .uid = [device] { return device->getUID(); },
        .name = [device] { return device->getDeviceName(); },
        .serial = [device] { return part(device->getUID(), 2); },
        .productName = [device] { return device->getDeviceTypeName(); },
        .ipAddress =
            [device] {
                auto ethernet = device->getInterface<Qorvane::Qor_EthernetInterface>(
                    Qorvane::Qor_InterfaceType::Ethernet);
                auto address = ethernet ? ethernet->getLocalNetworkAddress() : nullptr;
                return address ? address->toString() : std::string();
            },
    });
}

}  // namespace Plendra
