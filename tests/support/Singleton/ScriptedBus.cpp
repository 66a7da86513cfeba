#include "support/Singleton/ScriptedBus.h"

#include <chrono>

std::atomic<int> ScriptedBus::finishedAtDestruction{-1};

ScriptedBus::ScriptedBus(Qor_BusType busType) : Qor_Object("ScriptedBus"), TestBus(busType) {}

ScriptedBus::~ScriptedBus() { finishedAtDestruction = finishedEnumerations.load(); }

void ScriptedBus::closeGate() {
    std::lock_guard<std::mutex> lock(_gateMutex);
    _gateOpen = false;
}

void ScriptedBus::openGate() {
    // Told under the lock: once the enumeration passes, the bus may be deleted at once.
    std::lock_guard<std::mutex> lock(_gateMutex);
    _gateOpen = true;
    _gateCondition.notify_all();
}

bool ScriptedBus::waitEnumerationEntered(uint64_t timeoutMs) {
    std::unique_lock<std::mutex> lock(_gateMutex);
    return _gateCondition.wait_for(lock, std::chrono::milliseconds(timeoutMs),
                                   [this] { return _entered; });
}

bool ScriptedBus::enumerate(bool keepFirmwareTooOld, bool keepFirmwareTooRecent) {
    ++enumerations;
    {
        std::unique_lock<std::mutex> lock(_gateMutex);
        _entered = true;
        _gateCondition.notify_all();
        _gateCondition.wait_for(lock, std::chrono::seconds(20), [this] { return _gateOpen; });
        _entered = false;
    }
    bool result = TestBus::enumerate(keepFirmwareTooOld, keepFirmwareTooRecent);
    if (_failure != Qor_Error_NoError) {
        Qor_Object::setErrorD(_failure, "scripted failure");
        result = false;
    }
    ++finishedEnumerations;
    return result;
}

bool ScriptedBus::refreshDeviceList(DeviceListChangeCause) {
    ++refreshes;
    return true;
}

Qor_Device* ScriptedBus::getDeviceByPath(const std::string& path) {
    for (unsigned int index = 0; index < getDeviceCount(); ++index) {
        Qor_Device* device = getDevice(index);
        if (device && device->getDevicePath() == path) return device;
    }
    return nullptr;
}
