#include <algorithm>
#include <string>

#include "Network/Qor_TcpSocket.h"
#include "ObjectModel/Qor_SoftwareProfile.h"
#include "OrbDevices/OrbNet/Bus/Qor_OrbNetBus.h"
#include "OrbDevices/OrbNet/Device/Qor_OrbNetDevice.h"
#include "OrbDevices/OrbNet/Packets/Qor_OrbNetDeviceInfoWaiter.h"
#include "Runtime/Qor_Debug.h"
#include "Runtime/Qor_MutexLocker.h"
#include "Runtime/Qor_RWLLocker.h"

namespace {

bool updatesListOnManualChange() {
    return Qor_LibraryServices::get().getSoftwareProfileOrStandard().updateDeviceListOnManualChange(
        Qor_BusType_OrbNet);
}

}  // namespace

Qor_OrbNetDevice* Qor_OrbNetBus::factoryNetDevice(const ManualDeviceReference& reference) {
    NetDeviceType type = NetDevice_None;
    Qor_TcpSocket* socket = createDirectCommunication(reference, &_packetWaiters, &type, nullptr);
    if (!socket) return nullptr;
    _packetWaiters.subscribeTcpSocket(socket);
    Qor_OrbNetDevice* device = nullptr;
    {
        Qor_OrbNetDeviceInfoWaiter waiter(type, socket);
        if (_packetWaiters.addPacketWaiter(&waiter) &&
            Qor_OrbNetDevice::getDeviceInfo(*socket, type, &waiter)) {
            const DeviceInfo4 record = waiter.getDeviceDeviceInfo();
            ManualModelCreator creator = nullptr;
            if (type == NetDevice_Drune3A ||
                (type >= NetDevice_Drune5A && type <= NetDevice_Varn2A))
                creator = manualCreator(type);
            if (creator) device = creator(type, reference, this, record);
            if (!creator) {
                QOR_ERROR_LINE(this, " Unknown type:" << static_cast<int>(type));
                // The exchange went through: without this the caller read what it left.
                QOR_SET_ERROR(Qor_Error_Qor_NotSupported,
                              "Unknown type:" + std::to_string(static_cast<int>(type)));
            }
            if (device) device->setPacketWaiters(&_packetWaiters);
        }
        const Qor_ErrorCode error = Qor_Object::getLastError();
        _packetWaiters.unsubscribeTcpSocket(socket, Qor_Error_Qor_Network_ConnectionAborted);
        if (!device) Qor_Object::setErrorD(error, std::string());
    }
    socket->close();
    delete socket;
    return device;
}

Qor_Device* Qor_OrbNetBus::addManualDevice(const ManualDeviceReference& reference) {
    Qor_OrbNetDevice* device = factoryNetDevice(reference);
    if (!device) return nullptr;
    device->setCredential(reference.password, reference.login);
    {
        Qor_RWLLocker manual(_manualLock, Qor_ReadWriteLock::Write);
        _manualDevices.push_back(device);
    }
    if (updatesListOnManualChange()) {
        addDevice(device);
        emitOnDeviceListChanged();
    }
    return device;
}

bool Qor_OrbNetBus::checkManualDevice(const ManualDeviceReference& reference,
                                      Qor_DeviceTypeId* typeId, float* loginTimeMs) {
    NetDeviceType type = NetDevice_None;
    Qor_TcpSocket* socket =
        createDirectCommunication(reference, &_packetWaiters, &type, loginTimeMs);
    if (!socket) return false;
    if (typeId) *typeId = DeviceTypeIdFromNetDeviceType(type);
    _packetWaiters.unsubscribeTcpSocket(socket, Qor_Error_Qor_Network_ConnectionAborted);
    socket->close();
    delete socket;
    return true;
}

void Qor_OrbNetBus::pRemoveManual(Qor_OrbNetDevice* device, int index) {
    Qor_MutexLocker list(_deviceListMutex);
    Qor_RWLLocker manual(_manualLock, Qor_ReadWriteLock::Write);
    auto it = _manualDevices.end();
    if (index >= 0 && static_cast<size_t>(index) < _manualDevices.size())
        it = _manualDevices.begin() + index;
    else if (device)
        it = std::find(_manualDevices.begin(), _manualDevices.end(), device);
    if (it == _manualDevices.end()) return;
    Qor_OrbNetDevice* found = *it;
    // Whatever the profile says, a manual device leaves the device list before it goes.
    auto listed = std::find(_devices.begin(), _devices.end(), found);
    if (listed != _devices.end()) {
        _devices.erase(listed);
        removeDeviceUid(found);
        Qor_LibraryServices::get().removeDevicePathUid(found);
        removeKnowDeviceReference(found);
        if (updatesListOnManualChange()) emitOnDeviceListChanged();
    }
    _manualDevices.erase(it);
    deleteDevice(found);
}

void Qor_OrbNetBus::removeManualDevice(Qor_Device* device) {
    pRemoveManual(dynamic_cast<Qor_OrbNetDevice*>(device), -1);
}

void Qor_OrbNetBus::removeManualDevice(unsigned index) {
    pRemoveManual(nullptr, static_cast<int>(index));
}

void Qor_OrbNetBus::removeAllManualDevice() {
    while (getManualDeviceCount() > 0) pRemoveManual(nullptr, 0);
}

unsigned Qor_OrbNetBus::getManualDeviceCount() {
    Qor_RWLLocker manual(&_manualLock);
    return static_cast<unsigned>(_manualDevices.size());
}

Qor_Device* Qor_OrbNetBus::getManualDevice(unsigned index) {
    Qor_RWLLocker manual(&_manualLock);
    return index < _manualDevices.size() ? _manualDevices[index] : nullptr;
}

bool Qor_OrbNetBus::isManualDevice(const Qor_OrbNetDevice* device) const {
    Qor_RWLLocker manual(&_manualLock);
    return pIsManualDevice(device);
}

bool Qor_OrbNetBus::pIsManualDevice(const Qor_OrbNetDevice* device) const {
    return std::find(_manualDevices.begin(), _manualDevices.end(), device) != _manualDevices.end();
}

bool Qor_OrbNetBus::enumerateManualDevice() {
    std::vector<Qor_OrbNetDevice*> manuals;
    {
        Qor_MutexLocker list(_deviceListMutex);
        Qor_RWLLocker manual(&_manualLock);
        for (Qor_OrbNetDevice* device : _manualDevices)
            if (std::find(_devices.begin(), _devices.end(), device) == _devices.end())
                manuals.push_back(device);
    }
    for (Qor_OrbNetDevice* device : manuals) {
        Qor_SupportState state = Qor_SupportState_Usable;
        bool accepted = false;
        {
            // The check may wait for a connection: only the manual list's read lock is held,
            // which keeps the device from being removed meanwhile, not the device list.
            Qor_RWLLocker manual(&_manualLock);
            if (!pIsManualDevice(device)) continue;
            accepted = checkNetDevice(device, state);
        }
        if (!accepted) continue;
        std::string address, title;
        {
            Qor_MutexLocker list(_deviceListMutex);
            Qor_RWLLocker manual(&_manualLock);
            if (!pIsManualDevice(device)) continue;
            addDevice(device);
            address = device->getLocalNetworkAddress().toString();
            title = device->getDeviceTypeName();
        }
        emitOnBusDeviceFound(state, title, "IP: " + address);
    }
    return true;
}

void Qor_OrbNetBus::cleanManualsDevicesList() {
    std::vector<Qor_OrbNetDevice*> manuals;
    {
        Qor_RWLLocker manual(_manualLock, Qor_ReadWriteLock::Write);
        manuals.swap(_manualDevices);
    }
    for (Qor_OrbNetDevice* device : manuals) {
        device->close(Qor_DeviceState_Closed, Qor_Error_NoError);
        deleteDevice(device);
    }
}
