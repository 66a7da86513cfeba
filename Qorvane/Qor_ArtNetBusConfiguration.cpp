#include "Qorvane/Qor_ArtNetBusConfiguration.h"

#include <cstdint>

#include "Qorvane/Interfaces/Qor_HostAddress.h"
#include "Qorvane/Interfaces/Qor_Network.h"
#include "Qorvane/Qor_Device.h"
#include "Qorvane/Qor_DeviceCache.h"
#include "Wrapper/C/Qor_C_wrapper.h"

namespace Qorvane {
namespace {

uint32_t narrow(uint64_t value) { return static_cast<uint32_t>(value); }
// An index past 32 bits is past any list: the library's own bound check refuses it, where a
// cut one would name a device at the start of the list.
uint32_t narrowIndex(uint64_t index) {
    return index > UINT32_MAX ? UINT32_MAX : static_cast<uint32_t>(index);
}

// The library answers 0 for some unknown configurations: no device either way.
std::shared_ptr<Qor_Device> wrapped(uint64_t device) {
    return Qor_DeviceCache::deviceWrapperForHandle(device == 0 ? QOR_NO_HANDLE : device);
}

}  // namespace

void Qor_ArtNetBusConfiguration::setEnumerationDelayTime(uint64_t aTime) {
    Qor_ArtNetBusConfiguration_setEnumerationDelayTime(handle, narrow(aTime));
}

uint64_t Qor_ArtNetBusConfiguration::getEnumerationDelayTime() {
    return Qor_ArtNetBusConfiguration_getEnumerationDelayTime(handle);
}

uint64_t Qor_ArtNetBusConfiguration::getVirtualDeviceCount() {
    return Qor_ArtNetBusConfiguration_getVirtualDeviceCount(handle);
}

std::shared_ptr<Qor_Device> Qor_ArtNetBusConfiguration::getVirtualDevice(uint64_t index) {
    return wrapped(Qor_ArtNetBusConfiguration_getVirtualDevice(handle, narrowIndex(index)));
}

void Qor_ArtNetBusConfiguration::removeVirtualDevice(uint64_t index) {
    Qor_ArtNetBusConfiguration_removeVirtualDeviceById(handle, narrowIndex(index));
}

void Qor_ArtNetBusConfiguration::removeAllVirtualDevice() {
    Qor_ArtNetBusConfiguration_removeAllVirtualDevice(handle);
}

std::shared_ptr<Qor_Device> Qor_ArtNetBusConfiguration::addVirtualDevice(
    const Qor_HostAddress& aAddress, const Qor_HostAddress& aNetworkMask) {
    return wrapped(Qor_ArtNetBusConfiguration_addVirtualDevice(handle, aAddress.getHandle(),
                                                               aNetworkMask.getHandle()));
}

std::shared_ptr<Qor_Device> Qor_ArtNetBusConfiguration::addVirtualBrodcastNode(
    const Qor_Network& aNetwork) {
    return wrapped(Qor_ArtNetBusConfiguration_addVirtualBroadcastNode(handle, aNetwork.handle));
}

void Qor_ArtNetBusConfiguration::addVirtualBordcastNodeForAllNetworkAdapter() {
    Qor_ArtNetBusConfiguration_addVirtualBroadcastNodeForAllNetworkAdapter(handle);
}

std::shared_ptr<Qor_Device> Qor_ArtNetBusConfiguration::addController(
    const Qor_Network& aNetwork, const std::string& aShortName, const std::string& aLongName,
    uint64_t Switch, uint64_t subSwitch, bool PatchPort) {
    return wrapped(Qor_ArtNetBusConfiguration_addController(
        handle, aNetwork.handle, aShortName.c_str(), aLongName.c_str(), narrow(Switch),
        narrow(subSwitch), PatchPort ? 1 : 0));
}

void Qor_ArtNetBusConfiguration::addControllerForAllNetworkAdapter(const std::string& aShortName,
                                                                   const std::string& aLongName) {
    Qor_ArtNetBusConfiguration_addControllerForAllNetworkAdapter(handle, aShortName.c_str(),
                                                                 aLongName.c_str());
}

void Qor_ArtNetBusConfiguration::removeVirtualDevice(const Qor_Device& aDevice) {
    Qor_ArtNetBusConfiguration_removeVirtualDevice(handle, aDevice.getHandle());
}

}  // namespace Qorvane
