#include <algorithm>
#include <new>

#include "Network/Qor_NetworksManager.h"
#include "Network/Qor_TcpServer.h"
#include "Network/Qor_TcpSocket.h"
#include "Network/Qor_UdpSocket.h"
#include "ObjectModel/Qor_EnumerationLocker.h"
#include "OrbDevices/OrbNet/Bus/Qor_OrbNetBus.h"
#include "OrbDevices/OrbNet/Bus/Qor_OrbNetBusAlive.h"
#include "OrbDevices/OrbNet/Device/Qor_OrbNetDevice.h"
#include "OrbDevices/OrbNet/Discovery/Qor_OrbNetCandidateChecks.h"
#include "Runtime/Qor_ErrorKept.h"
#include "Runtime/Qor_HighResolutionTimer.h"
#include "Runtime/Qor_MutexLocker.h"
#include "Runtime/Qor_RWLLocker.h"
#include "Runtime/Qor_ThreadPool.h"

namespace {

Qor_NetworksManager* networks() {
    Qor_Qorstack* library = Qor_Qorstack::pInstance();
    return library ? library->getNetworksManager() : nullptr;
}

bool lanAvailable() {
    Qor_NetworksManager* manager = networks();
    return manager && manager->isLanAvailable();
}

constexpr uint64_t kThreadStopMs = 120000;

// A network refresh's discovery polls, on the library's pool: the refresh's caller (the library,
// under its mutex) does not wait through their passes.
class RefreshPollJob : public Qor_ThreadPool::Job {
public:
    explicit RefreshPollJob(Qor_OrbNetBus* bus)
        : Qor_Object("Qor_OrbNetBus::RefreshPollJob"), Qor_ThreadPool::Job(true), _bus(bus) {
        registerObject(bus);
    }
    void run() override {
        if (!_bus->isAboutToBeDestroyed()) _bus->sendBroadcastPool();
    }

private:
    Qor_OrbNetBus* _bus;
};

void pollOnPool(Qor_OrbNetBus* bus, bool orHere = true) {
    if (bus->isAboutToBeDestroyed()) return;
    // The pool the bus's teardown withdraws its jobs from.
    Qor_ThreadPool* pool = Qor_LibraryServices::get().getJobPool();
    // A poll an enumeration's end owes a refresh is not sent while the library goes away (or is
    // no longer published): its networks may be gone already.
    Qor_Qorstack* library = Qor_Qorstack::pInstance();
    if (!orHere && (!pool || !library || library->isAboutToBeDestroyed())) return;
    auto* job = pool ? new (std::nothrow) RefreshPollJob(bus) : nullptr;
    // Without the pool (or when it refuses the job, which it then deletes) the polls go here.
    if ((!job || !pool->addJob(job)) && orHere) bus->sendBroadcastPool();
}

}  // namespace

bool Qor_OrbNetBus::enumerate(bool keepFirmwareTooOld, bool keepFirmwareTooRecent) {
    return enumerate(keepFirmwareTooOld, keepFirmwareTooRecent, false);
}

bool Qor_OrbNetBus::enumerate(bool keepFirmwareTooOld, bool keepFirmwareTooRecent, bool third) {
    if (!lanAvailable()) return true;
    // The enumeration lock is held throughout; the bus mutex only before and after the
    // replies' delay, so that the bus's other users (the UI thread's among them) never
    // wait for the network.
    const Qor_EnumerationLocker enumeration(sharedEnumerationLock());
    if (!enumeration.isLocked()) return false;
    CheckDeviceThread* check = nullptr;
    {
        Qor_MutexLocker bus(this);
        removeClosedDevice();
        if (!getUdpSocket()) return false;
        _flags[0] = keepFirmwareTooOld;
        _flags[1] = keepFirmwareTooRecent;
        _flags[2] = third;
        {
            Qor_MutexLocker locker(_knownMutex);
            _known.clear();
        }
        _enumerating = true;
        const uint32_t delayMs = _enumerationDelay.load();
        if (delayMs != 0) {
            _collectForCheck = true;
            check = new (std::nothrow) CheckDeviceThread(this, delayMs);
            if (check && !check->start()) {
                // Nothing would collect the replies for the delay (memory or the thread limit
                // run out): the enumeration fails with the system's reason instead of ending at
                // once with no device.
                const Qor_ErrorKept kept;
                delete check;
                _collectForCheck = false;
                _enumerating = false;
                return false;
            }
        }
    }
    sendBroadcastPool();
    enumerateManualDevice();
    if (check) {
        check->waitFor();
        // Later replies are arrivals; the collected ones and the checks they started end
        // before the enumeration does, without the bus mutex: the list the caller reads at
        // the end holds every device that answered it.
        _collectForCheck = false;
        std::vector<DeviceReference> left;
        {
            Qor_MutexLocker locker(_checkMutex);
            left.swap(_checkList);
        }
        const Qor_HighResolutionTimer ending;
        auto rest = [&]() {
            const uint64_t elapsed = ending.getElapsedMilliSeconds();
            return elapsed < EndChecksWaitMs ? EndChecksWaitMs - elapsed : 0;
        };
        for (const DeviceReference& reference : left) addDevice(reference, rest());
        if (_candidateChecks) _candidateChecks->waitForEnumerationChecks(rest());
    }
    bool poll = false;
    {
        Qor_MutexLocker bus(this);
        {
            // A reply that saw the collecting still on as it was turned off lands here after
            // the swap: it is taken as any arrival is, without a wait for room.
            Qor_MutexLocker locker(_checkMutex);
            for (const DeviceReference& reference : _checkList) addDevice(reference);
            _checkList.clear();
        }
        delete check;
        _collectForCheck = false;
        poll = pEndEnumerationWait();
        Qor_MutexLocker locker(_knownMutex);
        _known.clear();
    }
    if (poll) pollOnPool(this, false);
    return true;
}

bool Qor_OrbNetBus::pEndEnumerationWait() {
    _enumerating = false;
    const bool deferred = _refreshDeferred;
    _refreshDeferred = false;
    return deferred;
}

bool Qor_OrbNetBus::pPopCheckReference(DeviceReference& reference) {
    Qor_MutexLocker locker(_checkMutex);
    if (_checkList.empty()) return false;
    reference = _checkList.back();
    _checkList.pop_back();
    return true;
}

Qor_OrbNetBus::CheckDeviceThread::CheckDeviceThread(Qor_OrbNetBus* bus, uint32_t runTimeMs)
    : Qor_Object("Qor_OrbNetBus::CheckDeviceThread"),
      Qor_Thread("OrbNetBus::CheckDeviceThread"),
      _bus(bus),
      _runTimeMs(runTimeMs) {}

void* Qor_OrbNetBus::CheckDeviceThread::run() {
    setName("CheckDeviceThread");
    const Qor_HighResolutionTimer timer;
    while (timer.getElapsedMilliSeconds() < _runTimeMs) {
        DeviceReference reference;
        const bool have = _bus->pPopCheckReference(reference);
        const uint64_t elapsed = timer.getElapsedMilliSeconds();
        if (have)
            _bus->addDevice(reference, elapsed < _runTimeMs ? _runTimeMs - elapsed : 0);
        else
            Qor_Thread::msleep(10);
    }
    return nullptr;
}

void Qor_OrbNetBus::addDevice(const DeviceReference& reference, uint64_t roomWaitMs) {
    if (getSupport(reference.type) != Qor_SupportState_Usable) return;
    if (checkKnowAndAddToKnowList(reference)) return;
    if (pMatchesListed(reference)) return;
    // Checked beside the others on the candidate workers: the enumeration goes on.
    pAddCandidate(reference, true, roomWaitMs);
}

void Qor_OrbNetBus::addDevice(Qor_OrbNetDevice* device) {
    if (!device) return;
    Qor_MutexLocker locker(_deviceListMutex);
    const uint32_t value = device->getLocalNetworkAddress().toIPv4Address();
    auto it = _devices.begin();
    while (it != _devices.end() && (*it)->getLocalNetworkAddress().toIPv4Address() < value) ++it;
    if (it != _devices.end() && (*it)->getLocalNetworkAddress().toIPv4Address() == value &&
        (*it)->getDirectConnectionPort() == device->getDirectConnectionPort())
        return;
    _devices.insert(it, device);
    recordDeviceUid(device);
    Qor_LibraryServices::get().recordDevicePathUid(device);
}

unsigned int Qor_OrbNetBus::getDeviceCount() {
    Qor_MutexLocker locker(_deviceListMutex);
    return static_cast<unsigned int>(_devices.size());
}

Qor_Device* Qor_OrbNetBus::getDevice(unsigned int index) {
    Qor_MutexLocker bus(this);
    Qor_MutexLocker locker(_deviceListMutex);
    return index < _devices.size() ? _devices[index] : nullptr;
}

Qor_OrbNetDevice* Qor_OrbNetBus::getDeviceWithIp(const Qor_HostAddress& address) {
    Qor_MutexLocker locker(_deviceListMutex);
    const uint32_t value = address.toIPv4Address();
    for (Qor_OrbNetDevice* device : _devices) {
        if (device->getLocalNetworkAddress().toIPv4Address() == value) return device;
    }
    return nullptr;
}

bool Qor_OrbNetBus::isValidDevice(const Qor_Device* device) const {
    Qor_MutexLocker locker(_deviceListMutex);
    for (const Qor_OrbNetDevice* listed : _devices) {
        if (static_cast<const Qor_Device*>(listed) == device) return true;
    }
    return false;
}

bool Qor_OrbNetBus::findDevice(uint32_t serial, uint64_t* replyTimeUs) {
    if (!lanAvailable()) return false;
    // As an enumeration: the bus mutex is not held through the wait for the reply.
    const Qor_EnumerationLocker enumeration(sharedEnumerationLock());
    if (!enumeration.isLocked()) return false;
    {
        Qor_MutexLocker bus(this);
        if (!getUdpSocket()) return false;
        _enumerating = true;
    }
    _collectForCheck = true;
    FindDeviceThread finder(this, serial);
    finder.start();
    sendBroadcastPool();
    finder.waitFor();
    _collectForCheck = false;
    bool poll = false;
    {
        Qor_MutexLocker bus(this);
        poll = pEndEnumerationWait();
    }
    {
        Qor_MutexLocker locker(_checkMutex);
        _checkList.clear();
    }
    if (poll) pollOnPool(this, false);
    if (finder.isFound()) {
        if (replyTimeUs) *replyTimeUs = finder.getReplyTime();
        return true;
    }
    QOR_SET_ERROR(finder.getError(), std::string());
    return false;
}

Qor_OrbNetBus::FindDeviceThread::FindDeviceThread(Qor_OrbNetBus* bus, uint32_t serial)
    : Qor_Object("Qor_OrbNetBus::FindDeviceThread"),
      Qor_Thread("Qor_OrbNetBus::FindDeviceThread"),
      _bus(bus),
      _serial(serial) {}

void* Qor_OrbNetBus::FindDeviceThread::run() {
    const Qor_HighResolutionTimer timer;
    while (!_found && timer.getElapsedMilliSeconds() < 4000) {
        DeviceReference reference;
        const bool have = _bus->pPopCheckReference(reference);
        if (!have) {
            Qor_Thread::msleep(10);
            continue;
        }
        if (reference.getSerial() == _serial) _found = true;
    }
    if (_found)
        _replyTimeUs = timer.getElapsedMicroSeconds();
    else
        _error = Qor_Error_Qor_TimeOut;
    return nullptr;
}

void Qor_OrbNetBus::removeClosedDevice() {
    Qor_MutexLocker bus(this);
    Qor_MutexLocker locker(_deviceListMutex);
    Qor_RWLLocker manual(&_manualLock);
    for (auto it = _devices.begin(); it != _devices.end();) {
        Qor_OrbNetDevice* device = *it;
        const bool locked = device->tryLock();
        const bool removable = locked && Qor_Device::isClosedState(device->getDeviceState()) &&
                               !device->isUserOwnerShip() && !pIsManualDevice(device);
        if (!removable) {
            if (locked) device->unlock();
            ++it;
            continue;
        }
        device->close(Qor_DeviceState_Closed, Qor_Error_NoError);
        it = _devices.erase(it);
        Qor_OrbNetDevice* forgotten = device;
        device->unlock();
        pRemoveDevice(forgotten, false, false);
    }
}

void Qor_OrbNetBus::pRemoveDevice(Qor_OrbNetDevice*& device, bool report, bool erase) {
    if (!device) return;
    if (erase) {
        Qor_MutexLocker locker(_deviceListMutex);
        auto it = std::find(_devices.begin(), _devices.end(), device);
        if (it == _devices.end()) return;
        _devices.erase(it);
    }
    removeDeviceUid(device);
    Qor_LibraryServices::get().removeDevicePathUid(device);
    removeKnowDeviceReference(device);
    if (!pIsManualDevice(device)) deleteDevice(device);
    if (report) emitOnDeviceListChanged();
}

void Qor_OrbNetBus::deviceDisconnected(Qor_OrbNetDevice*& device, bool report, bool* removed) {
    if (!device || device->isClosing()) return;
    device->close(Qor_DeviceState_ErrorDisconnected, Qor_Error_Qor_DeviceDisconnected);
    reportDisconnected(device, report, removed);
}

void Qor_OrbNetBus::reportDisconnected(Qor_OrbNetDevice*& device, bool report, bool* removed,
                                       const std::atomic<bool>* giveUp) {
    if (!device || isManualDevice(device)) return;
    const uint32_t type = static_cast<uint32_t>(device->getOrbNetDeviceType());
    const uint32_t serial = device->getSerialNumber();
    // A bus being torn down holds its own mutex (the library's lockAll, then the end of its
    // destructor), or cleans its list and frees the device: the caller (an alive job that
    // teardown or that device waits for) must not wait for it.
    while (!tryLock()) {
        if (isAboutToBeDestroyed() || (giveUp && giveUp->load())) return;
        Qor_Thread::msleep(5);
    }
    // Nor is a departure reported once the teardown began (its destructor lists the device).
    if (isAboutToBeDestroyed()) {
        unlock();
        return;
    }
    Qor_MutexLocker bus(this);
    unlock();
    if (emitOnDeviceLeft(device)) {
        const bool callerErases = removed && *removed;
        Qor_MutexLocker locker(_deviceListMutex);
        Qor_RWLLocker manual(&_manualLock);
        pRemoveDevice(device, report, !callerErases);
        if (removed) *removed = true;
        pSearchLostDevice(type, serial);
    } else if (removed) {
        *removed = false;
    }
}

bool Qor_OrbNetBus::refreshDeviceList(DeviceListChangeCause cause) {
    bool changed = false;
    bool poll = true;
    {
        Qor_MutexLocker bus(this);
        if (cause == DeviceListChangeCause_NetworksRefreshed) {
            Qor_MutexLocker locker(_deviceListMutex);
            Qor_NetworksManager* manager = networks();
            for (size_t index = 0; index < _devices.size();) {
                Qor_OrbNetDevice* device = _devices[index];
                if (isManualDevice(device) ||
                    (manager && manager->haveReachableNetworks(device->getLocalNetworkAddress()))) {
                    ++index;
                    continue;
                }
                changed = true;
                bool removed = true;
                Qor_OrbNetDevice* lost = device;
                // The bus mutex is held already, so the list may be walked here.
                deviceDisconnected(lost, false, &removed);
                if (removed)
                    _devices.erase(_devices.begin() + static_cast<long>(index));
                else
                    ++index;
            }
        }
        if (_enumerating.load()) {
            // An enumeration (or a search) waits for its replies: the replies it saw stay, and
            // its end polls for this refresh.
            _refreshDeferred = true;
            poll = false;
        } else {
            Qor_MutexLocker locker(_knownMutex);
            _known.clear();
        }
    }
    if (poll) pollOnPool(this);
    if (changed) emitOnDeviceListChanged();
    return true;
}

void Qor_OrbNetBus::closeAndCleanDeviceList() {
    Qor_MutexLocker bus(this);
    Qor_MutexLocker locker(_deviceListMutex);
    Qor_RWLLocker manual(&_manualLock);
    std::vector<Qor_OrbNetDevice*> devices;
    devices.swap(_devices);
    for (Qor_OrbNetDevice* device : devices) {
        if (pIsManualDevice(device)) {
            removeDeviceUid(device);
            Qor_LibraryServices::get().removeDevicePathUid(device);
            continue;
        }
        device->close(Qor_DeviceState_Closed, Qor_Error_NoError);
        pRemoveDevice(device, false, false);
    }
    purgeDevices();
}

Qor_OrbNetBus::OrbNetAlive::OrbNetAlive(Qor_OrbNetBus* bus)
    : Qor_Object("Qor_OrbNetBus::OrbNetAlive"), Qor_Thread("OrbNetBus Alive"), _bus(bus) {
    setName("OrbNetAlive");
}

void* Qor_OrbNetBus::OrbNetAlive::run() {
    setName("Qor_OrbNetBus");
    Qor_HighResolutionTimer timer;
    while (!isTerminating()) {
        interruptableSleep(_bus->pSearchingLost() ? LostSearchPollMs : 5000);
        if (isTerminating()) break;
        // A lost device is polled for every second, else every bus every 30 s.
        const bool searching = _bus->pSearchingLost();
        if ((!searching && timer.getElapsedSeconds() <= 30) || _bus->getCallBackHotPlugCount() == 0)
            continue;
        if (searching) _bus->pPrepareLostSearchPoll();
        timer.reset();
        Qor_Qorstack* library = Qor_Qorstack::pInstance();
        if (library && library->getCallBackHotPlugCount() > 0) _bus->sendBroadcastPool();
    }
    return nullptr;
}

void Qor_OrbNetBus::pAboutToBeDestroyed() {
    // The library calls this with the bus and every listed device locked (lockAll): nothing
    // here takes the list's locks or waits for a thread. The destructor lets the check workers
    // and the devices go, in the bus's lock order, before the base locks the deferred devices.
    {
        // Marked under the bus mutex: a thread that takes it next sees the mark.
        Qor_MutexLocker bus(this);
        pMarkAboutToBeDestroyed();
    }
    // No check starts now, and the connections being made are cut: exit waits for none.
    if (_candidateChecks) _candidateChecks->refuseMore();
    pCancelConnects();
    terminate();
    interrupSleep();
    {
        // Wakes the receive thread; the descriptor is closed once that thread has stopped,
        // never under a receive still using it.
        Qor_MutexLocker locker(_udpMutex);
        if (_udpSocket) _udpSocket->shutdown(true, true);
    }
    if (_aliveThread) {
        _aliveThread->terminate();
        _aliveThread->interrupSleep();
    }
    // Asked to end before its select is woken: woken first, it could look, go on and select
    // again with no wake left, until the destructor's limit cancels it.
    _packetWaiters.terminate();
    _packetWaiters.interruptSelect();
    _packetWaiters.wakeUp();
    _packetWaiters.interrupSleep();
}

void Qor_OrbNetBus::pDevicesAboutToBeDestroyed() {
    {
        Qor_MutexLocker locker(_deviceListMutex);
        for (Qor_OrbNetDevice* device : _devices) {
            Qor_MutexLocker deviceLock(device);
            if (!device->isAboutToBeDestroyed()) device->pAboutToBeDestroyed();
        }
    }
    Qor_RWLLocker manual(&_manualLock);
    for (Qor_OrbNetDevice* device : _manualDevices) {
        Qor_MutexLocker deviceLock(device);
        if (!device->isAboutToBeDestroyed()) device->pAboutToBeDestroyed();
    }
}

Qor_OrbNetBus::~Qor_OrbNetBus() {
    if (!isAboutToBeDestroyed()) pAboutToBeDestroyed();
    // The check workers stop first, with no bus or device lock held: their checks open devices.
    // Their connections were cut, so the checks still running end at once.
    if (_candidateChecks) _candidateChecks->stop();
    {
        // The devices' connections and alive jobs end before the threads are waited for; a
        // departure waits meanwhile (the bus mutex).
        Qor_MutexLocker bus(this);
        pDevicesAboutToBeDestroyed();
    }
    // The receive thread queues datagram jobs: it stops before the jobs are withdrawn.
    terminateWaitThenCancel(kThreadStopMs);
    // Through the services: the library being torn down is no longer published.
    Qor_LibraryServices::get().withdrawJobsUsing(this);
    SafeDeleteAndNull(_candidateChecks);
    if (_aliveThread) _aliveThread->terminateWaitThenCancel(kThreadStopMs);
    _packetWaiters.terminateWaitThenCancel(kThreadStopMs);
    closeAndCleanDeviceList();
    cleanManualsDevicesList();
    SafeDeleteAndNull(_udpSocket);
    SafeDeleteAndNull(_tcpServer);
    for (auto& parked : _parkedConnections) delete parked.second;
    _parkedConnections.clear();
    SafeDeleteAndNull(_aliveThread);
    // The base's part last, once no other lock is taken and no thread is waited for: the bus
    // mutex and the devices left for the purge stay locked until they are deleted.
    Qor_Bus::pAboutToBeDestroyed();
    Qor_OrbNetBus* self = this;
    _instance.compare_exchange_strong(self, nullptr);
}
