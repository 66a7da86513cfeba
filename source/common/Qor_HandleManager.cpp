/*
 * Maps numeric handles to objects and interfaces, and keeps an object alive while a call through
 * its handle runs. Registration publishes an entry holding one table reference; each call adds a
 * pin and drops it at its end. Releasing works in two steps: the entry is unpublished under the
 * write lock, so no new call finds it, then retired outside the lock, where other threads' pins
 * get a bounded time to end. Whoever drops the last reference finishes the entry. Destruction
 * notices from objects and devices enter the same path.
 */
#include "Qor_HandleManager.h"

#include <algorithm>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "Qor_Mutex.h"
#include "Qor_RWLLocker.h"

namespace {
const char* const kSourcePath = "source/common/Qor_HandleManager";
// One value for all managers in the process; atomic, as it may be set while another thread is
// retiring an entry.
std::atomic<uint64_t> releaseWaitTimeOutMs{2000};
}  // namespace

// refs counts the table's own reference (while published) and one per pin.
struct Qor_HandleManager::Entry {
    Entry(Qor_ApiObject* o, uint64_t h, Qor_Device* d) : object(o), handle(h), device(d) {}
    Qor_ApiObject* const object;
    const uint64_t handle;
    Qor_Device* const device;
    std::atomic<int> refs{1};
    std::atomic<bool> temporary{false};
    std::atomic<bool> destroyObject{false};
    std::atomic<bool> published{true};
    // Marks objects the table deletes in its own destructor. It needs no atomic: adoptObject sets
    // it under the write lock.
    bool owned = false;
    // The entry a call on this object pins: its owner's when it has one.
    Entry* owner = nullptr;
};

namespace {
// The entries the calling thread has pinned, innermost last: a small plain array in the
// static TLS block (small, since the library may be loaded by dlopen), without a
// constructor, so a call reaches it without a lazy-initialising wrapper. Pins nested
// deeper than it holds are not recorded as the thread's own; their release then waits
// the bounded time for them.
constexpr int kRecordedPins = 16;
struct ThreadPins {
    Qor_HandleManager::Entry* entries[kRecordedPins];
    int count;

    void push(Qor_HandleManager::Entry* entry) {
        // The count goes on past the array so that pushes and pops stay balanced: 18 nested pins
        // give a count of 18 with 16 recorded.
        if (count < kRecordedPins) entries[count] = entry;
        ++count;
    }
    void pop(Qor_HandleManager::Entry* entry) {
        const int recorded = count < kRecordedPins ? count : kRecordedPins;
        // Searched from the innermost pin, the usual one to end; if an earlier pin ends first, the
        // later ones move down to close the gap.
        for (int i = recorded - 1; i >= 0; --i) {
            if (entries[i] != entry) continue;
            for (int j = i; j + 1 < recorded; ++j) entries[j] = entries[j + 1];
            break;
        }
        if (count > 0) --count;
    }
    // Counts pins, not entries: a thread that pinned the same entry twice gets 2.
    int countOf(const Qor_HandleManager::Entry* entry) const {
        const int recorded = count < kRecordedPins ? count : kRecordedPins;
        int found = 0;
        for (int i = 0; i < recorded; ++i) found += entries[i] == entry;
        return found;
    }
};
thread_local ThreadPins threadPins __attribute__((tls_model("initial-exec"))) = {};
}  // namespace

void Qor_HandleManager::PinBase::release() {
    // The mutex belongs to the pinned device, so it is unlocked before the unpin, which may delete
    // that device. A second release() finds both pointers null and does nothing.
    if (_held) _held->unlock();
    _held = nullptr;
    if (!_entry) return;
    _table->pUnpin(_entry);
    _entry = nullptr;
    _table = nullptr;
}

Qor_HandleManager::Qor_HandleManager() = default;

Qor_HandleManager::~Qor_HandleManager() {
    std::vector<Entry*> entries;
    std::vector<Qor_ApiObject*> retired;
    {
        // The maps are emptied under the lock, but listeners and objects are handled after it,
        // because a destruction notice takes the same write lock in onDestroyedObject.
        Qor_RWLLocker locker(*this, Qor_ReadWriteLock::Write);
        for (auto& [handle, entry] : _handleToEntry) entries.push_back(entry);
        retired.assign(_retired.begin(), _retired.end());
        _retired.clear();
        _handleToEntry.clear();
        _objectToEntry.clear();
        _interfaceToHandle.clear();
        _handleToInterface.clear();
        _ownerToInterfaces.clear();
    }
    for (Entry* entry : entries) {
        // Listeners come off before the table's reference is dropped, so deleting an owned object
        // does not call back into this table.
        entry->object->removeObjectDestroyedListener(this);
        if (entry->device) entry->device->removeDeviceStateChangeListener(&_deviceWatcher);
        if (entry->owned) entry->destroyObject = true;
        if (entry->refs.fetch_sub(1, std::memory_order_acq_rel) == 1) pFinish(entry);
    }
    // Retired objects have no entry any more but still carry the table's listeners.
    for (Qor_ApiObject* object : retired) {
        object->removeObjectDestroyedListener(this);
        if (auto* device = dynamic_cast<Qor_Device*>(object))
            device->removeDeviceStateChangeListener(&_deviceWatcher);
    }
}

void Qor_HandleManager::setReleaseWaitTimeOut(uint64_t timeoutMs) {
    releaseWaitTimeOutMs = timeoutMs;
}

uint64_t Qor_HandleManager::getReleaseWaitTimeOut() { return releaseWaitTimeOutMs.load(); }

uint64_t Qor_HandleManager::getHandleFor(Qor_ApiObject* object, bool temporary) {
    return pRegister(object, temporary, nullptr);
}

// The owner is registered first, since the entry made for the object points at the owner's. An
// object already in the table keeps its handle and its owner.
uint64_t Qor_HandleManager::getHandleFor(Qor_ApiObject* object, Qor_ApiObject* owner) {
    if (!object || !owner || getHandleFor(owner, false) == NoHandle) return NoHandle;
    return pRegister(object, false, owner);
}

// Looks the object up under the read lock, which is enough for a known one. Otherwise it looks
// again under _registerMutex, since another thread may have registered the object in between,
// attaches the listeners, and publishes the entry under the write lock.
uint64_t Qor_HandleManager::pRegister(Qor_ApiObject* object, bool temporary, Qor_ApiObject* owner) {
    if (!object) return NoHandle;
    auto known = [&]() -> uint64_t {
        Qor_RWLLocker locker(static_cast<const Qor_ReadWriteLock*>(this));
        auto found = _objectToEntry.find(object);
        if (found == _objectToEntry.end()) return NoHandle;
        // Set under just the read lock, which works because the flag is atomic. A later request
        // with temporary false does not clear it.
        if (temporary) found->second->temporary = true;
        return found->second->handle;
    };
    uint64_t handle = known();
    if (handle != NoHandle) return handle;

    auto* device = dynamic_cast<Qor_Device*>(object);
    // A device being destroyed is not handed out again.
    if (device && device->getDeviceState() == Qor_DeviceState_DeviceDestroyed) return NoHandle;
    // Lets one registration run at a time, so two threads cannot both attach listeners to one
    // object. The table lock is not held while the listeners are attached.
    std::lock_guard<std::mutex> registering(_registerMutex);
    handle = known();
    if (handle != NoHandle) return handle;
    bool listening = false;
    {
        Qor_RWLLocker locker(static_cast<const Qor_ReadWriteLock*>(this));
        // An object in _retired was unpublished earlier but kept its listeners; attaching them
        // again would double them.
        listening = _retired.count(object) != 0;
    }
    // Listening first: an object destroyed once published is always forgotten.
    if (!listening) {
        object->addObjectDestroyedListener(this);
        if (device) device->addDeviceStateChangeListener(&_deviceWatcher);
    }
    Qor_RWLLocker locker(*this, Qor_ReadWriteLock::Write);
    // Its destruction began meanwhile.
    if (device && device->getDeviceState() == Qor_DeviceState_DeviceDestroyed) {
        // The listeners are attached by now though no entry exists, so the object is noted as
        // retired.
        _retired.insert(object);
        return NoHandle;
    }
    Entry* ownerEntry = nullptr;
    if (owner) {
        auto found = _objectToEntry.find(owner);
        // The owner went meanwhile, and the object with it.
        if (found == _objectToEntry.end()) {
            _retired.insert(object);
            return NoHandle;
        }
        ownerEntry = found->second;
    }
    _retired.erase(object);
    // Handle numbers only count up, and interfaces draw from the same counter, so an old handle is
    // not given to a new object and no number names both an object and an interface.
    auto* entry = new Entry(object, ++_lastHandle, device);
    entry->temporary = temporary;
    entry->owner = ownerEntry;
    if (ownerEntry) _ownerToObjects.emplace(owner, entry);
    _objectToEntry.emplace(object, entry);
    _handleToEntry.emplace(entry->handle, entry);
    return entry->handle;
}

uint64_t Qor_HandleManager::adoptObject(Qor_ApiObject* object) {
    const uint64_t handle = getHandleFor(object, false);
    Qor_RWLLocker locker(*this, Qor_ReadWriteLock::Write);
    auto found = _handleToEntry.find(handle);
    if (found != _handleToEntry.end()) found->second->owned = true;
    return handle;
}

uint64_t Qor_HandleManager::getHandleFor(Qor_Interface* interface, Qor_ApiObject* owner) {
    if (!interface) return NoHandle;
    {
        Qor_RWLLocker locker(static_cast<const Qor_ReadWriteLock*>(this));
        auto found = _interfaceToHandle.find(interface);
        if (found != _interfaceToHandle.end()) return found->second;
    }
    if (!owner || getHandleFor(owner, false) == NoHandle) return NoHandle;
    Qor_RWLLocker locker(*this, Qor_ReadWriteLock::Write);
    // Looked up again because another thread may have added the interface between the two locks.
    auto found = _interfaceToHandle.find(interface);
    if (found != _interfaceToHandle.end()) return found->second;
    auto ownerEntry = _objectToEntry.find(owner);
    // The owner went meanwhile: its interfaces went with it.
    if (ownerEntry == _objectToEntry.end()) return NoHandle;
    const uint64_t handle = ++_lastHandle;
    _interfaceToHandle.emplace(interface, handle);
    _handleToInterface.emplace(handle, InterfaceEntry{interface, ownerEntry->second});
    _ownerToInterfaces.emplace(owner, interface);
    return handle;
}

uint32_t Qor_HandleManager::getIntHandleFor(Qor_ApiObject* object, bool temporary) {
    return toIntHandle(getHandleFor(object, temporary));
}

// The text shows the low 32 bits: handle 0x100000005 appears as 5. The line comes from the caller,
// so the error points at the lookup that failed.
void Qor_HandleManager::pRaiseUnknown(uint64_t handle, uint32_t line) const {
    Qor_Object::setErrorD(Qor_Error_MVTR_HandleNoLongerValid,
                          "Handle = " + std::to_string(static_cast<uint32_t>(handle)), true,
                          kSourcePath, line);
}

// Expects an entry the caller has already pinned. On success held is the locked device mutex, or
// stays untouched for an object without a device. On failure the pin is already dropped and the
// error set, so the caller must not unpin again.
bool Qor_HandleManager::pLockDevice(Entry* entry, uint64_t handle, Qor_Mutex*& held) {
    Qor_Mutex* mutex = entry->device;
    if (!mutex) return true;
    for (int tries = 0; entry->published.load(); ++tries) {
        // Tries instead of blocking, because a thread blocked in lock() would not notice the entry
        // being unpublished. The first 64 misses yield, later ones sleep 1 ms.
        if (mutex->tryLock()) {
            // Checked again with the mutex held: the entry may have been unpublished between the
            // loop test and the lock.
            if (entry->published.load()) {
                held = mutex;
                return true;
            }
            mutex->unlock();
            break;
        }
        if (tries < 64)
            std::this_thread::yield();
        else
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    pUnpin(entry);
    pRaiseUnknown(handle, __LINE__);
    return false;
}

// The pointer carries no pin: unlike pAcquireObject, nothing here keeps the object alive once the
// lock is dropped.
Qor_ApiObject* Qor_HandleManager::getObjectFor(uint64_t handle) {
    if (handle == NoHandle) return nullptr;
    {
        Qor_RWLLocker locker(static_cast<const Qor_ReadWriteLock*>(this));
        auto found = _handleToEntry.find(handle);
        if (found != _handleToEntry.end()) return found->second->object;
    }
    pRaiseUnknown(handle, __LINE__);
    return nullptr;
}

Qor_Interface* Qor_HandleManager::getInterfaceFor(uint64_t handle) {
    if (handle == NoHandle) return nullptr;
    {
        Qor_RWLLocker locker(static_cast<const Qor_ReadWriteLock*>(this));
        auto found = _handleToInterface.find(handle);
        if (found != _handleToInterface.end()) return found->second.interface;
    }
    pRaiseUnknown(handle, __LINE__);
    return nullptr;
}

Qor_HandleManager::Entry* Qor_HandleManager::pAcquireObject(uint64_t handle,
                                                            Qor_ApiObject*& object) {
    if (handle == NoHandle) return nullptr;
    Entry* entry = nullptr;
    {
        Qor_RWLLocker locker(static_cast<const Qor_ReadWriteLock*>(this));
        auto found = _handleToEntry.find(handle);
        if (found != _handleToEntry.end()) {
            object = found->second->object;
            entry = found->second->owner ? found->second->owner : found->second;
            // Pinned while the read lock is held: unpublishing needs the write lock, so the
            // table's own reference is still there and the count cannot have reached 0. That is
            // also why relaxed order is enough.
            entry->refs.fetch_add(1, std::memory_order_relaxed);
        }
    }
    if (!entry) {
        pRaiseUnknown(handle, __LINE__);
        return nullptr;
    }
    threadPins.push(entry);
    return entry;
}

Qor_HandleManager::Entry* Qor_HandleManager::pAcquireInterface(uint64_t handle,
                                                               Qor_Interface*& interface) {
    if (handle == NoHandle) return nullptr;
    Entry* entry = nullptr;
    {
        Qor_RWLLocker locker(static_cast<const Qor_ReadWriteLock*>(this));
        auto found = _handleToInterface.find(handle);
        if (found != _handleToInterface.end()) {
            // An interface has no count of its own; its owner's entry is pinned, which keeps the
            // owner from being deleted by a release during the call.
            entry = found->second.owner;
            interface = found->second.interface;
            entry->refs.fetch_add(1, std::memory_order_relaxed);
        }
    }
    if (!entry) {
        pRaiseUnknown(handle, __LINE__);
        return nullptr;
    }
    threadPins.push(entry);
    return entry;
}

void Qor_HandleManager::pUnpin(Entry* entry) {
    threadPins.pop(entry);
    // After this decrement another thread may finish the entry, so only the thread that saw the
    // count at 1 touches it again.
    if (entry->refs.fetch_sub(1, std::memory_order_acq_rel) == 1) {
        pFinish(entry);
    } else if (_waiters.load() > 0) {
        // Taking the mutex keeps the notification from falling between a waiter's check of the
        // count and its sleep.
        std::lock_guard<std::mutex> locker(_waitMutex);
        _pinReleased.notify_all();
    }
}

void Qor_HandleManager::pFinish(Entry* entry) {
    // False when the object is being destroyed elsewhere; then just the entry goes.
    if (entry->destroyObject.load(std::memory_order_acquire)) delete entry->object;
    delete entry;
}

// Knows object handles only; an interface handle gives false. Sets no error, unlike the lookups.
bool Qor_HandleManager::isValidHandle(uint64_t handle) const {
    if (handle == NoHandle) return false;
    Qor_RWLLocker locker(static_cast<const Qor_ReadWriteLock*>(this));
    return _handleToEntry.count(handle) != 0;
}

bool Qor_HandleManager::isTemporary(uint64_t handle) const {
    Qor_RWLLocker locker(static_cast<const Qor_ReadWriteLock*>(this));
    auto found = _handleToEntry.find(handle);
    return found != _handleToEntry.end() && found->second->temporary;
}

// The caller must hold the write lock and afterwards drop the table's reference, which this leaves
// in place. Calls already inside keep their pins; new lookups fail from here on.
void Qor_HandleManager::pUnpublishLocked(Entry* entry) {
    // Makes threads polling in pLockDevice give up.
    entry->published = false;
    _retired.insert(entry->object);
    _handleToEntry.erase(entry->handle);
    _objectToEntry.erase(entry->object);
    auto [first, last] = _ownerToInterfaces.equal_range(entry->object);
    for (auto it = first; it != last; ++it) {
        auto handle = _interfaceToHandle.find(it->second);
        if (handle == _interfaceToHandle.end()) continue;
        _handleToInterface.erase(handle->second);
        _interfaceToHandle.erase(handle);
    }
    _ownerToInterfaces.erase(first, last);
    if (entry->owner) {
        auto [from, to] = _ownerToObjects.equal_range(entry->owner->object);
        for (auto it = from; it != to; ++it) {
            if (it->second != entry) continue;
            _ownerToObjects.erase(it);
            break;
        }
    }
    // The owned objects go with their owner; calls on them pin the owner, not them.
    auto [from, to] = _ownerToObjects.equal_range(entry->object);
    // Copied out first, since the recursive call below edits the same multimap.
    std::vector<Entry*> owned;
    for (auto it = from; it != to; ++it) owned.push_back(it->second);
    _ownerToObjects.erase(from, to);
    for (Entry* child : owned) {
        // Cleared before the recursion, as the owner's list of objects has already been erased.
        child->owner = nullptr;
        pUnpublishLocked(child);
        // Ends the child's entry without asking for its object to be deleted; that stays with the
        // owner.
        if (child->refs.fetch_sub(1, std::memory_order_acq_rel) == 1) pFinish(child);
    }
}

// The returned entry still holds the table's reference, so the caller has to pass it to pRetire.
// Null means another path unpublished it first.
Qor_HandleManager::Entry* Qor_HandleManager::pUnpublish(Qor_ApiObject* object) {
    Qor_RWLLocker locker(*this, Qor_ReadWriteLock::Write);
    auto found = _objectToEntry.find(object);
    if (found == _objectToEntry.end()) return nullptr;
    Entry* entry = found->second;
    pUnpublishLocked(entry);
    return entry;
}

void Qor_HandleManager::pRetire(Entry* entry, bool destroy, bool wait) {
    // This thread's own pins are calls it is inside of: they cannot return meanwhile.
    const int own = threadPins.countOf(entry);
    // One reference is the table's and own are this thread's. With refs 3 and own 1 there is one
    // foreign pin to wait for; with refs 2 there is none.
    if (wait && entry->refs.load() > 1 + own) {
        ++_waiters;
        {
            std::unique_lock<std::mutex> locker(_waitMutex);
            _pinReleased.wait_for(locker, std::chrono::milliseconds(getReleaseWaitTimeOut()),
                                  [&] { return entry->refs.load() <= 1 + own; });
        }
        --_waiters;
    }
    // Stored before the reference is dropped, so whichever thread reaches 0 sees it. After a
    // timeout that is the last pin to end, and the deletion happens there.
    if (destroy) entry->destroyObject.store(true, std::memory_order_release);
    if (entry->refs.fetch_sub(1, std::memory_order_acq_rel) == 1) pFinish(entry);
}

void Qor_HandleManager::deleteTemporaryObject(uint64_t handle) {
    if (handle == NoHandle) return;
    Entry* entry = nullptr;
    bool known = false;
    {
        Qor_RWLLocker locker(*this, Qor_ReadWriteLock::Write);
        auto found = _handleToEntry.find(handle);
        known = found != _handleToEntry.end();
        // A known handle that is not temporary is left alone, without an error.
        if (known && found->second->temporary) {
            entry = found->second;
            pUnpublishLocked(entry);
        }
    }
    if (!known) pRaiseUnknown(handle, __LINE__);
    // Retired after the table lock is dropped, so other handles stay usable during the wait.
    if (entry) pRetire(entry, true, true);
}

bool Qor_HandleManager::releaseObject(uint64_t handle) {
    if (handle == NoHandle) return false;
    Entry* entry = nullptr;
    {
        Qor_RWLLocker locker(*this, Qor_ReadWriteLock::Write);
        auto found = _handleToEntry.find(handle);
        if (found != _handleToEntry.end()) {
            // Under the write lock just one of several threads releasing the same handle gets the
            // entry; the others report it as unknown.
            entry = found->second;
            pUnpublishLocked(entry);
        }
    }
    if (!entry) {
        pRaiseUnknown(handle, __LINE__);
        return false;
    }
    pRetire(entry, true, true);
    return true;
}

void Qor_HandleManager::onDestroyedObject(Qor_ApiObject* object) {
    if (!object) return;
    Entry* entry = nullptr;
    {
        Qor_RWLLocker locker(*this, Qor_ReadWriteLock::Write);
        auto found = _objectToEntry.find(object);
        if (found != _objectToEntry.end()) {
            entry = found->second;
            pUnpublishLocked(entry);
        }
        // Has to come after pUnpublishLocked, which adds the object to _retired. A new object may
        // get the same address, and a leftover note would keep it from getting listeners.
        _retired.erase(object);
    }
    // The object is already being destroyed, so it is neither deleted here nor waited for.
    if (entry) pRetire(entry, false, false);
}

void Qor_HandleManager::DeviceWatcher::onDeviceStateChange(Qor_Device* device, Qor_DeviceState,
                                                           Qor_DeviceState newState) {
    if (newState != Qor_DeviceState_DeviceDestroyed || !device) return;
    // Calls that need the device mutex wait for it in their pin and give up now.
    if (Entry* entry = _table.pUnpublish(device)) _table.pRetire(entry, false, true);
}
