#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "Qorvane/Qor_Interface.h"
#include "Qorvane/Qor_Listeners.h"
#include "Qorvane/Qor_Types.h"

namespace Qorvane {

class BindDeviceStateChange;

// A library device as the client sees it: its handle, the interface wrappers made for it
// (one per type) and its device-state bridges. Wrappers come from the device-wrapper cache
// (Qor_DeviceCache), one per handle; every operation is one exported-function call.
class Qor_Device : public std::enable_shared_from_this<Qor_Device> {
public:
    explicit Qor_Device(uint64_t handle) : handle(handle) {}
    ~Qor_Device();
    Qor_Device(const Qor_Device&) = delete;
    Qor_Device& operator=(const Qor_Device&) = delete;

    bool open(bool full = true);
    void close();
    bool isSupportedInterface(Qor_InterfaceType type);
    // The cached wrapper of that type, made on first use; null when the device has no such
    // interface, the type has no wrapper class, or the wrapper is not a T (it stays cached).
    template <typename T>
    std::shared_ptr<T> getInterface(Qor_InterfaceType type) {
        return std::dynamic_pointer_cast<T>(getInterfaceWrapper(type));
    }
    std::shared_ptr<Qor_Interface> getInterfaceWrapper(Qor_InterfaceType type);
    std::string getDeviceTypeName();
    Qor_DeviceTypeId getDeviceTypeId();
    std::string getUID();
    bool isOpen();
    bool isCommunicationOpen();
    std::string getSVG();
    // The name the device reports; "Device" when it is not UTF-32, "" when it cannot be read.
    std::string getDeviceName();
    bool takeOwnership();
    bool releaseOwnership();
    bool isUserOwnership();
    void addDeviceStateChangeListener(const std::shared_ptr<DeviceStateChange>& listener);
    void removeDeviceStateChangeListener(const std::shared_ptr<DeviceStateChange>& listener);
    bool restart();
    bool canRestart();
    // The library pairs the password with its default user name; it is never logged.
    void setCredential(const std::string& password);
    uint64_t getHandle() const { return handle; }
    // Forgets the device-state listeners (unregistering them) and the interface wrappers.
    void destroyDevice();

    static std::string getDeviceTypeNameForTypeId(uint64_t deviceHandle, uint64_t typeId);

    // Counts for tests of the bookkeeping.
    size_t interfaceCount() const;
    size_t deviceStateListenerCount() const;

    const uint64_t handle;

private:
    mutable std::mutex _mutex;
    std::vector<std::shared_ptr<Qor_Interface>> _listInterfaces;
    std::vector<std::shared_ptr<BindDeviceStateChange>> _listBindDeviceStateChange;
    // Counts destroyDevice() calls: an interface wrapper or listener added across one is not
    // kept.
    uint64_t _generation = 0;
};

}  // namespace Qorvane
