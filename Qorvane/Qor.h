#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "Qorvane/Qor_ArtNetBusConfiguration.h"
#include "Qorvane/Qor_Listeners.h"
#include "Qorvane/Qor_SoftwareProfile.h"
#include "Qorvane/Qor_Types.h"

namespace Qorvane {

class BindCallBackEnumerate;
class BindCallBackHotPlug;
class Qor_Device;

// The library's entry object: one per process (libQRV()), never destroyed. It keeps the
// software profile and the listener bridges alive while the library may call them, turns
// device handles into the cached device wrappers, and empties that cache before every
// enumeration. Every operation is one exported-function call; failures come back as false,
// 0, "" or a wrapper of an unknown handle, the detail in the calling thread's last error.
class Qor {
public:
    static Qor& libQRV();

    void test();
    void setSoftware(Qor_SoftwareCode code, const std::string& softwareName);
    // The first profile given is kept as softwareProfile(); every profile given stays alive
    // for the rest of the process, since the library keeps a plain pointer to it.
    void setSoftware(Qor_SoftwareCode code, const std::string& softwareName,
                     const std::shared_ptr<Qor_SoftwareProfile>& softwareProfile);
    bool enableBus(Qor_BusType bus);
    bool isBusEnabled(Qor_BusType bus);
    void disableBus(Qor_BusType bus);
    void refreshNetworksList();
    // The calling thread's last error: read it on the thread of the call that failed. No
    // instance needed, so a worker may ask without creating the library object.
    static std::string getLastErrorDescription();
    static int64_t getLastError();
    std::string getErrorStream();
    std::string getInfoStream();
    std::string getWarningStream();
    // Forgets every cached device wrapper (their listeners and interfaces) first.
    bool enumerate(bool acceptFirmwareTooOld, bool FirmwareTooRecent);
    int64_t getDeviceCount();
    std::shared_ptr<Qor_Device> getDevice(uint32_t index);
    bool isLanAvailable();
    std::shared_ptr<Qor_Device> getDevice_byUID(const std::string& uid);
    std::shared_ptr<Qor_Device> getDevice_byUIDandBus(const std::string& uid, int32_t aBus);
    void closeAndCleanDeviceList();
    void addCallBackEnumerate(const std::shared_ptr<CallBackEnumerate>& listener);
    void removeCallBackEnumerate(const std::shared_ptr<CallBackEnumerate>& listener);
    void addCallBackHotPlug(const std::shared_ptr<CallBackHotPlug>& listener);
    void removeCallBackHotPlug(const std::shared_ptr<CallBackHotPlug>& listener);
    void waitForDeviceWithUID(const std::string& uid, uint32_t timeout, bool emitHotPlug);
    bool isValidDevice(const Qor_Device& device);
    void purgeDevices();
    void lockAll();
    void tryLockAll();
    void unlockAll();
    bool startRpcServer();
    bool stopRpcServer();
    bool isRpcServerRunning();
    // Only the Art-Net bus has one; null for another bus or when it is not a T.
    template <typename T>
    std::shared_ptr<T> getBusConfiguration(Qor_BusType bus) {
        return std::dynamic_pointer_cast<T>(getBusConfigurationObject(bus));
    }
    std::shared_ptr<Qor_BusConfiguration> getBusConfigurationObject(Qor_BusType bus);
    void setResourcesPath(const std::string& path);

    static void destroyInstance();
    static void StandardSoftwareProfile() {}
    static std::string getVersionName();
    static int32_t getVersion();
    static int32_t getBackEndVersionNumber();
    static std::string getCompilationDate();
    static void setErrorStream(void*) {}
    static void setInfoStream() {}
    static void setWarningStream() {}
    // Milliseconds after local midnight: (sunrise, sunset).
    static std::pair<int64_t, int64_t> getSunriseAndSunsetAtPos(int32_t year, int32_t month,
                                                                int32_t day, double longitude,
                                                                double latitude, int32_t timeZone);

    std::shared_ptr<Qor_SoftwareProfile> softwareProfile() const;
    size_t enumerateListenerCount() const;
    size_t hotPlugListenerCount() const;

private:
    Qor();
    Qor(const Qor&) = delete;
    Qor& operator=(const Qor&) = delete;

    mutable std::mutex _mutex;
    std::shared_ptr<Qor_SoftwareProfile> _softwareProfile;
    // Every profile handed to the library: a later library instance may take a later one.
    std::vector<std::shared_ptr<Qor_SoftwareProfile>> _registeredProfiles;
    std::vector<std::shared_ptr<BindCallBackEnumerate>> _listBindCallBackEnumerate;
    std::vector<std::shared_ptr<BindCallBackHotPlug>> _listBindCallBackHotPlug;
};

}  // namespace Qorvane
