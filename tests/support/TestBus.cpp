#include "TestBus.h"

#include <algorithm>

#include "Runtime/Qor_MutexLocker.h"

TestBus::TestBus(Qor_BusType busType) : Qor_Object("TestBus"), _busType(busType) {}

TestBus::~TestBus() { closeAndCleanDeviceList(); }

bool TestBus::plugIn(Qor_Device* device, Qor_SupportState supportState) {
    Qor_MutexLocker locker(this);
    if (!emitOnDeviceArrival(device, supportState, device->getDeviceTypeName(),
                             "Path: " + device->getDevicePath())) {
        Qor_Device::DeleteDeviceAndNull(device);
        return false;
    }
    addDevice(device);
    emitOnDeviceListChanged();
    return true;
}

bool TestBus::pullOut(Qor_Device* device) {
    device->close(Qor_DeviceState_ErrorDisconnected, Qor_Error_Qor_DeviceDisconnected);
    Qor_MutexLocker locker(this);
    if (!emitOnDeviceLeft(device)) return false;
    _devices.erase(std::remove(_devices.begin(), _devices.end(), device), _devices.end());
    removeDeviceUid(device);
    deleteDevice(device);
    emitOnDeviceListChanged();
    return true;
}

void TestBus::addFoundDevice(Qor_SupportState supportState, const std::string& title,
                             const std::string& description) {
    _found.push_back({supportState, title, description});
}

void TestBus::addDevice(Qor_Device* device) {
    Qor_MutexLocker locker(this);
    _devices.push_back(device);
    recordDeviceUid(device);
}

bool TestBus::enumerate(bool, bool) {
    Qor_MutexLocker locker(this);
    // As the device buses do: closed devices the user does not own are dropped first.
    for (auto it = _devices.begin(); it != _devices.end();) {
        Qor_Device* device = *it;
        if (!device->Qor_Mutex::tryLock()) {
            ++it;
            continue;
        }
        const bool drop =
            Qor_Device::isClosedState(device->getDeviceState()) && !device->isUserOwnerShip();
        device->Qor_Mutex::unlock();
        if (!drop) {
            ++it;
            continue;
        }
        it = _devices.erase(it);
        removeDeviceUid(device);
        device->close(Qor_DeviceState_Closed, Qor_Error_NoError);
        Qor_Device::DeleteDeviceAndNull(device);
    }
    for (const Found& found : _found)
        emitOnBusDeviceFound(found.supportState, found.title, found.description);
    return true;
}

unsigned int TestBus::getDeviceCount() {
    Qor_MutexLocker locker(this);
    return static_cast<unsigned int>(_devices.size());
}

Qor_Device* TestBus::getDevice(unsigned int index) {
    Qor_MutexLocker locker(this);
    return index < _devices.size() ? _devices[index] : nullptr;
}

void TestBus::closeAndCleanDeviceList() {
    Qor_MutexLocker locker(this);
    clearDevicesUIDs();
    for (Qor_Device*& device : _devices) {
        device->close(Qor_DeviceState_Closed, Qor_Error_NoError);
        Qor_Device::DeleteDeviceAndNull(device);
    }
    _devices.clear();
}

bool TestBus::isValidDevice(const Qor_Device* device) const {
    return std::find(_devices.begin(), _devices.end(), device) != _devices.end();
}

bool TestBus::refreshDeviceList(DeviceListChangeCause) { return true; }
