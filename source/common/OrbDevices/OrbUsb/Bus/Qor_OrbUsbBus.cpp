/*
 * Builds device objects from USB connections and takes them down again, along two routes. During
 * enumerate the back end hands connections to addUsbTransfertWithThreadPool, whose pool jobs run
 * addUsbTransfert while enumerate waits for their count to reach zero. Hot-plug arrivals and
 * departures go through _queue instead, to pArrivalStep and pUsbTransfertLeft. Both routes list an
 * accepted device through addUsbEntry. _byPath has its own lock, while _devices and _byTransfer
 * share _deviceMapLock; where these locks nest here, the order is bus, device, device map, path.
 */
#include "OrbDevices/OrbUsb/Bus/Qor_OrbUsbBus.h"

#include <algorithm>

#include "ObjectModel/Qor_Device.h"
#include "ObjectModel/Qor_LibraryServices.h"
#include "ObjectModel/Qor_Qorstack.h"
#include "ObjectModel/Qor_SoftwareProfile.h"
#include "OrbDevices/OrbUsb/Bus/Qor_OrbUsbDeviceFactory.h"
#include "OrbDevices/OrbUsb/Bus/Qor_UsbTransfert.h"
#include "OrbDevices/OrbUsb/Device/Qor_OrbUsbDevice.h"
#include "Runtime/Qor_HighResolutionTimer.h"
#include "Runtime/Qor_MutexLocker.h"
#include "Runtime/Qor_RWLLocker.h"
#include "Runtime/Qor_ThreadPool.h"
#include "Runtime/Qor_ThreadPoolJob.h"

class Qor_OrbUsbBus::AddUsbTransferJob : public Qor_ThreadPool::Job {
public:
    AddUsbTransferJob(TransferPtr transfer, Qor_OrbUsbBus* bus)
        : Qor_Object("Qor_OrbUsbBus::addUsbTransfertWithThreadPool::AddUsbTransferJob"),
          Job(true),
          _transfer(std::move(transfer)),
          _bus(bus) {
        // Ties the job to the bus, so that removePendingAndWaitRunningJobUsingObject finds it when
        // the bus goes away; _bus is a plain pointer and relies on that.
        registerObject(bus);
    }
    // The count is given back here and not in run, so a job that is dropped before it runs still
    // counts down; otherwise waitRunningAddUsbTransferJob would wait forever.
    ~AddUsbTransferJob() override { _bus->decreaseRuningAddUsbTransferJob(); }
    void run() override {
        if (!_bus->addUsbTransfert(_transfer)) _bus->forgetUsbTransfert(_transfer);
    }

private:
    TransferPtr _transfer;
    Qor_OrbUsbBus* _bus;
};

Qor_OrbUsbBus::Qor_OrbUsbBus() : Qor_Object("Qor_OrbUsbBus") {
    Qor_Qorstack* library = Qor_Qorstack::pInstance();
    // _pool is borrowed from the library when there is one and is not deleted through this
    // pointer; _ownPool holds the fallback.
    _pool = library ? library->getThreadPool() : nullptr;
    if (!_pool) {
        // Without the library's pool the bus runs its jobs on workers of its own.
        _ownPool = std::make_unique<Qor_ThreadPool>(2);
        _pool = _ownPool.get();
    }
    _queue = std::make_unique<Qor_ExecutionQueue>(_pool);
}

// The order matters: the flag makes queued steps return early, the wait ends the jobs that still
// use the bus, and the queue goes before the pool it was built on.
Qor_OrbUsbBus::~Qor_OrbUsbBus() {
    _destroying = true;
    if (_pool) _pool->removePendingAndWaitRunningJobUsingObject(this);
    {
        Qor_MutexLocker locker(_waitersLock);
        // A waiter belongs to the bus while it is listed. One that an arrival has matched has
        // already left the list and is deleted by the thread that waits on it.
        for (Qor_UsbTransfertWaiter* waiter : _waiters) {
            delete waiter->condition;
            delete waiter;
        }
        _waiters.clear();
    }
    _queue.reset();
    _ownPool.reset();
}

void Qor_OrbUsbBus::pAboutToBeDestroyed() {
    {
        Qor_MutexLocker locker(static_cast<Qor_Mutex&>(*this));
        _destroying = true;
        for (Qor_Device* device : _devices)
            if (device && !device->isAboutToBeDestroyed()) device->pAboutToBeDestroyed();
    }
    // Done after the bus mutex is released: a running departure job may be asking for that mutex,
    // and waiting for the job while holding it would block both.
    if (_pool) _pool->removePendingAndWaitRunningJobUsingObject(this);
    Qor_OrbBus::pAboutToBeDestroyed();
}

// Classifies by vendor and product id alone, without opening anything. With the first vendor id,
// 0x101 is in the factory's table and gives Usable, 0x550 gives 6, and an id in neither list gives
// NotSupported. With the second vendor id, 0x2001 gives 6. Everything else gives 11, which
// addUsbTransfert drops without an event.
Qor_SupportState Qor_OrbUsbBus::getSupportOfDevice(int vid, int pid) {
    if (vid == static_cast<int>(ORB_USB_VENDOR_ID)) {
        if (Qor_OrbUsbDeviceFactory::isTablePid(static_cast<unsigned>(pid)))
            return Qor_SupportState_Usable;
        switch (pid) {
            case 0x300:
            case 0x490:
            case 0x491:
            case 0x550:
            case 0x551:
            case 0x561:
            case 0x8613:
                return Qor_SupportState(6);
            default:
                return Qor_SupportState_NotSupported;
        }
    }
    if (vid == static_cast<int>(SECOND_USB_VENDOR_ID) &&
        (pid == 0x1000 || pid == 0x2001 || pid == 0x3001))
        return Qor_SupportState(6);
    return Qor_SupportState(11);
}

Qor_Device* Qor_OrbUsbBus::factoryUsbDevice(const TransferPtr& transfer) {
    return Qor_OrbUsbDeviceFactory::create(transfer, this);
}

// Returns a shared pointer taken under the lock, so the connection stays alive for the caller even
// if its path is forgotten right afterwards.
Qor_OrbUsbBus::TransferPtr Qor_OrbUsbBus::getUsbTransfertByPath(const std::string& path) const {
    Qor_RWLLocker locker(&_pathLock);
    auto it = _byPath.find(path);
    return it == _byPath.end() ? nullptr : it->second;
}

// The map compares connection pointers, not paths: a second object for the same port counts as
// unbound. Callers that start from a port therefore resolve the path to the known object first.
bool Qor_OrbUsbBus::pIsTransferBound(const TransferPtr& transfer) const {
    Qor_RWLLocker locker(&_deviceMapLock);
    return _byTransfer.count(transfer) != 0;
}

// A known path is not enough, because a waiter can record a connection in _byPath before any
// device is bound to it.
bool Qor_OrbUsbBus::pCheckSameDeviceWithPathTransfert(const std::string& path) const {
    const TransferPtr known = getUsbTransfertByPath(path);
    return known && pIsTransferBound(known);
}

// Expects a device that has passed its check. The two locks are taken one after the other, not
// nested, and the uid records are written with neither held.
void Qor_OrbUsbBus::addUsbEntry(const TransferPtr& transfer, Qor_Device* device) {
    {
        Qor_RWLLocker locker(_deviceMapLock, Qor_ReadWriteLock::Write);
        _byTransfer[transfer] = device;
        _devices.push_back(device);
    }
    {
        Qor_RWLLocker locker(_pathLock, Qor_ReadWriteLock::Write);
        _byPath[transfer->getPath()] = transfer;
    }
    recordDeviceUid(device);
    Qor_LibraryServices::get().recordDevicePathUid(device);
}

// Erases whatever connection is stored under that path, and does nothing when the path is unknown.
// The parameter is a copy, so the object outlives the erase.
void Qor_OrbUsbBus::forgetUsbTransfert(TransferPtr transfer) {
    if (!transfer) return;
    Qor_RWLLocker locker(_pathLock, Qor_ReadWriteLock::Write);
    _byPath.erase(transfer->getPath());
}

// Moves a device to another connection, or detaches it when transfer is null. The device stays in
// _devices either way, and the path map is not touched.
bool Qor_OrbUsbBus::updateUsbTransfert(Qor_OrbUsbDevice* device, TransferPtr transfer) {
    if (!device) {
        QOR_SET_ERROR(Qor_Error_Qor_InternalError, std::string());
        return false;
    }
    Qor_MutexLocker deviceLock(static_cast<Qor_Device&>(*device));
    Qor_RWLLocker locker(_deviceMapLock, Qor_ReadWriteLock::Write);
    Qor_Device* asDevice = device;
    // The map is keyed by connection, so finding the device's entries takes a full scan; the old
    // ones must go before the new one is added, or the device would be bound twice.
    for (auto it = _byTransfer.begin(); it != _byTransfer.end();) {
        if (it->second == asDevice)
            it = _byTransfer.erase(it);
        else
            ++it;
    }
    device->pSetUsbTransfer(nullptr);
    if (transfer) {
        _byTransfer[transfer] = asDevice;
        device->pSetUsbTransfer(transfer);
    }
    return true;
}

std::string Qor_OrbUsbBus::pEventName(Qor_Device* device, Qor_SupportState state,
                                      const TransferPtr& transfer) {
    // In these states the name comes from the device object, and is empty without one; in the
    // others the connection is opened to ask for its product name.
    if (state <= 7 || state == 9) return device ? device->getDeviceTypeName() : std::string();
    return pProductName(transfer);
}

// The look lives until the returned string is built, so the name is read while the connection is
// open. A connection that cannot be opened gives an empty name.
std::string Qor_OrbUsbBus::pProductName(const TransferPtr& transfer) {
    Qor_UsbTransfert::Look look(*transfer);
    return look.isOpen() ? transfer->getProductName() : std::string();
}

// Arrival

class Qor_OrbUsbBus::JobNewUsbTransfer : public Qor_ThreadPool::Job {
public:
    // _timer starts with the job, so the retry limit counts from the arrival and includes the time
    // spent in the queue.
    JobNewUsbTransfer(Qor_OrbUsbBus* bus, TransferPtr transfer)
        : Qor_Object("JobNewUsbTransfer"), Job(true), _bus(bus), _transfer(std::move(transfer)) {
        registerObject(bus);
    }
    void run() override {
        // _transfer is passed by reference: the step may swap it for the connection already known
        // on that port, and a retry then goes on with that one.
        if (_bus->pArrivalStep(_transfer)) return;
        const Qor_ErrorCode error = Qor_Object::getLastError();
        // These two errors can pass by themselves, for example while the system still sets up the
        // node. With 20 ms between tries and a limit of 60000 ms, there are at most about 3000
        // tries. Other errors end the job at once.
        if ((error == Qor_Error_System_PermissionDenied || error == Qor_Error_TryAgain) &&
            _timer.getElapsedMilliSeconds() < ArrivalRetryLimitMs) {
            // Cleared before the job is handed over again, since the pool keeps using it after
            // this run. If the pool refuses it, the line after this block sets the flag back.
            setMustBeDeleted(false);
            if (_bus->getPool()->addDelayedJob(ArrivalRetryDelayMs, this, 10)) return;
        }
        setMustBeDeleted(true);
    }

private:
    Qor_OrbUsbBus* _bus;
    TransferPtr _transfer;
    Qor_HighResolutionTimer _timer;
};

void Qor_OrbUsbBus::newUsbTransfertArrived(TransferPtr transfer) {
    if (_destroying || !transfer) return;
    auto* job = new (std::nothrow) JobNewUsbTransfer(this, std::move(transfer));
    // Unlike the pool in addUsbTransfertWithThreadPool, the queue leaves a refused job to its
    // caller, so it is deleted here.
    if (job && !_queue->addJob(job)) delete job;
}

// True means the arrival is settled, whether or not a device came of it; false lets the job look
// at the last error and perhaps try again.
bool Qor_OrbUsbBus::pArrivalStep(TransferPtr& transfer) {
    if (_destroying || transfer->isDisconnected()) return true;
    // Devices and waiters refer to the known object, so a port that comes back keeps using it and
    // the newly made one is dropped.
    if (TransferPtr known = getUsbTransfertByPath(transfer->getPath())) {
        pReconnectKnown(*known);
        transfer = known;
    }
    // Waiters are served before a device is built. Otherwise a device that re-enumerates at its
    // own command would find a second object on its new connection.
    if (pNewUsbTransfertArrived_checkTransfert(transfer)) return true;
    return pNewUsbTransfertArrived_checkDevice(transfer);
}

bool Qor_OrbUsbBus::pNewUsbTransfertArrived_checkDevice(const TransferPtr& transfer) {
    Qor_SupportState state = getSupportOfDevice(static_cast<int>(transfer->getVid()),
                                                static_cast<int>(transfer->getPid()));
    if (state != Qor_SupportState_Usable) return true;
    Qor_Device* device = factoryUsbDevice(transfer);
    if (!device) return false;
    auto* orbDevice = dynamic_cast<Qor_OrbDevice*>(device);
    // The uid joins the device type and serial number, so a device is recognised even when it
    // returns on another port.
    const std::string uid = Qor_OrbDevice::generateUID(device->getDeviceTypeId(),
                                                       transfer->getCachedSerialNumber(nullptr));
    if (auto* old = dynamic_cast<Qor_OrbUsbDevice*>(getDevice(uid))) {
        // With the same firmware release the existing object takes over the connection, and users
        // keep their pointer to it. With a different release the new object carries on through the
        // check below.
        if (old->getDeviceFirmwareVersion() == transfer->getBcdReleaseNumber()) {
            updateUsbTransfert(old, transfer);
            Qor_Device::DeleteDeviceAndNull(device);
            return true;
        }
    }
    (void)orbDevice;
    // The flags are those of the latest enumerate call, both false before the first one. Here the
    // too-recent flag comes before the too-old one, the reverse of enumerate's parameters.
    if (!checkDevice(device, state, false, _keepFirmwareTooRecent, _keepFirmwareTooOld)) {
        Qor_Device::DeleteDeviceAndNull(device);
        return false;
    }
    const std::string name = pEventName(device, state, transfer);
    // The result of the event decides: the device is listed only when it is accepted, so during
    // the callback isValidDevice does not know it yet. A refusal is final and causes no retry.
    if (emitOnDeviceArrival(device, state, name, "Usb Device: " + transfer->getPath())) {
        addUsbEntry(transfer, device);
        emitOnDeviceListChanged();
    } else {
        Qor_Device::DeleteDeviceAndNull(device);
    }
    return true;
}

// Departure

class Qor_OrbUsbBus::JobUsbTransferLeft : public Qor_ThreadPool::Job {
public:
    // The job shares ownership of the connection, which therefore lives until its departure has
    // been handled.
    JobUsbTransferLeft(Qor_OrbUsbBus* bus, TransferPtr transfer)
        : Qor_Object("Qor_OrbUsbBus::JobUsbTransferLeft"),
          Job(true),
          _bus(bus),
          _transfer(std::move(transfer)) {
        registerObject(bus);
    }
    void run() override { _bus->pUsbTransfertLeft(_transfer); }

private:
    Qor_OrbUsbBus* _bus;
    TransferPtr _transfer;
};

void Qor_OrbUsbBus::usbTransfertLeft(TransferPtr transfer) {
    if (_destroying || !transfer) return;
    auto* job = new (std::nothrow) JobUsbTransferLeft(this, std::move(transfer));
    if (job && !_queue->addJob(job)) delete job;
}

void Qor_OrbUsbBus::pUsbTransfertLeft(const TransferPtr& transfer) {
    // Marked before anything else, so that an arrival still being retried for this connection
    // gives up, and pReconnectKnown can later tell that it went away.
    transfer->setTransferDisconnected();
    if (_destroying || !transfer->mustEmitHotPlugEvent()) return;
    Qor_Device* device = nullptr;
    {
        Qor_RWLLocker locker(&_deviceMapLock);
        auto it = _byTransfer.find(transfer);
        if (it == _byTransfer.end()) return;
        device = it->second;
    }
    bool left = false;
    if (device) {
        {
            // Closing and detaching happen under one hold of the device's mutex, so no other
            // thread holding it sees the device closed but still bound. updateUsbTransfert locks
            // the device again on this thread.
            Qor_MutexLocker deviceLock(static_cast<Qor_Mutex&>(*device));
            device->close(Qor_DeviceState_ErrorDisconnected, Qor_Error_Qor_DeviceDisconnected);
            if (auto* usb = dynamic_cast<Qor_OrbUsbDevice*>(device))
                updateUsbTransfert(usb, nullptr);
        }
        // Sent with the device unlocked. If the result is false, the object stays listed without a
        // connection, and a later arrival with the same uid can bind to it again.
        left = emitOnDeviceLeft(device);
    }
    if (left) {
        {
            Qor_MutexLocker busLock(static_cast<Qor_Mutex&>(*this));
            bool listed = false;
            {
                Qor_RWLLocker locker(_deviceMapLock, Qor_ReadWriteLock::Write);
                // The device was unlocked in between, so another thread may have removed it. The
                // pointer is only compared here, and whoever takes it off the list is the one to
                // delete it.
                auto it = std::find(_devices.begin(), _devices.end(), device);
                listed = it != _devices.end();
                if (listed) {
                    _devices.erase(it);
                    for (auto entry = _byTransfer.begin(); entry != _byTransfer.end();) {
                        if (entry->second == device)
                            entry = _byTransfer.erase(entry);
                        else
                            ++entry;
                    }
                }
            }
            // Device locks come before the device map: the deletion waits for the map's release.
            if (listed) {
                removeDeviceUid(device);
                Qor_LibraryServices::get().removeDevicePathUid(device);
                deleteDevice(device);
            }
        }
        emitOnDeviceListChanged();
    }
    // The path entry is kept: when the port comes back, this same object is found closed and is
    // reset.
    transfer->close();
}

// Enumeration

bool Qor_OrbUsbBus::enumerate(bool keepFirmwareTooOld, bool keepFirmwareTooRecent) {
    Qor_MutexLocker busLock(static_cast<Qor_Mutex&>(*this));
    // Stored before any job starts, since the jobs read both flags for their checks.
    _keepFirmwareTooOld = keepFirmwareTooOld;
    _keepFirmwareTooRecent = keepFirmwareTooRecent;
    if (Qor_LibraryServices::get().getSoftwareProfileOrStandard().enumerateCloseAllDevices())
        closeAndCleanDeviceList();
    else
        removeClosedDevice();
    const bool ok = pEnumerateUsbTransferts();
    // Waits even after a failed enumeration, as some jobs may already be queued. The bus mutex
    // stays held meanwhile, so code run by the jobs must not ask for it.
    waitRunningAddUsbTransferJob();
    if (ok) {
        Qor_RWLLocker locker(_deviceMapLock, Qor_ReadWriteLock::Write);
        _devices.resize(_byTransfer.size(), nullptr);
    }
    return ok;
}

bool Qor_OrbUsbBus::addUsbTransfertWithThreadPool(TransferPtr transfer) {
    // Held across addJob. When a refused job is deleted on this thread, its destructor takes the
    // same lock again, which works because the mutex is recursive.
    Qor_MutexLocker locker(_addJobsLock);
    ++_runningAddJobs;
    auto* job = new (std::nothrow) AddUsbTransferJob(std::move(transfer), this);
    if (!job) {
        // Without a job there is no destructor to give the count back, so it is done by hand.
        --_runningAddJobs;
        return true;
    }
    // A refused job is deleted by the pool, which gives the count back.
    _pool->addJob(job, 10);
    return true;
}

void Qor_OrbUsbBus::decreaseRuningAddUsbTransferJob() {
    Qor_MutexLocker locker(_addJobsLock);
    if (--_runningAddJobs == 0) _addJobsDone.wakeAll();
}

void Qor_OrbUsbBus::waitRunningAddUsbTransferJob() {
    // The wait releases the lock while it sleeps, letting the jobs count down; the loop tests the
    // count again after each wake-up.
    Qor_MutexLocker locker(_addJobsLock);
    while (_runningAddJobs > 0) _addJobsDone.wait(&_addJobsLock);
}

// Returns true only when a device was built, checked and listed. Unlike the arrival step it makes
// one attempt and does not retry.
bool Qor_OrbUsbBus::addUsbTransfert(const TransferPtr& transfer) {
    Qor_SupportState state = getSupportOfDevice(static_cast<int>(transfer->getVid()),
                                                static_cast<int>(transfer->getPid()));
    if (pCheckSameDeviceWithPathTransfert(transfer->getPath())) return false;
    if (state == 6 || state == Qor_SupportState_NotSupported) {
        emitOnBusDeviceFound(state, pProductName(transfer), "USB device: " + transfer->getPath());
        return false;
    }
    if (state != Qor_SupportState_Usable) return false;
    Qor_Device* device = factoryUsbDevice(transfer);
    bool ok = false;
    if (device) {
        {
            // The lock spans check, listing and event, so a thread that finds the device in the
            // list cannot lock it before it has been reported. The event is sent even when the
            // check fails.
            Qor_MutexLocker deviceLock(static_cast<Qor_Mutex&>(*device));
            ok = checkDevice(device, state, false, _keepFirmwareTooRecent, _keepFirmwareTooOld);
            if (ok) addUsbEntry(transfer, device);
            emitOnBusDeviceFound(state, pEventName(device, state, transfer),
                                 "USB device: " + transfer->getPath());
        }
        // Comes after the scope above, because the locker must release the device's mutex while
        // the device still exists.
        if (!ok) deleteDevice(device);
    } else {
        state = Qor_Object::getLastError() == Qor_Error_System_PermissionDenied
                    ? Qor_SupportState_AccessDenied
                    : Qor_SupportState_NotSupported;
        emitOnBusDeviceFound(state, pEventName(nullptr, state, transfer),
                             "USB device: " + transfer->getPath());
    }
    return ok;
}

void Qor_OrbUsbBus::closeAndCleanDeviceList() {
    Qor_MutexLocker busLock(static_cast<Qor_Mutex&>(*this));
    std::vector<Qor_Device*> devices;
    std::map<TransferPtr, Qor_Device*> transfers;
    {
        // Both containers are emptied in one step, so other threads see no devices at all rather
        // than a half-closed list, and closing runs without the map lock.
        Qor_RWLLocker locker(_deviceMapLock, Qor_ReadWriteLock::Write);
        devices.swap(_devices);
        transfers.swap(_byTransfer);
    }
    for (Qor_Device* device : devices) {
        // Null slots can come from the resize in enumerate.
        if (!device) continue;
        Qor_LibraryServices::get().removeDevicePathUid(device);
        device->close(Qor_DeviceState_Closed, Qor_Error_NoError);
        deleteDevice(device);
    }
    for (const auto& entry : transfers) forgetUsbTransfert(entry.first);
    clearDevicesUIDs();
    purgeDevices();
}

void Qor_OrbUsbBus::removeClosedDevice() {
    Qor_MutexLocker busLock(static_cast<Qor_Mutex&>(*this));
    std::vector<std::pair<TransferPtr, Qor_Device*>> entries;
    {
        Qor_RWLLocker locker(&_deviceMapLock);
        // Works on a copy, because device locks must be taken before the map lock and so cannot be
        // taken while walking the map.
        entries.assign(_byTransfer.begin(), _byTransfer.end());
    }
    for (const auto& [transfer, device] : entries) {
        if (!device) continue;
        // A device whose mutex is taken is in use by another thread; it is skipped rather than
        // waited for, since the bus mutex is held here.
        const bool locked = device->Qor_Mutex::tryLock();
        const Qor_DeviceState state = device->getDeviceState();
        const bool closed = state == Qor_DeviceState_Closed || state == Qor_DeviceState_Error ||
                            state == Qor_DeviceState_ErrorDisconnected ||
                            state == Qor_DeviceState_DeviceDestroyed ||
                            state == Qor_DeviceState_BusyByAnotherApp;
        // The state counts only if the lock was obtained. A closed device that its user owns is
        // kept too.
        if (!locked || !closed || device->isUserOwnerShip()) {
            if (locked) device->Qor_Mutex::unlock();
            continue;
        }
        device->close(Qor_DeviceState_Closed, Qor_Error_NoError);
        removeDeviceUid(device);
        Qor_LibraryServices::get().removeDevicePathUid(device);
        // Released first: the bus's purge takes the deferred list before device locks.
        device->Qor_Mutex::unlock();
        deleteDevice(device);
        // From here the device pointer is only compared, not followed.
        Qor_RWLLocker locker(_deviceMapLock, Qor_ReadWriteLock::Write);
        _devices.erase(std::remove(_devices.begin(), _devices.end(), device), _devices.end());
        _byTransfer.erase(transfer);
    }
}

// Queries

unsigned int Qor_OrbUsbBus::getDeviceCount() {
    Qor_RWLLocker locker(&_deviceMapLock);
    return static_cast<unsigned int>(_devices.size());
}

Qor_Device* Qor_OrbUsbBus::getDevice(unsigned int index) {
    Qor_MutexLocker busLock(static_cast<Qor_Mutex&>(*this));
    Qor_RWLLocker locker(&_deviceMapLock);
    // The list can shrink between getDeviceCount and this call, so an index that was valid may
    // give null.
    return index < _devices.size() ? _devices[index] : nullptr;
}

// Compares pointers without following them, so it can be asked about a device that may already be
// gone.
bool Qor_OrbUsbBus::isValidDevice(const Qor_Device* device) const {
    Qor_RWLLocker locker(&_deviceMapLock);
    return std::find(_devices.begin(), _devices.end(), device) != _devices.end();
}

bool Qor_OrbUsbBus::refreshDeviceList(DeviceListChangeCause cause) {
    return cause == DeviceListChangeCause_NetworksRefreshed;
}

Qor_Device* Qor_OrbUsbBus::getDeviceByPath(const std::string& path) {
    Qor_MutexLocker busLock(static_cast<Qor_Mutex&>(*this));
    Qor_RWLLocker locker(&_deviceMapLock);
    // Takes the path lock inside the map lock; code that holds the path lock must therefore not
    // ask for the map lock.
    const TransferPtr transfer = getUsbTransfertByPath(path);
    if (!transfer) return nullptr;
    auto it = _byTransfer.find(transfer);
    return it == _byTransfer.end() ? nullptr : it->second;
}
