#include "ObjectModel/Qor_Bus.h"

#include <algorithm>

#include "ObjectModel/Qor_Device.h"
#include "Runtime/Qor_MutexLocker.h"
#include "Runtime/Qor_RWLLocker.h"

const std::string Qor_Bus::BusName[4] = {"OrbUsb", "OrbUsb-Secondary", "OrbNet", "ArtNet"};

Qor_Bus::Qor_Bus() : Qor_Object("Qor_Bus"), Qor_Mutex(Qor_Mutex::Recursive) {}

Qor_Bus::~Qor_Bus() { purgeDevices(); }

void Qor_Bus::pUseOwnEnumerationLock() {
    if (_ownEnumerationLock) return;
    _ownEnumerationLock = std::make_shared<Qor_EnumerationLock>();
    _enumerationLock = _ownEnumerationLock.get();
}

void Qor_Bus::pMarkAboutToBeDestroyed() {
    if (_ownEnumerationLock) _ownEnumerationLock->retire();
    Qor_Object::pAboutToBeDestroyed();
}

void Qor_Bus::pAboutToBeDestroyed() {
    if (_ownEnumerationLock) _ownEnumerationLock->retire();
    Qor_Mutex::lock();
    // The devices stay listed for the destructor's purge; their mutexes are taken after the
    // list's lock is let go.
    std::vector<Qor_Device*> deferred;
    {
        Qor_RWLLocker locker(&_deferredDevicesLock);
        if (locker.isLocked()) deferred = _deferredDevices;
    }
    for (Qor_Device* device : deferred) {
        device->Qor_Mutex::lock();
        device->pAboutToBeDestroyed();
    }
    Qor_Object::pAboutToBeDestroyed();
}

Qor_Device* Qor_Bus::getDevice(const std::string& uid) {
    Qor_RWLLocker locker(&_uidMapLock);
    if (!locker.isLocked()) return nullptr;
    auto found = _uidMap.find(uid);
    return found == _uidMap.end() ? nullptr : found->second;
}

void Qor_Bus::addCallBackOnDeviceFound(CallBackOnDeviceFound* listener) {
    _deviceFoundListeners.addListener(listener);
}

void Qor_Bus::removeCallBackOnDeviceFound(CallBackOnDeviceFound* listener) {
    _deviceFoundListeners.removeListener(listener);
}

void Qor_Bus::addCallBackHotPlug(CallBackHotPlug* listener) {
    _hotPlugListeners.addListener(listener);
}

void Qor_Bus::removeCallBackHotPlug(CallBackHotPlug* listener) {
    _hotPlugListeners.removeListener(listener);
}

bool Qor_Bus::hasCallBackHotPlug(const CallBackHotPlug* listener) {
    return _hotPlugListeners.hasListener(listener);
}

std::vector<Qor_Device*> Qor_Bus::pListedDevices() {
    std::vector<Qor_Device*> devices;
    const unsigned int count = getDeviceCount();
    devices.reserve(count);
    for (unsigned int index = 0; index < count; ++index) {
        if (Qor_Device* device = getDevice(index)) devices.push_back(device);
    }
    return devices;
}

void Qor_Bus::lockAll() {
    if (_enumerationLock != this) _enumerationLock->lock();
    Qor_Mutex::lock();
    // Listed before any device is locked: a bus's list lock comes before device mutexes.
    std::vector<Qor_Device*> devices = pListedDevices();
    for (Qor_Device* device : devices) device->Qor_Mutex::lock();
    _lockedByAll.push_back(std::move(devices));
}

bool Qor_Bus::tryLockAll() {
    const bool own = _enumerationLock != this;
    if (own && !_enumerationLock->tryLock()) return false;
    if (!Qor_Mutex::tryLock()) {
        if (own) _enumerationLock->unlock();
        return false;
    }
    std::vector<Qor_Device*> devices = pListedDevices();
    size_t locked = 0;
    while (locked < devices.size() && devices[locked]->Qor_Mutex::tryLock()) ++locked;
    if (locked == devices.size()) {
        _lockedByAll.push_back(std::move(devices));
        return true;
    }
    for (size_t index = 0; index < locked; ++index) devices[index]->Qor_Mutex::unlock();
    Qor_Mutex::unlock();
    if (own) _enumerationLock->unlock();
    return false;
}

void Qor_Bus::unlockAll() {
    if (!_lockedByAll.empty()) {
        for (Qor_Device* device : _lockedByAll.back()) device->Qor_Mutex::unlock();
        _lockedByAll.pop_back();
    }
    Qor_Mutex::unlock();
    if (_enumerationLock != this) _enumerationLock->unlock();
}

void Qor_Bus::purgeDevices() {
    // Taken off the list first: deleting a device takes its mutex, which comes before the
    // list's lock.
    std::vector<Qor_Device*> deferred;
    {
        Qor_RWLLocker locker(_deferredDevicesLock, Qor_ReadWriteLock::Write);
        if (!locker.isLocked()) return;
        deferred.swap(_deferredDevices);
    }
    for (Qor_Device*& device : deferred) Qor_Device::DeleteDeviceAndNull(device);
}

Qor_Device* Qor_Bus::getDeviceByPath(const std::string&) { return nullptr; }

std::list<Qor_Device*> Qor_Bus::getDeviceByUid(const std::string& uid) {
    // An enumeration writes the map: let it finish first, and never wait for it while
    // holding the map's lock. A holder of the bus mutex does not wait for a lock of the
    // enumeration's own: that enumeration may be waiting for the mutex.
    if (_enumerationLock == this) {
        if (_enumerationLock->lock()) _enumerationLock->unlock();
    } else if (!pHeldByThisThread()) {
        // Kept alive through the wait: the bus may be deleted as the enumeration ends.
        const std::shared_ptr<Qor_EnumerationLock> lock = _ownEnumerationLock;
        if (!lock->lockLive()) return {};
        lock->unlock();
    }
    std::list<Qor_Device*> devices;
    Qor_RWLLocker locker(&_uidMapLock);
    if (!locker.isLocked()) return devices;
    auto range = _uidMap.equal_range(uid);
    for (auto it = range.first; it != range.second; ++it) devices.push_back(it->second);
    return devices;
}

bool Qor_Bus::pHeldByThisThread() {
    // The mutex is recursive: taken at once and held twice, it was held here already.
    if (!Qor_Mutex::tryLock()) return false;
    const bool held = getLockCount() > 1;
    Qor_Mutex::unlock();
    return held;
}

void Qor_Bus::deleteDevice(Qor_Device* device) {
    // A listed device belongs to purgeDevices: it is not touched again.
    if (!device || pIsDeferred(device)) return;
    // Marked under its own mutex, before the list's lock: two callers of the same device
    // take turns on that mutex, so it is marked and listed once.
    Qor_MutexLocker deviceLocker(static_cast<Qor_Mutex*>(device));
    if (pIsDeferred(device)) return;
    device->setDeviceState(Qor_DeviceState_DeviceDestroyed);
    Qor_RWLLocker locker(_deferredDevicesLock, Qor_ReadWriteLock::Write);
    if (locker.isLocked()) _deferredDevices.push_back(device);
}

bool Qor_Bus::pIsDeferred(const Qor_Device* device) const {
    Qor_RWLLocker locker(&_deferredDevicesLock);
    return locker.isLocked() && std::find(_deferredDevices.begin(), _deferredDevices.end(),
                                          device) != _deferredDevices.end();
}

std::string Qor_Bus::getNameForBusType(Qor_BusType busType) {
    const int32_t value = static_cast<int32_t>(busType);
    if (value < 0 || value >= static_cast<int32_t>(std::size(BusName))) return "Unknown Bus";
    return BusName[value];
}

bool Qor_Bus::checkFilter(const std::set<Qor_InterfaceType>& types, const Qor_Device& device) {
    for (Qor_InterfaceType type : types) {
        if (!device.isInterfaceSupported(type)) return false;
    }
    return true;
}

void Qor_Bus::recordDeviceUid(Qor_Device* device) {
    if (!device) return;
    const std::string uid = device->getUid();
    Qor_RWLLocker locker(_uidMapLock, Qor_ReadWriteLock::Write);
    if (locker.isLocked()) _uidMap.emplace(uid, device);
}

void Qor_Bus::removeDeviceUid(const Qor_Device* device) {
    Qor_RWLLocker locker(_uidMapLock, Qor_ReadWriteLock::Write);
    if (!locker.isLocked()) return;
    for (auto it = _uidMap.begin(); it != _uidMap.end(); ++it) {
        if (it->second == device) {
            _uidMap.erase(it);
            return;
        }
    }
}

void Qor_Bus::clearDevicesUIDs() {
    Qor_RWLLocker locker(_uidMapLock, Qor_ReadWriteLock::Write);
    if (locker.isLocked()) _uidMap.clear();
}

void Qor_Bus::emitOnBusDeviceFound(Qor_SupportState supportState, std::string title,
                                   std::string description) {
    _deviceFoundListeners.emitListener(&CallBackOnDeviceFound::onBusDeviceFound, getBusType(),
                                       supportState, title, description);
}

bool Qor_Bus::emitOnDeviceArrival(Qor_Device* device, Qor_SupportState supportState,
                                  const std::string& title, const std::string& description) {
    return emitOnDeviceArrival(device, supportState, getBusType(), title, description);
}

bool Qor_Bus::emitOnDeviceArrival(Qor_Device* device, Qor_SupportState supportState,
                                  const Qor_BusType& busType, const std::string& title,
                                  const std::string& description) {
    return _hotPlugListeners.emitOrListener(&CallBackHotPlug::onDeviceArrival, device, supportState,
                                            busType, title, description);
}

bool Qor_Bus::emitOnDeviceLeft(Qor_Device* device) {
    return emitOnDeviceLeft(device, getBusType());
}

bool Qor_Bus::emitOnDeviceLeft(Qor_Device* device, const Qor_BusType& busType) {
    return _hotPlugListeners.emitOrListener(&CallBackHotPlug::onDeviceLeft, device, busType);
}

void Qor_Bus::emitOnDeviceListChanged() {
    _hotPlugListeners.emitListener(&CallBackHotPlug::onDeviceListChanged);
}
