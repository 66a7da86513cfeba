/*
 * Runs the library's single object, which is created on first request, owns the buses, job pool,
 * networks manager and announcer, and spreads device calls over the enabled buses. One creation
 * lock serialises creation and destruction, while the published pointer is atomic, so getInstance
 * takes no lock once the object exists. Buses are enabled and disabled under the object's own
 * mutex. Optional services come in through hooks that are tested for null before use. Destruction
 * first brings the object to rest and takes its locks, then deletes it; an object still held by
 * another thread waits in a list for the next attempt.
 */
#include "ObjectModel/Qor_Qorstack.h"

#include <algorithm>
#include <cstdlib>
#include <iostream>
#include <new>

#include "Network/Qor_NetworksManager.h"
#include "ObjectModel/Qor_BusCreatorRegistry.h"
#include "ObjectModel/Qor_Device.h"
#include "ObjectModel/Qor_InstanceAnnouncer.h"
#include "ObjectModel/Qor_QorstackSession.h"
#include "ObjectModel/Qor_StandardSoftwareProfile.h"
#include "Ressources/Qor_AssetFile.h"
#include "Ressources/Qor_Ressources.h"
#include "Runtime/Qor_CallerInside.h"
#include "Runtime/Qor_Debug.h"
#include "Runtime/Qor_HighResolutionTimer.h"
#include "Runtime/Qor_MutexLocker.h"
#include "Runtime/Qor_RWLLocker.h"
#include "Runtime/Qor_ThreadPool.h"
#include "Runtime/Qor_WString.h"

namespace {

// Guards creation and destruction of the library object. Made before the first
// object, so it outlives the exit-time session that destroys it.
Qor_ReadWriteLock& QorCreateRWL() {
    static Qor_ReadWriteLock lock;
    return lock;
}

// Hooks may be set from any thread. Each user loads its hook once into a local and tests that
// copy, so a concurrent change to null cannot fall between the test and the call.
std::atomic<Qor_Qorstack::ReachabilityCheck> reachabilityCheck{nullptr};
std::atomic<Qor_Qorstack::FirmwareVersionReader> firmwareVersionReader{nullptr};
std::atomic<Qor_Qorstack::DmxSyncSender> dmxSyncSender{nullptr};
std::atomic<Qor_Qorstack::InstanceAnnouncerFactory> announcerFactory{nullptr};
std::atomic<Qor_Qorstack::SoftwareNameHook> softwareNameHook{nullptr};
// Bounds the waits of pQuiesce for callers and locks. The wait for a running enumeration comes
// before its clock starts and is not bounded by it.
std::atomic<uint64_t> destructionLockTimeOutMs{60000};

// Statics made after the exit-time session (a socket layer's lock made by the first
// socket, say) are destroyed before it, yet the library's destruction uses them. So
// each time the library has made such things, the destruction is registered to run at
// exit once more: the latest registration runs first, before those statics go.
void destroyAtExit() { Qor_Qorstack::destroyInstance(); }
// Repeated registrations do no harm: the first handler to run destroys the object, and later ones
// find nothing published unless a new object was made meanwhile, though they retry objects left in
// memory.
void registerDestructionAtExit() { std::atexit(&destroyAtExit); }

// Library objects that another thread still held when they were destroyed; guarded by
// the creation lock.
std::list<Qor_Qorstack*>& leftInMemory() {
    static std::list<Qor_Qorstack*> objects;
    return objects;
}

// Sets the error and gives the false that an operation unavailable here returns, in one statement.
bool notSupported() {
    QOR_SET_ERROR(Qor_Error_Qor_NotSupported, "");
    return false;
}

// The firmware below which a Pravo10A on OrbNet reports the path uid of another device.
constexpr uint16_t Pravo10AFirmwareWithOwnPathUid = 16;

}  // namespace

const char* const Qor_Qorstack::SourceRevision = "ef6f332e5";
const char* const Qor_Qorstack::BuildDate = "Jun 24 2021";
std::atomic<Qor_Qorstack*> Qor_Qorstack::instance{nullptr};

Qor_Qorstack* libQRV() { return Qor_Qorstack::getInstance(); }

// Asks the networks manager to check the maker's web service again; the answer is
// only cached there.
class Qor_Qorstack::VerbanegroupComReachableJob : public Qor_ThreadPool::Job {
public:
    VerbanegroupComReachableJob(Qor_NetworksManager* manager, bool force)
        : Qor_ThreadPool::Job(true), _force(force), _manager(manager) {}
    void run() override {
        // The hook is read when the job runs, not when it is queued; without one the job does
        // nothing.
        if (ReachabilityCheck check = reachabilityCheck.load()) check(_manager, _force);
    }

private:
    bool _force;
    // Borrowed: the library object owns the manager.
    Qor_NetworksManager* _manager;
};

Qor_Qorstack::Qor_Qorstack() : Qor_Object("Qor_Qorstack") {
    Qor_QorstackPlateformSpecific();
    // Null when memory runs out; refreshNetworksList and the destructor test for it.
    _threadPool = new (std::nothrow) Qor_ThreadPool();
    // Installed after the pool is set, so that whoever reaches the library through
    // Qor_LibraryServices::get finds its members ready.
    Qor_LibraryServices::install(this);
}

Qor_Qorstack* Qor_Qorstack::getInstance() {
    // Acquire: a thread that sees the pointer sees the object fully constructed.
    if (Qor_Qorstack* existing = instance.load(std::memory_order_acquire)) return existing;
    Qor_RWLLocker locker(QorCreateRWL(), Qor_ReadWriteLock::Write);
    // Tested again under the lock, since another thread may have created the object while this one
    // waited. Relaxed order is enough here because the lock already orders the accesses.
    if (!instance.load(std::memory_order_relaxed)) {
        Qor_HighResolutionTimer timer;
        Qor_Qorstack* created = new (std::nothrow) Qor_Qorstack();
        if (created) {
            instance.store(created, std::memory_order_release);
            Qor_StaticInfoStream("Qor_Qorstack")
                << " Create a new Qorstack instance, it took " << timer.getElapsedMicroSeconds()
                << " µS" << std::endl;
        } else {
            std::cerr << "Unable to allocate Qorstack instance" << std::endl;
        }
        // Made once, after the first object: statics that the construction used are
        // then destroyed at exit only after the session has destroyed the object.
        static Qor_QorstackSession session;
    }
    // Null when the allocation failed; the next call then tries again.
    return instance.load(std::memory_order_relaxed);
}

bool Qor_Qorstack::isInstanceStarted() {
    // Taking the creation lock waits out a creation or destruction in progress. Unlike
    // getInstance, nothing is created.
    Qor_RWLLocker locker(&QorCreateRWL());
    return instance.load(std::memory_order_acquire) != nullptr;
}

// pQuiesce reads the limit once per run, so a change made during its lock waits counts only for
// the next run.
void Qor_Qorstack::setDestructionLockTimeOut(uint64_t timeoutMs) {
    destructionLockTimeOutMs.store(timeoutMs);
}

// The time limit applies to each object on the list, not to the whole call, and the creation lock
// is held throughout.
void Qor_Qorstack::destroyInstance() {
    Qor_RWLLocker locker(QorCreateRWL(), Qor_ReadWriteLock::Write);
    // Unpublished before anything is torn down: getInstance then waits on the creation
    // lock and gets a new object, never the one being destroyed.
    if (Qor_Qorstack* current = instance.exchange(nullptr, std::memory_order_acq_rel))
        leftInMemory().push_front(current);
    // Objects left by an earlier call are tried again.
    for (auto old = leftInMemory().begin(); old != leftInMemory().end();) {
        Qor_Qorstack* object = *old;
        Qor_HighResolutionTimer timer;
        // On failure pQuiesce has kept no lock, so the object stays usable for the thread that
        // holds it and a later call can start over.
        if (!object->pQuiesce()) {
            Qor_Debug::writeErrorLine(object, "Qor_Qorstack::destroyInstance",
                                      "Another thread still holds the library: it is left in "
                                      "memory until a later destroyInstance");
            ++old;
            continue;
        }
        // Taken off the list before the deletion; erase returns the next entry, with which the
        // loop goes on.
        old = leftInMemory().erase(old);
        delete object;
        Qor_StaticInfoStream("Qor_Qorstack")
            << " destroying Qor instance 0x:" << static_cast<const void*>(object)
            << " took: " << timer.getElapsedMicroSeconds() << " µS" << std::endl;
    }
}

// Brings the library to rest before deletion: ends the enumeration, waits for its callers, then
// takes the library mutex and every bus lock that comes free in time. False means that nothing was
// locked. True may still leave buses in _heldBuses, which the destructor must not delete.
bool Qor_Qorstack::pQuiesce() {
    if (enumerateAssyncIsRunning()) enumerateAssyncWaitFor();
    const uint64_t limit = destructionLockTimeOutMs.load();
    // One clock serves all the waits below: with a limit of 60000 ms and 20000 ms spent on the
    // callers, the mutex and the buses share the remaining 40000 ms.
    Qor_HighResolutionTimer timer;
    // The callers the enumeration's end woke are still leaving its wait.
    if (!Qor_CallerInside::waitForNone(_enumerationCallers, limit)) return false;
    // Tried once before the clock is looked at, so that a free mutex is taken even with a limit of
    // 0. After that it is polled every millisecond, because a blocking lock could not give up at
    // the limit.
    bool libraryLocked = Qor_Mutex::tryLock();
    while (!libraryLocked && timer.getElapsedMilliSeconds() < limit) {
        Qor_Thread::msleep(1);
        libraryLocked = Qor_Mutex::tryLock();
    }
    if (!libraryLocked) return false;
    // Keeps the destructor from running this again and taking the locks a second time.
    _quiesced = true;
    // The locks taken here are kept to the end: nobody enters a bus being destroyed.
    std::list<Qor_Bus*> pending;
    for (auto& entry : _buses) pending.push_back(entry.second);
    // Each round tries every pending bus, so one that is held does not keep the others from being
    // locked. The first round runs even when the time is already used up.
    for (;;) {
        for (auto bus = pending.begin(); bus != pending.end();) {
            if ((*bus)->tryLockAll()) {
                _lockedBuses.push_front(*bus);
                bus = pending.erase(bus);
            } else {
                ++bus;
            }
        }
        if (pending.empty() || timer.getElapsedMilliSeconds() >= limit) break;
        Qor_Thread::msleep(1);
    }
    // What is left over is skipped by pAboutToBeDestroyed, and the destructor reports it and
    // leaves it in memory.
    _heldBuses = pending;
    return true;
}

// Called by the thread that holds the bus, just before deleting it. Gives back the lockAll of
// pQuiesce or pDisableOneBus, then unwinds the mutex to zero, since a mutex must not be destroyed
// while locked.
void Qor_Qorstack::pReleaseForDeletion(Qor_Bus* bus) {
    bus->unlockAll();
    // pAboutToBeDestroyed took the bus mutex once more.
    while (bus->Qor_Mutex::getLockCount() != 0) bus->Qor_Mutex::unlock();
}

// The order follows who uses whom: buses go before the pool that runs their jobs, and the networks
// manager goes after the pool.
Qor_Qorstack::~Qor_Qorstack() {
    // Skipped when destroyInstance has already quiesced the object.
    if (!_quiesced) pQuiesce();
    pAboutToBeDestroyed();
    for (auto& entry : _buses) {
        Qor_Bus* bus = entry.second;
        // The callbacks are removed from held buses too: those stay in memory and would otherwise
        // call a deleted library.
        bus->removeCallBackHotPlug(this);
        bus->removeCallBackOnDeviceFound(this);
        if (std::find(_heldBuses.begin(), _heldBuses.end(), bus) != _heldBuses.end()) {
            // Deleting it would free what that thread is using.
            Qor_Debug::writeErrorLine(this, "Qor_Qorstack::~Qor_Qorstack",
                                      "The " + Qor_Bus::getNameForBusType(entry.first) +
                                          " bus is still locked by another thread: not deleted");
            continue;
        }
        pReleaseForDeletion(bus);
        delete bus;
    }
    // Read before the lists are cleared, because the fate of the pool depends on it.
    const bool busHeld = !_heldBuses.empty();
    _buses.clear();
    _lockedBuses.clear();
    _heldBuses.clear();
    if (_threadPool && busHeld) {
        // The held buses' devices keep the pool (an Art-Net node's poll job runs on it, and
        // its holder's deletion of the bus takes the job off it): left in memory with them.
        Qor_Debug::writeErrorLine(this, "Qor_Qorstack::~Qor_Qorstack",
                                  "A bus is still held: the job pool is left in memory with it");
        _threadPool = nullptr;
    } else if (_threadPool) {
        // The reachability job uses the networks manager, so queued jobs are finished before the
        // manager is deleted below.
        _threadPool->waitForAllJobsDone();
        SafeDeleteAndNull(_threadPool);
    }
    // The exchange takes the profile out first; from then on getSoftwareProfileOrStandard answers
    // with the standard one. The profile itself says whether the library owns it, and one that
    // answers no is left to whoever supplied it.
    if (Qor_SoftwareProfile* profile = _softwareProfile.exchange(nullptr)) {
        if (profile->shouldBeDeletedByQor()) delete profile;
    }
    if (Qor_InstanceAnnouncer* announcer = _announcer.load()) {
        // Closed first, unpublished next and deleted last, so that service calls loading the
        // pointer during the deletion find null.
        announcer->close();
        _announcer.store(nullptr);
        delete announcer;
    }
    SafeDeleteAndNull(_networksManager);
    // Held since pQuiesce (and once more by pAboutToBeDestroyed): given back so that
    // the mutex is not destroyed locked.
    while (Qor_Mutex::getLockCount() != 0) Qor_Mutex::unlock();
}

Qor_SoftwareProfile* Qor_Qorstack::StandardSoftwareProfile() {
    // A new object on each call, null when memory runs out; the caller decides what becomes of it,
    // for instance by passing it to setSoftware.
    return new (std::nothrow) Qor_StandardSoftwareProfile();
}

// One-time setup that records name and profile, enables the buses the profile wants, then starts
// the announcer. The library mutex is held throughout and enableBus takes it again, which needs a
// recursive mutex.
void Qor_Qorstack::setSoftware(Qor_SoftwareCode code, const std::string& name,
                               Qor_SoftwareProfile* profile) {
    Qor_MutexLocker locker(static_cast<Qor_Mutex*>(this));
    // The stored code doubles as the mark that setup was done; a second call changes nothing.
    if (_software.load() != Qor_SoftwareCode_NotSet) {
        Qor_Debug::writeErrorLine(this, "Qor_Qorstack::setSoftware",
                                  "You can only set software once");
        return;
    }
    {
        // The name has a mutex of its own, so getSoftwareName can answer while another thread
        // holds the library mutex.
        Qor_MutexLocker nameLocker(_softwareNameMutex);
        _softwareName = name;
    }
    // Stored before the buses are made, so that whatever asks for the profile during their
    // creation gets this one.
    _softwareProfile.store(profile);
    _software.store(code);
    // Without a profile no bus is wanted; consumers then answer as the standard profile.
    for (int32_t type = Qor_BusType_OrbUsb; type <= Qor_BusType_ArtNet; ++type) {
        const auto busType = static_cast<Qor_BusType>(type);
        if (!profile || !profile->getBusSupport(busType)) continue;
        // Code 0 first, so that a failure without an error of its own is not told
        // with an older one.
        setErrorD(Qor_Error_NoError, "");
        // OrbUsb has no bus on this platform by design: not a failure to tell.
        if (enableBus(busType) || busType == Qor_BusType_OrbUsb) continue;
        const Qor_ErrorCode error = getLastError();
        Qor_Debug::writeErrorLine(
            this, "Qor_Qorstack::setSoftware",
            "Unable to enable the " + Qor_Bus::getNameForBusType(busType) + " bus" +
                (error > Qor_Error_NoError ? " (error " + std::to_string(error) + ")" : ""));
    }
    const InstanceAnnouncerFactory makeAnnouncer = announcerFactory.load();
    if (!_announcer.load() && makeAnnouncer) {
        Qor_InstanceAnnouncer* announcer = makeAnnouncer(*this);
        if (!announcer) {
            QOR_SET_ERROR(Qor_Error_System_OutOfMemory, "");
            return;
        }
        // Stored before opening, so that an announcer that fails to open is still owned by the
        // library and deleted with it.
        _announcer.store(announcer);
        const bool opened = announcer->open();
        // Comes before the result is tested, so that statics made by a failed open are covered as
        // well.
        registerDestructionAtExit();
        if (!opened) return;
        announcer->enumerate();
    }
    // Reached without a factory or after a successful open; an announcer that cannot be made or
    // opened ends the call earlier, with the software already set.
    if (SoftwareNameHook named = softwareNameHook.load()) named(name);
}

std::string Qor_Qorstack::getSoftwareName() const {
    Qor_MutexLocker locker(_softwareNameMutex);
    return _softwareName;
}

int32_t Qor_Qorstack::getVersion() {
    // Minor and correction take 8 bits each: 2.3.4 would give 2 * 65536 + 3 * 256 + 4 = 131844.
    // Versions compare correctly as numbers while both stay below 256.
    return static_cast<int32_t>(MajorVersion * 65536 + MinorVersion * 256 + BugCorrectionVersion);
}

std::string Qor_Qorstack::getVersionName() {
    return std::to_string(MajorVersion) + "." + std::to_string(MinorVersion) + "." +
           std::to_string(BugCorrectionVersion) + "-" + std::to_string(BuildVersion) +
           "-GIT:" + SourceRevision + "-(" + BuildDate + ")";
}

// std::abort runs neither exit handlers nor static destructors, so the library is not torn down.
void Qor_Qorstack::abort() { std::abort(); }

// Unlike abort, this runs the exit handlers and static destructors, and with them the library's
// destruction.
void Qor_Qorstack::exit(int status) { std::exit(status); }

// --- Buses ---

bool Qor_Qorstack::enableBus(Qor_BusType busType) {
    if (busType != Qor_BusType_AllBuses) return pEnableOneBus(busType);
    bool result = true;
    for (int32_t type = Qor_BusType_OrbUsb; type <= Qor_BusType_ArtNet; ++type) {
        // A failure does not end the loop: the remaining types are still tried.
        if (!pEnableOneBus(static_cast<Qor_BusType>(type))) result = false;
    }
    return result;
}

bool Qor_Qorstack::pEnableOneBus(Qor_BusType busType) {
    Qor_MutexLocker locker(static_cast<Qor_Mutex*>(this));
    // Enabling a bus twice succeeds and keeps the first one.
    if (_buses.count(busType)) return true;
    Qor_Bus* bus = createBus(busType);
    if (!bus) return false;
    registerDestructionAtExit();
    // Both registrations are undone in pDisableOneBus and in the destructor; a new one added here
    // needs its removal in both places.
    bus->addCallBackOnDeviceFound(this);
    bus->addCallBackHotPlug(this);
    _buses[busType] = bus;
    // Lock order: the library mutex first, then the status lock.
    Qor_RWLLocker status(_enumerateStatusLock, Qor_ReadWriteLock::Write);
    _enumerateStatus[busType] = Qor_Error_NotSet;
    return true;
}

bool Qor_Qorstack::isBusEnabled(Qor_BusType busType) {
    Qor_MutexLocker locker(static_cast<Qor_Mutex*>(this));
    if (busType != Qor_BusType_AllBuses) return _buses.count(busType) != 0;
    for (int32_t type = Qor_BusType_OrbUsb; type <= Qor_BusType_ArtNet; ++type) {
        if (!_buses.count(static_cast<Qor_BusType>(type))) return false;
    }
    return true;
}

void Qor_Qorstack::disableBus(Qor_BusType busType) {
    // A running enumeration is waited for before any bus is deleted, and before the library mutex
    // is taken. If the wait fails, nothing is disabled.
    if (!checkAll(true)) return;
    if (busType != Qor_BusType_AllBuses) {
        pDisableOneBus(busType);
        return;
    }
    for (int32_t type = Qor_BusType_OrbUsb; type <= Qor_BusType_ArtNet; ++type)
        pDisableOneBus(static_cast<Qor_BusType>(type));
}

// Finds the bus type by comparing pointers; the pointer is not dereferenced, so an unknown bus
// just gives false.
bool Qor_Qorstack::pDisableBusObject(Qor_Bus* bus) {
    Qor_BusType busType = Qor_BusType_AllBuses;
    {
        Qor_MutexLocker locker(static_cast<Qor_Mutex*>(this));
        auto found = std::find_if(_buses.begin(), _buses.end(),
                                  [bus](const auto& entry) { return entry.second == bus; });
        if (found == _buses.end()) return false;
        busType = found->first;
    }
    // The mutex was released above, so the bus may have been disabled in between; pDisableOneBus
    // looks the type up again and then finds nothing to do.
    pDisableOneBus(busType);
    return true;
}

void Qor_Qorstack::pDisableOneBus(Qor_BusType busType) {
    Qor_MutexLocker locker(static_cast<Qor_Mutex*>(this));
    auto found = _buses.find(busType);
    if (found == _buses.end()) return;
    Qor_Bus* bus = found->second;
    // Read now, because the bus no longer exists when the notice is due.
    const bool hadDevices = bus->getDeviceCount() != 0;
    // Blocks without a time limit until other threads have left the bus, unlike the polling in
    // pQuiesce.
    bus->lockAll();
    // Removed before the teardown, so that the bus no longer reports to the library while it is
    // taken apart.
    bus->removeCallBackHotPlug(this);
    bus->removeCallBackOnDeviceFound(this);
    bus->pAboutToBeDestroyed();
    _lockedBuses.remove(bus);
    pReleaseForDeletion(bus);
    delete bus;
    _buses.erase(found);
    // Sent after the bus has left the map, so a listener that asks for devices sees the new list.
    // A bus that had no devices changes nothing and is not announced.
    if (hadDevices) emitOnDeviceListChanged();
}

Qor_Bus* Qor_Qorstack::createBus(Qor_BusType busType) {
    // No OrbUsb bus on this platform, and no error for asking.
    if (busType == Qor_BusType_OrbUsb) return nullptr;
    return createBus_multiplateform(busType);
}

Qor_Bus* Qor_Qorstack::createBus_multiplateform(Qor_BusType busType) {
    // The unsigned cast turns a negative type into a large number, so only the values 0 and 1 take
    // this branch and set the error.
    if (static_cast<uint32_t>(busType) < 2) {
        QOR_SET_ERROR(Qor_Error_Qor_NotSupported, "");
        return nullptr;
    }
    // OrbNet and Art-Net come from their protocol's registered creator; while a
    // protocol is not part of the library its type gives null, without error.
    if (busType == Qor_BusType_OrbNet || busType == Qor_BusType_ArtNet)
        return Qor_BusCreatorRegistry::create(busType);
    return nullptr;
}

Qor_BusConfiguration* Qor_Qorstack::getBusConfiguration(Qor_BusType busType) {
    Qor_MutexLocker locker(static_cast<Qor_Mutex*>(this));
    auto found = _buses.find(busType);
    return found == _buses.end() ? nullptr : found->second->getBusConfiguration();
}

void Qor_Qorstack::setDmxSyncSender(DmxSyncSender sender) { dmxSyncSender.store(sender); }

bool Qor_Qorstack::sendDmxSyncPacket() {
    Qor_MutexLocker locker(static_cast<Qor_Mutex*>(this));
    auto found = _buses.find(Qor_BusType_ArtNet);
    if (found == _buses.end()) {
        // Tells the two failures apart: this error means that Art-Net is not enabled, not
        // supported means that no sender is registered.
        QOR_SET_ERROR(Qor_Error_UnknownError, "");
        return false;
    }
    if (DmxSyncSender sender = dmxSyncSender.load()) return sender(found->second);
    return notSupported();
}

bool Qor_Qorstack::refreshDeviceList(DeviceListChangeCause) { return notSupported(); }
bool Qor_Qorstack::startRpcServer() { return notSupported(); }
bool Qor_Qorstack::stopRpcServer() { return notSupported(); }
bool Qor_Qorstack::isRpcServerRunning() { return notSupported(); }

// --- Devices across buses ---

unsigned int Qor_Qorstack::getDeviceCount() {
    Qor_MutexLocker locker(static_cast<Qor_Mutex*>(this));
    unsigned int count = 0;
    for (auto& entry : _buses) count += entry.second->getDeviceCount();
    return count;
}

Qor_Device* Qor_Qorstack::getDevice(unsigned int index) {
    // An index means something only while the lists stand still, so a running enumeration is
    // waited for first.
    if (!checkAll(true)) return nullptr;
    Qor_MutexLocker locker(static_cast<Qor_Mutex*>(this));
    for (auto& entry : _buses) {
        const unsigned int count = entry.second->getDeviceCount();
        if (index < count) return entry.second->getDevice(index);
        // The index runs on across the buses: with 2 devices on the first and 3 on the second,
        // index 3 becomes 1 here and gives the second device of the second bus.
        index -= count;
    }
    return nullptr;
}

Qor_Device* Qor_Qorstack::getDevice(const std::string& uid) {
    Qor_MutexLocker locker(static_cast<Qor_Mutex*>(this));
    for (auto& entry : _buses) {
        // The first bus that knows the uid wins; getDeviceByUid collects the matches from all
        // buses.
        if (Qor_Device* device = entry.second->getDevice(uid)) return device;
    }
    return nullptr;
}

Qor_Device* Qor_Qorstack::getDevice(const std::string& uid, Qor_BusType busType) {
    if (busType == Qor_BusType_AllBuses) return getDevice(uid);
    Qor_MutexLocker locker(static_cast<Qor_Mutex*>(this));
    auto found = _buses.find(busType);
    if (found == _buses.end()) return nullptr;
    Qor_Device* device = found->second->getDevice(uid);
    // The fallback goes one way: a uid not found on OrbUsb is looked for on OrbUsbSecondary, but
    // not the reverse.
    if (!device && busType == Qor_BusType_OrbUsb) {
        auto secondary = _buses.find(Qor_BusType_OrbUsbSecondary);
        if (secondary != _buses.end()) device = secondary->second->getDevice(uid);
    }
    return device;
}

std::list<Qor_Device*> Qor_Qorstack::getDeviceByUid(const std::string& uid) {
    Qor_MutexLocker locker(static_cast<Qor_Mutex*>(this));
    std::list<Qor_Device*> devices;
    // splice moves the nodes of each bus's list to the end without copying them.
    for (auto& entry : _buses) devices.splice(devices.end(), entry.second->getDeviceByUid(uid));
    return devices;
}

std::list<Qor_Device*> Qor_Qorstack::getDeviceByUid(const std::string& uid, Qor_BusType busType) {
    if (busType == Qor_BusType_AllBuses) return getDeviceByUid(uid);
    Qor_MutexLocker locker(static_cast<Qor_Mutex*>(this));
    auto found = _buses.find(busType);
    if (found == _buses.end()) return {};
    std::list<Qor_Device*> devices = found->second->getDeviceByUid(uid);
    if (devices.empty() && busType == Qor_BusType_OrbUsb) {
        auto secondary = _buses.find(Qor_BusType_OrbUsbSecondary);
        if (secondary != _buses.end()) devices = secondary->second->getDeviceByUid(uid);
    }
    return devices;
}

Qor_Device* Qor_Qorstack::getDeviceByPath(const std::string& path) {
    Qor_MutexLocker locker(static_cast<Qor_Mutex*>(this));
    for (auto& entry : _buses) {
        if (Qor_Device* device = entry.second->getDeviceByPath(path)) return device;
    }
    return nullptr;
}

// The caller must unlock the device it gets. Null means either that the uid is unknown or that the
// lock failed.
Qor_Device* Qor_Qorstack::getLockedDevice(const std::string& uid) {
    Qor_MutexLocker locker(static_cast<Qor_Mutex*>(this));
    Qor_Device* device = getDevice(uid);
    // Locked while the library mutex is still held: pDisableOneBus needs that mutex, so it cannot
    // delete the bus between lookup and lock. The price is that the library mutex stays taken
    // while this waits for the device.
    if (device && !device->Qor_Mutex::lock()) return nullptr;
    return device;
}

bool Qor_Qorstack::isValidDevice(const Qor_Device* device) const {
    for (const auto& entry : _buses) {
        if (entry.second->isValidDevice(device)) return true;
    }
    return false;
}

void Qor_Qorstack::purgeDevices() {
    Qor_MutexLocker locker(static_cast<Qor_Mutex*>(this));
    for (auto& entry : _buses) entry.second->purgeDevices();
    // The library is a bus itself, so its own part is purged after the others.
    Qor_Bus::purgeDevices();
}

void Qor_Qorstack::closeAndCleanDeviceList() {
    // The wait is made without the library mutex, hence the second test once it is held.
    if (!checkAll(true)) return;
    Qor_MutexLocker locker(static_cast<Qor_Mutex*>(this));
    // An enumeration started meanwhile owns the lists now.
    if (enumerateAssyncIsRunning()) return;
    for (auto& entry : _buses) entry.second->closeAndCleanDeviceList();
}

// True means that no enumeration stands in the way. With wait the call blocks and returns the
// result of that wait; without it a running enumeration is a usage error at once. The second
// parameter is ignored.
bool Qor_Qorstack::checkAll(bool wait, bool) {
    if (!enumerateAssyncIsRunning()) return true;
    if (wait) return enumerateAssyncWaitFor();
    QOR_SET_ERROR(Qor_Error_UsageError, "");
    return false;
}

void Qor_Qorstack::lockAll() {
    // The library mutex comes first, then the buses in map order; tryLockAll keeps the same order.
    Qor_Mutex::lock();
    for (auto& entry : _buses) {
        entry.second->lockAll();
        // Added at the front, so the back of the list is the bus that was locked first.
        _lockedBuses.push_front(entry.second);
    }
}

bool Qor_Qorstack::tryLockAll() {
    if (!Qor_Mutex::tryLock()) return false;
    for (auto& entry : _buses) {
        // All or nothing: one busy bus gives back the buses locked so far and the library mutex.
        if (!entry.second->tryLockAll()) {
            pReleaseLockedBuses();
            Qor_Mutex::unlock();
            return false;
        }
        _lockedBuses.push_front(entry.second);
    }
    return true;
}

void Qor_Qorstack::unlockAll() {
    pReleaseLockedBuses();
    Qor_Mutex::unlock();
}

void Qor_Qorstack::pReleaseLockedBuses() {
    // From the back: the order in which they were locked.
    while (!_lockedBuses.empty()) {
        Qor_Bus* bus = _lockedBuses.back();
        _lockedBuses.pop_back();
        // The entry is looked up in the map before it is used, so a bus that has left the map
        // since it was locked is passed over and not dereferenced.
        for (auto& entry : _buses) {
            if (entry.second == bus) {
                bus->unlockAll();
                break;
            }
        }
    }
}

void Qor_Qorstack::pAboutToBeDestroyed() {
    for (auto& entry : _buses) {
        // A held bus is in use by another thread and is left as it is.
        if (std::find(_heldBuses.begin(), _heldBuses.end(), entry.second) == _heldBuses.end())
            entry.second->pAboutToBeDestroyed();
    }
    Qor_Bus::pAboutToBeDestroyed();
}

std::vector<Qor_DeviceTypeId> Qor_Qorstack::getMainSupportedDevices() {
    // The result keeps this order, which is not numeric: 55 comes before 51.
    static const int ids[] = {12, 14, 18, 20, 21, 23, 25, 29, 31, 33, 35, 37, 39,
                              41, 46, 49, 55, 51, 53, 57, 59, 61, 63, 65, 67, 69};
    std::vector<Qor_DeviceTypeId> result;
    for (int id : ids) result.push_back(static_cast<Qor_DeviceTypeId>(id));
    return result;
}

std::vector<Qor_DeviceTypeId> Qor_Qorstack::getAllDeviceTypeId() {
    // Holds every id of getMainSupportedDevices and more; an id added there has to be added here
    // too to keep that so.
    static const int ids[] = {1,  2,  3,  4,  5,  6,  7,  8,  9,  10, 11, 12, 13, 14, 17, 18,
                              19, 20, 21, 22, 23, 24, 25, 26, 29, 30, 31, 32, 33, 34, 35, 36,
                              37, 38, 39, 40, 41, 42, 44, 45, 46, 49, 48, 55, 54, 51, 50, 53,
                              52, 57, 56, 59, 58, 61, 60, 63, 62, 65, 64, 66, 67, 68, 69};
    std::vector<Qor_DeviceTypeId> result;
    for (int id : ids) result.push_back(static_cast<Qor_DeviceTypeId>(id));
    return result;
}

// --- Services ---

Qor_NetworksManager* Qor_Qorstack::getNetworksManager() {
    // Made on first use under a mutex of its own, so two first callers get the same manager. After
    // a failed allocation the next call tries again.
    Qor_MutexLocker locker(_networksManagerMutex);
    if (!_networksManager) _networksManager = new (std::nothrow) Qor_NetworksManager();
    return _networksManager;
}

std::list<const Qor_Network*> Qor_Qorstack::getUsedNetworks() {
    Qor_Qorstack* library = pInstance();
    Qor_NetworksManager* manager = library ? library->getNetworksManager() : nullptr;
    // Without a library object or manager the answer is an empty list, as isLanAvailable then
    // answers false; no error is set.
    return manager ? manager->getUsedNetworks(false) : std::list<const Qor_Network*>();
}

bool Qor_Qorstack::isLanAvailable() {
    Qor_Qorstack* library = pInstance();
    Qor_NetworksManager* manager = library ? library->getNetworksManager() : nullptr;
    return manager && manager->isLanAvailable();
}

void Qor_Qorstack::refreshNetworksList() {
    Qor_NetworksManager* manager = getNetworksManager();
    if (!manager) return;
    // Called for its effect, the result is dropped. It comes before the buses refresh, so that
    // they work from the renewed list.
    manager->getUsedNetworks(true);
    {
        Qor_MutexLocker locker(static_cast<Qor_Mutex*>(this));
        for (auto& entry : _buses)
            entry.second->refreshDeviceList(DeviceListChangeCause_NetworksRefreshed);
    }
    // The web check is queued only after the library mutex is released; without a pool it is left
    // out.
    if (!_threadPool) return;
    auto* job = new (std::nothrow) VerbanegroupComReachableJob(manager, true);
    if (job) _threadPool->addJob(job, 10);
}

void Qor_Qorstack::setResourcesPath(const std::string& path) {
    if (Qor_Ressources* store = Qor_Ressources::getInstance()) store->setRessourcePath(path);
}

void Qor_Qorstack::setAssetDir(const Qor_WString& folder) {
    Qor_AssetFile::setDefaultAssetDirectory(folder);
}

Qor_WString Qor_Qorstack::getAssetDir() { return Qor_AssetFile::getDefaultAssetDirectory(); }

void Qor_Qorstack::setReachabilityCheck(ReachabilityCheck check) { reachabilityCheck.store(check); }

// Must be registered before setSoftware, which is where the factory is asked. The same holds for
// the name hook below.
void Qor_Qorstack::setInstanceAnnouncerFactory(InstanceAnnouncerFactory factory) {
    announcerFactory.store(factory);
}

void Qor_Qorstack::setSoftwareNameHook(SoftwareNameHook hook) { softwareNameHook.store(hook); }

Qor_InterCom* Qor_Qorstack::getInterCom() const {
    // Null until setSoftware has made an announcer.
    Qor_InstanceAnnouncer* announcer = _announcer.load();
    return announcer ? announcer->interCom() : nullptr;
}

void Qor_Qorstack::setFirmwareVersionReader(FirmwareVersionReader reader) {
    firmwareVersionReader.store(reader);
}

// --- Library services ---

const Qor_SoftwareProfile& Qor_Qorstack::getSoftwareProfileOrStandard() const {
    // The reference must not be kept beyond the library's destruction, which may delete the
    // profile.
    if (const Qor_SoftwareProfile* profile = _softwareProfile.load()) return *profile;
    return Qor_StandardSoftwareProfile::fallback();
}

bool Qor_Qorstack::sendNewDeviceStatus(const std::string& uid, Qor_DeviceState state) {
    // Loaded once, so the null test and the call use the same announcer.
    Qor_InstanceAnnouncer* announcer = _announcer.load();
    return announcer && announcer->sendNewDeviceStatus(state, uid);
}

std::string Qor_Qorstack::getOtherInstanceSoftwareName(uint64_t instanceId) {
    Qor_InstanceAnnouncer* announcer = _announcer.load();
    return announcer ? announcer->getOtherInstanceSoftwareName(instanceId) : std::string();
}

bool Qor_Qorstack::askCloseDeviceInOtherInstance(const std::string& uid) {
    Qor_InstanceAnnouncer* announcer = _announcer.load();
    return announcer && announcer->askCloseDeviceInOtherInstance(uid);
}

// Runs under the write lock of the path uid map, so nothing called here may use that map. The
// conditions on type, bus and interface come first, so the firmware is read only from devices that
// can have the problem.
void Qor_Qorstack::pOnDuplicatePathUid(const Qor_Device*, Qor_Device* refused) {
    if (refused->getDeviceTypeId() != Qor_DeviceType_Parvo10A ||
        refused->getOwnerBusType() != Qor_BusType_OrbNet ||
        !refused->isInterfaceSupported(Qor_InterfaceType_FirmwareManagement))
        return;
    FirmwareVersionReader reader = firmwareVersionReader.load();
    uint16_t version = 0;
    // Without a reader, or when reading fails, nothing is written, so the initial 0 is not
    // mistaken for an old version. Version 15 is reported, 16 is not.
    if (reader && reader(refused, version) && version < Pravo10AFirmwareWithOwnPathUid)
        Qor_Debug::writeErrorLine(this, "Qor_Qorstack::recordDevicePathUid",
                                  "Pravo10A with old firmware can confuse Qor pathUid map");
}
