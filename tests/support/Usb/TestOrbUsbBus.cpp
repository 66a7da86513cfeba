#include "support/Usb/TestOrbUsbBus.h"

#include <algorithm>

#include "Runtime/Qor_ThreadPool.h"

TestOrbUsbBus::TestOrbUsbBus(bool withHotPlug)
    : Qor_Object("TestOrbUsbBus"), hotPlug(withHotPlug) {}

TestOrbUsbBus::~TestOrbUsbBus() { closeAndCleanDeviceList(); }

void TestOrbUsbBus::plug(const std::shared_ptr<ScriptedUsbTransfert>& transfer) {
    {
        std::lock_guard<std::mutex> guard(_slotsLock);
        _slots.push_back(transfer);
    }
    if (hotPlug) newUsbTransfertArrived(transfer);
}

void TestOrbUsbBus::unplug(const std::shared_ptr<ScriptedUsbTransfert>& transfer) {
    {
        std::lock_guard<std::mutex> guard(_slotsLock);
        _slots.erase(std::remove(_slots.begin(), _slots.end(), transfer), _slots.end());
    }
    transfer->unplug();
    if (hotPlug) usbTransfertLeft(transfer);
}

bool TestOrbUsbBus::settle(uint32_t timeoutMs) { return getPool()->waitForAllJobsDone(timeoutMs); }

bool TestOrbUsbBus::pEnumerateUsbTransferts() {
    std::vector<std::shared_ptr<ScriptedUsbTransfert>> slots;
    {
        std::lock_guard<std::mutex> guard(_slotsLock);
        slots = _slots;
    }
    for (const auto& slot : slots) addUsbTransfertWithThreadPool(slot);
    return true;
}

Qor_OrbUsbBus::TransferPtr TestOrbUsbBus::pLookForUsbTransfert(unsigned vid, unsigned pid,
                                                               const std::string& serial) {
    ++lookUps;
    std::lock_guard<std::mutex> guard(_slotsLock);
    for (const auto& slot : _slots)
        if (slot->isADeviceWith(vid, pid, serial)) return slot;
    return nullptr;
}
