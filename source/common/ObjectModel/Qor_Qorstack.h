#pragma once

#include <atomic>
#include <cstdint>
#include <list>
#include <map>
#include <string>
#include <vector>

#include "ObjectModel/Qor_Bus.h"
#include "ObjectModel/Qor_DeviceTypeId.h"
#include "ObjectModel/Qor_LibraryServices.h"
#include "ObjectModel/Qor_SoftwareCode.h"
#include "Runtime/Qor_ErrorCode.h"
#include "Runtime/Qor_ListenerManager.h"
#include "Runtime/Qor_Mutex.h"
#include "Runtime/Qor_ReadWriteLock.h"
#include "Runtime/Qor_WaitCondition.h"

class Qor_EnumerateThread;
class Qor_InstanceAnnouncer;
class Qor_InterCom;
class Qor_Network;
class Qor_NetworksManager;
class Qor_SoftwareProfile;
class Qor_ThreadPool;
class Qor_WString;

// Maps a bus type to the class of its configuration object. The OrbNet and Art-Net
// buses specialise it for their own configuration classes.
template <int BusType>
struct Qor_BUSCONFIGURATION {
    typedef Qor_BusConfiguration type;
};

// The library's process-wide root: one bus spanning every enabled transport. It owns
// the buses, runs enumerations over all of them, passes hot-plug events on, and owns
// the thread pool, the networks manager and the same-machine announcer.
//
// Lock order: the creation lock, the library mutex (the Qor_Mutex of the Qor_Bus part),
// a bus's mutex, device mutexes. The path-uid lock and the networks-manager mutex are
// leaves.
class Qor_Qorstack : public Qor_Bus,
                     public Qor_Bus::CallBackOnDeviceFound,
                     public Qor_Bus::CallBackHotPlug,
                     public Qor_LibraryServices {
public:
    using Qor_Bus::getBusConfiguration;
    using Qor_Bus::getDevice;
    using Qor_Bus::getDeviceByUid;

    // Listeners of enumerations, called on the enumerating threads.
    class CallBackEnumerate : public Qor_Listener {
    public:
        // One bus ended its enumeration with this result (0: success).
        virtual void onBusError(Qor_BusType busType, Qor_ErrorCode error) = 0;
        virtual void onDeviceFound(Qor_BusType busType, Qor_SupportState supportState,
                                   const std::string& title, const std::string& description) = 0;
        // Every bus ended: 0, or 62 when at least one failed.
        virtual void onEndEnumerate(Qor_ErrorCode error) = 0;
    };

    // One thread waiting in waitForDeviceWithUID; lives on that thread's stack.
    struct DeviceArrivalWaiter {
        std::string uid;
        bool passOn = true;
        Qor_WaitCondition* condition = nullptr;
        Qor_Mutex mutex{Qor_Mutex::Recursive};
        Qor_Device* device = nullptr;
    };

    class VerbanegroupComReachableJob;

    // The web-service check the HTTP layer supplies; it caches its answer itself.
    using ReachabilityCheck = bool (*)(Qor_NetworksManager* manager, bool force);
    // Reads the firmware version of a device's firmware-management interface; the
    // firmware layer supplies it. False when the version cannot be read.
    using FirmwareVersionReader = bool (*)(Qor_Device* device, uint16_t& version);

    static constexpr uint32_t MajorVersion = 1;
    static constexpr uint32_t MinorVersion = 12;
    static constexpr uint32_t BugCorrectionVersion = 14;
    static constexpr uint32_t BuildVersion = 27175;
    static constexpr uint32_t BackEndVersionNumber = 18;
    static const char* const SourceRevision;
    static const char* const BuildDate;

    // Lifecycle and identity.
    static Qor_Qorstack* getInstance();
    static Qor_Qorstack* pInstance() { return instance.load(std::memory_order_acquire); }
    static bool isInstanceStarted();
    // The object is unpublished first, so that no thread picks it up any more, then
    // freed once no other thread holds the library mutex; when one still does after
    // the destruction time-out the object is left in memory, with an error line.
    static void destroyInstance();
    // How long destruction tries to take the library's and the buses' locks (60 s).
    static void setDestructionLockTimeOut(uint64_t timeoutMs);
    static Qor_SoftwareProfile* StandardSoftwareProfile();

    // Only the first call counts; a refused profile stays its caller's.
    void setSoftware(Qor_SoftwareCode code, const std::string& name, Qor_SoftwareProfile* profile);
    Qor_SoftwareCode getSoftware() const { return _software.load(); }
    std::string getSoftwareName() const;
    Qor_SoftwareProfile* getSoftwareProfile() const { return _softwareProfile.load(); }

    static int32_t getVersion();
    static uint32_t getMajorVersion() { return MajorVersion; }
    static uint32_t getMinorVersion() { return MinorVersion; }
    static uint32_t getBugCorrectionVersion() { return BugCorrectionVersion; }
    static uint32_t getBuildVersion() { return BuildVersion; }
    static std::string getVersionName();
    static std::string getCompilationDate() { return BuildDate; }
    static uint32_t getBackEndVersionNumber() { return BackEndVersionNumber; }
    void test() {}
    [[noreturn]] void abort();
    [[noreturn]] void exit(int status);

    // The Qor_Bus part.
    ~Qor_Qorstack() override;
    void pAboutToBeDestroyed() override;
    bool enumerate(bool keepFirmwareTooOld, bool keepFirmwareTooRecent) override;
    unsigned int getDeviceCount() override;
    Qor_Device* getDevice(unsigned int index) override;
    Qor_Device* getDevice(const std::string& uid) override;
    void closeAndCleanDeviceList() override;
    Qor_BusType getBusType() const override { return Qor_BusType_Library; }
    // Device-found events reach applications through the enumeration listeners.
    void addCallBackOnDeviceFound(Qor_Bus::CallBackOnDeviceFound*) override {}
    void lockAll() override;
    bool tryLockAll() override;
    void unlockAll() override;
    bool isValidDevice(const Qor_Device* device) const override;
    void purgeDevices() override;
    // The library itself has no configuration.
    Qor_BusConfiguration* getBusConfiguration() override { return nullptr; }
    bool refreshDeviceList(DeviceListChangeCause cause) override;
    Qor_Device* getDeviceByPath(const std::string& path) override;
    std::list<Qor_Device*> getDeviceByUid(const std::string& uid) override;

    // The library's own.
    virtual Qor_Device* getLockedDevice(const std::string& uid);
    virtual bool enumerateAssyncStart(bool keepFirmwareTooOld, bool keepFirmwareTooRecent);
    virtual bool enumerateAssyncIsRunning();
    virtual bool enumerateAssyncWaitFor();
    virtual bool startRpcServer();
    virtual bool stopRpcServer();
    virtual bool enableBus(Qor_BusType busType);
    virtual bool isBusEnabled(Qor_BusType busType);
    virtual void disableBus(Qor_BusType busType);
    // Disables the bus if it is this library's; false when the library does not hold it.
    bool pDisableBusObject(Qor_Bus* bus);
    virtual Qor_ErrorCode getBusEnumerateStatus(Qor_BusType busType);
    virtual bool isRpcServerRunning();
    void onBusDeviceFound(Qor_BusType busType, Qor_SupportState supportState, std::string title,
                          std::string description) override;
    bool onDeviceArrival(Qor_Device* device, Qor_SupportState supportState,
                         const Qor_BusType& busType, const std::string& title,
                         const std::string& description) override;
    bool onDeviceLeft(Qor_Device* device, const Qor_BusType& busType) override;
    void onDeviceListChanged() override;

    // Buses.
    Qor_Bus* createBus(Qor_BusType busType);
    Qor_Bus* createBus_multiplateform(Qor_BusType busType);
    void Qor_QorstackPlateformSpecific() {}
    Qor_BusConfiguration* getBusConfiguration(Qor_BusType busType);
    template <int BusType>
    typename Qor_BUSCONFIGURATION<BusType>::type* getBusConfiguration() {
        return dynamic_cast<typename Qor_BUSCONFIGURATION<BusType>::type*>(
            getBusConfiguration(static_cast<Qor_BusType>(BusType)));
    }
    bool sendDmxSyncPacket();
    int getRpcVersion() const { return 0; }
    // The Art-Net bus's ArtSync broadcast; the Art-Net bus installs it when it lands.
    using DmxSyncSender = bool (*)(Qor_Bus* artNetBus);
    static void setDmxSyncSender(DmxSyncSender sender);

    // Devices across buses, in ascending bus type.
    Qor_Device* getDevice(const std::string& uid, Qor_BusType busType);
    std::list<Qor_Device*> getDeviceByUid(const std::string& uid, Qor_BusType busType);
    // True when no enumeration runs; otherwise waits for its end, or fails with error 24.
    bool checkAll(bool wait, bool unused = false);
    static std::vector<Qor_DeviceTypeId> getMainSupportedDevices();
    static std::vector<Qor_DeviceTypeId> getAllDeviceTypeId();

    // Enumeration.
    void enumerateAsyncThreadFinalyze(Qor_EnumerateThread* thread);
    void addCallBackEnumerate(CallBackEnumerate* listener);
    void removeCallBackEnumerate(CallBackEnumerate* listener);
    void emitOnBusError(Qor_BusType busType, Qor_ErrorCode error);
    void emitOnDeviceFound(Qor_BusType busType, Qor_SupportState supportState,
                           const std::string& title, const std::string& description);
    void emitEndEnumeration(Qor_ErrorCode error);
    // Holds the library mutex until it returns. With lock, the device comes locked.
    Qor_Device* waitForDeviceWithUID(const std::string& uid, uint32_t timeoutMs, bool passOn,
                                     bool lock);
    // The announcer reads it while it serves requests by path and state notices.
    bool isEnumerating() const { return _enumerationRunning.load(); }

    // Services.
    Qor_ThreadPool* getThreadPool() const { return _threadPool; }
    Qor_NetworksManager* getNetworksManager();
    static std::list<const Qor_Network*> getUsedNetworks();
    static bool isLanAvailable();
    void refreshNetworksList();
    // Null until the first setSoftware has made the announcer.
    Qor_InterCom* getInterCom() const;
    static Qor_ErrorCode getLastError() { return Qor_Object::getLastError(); }
    static std::string getLastErrorDescription() { return Qor_Object::getLastErrorDescription(); }
    std::ostream* getErrorStream() const { return &getClassErrorStream(); }
    std::ostream* getInfoStream() const { return &getClassInfoStream(); }
    std::ostream* getWarningStream() const { return &getClassWarningStream(); }
    static void setErrorStream(std::ostream* stream) { setClassErrorStream(stream); }
    static void setInfoStream(std::ostream* stream) { setClassInfoStream(stream); }
    static void setWarningStream(std::ostream* stream) { setClassWarningStream(stream); }
    static void setResourcesPath(const std::string& path);
    static void setAssetDir(const Qor_WString& folder);
    static Qor_WString getAssetDir();

    static void setReachabilityCheck(ReachabilityCheck check);
    // What setSoftware does through the components above the object model, which fill these
    // as the library loads: the announcer to the other instances is made by the factory (null
    // without memory; no factory, no announcer), and the software's name is told to the hook
    // once the announcer enumerates (the HTTP client's user agent carries it).
    using InstanceAnnouncerFactory = Qor_InstanceAnnouncer* (*)(Qor_Qorstack& library);
    using SoftwareNameHook = void (*)(const std::string& name);
    static void setInstanceAnnouncerFactory(InstanceAnnouncerFactory factory);
    static void setSoftwareNameHook(SoftwareNameHook hook);
    static void setFirmwareVersionReader(FirmwareVersionReader reader);

    // Library services for devices and buses.
    const Qor_SoftwareProfile& getSoftwareProfileOrStandard() const override;
    bool sendNewDeviceStatus(const std::string& uid, Qor_DeviceState state) override;
    Qor_ThreadPool* getJobPool() const override { return _threadPool; }
    std::string getOtherInstanceSoftwareName(uint64_t instanceId) override;
    bool askCloseDeviceInOtherInstance(const std::string& uid) override;

protected:
    void pOnDuplicatePathUid(const Qor_Device* recorded, Qor_Device* refused) override;

private:
    Qor_Qorstack();
    // Steps 5 to 7 of a bus's end of enumeration; the caller holds the thread-list lock.
    void pFinalizeLocked(Qor_EnumerateThread* thread);
    void pDisableOneBus(Qor_BusType busType);
    bool pEnableOneBus(Qor_BusType busType);
    void pReleaseLockedBuses();
    // Waits for a running enumeration, then takes the library mutex and every bus it
    // can within the destruction time-out. False when the library mutex stayed busy.
    bool pQuiesce();
    // Gives back what this thread holds of a bus, so that no mutex is destroyed locked.
    static void pReleaseForDeletion(Qor_Bus* bus);

    static std::atomic<Qor_Qorstack*> instance;

    std::map<Qor_BusType, Qor_Bus*> _buses;
    std::map<Qor_BusType, Qor_ErrorCode> _enumerateStatus;
    mutable Qor_ReadWriteLock _enumerateStatusLock;
    std::atomic<Qor_SoftwareCode> _software{Qor_SoftwareCode_NotSet};
    std::atomic<Qor_SoftwareProfile*> _softwareProfile{nullptr};
    std::string _softwareName;
    mutable Qor_Mutex _softwareNameMutex{Qor_Mutex::Recursive};
    Qor_ListenerManager<CallBackEnumerate> _enumerateListeners;
    std::list<DeviceArrivalWaiter*> _arrivalWaiters;
    Qor_Mutex _arrivalWaitersMutex{Qor_Mutex::Recursive};
    std::list<Qor_Bus*> _lockedBuses;
    // Buses another thread still held locked when the object was destroyed: never deleted.
    std::list<Qor_Bus*> _heldBuses;
    bool _quiesced = false;
    Qor_ThreadPool* _threadPool = nullptr;
    std::list<Qor_EnumerateThread*> _enumerateThreads;
    Qor_ReadWriteLock _enumerateThreadsLock;
    std::atomic<bool> _enumerationRunning{false};
    // Callers inside enumerate or enumerateAssyncWaitFor: the destruction waits for them
    // to leave, as the enumeration's end wakes them with it.
    std::atomic<int> _enumerationCallers{0};
    Qor_Mutex _enumerationEndMutex{Qor_Mutex::Recursive};
    Qor_WaitCondition _enumerationEndCondition;
    std::atomic<Qor_InstanceAnnouncer*> _announcer{nullptr};
    Qor_NetworksManager* _networksManager = nullptr;
    Qor_Mutex _networksManagerMutex{Qor_Mutex::Recursive};
};

// The library object, created on first use.
Qor_Qorstack* libQRV();
