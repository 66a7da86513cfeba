// Enumeration over every enabled bus, and device arrivals: the Qor_Qorstack
// operations that run on the enumeration threads and the buses' threads.
#include <new>

#include "ObjectModel/Qor_Device.h"
#include "ObjectModel/Qor_EnumerateThread.h"
#include "ObjectModel/Qor_Qorstack.h"
#include "Runtime/Qor_CallerInside.h"
#include "Runtime/Qor_Debug.h"
#include "Runtime/Qor_MutexLocker.h"
#include "Runtime/Qor_RWLLocker.h"

namespace {

// The longest an enumeration is waited for, and the slices of that wait.
constexpr uint64_t EnumerationWaitLimitMs = 60000;
constexpr uint64_t EnumerationWaitSliceMs = 10000;

}  // namespace

bool Qor_Qorstack::enumerate(bool keepFirmwareTooOld, bool keepFirmwareTooRecent) {
    const Qor_CallerInside inside(_enumerationCallers);
    if (!enumerateAssyncStart(keepFirmwareTooOld, keepFirmwareTooRecent)) return false;
    return enumerateAssyncWaitFor();
}

bool Qor_Qorstack::enumerateAssyncStart(bool keepFirmwareTooOld, bool keepFirmwareTooRecent) {
    if (getSoftware() == Qor_SoftwareCode_NotSet) {
        Qor_Debug::writeErrorLine(this, "Qor_Qorstack::enumerateAssyncStart",
                                  "Please call setSoftware() before ");
        QOR_SET_ERROR(Qor_Error_UsageError, "");
        return false;
    }
    // Refused before the library mutex too: a listener of the running enumeration may
    // ask while another thread holds the library mutex and waits for that enumeration.
    if (_enumerationRunning.load()) {
        QOR_SET_ERROR(Qor_Error_UsageError, "");
        return false;
    }
    Qor_MutexLocker locker(static_cast<Qor_Mutex*>(this));
    if (_enumerationRunning.load()) {
        QOR_SET_ERROR(Qor_Error_UsageError, "");
        return false;
    }
    _enumerationRunning.store(true);
    bool result = true;
    clearDevicesUIDs();
    {
        Qor_RWLLocker status(_enumerateStatusLock, Qor_ReadWriteLock::Write);
        _enumerateStatus.clear();
    }
    if (_buses.empty()) {
        enumerateAsyncThreadFinalyze(nullptr);
        return result;
    }
    Qor_RWLLocker threads(_enumerateThreadsLock, Qor_ReadWriteLock::Write);
    for (auto& entry : _buses) {
        auto* thread = new (std::nothrow)
            Qor_EnumerateThread(entry.second, keepFirmwareTooOld, keepFirmwareTooRecent, this);
        Qor_ErrorCode failure = Qor_Error_NoError;
        if (!thread) {
            QOR_SET_ERROR(Qor_Error_System_OutOfMemory, "");
            failure = Qor_Error_System_OutOfMemory;
        } else {
            _enumerateThreads.push_back(thread);
            if (!thread->start()) {
                failure =
                    getLastError() > Qor_Error_NoError ? getLastError() : Qor_Error_UnknownError;
                _enumerateThreads.remove(thread);
                delete thread;
            }
        }
        if (failure == Qor_Error_NoError) continue;
        // A bus whose thread never ran is left out of the count, so that the others
        // still end the enumeration; its status tells why.
        result = false;
        emitOnBusError(entry.first, failure);
        Qor_RWLLocker status(_enumerateStatusLock, Qor_ReadWriteLock::Write);
        _enumerateStatus[entry.first] = failure;
    }
    if (_enumerateThreads.empty()) pFinalizeLocked(nullptr);
    return result;
}

bool Qor_Qorstack::enumerateAssyncIsRunning() {
    if (_enumerationRunning.load()) return true;
    Qor_RWLLocker threads(&_enumerateThreadsLock);
    for (Qor_EnumerateThread* thread : _enumerateThreads) {
        if (thread->isRunning()) return true;
    }
    return false;
}

void Qor_Qorstack::enumerateAsyncThreadFinalyze(Qor_EnumerateThread* thread) {
    Qor_RWLLocker threads(_enumerateThreadsLock, Qor_ReadWriteLock::Write);
    pFinalizeLocked(thread);
}

void Qor_Qorstack::pFinalizeLocked(Qor_EnumerateThread* thread) {
    if (thread) {
        _enumerateThreads.remove(thread);
        Qor_RWLLocker status(_enumerateStatusLock, Qor_ReadWriteLock::Write);
        _enumerateStatus[thread->getBusType()] = thread->getErrorCode();
    }
    if (!_enumerateThreads.empty()) return;
    Qor_ErrorCode end = Qor_Error_NoError;
    {
        Qor_RWLLocker status(&_enumerateStatusLock);
        for (const auto& entry : _enumerateStatus) {
            if (entry.second != Qor_Error_NoError) end = Qor_Error_Qor_BusEnumerationFailed;
        }
    }
    emitEndEnumeration(end);
    Qor_MutexLocker locker(_enumerationEndMutex);
    _enumerationRunning.store(false);
    _enumerationEndCondition.wakeAll();
}

bool Qor_Qorstack::enumerateAssyncWaitFor() {
    const Qor_CallerInside inside(_enumerationCallers);
    Qor_HighResolutionTimer timer;
    {
        Qor_MutexLocker locker(_enumerationEndMutex);
        while (_enumerationRunning.load() &&
               timer.getElapsedMilliSeconds() < EnumerationWaitLimitMs)
            _enumerationEndCondition.wait(&_enumerationEndMutex, EnumerationWaitSliceMs);
    }
    if (_enumerationRunning.load()) {
        QOR_SET_ERROR(Qor_Error_Qor_TimeOut, "");
        return false;
    }
    bool allGood = true;
    Qor_RWLLocker status(&_enumerateStatusLock);
    for (const auto& entry : _enumerateStatus) {
        if (entry.second != Qor_Error_NoError) {
            QOR_SET_ERROR(Qor_Error_Qor_BusEnumerationFailed, "");
            allGood = false;
        }
    }
    return allGood;
}

Qor_ErrorCode Qor_Qorstack::getBusEnumerateStatus(Qor_BusType busType) {
    Qor_MutexLocker locker(static_cast<Qor_Mutex*>(this));
    Qor_RWLLocker status(&_enumerateStatusLock);
    auto found = _enumerateStatus.find(busType);
    return found == _enumerateStatus.end() ? Qor_Error_NotSet : found->second;
}

void Qor_Qorstack::addCallBackEnumerate(CallBackEnumerate* listener) {
    Qor_MutexLocker locker(static_cast<Qor_Mutex*>(this));
    _enumerateListeners.addListener(listener);
}

void Qor_Qorstack::removeCallBackEnumerate(CallBackEnumerate* listener) {
    Qor_MutexLocker locker(static_cast<Qor_Mutex*>(this));
    _enumerateListeners.removeListener(listener);
}

void Qor_Qorstack::emitOnBusError(Qor_BusType busType, Qor_ErrorCode error) {
    _enumerateListeners.emitListener(&CallBackEnumerate::onBusError, busType, error);
}

void Qor_Qorstack::emitOnDeviceFound(Qor_BusType busType, Qor_SupportState supportState,
                                     const std::string& title, const std::string& description) {
    _enumerateListeners.emitListener(&CallBackEnumerate::onDeviceFound, busType, supportState,
                                     title, description);
}

void Qor_Qorstack::emitEndEnumeration(Qor_ErrorCode error) {
    _enumerateListeners.emitListener(&CallBackEnumerate::onEndEnumerate, error);
}

void Qor_Qorstack::onBusDeviceFound(Qor_BusType busType, Qor_SupportState supportState,
                                    std::string title, std::string description) {
    emitOnDeviceFound(busType, supportState, title, description);
}

bool Qor_Qorstack::onDeviceArrival(Qor_Device* device, Qor_SupportState supportState,
                                   const Qor_BusType& busType, const std::string& title,
                                   const std::string& description) {
    bool matched = false;
    bool passOn = true;
    {
        Qor_MutexLocker locker(_arrivalWaitersMutex);
        const std::string uid = device ? device->getUid() : std::string();
        for (DeviceArrivalWaiter* waiter : _arrivalWaiters) {
            if (!device || waiter->uid != uid) continue;
            matched = true;
            passOn = waiter->passOn;
            Qor_MutexLocker waiterLocker(waiter->mutex);
            waiter->device = device;
            waiter->condition->wakeAll();
        }
    }
    if (!passOn) return matched;
    const bool wanted =
        Qor_Bus::emitOnDeviceArrival(device, supportState, busType, title, description);
    return wanted || matched;
}

bool Qor_Qorstack::onDeviceLeft(Qor_Device* device, const Qor_BusType& busType) {
    return Qor_Bus::emitOnDeviceLeft(device, busType);
}

void Qor_Qorstack::onDeviceListChanged() { Qor_Bus::emitOnDeviceListChanged(); }

Qor_Device* Qor_Qorstack::waitForDeviceWithUID(const std::string& uid, uint32_t timeoutMs,
                                               bool passOn, bool lock) {
    Qor_MutexLocker locker(static_cast<Qor_Mutex*>(this));
    Qor_Device* device = getDevice(uid);
    if (!device) {
        DeviceArrivalWaiter waiter;
        waiter.uid = uid;
        waiter.passOn = passOn;
        waiter.condition = new (std::nothrow) Qor_WaitCondition();
        if (!waiter.condition) {
            QOR_SET_ERROR(Qor_Error_System_OutOfMemory, "");
            return nullptr;
        }
        {
            Qor_MutexLocker listLocker(_arrivalWaitersMutex);
            _arrivalWaiters.push_back(&waiter);
        }
        {
            // The device is set and checked under the waiter's mutex, so an arrival
            // between listing and waiting is not lost; the two mutexes are never held
            // together here.
            Qor_MutexLocker waiterLocker(waiter.mutex);
            Qor_HighResolutionTimer timer;
            while (!waiter.device) {
                const uint64_t elapsed = timer.getElapsedMilliSeconds();
                if (elapsed >= timeoutMs) {
                    QOR_SET_ERROR(Qor_Error_Qor_TimeOut, "");
                    break;
                }
                // A spurious wake-up goes round again for the time left.
                waiter.condition->wait(&waiter.mutex, timeoutMs - elapsed);
            }
            device = waiter.device;
        }
        {
            Qor_MutexLocker listLocker(_arrivalWaitersMutex);
            _arrivalWaiters.remove(&waiter);
        }
        SafeDeleteAndNull(waiter.condition);
    }
    if (device && lock) device->Qor_Mutex::lock();
    return device;
}
