#include "Qorvane/Qor_Device.h"

#include <algorithm>

#include "Qorvane/BindDeviceStateChange.h"
#include "Qorvane/Qor_InterfaceFactory.h"
#include "Qorvane/Qor_Text.h"
#include "Wrapper/C/Qor_C_wrapper.h"

namespace Qorvane {

Qor_Device::~Qor_Device() {
    // A wrapper let go with listeners still registered: the library must not keep calling them.
    for (const auto& bridge : _listBindDeviceStateChange)
        Qor_Device_removeDeviceStateChangeListener(handle, &bridge->record()->_cbind);
}

bool Qor_Device::open(bool) { return Qor_Device_open(handle) != 0; }

void Qor_Device::close() { Qor_Device_close(handle); }

bool Qor_Device::isSupportedInterface(Qor_InterfaceType type) {
    return Qor_Device_isSupportedInterface(handle, toRaw(type)) != 0;
}

std::shared_ptr<Qor_Interface> Qor_Device::getInterfaceWrapper(Qor_InterfaceType type) {
    // A firmware interface is asked for even when the device says it has none.
    if (type != Qor_InterfaceType::FirmwareManagement && !isSupportedInterface(type))
        return nullptr;
    auto cached = [this, type]() -> std::shared_ptr<Qor_Interface> {
        for (const auto& wrapper : _listInterfaces)
            if (wrapper->getInterfaceType() == type) return wrapper;
        return nullptr;
    };
    uint64_t generation = 0;
    {
        std::lock_guard<std::mutex> lock(_mutex);
        if (auto wrapper = cached()) return wrapper;
        generation = _generation;
    }
    const uint64_t interfaceHandle = Qor_Device_getInterface(handle, toRaw(type));
    if (interfaceHandle == QOR_NO_HANDLE || interfaceHandle == 0) return nullptr;
    std::shared_ptr<Qor_Interface> made = Qor_InterfaceFactory::make(type, interfaceHandle);
    if (!made) return nullptr;
    std::lock_guard<std::mutex> lock(_mutex);
    // Another thread may have made one meanwhile: the first one made stays the only one.
    if (auto wrapper = cached()) return wrapper;
    // The device was forgotten meanwhile (its end, an enumeration): hand out, keep nothing.
    if (generation != _generation) return made;
    _listInterfaces.push_back(made);
    return made;
}

std::string Qor_Device::getDeviceTypeName() {
    // The library keeps this text: copied, never freed.
    return Qor_Text::copyOwned(Qor_Device_getDeviceTypeName(handle));
}

Qor_DeviceTypeId Qor_Device::getDeviceTypeId() {
    return enumFromRaw<Qor_DeviceTypeId>(Qor_Device_getDeviceTypeId(handle));
}

std::string Qor_Device::getUID() { return Qor_Text::takeBuffer(Qor_Device_getUID(handle)); }

bool Qor_Device::isOpen() { return Qor_Device_isOpen(handle) != 0; }

bool Qor_Device::isCommunicationOpen() { return Qor_Device_isCommunicationOpen(handle) != 0; }

std::string Qor_Device::getSVG() { return Qor_Text::takeBuffer(Qor_Device_getSVG(handle)); }

std::string Qor_Device::getDeviceName() {
    auto name = std::make_unique<uint32_t[]>(256);
    std::fill_n(name.get(), 256, 0u);
    if (!Qor_Device_getDeviceName(handle, name.get())) return std::string();
    return Qor_Text::deviceName(name.get());
}

bool Qor_Device::takeOwnership() { return Qor_Device_takeOwnership(handle) != 0; }

bool Qor_Device::releaseOwnership() { return Qor_Device_releaseOwnership(handle) != 0; }

bool Qor_Device::isUserOwnership() { return Qor_Device_isUserOwnership(handle) != 0; }

void Qor_Device::addDeviceStateChangeListener(const std::shared_ptr<DeviceStateChange>& listener) {
    if (!listener) return;
    auto bridge = Qor_Bridge::make<BindDeviceStateChange>(listener, weak_from_this(), handle);
    uint64_t generation = 0;
    {
        std::lock_guard<std::mutex> lock(_mutex);
        generation = _generation;
    }
    // Registered before it is listed: the library writes the record's _cbind, which removals
    // on other threads read from the list.
    Qor_Device_addDeviceStateChangeListener(handle, bridge->record(), bridge->user());
    {
        std::lock_guard<std::mutex> lock(_mutex);
        if (generation == _generation) {
            _listBindDeviceStateChange.push_back(bridge);
            return;
        }
    }
    // The device was forgotten meanwhile: its listeners are gone, this one too.
    Qor_Device_removeDeviceStateChangeListener(handle, &bridge->record()->_cbind);
}

void Qor_Device::removeDeviceStateChangeListener(
    const std::shared_ptr<DeviceStateChange>& listener) {
    if (!listener) return;
    std::vector<std::shared_ptr<BindDeviceStateChange>> removed;
    {
        std::lock_guard<std::mutex> lock(_mutex);
        auto& list = _listBindDeviceStateChange;
        for (auto entry = list.begin(); entry != list.end();) {
            if ((*entry)->listener().get() == listener.get()) {
                removed.push_back(*entry);
                entry = list.erase(entry);
            } else {
                ++entry;
            }
        }
    }
    // Unlocked: the library waits for a call another thread is running, and that call may
    // need this device's lists.
    for (const auto& bridge : removed)
        Qor_Device_removeDeviceStateChangeListener(handle, &bridge->record()->_cbind);
}

bool Qor_Device::restart() { return Qor_Device_restart(handle) != 0; }

bool Qor_Device::canRestart() { return Qor_Device_canRestart(handle) != 0; }

void Qor_Device::setCredential(const std::string& password) {
    Qor_Device_setCredential(handle, password.c_str());
}

void Qor_Device::destroyDevice() {
    std::vector<std::shared_ptr<BindDeviceStateChange>> bridges;
    {
        std::lock_guard<std::mutex> lock(_mutex);
        bridges.swap(_listBindDeviceStateChange);
        _listInterfaces.clear();
        ++_generation;
    }
    for (const auto& bridge : bridges)
        Qor_Device_removeDeviceStateChangeListener(handle, &bridge->record()->_cbind);
}

std::string Qor_Device::getDeviceTypeNameForTypeId(uint64_t deviceHandle, uint64_t typeId) {
    if (typeId > static_cast<uint64_t>(INT32_MAX)) return std::string();
    return Qor_Text::copyOwned(
        Qor_Device_getDeviceTypeNameForTypeId(deviceHandle, static_cast<int32_t>(typeId)));
}

size_t Qor_Device::interfaceCount() const {
    std::lock_guard<std::mutex> lock(_mutex);
    return _listInterfaces.size();
}

size_t Qor_Device::deviceStateListenerCount() const {
    std::lock_guard<std::mutex> lock(_mutex);
    return _listBindDeviceStateChange.size();
}

}  // namespace Qorvane
