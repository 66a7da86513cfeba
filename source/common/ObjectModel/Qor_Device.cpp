#include "ObjectModel/Qor_Device.h"

#include <algorithm>
#include <atomic>
#include <string>
#include <utility>

#include "Cryptography/Qor_Secrets.h"
#include "ObjectModel/Qor_DeviceTypeNames.h"
#include "ObjectModel/Qor_LibraryServices.h"
#include "Runtime/Qor_CallerInside.h"
#include "Runtime/Qor_Debug.h"
#include "Runtime/Qor_Error.h"
#include "Runtime/Qor_ErrorKept.h"
#include "Runtime/Qor_HighResolutionTimer.h"
#include "Runtime/Qor_MutexLocker.h"
#include "Runtime/Qor_Thread.h"

namespace {

const char* const kUnknownState = "Unknown state";

// Constant-initialised: already there when the upper components fill them as the library loads.
std::atomic<Qor_Device::DmxModeHook> dmxModeHook{nullptr};
std::atomic<Qor_Device::StoreRefreshHook> storeRefreshHook{nullptr};

// The device mutex is taken through const queries too.
Qor_Mutex* deviceMutex(const Qor_Device* device) {
    return const_cast<Qor_Mutex*>(static_cast<const Qor_Mutex*>(device));
}

}  // namespace

const std::string Qor_Device::StateName[14] = {"Closed",
                                               "Open not initialised",
                                               "Need Firmware upgrade",
                                               "Need Firmware downgrade",
                                               kUnknownState,
                                               "Open",
                                               "Open parital",
                                               kUnknownState,
                                               kUnknownState,
                                               "Error",
                                               "Error Disconnected",
                                               "Restarting",
                                               "Device Destroyed",
                                               "Busy by another app"};

Qor_Device::Qor_Device() : Qor_Object("Qor_Device"), Qor_Mutex(Qor_Mutex::Recursive) {}

Qor_Device::~Qor_Device() {
    _fileManagers.clear();
    // The final notice goes out whatever the emit switch says: holders must forget us.
    _stateListeners.emitListener(&DeviceStateChangeListener::onDeviceStateChange,
                                 static_cast<Qor_Device*>(this), getDeviceState(),
                                 Qor_DeviceState_DeviceDestroyed);
}

bool Qor_Device::isInterfaceSupported(Qor_InterfaceType) const { return false; }

Qor_Interface* Qor_Device::getInterface(Qor_InterfaceType type) {
    QOR_SET_ERROR(Qor_Error_Qor_NotSupported,
                  "Unsupported interface " + std::to_string(static_cast<int32_t>(type)));
    return nullptr;
}

std::string Qor_Device::getSVG() const { return std::string(); }

Qor_WString Qor_Device::getDeviceName() { return Qor_WString(); }

bool Qor_Device::canRestart() { return false; }

bool Qor_Device::open_NoTryAgain(uint64_t timeoutMs) {
    Qor_HighResolutionTimer timer;
    const uint64_t pauseMs = getOpenRetryPauseMs(timeoutMs);
    for (;;) {
        if (open(true)) return true;
        const Qor_ErrorCode error = Qor_Object::getLastError();
        if (error != Qor_Error_Qor_InternalUsbError && error != Qor_Error_TryAgain) return false;
        if (timer.getElapsedMilliSeconds() >= timeoutMs) {
            QOR_SET_ERROR(Qor_Error_Qor_TimeOut, std::string());
            return false;
        }
        Qor_Thread::msleep(pauseMs);
    }
}

uint64_t Qor_Device::getOpenRetryPauseMs(uint64_t timeoutMs) {
    return std::clamp<uint64_t>(timeoutMs / 100, 10, 300);
}

void Qor_Device::pAboutToBeDestroyed() {
    if (getDeviceState() == Qor_DeviceState_Open) close(Qor_DeviceState_Closed, Qor_Error_NoError);
    setDeviceState(Qor_DeviceState_DeviceDestroyed);
    pLetStateWaitersLeave();
    Qor_Object::pAboutToBeDestroyed();
}

void Qor_Device::pLetStateWaitersLeave() {
    if (_stateWaiters.load() == 0) return;
    // Woken by the state above, they need the mutex to leave their wait. Held by another
    // thread, it is that thread's to let go; held here (the try then takes one more level),
    // every level goes for as long, at most a bounded time.
    if (!Qor_Mutex::tryLock()) {
        Qor_CallerInside::waitForNone(_stateWaiters, StateWaitersLeaveMs);
        return;
    }
    const unsigned int levels = getLockCount();
    for (unsigned int i = 0; i < levels; ++i) Qor_Mutex::unlock();
    Qor_CallerInside::waitForNone(_stateWaiters, StateWaitersLeaveMs);
    for (unsigned int i = 1; i < levels; ++i) Qor_Mutex::lock();
}

void Qor_Device::stateEntryAction(Qor_DeviceState, Qor_DeviceState) {}

bool Qor_Device::pOpenCommunication(bool) { return true; }

bool Qor_Device::pRestart(bool, bool) {
    QOR_SET_ERROR(Qor_Error_Qor_NotSupported, std::string());
    return false;
}

void Qor_Device::pClose(Qor_DeviceState finalState, Qor_ErrorCode) {
    setDeviceState(finalState);
    _fileManagers.clear();
    if (isInterfaceSupported(Qor_InterfaceType_DmxIo)) pDmxModeStep(DmxModeStep::SetUnknown);
}

bool Qor_Device::initialize(bool full) {
    if (!full) return true;
    // A link rebuilt while open initialises again from inside a store's own disk request:
    // the listed stores live on (that request runs in one of them) and read the medium afresh.
    if (!_fileManagers.empty()) {
        if (StoreRefreshHook refresh = storeRefreshHook.load())
            for (Qor_FileManagerInterface* store : _fileManagers)
                if (store) refresh(store);
        return true;
    }
    setFileManagerInterface(pFileManagerInterfaceFactory());
    return true;
}

void Qor_Device::deInitialize() {}

Qor_FileManagerInterface* Qor_Device::fileManagerDefaultInterface() {
    return _fileManagers.size() == 1 ? _fileManagers.front() : nullptr;
}

uint64_t Qor_Device::getBusyApplication() { return _busyApplication.load(); }

bool Qor_Device::closeDeviceInOtherQorInstance(uint64_t timeoutMs) {
    Qor_MutexLocker locker(this);
    if (!locker.isLocked()) return false;
    Qor_HighResolutionTimer timer;
    if (!Qor_LibraryServices::get().askCloseDeviceInOtherInstance(getUid())) return false;
    // The announcer moves the device out of Busy once the other instance reports it closed.
    while (getDeviceState() == Qor_DeviceState_BusyByAnotherApp) {
        const uint64_t elapsed = timer.getElapsedMilliSeconds();
        if (elapsed >= timeoutMs) {
            QOR_SET_ERROR(Qor_Error_Qor_TimeOut, std::string());
            return false;
        }
        waitForStateChange(timeoutMs - elapsed);
    }
    // A device destroyed meanwhile was not handed over.
    if (getDeviceState() == Qor_DeviceState_DeviceDestroyed) {
        QOR_SET_ERROR(Qor_Error_Qor_DeviceDisconnected, std::string());
        return false;
    }
    return true;
}

bool Qor_Device::hack() {
    QOR_SET_ERROR(Qor_Error_Qor_NotSupported, std::string());
    return false;
}

bool Qor_Device::initializeBusyDeviceWithInterCom(uint64_t&) {
    QOR_SET_ERROR(Qor_Error_Qor_NotSupported, std::string());
    return false;
}

bool Qor_Device::waitForStateChange(uint64_t timeoutMs) {
    // The condition releases one level of the mutex; a caller holding it deeper would
    // keep the changing thread out until the time-out, so the extra levels go too.
    const unsigned int extraLevels = getLockCount() > 0 ? getLockCount() - 1 : 0;
    const Qor_CallerInside inside(_stateWaiters);
    for (unsigned int i = 0; i < extraLevels; ++i) Qor_Mutex::unlock();
    const bool woken = _stateCondition.wait(this, timeoutMs);
    for (unsigned int i = 0; i < extraLevels; ++i) Qor_Mutex::lock();
    return woken;
}

std::string Qor_Device::getPathUid() const { return getDevicePath() + "-" + getUid(); }

bool Qor_Device::open(bool full) {
    Qor_MutexLocker locker(this);
    if (!locker.isLocked()) return false;
    return pOpen(full);
}

bool Qor_Device::pOpen(bool full) {
    switch (getDeviceState()) {
        case Qor_DeviceState_Open:
            if (full) {
                QOR_SET_ERROR(Qor_Error_Qor_DeviceAlreadyOpened, std::string());
                return true;
            }
            break;
        case Qor_DeviceState_OpenPartial:
            if (!full) {
                QOR_SET_ERROR(Qor_Error_Qor_DeviceAlreadyOpened, std::string());
                return true;
            }
            break;
        case Qor_DeviceState_DeviceDestroyed:
            QOR_SET_ERROR(Qor_Error_Qor_DeviceDisconnected, std::string());
            return false;
        case Qor_DeviceState_Closed:
        case Qor_DeviceState_OpenNotInitialized:
        case Qor_DeviceState_NeedFirmwareUpgrade:
        case Qor_DeviceState_NeedFirmwareDowngrade:
        case Qor_DeviceState_Error:
        case Qor_DeviceState_ErrorDisconnected:
        case Qor_DeviceState_Restarting:
        case Qor_DeviceState_BusyByAnotherApp:
            break;
        default:
            pWriteUnmanagedStateLine(getDeviceState());
            QOR_SET_ERROR(Qor_Error_UnknownError, std::string());
            return false;
    }

    if (!isCommunicationOpen() && !openCommunication(full)) {
        const Qor_ErrorCode error = Qor_Object::getLastError();
        // A secrets file others may read is refused with 30 too: that is no other program.
        if (Qor_Secrets::isLastErrorFromSecrets()) return false;
        if (error != Qor_Error_System_PermissionDenied && error != Qor_Error_Qor_DeviceAlreadyInUse)
            return false;
        uint64_t busyApplication = 0;
        const bool known = initializeBusyDeviceWithInterCom(busyApplication);
        const Qor_ErrorCode busyError = Qor_Object::getLastError();
        if (known || busyError == Qor_Error_Qor_FirmwareTooOld ||
            busyError == Qor_Error_Qor_FirmwareTooRecent) {
            _busyApplication = busyApplication;
            const std::string name =
                Qor_LibraryServices::get().getOtherInstanceSoftwareName(busyApplication);
            QOR_SET_ERROR(Qor_Error_Qor_DeviceAlreadyInUse,
                          "The device is already used by " + name);
            setDeviceState(Qor_DeviceState_BusyByAnotherApp);
            return false;
        }
        _busyApplication = 0;
        QOR_SET_ERROR(error, std::string());
        return false;
    }

    if (!initialize(full)) return false;
    setDeviceState(full ? Qor_DeviceState_Open : Qor_DeviceState_OpenPartial);
    return true;
}

void Qor_Device::pWriteUnmanagedStateLine(Qor_DeviceState state) const {
    Qor_Debug::writeErrorLine(this, "Qor_Device::open",
                              "unmanaged new state:" + std::to_string(static_cast<int32_t>(state)));
}

void Qor_Device::close(Qor_DeviceState finalState, Qor_ErrorCode error) {
    Qor_MutexLocker locker(this);
    if (!locker.isLocked()) return;
    const Qor_DeviceState state = getDeviceState();
    if (state == Qor_DeviceState_Closed || state == Qor_DeviceState_BusyByAnotherApp) return;
    if (_closing) return;
    _closing = true;
    pClose(finalState, error);
    _closing = false;
}

bool Qor_Device::restart(bool showAsHotPlug, bool waitForDevice) {
    Qor_MutexLocker locker(this);
    if (!locker.isLocked()) return false;
    return pRestart(showAsHotPlug, waitForDevice);
}

std::string Qor_Device::getNameForDeviceState(Qor_DeviceState state) {
    const int32_t value = static_cast<int32_t>(state);
    if (value < 0 || value >= static_cast<int32_t>(std::size(StateName))) return kUnknownState;
    return StateName[value];
}

bool Qor_Device::isClosedState(Qor_DeviceState state) {
    switch (state) {
        case Qor_DeviceState_Closed:
        case Qor_DeviceState_Error:
        case Qor_DeviceState_ErrorDisconnected:
        case Qor_DeviceState_DeviceDestroyed:
        case Qor_DeviceState_BusyByAnotherApp:
            return true;
        default:
            return false;
    }
}

bool Qor_Device::isCommunicationOpen() const {
    Qor_MutexLocker locker(deviceMutex(this));
    if (!locker.isLocked()) return false;
    return pIsCommunicationOpen();
}

bool Qor_Device::openCommunication(bool full) {
    if (!pOpenCommunication(full)) return false;
    setDeviceState(Qor_DeviceState_OpenNotInitialized);
    _busyApplication = 0;
    return true;
}

// Telling other instances is a side matter of the state change: whatever the uid
// lookup raises (a plain bootloader object has no serial) must not reach the caller.
void Qor_Device::pSendNewStatus(Qor_DeviceState newState) {
    const Qor_ErrorKept kept;
    const std::string uid = getUid();
    if (!uid.empty()) Qor_LibraryServices::get().sendNewDeviceStatus(uid, newState);
}

void Qor_Device::setDeviceState(Qor_DeviceState newState) {
    Qor_MutexLocker locker(this);
    if (!locker.isLocked()) return;
    const Qor_DeviceState oldState = getDeviceState();
    if (oldState == Qor_DeviceState_DeviceDestroyed) return;

    if (newState == Qor_DeviceState_ErrorDisconnected &&
        isInterfaceSupported(Qor_InterfaceType_DmxIo)) {
        // A second disconnection must not back up the unknown modes over the saved ones.
        if (pDmxModeStep(_dmxModesSaved ? DmxModeStep::SetUnknown
                                        : DmxModeStep::BackUpThenSetUnknown))
            _dmxModesSaved = true;
    }

    if (newState != oldState) {
        _state = newState;
        _stateCondition.wakeAll();
        stateEntryAction(oldState, newState);
        if (_emitStateChange) emitOnDeviceStateChange(this, oldState, newState);
        pSendNewStatus(newState);
    }

    if (newState == Qor_DeviceState_Open && _dmxModesSaved && pDmxModeStep(DmxModeStep::Restore))
        _dmxModesSaved = false;
}

bool Qor_Device::pDmxModeStep(DmxModeStep step) {
    Qor_Interface* dmxIo = getInterface(Qor_InterfaceType_DmxIo);
    const DmxModeHook hook = dmxModeHook.load();
    return dmxIo && hook && hook(dmxIo, step);
}

void Qor_Device::setDmxModeHook(DmxModeHook hook) { dmxModeHook.store(hook); }

void Qor_Device::setStoreRefreshHook(StoreRefreshHook hook) { storeRefreshHook.store(hook); }

void Qor_Device::addDeviceStateChangeListener(DeviceStateChangeListener* listener) {
    if (listener) _stateListeners.addListener(listener);
}

void Qor_Device::removeDeviceStateChangeListener(DeviceStateChangeListener* listener,
                                                 bool* pending) {
    _stateListeners.removeListener(listener, pending);
}

void Qor_Device::emitOnDeviceStateChange(Qor_Device* device, Qor_DeviceState oldState,
                                         Qor_DeviceState newState) {
    _stateListeners.emitListener(&DeviceStateChangeListener::onDeviceStateChange, device, oldState,
                                 newState);
}

const std::string& Qor_Device::getDeviceTypeName() const {
    return Qor_DeviceTypeNames::getDeviceTypeNameForTypeId(getDeviceTypeId());
}

namespace {

// Every byte the text holds, up to its capacity, is zeroed where it is.
void wipeText(std::string& text) {
    text.resize(text.capacity());
    volatile char* bytes = text.data();
    for (size_t i = 0; i < text.size(); ++i) bytes[i] = 0;
    text.clear();
}

}  // namespace

void Qor_Device::setCredential(const std::string& password, const std::string& login) {
    wipeText(_credential);
    _credential = password;
    _login = login;
}

void Qor_Device::setCredential(const std::string& password) { setCredential(password, "software"); }

void Qor_Device::setCredential(std::string&& password, const std::string& login) {
    setCredential(static_cast<const std::string&>(password), login);
    wipeText(password);
}

void Qor_Device::setCredential(std::string&& password) {
    setCredential(std::move(password), "software");
}

bool Qor_Device::takeOwnerShip() {
    Qor_MutexLocker locker(this);
    _userOwnerShip = true;
    return true;
}

bool Qor_Device::releaseOwnerShip() {
    Qor_MutexLocker locker(this);
    _userOwnerShip = false;
    return true;
}

void Qor_Device::setFileManagerInterface(const std::vector<Qor_FileManagerInterface*>& managers) {
    _fileManagers.clear();
    _fileManagers = managers;
}
