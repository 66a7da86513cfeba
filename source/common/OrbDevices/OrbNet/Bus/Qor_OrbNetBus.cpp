/*
 * Finds devices on the network and keeps the list of them. Polls go out by broadcast, and a
 * reference built from an answer is filtered against the known, listed and refused entries before
 * it becomes a candidate. A candidate is built by its model's creator, checked without a bus lock
 * held, and then listed in address order. Later answers refresh the record of a listed device or
 * move it to a new address. The known, refused, device and connecting lists each have their own
 * mutex, and list changes are announced after the device list's mutex is released.
 */
#include "OrbDevices/OrbNet/Bus/Qor_OrbNetBus.h"

#include <algorithm>
#include <cstring>
#include <new>

#include "Network/Qor_Network.h"
#include "Network/Qor_NetworksManager.h"
#include "Network/Qor_TcpSocket.h"
#include "Network/Qor_UdpSocket.h"
#include "ObjectModel/Qor_BusCreatorRegistry.h"
#include "ObjectModel/Qor_Qorstack.h"
#include "OrbDevices/OrbNet/Bus/Qor_OrbNetBusAlive.h"
#include "OrbDevices/OrbNet/Device/Qor_OrbNetDevice.h"
#include "OrbDevices/OrbNet/Discovery/Qor_OrbNetCandidateChecks.h"
#include "Runtime/Qor_Debug.h"
#include "Runtime/Qor_HighResolutionTimer.h"
#include "Runtime/Qor_MutexLocker.h"
#include "Runtime/Qor_RandomGenerator.h"
#include "Runtime/Qor_System.h"

std::atomic<Qor_OrbNetBus*> Qor_OrbNetBus::_instance{nullptr};

// Read at the type minus one: type 5 gives DRUNE5A, and types 9 to 11 give an empty string.
const char* const Qor_OrbNetBus::NetDeviceTypeNames[12] = {
    "EK1",   "DRUNE1",   "DRUNE3", "PARVO7B", "DRUNE5A", "PARVO10A",
    "VARN1", "PARVO11A", "",       "",        "",        ""};

namespace {

// A local static is built on first use, so the mutex is ready even for a caller that runs during
// static initialization.
Qor_Mutex& instanceMutex() {
    static Qor_Mutex mutex(Qor_Mutex::Recursive);
    return mutex;
}

struct ModelEntry {
    Qor_OrbNetBus::DiscoveredModelCreator discovered = nullptr;
    Qor_OrbNetBus::ManualModelCreator manual = nullptr;
};

// Does not check the type and takes no lock: the callers check the range first and hold modelMutex
// while they use the entry.
ModelEntry& modelEntry(int type) {
    static ModelEntry entries[Qor_OrbNetConstant::NetDeviceTypeCount];
    return entries[type];
}

Qor_Mutex& modelMutex() {
    static Qor_Mutex mutex(Qor_Mutex::Recursive);
    return mutex;
}

Qor_Bus* createOrbNetBus() { return Qor_OrbNetBus::getInstance(); }

// The registration is a side effect of initializing this constant. It only stores the creator
// function; the bus itself is built when getInstance is first called.
const bool kRegistered = [] {
    Qor_BusCreatorRegistry::registerCreator(Qor_BusType_OrbNet, &createOrbNetBus);
    return true;
}();

// Null while no library instance exists, so each caller has to cope without a manager.
Qor_NetworksManager* networks() {
    Qor_Qorstack* library = Qor_Qorstack::pInstance();
    return library ? library->getNetworksManager() : nullptr;
}

// A device at this address with no matching network is passed over without the misconfiguration
// notice.
const Qor_HostAddress kAccessPointAddress(192, 168, 4, 1);

}  // namespace

// A second registration for the same type replaces both creators. Types outside 0 to
// NetDeviceTypeCount - 1 are ignored, which keeps the table index in bounds.
void Qor_OrbNetBus::registerModel(NetDeviceType type, DiscoveredModelCreator discovered,
                                  ManualModelCreator manual) {
    if (type < 0 || type >= NetDeviceTypeCount) return;
    Qor_MutexLocker locker(modelMutex());
    ModelEntry& entry = modelEntry(type);
    entry.discovered = discovered;
    entry.manual = manual;
}

Qor_OrbNetBus::DiscoveredModelCreator Qor_OrbNetBus::discoveredCreator(NetDeviceType type) {
    if (type < 0 || type >= NetDeviceTypeCount) return nullptr;
    Qor_MutexLocker locker(modelMutex());
    return modelEntry(type).discovered;
}

Qor_OrbNetBus::ManualModelCreator Qor_OrbNetBus::manualCreator(NetDeviceType type) {
    if (type < 0 || type >= NetDeviceTypeCount) return nullptr;
    Qor_MutexLocker locker(modelMutex());
    return modelEntry(type).manual;
}

Qor_OrbNetBus::Qor_OrbNetBus() : Qor_Object("Qor_OrbNetBus"), Qor_Thread("Qor_OrbNetBus") {
    (void)kRegistered;
    pUseOwnEnumerationLock();
    // Both helpers may be null when memory runs out, and the bus still works: candidates are then
    // checked in the caller's thread. The thread starts last, once the members set here are in
    // place.
    _candidateChecks = new (std::nothrow) Qor_OrbNetCandidateChecks(this);
    _aliveThread = new (std::nothrow) OrbNetAlive(this);
    if (_aliveThread) _aliveThread->start();
}

// The test and the creation share one lock, so two first callers cannot build two buses. Returns
// null, with the error set, when memory runs out.
Qor_OrbNetBus* Qor_OrbNetBus::getInstance() {
    Qor_MutexLocker locker(instanceMutex());
    if (!_instance.load()) _instance = new (std::nothrow) Qor_OrbNetBus();
    if (!_instance.load()) QOR_SET_ERROR(Qor_Error_System_OutOfMemory, std::string());
    return _instance.load();
}

void Qor_OrbNetBus::destroyInstance() {
    // A bus the library holds leaves through the library, which locks it and forgets it
    // first; deleting it here would leave the library with a freed bus.
    if (Qor_Qorstack* library = Qor_Qorstack::pInstance()) {
        Qor_OrbNetBus* bus = _instance.load();
        if (bus && library->pDisableBusObject(bus)) return;
    }
    Qor_MutexLocker locker(instanceMutex());
    // Read again under the lock, because another thread may have destroyed the bus since the first
    // look.
    Qor_OrbNetBus* bus = _instance.load();
    if (!bus) return;
    // An enumeration or a search under way ends first: it takes the bus mutex again at its
    // end. The lock outlives the bus and is given back once the bus is gone: a thread waiting
    // for it then finds it retired and leaves the bus alone.
    const std::shared_ptr<Qor_EnumerationLock> enumeration = bus->sharedEnumerationLock();
    enumeration->lock();
    if (!bus->isAboutToBeDestroyed()) bus->pAboutToBeDestroyed();
    delete bus;
    _instance = nullptr;
    enumeration->unlock();
}

// Gives strictly rising stamps even when the clock stands still or steps back. Three calls at
// millisecond 500 give 500, 501 and 502, and a fourth at 501 gives 503. The all-ones start value
// marks that no stamp was given yet, so the first call takes the clock as it is.
uint64_t Qor_OrbNetBus::getStamp() {
    static Qor_Mutex mutex(Qor_Mutex::Recursive);
    static uint64_t last = ~uint64_t(0);
    Qor_MutexLocker locker(mutex);
    uint64_t now = Qor_System::getElapsedMilliSeconds();
    if (now == last || (last != ~uint64_t(0) && now < last)) now = last + 1;
    last = now;
    return now;
}

// An EK1 gets an offset, so its serial 5 becomes 0x370005 and does not meet a serial 5 of another
// type.
uint32_t Qor_OrbNetBus::computeSerial(const DeviceReference& reference) {
    return reference.getSerial() + (reference.type == NetDevice_Ek1 ? 0x370000u : 0u);
}

Qor_SupportState Qor_OrbNetBus::getSupport(uint32_t type) {
    return (type >= 1 && type <= 11) ? Qor_SupportState_Usable : Qor_SupportState(6);
}

// Sends the five polls in three passes, so that one lost datagram does not hide a device. The
// result is that of the last send: a failure that later sends got over does not count.
bool Qor_OrbNetBus::sendBroadcastPool() {
    Qor_UdpSocket* socket = getUdpSocket();
    if (!socket) return false;
    Qor_NetworksManager* manager = networks();
    const Qor_NetworksManager::NetworkList used =
        manager ? manager->getUsedNetworks() : Qor_NetworksManager::NetworkList();
    bool result = false;
    bool stop = false;
    for (int pass = 0; pass < 3 && !stop; ++pass) {
        for (size_t index = 0; index < 5 && !stop; ++index) {
            const auto& poll = OrbPoolBuffer[index];
            result = socket->sendBroadcast(poll.data(), static_cast<unsigned>(poll.size()), BusPort,
                                           used, index == 1 ? this : nullptr);
            if (result) continue;
            switch (Qor_Object::getLastError()) {
                case Qor_Error_System_BrokenPipe:
                    // The renewed socket serves from the next poll on; the poll that failed is not
                    // repeated before the next pass. An unreachable network only costs the current
                    // poll, while other errors end the sending.
                    socket = renewUdpSocket();
                    if (!socket) stop = true;
                    break;
                case Qor_Error_System_Network_is_unreachable:
                    break;
                default:
                    stop = true;
                    break;
            }
        }
        // The pause is 20 to 43 ms, drawn anew after each pass, so polls are not sent at a fixed
        // rhythm.
        Qor_Thread::msleep(20 + Qor_RandomGenerator::rand<uint32_t>() % 24);
    }
    return result;
}

// Waits until the echo counter passes the value seen at the end of the previous call, or for about
// 100 ms. With 7 remembered, a counter of 8 ends the wait at the next 10 ms look, or at once if it
// is there already.
void Qor_OrbNetBus::delay() {
    const Qor_HighResolutionTimer timer;
    while (timer.getElapsedMilliSeconds() < 100 && _echoCounter.load() <= _lastEcho)
        Qor_Thread::msleep(10);
    _lastEcho = _echoCounter.load();
}

// Only queues the reference; nothing is checked or created in the caller's thread.
void Qor_OrbNetBus::addDeviceToCheck(uint32_t type, const Qor_HostAddress& address,
                                     const DeviceInfo4& record, const Qor_HostAddress& sender) {
    DeviceReference reference;
    reference.type = type;
    reference.record = record;
    reference.address = address;
    reference.sender = sender;
    // A missing sender counts as the device speaking for itself. Otherwise the address in the
    // record must equal the one the datagram came from, or pCheckCandidate asks that address
    // directly.
    reference.fromSender = !sender.isValid() || sender.toIPv4Address() == address.toIPv4Address();
    Qor_MutexLocker locker(_checkMutex);
    _checkList.push_back(reference);
}

// Search and insertion happen under one lock, so of two answers from the same address only one
// gets false and goes on. The address alone counts here, whatever type or serial the record gives.
bool Qor_OrbNetBus::checkKnowAndAddToKnowList(const DeviceReference& reference) {
    Qor_MutexLocker locker(_knownMutex);
    for (const DeviceReference& known : _known) {
        if (known.address.toIPv4Address() == reference.address.toIPv4Address()) return true;
    }
    // The list is bounded: when it is full the oldest entry goes, and an answer from that address
    // is then treated as new.
    if (_known.size() >= MaxKnownReferences) _known.erase(_known.begin());
    _known.push_back(reference);
    return false;
}

// Undoes the entry made by checkKnowAndAddToKnowList. One removal is enough, since that method
// does not add an address twice.
void Qor_OrbNetBus::pForgetKnown(const Qor_HostAddress& address) {
    Qor_MutexLocker locker(_knownMutex);
    const uint32_t value = address.toIPv4Address();
    for (auto it = _known.begin(); it != _known.end(); ++it) {
        if (it->address.toIPv4Address() != value) continue;
        _known.erase(it);
        return;
    }
}

// Keeps the newest refusals only. A device whose entry was pushed out can become a candidate
// again.
void Qor_OrbNetBus::pRefuse(const DeviceReference& reference) {
    Qor_MutexLocker locker(_refusedMutex);
    if (_refused.size() >= MaxRefusedReferences) _refused.erase(_refused.begin());
    _refused.push_back(reference);
}

// Matches by device and not by address, so entries the device left under earlier addresses go as
// well.
void Qor_OrbNetBus::removeKnowDeviceReference(const Qor_OrbNetDevice* device) {
    Qor_MutexLocker locker(_knownMutex);
    for (auto it = _known.begin(); it != _known.end();) {
        if (device->isSameDeviceAdapter(static_cast<NetDeviceType>(it->type), it->record))
            it = _known.erase(it);
        else
            ++it;
    }
}

size_t Qor_OrbNetBus::getRefusedCount() {
    Qor_MutexLocker locker(_refusedMutex);
    return _refused.size();
}

bool Qor_OrbNetBus::pMatchesListed(const DeviceReference& reference) {
    Qor_MutexLocker locker(_deviceListMutex);
    for (Qor_OrbNetDevice* device : _devices) {
        if (device->isSameDeviceAdapter(static_cast<NetDeviceType>(reference.type),
                                        reference.record))
            return true;
    }
    return false;
}

// The caller holds the list mutex. The walk stops at the first address that is not lower, so a new
// device goes before one with the same address: in 10, 20, 30 a new 20 lands ahead of the old 20.
void Qor_OrbNetBus::pListInAddressOrder(Qor_OrbNetDevice* device, uint32_t address) {
    auto it = _devices.begin();
    while (it != _devices.end() && (*it)->getLocalNetworkAddress().toIPv4Address() < address) ++it;
    _devices.insert(it, device);
}

void Qor_OrbNetBus::pInsertDevice(Qor_OrbNetDevice* device, const Qor_HostAddress& address) {
    pListInAddressOrder(device, address.toIPv4Address());
    recordDeviceUid(device);
    Qor_LibraryServices::get().recordDevicePathUid(device);
}

// Called with the list mutex held and with the new address already set in the device. The list may
// be out of order at that moment, so the device is searched by pointer.
void Qor_OrbNetBus::pPlaceMovedDevice(Qor_OrbNetDevice* device) {
    auto it = std::find(_devices.begin(), _devices.end(), device);
    if (it == _devices.end()) return;
    _devices.erase(it);
    // Found by pointer whatever its old path; its uid (family and serial) has not changed.
    Qor_LibraryServices::get().removeDevicePathUid(device);
    // Before a device still listed at that address: the one that answers there now is the one
    // the address's datagrams go to.
    pListInAddressOrder(device, device->getLocalNetworkAddress().toIPv4Address());
    Qor_LibraryServices::get().recordDevicePathUid(device);
}

// The first test also records the address, so an answer stopped by a later filter is stopped by
// the first one next time. Refusals are compared by type and serial, so a refused device stays
// refused under a new address.
void Qor_OrbNetBus::checkNewDeviceReference(const DeviceReference& reference) {
    if (checkKnowAndAddToKnowList(reference)) return;
    if (pMatchesListed(reference)) return;
    {
        Qor_MutexLocker locker(_refusedMutex);
        for (const DeviceReference& refused : _refused) {
            if (refused.type == reference.type && refused.getSerial() == reference.getSerial())
                return;
        }
    }
    pAddCandidate(reference, false);
}

// When the queue does not take the candidate, its address is forgotten again; otherwise later
// answers from it would be dropped as known and the device would not get another try.
void Qor_OrbNetBus::pAddCandidate(const DeviceReference& reference, bool enumeration,
                                  uint64_t roomWaitMs) {
    if (!_candidateChecks) {
        pCheckCandidate(reference, enumeration);
        return;
    }
    if (!_candidateChecks->add(reference, enumeration, roomWaitMs)) pForgetKnown(reference.address);
}

uint64_t Qor_OrbNetBus::getDroppedCandidateCount() const {
    return _candidateChecks ? _candidateChecks->getDroppedCount() : 0;
}

// Turns the check into a yes or no and a state to report. The value -1 shows whether the check set
// a state at all: a failure without one leaves the caller's state alone, and a success without one
// is decided by the last error.
bool Qor_OrbNetBus::pCheckCandidateDevice(Qor_OrbNetDevice* device, Qor_SupportState& state) {
    // The Orb check leaves the state as it was for the errors it accepts without a verdict.
    const Qor_SupportState unset = Qor_SupportState(-1);
    Qor_SupportState found = unset;
    if (!checkNetDevice(device, found)) {
        state = found == unset ? state : found;
        return false;
    }
    if (found != unset) {
        state = found;
        return true;
    }
    // No host took the address: nothing ever answered there.
    if (Qor_Object::getLastError() != Qor_Error_System_Network_NoRouteToHost) return true;
    state = Qor_SupportState_NotSupported;
    return false;
}

// Looks through the list again, because the device may have been listed while the check ran
// without the mutex. On false the device is deleted and the caller's pointer is null; on true the
// list holds it.
bool Qor_OrbNetBus::pInsertIfNew(Qor_OrbNetDevice*& device, const DeviceReference& reference) {
    Qor_MutexLocker locker(_deviceListMutex);
    for (Qor_OrbNetDevice* listed : _devices) {
        if (listed->isSameDeviceAdapter(static_cast<NetDeviceType>(reference.type),
                                        reference.record)) {
            Qor_Device::DeleteDeviceAndNull(device);
            return false;
        }
    }
    pInsertDevice(device, reference.address);
    return true;
}

bool Qor_OrbNetBus::pAskCandidate(const DeviceReference& reference, DeviceReference& answer) {
    Qor_UdpSocket* socket = getUdpSocket();
    if (!socket || !_candidateChecks) return false;
    const uint32_t address = reference.address.toIPv4Address();
    // The expected address is announced before the first send, so an answer that arrives at once
    // is not missed.
    _candidateChecks->expectAnswer(address);
    const auto& poll = OrbPoolBuffer[0];
    // Each attempt sends the poll again, which covers a lost datagram. The last argument of the
    // wait marks the final attempt, and a checker that is refusing work ends the loop early.
    for (int attempt = 1; attempt <= AskAttempts; ++attempt) {
        socket->sendTo(poll.data(), static_cast<unsigned>(poll.size()), reference.address, BusPort);
        if (_candidateChecks->waitForAnswer(address, AskWaitMs, answer, attempt == AskAttempts))
            return true;
        if (_candidateChecks->isRefusing()) break;
    }
    return false;
}

// Takes a candidate from a bare reference to a listed device, or drops it. During an enumeration
// the result is reported as found and a failure is just deleted; outside one the arrival is
// offered first, and a failure or a no is remembered as a refusal.
void Qor_OrbNetBus::pCheckCandidate(const DeviceReference& named, bool enumeration) {
    // The checks' own flag: the bus's is set by the teardown without a lock.
    if ((_candidateChecks && _candidateChecks->isRefusing()) || pMatchesListed(named)) return;
    DeviceReference reference = named;
    // Another sender's word is not enough: the address answers for itself, with its own
    // record, or it is no device.
    if (!named.fromSender) {
        Qor_NetworksManager* manager = networks();
        const Qor_HostAddress mask =
            manager ? manager->getNetworkMaskForAddress(named.address) : Qor_HostAddress();
        if (!mask.isValid() || isSubnetEdgeAddress(named.address, mask)) {
            // Nothing to ask there: the factory gives its notice and no device.
            Qor_OrbNetDevice* none = factoryNetDevice(named);
            Qor_Device::DeleteDeviceAndNull(none);
            return;
        }
        // The answer replaces the named record, so the list is searched once more: the address may
        // belong to a listed device that the first record did not describe.
        if (!pAskCandidate(named, reference) || pMatchesListed(reference)) return;
    }
    Qor_OrbNetDevice* device = factoryNetDevice(reference);
    if (!device) return;
    Qor_SupportState state = Qor_SupportState_Usable;
    // The check may wait for a connection: no bus lock is held here.
    const bool accepted = pCheckCandidateDevice(device, state);
    if (enumeration) {
        // Read once, so that the two uses agree even if the enumeration ends in between: a newly
        // listed device is either reported as found or announced as a list change, not both.
        const bool enumerating = _enumerating.load();
        if (enumerating)
            emitOnBusDeviceFound(state, device->getDeviceTypeName(),
                                 "IP: " + reference.address.toString());
        if (!accepted) {
            Qor_Device::DeleteDeviceAndNull(device);
            return;
        }
        // A check that outlasted its enumeration still lists the device, as a change.
        if (pInsertIfNew(device, reference) && !enumerating) emitOnDeviceListChanged();
        return;
    }
    // Deletes the device and remembers the reference, so checkNewDeviceReference stops the same
    // type and serial from then on.
    auto refuse = [&]() {
        Qor_Device::DeleteDeviceAndNull(device);
        pRefuse(reference);
    };
    if (!accepted) return refuse();
    const std::string description =
        "Name: " + device->getName() + "\nIP: " + reference.address.toString();
    // Asked before the device is listed, so a device that is turned down does not appear in the
    // list.
    if (!emitOnDeviceArrival(device, state, device->getDeviceTypeName(), description))
        return refuse();
    if (pInsertIfNew(device, reference)) emitOnDeviceListChanged();
}

// The flag and the list share one mutex, so a socket is either turned away here or already listed
// when pCancelConnects walks the list. After true, the caller must call pEndConnect before it
// deletes the socket.
bool Qor_OrbNetBus::pBeginConnect(Qor_TcpSocket* socket) {
    Qor_MutexLocker locker(_connectingMutex);
    if (_connectsCancelled) {
        QOR_SET_ERROR(Qor_Error_Qor_DeviceDisconnected, "the bus is closing");
        return false;
    }
    _connecting.push_back(socket);
    return true;
}

void Qor_OrbNetBus::pEndConnect(Qor_TcpSocket* socket) {
    Qor_MutexLocker locker(_connectingMutex);
    for (auto it = _connecting.begin(); it != _connecting.end(); ++it) {
        if (*it != socket) continue;
        _connecting.erase(it);
        return;
    }
}

// Nothing here clears the flag again, so each later pBeginConnect fails with the disconnected
// error.
void Qor_OrbNetBus::pCancelConnects() {
    Qor_MutexLocker locker(_connectingMutex);
    _connectsCancelled = true;
    // Held until the sockets are shut down: none is deleted meanwhile (pEndConnect waits).
    for (Qor_TcpSocket* socket : _connecting) socket->shutdown(true, true);
}

// Applies an answer to the listed device it describes: refreshes its record, moves it to a new
// address, or drops it when no used network reaches that address. Devices to drop or to move are
// collected first, since changing the list during the walk would break the iteration.
void Qor_OrbNetBus::updateDeviceInfo(const DeviceReference& reference) {
    const uint32_t sender = reference.sender.toIPv4Address();
    for (int walk = 0;; ++walk) {
        bool retry = false;
        std::vector<Qor_OrbNetDevice*> lost, moved;
        {
            Qor_MutexLocker locker(_deviceListMutex);
            for (Qor_OrbNetDevice* device : _devices) {
                if (!device->isSameDeviceAdapter(static_cast<NetDeviceType>(reference.type),
                                                 reference.record))
                    continue;
                // Only the device itself may change its record (a forged busy flag would
                // lock it out) or announce that it moved.
                if (!reference.sender.isValid()) continue;
                if (device->getLocalNetworkAddress().toIPv4Address() != sender) {
                    // A move needs the device's own word and no open connection. Otherwise both
                    // the address and the record stay as they are.
                    if (!reference.fromSender || pIsInUse(device)) continue;
                    Qor_NetworksManager* manager = networks();
                    const Qor_HostAddress mask =
                        manager ? manager->getNetworkMaskForAddress(reference.address)
                                : Qor_HostAddress();
                    // Never onto the subnet's network or broadcast address.
                    if (isSubnetEdgeAddress(reference.address, mask)) continue;
                    // Without a mask no used network holds the new address, so the device cannot
                    // be reached there and is dropped after the walk.
                    if (!mask.isValid()) {
                        lost.push_back(device);
                        if (reference.address != kAccessPointAddress)
                            emitMissConfiguredNetworkDevice(reference);
                        continue;
                    }
                    // Not waited for under the list's mutex: a device held (an open that
                    // connects) moves on a later reply.
                    if (!device->tryLock()) {
                        retry = true;
                        continue;
                    }
                    device->updateNetworkAddress(reference.address, mask);
                    device->unlock();
                    // The address is read back, so only a device that really took the new one is
                    // placed again.
                    if (device->getLocalNetworkAddress().toIPv4Address() ==
                        reference.address.toIPv4Address())
                        moved.push_back(device);
                }
                // Only TryAgain asks for another walk; other failures leave the device with the
                // record it has.
                if (!device->updateDeviceInfo(reference.record) &&
                    Qor_Object::getLastError() == Qor_Error_TryAgain)
                    retry = true;
            }
            // Not while the list is walked.
            for (Qor_OrbNetDevice* device : moved) pPlaceMovedDevice(device);
            // Another device still listed where this one now answers is no longer there:
            // opened, it would reach this one. One in use shows where it is, and is kept.
            if (!moved.empty()) {
                const uint32_t now = reference.address.toIPv4Address();
                // Manually added devices are kept here too, even when another device now answers
                // at their address.
                for (Qor_OrbNetDevice* other : _devices) {
                    if (other->getLocalNetworkAddress().toIPv4Address() != now ||
                        other->isSameDeviceAdapter(static_cast<NetDeviceType>(reference.type),
                                                   reference.record) ||
                        pIsInUse(other) || isManualDevice(other))
                        continue;
                    lost.push_back(other);
                }
            }
        }
        // Done after the list mutex is released, with the pointers collected under it.
        for (Qor_OrbNetDevice* device : lost) deviceDisconnected(device, true);
        // A device busy for long (a show erase holds it for minutes) keeps the record
        // it had: the next discovery reply brings a fresh one. A few short retries only.
        if (!retry || walk >= 4 || isAboutToBeDestroyed()) return;
        // With walk counted from 0 and the limit at 4, there are at most five walks and four
        // pauses of 10 ms.
        Qor_Thread::msleep(10);
    }
}

bool Qor_OrbNetBus::pIsInUse(const Qor_OrbNetDevice* device) {
    // An open connection shows where the device is: a claim that it moved is not its own.
    switch (device->getDeviceState()) {
        case Qor_DeviceState_Open:
        case Qor_DeviceState_OpenPartial:
        case Qor_DeviceState_OpenNotInitialized:
            return true;
        default:
            return false;
    }
}

// Mask 0xFFFFFF00 leaves eight host bits: host part 0 is the network address, 255 the broadcast
// address, and 5 is neither. Without a valid mask only the all-zero and all-one addresses are
// caught.
bool Qor_OrbNetBus::isSubnetEdgeAddress(const Qor_HostAddress& address,
                                        const Qor_HostAddress& mask) {
    const uint32_t value = address.toIPv4Address();
    if (value == 0 || value == 0xFFFFFFFFu) return true;
    if (!mask.isValid()) return false;
    const uint32_t bits = mask.toIPv4Address();
    // A /31 or /32 subnet has neither address.
    if (bits >= 0xFFFFFFFEu) return false;
    return (value & ~bits) == 0 || (value | bits) == 0xFFFFFFFFu;
}

// Returns a new device that the caller has to list or delete, or null. The mask is tested first,
// so an unreachable device gets its notice even when its type is unknown.
Qor_OrbNetDevice* Qor_OrbNetBus::factoryNetDevice(const DeviceReference& reference) {
    Qor_NetworksManager* manager = networks();
    const Qor_HostAddress mask =
        manager ? manager->getNetworkMaskForAddress(reference.address) : Qor_HostAddress();
    if (!mask.isValid()) {
        if (reference.address != kAccessPointAddress) emitMissConfiguredNetworkDevice(reference);
        QOR_SET_ERROR(Qor_Error_Qor_DeviceDisconnected, std::string());
        return nullptr;
    }
    if (isSubnetEdgeAddress(reference.address, mask)) {
        // Opening it would broadcast every request meant for the device.
        QOR_SET_ERROR(Qor_Error_InvalidArgument, "network or broadcast address");
        return nullptr;
    }
    const int type = static_cast<int>(reference.type);
    if (type < 1 || type > 11) {
        QOR_ERROR_LINE(this, " Unknown type:" << type);
        return nullptr;
    }
    // Serial 1000 is still turned away without a message; 1001 goes on to the creator.
    if (type == NetDevice_Drune1 && reference.getSerial() <= 1000) return nullptr;
    const DiscoveredModelCreator creator = discoveredCreator(static_cast<NetDeviceType>(type));
    Qor_OrbNetDevice* device = creator ? creator(static_cast<NetDeviceType>(type),
                                                 reference.address, mask, this, reference.record)
                                       : nullptr;
    if (!device) {
        // Logged only when no creator is registered; a creator that returns null ends here without
        // a line.
        if (!creator) QOR_ERROR_LINE(this, " Unknown type:" << type);
        return nullptr;
    }
    // The device gets a pointer to a member of the bus, so it must not use its waiters once the
    // bus is gone.
    device->setPacketWaiters(&_packetWaiters);
    return device;
}

void Qor_OrbNetBus::emitMissConfiguredNetworkDevice(const DeviceReference& reference) {
    // The notice belongs to an enumeration's report; outside one this does nothing.
    if (!_enumerating.load()) return;
    std::string text;
    if (reference.type < 1 || reference.type > 11) {
        text = "Unknown Device";
    } else {
        // The name may fill its whole field without a closing zero, so the scan is bounded by the
        // field size.
        size_t length = 0;
        while (length < sizeof(reference.record.name) && reference.record.name[length]) ++length;
        text = std::string(NetDeviceTypeNames[reference.type - 1]) + " (" +
               std::string(reference.record.name, length) + ")";
    }
    std::string message = "a " + text + " with IP:" + reference.address.toString() + "\n" +
                          "is not reacheable, because this device is not properly configured to "
                          "be reached by one of the following network adapter(s):\n";
    Qor_NetworksManager* manager = networks();
    if (manager) {
        for (const Qor_Network* network : manager->getUsedNetworks())
            message += network->getName() + " " + network->getAddress().toString() + "/" +
                       network->getNetworkMask().toString() + "\n";
    }
    emitOnBusDeviceFound(Qor_SupportState(10), text, message);
}

bool Qor_OrbNetBus::checkNetDevice(Qor_OrbNetDevice* device, Qor_SupportState& state) {
    // The flags go in reverse order: the first keeps too-old firmware, the second too-recent.
    // A device that refuses the login is listed as usable: the user gives its password at open.
    return checkDevice(device, state, _flags[2], _flags[1], _flags[0]);
}

bool Qor_OrbNetBus::hasPacketWaiter(Qor_OrbNetAbstractPacketWaiter* waiter) const {
    return _packetWaiters.hasPacketWaiter(waiter);
}

// Works on the same registry that factoryNetDevice hands to each device it creates.
bool Qor_OrbNetBus::removePacketWaiter(Qor_OrbNetAbstractPacketWaiter* waiter) {
    return _packetWaiters.removePacketWaiter(waiter);
}
