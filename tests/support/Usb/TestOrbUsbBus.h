#pragma once

#include <atomic>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "OrbDevices/OrbUsb/Bus/Qor_OrbUsbBus.h"
#include "support/Usb/ScriptedUsbTransfert.h"

// The OrbUsb bus over platform slots the test fills: plugging a scripted connection
// puts it in a slot and, with hot plug on, reports its arrival; unplugging empties
// the slot, unplugs the connection and reports its departure.
class TestOrbUsbBus : public Qor_OrbUsbBus {
public:
    explicit TestOrbUsbBus(bool hotPlug = true);
    ~TestOrbUsbBus() override;

    void plug(const std::shared_ptr<ScriptedUsbTransfert>& transfer);
    void unplug(const std::shared_ptr<ScriptedUsbTransfert>& transfer);
    // Until every queued arrival, departure and retry has run.
    bool settle(uint32_t timeoutMs = 5000);

    bool isHotPlugSupported() override { return hotPlug; }
    bool deviceCheck(Qor_OrbUsbDevice*, bool) override {
        ++deviceChecks;
        return deviceCheckAnswer;
    }
    bool pEnumerateUsbTransferts() override;
    TransferPtr pLookForUsbTransfert(unsigned vid, unsigned pid,
                                     const std::string& serial) override;

    std::atomic<bool> hotPlug;
    std::atomic<bool> deviceCheckAnswer{true};
    std::atomic<unsigned> deviceChecks{0};
    std::atomic<unsigned> lookUps{0};

private:
    std::mutex _slotsLock;
    std::vector<std::shared_ptr<ScriptedUsbTransfert>> _slots;
};
