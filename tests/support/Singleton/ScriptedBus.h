#pragma once

#include <atomic>
#include <condition_variable>
#include <mutex>

#include "support/TestBus.h"

// A test bus whose enumeration the test steers: it can fail with a code, or hold
// until the test opens its gate. It counts what the library asks of it.
class ScriptedBus : public TestBus {
public:
    explicit ScriptedBus(Qor_BusType busType);
    ~ScriptedBus() override;

    void failEnumeration(Qor_ErrorCode code) { _failure = code; }
    // Enumerations wait (at most 20 s) until openGate.
    void closeGate();
    void openGate();
    // True once an enumeration is inside the bus, waiting at the gate or not.
    bool waitEnumerationEntered(uint64_t timeoutMs);

    bool enumerate(bool keepFirmwareTooOld, bool keepFirmwareTooRecent) override;
    bool refreshDeviceList(DeviceListChangeCause cause) override;
    // The first device whose path is the given one.
    Qor_Device* getDeviceByPath(const std::string& path) override;

    std::atomic<int> enumerations{0};
    std::atomic<int> finishedEnumerations{0};
    std::atomic<int> refreshes{0};

    // Set by the destructor: how many enumerations had finished by then.
    static std::atomic<int> finishedAtDestruction;

private:
    std::atomic<Qor_ErrorCode> _failure{Qor_Error_NoError};
    std::mutex _gateMutex;
    std::condition_variable _gateCondition;
    bool _gateOpen = true;
    bool _entered = false;
};
