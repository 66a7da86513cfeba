#pragma once

#include <cstdint>

#include "OrbDevices/OrbNet/Bus/Qor_OrbNetBus.h"
#include "Runtime/Qor_Thread.h"

// Broadcasts the discovery polls again every 30 s while hot-plug listeners exist, so
// that devices arrive and known devices are refreshed outside enumerations.
class Qor_OrbNetBus::OrbNetAlive : public virtual Qor_Thread {
public:
    explicit OrbNetAlive(Qor_OrbNetBus* bus);
    // The body must not outlive the members it reads.
    ~OrbNetAlive() override { pStopBeforeDestruction(); }
    void* run() override;

private:
    Qor_OrbNetBus* _bus;
};

// Adds the devices of the queued discovery replies while an enumeration collects them.
class Qor_OrbNetBus::CheckDeviceThread : public virtual Qor_Thread {
public:
    CheckDeviceThread(Qor_OrbNetBus* bus, uint32_t runTimeMs);
    ~CheckDeviceThread() override { pStopBeforeDestruction(); }
    void* run() override;

private:
    Qor_OrbNetBus* _bus;
    uint32_t _runTimeMs;
};

// Looks for one serial number among the queued replies of a device search.
class Qor_OrbNetBus::FindDeviceThread : public virtual Qor_Thread {
public:
    FindDeviceThread(Qor_OrbNetBus* bus, uint32_t serial);
    ~FindDeviceThread() override { pStopBeforeDestruction(); }
    void* run() override;
    bool isFound() const { return _found; }
    uint64_t getReplyTime() const { return _replyTimeUs; }
    Qor_ErrorCode getError() const { return _error; }

private:
    Qor_OrbNetBus* _bus;
    bool _found = false;
    uint32_t _serial;
    Qor_ErrorCode _error = Qor_Error_NoError;
    uint64_t _replyTimeUs = 0;
};
