#pragma once

#include <cstdint>
#include <map>
#include <string>

#include "ObjectModel/Qor_DeviceState.h"
#include "Runtime/Qor_ReadWriteLock.h"

class Qor_Device;
class Qor_Object;
class Qor_ThreadPool;
class Qor_SoftwareProfile;

// What devices and buses need of the library object: the software profile, the
// messages to other library instances on the machine and the map from path uid to
// device. This base is the stand-alone behaviour (standard profile, no other
// instances, a map of its own); the library object derives from it, overrides the
// instance operations and installs itself for its lifetime.
class Qor_LibraryServices {
public:
    Qor_LibraryServices();
    Qor_LibraryServices(const Qor_LibraryServices&) = delete;
    Qor_LibraryServices& operator=(const Qor_LibraryServices&) = delete;
    virtual ~Qor_LibraryServices();

    // The installed services, or the stand-alone ones when none is installed.
    static Qor_LibraryServices& get();
    // Null puts the stand-alone services back. The installed object must outlive every
    // device and bus that may still call it.
    static void install(Qor_LibraryServices* services);

    // Never null: the registered profile, or the standard one before any is registered.
    virtual const Qor_SoftwareProfile& getSoftwareProfileOrStandard() const;

    // Tells the other instances a device's new state; false when there is no announcer.
    virtual bool sendNewDeviceStatus(const std::string& uid, Qor_DeviceState state);
    // Software name of another instance by its id; empty when unknown or without announcer.
    virtual std::string getOtherInstanceSoftwareName(uint64_t instanceId);
    // Asks the other instances to close the device; false when that cannot be sent.
    virtual bool askCloseDeviceInOtherInstance(const std::string& uid);

    // The pool that buses and devices queue their jobs on; null stand-alone. The library
    // gives it until it deletes it, also while it is torn down and no longer published, so
    // that a bus or device deleted then still withdraws its jobs.
    virtual Qor_ThreadPool* getJobPool() const;
    // The pool's jobs registered with the object are dropped, and those running waited for.
    void withdrawJobsUsing(const Qor_Object* object) const;

    // A path uid already mapped keeps its first device; the new one is not recorded.
    void recordDevicePathUid(Qor_Device* device);
    // Erases the entry of this device only; another device's entry under the same
    // path uid stays.
    void removeDevicePathUid(const Qor_Device* device);
    Qor_Device* getDeviceByPathUid(const std::string& pathUid) const;

protected:
    // Called under the map's write lock when a second device reports a path uid that
    // is already mapped, for the library's diagnostics; the base says nothing.
    virtual void pOnDuplicatePathUid(const Qor_Device* recorded, Qor_Device* refused);

private:
    std::map<std::string, Qor_Device*> _pathUidMap;
    Qor_ReadWriteLock _pathUidLock;
};
