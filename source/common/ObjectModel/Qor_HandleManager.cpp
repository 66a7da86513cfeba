#include "ObjectModel/Qor_HandleManager.h"

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "Runtime/Qor_Mutex.h"

namespace {
const char* const kSourcePath = "source/common/ObjectModel/Qor_HandleManager";
std::atomic<uint64_t> releaseWaitTimeOutMs{2000};

// An entry's class cache: the class number in the top 16 bits, below them the signed
// offset from the object to itself as that class, or kNotOfClass for another class.
constexpr uint64_t kOffsetMask = (uint64_t(1) << 48) - 1;
constexpr int64_t kNotOfClass = (int64_t(1) << 47) - 1;
std::atomic<uint32_t> lastCastId{0};
}  // namespace

// refs counts the table's own reference (while published) and the pins that found no
// slot in their thread's record; the other pins are in the records' slots.
struct Qor_HandleManager::Entry {
    Entry(Qor_ApiObject* o, uint64_t h, Qor_Device* d) : object(o), handle(h), device(d) {}
    Qor_ApiObject* const object;
    const uint64_t handle;
    Qor_Device* const device;
    std::atomic<int> refs{1};
    std::atomic<bool> temporary{false};
    std::atomic<bool> destroyObject{false};
    std::atomic<bool> published{true};
    std::atomic<uint64_t> castCache{0};
    bool owned = false;
    // The entry a call on this object pins: its owner's when it has one.
    Entry* owner = nullptr;
};

namespace {
using Entry = Qor_HandleManager::Entry;

// A thread's record: whether it reads the maps now, and its pins. Records live as long
// as the process and pass to a new thread once theirs ended; a release looks through
// all of them. Each has its own cache line, and only its thread writes it.
constexpr int kRecordedPins = 16;
struct alignas(64) ThreadRecord {
    std::atomic<int> reading{0};
    std::atomic<Entry*> slots[kRecordedPins] = {};
    // Slots from here up are free (owner thread only).
    int top = 0;
    std::atomic<bool> inUse{true};
    ThreadRecord* next = nullptr;
    // Outermost uses of a published table begun and ended: odd inside one.
    std::atomic<uint64_t> uses{0};
    int useDepth = 0;

    int take(Entry* entry) {
        int slot = top < kRecordedPins ? top : -1;
        for (int i = 0; slot < 0 && i < kRecordedPins; ++i)
            if (!slots[i].load(std::memory_order_relaxed)) slot = i;
        if (slot < 0) return -1;
        // Seen by a release through the write section it runs after this read section.
        slots[slot].store(entry, std::memory_order_release);
        if (slot >= top) top = slot + 1;
        return slot;
    }
    void clear(int slot) {
        slots[slot].store(nullptr, std::memory_order_seq_cst);
        while (top > 0 && !slots[top - 1].load(std::memory_order_relaxed)) --top;
    }
    // This thread's pins, in its slots and past them.
    int countOf(const Entry* entry) const {
        int found = overflowOf(entry);
        for (int i = 0; i < top; ++i) found += slots[i].load(std::memory_order_relaxed) == entry;
        return found;
    }
    // The entries of this thread's pins that went to their shared count: a release from inside
    // them tells them from other threads' pins, which it waits for.
    std::vector<const Entry*> overflow;
    int overflowOf(const Entry* entry) const {
        return int(std::count(overflow.begin(), overflow.end(), entry));
    }
    void endOverflow(const Entry* entry) {
        const auto found = std::find(overflow.rbegin(), overflow.rend(), entry);
        if (found != overflow.rend()) overflow.erase(std::next(found).base());
    }
};

std::atomic<ThreadRecord*> records{nullptr};

// What a pin's end reads, kept apart from the tables, since a call may end after its table
// (a library finalized while a worker's call runs). Read by every unpin, written only by
// releases: a pin's end looks at them to wake a release waiting for it, or to finish a
// retired entry it held last.
std::atomic<int> waiters{0};
std::atomic<int> retiredCount{0};
// Never destroyed: a call may still end during the process's exit.
struct Retirement {
    std::mutex waitMutex;
    std::condition_variable pinReleased;
    std::mutex retiredMutex;
    std::vector<Entry*> retiredEntries;
};
Retirement& retirement() {
    static Retirement* const shared = new Retirement();
    return *shared;
}
// A plain pointer in the static TLS block (small, since the library may be loaded by
// dlopen), without a constructor, so a call reaches it without a lazy-initialising wrapper.
thread_local ThreadRecord* threadRecord __attribute__((tls_model("initial-exec"))) = nullptr;
// At the thread's end its record is free for the next thread. Only the slow path below
// reaches this one; the runtime keeps the library loaded until it has run.
struct RecordRelease {
    ThreadRecord* record = nullptr;
    ~RecordRelease() {
        threadRecord = nullptr;
        if (record) record->inUse.store(false, std::memory_order_release);
    }
};
thread_local RecordRelease recordRelease;

ThreadRecord* attachThread() {
    ThreadRecord* record = nullptr;
    for (ThreadRecord* r = records.load(); r && !record; r = r->next) {
        bool expected = false;
        if (!r->inUse.load(std::memory_order_relaxed) &&
            r->inUse.compare_exchange_strong(expected, true, std::memory_order_acq_rel))
            record = r;
    }
    if (!record) {
        record = new ThreadRecord();
        record->next = records.load();
        while (!records.compare_exchange_weak(record->next, record)) {
        }
    }
    recordRelease.record = record;
    threadRecord = record;
    return record;
}

inline ThreadRecord* currentRecord() {
    ThreadRecord* record = threadRecord;
    return record ? record : attachThread();
}

void pause(int& spins) {
    if (++spins < 64)
        __builtin_ia32_pause();
    else
        std::this_thread::yield();
}
}  // namespace

// Reads the maps while no change runs. Never nested, and never around a write section.
class Qor_HandleManager::ReadSection {
public:
    explicit ReadSection(const Qor_HandleManager& table) : _record(currentRecord()) {
        for (int spins = 0;;) {
            _record->reading.store(1, std::memory_order_seq_cst);
            if (!table._writing.load(std::memory_order_seq_cst)) return;
            _record->reading.store(0, std::memory_order_release);
            while (table._writing.load(std::memory_order_acquire)) pause(spins);
        }
    }
    ~ReadSection() { _record->reading.store(0, std::memory_order_release); }
    ThreadRecord* record() const { return _record; }

private:
    ThreadRecord* _record;
};

// Changes the maps once every reader has left them.
class Qor_HandleManager::WriteSection {
public:
    explicit WriteSection(Qor_HandleManager& table) : _table(table), _locker(table._writeMutex) {
        _table._writing.store(true, std::memory_order_seq_cst);
        for (ThreadRecord* r = records.load(); r; r = r->next)
            for (int spins = 0; r->reading.load(std::memory_order_seq_cst);) pause(spins);
    }
    ~WriteSection() { _table._writing.store(false, std::memory_order_release); }

private:
    Qor_HandleManager& _table;
    std::lock_guard<std::mutex> _locker;
};

void Qor_HandleManager::PinBase::release() {
    if (_held) _held->unlock();
    _held = nullptr;
    if (!_entry) return;
    pUnpin(_entry, _slot);
    _entry = nullptr;
}

Qor_HandleManager::Qor_HandleManager() = default;

Qor_HandleManager::~Qor_HandleManager() {
    std::vector<Entry*> entries;
    std::vector<Qor_ApiObject*> retired;
    {
        WriteSection writing(*this);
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
        entry->object->removeObjectDestroyedListener(this);
        if (entry->device) entry->device->removeDeviceStateChangeListener(&_deviceWatcher);
        if (entry->owned) entry->destroyObject = true;
        pRetire(entry, false, false);
    }
    for (Qor_ApiObject* object : retired) {
        object->removeObjectDestroyedListener(this);
        if (auto* device = dynamic_cast<Qor_Device*>(object))
            device->removeDeviceStateChangeListener(&_deviceWatcher);
    }
    // Entries a call still holds stay retired: the last pin finishes them.
}

Qor_HandleManager::Use::Use() : _record(currentRecord()) {
    auto* record = static_cast<ThreadRecord*>(_record);
    // Seen before the pointer is read: a waiter either sees the use or cleared it first.
    if (record->useDepth++ == 0)
        record->uses.store(record->uses.load(std::memory_order_relaxed) + 1,
                           std::memory_order_seq_cst);
}

Qor_HandleManager::Use::~Use() {
    auto* record = static_cast<ThreadRecord*>(_record);
    if (--record->useDepth == 0)
        record->uses.store(record->uses.load(std::memory_order_relaxed) + 1,
                           std::memory_order_release);
}

bool Qor_HandleManager::waitForUses(uint64_t timeoutMs) {
    std::vector<std::pair<const ThreadRecord*, uint64_t>> running;
    const ThreadRecord* own = threadRecord;
    for (ThreadRecord* r = records.load(); r; r = r->next) {
        const uint64_t uses = r->uses.load(std::memory_order_seq_cst);
        if (r != own && uses % 2) running.emplace_back(r, uses);
    }
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    for (int spins = 0;; ++spins) {
        std::erase_if(running, [](const auto& use) {
            return use.first->uses.load(std::memory_order_acquire) != use.second;
        });
        if (running.empty()) return true;
        if (std::chrono::steady_clock::now() >= deadline) return false;
        if (spins < 64)
            std::this_thread::yield();
        else
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

void Qor_HandleManager::waitForRegistrations() {
    std::lock_guard<std::mutex> registering(_registerMutex);
    // An interface's handle is made in a write section alone.
    WriteSection writing(*this);
}

void Qor_HandleManager::setReleaseWaitTimeOut(uint64_t timeoutMs) {
    releaseWaitTimeOutMs = timeoutMs;
}

uint64_t Qor_HandleManager::getReleaseWaitTimeOut() { return releaseWaitTimeOutMs.load(); }

uint32_t Qor_HandleManager::pNextCastId() {
    const uint32_t id = ++lastCastId;
    // Past 16 bits a class is cast at every call, as without the cache.
    return id < 0xFFFF ? id : 0;
}

uint64_t Qor_HandleManager::getHandleFor(Qor_ApiObject* object, bool temporary) {
    return pRegister(object, temporary, nullptr);
}

uint64_t Qor_HandleManager::getHandleFor(Qor_ApiObject* object, Qor_ApiObject* owner) {
    if (!object || !owner || getHandleFor(owner, false) == NoHandle) return NoHandle;
    return pRegister(object, false, owner);
}

uint64_t Qor_HandleManager::pRegister(Qor_ApiObject* object, bool temporary, Qor_ApiObject* owner) {
    if (!object) return NoHandle;
    auto known = [&]() -> uint64_t {
        ReadSection reading(*this);
        auto found = _objectToEntry.find(object);
        if (found == _objectToEntry.end()) return NoHandle;
        if (temporary) found->second->temporary = true;
        return found->second->handle;
    };
    uint64_t handle = known();
    if (handle != NoHandle) return handle;

    auto* device = dynamic_cast<Qor_Device*>(object);
    // A device being destroyed is not handed out again.
    if (device && device->getDeviceState() == Qor_DeviceState_DeviceDestroyed) return NoHandle;
    std::lock_guard<std::mutex> registering(_registerMutex);
    handle = known();
    if (handle != NoHandle) return handle;
    // Being finalized, it listens to no more objects: the caller frees one it gets no handle
    // for, and that end would race the table's own.
    if (_closed) return NoHandle;
    bool listening = false;
    {
        ReadSection reading(*this);
        listening = _retired.count(object) != 0;
    }
    // Listening first: an object destroyed once published is always forgotten.
    if (!listening) {
        object->addObjectDestroyedListener(this);
        if (device) device->addDeviceStateChangeListener(&_deviceWatcher);
    }
    WriteSection writing(*this);
    // Its destruction began meanwhile, or the table's.
    if (_closed || (device && device->getDeviceState() == Qor_DeviceState_DeviceDestroyed)) {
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
    WriteSection writing(*this);
    auto found = _handleToEntry.find(handle);
    if (found != _handleToEntry.end()) found->second->owned = true;
    return handle;
}

uint64_t Qor_HandleManager::getHandleFor(Qor_Interface* interface, Qor_ApiObject* owner) {
    if (!interface) return NoHandle;
    {
        ReadSection reading(*this);
        auto found = _interfaceToHandle.find(interface);
        if (found != _interfaceToHandle.end()) return found->second;
    }
    if (!owner || getHandleFor(owner, false) == NoHandle) return NoHandle;
    WriteSection writing(*this);
    auto found = _interfaceToHandle.find(interface);
    if (found != _interfaceToHandle.end()) return found->second;
    if (_closed) return NoHandle;
    auto ownerEntry = _objectToEntry.find(owner);
    // The owner went meanwhile: its interfaces went with it.
    if (ownerEntry == _objectToEntry.end()) return NoHandle;
    const uint64_t handle = ++_lastHandle;
    _interfaceToHandle.emplace(interface, handle);
    _handleToInterface.try_emplace(handle, interface, ownerEntry->second);
    _ownerToInterfaces.emplace(owner, interface);
    return handle;
}

uint32_t Qor_HandleManager::getIntHandleFor(Qor_ApiObject* object, bool temporary) {
    return toIntHandle(getHandleFor(object, temporary));
}

void Qor_HandleManager::pRaiseUnknown(uint64_t handle, uint32_t line) {
    Qor_Object::setErrorD(Qor_Error_MVTR_HandleNoLongerValid,
                          "Handle = " + std::to_string(static_cast<uint32_t>(handle)), true,
                          kSourcePath, line);
}

bool Qor_HandleManager::pLockDevice(const Acquired& acquired, uint64_t handle, Qor_Mutex*& held) {
    Entry* entry = acquired.entry;
    Qor_Mutex* mutex = entry->device;
    if (!mutex) return true;
    for (int tries = 0; entry->published.load(); ++tries) {
        if (mutex->tryLock()) {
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
    pUnpin(entry, acquired.slot);
    pRaiseUnknown(handle, __LINE__);
    return false;
}

Qor_ApiObject* Qor_HandleManager::getObjectFor(uint64_t handle) {
    if (handle == NoHandle) return nullptr;
    {
        ReadSection reading(*this);
        auto found = _handleToEntry.find(handle);
        if (found != _handleToEntry.end()) return found->second->object;
    }
    pRaiseUnknown(handle, __LINE__);
    return nullptr;
}

Qor_Interface* Qor_HandleManager::getInterfaceFor(uint64_t handle) {
    if (handle == NoHandle) return nullptr;
    {
        ReadSection reading(*this);
        auto found = _handleToInterface.find(handle);
        if (found != _handleToInterface.end()) return found->second.interface;
    }
    pRaiseUnknown(handle, __LINE__);
    return nullptr;
}

namespace {
__attribute__((noinline)) void pinShared(ThreadRecord* record, Entry* entry) {
    record->overflow.push_back(entry);
    entry->refs.fetch_add(1, std::memory_order_relaxed);
}

// The pin goes to the thread's record, or to the entry's count when the record is full.
// Filled in place: a copy of the whole result costs a call more than the pin itself.
inline __attribute__((always_inline)) void pin(ThreadRecord* record, Entry* entry,
                                               Qor_HandleManager::Acquired& acquired) {
    acquired.entry = entry;
    acquired.slot = record->take(entry);
    if (acquired.slot < 0) pinShared(record, entry);
}
}  // namespace

namespace {
// The object (or interface) as the class of castId, from the cache beside its entry; it is
// what it is for as long as it is published.
template <typename Object>
void* typedObject(Object* object, std::atomic<uint64_t>& cache, uint32_t castId,
                  void* (*cast)(Object*)) {
    const uint64_t cached = cache.load(std::memory_order_relaxed);
    if (castId && cached >> 48 == castId) {
        const int64_t offset = int64_t(cached << 16) >> 16;
        return offset == kNotOfClass ? nullptr : reinterpret_cast<char*>(object) + offset;
    }
    void* typed = cast(object);
    const int64_t offset =
        typed ? static_cast<char*>(typed) - reinterpret_cast<char*>(object) : kNotOfClass;
    if (castId)
        cache.store(uint64_t(castId) << 48 | (uint64_t(offset) & kOffsetMask),
                    std::memory_order_relaxed);
    return typed;
}
}  // namespace

Qor_HandleManager::Acquired Qor_HandleManager::pAcquireObject(uint64_t handle, uint32_t castId,
                                                              void* (*cast)(Qor_ApiObject*)) {
    Acquired acquired;
    if (handle == NoHandle) return acquired;
    {
        ReadSection reading(*this);
        auto found = _handleToEntry.find(handle);
        if (found != _handleToEntry.end()) {
            Entry* entry = found->second;
            void* typed = typedObject(entry->object, entry->castCache, castId, cast);
            pin(reading.record(), entry->owner ? entry->owner : entry, acquired);
            acquired.typed = typed;
            return acquired;
        }
    }
    pRaiseUnknown(handle, __LINE__);
    return acquired;
}

void Qor_HandleManager::pAcquireObjects(std::span<const uint64_t> handles, uint32_t castId,
                                        void* (*cast)(Qor_ApiObject*), void** typed, PinRun& pins) {
    ReadSection reading(*this);
    for (size_t i = 0; i < handles.size(); ++i) {
        typed[i] = nullptr;
        auto found =
            handles[i] == NoHandle ? _handleToEntry.end() : _handleToEntry.find(handles[i]);
        if (found == _handleToEntry.end()) continue;
        Entry* entry = found->second;
        typed[i] = typedObject(entry->object, entry->castCache, castId, cast);
        Entry* held = entry->owner ? entry->owner : entry;
        // A run's objects are mostly one device's: its entry is among the last pinned.
        const auto recent = pins._pins.end() - std::min<ptrdiff_t>(pins._pins.size(), 4);
        if (std::any_of(recent, pins._pins.end(),
                        [held](const auto& p) { return p.first == held; }))
            continue;
        Acquired acquired;
        pin(reading.record(), held, acquired);
        pins._pins.emplace_back(held, acquired.slot);
    }
}

void Qor_HandleManager::PinRun::release() {
    for (const auto& [entry, slot] : _pins) pUnpin(entry, slot);
    _pins.clear();
}

Qor_HandleManager::Acquired Qor_HandleManager::pAcquireInterface(uint64_t handle, uint32_t castId,
                                                                 void* (*cast)(Qor_Interface*)) {
    Acquired acquired;
    if (handle == NoHandle) return acquired;
    {
        ReadSection reading(*this);
        auto found = _handleToInterface.find(handle);
        if (found != _handleToInterface.end()) {
            InterfaceEntry& entry = found->second;
            void* typed = typedObject(entry.interface, entry.castCache, castId, cast);
            pin(reading.record(), entry.owner, acquired);
            acquired.typed = typed;
            return acquired;
        }
    }
    pRaiseUnknown(handle, __LINE__);
    return acquired;
}

void Qor_HandleManager::pUnpin(Entry* entry, int slot) {
    // A retired entry is finished below, by whoever finds it held no more.
    if (slot >= 0) {
        currentRecord()->clear(slot);
    } else {
        currentRecord()->endOverflow(entry);
        entry->refs.fetch_sub(1, std::memory_order_acq_rel);
    }
    // After the slot is clear: a release either sees it clear or is seen here.
    if (waiters.load(std::memory_order_seq_cst) > 0) {
        Retirement& shared = retirement();
        std::lock_guard<std::mutex> locker(shared.waitMutex);
        shared.pinReleased.notify_all();
    }
    if (retiredCount.load(std::memory_order_seq_cst) > 0) pReclaim();
}

bool Qor_HandleManager::pHeldElsewhere(const Entry* entry) {
    const ThreadRecord* own = threadRecord;
    const int ownShared = own ? own->overflowOf(entry) : 0;
    if (entry->refs.load(std::memory_order_seq_cst) > ownShared) return true;
    for (ThreadRecord* r = records.load(); r; r = r->next) {
        if (r == own) continue;
        for (const auto& slot : r->slots)
            if (slot.load(std::memory_order_seq_cst) == entry) return true;
    }
    return false;
}

void Qor_HandleManager::pReclaim() {
    std::vector<Entry*> finished;
    Retirement& shared = retirement();
    {
        std::lock_guard<std::mutex> locker(shared.retiredMutex);
        // This thread's own pins hold the entry too.
        const ThreadRecord* own = threadRecord;
        auto held = [&](const Entry* entry) {
            return pHeldElsewhere(entry) || (own && own->countOf(entry) > 0);
        };
        auto& retired = shared.retiredEntries;
        auto kept = std::partition(retired.begin(), retired.end(), held);
        finished.assign(kept, retired.end());
        retired.erase(kept, retired.end());
        retiredCount.store(int(retired.size()), std::memory_order_seq_cst);
    }
    for (Entry* entry : finished) pFinish(entry);
}

void Qor_HandleManager::pFinish(Entry* entry) {
    if (entry->destroyObject.load(std::memory_order_acquire)) delete entry->object;
    delete entry;
}

bool Qor_HandleManager::isValidHandle(uint64_t handle) const {
    if (handle == NoHandle) return false;
    ReadSection reading(*this);
    return _handleToEntry.count(handle) != 0;
}

bool Qor_HandleManager::isTemporary(uint64_t handle) const {
    ReadSection reading(*this);
    auto found = _handleToEntry.find(handle);
    return found != _handleToEntry.end() && found->second->temporary;
}

void Qor_HandleManager::pUnpublishLocked(Entry* entry) {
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
    // The owned objects go with their owner; calls on them pin the owner, not them, and
    // find them only inside a read section, which is over now.
    auto [from, to] = _ownerToObjects.equal_range(entry->object);
    std::vector<Entry*> owned;
    for (auto it = from; it != to; ++it) owned.push_back(it->second);
    _ownerToObjects.erase(from, to);
    for (Entry* child : owned) {
        child->owner = nullptr;
        pUnpublishLocked(child);
        if (child->refs.fetch_sub(1, std::memory_order_acq_rel) == 1) pFinish(child);
    }
}

Qor_HandleManager::Entry* Qor_HandleManager::pUnpublish(Qor_ApiObject* object) {
    WriteSection writing(*this);
    auto found = _objectToEntry.find(object);
    if (found == _objectToEntry.end()) return nullptr;
    Entry* entry = found->second;
    pUnpublishLocked(entry);
    return entry;
}

void Qor_HandleManager::pRetire(Entry* entry, bool destroy, bool wait) {
    // The table's reference goes first; this thread's own pins are calls it is inside
    // of: they cannot return meanwhile, and are not waited for.
    entry->refs.fetch_sub(1, std::memory_order_acq_rel);
    if (wait && pHeldElsewhere(entry)) {
        ++waiters;
        {
            Retirement& shared = retirement();
            std::unique_lock<std::mutex> locker(shared.waitMutex);
            shared.pinReleased.wait_for(locker, std::chrono::milliseconds(getReleaseWaitTimeOut()),
                                        [&] { return !pHeldElsewhere(entry); });
        }
        --waiters;
    }
    if (destroy) entry->destroyObject.store(true, std::memory_order_release);
    // Held by no call: finished here, before the release returns. Once on the retired
    // list, another thread's reclaim could take it and still be destroying it then.
    const ThreadRecord* own = threadRecord;
    if (!pHeldElsewhere(entry) && !(own && own->countOf(entry) > 0)) {
        pFinish(entry);
        return;
    }
    {
        Retirement& shared = retirement();
        std::lock_guard<std::mutex> locker(shared.retiredMutex);
        shared.retiredEntries.push_back(entry);
        retiredCount.store(int(shared.retiredEntries.size()), std::memory_order_seq_cst);
    }
    pReclaim();
}

void Qor_HandleManager::deleteTemporaryObject(uint64_t handle) {
    if (handle == NoHandle) return;
    Entry* entry = nullptr;
    bool known = false;
    {
        WriteSection writing(*this);
        auto found = _handleToEntry.find(handle);
        known = found != _handleToEntry.end();
        if (known && found->second->temporary) {
            entry = found->second;
            pUnpublishLocked(entry);
        }
    }
    if (!known) pRaiseUnknown(handle, __LINE__);
    if (entry) pRetire(entry, true, true);
}

bool Qor_HandleManager::releaseObject(uint64_t handle) {
    if (handle == NoHandle) return false;
    Entry* entry = nullptr;
    {
        WriteSection writing(*this);
        auto found = _handleToEntry.find(handle);
        if (found != _handleToEntry.end()) {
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
        WriteSection writing(*this);
        auto found = _objectToEntry.find(object);
        if (found != _objectToEntry.end()) {
            entry = found->second;
            pUnpublishLocked(entry);
        }
        _retired.erase(object);
    }
    if (entry) pRetire(entry, false, false);
}

void Qor_HandleManager::DeviceWatcher::onDeviceStateChange(Qor_Device* device, Qor_DeviceState,
                                                           Qor_DeviceState newState) {
    if (newState != Qor_DeviceState_DeviceDestroyed || !device) return;
    // Calls that need the device mutex wait for it in their pin and give up now.
    if (Entry* entry = _table.pUnpublish(device)) _table.pRetire(entry, false, true);
}
