#pragma once

#include <cstdint>
#include <list>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "ObjectModel/Qor_BusType.h"
#include "ObjectModel/Qor_EnumerationLock.h"
#include "ObjectModel/Qor_InterfaceType.h"
#include "ObjectModel/Qor_SupportState.h"
#include "Runtime/Qor_ApiObject.h"
#include "Runtime/Qor_ListenerManager.h"
#include "Runtime/Qor_Mutex.h"
#include "Runtime/Qor_ReadWriteLock.h"

class Qor_BusConfiguration;
class Qor_Device;

// Base of every bus: it finds devices, owns them and tells listeners about them. The
// bus is its own (recursive) lock, the bus mutex, always taken before device mutexes.
// The device list, enumeration and the device factory belong to the subclasses; the
// base keeps a map from uid to device and the devices whose deletion is deferred.
// A subclass that overrides one getDevice adds "using Qor_Bus::getDevice;".
class Qor_Bus : public Qor_ApiObject, public Qor_Mutex {
public:
    enum DeviceListChangeCause : int32_t {
        // The list of the machine's networks was refreshed.
        DeviceListChangeCause_NetworksRefreshed = 0
    };

    class CallBackHotPlug : public Qor_Listener {
    public:
        // True: the device is wanted and the bus keeps it.
        virtual bool onDeviceArrival(Qor_Device* device, Qor_SupportState supportState,
                                     const Qor_BusType& busType, const std::string& title,
                                     const std::string& description) = 0;
        // True: the bus is to drop the device.
        virtual bool onDeviceLeft(Qor_Device* device, const Qor_BusType& busType) = 0;
        virtual void onDeviceListChanged() = 0;
    };

    class CallBackOnDeviceFound : public Qor_Listener {
    public:
        // Every device an enumeration finds, usable or not.
        virtual void onBusDeviceFound(Qor_BusType busType, Qor_SupportState supportState,
                                      std::string title, std::string description) = 0;
    };

    static const std::string BusName[4];

    Qor_Bus();
    Qor_Bus(const Qor_Bus&) = delete;
    Qor_Bus& operator=(const Qor_Bus&) = delete;
    // Deletes the deferred devices.
    ~Qor_Bus() override;

    // Leaves the bus mutex and the deferred devices' mutexes locked: from then on
    // only the destroying thread uses them. Called with the enumeration lock held, it
    // retires the bus's own lock: a thread still waiting for it leaves the bus alone.
    void pAboutToBeDestroyed() override;
    virtual bool enumerate(bool keepFirmwareTooOld, bool keepFirmwareTooRecent) = 0;
    virtual unsigned int getDeviceCount() = 0;
    virtual Qor_Device* getDevice(unsigned int index) = 0;
    // The first device recorded under the uid, or null.
    virtual Qor_Device* getDevice(const std::string& uid);
    virtual void closeAndCleanDeviceList() = 0;
    virtual Qor_BusType getBusType() const = 0;
    virtual void addCallBackOnDeviceFound(CallBackOnDeviceFound* listener);
    virtual void removeCallBackOnDeviceFound(CallBackOnDeviceFound* listener);
    virtual void addCallBackHotPlug(CallBackHotPlug* listener);
    virtual void removeCallBackHotPlug(CallBackHotPlug* listener);
    virtual bool hasCallBackHotPlug(const CallBackHotPlug* listener);
    // The bus mutex, then every device mutex by index (the devices listed before any is
    // locked); unlockAll lets go of the devices the matching lockAll took.
    virtual void lockAll();
    // Never blocks; on failure undoes its partial locking.
    virtual bool tryLockAll();
    virtual void unlockAll();
    virtual bool isValidDevice(const Qor_Device* device) const = 0;
    virtual void purgeDevices();
    virtual Qor_BusConfiguration* getBusConfiguration() = 0;
    virtual bool refreshDeviceList(DeviceListChangeCause cause) = 0;
    virtual Qor_Device* getDeviceByPath(const std::string& path);
    // Waits for a running enumeration (which holds the enumeration lock), then every device
    // recorded under the uid.
    virtual std::list<Qor_Device*> getDeviceByUid(const std::string& uid);

    // What one enumeration holds from its start to its report: the bus mutex, unless the
    // subclass has a lock of its own for it (lockAll then takes that one first).
    Qor_Mutex& enumerationLock() { return *_enumerationLock; }
    // The bus's own enumeration lock, for a thread that may wait for it while the bus is
    // deleted (null when the bus mutex is the enumeration lock).
    std::shared_ptr<Qor_EnumerationLock> sharedEnumerationLock() const {
        return _ownEnumerationLock;
    }

    unsigned int getCallBackHotPlugCount() const { return _hotPlugListeners.getListenerCount(); }

    // Marks the device Device Destroyed and keeps it for purgeDevices; null and
    // devices already listed are ignored.
    void deleteDevice(Qor_Device* device);

    static std::string getNameForBusType(Qor_BusType busType);
    // True when the device supports every type of the set (an empty set included).
    static bool checkFilter(const std::set<Qor_InterfaceType>& types, const Qor_Device& device);

    // Uid map, for the subclasses and the library object. A uid may hold several devices.
    void recordDeviceUid(Qor_Device* device);
    // Removes the first entry, in uid order, that points to the device.
    void removeDeviceUid(const Qor_Device* device);
    void clearDevicesUIDs();

protected:
    void emitOnBusDeviceFound(Qor_SupportState supportState, std::string title,
                              std::string description);
    // True when at least one listener wants the device; every listener is asked.
    bool emitOnDeviceArrival(Qor_Device* device, Qor_SupportState supportState,
                             const std::string& title, const std::string& description);
    // True when at least one listener asks to drop the device; every listener is asked.
    bool emitOnDeviceLeft(Qor_Device* device);
    void emitOnDeviceListChanged();
    // The same for an event another bus reported, passed on with that bus's type.
    bool emitOnDeviceArrival(Qor_Device* device, Qor_SupportState supportState,
                             const Qor_BusType& busType, const std::string& title,
                             const std::string& description);
    bool emitOnDeviceLeft(Qor_Device* device, const Qor_BusType& busType);
    // For a bus whose enumeration waits for replies: its other users then wait for the bus
    // mutex only through the enumeration's short steps, not through the wait.
    void pUseOwnEnumerationLock();
    // The first part of pAboutToBeDestroyed, which takes no lock: the bus's own enumeration
    // lock retired and the bus marked. For a subclass whose workers and device list must be
    // let go before the base locks the deferred devices for good.
    void pMarkAboutToBeDestroyed();

private:
    bool pHeldByThisThread();
    std::vector<Qor_Device*> pListedDevices();
    bool pIsDeferred(const Qor_Device* device) const;

    // Lock order, outermost first: the enumeration lock, the bus mutex, device mutexes (by
    // index), then the deferred list's lock or the uid map's lock, under which no other lock
    // is taken. A holder of the bus mutex never waits for an enumeration lock of its own.
    Qor_Mutex* _enumerationLock = this;
    std::shared_ptr<Qor_EnumerationLock> _ownEnumerationLock;
    // The devices each lockAll or tryLockAll under way holds, under the bus mutex.
    std::vector<std::vector<Qor_Device*>> _lockedByAll;
    std::vector<Qor_Device*> _deferredDevices;
    Qor_ReadWriteLock _deferredDevicesLock;
    Qor_ListenerManager<CallBackOnDeviceFound> _deviceFoundListeners;
    Qor_ListenerManager<CallBackHotPlug> _hotPlugListeners;
    mutable Qor_ReadWriteLock _uidMapLock;
    std::multimap<std::string, Qor_Device*> _uidMap;
};
