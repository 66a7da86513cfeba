// Device, bootloader, machine-identity and production-driver functions.

#include <algorithm>
#include <cstring>

#include "Firmware/Qor_BootloaderInterface.h"
#include "ObjectModel/Qor_Device.h"
#include "ObjectModel/Qor_DeviceTypeNames.h"
#include "Production/Procedure/Qor_OrbDeviceProducer.h"
#include "Production/Server/Qor_ProductionGuard.h"
#include "Runtime/Qor_System.h"
#include "Wrapper/C/Qor_CBind_DeviceStateChange.h"
#include "Wrapper/C/Qor_C_wrapper.h"
#include "Wrapper/C/Qor_C_wrapperFrame.h"

namespace {

constexpr int32_t kLastInterfaceType = 29;

bool isInterfaceType(int32_t type) { return type >= 0 && type <= kLastInterfaceType; }

// A text that the library keeps for the whole process, or null when empty.
const char* ownedText(const std::string& text) { return text.empty() ? nullptr : text.c_str(); }

// Copies the text and zero fills the rest; always zero-terminated. Too small a
// buffer for the text and its zero: error 23, the buffer untouched.
bool copyTerminated(const std::string& text, char* buffer, uint32_t length) {
    if (text.size() >= length) {
        Qor_CWrapper::raise(Qor_Error_OutOfBoundsParameter, std::string(), __LINE__);
        return false;
    }
    std::memcpy(buffer, text.data(), text.size());
    std::memset(buffer + text.size(), 0, length - text.size());
    return true;
}

}  // namespace

extern "C" {

int32_t Qor_Device_getDeviceState(uint64_t handle) {
    QOR_CW_OBJECT(device, Qor_Device, handle, 0)
    return device->getDeviceState();
}

uint8_t Qor_Device_open(uint64_t handle) {
    QOR_CW_OBJECT(device, Qor_Device, handle, 0)
    return device->open(true) ? 1 : 0;
}

void Qor_Device_close(uint64_t handle) {
    QOR_CW_OBJECT(device, Qor_Device, handle)
    device->close(Qor_DeviceState_Closed, Qor_Error_NoError);
}

uint8_t Qor_Device_isSupportedInterface(uint64_t handle, int32_t type) {
    QOR_CW_OBJECT(device, Qor_Device, handle, 0)
    if (!isInterfaceType(type)) {
        Qor_CWrapper::raise(Qor_Error_InvalidArgument, "InterfaceType", __LINE__);
        return 0;
    }
    return device->isInterfaceSupported(static_cast<Qor_InterfaceType>(type)) ? 1 : 0;
}

uint64_t Qor_Device_getInterface(uint64_t handle, int32_t type) {
    QOR_CW_OBJECT(device, Qor_Device, handle, QOR_NO_HANDLE)
    if (!isInterfaceType(type)) return QOR_NO_HANDLE;
    Qor_Interface* interface = device->getInterface(static_cast<Qor_InterfaceType>(type));
    if (!interface) return QOR_NO_HANDLE;
    return Qor_CWrapper::handleFor(interface, device.get());
}

const char* Qor_Device_getDeviceTypeName(uint64_t handle) {
    auto device = Qor_CWrapper::object<Qor_Device>(handle);
    if (!device) return nullptr;
    return ownedText(device->getDeviceTypeName());
}

int32_t Qor_Device_getDeviceTypeId(uint64_t handle) {
    auto device = Qor_CWrapper::object<Qor_Device>(handle);
    if (!device) return -1;
    return static_cast<int32_t>(device->getDeviceTypeId());
}

char* Qor_Device_getUID(uint64_t handle) {
    auto device = Qor_CWrapper::object<Qor_Device>(handle);
    if (!device) return nullptr;
    return Qor_CWrapper::newText(device->getUid());
}

int32_t Qor_Device_getOwnerBusType(uint64_t handle) {
    QOR_CW_OBJECT(device, Qor_Device, handle, 0)
    return static_cast<int32_t>(device->getOwnerBusType());
}

uint8_t Qor_Device_isOpen(uint64_t handle) {
    QOR_CW_OBJECT(device, Qor_Device, handle, 0)
    return device->isOpen() ? 1 : 0;
}

uint8_t Qor_Device_isCommunicationOpen(uint64_t handle) {
    QOR_CW_OBJECT(device, Qor_Device, handle, 0)
    return device->isCommunicationOpen() ? 1 : 0;
}

char* Qor_Device_getSVG(uint64_t handle) {
    auto device = Qor_CWrapper::object<Qor_Device>(handle);
    if (!device) return nullptr;
    return Qor_CWrapper::newText(device->getSVG());
}

uint8_t Qor_Device_getDeviceName(uint64_t handle, uint32_t name[256]) {
    QOR_CW_OBJECT(device, Qor_Device, handle, 0)
    QOR_CW_POINTER(name, 0)
    const Qor_WString text = device->getDeviceName();
    const size_t length = std::min<size_t>(text.size(), 255);
    for (size_t i = 0; i < length; ++i) {
        // A byte widened with its sign reads back as that byte (Latin-1), not as 0xFFFFFFxx.
        const auto c = static_cast<int64_t>(text[i]);
        name[i] = c < 0 && c >= -128 ? static_cast<uint32_t>(c & 0xFF) : static_cast<uint32_t>(c);
    }
    name[length] = 0;
    return 1;
}

uint8_t Qor_Device_takeOwnership(uint64_t handle) {
    QOR_CW_OBJECT(device, Qor_Device, handle, 0)
    return device->takeOwnerShip() ? 1 : 0;
}

uint8_t Qor_Device_releaseOwnership(uint64_t handle) {
    QOR_CW_OBJECT(device, Qor_Device, handle, 0)
    return device->releaseOwnerShip() ? 1 : 0;
}

uint8_t Qor_Device_isUserOwnership(uint64_t handle) {
    QOR_CW_OBJECT(device, Qor_Device, handle, 0)
    return device->isUserOwnerShip() ? 1 : 0;
}

void Qor_Device_addDeviceStateChangeListener(uint64_t handle, Qor_C_DeviceStateChange* record,
                                             void* user) {
    QOR_CW_OBJECT(device, Qor_Device, handle)
    QOR_CW_POINTER(record)
    if (auto* port = Qor_CBind_DeviceStateChange::create(device.get(), handle, *record, user,
                                                         &record->_cbind))
        device->addDeviceStateChangeListener(port);
}

void Qor_Device_removeDeviceStateChangeListener(uint64_t handle, const uint64_t* cbind) {
    QOR_CW_OBJECT(device, Qor_Device, handle)
    QOR_CW_POINTER(cbind)
    Qor_Listener* port = nullptr;
    {
        QOR_CW_OBJECT(bridge, Qor_CBind_DeviceStateChange, *cbind)
        // A listener of another device is left alone.
        if (bridge->getDevice() != device.get()) return;
        port = bridge->getPort();
    }
    device->removeDeviceStateChangeListener(static_cast<Qor_CBind_DeviceStateChange::Port*>(port));
    // A running call keeps the bridge until it returns.
    if (Qor_CWrapper::TableUse table; table) table->releaseObject(*cbind);
}

uint8_t Qor_Device_restart(uint64_t handle) {
    QOR_CW_OBJECT(device, Qor_Device, handle, 0)
    return device->restart(false, true) ? 1 : 0;
}

uint8_t Qor_Device_canRestart(uint64_t handle) {
    QOR_CW_OBJECT(device, Qor_Device, handle, 0)
    return device->canRestart() ? 1 : 0;
}

void Qor_Device_setCredential(uint64_t handle, const char* password) {
    QOR_CW_OBJECT(device, Qor_Device, handle)
    QOR_CW_POINTER(password)
    device->setCredential(std::string(password));
}

const char* Qor_Device_getDeviceTypeNameForTypeId(uint64_t handle, int32_t typeId) {
    if (!Qor_CWrapper::object<Qor_Device>(handle))
        Qor_CWrapper::raise(Qor_Error_MVTR_InvalidHandle, std::string(), __LINE__);
    const char* name = ownedText(
        Qor_DeviceTypeNames::getDeviceTypeNameForTypeId(static_cast<Qor_DeviceTypeId>(typeId)));
    if (!name) Qor_CWrapper::raise(Qor_Error_OutOfBoundsParameter, std::string(), __LINE__);
    return name;
}

// An interface of the bootloader type that is no bootloader class answers 19.
uint32_t Qor_BootloaderInterface_getSerial(uint64_t handle) {
    QOR_CW_INTERFACE_OF(bootloader, Qor_InterfaceType_Bootloader, handle, 0)
    auto* real = dynamic_cast<Qor_BootloaderInterface*>(bootloader.get());
    if (!real) QOR_CW_NOT_BUILT(0);
    return real->getSerialNumber();
}

// The id as "%08X-%08X-%08X-%08X" and its zero; a buffer under 36 bytes is refused.
uint8_t Qor_BootloaderInterface_getHardwareUID(uint64_t handle, char* buffer, uint32_t length) {
    QOR_CW_INTERFACE_OF(bootloader, Qor_InterfaceType_Bootloader, handle, 0)
    QOR_CW_POINTER(buffer, 0)
    auto* real = dynamic_cast<Qor_BootloaderInterface*>(bootloader.get());
    if (!real) QOR_CW_NOT_BUILT(0);
    const std::string text = real->getStringifyHardwareUID();
    if (text.empty()) return 0;
    return copyTerminated(text, buffer, length) ? 1 : 0;
}

void Qor_System_getHachedMachineUID(char* buffer, uint32_t length) {
    QOR_CW_POINTER(buffer)
    copyTerminated(Qor_System::getHashedMachineUid(), buffer, length);
}

// Production drivers. Production enters the library here alone: the functions that start
// it (a producer, the server session) check the process once, 31 outside a production
// tool; the others need a producer only those give.
int32_t Qor_OrbDeviceProducer_getVersionNumber(void) {
    return Qor_OrbDeviceProducer::getVersionNumber();
}

uint8_t Qor_OrbDeviceProducer_logout(void) {
    if (!Qor_ProductionGuard::check()) return 0;
    Qor_OrbDeviceProducer::logout();
    return 1;
}

uint64_t Qor_OrbDeviceProducer_getProducerForDeviceTypeId(int32_t deviceTypeId) {
    if (!Qor_ProductionGuard::check()) return QOR_NO_HANDLE;
    Qor_OrbDeviceProducer* producer =
        Qor_OrbDeviceProducer::getProducerForDevice(static_cast<Qor_DeviceTypeId>(deviceTypeId));
    if (!producer) return QOR_NO_HANDLE;
    // The caller owns the producer and gives it back through Qor_OrbDeviceProducer_destroyed.
    const uint64_t handle = Qor_CWrapper::handleFor(producer, true);
    if (handle == QOR_NO_HANDLE) delete producer;
    return handle;
}

// The table takes the producer out once: of two threads returning it, one destroys it
// (when no other call holds it any more), the other finds no producer.
uint8_t Qor_OrbDeviceProducer_destroyed(uint64_t handle) {
    const bool producer = bool(Qor_CWrapper::object<Qor_OrbDeviceProducer>(handle));
    Qor_CWrapper::TableUse table;
    if (!producer || !table || !table->releaseObject(handle)) {
        Qor_CWrapper::raise(Qor_Error_MVTR_InvalidHandle, std::string(), __LINE__);
        return 0;
    }
    return 1;
}

}  // extern "C"

uint8_t Qor_OrbDeviceProducer_login(const std::string& user, const std::string& password) {
    if (!Qor_ProductionGuard::check()) return 0;
    return Qor_OrbDeviceProducer::login(user, password) ? 1 : 0;
}

namespace {
// The listener is checked first, then the driver; both stay pinned while the list changes.
uint8_t producerListener(uint64_t producer, uint64_t listener, bool add) {
    using Listener = Qor_OrbDeviceProducer::CallBackOnProductionProgress;
    auto callback = Qor_CWrapper::object<Listener>(listener);
    if (!callback) {
        Qor_CWrapper::raise(Qor_Error_MVTR_InvalidHandle, "RcpEventManager", __LINE__);
        return 0;
    }
    auto driver = Qor_CWrapper::object<Qor_OrbDeviceProducer>(producer);
    if (!driver) {
        Qor_CWrapper::raise(Qor_Error_MVTR_InvalidHandle, "orbdeviceproducer", __LINE__);
        return 0;
    }
    if (add)
        driver->addCallBackOnProgress(callback.get());
    else
        driver->removeCallBackOnProgress(callback.get());
    return 1;
}
}  // namespace

uint8_t Qor_OrbDeviceProducer_addCallBackOnProgress(uint64_t producer, uint64_t listener) {
    return producerListener(producer, listener, true);
}

uint8_t Qor_OrbDeviceProducer_removeCallBackOnProgress(uint64_t producer, uint64_t listener) {
    return producerListener(producer, listener, false);
}
