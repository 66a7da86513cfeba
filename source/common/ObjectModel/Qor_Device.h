#pragma once

#include <atomic>
#include <cstdint>
#include <string>
#include <vector>

#include "ObjectModel/Qor_BusType.h"
#include "ObjectModel/Qor_DeviceState.h"
#include "ObjectModel/Qor_DeviceTypeId.h"
#include "ObjectModel/Qor_INTERFACE.h"
#include "ObjectModel/Qor_Interface.h"
#include "ObjectModel/Qor_InterfaceType.h"
#include "Runtime/Qor_ApiObject.h"
#include "Runtime/Qor_ListenerManager.h"
#include "Runtime/Qor_Mutex.h"
#include "Runtime/Qor_WString.h"
#include "Runtime/Qor_WaitCondition.h"

class Qor_FileManagerInterface;

// Base of every device object. The device is its own (recursive) lock, the device
// mutex; opening, closing, errors, disconnection, destruction and other library
// instances drive its state machine, and every effective change wakes the waiters,
// runs stateEntryAction, tells the listeners and the other instances, in that order,
// on the changing thread with the device mutex held.
//
// Models fill in the protected steps (pOpenCommunication, initialize, pClose, pRestart)
// and answer getInterface with themselves seen as the interface. A model that overrides
// getInterface adds "using Qor_Device::getInterface;" to keep getInterface<N>() visible.
// Devices are deleted only through DeleteDeviceAndNull or a bus's deferred deletion.
class Qor_Device : public Qor_ApiObject, public virtual Qor_Mutex {
public:
    class DeviceStateChangeListener : public Qor_Listener {
    public:
        virtual void onDeviceStateChange(Qor_Device* device, Qor_DeviceState oldState,
                                         Qor_DeviceState newState) = 0;
    };

    // Names by state value; values that are not states read "Unknown state".
    static const std::string StateName[14];

    Qor_Device();
    Qor_Device(const Qor_Device&) = delete;
    Qor_Device& operator=(const Qor_Device&) = delete;
    ~Qor_Device() override;

    virtual bool isInterfaceSupported(Qor_InterfaceType type) const;
    // The base supports nothing: error 19 "Unsupported interface <type>", null.
    virtual Qor_Interface* getInterface(Qor_InterfaceType type);
    virtual Qor_DeviceTypeId getDeviceTypeId() const = 0;
    virtual Qor_BusType getOwnerBusType() const = 0;
    virtual std::string getSVG() const;
    virtual Qor_WString getDeviceName();
    virtual bool canRestart();
    // Full open, retried while the transport answers "try again" or an internal USB error.
    virtual bool open_NoTryAgain(uint64_t timeoutMs);
    // The pause between those tries: a hundredth of the time-out, kept within 10..300 ms.
    static uint64_t getOpenRetryPauseMs(uint64_t timeoutMs);

    // What state changes and a repeated initialisation do through the DMX ports and the file
    // stores, whose components stand above this one: each fills its hook as the library loads
    // (an empty hook does nothing, as for a device without that interface).
    enum class DmxModeStep { SetUnknown, BackUpThenSetUnknown, Restore };
    // Takes the step on the interface getInterface gave for DMX I/O; false when it is none.
    using DmxModeHook = bool (*)(Qor_Interface* dmxIo, DmxModeStep step);
    // Has the store read its medium afresh.
    using StoreRefreshHook = void (*)(Qor_FileManagerInterface* store);
    static void setDmxModeHook(DmxModeHook hook);
    static void setStoreRefreshHook(StoreRefreshHook hook);
    void pAboutToBeDestroyed() override;

protected:
    virtual void stateEntryAction(Qor_DeviceState oldState, Qor_DeviceState newState);
    virtual bool pOpenCommunication(bool full);
    virtual bool pRestart(bool showAsHotPlug, bool waitForDevice);
    // The device bases override it and call it.
    virtual void pClose(Qor_DeviceState finalState, Qor_ErrorCode error);
    virtual bool pIsCommunicationOpen() const = 0;

public:
    // Models override it and call it; a full initialisation stores the file managers.
    virtual bool initialize(bool full);
    virtual void deInitialize();

protected:
    // The model's file-manager interfaces; the device refers to them, never deletes them.
    virtual std::vector<Qor_FileManagerInterface*> pFileManagerInterfaceFactory() = 0;

public:
    // The only file manager, or null when there is none or several.
    virtual Qor_FileManagerInterface* fileManagerDefaultInterface();
    virtual uint64_t getBusyApplication();
    // Asks the other instance holding the device to close it and waits until it has
    // (the device leaves Busy by another app), at most timeoutMs.
    virtual bool closeDeviceInOtherQorInstance(uint64_t timeoutMs);
    virtual bool hack();
    virtual bool initializeBusyDeviceWithInterCom(uint64_t& busyApplication);
    // Caller holds the device mutex (at any depth); the wait releases it meanwhile.
    virtual bool waitForStateChange(uint64_t timeoutMs);
    virtual std::string getDevicePath() const = 0;
    // getDevicePath() "-" getUid()
    virtual std::string getPathUid() const;
    virtual std::string getUid() const = 0;

    // Full open gives Open, partial gives Open partial.
    bool open(bool full);
    void close(Qor_DeviceState finalState, Qor_ErrorCode error);
    bool restart(bool showAsHotPlug, bool waitForDevice);

    Qor_DeviceState getDeviceState() const { return _state.load(); }
    bool isOpen() const { return getDeviceState() == Qor_DeviceState_Open; }
    std::string getDeviceStateName() const { return getNameForDeviceState(getDeviceState()); }
    static std::string getNameForDeviceState(Qor_DeviceState state);
    // Closed, Error, Error Disconnected, Device Destroyed or Busy by another app: the
    // states in which a bus drops a device it does not need to keep before enumerating.
    static bool isClosedState(Qor_DeviceState state);
    bool isCommunicationOpen() const;
    bool openCommunication(bool full);
    void setDeviceState(Qor_DeviceState newState);
    bool isClosing() const { return _closing.load(); }

    void addDeviceStateChangeListener(DeviceStateChangeListener* listener);
    void removeDeviceStateChangeListener(DeviceStateChangeListener* listener,
                                         bool* pending = nullptr);
    // Off: states still change and waiters wake, but listeners hear nothing.
    void setEmitStateChange(bool emit) { _emitStateChange = emit; }
    bool isEmitStateChange() const { return _emitStateChange.load(); }
    void emitOnDeviceStateChange(Qor_Device* device, Qor_DeviceState oldState,
                                 Qor_DeviceState newState);

    bool isSuportedInterface(Qor_InterfaceType type) const { return isInterfaceSupported(type); }
    // getInterface(N) downcast to its class; null when missing or of another class.
    template <int N>
    typename Qor_INTERFACE<N>::type* getInterface() {
        Qor_Interface* found = getInterface(static_cast<Qor_InterfaceType>(N));
        return found ? dynamic_cast<typename Qor_INTERFACE<N>::type*>(found) : nullptr;
    }

    std::vector<Qor_FileManagerInterface*> fileManagerInterfaces() { return _fileManagers; }
    const std::vector<Qor_FileManagerInterface*>& fileManagerInterfaces() const {
        return _fileManagers;
    }

    const std::string& getDeviceTypeName() const;

    // The credential replaced is wiped; a temporary handed over is wiped once copied, so no
    // copy of a password stays behind in freed memory.
    void setCredential(const std::string& password, const std::string& login);
    void setCredential(const std::string& password);
    void setCredential(std::string&& password, const std::string& login);
    void setCredential(std::string&& password);
    std::string getCredential() const { return _credential; }
    std::string getLogin() const { return _login; }

    // The user's mark keeps a closed device on its bus across enumerations.
    using Qor_Object::releaseOwnerShip;
    using Qor_Object::takeOwnerShip;
    bool takeOwnerShip();
    bool releaseOwnerShip();
    bool isUserOwnerShip() const { return _userOwnerShip.load(); }

    template <typename T>
    static void DeleteDeviceAndNull(T*& device) {
        if (!device) return;
        Qor_Device* base = device;
        if (!base->isAboutToBeDestroyed()) {
            const bool locked = base->Qor_Mutex::lock();
            if (!base->isAboutToBeDestroyed()) base->pAboutToBeDestroyed();
            if (locked) base->Qor_Mutex::unlock();
        }
        delete device;
        device = nullptr;
    }

protected:
    void setFileManagerInterface(const std::vector<Qor_FileManagerInterface*>& managers);

private:
    bool pOpen(bool full);
    // After the destroyed state's wake: the threads in waitForStateChange leave first.
    void pLetStateWaitersLeave();
    static constexpr uint64_t StateWaitersLeaveMs = 2000;
    // The DMX I/O interface's step through the hook; false without the interface or the hook.
    bool pDmxModeStep(DmxModeStep step);
    void pWriteUnmanagedStateLine(Qor_DeviceState state) const;
    void pSendNewStatus(Qor_DeviceState newState);

    std::atomic<Qor_DeviceState> _state{Qor_DeviceState_Closed};
    Qor_WaitCondition _stateCondition;
    // Threads inside waitForStateChange: its wait lets the device mutex go, so a destruction
    // that holds the mutex lets them leave before it frees the condition.
    std::atomic<int> _stateWaiters{0};
    Qor_ListenerManager<DeviceStateChangeListener> _stateListeners;
    std::atomic<bool> _userOwnerShip{false};
    std::atomic<bool> _emitStateChange{true};
    bool _dmxModesSaved = false;
    std::atomic<uint64_t> _busyApplication{0};
    std::vector<Qor_FileManagerInterface*> _fileManagers;
    std::string _credential;
    std::string _login{"software"};
    // Read without the mutex by callers that skip a close under way.
    std::atomic<bool> _closing{false};
};
