/*
 * Gives the process one current services object, reached through get(), and supplies default
 * answers that do nothing: no status sent, no other instance known, no job pool. It also maps path
 * UIDs to devices under _pathUidLock, where the first device recorded for a path keeps it until it
 * is removed.
 */
#include "ObjectModel/Qor_LibraryServices.h"

#include <atomic>

#include "ObjectModel/Qor_Device.h"
#include "ObjectModel/Qor_StandardSoftwareProfile.h"
#include "Runtime/Qor_RWLLocker.h"
#include "Runtime/Qor_ThreadPool.h"

namespace {

// A function-local static is initialised on first use, so this also works when called from another
// file's static initialiser.
std::atomic<Qor_LibraryServices*>& installedServices() {
    static std::atomic<Qor_LibraryServices*> services{nullptr};
    return services;
}

}  // namespace

Qor_LibraryServices::Qor_LibraryServices() = default;

Qor_LibraryServices::~Qor_LibraryServices() {
    // The exchange needs a variable it can overwrite. It clears the pointer only if this object is
    // still the installed one, so destroying an older object leaves its replacement in place.
    Qor_LibraryServices* self = this;
    installedServices().compare_exchange_strong(self, nullptr);
}

Qor_LibraryServices& Qor_LibraryServices::get() {
    if (Qor_LibraryServices* services = installedServices().load()) return *services;
    // Never destroyed: devices may still change state while statics go away at exit.
    static Qor_LibraryServices* const standAlone = new Qor_LibraryServices;
    return *standAlone;
}

// Stores the pointer without taking ownership; null brings back the stand-alone object.
void Qor_LibraryServices::install(Qor_LibraryServices* services) {
    installedServices().store(services);
}

const Qor_SoftwareProfile& Qor_LibraryServices::getSoftwareProfileOrStandard() const {
    return Qor_StandardSoftwareProfile::fallback();
}

bool Qor_LibraryServices::sendNewDeviceStatus(const std::string&, Qor_DeviceState) { return false; }

std::string Qor_LibraryServices::getOtherInstanceSoftwareName(uint64_t) { return std::string(); }

bool Qor_LibraryServices::askCloseDeviceInOtherInstance(const std::string&) { return false; }

void Qor_LibraryServices::recordDevicePathUid(Qor_Device* device) {
    if (!device) return;
    const std::string pathUid = device->getPathUid();
    Qor_RWLLocker locker(_pathUidLock, Qor_ReadWriteLock::Write);
    if (!locker.isLocked()) return;
    auto found = _pathUidMap.find(pathUid);
    if (found != _pathUidMap.end()) {
        // Recording the same device again changes nothing. For another device the hook runs with
        // the write lock still held, and the map keeps the first.
        if (found->second != device) pOnDuplicatePathUid(found->second, device);
        return;
    }
    _pathUidMap.emplace(pathUid, device);
}

void Qor_LibraryServices::removeDevicePathUid(const Qor_Device* device) {
    if (!device) return;
    const std::string pathUid = device->getPathUid();
    Qor_RWLLocker locker(_pathUidLock, Qor_ReadWriteLock::Write);
    if (!locker.isLocked()) return;
    // A refused duplicate must not take the recorded device's entry with it.
    auto found = _pathUidMap.find(pathUid);
    if (found != _pathUidMap.end() && found->second == device) {
        _pathUidMap.erase(found);
        return;
    }
    // The path may have changed since the device was recorded (a new address).
    for (auto it = _pathUidMap.begin(); it != _pathUidMap.end(); ++it) {
        // Searches by pointer: a device recorded under "A" that now reports "B" is still found
        // under "A".
        if (it->second == device) {
            _pathUidMap.erase(it);
            return;
        }
    }
}

// The lock covers the look-up only; it does not keep the returned device alive afterwards.
Qor_Device* Qor_LibraryServices::getDeviceByPathUid(const std::string& pathUid) const {
    Qor_RWLLocker locker(&_pathUidLock);
    if (!locker.isLocked()) return nullptr;
    auto found = _pathUidMap.find(pathUid);
    return found == _pathUidMap.end() ? nullptr : found->second;
}

void Qor_LibraryServices::pOnDuplicatePathUid(const Qor_Device*, Qor_Device*) {}

Qor_ThreadPool* Qor_LibraryServices::getJobPool() const { return nullptr; }

void Qor_LibraryServices::withdrawJobsUsing(const Qor_Object* object) const {
    // Without a pool there is nothing to withdraw or wait for.
    if (Qor_ThreadPool* pool = getJobPool())
        pool->removePendingAndWaitRunningJobUsingObject(object);
}
