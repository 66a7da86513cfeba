#pragma once

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <map>
#include <mutex>
#include <span>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

#include "ObjectModel/Qor_Device.h"
#include "ObjectModel/Qor_Interface.h"
#include "Runtime/Qor_ApiObject.h"
#include "Runtime/Qor_Mutex.h"
#include "Runtime/Qor_ReadWriteLock.h"

// Maps the handles given to callers of the exported functions back to library
// objects and device interfaces. Objects and interfaces draw from one counter:
// the first handle is 2, none is reused, all ones names nothing.
//
// A call pins the entry it resolved (Pin): releasing a temporary object and the
// destruction of a device first unpublish the entry, so no new call finds it, then
// wait, bounded, for the calls that hold it. A released object still pinned after
// the wait is destroyed by its last pin.
//
// Calls come from many threads at once, often on one handle, so neither a look-up nor
// a pin writes to memory another thread's call writes too: a look-up marks only its
// thread's own record while it reads the maps, and a pin is a slot in that record.
// Changes to the maps wait for the records' readers to leave; releases and device
// destruction look for their entry in the records' slots. Only a thread's pins nested
// deeper than its slots go to the entry's shared count.
//
// No lock is held while the table calls into an object.
class Qor_HandleManager : public Qor_ApiObject::DestroyedObjectListener, public Qor_ReadWriteLock {
public:
    static constexpr uint64_t NoHandle = ~uint64_t(0);
    static constexpr uint32_t NoIntHandle = 0xFFFFFFFFu;

    struct Entry;

    // What a look-up found: the entry it pinned (the owner's for an owned object), the
    // slot of the thread's record holding the pin (-1: the entry's shared count) and
    // the object as the requested class (null: another class).
    struct Acquired {
        Entry* entry = nullptr;
        int slot = -1;
        void* typed = nullptr;
    };

    // One resolved entry, held for the length of a call. Stays on its thread.
    class PinBase {
    public:
        PinBase(const PinBase&) = delete;
        PinBase& operator=(const PinBase&) = delete;

    protected:
        friend class Qor_HandleManager;
        PinBase() = default;
        PinBase(const Acquired& acquired, Qor_Mutex* held)
            : _entry(acquired.entry), _slot(acquired.slot), _held(held) {}
        PinBase(PinBase&& other) noexcept
            : _entry(std::exchange(other._entry, nullptr)),
              _slot(other._slot),
              _held(std::exchange(other._held, nullptr)) {}
        ~PinBase() { release(); }
        void release();

    private:
        Entry* _entry = nullptr;
        int _slot = -1;
        Qor_Mutex* _held = nullptr;
    };

    template <typename T>
    class Pin : public PinBase {
    public:
        Pin() = default;
        Pin(Pin&& other) noexcept
            : PinBase(std::move(other)), _pointer(std::exchange(other._pointer, nullptr)) {}
        T* get() const { return _pointer; }
        T* operator->() const { return _pointer; }
        explicit operator bool() const { return _pointer != nullptr; }

    private:
        friend class Qor_HandleManager;
        Pin(const Acquired& acquired, Qor_Mutex* held, T* pointer)
            : PinBase(acquired, held), _pointer(pointer) {}
        T* _pointer = nullptr;
    };

    // The entries a run of look-ups pinned (pinObjects), each once, held until it ends.
    // Stays on its thread.
    class PinRun {
    public:
        PinRun() = default;
        PinRun(const PinRun&) = delete;
        PinRun& operator=(const PinRun&) = delete;
        ~PinRun() { release(); }
        void release();

    private:
        friend class Qor_HandleManager;
        std::vector<std::pair<Entry*, int>> _pins;
    };

    Qor_HandleManager();
    Qor_HandleManager(const Qor_HandleManager&) = delete;
    Qor_HandleManager& operator=(const Qor_HandleManager&) = delete;
    ~Qor_HandleManager() override;

    uint64_t getHandleFor(Qor_ApiObject* object, bool temporary);
    // An object that lives no longer than its owner (a device's universe): a call on it
    // pins the owner, and the owner's unpublishing takes its handle too.
    uint64_t getHandleFor(Qor_ApiObject* object, Qor_ApiObject* owner);
    uint64_t getHandleFor(Qor_Interface* interface, Qor_ApiObject* owner);
    // Registers an object the table owns: destroyed by releaseObject or with the table.
    uint64_t adoptObject(Qor_ApiObject* object);
    uint32_t getIntHandleFor(Qor_ApiObject* object, bool temporary);
    static uint32_t toIntHandle(uint64_t handle) {
        return handle < 0x7FFFFFFFu ? static_cast<uint32_t>(handle) : NoIntHandle;
    }

    // Unknown handles raise error 70 "Handle = N"; -1 gives null silently. The
    // pointer is not kept alive: prefer the pin forms.
    Qor_ApiObject* getObjectFor(uint64_t handle);
    Qor_Interface* getInterfaceFor(uint64_t handle);
    template <typename T>
    T* getObjectFor(uint64_t handle) {
        return dynamic_cast<T*>(getObjectFor(handle));
    }
    template <typename T>
    T* getInterfaceFor(uint64_t handle) {
        return asRegistered<T>(getInterfaceFor(handle));
    }

    // An interface handle names the one interface it was registered as, not every
    // interface its object also is: a device is several interfaces at once, and its
    // clock's handle must not reach its firmware. T resolves only when it shares the
    // registered interface's root, i.e. is that interface class, a base or a derived one.
    template <typename T>
    static T* asRegistered(Qor_Interface* interface) {
        T* typed = dynamic_cast<T*>(interface);
        if (!typed) return nullptr;
        // A class with two interface roots (Wi-Fi beside Ethernet) names the one it is.
        Qor_Interface* root = nullptr;
        if constexpr (requires { typed->asInterface(); })
            root = typed->asInterface();
        else
            root = static_cast<Qor_Interface*>(typed);
        return root == interface ? typed : nullptr;
    }

    // As the look-ups; the object stays registered and alive while the pin lives.
    // Another class than T gives an empty pin without error of its own.
    //
    // With lockDevice, a device-bound pin also holds the device mutex: for calls
    // whose operation takes it anyway. They then wait for it here, where the
    // device's destruction ends the wait (as an unknown handle), and not inside
    // the device, where its destruction would have to wait for them.
    template <typename T>
    Pin<T> pinObject(uint64_t handle, bool lockDevice = false) {
        Pin<T> pin = pinObjectOnly<T>(handle);
        return lockDevice ? withDeviceLock(std::move(pin), handle) : std::move(pin);
    }
    template <typename T>
    Pin<T> pinInterface(uint64_t handle, bool lockDevice = false) {
        Pin<T> pin = pinInterfaceOnly<T>(handle);
        return lockDevice ? withDeviceLock(std::move(pin), handle) : std::move(pin);
    }
    // The look-up alone; its device lock, which may wait long, is taken apart
    // (withDeviceLock), where the pin no longer needs the table.
    template <typename T>
    Pin<T> pinObjectOnly(uint64_t handle) {
        const Acquired acquired = pAcquireObject(handle, castId<T>(), &castObject<T>);
        if (!acquired.entry) return Pin<T>();
        return Pin<T>(acquired, nullptr, static_cast<T*>(acquired.typed));
    }
    template <typename T>
    Pin<T> pinInterfaceOnly(uint64_t handle) {
        const Acquired acquired = pAcquireInterface(handle, castId<T>(), &castInterface<T>);
        if (!acquired.entry) return Pin<T>();
        return Pin<T>(acquired, nullptr, static_cast<T*>(acquired.typed));
    }
    // The pin holding its device's mutex too (as lockDevice); touches no table.
    template <typename T>
    static Pin<T> withDeviceLock(Pin<T> pin, uint64_t handle) {
        if (!pin) return pin;
        const Acquired acquired{std::exchange(pin._entry, nullptr), pin._slot, nullptr};
        Qor_Mutex* held = nullptr;
        if (!pLockDevice(acquired, handle, held)) return Pin<T>();
        return Pin<T>(acquired, held, std::exchange(pin._pointer, nullptr));
    }

    // As pinObject without the device lock, for each handle, under one read of the maps a
    // few dozen handles: found[i] is the object, or null for another class or an unknown
    // handle (whose error is left to a pinObject of it). The objects that pin one entry (a
    // device's universes pin the device's) hold it once, in `pins`, until it ends.
    template <typename T>
    void pinObjects(std::span<const uint64_t> handles, T** found, PinRun& pins) {
        void* typed[kRunLookUps];
        for (size_t first = 0; first < handles.size(); first += kRunLookUps) {
            const auto part = handles.subspan(first, std::min(kRunLookUps, handles.size() - first));
            pAcquireObjects(part, castId<T>(), &castObject<T>, typed, pins);
            for (size_t i = 0; i < part.size(); ++i) found[first + i] = static_cast<T*>(typed[i]);
        }
    }

    bool isValidHandle(uint64_t handle) const;
    bool isTemporary(uint64_t handle) const;
    void deleteTemporaryObject(uint64_t handle);
    // Unpublishes the object and destroys it once no other call holds it (now, or
    // by the last pin). False when the handle names no object.
    bool releaseObject(uint64_t handle);

    void onDestroyedObject(Qor_ApiObject* object) override;

    // How long a release or a device destruction waits for running calls (2000 ms).
    static void setReleaseWaitTimeOut(uint64_t timeoutMs);
    static uint64_t getReleaseWaitTimeOut();

    // A table handed to calls through a pointer its owner clears before destroying it
    // (the C interface's current table): a call reads the pointer and uses the table
    // inside a Use, and the owner, once the pointer is clear, waits for the uses that
    // may still hold it (waitForUses). Nests; stays on its thread.
    class Use {
    public:
        Use();
        ~Use();
        Use(const Use&) = delete;
        Use& operator=(const Use&) = delete;

    private:
        void* _record;
    };
    // Waits, at most timeoutMs, for the other threads' uses running now to end; false
    // when one still runs then.
    static bool waitForUses(uint64_t timeoutMs);
    // Makes no handle from now on (their getHandleFor give NoHandle): its owner is
    // finalizing it. Waits for nothing, so the owner may close it before it unpublishes it.
    void close() { _closed.store(true, std::memory_order_seq_cst); }
    // Returns once the registration under way, if any, has ended: one begun after close
    // sees the flag before it listens.
    void waitForRegistrations();
    bool isClosed() const { return _closed.load(); }

private:
    // Unpublishes a device when it is about to be destroyed.
    class DeviceWatcher : public Qor_Device::DeviceStateChangeListener {
    public:
        explicit DeviceWatcher(Qor_HandleManager& table) : _table(table) {}
        void onDeviceStateChange(Qor_Device* device, Qor_DeviceState oldState,
                                 Qor_DeviceState newState) override;

    private:
        Qor_HandleManager& _table;
    };

    struct InterfaceEntry {
        InterfaceEntry(Qor_Interface* i, Entry* o) : interface(i), owner(o) {}
        Qor_Interface* const interface;
        Entry* const owner;
        // As the entry's: the class last asked for and where the interface is as that class.
        std::atomic<uint64_t> castCache{0};
    };

    class ReadSection;
    class WriteSection;

    // The class of an object, found once per entry and class: a number per class, and
    // the cast as a function the table can call without knowing the class.
    static uint32_t pNextCastId();
    template <typename T>
    static uint32_t castId() {
        static const uint32_t id = pNextCastId();
        return id;
    }
    template <typename T>
    static void* castObject(Qor_ApiObject* object) {
        return dynamic_cast<T*>(object);
    }
    template <typename T>
    static void* castInterface(Qor_Interface* interface) {
        return asRegistered<T>(interface);
    }

    uint64_t pRegister(Qor_ApiObject* object, bool temporary, Qor_ApiObject* owner);
    Acquired pAcquireObject(uint64_t handle, uint32_t castId, void* (*cast)(Qor_ApiObject*));
    Acquired pAcquireInterface(uint64_t handle, uint32_t castId, void* (*cast)(Qor_Interface*));
    // A read of the maps is not held for longer than this many look-ups: changes wait.
    static constexpr size_t kRunLookUps = 64;
    void pAcquireObjects(std::span<const uint64_t> handles, uint32_t castId,
                         void* (*cast)(Qor_ApiObject*), void** typed, PinRun& pins);
    static void pRaiseUnknown(uint64_t handle, uint32_t line);
    // Takes the pinned device's mutex unless the device is unpublished first; then
    // drops the pin and raises error 70.
    static bool pLockDevice(const Acquired& acquired, uint64_t handle, Qor_Mutex*& held);
    // Inside a write section: takes the entry and its interfaces out of the maps.
    void pUnpublishLocked(Entry* entry);
    // Takes the object's entry out; null when it had none.
    Entry* pUnpublish(Qor_ApiObject* object);
    // Waits for the other threads' pins, then drops the table's reference; with
    // destroy, the object goes with the last pin.
    static void pRetire(Entry* entry, bool destroy, bool wait);
    // Touches no table: a call may end after its table did.
    static void pUnpin(Entry* entry, int slot);
    // Whether a call other than this thread's own still holds the entry.
    static bool pHeldElsewhere(const Entry* entry);
    // Finishes the retired entries no call holds any more, whichever table they were in.
    static void pReclaim();
    static void pFinish(Entry* entry);

    uint64_t _lastHandle = 1;
    std::unordered_map<Qor_ApiObject*, Entry*> _objectToEntry;
    std::unordered_map<uint64_t, Entry*> _handleToEntry;
    std::unordered_map<Qor_Interface*, uint64_t> _interfaceToHandle;
    std::unordered_map<uint64_t, InterfaceEntry> _handleToInterface;
    std::multimap<Qor_ApiObject*, Qor_Interface*> _ownerToInterfaces;
    std::multimap<Qor_ApiObject*, Entry*> _ownerToObjects;
    // Unpublished objects that still have the table among their listeners.
    std::unordered_set<Qor_ApiObject*> _retired;
    // Serialises first registrations, so one object gets one listener and one handle.
    std::mutex _registerMutex;
    // Serialises the changes to the maps; set while one waits for readers or runs.
    std::mutex _writeMutex;
    std::atomic<bool> _writing{false};
    // Read again in the registration's write section: one that read it clear there ends
    // before waitForRegistrations returns.
    std::atomic<bool> _closed{false};
    DeviceWatcher _deviceWatcher{*this};
};
